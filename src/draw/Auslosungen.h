#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

struct AuslosungZeile {
    int al_id = 0, kn_id = 0, sy_typ = 0, alanz = 0, al_anw = 0, al_freigabe = 0, al_betrieb = 0, altyp = 0;
    std::optional<int> nichtVerplant; // round robin only
    QString caption;
};

// What "Auslosung Konfiguration" edits.
struct AuslosungDaten {
    int kn_id = 0;
    int sy_typ = 0; // 1 round robin, 2 knockout, 3 Swiss; 0 none chosen
    QString al_bez;
    std::optional<int> alanz; // empty: the maximum
    bool anwesend = false;
};

// Draws of a competition: create, change, delete, activate.
class Auslosungen {
  public:
    Auslosungen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    static QString kuerzel(int sy_typ);
    // Str(al_id) + " " + competition + " " + kind, and " - " + name when there is one.
    QString caption(int al_id);
    std::vector<AuslosungZeile> liste(int t_id);
    std::optional<AuslosungZeile> lesen(int al_id);

    // The competitions of the tournament for "Konkurrenz", by kn_id: kn_id and name.
    std::vector<std::pair<int, QString>> konkurrenzen(int t_id);
    // The draw's own name (al_bez), empty for none.
    QString bezeichnung(int al_id);
    // The counts "Ändern" accepts: Swiss never below its field, at most the larger of the
    // maximum and the current count.
    struct Bereich {
        int min = 0, max = 0;
    };
    Bereich anzahlBereich(int al_id);

    // Entries of the competition, or with anwesend the present ones (pairs: both players).
    int maximum(int kn_id, bool anwesend);
    static QString maximumLabel(int n);
    static int kohoeheFuer(int alanz);
    static int kosichtFuer(int alanz);
    // alanz − sum of granz of the draw's groups.
    int nichtVerplant(int al_id);
    bool hatErgebnisse(int al_id);
    bool hatFelder(int al_id);

    // Swiss draws get their field and first round at once.
    std::optional<int> neu(const AuslosungDaten& d);
    // Stores count and name; a Swiss field grows with the count.
    bool aendern(int al_id, std::optional<int> alanz, std::optional<QString> al_bez);
    // Whether the main tab's "Löschen" is enabled; with the refusal's text otherwise.
    std::optional<QString> loeschSperre(int al_id);
    // After "Soll Auslosung … wirklich gelöscht werden ?".
    bool loeschen(int al_id);
    // Checked: warns when a position is still free, releases the draw and decides the
    // knockout byes. Refused either way while the draw is in operation.
    bool aktivieren(int al_id, bool aktiv);

    // Hooks of later parts (handicap values, the refresh job of game operation).
    std::function<void(int al_id)> nachAktivierung;

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
