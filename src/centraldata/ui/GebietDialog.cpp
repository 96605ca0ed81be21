#include "centraldata/ui/GebietDialog.h"

#include "widgets/Befehl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

GebietDialog::GebietDialog(Db& db, Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_gebiete(db, prompt) {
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
    m_gebiet->installEventFilter(this);
    m_abkz->installEventFilter(this);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, alsBefehl(m_prompt, [this] { ok(); }));
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
}

std::optional<int> GebietDialog::neu(int gu_id) {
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

void GebietDialog::ok() {
    if (m_tag == 1)
        m_ergebnis = m_gebiete.neu(m_gu_id, m_gebiet->text(), m_abkz->text());
    else if (m_gebiete.aendern(m_g_id, m_gebiet->text(), m_abkz->text()))
        m_ergebnis = m_g_id;
    if (m_ergebnis)
        accept();
}

bool GebietDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_gebiet || watched == m_abkz) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && !m_gebiete.eingabeErlaubt(text))
            return true; // the key is dropped
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ralivo
