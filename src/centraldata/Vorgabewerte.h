#pragma once

#include <vector>

namespace ralivo {

class Db;
class Prompt;

// Handicap values of matches and the handicap level of doubles pairs. Each operation writes
// in its own write scope, which becomes a savepoint inside a caller's scope.
class Vorgabewerte {
  public:
    static constexpr int kFreilos = 111111;

    Vorgabewerte(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Writes vg_wert of the draw's open (0) and running (2) matches whose two sides hold
    // participants; nothing when the draw's class has no handicap tournament.
    void VG_wert_setzen(int al_id);

    // Writes the pair's level (amdoppel.vg_klid) from both partners' levels in the
    // competition by the tournament's doubles rule, and returns it (0 none).
    int VorgabeturnierDoppel(int kn_id, int am_id1, int amd_id, int am_id2);

    // The value of a match with level a on side 1 and level b on side 2: positive gives
    // side 1 the head start, negative side 2; 0 when a level or the value row is missing.
    int spielwert(int vg_klid_a, int vg_klid_b);

    // The pair level for partners' levels a and b (0 none) in tournament vg_id, by its rule.
    int paarStufe(int vg_id, int vg_klid_a, int vg_klid_b);

    // After a change of tournament vg_id: the levels of its pairs, then the values of
    // every draw of the classes bound to it.
    void neuBerechnen(int vg_id);

  private:
    struct Stufe {
        int vg_klid = 0;
        int stufe = 0;
    };
    // The levels of vg_id in stufe order.
    std::vector<Stufe> stufen(int vg_id);
    int wert(int vg_klid1, int vg_klid2);
    void setzen(int al_id);
    int doppel(int kn_id, int am_id1, int amd_id, int am_id2);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
