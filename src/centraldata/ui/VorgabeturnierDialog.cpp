/*
 * Edits the name and the doubles rule of a handicap tournament. The two radio buttons stand for
 * vg_typ 0 (highest player) and 1 (mean of both players). neu starts with vg_id 0 and the
 * highest-player rule. aendern loads the stored name and rule. Both run modally. speichern creates
 * or changes the tournament through Vorgabeturniere and sets m_ergebnis only when that succeeds,
 * so each caller learns whether anything was stored.
 */
#include "centraldata/ui/VorgabeturnierDialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ralivo {

VorgabeturnierDialog::VorgabeturnierDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_vt(db, prompt) {
    setWindowTitle(QStringLiteral("Vorgabeturnier Neu/Ändern"));
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("vg_bez"));
    m_bez->setMaxLength(Vorgabeturniere::kLaengeBez);
    m_hoechster = new QRadioButton(QStringLiteral("&Höchster Spieler"));
    m_hoechster->setObjectName(QStringLiteral("hoechster"));
    m_mittelwert = new QRadioButton(QStringLiteral("&Mittelwert beide Spieler"));
    m_mittelwert->setObjectName(QStringLiteral("mittelwert"));
    // The group keeps the two choices exclusive; its ids 0 and 1 equal the typ values speichern
    // writes.
    auto* gruppe = new QButtonGroup(this);
    gruppe->addButton(m_hoechster, 0);
    gruppe->addButton(m_mittelwert, 1);
    auto* doppel = new QGroupBox(QStringLiteral("Klassenwert für Doppel"));
    auto* v = new QVBoxLayout(doppel);
    v->addWidget(m_hoechster);
    v->addWidget(m_mittelwert);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(doppel);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
    tabReihenfolge({m_bez, m_hoechster, m_mittelwert});
}

std::optional<int> VorgabeturnierDialog::neu() {
    // vg_id 0 tells speichern to create rather than change.
    m_vg_id = 0;
    m_ergebnis.reset();
    m_hoechster->setChecked(true);
    exec();
    return m_ergebnis;
}

bool VorgabeturnierDialog::aendern(const VorgabeturnierZeile& z) {
    m_vg_id = z.vg_id;
    m_ergebnis.reset();
    m_bez->setText(z.vg_bez);
    (z.vg_typ > 0 ? m_mittelwert : m_hoechster)->setChecked(true);
    exec();
    return m_ergebnis.has_value();
}

bool VorgabeturnierDialog::speichern() {
    // The typ is taken from the checked button: mean gives 1, otherwise 0.
    const int typ = m_mittelwert->isChecked() ? 1 : 0;
    if (m_vg_id == 0)
        m_ergebnis = m_vt.neu(m_bez->text(), typ);
    else if (m_vt.aendern(m_vg_id, m_bez->text(), typ))
        m_ergebnis = m_vg_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
