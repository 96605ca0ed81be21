#pragma once

#include <QString>

namespace ralivo {

class Db;
class Clock;
class WriteScope;

// sb_jobsteuerung.aktion_id
namespace Aktion {
inline constexpr int SaManuell = 1;
inline constexpr int DfManuell = 2;
inline constexpr int SaStorno = 3;
inline constexpr int DfZurueck = 4;
inline constexpr int SaTisch = 5;
inline constexpr int SaSr = 6;
inline constexpr int SaAutom = 7;
inline constexpr int UpdAuslosung = 310;
inline constexpr int UpdBetriebEin = 321;
inline constexpr int UpdBetriebAus = 322;
inline constexpr int UpdSpiel = 330;
inline constexpr int UpdTisch = 340;
} // namespace Aktion

// The job rows one workstation writes for the others. Runs inside the caller's write,
// which holds the game-operation lock: the active workstations are read there, so one
// that registered a moment ago gets its rows too.
class Jobs {
  public:
    Jobs(WriteScope& scope, const Clock& clock, int t_id, int user_id);

    // One job per active workstation: for action 7 the tournament-control workstations,
    // else every other one, or all including this one with mitSelbst. False after the
    // key-ceiling message (nothing written then).
    bool Job_Aktuell_anlegen(int aktion_id, int erg_id, bool mitSelbst = false);

  private:
    WriteScope& m_scope;
    Db& m_db;
    const Clock& m_clock;
    int m_t_id;
    int m_user_id;
};

// "012;" — a workstation's entry in turniere.tn_steuerung.
QString steuerungsEintrag(int user_id);

} // namespace ralivo
