#pragma once

#include "operation/Jobs.h"

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class Clock;

// A row of sb_jobsteuerung.
struct JobDaten {
    int job_id = 0, user_id = 0;
    QString ip;
    int aktion_id = 0, erg_id = 0, t_id = 0, status = 0;
    QString angelegt, start, ausgefuehrt, satzerg;
};

// The two flags of the operation window that control automatic scheduling.
struct Steuerungsflags {
    bool tn_steuerung = false;  // this workstation runs the search
    bool jsa_steuerung = false; // some active workstation runs it: search requests are written
};

// The job queue as one workstation uses it on one tournament. Every write takes the
// game-operation lock.
class Jobsteuerung {
  public:
    Jobsteuerung(Db& db, Prompt& prompt, const Clock& clock, int t_id, int user_id);

    // The rows written; nullopt when nothing could be written (key ceiling).
    std::optional<std::vector<JobZeile>> Job_anlegen(int aktion_id, int erg_id, const QString& satzerg = {});
    std::optional<std::vector<JobZeile>> Job_Aktuell_anlegen(int aktion_id, int erg_id,
                                                             bool mitSelbst = false);
    // One row for this workstation, no fan-out.
    std::optional<std::vector<JobZeile>> rohAnlegen(int aktion_id, int erg_id, const QString& satzerg = {});

    // This workstation has a pending job in the tournament.
    bool jobuser();
    // Some workstation has a pending search job.
    bool JobStatusAutomatisch();
    // A search request when scheduling is on; true when the caller should run the executor.
    bool Job_automatisch(const Steuerungsflags& flags);

    Steuerungsflags TurniersteuerungStatus();
    // "Status Spielansetzung"; empty when the line stays as it is.
    static QString statuszeile(const Steuerungsflags& flags);
    // Cuts this workstation's entry out of tn_steuerung and clears both flags.
    void Turniersteuerung_ausschalten(Steuerungsflags& flags);

    // Jobs of the tournament by job_id.
    std::vector<JobDaten> liste(bool nurOffen = false);

  private:
    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_t_id;
    int m_user_id;
};

} // namespace ralivo
