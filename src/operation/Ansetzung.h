#pragma once

#include <QString>
#include <array>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// A match reserved in the current search run (for the manual call: the match being called).
struct Kandidat {
    int erg_id = 0;
    int ts_id = 0;
    int typ = 1; // competition type
    std::array<int, 4> amid{};
};

struct Schiedsrichterwahl {
    int sr_id = 0; // 111111: play without umpire; 0: none found
    int sr_typ = 0;
};

// What a call needs: a free table, free players, an umpire. Reads only; the call writes.
// Messages go to the prompt given, which inside a write must be the scope's.
class Ansetzung {
  public:
    Ansetzung(Db& db, Prompt& prompt, std::vector<Kandidat> lauf = {});

    // A free, unlocked table for a match of the draw: its id, 0 when none (with
    // meldungen "Es ist kein freier Tisch vorhanden!"); ti_nr receives its number.
    int TischSuchen(int al_id, int typ, int& ti_nr, bool meldungen);
    // Doubles beside doubles are too close: true when a neighbour position is taken by one.
    bool DoppelNeben(int ts_id);
    bool TischDoppel(int hab_id, int x, int y);

    // The match is open and its players are free; singles partners count as nobody.
    bool CheckEinsatz(int al_id, int status, std::array<int, 4> amid, int typ);
    // No player at a table or umpiring, and a table left for the draw (al_id 0: not
    // asked). hinweis receives why not, for the operation window.
    bool CheckSpielerEinsatz(int al_id, const std::array<int, 4>& amid, QString* hinweis = nullptr);

    // The umpire for match erg_id at table ts_id, as the draw's umpire option says.
    Schiedsrichterwahl SRSuchen(int al_id, int kn_id, bool meldungen, int erg_id, int ts_id);

  private:
    struct Draw {
        int t_id = 0, tiopt = 0, turopt = 0, sropt = 0;
    };
    Draw auslosung(int al_id);
    bool imLauf(int am_id) const;

    Db& m_db;
    Prompt& m_prompt;
    std::vector<Kandidat> m_lauf;
};

} // namespace ralivo
