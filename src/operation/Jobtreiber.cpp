/*
 * Runs one workstation's pending jobs as a state machine on the Qt event loop. Job_starten, or the
 * poll Job_Timer when kAnstoss finds work, enters Warten. pruefen then takes the first own action
 * job not yet tried and looks for an older blocking action job of another active workstation. With
 * no blocker, naechsterJob runs own jobs one per event-loop turn. With a blocker, the single-shot
 * timer re-checks, and after warteSchritte checks the blocker's owner is probed. A run ends in
 * aktualisieren, which executes the update groups, and then in ende, which returns to Ruhe, emits
 * ruhe and starts once more if asked. Every database access goes through sicher, which counts
 * consecutive DbErrors.
 */
#include "operation/Jobtreiber.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/DbError.h"
#include "network/ClientCheck.h"

namespace ralivo {

namespace {

// Jobs the poll starts a run for, whoever they belong to; own action jobs come on top.
const QString kAnstoss = QStringLiteral(
    "SELECT COUNT(*) FROM sb_jobsteuerung WHERE t_id = :t AND status = 0 AND "
    "(aktion_id > 300 OR aktion_id IN (7, 25, 35, 45, 56, 85) OR (user_id = :u AND aktion_id < 300))");

} // namespace

Jobtreiber::Jobtreiber(Db& db, Prompt& prompt, Jobausfuehrung& ausfuehrung, Erreichbarkeit& erreichbarkeit,
                       int t_id, int user_id, Takt takt, QObject* parent)
    : QObject(parent), m_db(db), m_prompt(prompt), m_ausfuehrung(ausfuehrung),
      m_erreichbarkeit(erreichbarkeit), m_t_id(t_id), m_user_id(user_id), m_takt(takt) {
    // Single-shot: a tick only happens when pruefen starts one, so nothing polls while jobs run.
    m_warten.setSingleShot(true);
    connect(&m_warten, &QTimer::timeout, this, [this] {
        // Each timeout counts one check. Job_starten sets the count to 1, so with the default Takt
        // the owner is probed on the 12th check, after 11 ticks of 3000 ms (about 33 s).
        ++m_schritte;
        pruefen();
    });
}

void Jobtreiber::Job_starten() {
    // Nothing in this class clears m_angehalten, so after anhalten no run starts again.
    if (m_angehalten)
        return;
    if (laeuft()) {
        // A start request during a run is only remembered; ende starts the new run once this one
        // is over.
        m_nochmal = true;
        return;
    }
    m_zustand = Zustand::Warten;
    // A new run may retry jobs that an earlier run dispatched and that are still pending.
    m_versucht.clear();
    m_schritte = 1;
    m_ohneBlocker = 0;
    pruefen();
}

void Jobtreiber::Job_Timer() {
    if (m_angehalten || laeuft())
        return;
    int n = 0;
    // On a database failure the poll simply ends. m_fehlerGezeigt stays set, so a failure already
    // shown is not shown again.
    if (!sicher([&] {
            n = m_db.count(kAnstoss, {{QStringLiteral(":t"), m_t_id}, {QStringLiteral(":u"), m_user_id}});
        }))
        return;
    m_fehlerGezeigt = false; // a new poll may show a lasting failure once more
    if (n > 0)
        Job_starten();
}

void Jobtreiber::benachrichtigt() {
    // Only a run waiting on its timer reacts. Calling pruefen directly skips the ++m_schritte of a
    // timeout, so notifications never bring the probe closer.
    if (m_zustand == Zustand::Warten && m_warten.isActive()) {
        m_warten.stop();
        pruefen();
    }
}

void Jobtreiber::anhalten() {
    // The flag stops pending single-shot calls and the probe callback at their own checks. ruhe is
    // not emitted here.
    m_angehalten = true;
    m_warten.stop();
    m_nochmal = false;
    m_zustand = Zustand::Ruhe;
}

bool Jobtreiber::sicher(const std::function<void()>& f) {
    try {
        f();
        // Success resets the counter, so only failures in a row count towards the limit of three.
        m_fehler = 0;
        return true;
    } catch (const DbError& e) {
        // Rolled back by the write that failed; the job is still pending.
        if (++m_fehler >= 3 && !m_fehlerGezeigt) {
            m_fehlerGezeigt = true;
            m_prompt.warning(e.message());
        }
        return false;
    }
}

std::optional<JobDaten> Jobtreiber::naechsteEigene() {
    for (const JobDaten& j : m_ausfuehrung.offeneAktionen())
        if (!m_versucht.contains(j.job_id))
            return j;
    return std::nullopt;
}

std::optional<Jobtreiber::Blocker> Jobtreiber::ersterBlocker(int job_id) {
    // The claim's rule seen from outside: older pending action jobs of other active
    // workstations, without their search jobs and the jobs their handler left pending.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT j.job_id, j.user_id, j.ip, u.tcp_port, u.tcp_server FROM sb_jobsteuerung j "
        "JOIN qz_user u ON u.user_id = j.user_id WHERE j.t_id = :t AND j.status = 0 AND j.aktion_id < 300 "
        "AND j.job_id < :j AND j.user_id <> :u AND j.aktion_id <> 7 AND COALESCE(j.start, '') = '' "
        "AND u.status = 1 ORDER BY j.job_id"));
    // Only the first row, the oldest blocking job, is used.
    q.bind(
         {{QStringLiteral(":t"), m_t_id}, {QStringLiteral(":j"), job_id}, {QStringLiteral(":u"), m_user_id}})
        .exec();
    if (!q.next())
        return std::nullopt;
    // The Blocker fields run job_id, user_id, tcp_port, tcp_server, ip, so the columns are read as
    // 0, 1, 3, 4, 2.
    return Blocker{q.toInt(0), q.toInt(1), q.toInt(3), q.toInt(4), q.toString(2)};
}

