/*
 * Edits a region's name and abbreviation in a modal dialog, either creating a region below a
 * parent or changing an existing one. `neu` and `aendern` set the mode in `m_tag`, clear the last
 * result, fill the fields and run `exec`. `speichern`, the override called from the `Dialog` base,
 * writes through `Gebiete` and keeps the key in `m_ergebnis`, which the caller gets back once
 * `exec` returns. An event filter on both fields drops each key whose text `Gebiete` refuses.
 */
#include "centraldata/ui/GebietDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

GebietDialog::GebietDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_gebiete(db, prompt) {
    setWindowTitle(QStringLiteral("Gebiet Neu/Ändern"));
    auto* form = new QFormLayout;
    m_gebiet = new QLineEdit;
    m_gebiet->setMaxLength(40);
    m_abkz = new QLineEdit;
    m_abkz->setMaxLength(10);
    auto* lGebiet = new QLabel(QStringLiteral("&Gebiet:"));
    lGebiet->setBuddy(m_gebiet);
    auto* lAbkz = new QLabel(QStringLiteral("Ab&kürzung:"));
    lAbkz->setBuddy(m_abkz);
    form->addRow(lGebiet, m_gebiet);
    form->addRow(lAbkz, m_abkz);
    // With the filter installed, `eventFilter` sees each keystroke before the line edit does, so a
    // refused character never reaches the text.
    m_gebiet->installEventFilter(this);
    m_abkz->installEventFilter(this);

    m_gebiet->setObjectName(QStringLiteral("gebiet"));
    m_abkz->setObjectName(QStringLiteral("abkz"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_gebiet);
    pflichtfeld(m_abkz);
    tabReihenfolge({m_gebiet, m_abkz});
}

std::optional<int> GebietDialog::neu(int gu_id) {
    // `m_tag` 1 makes `speichern` create the region. The reset keeps a key from an earlier run of
    // the same dialog from being returned after a cancel.
    m_tag = 1;
    m_gu_id = gu_id;
    m_ergebnis.reset();
    m_gebiet->clear();
    m_abkz->clear();
    exec();
    return m_ergebnis;
}

bool GebietDialog::aendern(int g_id) {
    const std::optional<GebietDaten> g = m_gebiete.lesen(g_id);
    // When the region cannot be read, the dialog is not shown at all.
    if (!g)
        return false;
    m_tag = 0;
    m_g_id = g_id;
    m_ergebnis.reset();
    m_gebiet->setText(g->gebiet);
    m_abkz->setText(g->abkz);
    exec();
    return m_ergebnis.has_value();
}

bool GebietDialog::speichern() {
    // In change mode the key is stored only when `aendern` succeeds, so a failed save leaves
    // `m_ergebnis` empty and `speichern` returns false.
    if (m_tag == 1)
        m_ergebnis = m_gebiete.neu(m_gu_id, m_gebiet->text(), m_abkz->text());
    else if (m_gebiete.aendern(m_g_id, m_gebiet->text(), m_abkz->text()))
        m_ergebnis = m_g_id;
    return m_ergebnis.has_value();
}

bool GebietDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_gebiet || watched == m_abkz) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys with no text, such as the arrow keys, pass through unchecked.
        if (!text.isEmpty() && !m_gebiete.eingabeErlaubt(text))
            return true; // the key is dropped
    }
    return Dialog::eventFilter(watched, event);
}

} // namespace ralivo
