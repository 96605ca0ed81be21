/*
 * Offers the given hall layouts in one combo box with nothing selected at first. On OK it passes
 * the chosen hab_id to the speichern callback, whose answer speichern() returns.
 */
#include "tournament/ui/TurnierhalleDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace ralivo {

TurnierhalleDialog::TurnierhalleDialog(const std::vector<HallenaufbauEintrag>& aufbauten, Speichern speichern,
                                       Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_speichern(std::move(speichern)) {
    setWindowTitle(QStringLiteral("Turnier - Sporthallen Neu/Ändern"));
    m_aufbau = new QComboBox;
    m_aufbau->setObjectName(QStringLiteral("hab_id"));
    m_aufbau->setMinimumWidth(280);
    for (const HallenaufbauEintrag& a : aufbauten)
        m_aufbau->addItem(a.text, a.hab_id);
    // Index -1 means no choice yet; hab_id() then returns 0.
    m_aufbau->setCurrentIndex(-1); // the user chooses
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sporthallen"), m_aufbau);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_aufbau);
    tabReihenfolge({m_aufbau});
}

int TurnierhalleDialog::hab_id() const {
    return m_aufbau->currentIndex() >= 0 ? m_aufbau->currentData().toInt() : 0;
}

bool TurnierhalleDialog::speichern() {
    return m_speichern(hab_id());
}

} // namespace ralivo
