#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// What the window "Turnier Neu/Ändern" edits.
struct TurnierDaten {
    QString tur_bez;
    QString stgmax;
    QString wkz;
    QString ng;
    int v_id = 0; // organiser club, 0 none
    QString cl_tournament;

    bool operator==(const TurnierDaten&) const = default;
};

// Entries of the tournament context menu of the main tree.
struct TurnierMenuZustand {
    bool neu = false;
    bool neuClickTT = false;
    bool aendern = false;
    bool loeschen = false;
    bool komplettLoeschen = false;
    bool exportieren = false;

    bool operator==(const TurnierMenuZustand&) const = default;
};

// A club of the organiser lookup: key and "club - region".
struct VereinEintrag {
    int v_id = 0;
    QString vav;
};

// Tournaments: create, change, the simple delete of an empty one, and the menu rules.
class Turniere {
  public:
    Turniere(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    static QString nichtVorhanden(int t_id);
    // A row another workstation deleted while its window was open.
    static QString nichtMehrVorhanden();

    std::optional<TurnierDaten> lesen(int t_id);
    QString name(int t_id);
    bool vorhanden(int t_id);

    // False (after the ceiling message) when no key is left for a new tournament.
    bool neuMoeglich();
    // Checks the required fields and the amounts ("12,5" is stored as "12,50") and inserts
    // with the control defaults; the new t_id,
    // or nullopt when refused (message shown, nothing written).
    std::optional<int> neu(const TurnierDaten& d);
    bool aendern(int t_id, const TurnierDaten& d);

    // No criterion, no tournament hall, no class.
    bool istLeer(int t_id);
    // t_id 0 stands for the root node.
    TurnierMenuZustand menuZustand(int t_id);

    // Deletes an empty tournament after "Soll Turnier … wirklich gelöscht werden ?";
    // workstations that had it as their current tournament forget it.
    bool loeschen(int t_id);

    // Organiser lookup, by club name.
    std::vector<VereinEintrag> vereine();

  private:
    // Also brings the amounts to their stored form.
    bool pruefen(TurnierDaten& d);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
