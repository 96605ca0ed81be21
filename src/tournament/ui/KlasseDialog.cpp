/*
 * Edits one class: a required name, plus an optional link to a Vorgabeturnier chosen from a combo
 * box. The check box drives the combo. Unchecked, the combo is disabled and cleared. Checked, a
 * choice becomes a required field. When the dialog saves, it passes the data built by daten() to
 * the Speichern function the caller supplied.
 */
#include "tournament/ui/KlasseDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

KlasseDialog::KlasseDialog(const KlasseDaten& d, const std::vector<VorgabeturnierEintrag>& vorgabeturniere,
                           Speichern speichern, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_speichern(std::move(speichern)) {
    setWindowTitle(QStringLiteral("Klassen Neu/Ändern"));
    m_bez = new QLineEdit(d.kl_bez);
    m_bez->setObjectName(QStringLiteral("kl_bez"));
    m_bez->setMaxLength(80);
    m_vorgabe = new QCheckBox(QStringLiteral("Vorgabeturnier"));
    m_vorgabe->setObjectName(QStringLiteral("vorgabe"));
    m_vgTurnier = new QComboBox;
    m_vgTurnier->setObjectName(QStringLiteral("vg_id"));
    for (const VorgabeturnierEintrag& v : vorgabeturniere)
        m_vgTurnier->addItem(v.vg_bez, v.vg_id);
    // The box starts checked only when the data sets the flag and carries an id of at least 1. A
    // set flag with id 0 opens unchecked.
    m_vorgabe->setChecked(d.vorgabe && d.vg_id >= 1);
    // findData returns -1 for an id that is not among the entries, so an unknown vg_id opens
    // checked with nothing chosen.
    m_vgTurnier->setCurrentIndex(m_vorgabe->isChecked() ? m_vgTurnier->findData(d.vg_id) : -1);
    m_vgTurnier->setEnabled(m_vorgabe->isChecked());
    // Unchecking also clears the choice, so checking again starts from an empty combo.
    connect(m_vorgabe, &QCheckBox::toggled, this, [this](bool an) {
        m_vgTurnier->setEnabled(an);
        if (!an)
            m_vgTurnier->setCurrentIndex(-1);
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bezeichnung"), m_bez);
    form->addRow(m_vorgabe, m_vgTurnier);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
    // The condition is true only while the box is checked and no entry is chosen. When the box is
    // unchecked, an empty combo passes.
    pflichtfeld(m_vgTurnier, [this] { return m_vorgabe->isChecked() && m_vgTurnier->currentIndex() < 0; });
    tabReihenfolge({m_bez, m_vorgabe, m_vgTurnier});
}

KlasseDaten KlasseDialog::daten() const {
    const bool an = m_vorgabe->isChecked();
    // Example: checked with the entry of id 7 selected gives {text, true, 7}. Unchecked gives
    // {text, false, 0}, whatever the combo held.
    return {m_bez->text(), an, an ? m_vgTurnier->currentData().toInt() : 0};
}

// The return value of the caller's function is passed straight back to Dialog.
bool KlasseDialog::speichern() {
    return m_speichern(daten());
}

} // namespace ralivo
