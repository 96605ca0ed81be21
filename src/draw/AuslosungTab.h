#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// What the tab "Auslosung" shows of a draw and which of its buttons work.
struct AuslosungTabZustand {
    // Shown by kind.
    bool gruppenkonfiguration = false, koFeldKonfiguration = false, freilosSetzen = false,
         gruppeSpielerLoeschen = false, spielerSperren = false, spielerAusserKonkurrenz = false,
         chNaechsteRunde = false, chSpielpaarungen = false, auslosenGruppeInRg = false,
         auslosenGruppeInKo = false, ergebnisseUebernehmen = false, platzierungUebernehmen = false;
    // Enabled.
    bool loeschen = false;
    bool koFeldKonfigurationAktiv = false;
    bool mitFeld = false;       // "Zeitplan", "Spielplan", "Optionen" and the position buttons
    bool bearbeiten = false;    // editing of positions: not while the draw is active
    bool aktivSchalter = false; // "Auslosung Aktiv"; not while in operation
    bool aktiv = false;
    QString betrieb;   // "IN BETRIEB" (red) or "AUSSER BETRIEB" (green)
    QStringList tabs;  // "Gr. " + grnr, in grnr order
    QString abhaengig; // the draw depended on, empty for none
};

// Ranges of the dialogs "Gruppe Neu/Ändern" and "Erstellung von Gruppen nach Anzahl".
struct GruppenBereiche {
    int nichtVerplant = 0;
    QString nichtVerplantText; // "Nicht verplante Teilnehmer: " + n
    bool neuMoeglich = false;  // "Neue Gruppe" and "Autom. &Gruppen"
    int nrMin = 1, nrMax = 1, anzahlMin = 2, anzahlMax = 2, abPlatzMax = 1;
    int gruppenMin = 0, gruppenMax = 0; // automatic groups
    bool systemFest = false;            // a group with results keeps its system
};

class AuslosungTab {
  public:
    AuslosungTab(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    std::optional<AuslosungTabZustand> zustand(int al_id);
    // For a new group without grnr, for a change with it.
    std::optional<GruppenBereiche> gruppenBereiche(int al_id, std::optional<int> grnr = std::nullopt);
    // Str(al_id) + " Auslosung " + competition.
    QString abhaengigCaption(int al_id);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