void Jobtreiber::pruefen() {
    if (m_angehalten)
        return;
    m_zustand = Zustand::Warten;
    std::optional<JobDaten> eigene;
    std::optional<Blocker> blocker;
    if (!sicher([&] {
            eigene = naechsteEigene();
            if (eigene)
                blocker = ersterBlocker(eigene->job_id);
        })) {
        // A failed check ends the run without running the update jobs; the next poll tries again.
        ende();
        return;
    }
    if (!eigene) {
        // No own action job is left, so the update jobs run and the run ends.
        aktualisieren();
        return;
    }
    if (!blocker) {
        m_zustand = Zustand::Ausfuehren;
        naechsterJob();
        return;
    }
    // The blocker is still there after the last allowed check, so its owner is probed instead of
    // waiting further.
    if (m_schritte >= m_takt.warteSchritte) {
        zeitUeberschritten(*blocker);
        return;
    }
    m_warten.start(m_takt.warteSchrittMs);
}

void Jobtreiber::naechsterJob() {
    if (m_angehalten)
        return;
    std::optional<JobDaten> job;
    JobErgebnis r;
    const bool ok = sicher([&] {
        // The next job is read afresh each time, so own jobs written while the run goes on are
        // picked up in the same run.
        job = naechsteEigene();
        if (job)
            r = m_ausfuehrung.ausfuehren(*job);
    });
    if (!ok) {
        // Up to two failures in a row, the same job is retried on the next event-loop turn; the
        // third ends the run.
        if (m_fehler >= 3) {
            ende(); // until the next poll
            return;
        }
        QTimer::singleShot(0, this, &Jobtreiber::naechsterJob);
        return;
    }
    if (!job) {
        // Pass over; jobs the handlers wrote meanwhile (the start after a call) come next.
        m_schritte = 1;
        QTimer::singleShot(0, this, &Jobtreiber::pruefen);
        return;
    }
    if (r.ausgang == Ausgang::Offen) {
        // An older job stands before it after all: back to waiting. Without a blocker in
        // sight (a row of this workstation run by another of its processes) look again
        // at once, but not for ever.
        m_schritte = 1;
        // Every third refusal in a row waits one timer tick instead of re-checking at once, so a
        // refused claim cannot spin the loop.
        if (++m_ohneBlocker >= 3) {
            m_ohneBlocker = 0;
            m_warten.start(m_takt.warteSchrittMs);
        } else {
            QTimer::singleShot(0, this, &Jobtreiber::pruefen);
        }
        return;
    }
    m_ohneBlocker = 0;
    // Marked as tried so that a job its handler left pending is not dispatched again in this run.
    m_versucht.insert(job->job_id);
    // The signal is emitted only when r.n is above zero or the job was deferred.
    if (r.n > 0 || r.ausgang == Ausgang::Zurueckgestellt)
        emit jobBeendet(r);
    QTimer::singleShot(0, this, &Jobtreiber::naechsterJob);
}

