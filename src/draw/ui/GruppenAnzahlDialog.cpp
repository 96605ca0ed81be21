/*
 * Asks for the number of groups to create automatically for a draw. The constructor reads the
 * allowed group count range and the number of unplanned participants from AuslosungTab once.
 * erstellen runs the dialog, and speichern hands the chosen count to
 * Systemfelder::gruppenAutomatisch, whose groups become the result.
 */
#include "draw/ui/GruppenAnzahlDialog.h"

#include "draw/AuslosungTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace ralivo {

GruppenAnzahlDialog::GruppenAnzahlDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_felder(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("Erstellung von Gruppen nach Anzahl"));
    auto* frage =
        new QLabel(QStringLiteral("Bitte geben Sie die Anzahl der Gruppen an , die erstellt werden sollen."));
    frage->setWordWrap(true);
    m_anzahl = new QSpinBox;
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    m_teilnehmer = new QLabel;
    m_teilnehmer->setObjectName(QStringLiteral("teilnehmer"));
    const std::optional<GruppenBereiche> b = AuslosungTab(db, prompt).gruppenBereiche(al_id);
    // When no ranges can be read, a default GruppenBereiche supplies the range and the participant
    // count.
    const GruppenBereiche bereich = b.value_or(GruppenBereiche{});
    // max keeps the range valid when gruppenMax is below gruppenMin; the spin box starts at the
    // minimum.
    m_anzahl->setRange(bereich.gruppenMin, std::max(bereich.gruppenMin, bereich.gruppenMax));
    m_anzahl->setValue(bereich.gruppenMin);
    m_teilnehmer->setText(QString::number(bereich.nichtVerplant));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_anzahl);
    zeile->addWidget(new QLabel(QStringLiteral("für")));
    zeile->addWidget(m_teilnehmer);
    zeile->addWidget(new QLabel(QStringLiteral("Teilnehmer")));
    zeile->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frage);
    layout->addLayout(zeile);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_anzahl});
}

std::optional<std::vector<NeueGruppe>> GruppenAnzahlDialog::erstellen() {
    // Cleared so that a cancelled run returns nullopt rather than an earlier result.
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool GruppenAnzahlDialog::speichern() {
    // A nullopt from gruppenAutomatisch makes speichern report failure.
    m_ergebnis = m_felder.gruppenAutomatisch(m_al_id, m_anzahl->value());
    return m_ergebnis.has_value();
}

} // namespace ralivo
