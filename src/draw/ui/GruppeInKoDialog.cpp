/*
 * Asks how the group winners are seeded into the knockout, using two radio buttons whose texts
 * come from Auslosen::gruppenSiegerAuswahl. waehlen runs the dialog and turns the checked button
 * into that list's index.
 */
#include "draw/ui/GruppeInKoDialog.h"

#include "draw/Auslosen.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ralivo {

GruppeInKoDialog::GruppeInKoDialog(Prompt& prompt, QWidget* parent) : Dialog(prompt, parent) {
    setWindowTitle(QStringLiteral("Gruppe - Platz 1 - KO setzen"));
    auto* rahmen = new QGroupBox(QStringLiteral("Setzen Gruppen 1."));
    rahmen->setObjectName(QStringLiteral("rahmen"));
    const QStringList texte = Auslosen::gruppenSiegerAuswahl();
    // QStringList::value gives an empty text when the list has fewer entries than asked for.
    m_nachGruppe = new QRadioButton(texte.value(0));
    m_nachGruppe->setObjectName(QStringLiteral("nachGruppe"));
    m_nachWertung = new QRadioButton(texte.value(1));
    m_nachWertung->setObjectName(QStringLiteral("nachWertung"));
    m_nachGruppe->setChecked(true);
    auto* innen = new QVBoxLayout(rahmen);
    innen->addWidget(m_nachGruppe);
    innen->addWidget(m_nachWertung);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rahmen);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_nachGruppe, m_nachWertung});
}

std::optional<int> GruppeInKoDialog::waehlen() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // 0 stands for the first text and 1 for the second; the buttons share one parent, so exactly
    // one of them stays checked, starting with the first.
    return m_nachWertung->isChecked() ? 1 : 0;
}

} // namespace ralivo
