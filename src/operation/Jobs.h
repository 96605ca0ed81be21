#pragma once

#include <QString>
#include <vector>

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
inline constexpr int SimDfManuell = 21;
inline constexpr int QzbDfManuell = 25;
inline constexpr int QzbSaStorno = 35;
inline constexpr int QzbDfZurueck = 45;
inline constexpr int TischSperren = 51;
inline constexpr int TischEntsperren = 52;
inline constexpr int TischSperrenVormerken = 53;
inline constexpr int TischScoreOn = 54;
inline constexpr int TischScoreOff = 55;
inline constexpr int QzbSaTisch = 56;
inline constexpr int SimErfasst = 81;
inline constexpr int QzbErgebnis = 85;
inline constexpr int UpdAuslosung = 310;
inline constexpr int UpdBetriebEin = 321;
inline constexpr int UpdBetriebAus = 322;
inline constexpr int UpdSpiel = 330;
inline constexpr int UpdTisch = 340;

// Codes a job row may carry.
bool bekannt(int aktion_id);
inline bool istAktion(int aktion_id) {
    return aktion_id < 300;
}
// Table jobs carry a table id, 7 and the draw updates nothing.
inline bool mitTisch(int aktion_id) {
    return (aktion_id >= TischSperren && aktion_id <= TischScoreOff) || aktion_id == UpdTisch;
}
inline bool ohneId(int aktion_id) {
    return aktion_id == SaAutom || aktion_id == UpdAuslosung || aktion_id == UpdBetriebEin ||
           aktion_id == UpdBetriebAus;
}
// "SA Manuell" …; empty for codes without a label.
QString label(int aktion_id);
} // namespace Aktion

// A job row as written.
struct JobZeile {
    int job_id = 0, user_id = 0, aktion_id = 0, erg_id = 0;
};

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

    // An action job of this workstation with its fan-out. A search request while another
    // search job younger than the executor's waiting limit is pending writes nothing at
    // all. False after the key-ceiling message; the caller then rolls back.
    bool Job_anlegen(int aktion_id, int erg_id, const QString& satzerg = {});
    // One row addressed to user_id exactly as given, as outside tools write them.
    bool rohAnlegen(int aktion_id, int erg_id, const QString& satzerg = {});

    // The rows written through this object, in order.
    const std::vector<JobZeile>& geschrieben() const { return m_geschrieben; }

  private:
    WriteScope& m_scope;
    Db& m_db;
    const Clock& m_clock;
    int m_t_id;
    int m_user_id;
    std::vector<JobZeile> m_geschrieben;
};

// Seconds a search job counts as pending for the search-request rule: the executor's
// longest wait.
inline constexpr int kSuchjobGueltig = 36;

// "012;" — a workstation's entry in turniere.tn_steuerung.
QString steuerungsEintrag(int user_id);

} // namespace ralivo
