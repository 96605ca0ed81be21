#pragma once

#include "operation/Jobsteuerung.h"

#include <QString>
#include <functional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class Clock;
class Protokoll;
class Spielliste;
class WriteScope;
struct TSpiel;

// How a job ended.
enum class Ausgang {
    Ausgefuehrt,     // effects written
    Uebersprungen,   // a precondition failed; marked executed
    Abgelehnt,       // question or dialog answered No/Cancel; marked executed
    Zurueckgestellt, // the handler left it pending
    Aktualisiert,    // an update group; every row of it marked executed
    OhneWirkung,     // nobody handles the code yet; marked executed
    Offen,           // not this pass: an older job stands before it, or it is no longer pending
};
QString ausgangText(Ausgang a);

struct JobErgebnis {
    Ausgang ausgang = Ausgang::Offen;
    int job_id = 0, aktion_id = 0, erg_id = 0;
    int n = 0; // rows marked executed
};

// The umpire slip printed when a match starts.
struct Zettelauftrag {
    int zettelTyp = 1; // one match
    int al_id = 0, sy_typ = 0, runde = 0, erg_id = 0, syf_id = 0;
    bool einzeln = true;
    int drucker = -1; // the operation window's slip printer; -1: the report engine's own
    bool operator==(const Zettelauftrag&) const = default;
};
class Schiedsrichterzettel {
  public:
    virtual ~Schiedsrichterzettel() = default;
    virtual bool drucken(const Zettelauftrag& auftrag) = 0;
};

// Notices to the online scoring server of the table.
class OnlineMeldung {
  public:
    virtual ~OnlineMeldung() = default;
    virtual bool spielStart(const TSpiel& s) = 0;
    virtual bool spielZurueck(const TSpiel& s) = 0;
};

// Stand-ins until printing and online scoring exist: nothing happens, all succeeds.
class KeinZettel : public Schiedsrichterzettel {
  public:
    bool drucken(const Zettelauftrag&) override { return true; }
};
class KeineOnlineMeldung : public OnlineMeldung {
  public:
    bool spielStart(const TSpiel&) override { return true; }
    bool spielZurueck(const TSpiel&) override { return true; }
};

// Inside the claiming transaction: job_id of user_id may run, as no older pending action
// job of an active workstation of the tournament stands before it. Other workstations'
// search jobs and jobs their handler left pending do not count.
bool Job_frei(Db& db, int t_id, int user_id, int job_id);

// Runs the jobs of one workstation: each action with its question or dialog first, then
// claim, re-check, effects, follow-up jobs and completion in one write, messages after.
class Jobausfuehrung {
  public:
    struct Umgebung {
        Spielliste& liste;
        Protokoll* protokoll = nullptr; // none: nothing is logged
        Schiedsrichterzettel* zettel = nullptr;
        OnlineMeldung* online = nullptr;
        Steuerungsflags* flags = nullptr; // for 321's search request
        int drucker = -1;
    };

    Jobausfuehrung(Db& db, Prompt& prompt, const Clock& clock, int t_id, int user_id, Umgebung umgebung);

    // This workstation's pending action jobs, by job_id.
    std::vector<JobDaten> offeneAktionen();
    // This workstation's pending update jobs, one per kind and payload with the group's
    // largest job_id, by that job_id.
    std::vector<JobDaten> updateGruppen();

    // One job of this workstation: an action, or an update group given by its largest row.
    JobErgebnis ausfuehren(const JobDaten& job);

  private:
    enum class Wirkung { Ok, Uebersprungen, Abbruch };
    JobErgebnis aktion(const JobDaten& job);
    JobErgebnis update(const JobDaten& job);
    // Claims the job, runs wirkung, completes it; Offen when the claim fails or wirkung aborts.
    Ausgang schreiben(const JobDaten& job, Ausgang ausgang,
                      const std::function<Wirkung(WriteScope&)>& wirkung, bool abschliessen = true);
    bool frage(const QString& was, const TSpiel& s);
    void protokoll(int code, const TSpiel& s, const QString& satz = {});

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_t_id;
    int m_user_id;
    Umgebung m_u;
};

} // namespace ralivo
