#pragma once

#include "network/Erreichbarkeit.h"
#include "operation/Jobausfuehrung.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// The executor of one workstation on one tournament: waits until no older action job of
// another active workstation stands before its own, runs its own action jobs in job_id
// order, then its update jobs. Every wait is a timer; nothing blocks the event loop.
class Jobtreiber : public QObject {
    Q_OBJECT
  public:
    struct Takt {
        int warteSchrittMs = 3000; // one wait tick
        int warteSchritte = 12;    // checks of the blockers before the owner is probed
    };

    Jobtreiber(Db& db, Prompt& prompt, Jobausfuehrung& ausfuehrung, Erreichbarkeit& erreichbarkeit, int t_id,
               int user_id, Takt takt, QObject* parent = nullptr);

    // Starts a run; while one runs, it runs once more afterwards.
    void Job_starten();
    // The poll: starts a run when the tournament has work that may concern this workstation.
    void Job_Timer();
    // A notification arrived: a run waiting for blockers looks again at once.
    void benachrichtigt();
    // No further step; a run in progress ends where it stands.
    void anhalten();

    bool laeuft() const { return m_zustand != Zustand::Ruhe; }

  signals:
    // A job ended by this process (or one left pending by its handler).
    void jobBeendet(const JobErgebnis& ergebnis);
    // The owner of the first blocking job was probed after the last wait tick.
    void geprobt(int user_id, const QString& ip, quint16 port, ProbeErgebnis ergebnis);
    void deaktiviert(int user_id, const QString& ip, int jobs);
    // "braucht zu lange" answered Yes: the host switches control off and stops its poll.
    void steuerungAusGewuenscht();
    // The run is over.
    void ruhe();

  private:
    enum class Zustand { Ruhe, Warten, Ausfuehren, Probe };
    struct Blocker {
        int job_id = 0, user_id = 0, tcp_port = 0, tcp_server = 0;
        QString ip;
    };

    void pruefen();
    void naechsterJob();
    void zeitUeberschritten(const Blocker& b);
    void nachProbe(const Blocker& b, ProbeErgebnis e);
    void fragenZuLange();
    void aktualisieren();
    void ende();
    // The smallest own pending action job not yet tried in this run.
    std::optional<JobDaten> naechsteEigene();
    std::optional<Blocker> ersterBlocker(int job_id);
    // Runs f; a database failure rolls back (the job stays pending) and counts towards the
    // three in a row after which the run gives up until the next poll.
    bool sicher(const std::function<void()>& f);

    Db& m_db;
    Prompt& m_prompt;
    Jobausfuehrung& m_ausfuehrung;
    Erreichbarkeit& m_erreichbarkeit;
    int m_t_id;
    int m_user_id;
    Takt m_takt;

    Zustand m_zustand = Zustand::Ruhe;
    QTimer m_warten;
    int m_schritte = 0;
    int m_ohneBlocker = 0; // claims refused although no blocker was seen
    bool m_nochmal = false;
    bool m_angehalten = false;
    int m_fehler = 0;
    bool m_fehlerGezeigt = false;
    QSet<int> m_versucht; // jobs dispatched in this run
};

} // namespace ralivo
