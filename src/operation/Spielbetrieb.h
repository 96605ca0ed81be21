#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class Clock;
class WriteScope;

// One match as game operation reads it.
struct BetriebSpiel {
    int erg_id = 0, syf_id = 0, sp_id = 0, sp1 = 0, sp2 = 0, ts_idplan = 0, ts_id = 0, status = 0;
    int sr_id = 0, sr_typ = 0, user_id = 0, sg = 0, sv = 0, gse = 0;
    QString spielbeginn, spielzeit;
    int al_id = 0, kn_id = 0, typ = 1, sy_typ = 0, turopt = 0, al_gse = 0, t_id = 0, grnr = 0;
    // Side 1 player 1 and 2, side 2 player 1 and 2 (anmeldung.am_id); 0 where nobody, a
    // bye side holds 111111.
    std::array<int, 4> amid{};
    QString spn1, spn2;

    int gewinnsaetze() const { return gse > 0 ? gse : al_gse; }
    bool ko() const { return sy_typ == 2; }
};

// What saving a result writes beside the sets won.
struct Ergebnis {
    int sg = 0, sv = 0;
    int sieger = 0; // knockout: 1 or 2, the side chosen as winner; else 0
    // Compact set scores s1…s7; not written when absent.
    std::optional<std::array<QString, 7>> saetze;
};

// The states of a match on the tournament day and what each change does to tables,
// umpires, pool, finished flags and control commands. Every operation is one write
// under the game-operation lock that tests the status it needs inside; when that fails
// it writes nothing and answers false.
class Spielbetrieb {
  public:
    // user_id: this workstation (result-entry lock, update jobs for the others).
    Spielbetrieb(Db& db, Prompt& prompt, const Clock& clock, int user_id = 0);

    std::optional<BetriebSpiel> spiel(int erg_id);
    bool Job_Spielstatus(int erg_id, int status);

    // 0 → 22 at table ts_id (free and not locked) with umpire sr_id (111111: none needed).
    bool ansetzen(int erg_id, int ts_id, int sr_id, int sr_typ);
    bool durchfuehren(int erg_id);                     // 22 → 2
    bool zurueck(int erg_id);                          // 2 → 22, the table unlocked
    bool stornieren(int erg_id);                       // 22 → 0, back to the planned table
    bool tischVerlegen(int erg_id, int ts_id);         // 22, to a free table
    bool srAendern(int erg_id, int sr_id, int sr_typ); // 22, 2 or 3
    bool ergebnisZuruecksetzen(int erg_id);            // any but 1 and 33 → 0
    bool alleErgebnisseZuruecksetzen(int syf_id);      // the field's rows but byes → 0
    bool betriebAus(int al_id);
    bool betriebEin(int al_id);

    // Result entry. sperren takes the lock (asking first when another workstation holds
    // it) and gives the status to restore; nullopt when the match cannot be entered or the
    // question was answered No.
    std::optional<int> sperren(int erg_id);
    bool sperreAufheben(int erg_id, int vorher);
    // Saves on a locked match; the new status, nullopt when the match is no longer locked
    // or the knockout progression could not write (then nothing is saved).
    std::optional<int> speichern(int erg_id, int vorher, const Ergebnis& e);
    // After speichern or ergebnisZuruecksetzen: the other matches whose row changed, and the
    // side (1, 2) of a following match without a row when the progression failed.
    const std::vector<int>& geaenderteSpiele() const { return m_geaendert; }
    int fehlendeSeite() const { return m_fehlendeSeite; }
    // The first following match (by sp_id) of a knockout match whose status is neither 0
    // nor 1: it forbids changing or resetting the result. 0 when there is none.
    static int blockierendesFolgespiel(Db& db, int syf_id, int sp_id);

    // Helpers inside a write.
    static void SRStatus(Db& db, int sr_id, int sr_typ, int erg_id, int status);
    static void SRClear(Db& db, int erg_id);
    // The status to restore when a lock is taken over, derived from the row.
    static int abgeleiteterStatus(Db& db, int erg_id);

  private:
    void sperreNehmen(WriteScope& scope);
    void umpirePoolNachSieg(WriteScope& w, const BetriebSpiel& s, int verliererSeite);

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_user_id;
    std::vector<int> m_geaendert;
    int m_fehlendeSeite = 0;
};

} // namespace ralivo
