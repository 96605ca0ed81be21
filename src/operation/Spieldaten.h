#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ralivo {

class Db;

// One match that holds a table, as the operation window shows it.
struct TSpiel {
    QString konkurrenz;
    int kn_id = 0;
    QString auslosung; // "[RG]", "[KO]" or "[CH]", and " - " with the draw's name
    QString gruppe;    // group number
    QString runde;     // round number
    QString rd_bez;    // round name
    int sy_typ = 0, al_id = 0, syf_id = 0;
    int typ = 1; // competition type: 1 singles, otherwise pairs
    int sr_id = 0, sr_typ = 0;
    QString spn1, spn2;
    int erg_id = 0, ti_nr = 0, ts_id = 0;
    QString spielzeit, spielbeginn;
    bool warnung = false, warnanzeige = false;
    int status = 0;
    int sg = 0, sv = 0;
    // Side 1 player 1 and 2, side 2 player 1 and 2; 111111 where nobody plays.
    std::array<int, 4> amid{};
    int gse = 0, optgse = 0;
    int sp_id = 0;
    int speak = 0;
    int score = 0; // the table reports results online

    bool operator==(const TSpiel&) const = default;
};

// Which statuses Spieldaten finds a match in.
namespace SpieldatenModus {
inline constexpr int AmTisch = 1; // 2, 3, 22, 33
inline constexpr int Alle = 2;
} // namespace SpieldatenModus

// One match's values; nullopt when it does not exist or its status does not fit the mode.
std::optional<TSpiel> Spieldaten(Db& db, int erg_id, int modus = SpieldatenModus::Alle);

// Matches at the tables, one per occupancy row, kept as plain data. Each workstation
// holds its own and refreshes it from the database after every change it learns of.
class Spielliste {
  public:
    // Refresh after a change.
    enum Modus {
        Belegt = 0, // the match took a table (or changed at it)
        Frei = 1,   // the match left its table
        Fremd = 3,  // another workstation changed the match
        Tisch = 4,  // a table changed; the argument is its id
    };

    // From the occupancy rows, by match.
    void Tischbelegung_laden(Db& db);
    // 1-based position, 999 when absent.
    int FindSpiel(int erg_id) const;
    void TischUpdate(Db& db, int id, int modus);

    const std::vector<TSpiel>& spiele() const { return m_spiele; }
    const TSpiel* spiel(int erg_id) const;
    void leeren() { m_spiele.clear(); }

  private:
    void eintragen(TSpiel s);
    void entfernen(int erg_id);

    std::vector<TSpiel> m_spiele;
};

} // namespace ralivo
