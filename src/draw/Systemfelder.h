#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

struct SystemfeldZeile {
    int syf_id = 0, grnr = 0, granz = 0, sy_id = 0, ab_platz = 1, spiele = 0;
    QString caption;
    QString sy_bez; // empty for Swiss
};

struct SystemAngebot {
    int sy_id = 0, sy_gr = 0;
    QString sy_bez;
};

// What "Gruppe Neu/Ändern" edits; an empty value takes the dialog's preset (new) or
// keeps the stored one (change).
struct GruppenDaten {
    std::optional<int> grnr, granz, sy_id, ab_platz;
};

struct NeueGruppe {
    int grnr = 0, granz = 0, sy_id = 0;
};

// Groups of round-robin draws and the field of knockout draws ("Gruppenkonfiguration",
// "KO-Feld Konfiguration"), each operation one write.
class Systemfelder {
  public:
    Systemfelder(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    std::vector<SystemfeldZeile> liste(int al_id);
    static int koGroesse(int alanz);
    static int geradeAufgerundet(int n) { return n + n % 2; }
    // Round-robin systems of the size rounded up to even, lowest sy_id first.
    std::vector<SystemAngebot> gruppenSysteme(int granz);
    // Knockout systems of the knockout size of the draw.
    std::vector<SystemAngebot> koSysteme(int al_id);
    bool feldHatErgebnisse(int syf_id);

    // Presets of "Neue Gruppe": number, size and system.
    GruppenDaten gruppenVorgabe(int al_id);
    std::optional<int> gruppeNeu(int al_id, const GruppenDaten& d);
    // Number of groups g; the first n mod g get n div g + 1 positions.
    std::optional<std::vector<NeueGruppe>> gruppenAutomatisch(int al_id, int anzahl);
    bool gruppeAendern(int al_id, int grnr, const GruppenDaten& d);
    // After "Soll Gruppe … wirklich gelöscht werden ?".
    bool gruppeLoeschen(int al_id, int grnr);

    // Creates the knockout field or changes its system (positions rebuilt empty).
    bool koFeld(int al_id, int sy_id);
    bool koFeldLoeschen(int al_id);

  private:
    struct Draw {
        int al_id = 0, sy_typ = 0, alanz = 0, freigabe = 0;
    };
    std::optional<Draw> draw(int al_id, int sy_typ);
    int nichtVerplant(int al_id);
    bool pruefeBereich(const QString& label, int wert, int min, int max);
    bool pruefeSystem(int sy_id, const std::vector<SystemAngebot>& angebot);
    bool gruppeNummerFrei(int al_id, int grnr, int ausser_syf);
    // Inside a write: the field row, its positions and matches.
    std::optional<int> feldAnlegen(WriteScope& tx, int al_id, int grnr, int granz, int sy_id, int ab_platz);
    void letztesFeldWeg(int al_id);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
