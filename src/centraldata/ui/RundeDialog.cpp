/*
 * Edits a round of a playing system in a modal dialog: a number from 1 to 99 and a name, saved
 * through `Spielsysteme`. `m_rd_id` 0 means a new round under `m_sy_id`. `speichern` keeps the new
 * or changed key in `m_ergebnis`, which `neu` and `aendern` return after `exec`.
 */
#include "centraldata/ui/RundeDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

RundeDialog::RundeDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_systeme(db, prompt) {
    setWindowTitle(QStringLiteral("Runden Neu/Ändern"));
    m_nr = new QLineEdit;
    m_nr->setObjectName(QStringLiteral("rd_nr"));
    // The validator lets only whole numbers 1 to 99 be typed; `m_nr` is its parent and owns it.
    m_nr->setValidator(new QIntValidator(1, 99, m_nr));
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("rd_bez"));
    m_bez->setMaxLength(50);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Runde Nr.:"), m_nr);
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_nr);
    pflichtfeld(m_bez);
    tabReihenfolge({m_nr, m_bez});
}

std::optional<int> RundeDialog::neu(int sy_id) {
    m_sy_id = sy_id;
    m_rd_id = 0;
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool RundeDialog::aendern(const RundeZeile& r) {
    m_sy_id = r.sy_id;
    m_rd_id = r.rd_id;
    m_ergebnis.reset();
    m_nr->setText(QString::number(r.rd_nr));
    m_bez->setText(r.rd_bez);
    exec();
    return m_ergebnis.has_value();
}

bool RundeDialog::speichern() {
    RundeEingabe e;
    bool ok = false;
    // If the text is not a number, for example when empty, `e.rd_nr` keeps whatever `RundeEingabe`
    // sets by default.
    const int nr = m_nr->text().trimmed().toInt(&ok);
    if (ok)
        e.rd_nr = nr;
    e.rd_bez = m_bez->text();
    // A change stores the key only when `rundeAendern` succeeds, so a failure returns false.
    if (m_rd_id == 0)
        m_ergebnis = m_systeme.rundeNeu(m_sy_id, e);
    else if (m_systeme.rundeAendern(m_rd_id, e))
        m_ergebnis = m_rd_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
