#include "tournament/ui/TurnierhalleDialog.h"

#include "widgets/Befehl.h"
#include "widgets/Knoepfe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace ralivo {

TurnierhalleDialog::TurnierhalleDialog(const std::vector<HallenaufbauEintrag>& aufbauten, Speichern speichern,
                                       Prompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_speichern(std::move(speichern)) {
    setWindowTitle(QStringLiteral("Turnier - Sporthallen Neu/Ändern"));
    m_aufbau = new QComboBox;
    m_aufbau->setObjectName(QStringLiteral("hab_id"));
    m_aufbau->setMinimumWidth(280);
    for (const HallenaufbauEintrag& a : aufbauten)
        m_aufbau->addItem(a.text, a.hab_id);
    m_aufbau->setCurrentIndex(-1); // the user chooses
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sporthallen"), m_aufbau);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen(this));
}

int TurnierhalleDialog::hab_id() const {
    return m_aufbau->currentIndex() >= 0 ? m_aufbau->currentData().toInt() : 0;
}

void TurnierhalleDialog::accept() {
    if (gespeichert(m_prompt, [this] { return m_speichern(hab_id()); }))
        QDialog::accept();
}

} // namespace ralivo
