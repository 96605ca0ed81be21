/*
 * Names one level of a handicap tournament, either a new level under vg_id or a rename of an
 * existing one. A m_vg_klid of 0 marks the new case. speichern then asks
 * Vorgabeturniere::klasseNeu for the key; otherwise it renames and reuses the existing key.
 * m_ergebnis therefore holds a value only when the store succeeded.
 */
#include "centraldata/ui/VorgabeKlasseDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

VorgabeKlasseDialog::VorgabeKlasseDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_vt(db, prompt) {
    setWindowTitle(QStringLiteral("Vorgabeturnier Klasse Neu/Ändern"));
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("klasse"));
    // The name is capped at Vorgabeturniere::kLaengeKlasse characters.
    m_bez->setMaxLength(Vorgabeturniere::kLaengeKlasse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
}

std::optional<int> VorgabeKlasseDialog::neu(int vg_id) {
    m_vg_id = vg_id;
    m_vg_klid = 0;
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool VorgabeKlasseDialog::aendern(const VorgabeKlasse& k) {
    m_vg_id = k.vg_id;
    m_vg_klid = k.vg_klid;
    // Reset so that Cancel reports false.
    m_ergebnis.reset();
    m_bez->setText(k.klasse);
    exec();
    return m_ergebnis.has_value();
}

bool VorgabeKlasseDialog::speichern() {
    if (m_vg_klid == 0)
        m_ergebnis = m_vt.klasseNeu(m_vg_id, m_bez->text());
    else if (m_vt.klasseAendern(m_vg_klid, m_bez->text()))
        m_ergebnis = m_vg_klid;
    return m_ergebnis.has_value();
}

} // namespace ralivo
