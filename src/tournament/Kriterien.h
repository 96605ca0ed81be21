#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// What the window "Neu/Ändern Kriterium Gebiet" edits.
struct KriteriumDaten {
    QString kr_bez;
    int stufe = 0; // 0: no level chosen

    bool operator==(const KriteriumDaten&) const = default;
};

// A row of the grid "Bezeichnung", "Stufe Gebiet".
struct KriteriumZeile {
    int kr_id = 0;
    QString kr_bez;
    int stufe = 0;
};

// Regional criteria of a tournament: levels 1 to 6, each used once.
class Kriterien {
  public:
    Kriterien(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // By level.
    std::vector<KriteriumZeile> liste(int t_id);
    std::optional<KriteriumZeile> lesen(int kr_id);

    // Levels 1–6 the tournament does not use yet, ascending.
    std::vector<int> freieStufen(int t_id);
    // For a change: the free levels, then the criterion's own one.
    std::vector<int> stufenZurAuswahl(int kr_id);

    bool neuMoeglich();
    // Requires "Bezeichnung" and a free "Stufe Gebiet".
    std::optional<int> neu(int t_id, const KriteriumDaten& d);
    bool aendern(int kr_id, const KriteriumDaten& d);
    // After "Soll Kriterium … wirklich gelöscht werden ?".
    bool loeschen(int kr_id);

  private:
    bool pruefen(int t_id, int kr_id, const KriteriumDaten& d, Prompt& prompt);
    bool stufeFrei(int t_id, int stufe, int kr_id);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