void Jobtreiber::zeitUeberschritten(const Blocker& b) {
    // An owner without a TCP server cannot be probed. The run goes straight to the update jobs,
    // and the own jobs stay pending for the next poll.
    if (b.tcp_server != 1) {
        emit geprobt(b.user_id, b.ip, 0, ProbeErgebnis::KeinServer);
        aktualisieren();
        return;
    }
    // Probe keeps laeuft() true while the asynchronous answer is outstanding, so polls and starts
    // do not begin a second run.
    m_zustand = Zustand::Probe;
    const quint16 port = hoerPort(b.tcp_port, b.user_id);
    // b and port are captured by value because this method returns before the answer arrives.
    m_erreichbarkeit.probe(this, b.ip, port, [this, b, port](ProbeErgebnis e) {
        if (m_angehalten)
            return;
        emit geprobt(b.user_id, b.ip, port, e);
        nachProbe(b, e);
    });
}

void Jobtreiber::nachProbe(const Blocker& b, ProbeErgebnis e) {
    switch (e) {
    // A live owner, or one without a server, is left alone; the run still ends, and the blocker is
    // checked again on the next run.
    case ProbeErgebnis::Lebt:
    case ProbeErgebnis::KeinServer:
        break;
    case ProbeErgebnis::Falsch:
        fragenZuLange();
        break;
    case ProbeErgebnis::KeineVerbindung:
        if (m_prompt.yesNo(
                QStringLiteral("Es konnte keine Verbindung zu IP %1 für Anwender %2 hergestellt werden!"
                               "\r\n\r\nSoll der Anwender und die Jobs in der Turnierdatenbank "
                               "deaktiviert werden ?")
                    .arg(b.ip)
                    .arg(b.user_id))) {
            int jobs = 0;
            if (sicher([&] { jobs = Deaktivierung::deaktivieren(m_db, m_prompt, b.user_id, b.ip); })) {
                emit deaktiviert(b.user_id, b.ip, jobs);
                m_nochmal = true; // the way is free now
            }
        } else {
            fragenZuLange();
        }
        break;
    }
    // Every probe outcome ends the run through the update jobs.
    aktualisieren();
}

void Jobtreiber::fragenZuLange() {
    // Only a Yes emits the signal; switching control off and stopping the poll are left to the
    // host.
    if (m_prompt.yesNo(QStringLiteral(
            "Die Turniersteuerung braucht zu lange für die Ausführung!\r\n\r\nSoll die Turniersteuerung und "
            "Aktualisierung beendet werden, um den Fehler in den Turniersteuerung-Optionen beheben zu können "
            "?"
            "\r\n\r\nDie Aktualisierung wird nur wieder eingeschaltet werden mit der Turniersteuerung oder "
            "den "
            "erneuten Aufruf des Spielbetrieb-Fenster!")))
        emit steuerungAusGewuenscht();
}

void Jobtreiber::aktualisieren() {
    if (m_angehalten)
        return;
    std::vector<JobDaten> gruppen;
    // Update groups run in order. The first failure stops the rest, but the run still ends.
    if (sicher([&] { gruppen = m_ausfuehrung.updateGruppen(); }))
        for (const JobDaten& g : gruppen) {
            JobErgebnis r;
            if (!sicher([&] { r = m_ausfuehrung.ausfuehren(g); }))
                break;
            if (r.n > 0 || r.ausgang == Ausgang::Zurueckgestellt)
                emit jobBeendet(r);
        }
    ende();
}

void Jobtreiber::ende() {
    m_warten.stop();
    m_zustand = Zustand::Ruhe;
    emit ruhe();
    if (m_nochmal && !m_angehalten) {
        m_nochmal = false;
        // Restarted through the event loop, so the current call chain unwinds before the new run
        // begins.
        QTimer::singleShot(0, this, &Jobtreiber::Job_starten);
    }
}

} // namespace ralivo
