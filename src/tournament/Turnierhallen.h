#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// A row of the grid "Sporthalle", "weitere Bez.", "Aufbau".
struct TurnierhalleZeile {
    int th_id = 0;
    int hab_id = 0;
    QString sporthalle; // zd_halle.ha_lokal1
    QString weitereBez; // zd_halle.ha_lokal2
    QString aufbau;     // zd_hallenaufbau.hab_bez
};

// A hall layout of the lookup: "hall name - layout name".
struct HallenaufbauEintrag {
    int hab_id = 0;
    QString text;
};

// The hall layouts a tournament plays in.
class Turnierhallen {
  public:
    Turnierhallen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    std::vector<TurnierhalleZeile> liste(int t_id);
    // Every layout of the central data, by hall and layout name.
    std::vector<HallenaufbauEintrag> aufbauten();

    bool neuMoeglich();
    // Adds the layout with a 4 × 4 table board; the required field is named "Bezeichnung".
    std::optional<int> neu(int t_id, int hab_id);
    // Refused while a match of the tournament is on a table of the layout; otherwise
    // after "Soll Sporthalle … bei Turnier wirklich gelöscht werden ?".
    bool loeschen(int th_id);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
