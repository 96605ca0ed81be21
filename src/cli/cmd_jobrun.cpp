/*
 * Runs one workstation without a window on one tournament and writes a tab-separated trace line
 * with a millisecond timestamp for each event. cmdJobRun parses the options, checks that the
 * tournament exists and hands them to Arbeitsplatz, whose laufen claims the workstation's qz_user
 * row, starts the TCP server if asked and connects the job driver's signals to the trace. Two
 * timers, a time limit, a socket pair for signals and incoming update requests all lead either to
 * poll, which drives Jobtreiber::Job_Timer, or to beenden. beenden runs only once; it stops
 * everything, then either releases the workstation's own pending action jobs or deregisters it,
 * and leaves the event loop.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "network/Benachrichtigung.h"
#include "network/ClientCheck.h"
#include "network/ClientRegistry.h"
#include "network/Erreichbarkeit.h"
#include "network/TcpServer.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Jobsteuerung.h"
#include "operation/Jobtreiber.h"
#include "operation/Protokoll.h"
#include "operation/Spieldaten.h"
#include "reports/SrZettelDrucker.h"
#include "tournament/Turniere.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ralivo::cli {

namespace {

// SIGTERM/SIGINT reach the event loop through a socket pair: a handler may only write.
int g_signalPaar[2] = {-1, -1};
// Runs inside the signal handler, so it only writes one byte to end 0 of the pair; the
// QSocketNotifier on end 1 turns that into a call to beenden on the event loop.
extern "C" void beiSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPaar[0], &c, 1);
}

// --yes answers Yes/OK and takes the first entry of every choice; otherwise No/Cancel.
class LaufPrompt : public CliJaNein {
  public:
    explicit LaufPrompt(bool ja) : CliJaNein(ja) {}
    // A choice is never shown interactively: the field is printed, and the answer is the first
    // entry only with --yes and a non-empty list; anything else gives -1.
    int choice(const Auswahl& auswahl) override {
        print(auswahl.feld);
        return ja() && !auswahl.eintraege.isEmpty() ? 0 : -1;
    }
};

// Parses the option with nummer when it is given, else returns the default; it also serves the
// --wait-steps count, which is not a time.
int millisekunden(const Argumente& a, const QString& option, int vorgabe) {
    return a.hat(option) ? nummer(a.wert(option), option) : vorgabe;
}

// A headless workstation with its operation window open on one tournament.
class Arbeitsplatz : public QObject {
  public:
    // sekunden is the hard run limit, pollMs the polling period; takt is passed unchanged to
    // Jobtreiber.
    struct Optionen {
        int t_id = 0, user_id = 0, sekunden = 0, pollMs = 2000;
        bool bisLeer = false, ja = false, push = true, tcp = true, bleiben = false;
        QString slips; // folder for the slips of started matches; empty: none
        Jobtreiber::Takt takt;
    };

    // Members are built in declaration order, not in the order written here; Jobausfuehrung gets
    // references to m_liste, m_protokoll, the slip target, m_online and m_flags, and Jobtreiber
    // gets m_erreichbarkeit, so all of these must stay declared above them. The log folder's
    // tn_srz value is read from the tournament row here.
    Arbeitsplatz(Db& db, QTextStream& out, const Optionen& o)
        : m_db(db), m_out(out), m_o(o), m_prompt(o.ja),
          m_jobs(db, m_prompt, systemClock(), o.t_id, o.user_id), m_ordner(o.slips),
          m_srz(db, m_prompt, m_ordner),
          m_protokoll(Protokoll::ordner(db.descriptor(), AppPaths::standard()), systemClock(), o.t_id,
                      db.scalar(QStringLiteral("SELECT tn_srz FROM turniere WHERE t_id = :t"),
                                {{QStringLiteral(":t"), o.t_id}})
                          .toInt()),
          m_ausfuehrung(db, m_prompt, systemClock(), o.t_id, o.user_id,
                        Jobausfuehrung::Umgebung{m_liste, &m_protokoll, zettel(o), &m_online, &m_flags}),
          m_treiber(db, m_prompt, m_ausfuehrung, m_erreichbarkeit, o.t_id, o.user_id, o.takt) {}

    // Its order matters: the row is claimed and the server started before stale jobs are deleted
    // and the plan loaded, and every signal is connected before the first poll. It returns
    // whatever code the event loop exits with; beenden always uses 0.
    int laufen() {
        int tcpPort = 0;
        {
            // Scoped: a statement left open would hold a read snapshot for the whole run, and
            // every later write of this connection would fail as soon as another one wrote.
            Query q =
                m_db.prepare(QStringLiteral("SELECT ip, status, tcp_port FROM qz_user WHERE user_id = :u"));
            q.bind(QStringLiteral(":u"), m_o.user_id).exec();
            // A workstation with no qz_user row cannot run; this is raised before anything is
            // written.
            if (!q.next())
                throw Refusal(QStringLiteral("Anwender %1 ist nicht registriert.").arg(m_o.user_id));
            m_ip = q.toString(0);
            tcpPort = q.toInt(2);
        }
        const Binds u{{QStringLiteral(":u"), m_o.user_id}, {QStringLiteral(":t"), m_o.t_id}};
        // Records the tournament this workstation is working on.
        m_db.exec(QStringLiteral("UPDATE qz_user SET aktturnier = :t WHERE user_id = :u"), u);

        quint16 port = 0;
        if (m_o.tcp) {
            // hoerPort derives the port from the row's tcp_port and the user id; 0 means no usable
            // port, and then no server is started.
            port = hoerPort(tcpPort, m_o.user_id);
            const bool laeuft = port != 0 && m_server.starten(m_ip, port);
            // tcp_server is written as 1 only when the server really listens, so other
            // workstations see whether they can reach it by TCP.
            m_db.exec(QStringLiteral("UPDATE qz_user SET tcp_server = :s WHERE user_id = :u"),
                      {{QStringLiteral(":s"), laeuft ? 1 : 0}, {QStringLiteral(":u"), m_o.user_id}});
            // A failed start is traced as port 0, and the notification sender address is set only
            // for a running server.
            if (!laeuft)
                port = 0;
            else
                Benachrichtigung::instanz().setAbsender(m_ip);
        }
        Benachrichtigung::instanz().setAktiv(m_o.push);
        // The start line reports tcp_server as read back from the database, not the local result.
        spur({QStringLiteral("start"), QString::number(m_o.user_id), m_ip, QString::number(port),
              QString::number(m_db.scalar(QStringLiteral("SELECT tcp_server FROM qz_user WHERE user_id = :u"),
                                          {{QStringLiteral(":u"), m_o.user_id}})
                                  .toInt())});

        // As the operation window opens: own update jobs go, everything is reloaded anyway.
        m_db.exec(
            QStringLiteral("DELETE FROM sb_jobsteuerung WHERE user_id = :u AND t_id = :t AND status = 0 AND "
                           "aktion_id > 300"),
            u);
        // The table occupancy and the control flags are loaded once here; m_flags is shared with
        // Jobausfuehrung and rewritten when control is switched off.
        m_liste.Tischbelegung_laden(m_db);
        m_flags = m_jobs.TurniersteuerungStatus();

        // An update request from another workstation is traced, passed to the driver and turned
        // into at most one extra poll per event-loop turn.
        connect(&m_server, &TcpServer::aktualisierungAngefragt, this, [this](const QString& absender) {
            spur({QStringLiteral("upd"), absender});
            m_treiber.benachrichtigt();
            anstossen();
        });
        connect(&m_treiber, &Jobtreiber::jobBeendet, this, [this](const JobErgebnis& r) {
            spur({QStringLiteral("job"), QString::number(r.job_id), QString::number(r.aktion_id),
                  QString::number(r.erg_id), ausgangText(r.ausgang), QString::number(r.n)});
            // Only action jobs (codes below 300) notify the others after their commit; update jobs
            // do not.
            if (r.aktion_id < 300)
                Benachrichtigung::nachCommit(m_db, m_o.t_id, m_o.user_id);
        });
        connect(&m_treiber, &Jobtreiber::geprobt, this,
                [this](int user_id, const QString& ip, quint16 p, ProbeErgebnis e) {
                    spur({QStringLiteral("probe"), QString::number(user_id), ip, QString::number(p),
                          probeText(e)});
                });
        connect(&m_treiber, &Jobtreiber::deaktiviert, this, [this](int user_id, const QString& ip, int jobs) {
            spur({QStringLiteral("deaktiviert"), QString::number(user_id), ip, QString::number(jobs)});
        });
        // Switching tournament control off stops only polling; the user check, the time limit and
        // signals still end the process.
        connect(&m_treiber, &Jobtreiber::steuerungAusGewuenscht, this, [this] {
            m_jobs.Turniersteuerung_ausschalten(m_flags);
            m_poll.stop();
            spur({QStringLiteral("steuerung-aus")});
        });

        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        // Every 5 s the own row is checked; once it is no longer active the run ends without
        // deregistering, so its pending action jobs are marked 1 instead.
        connect(&m_userCheck, &QTimer::timeout, this, [this] {
            if (!ClientRegistry::UserCheck(m_db, m_o.user_id).selbstAktiv) {
                m_prompt.info(
                    QStringLiteral("Programm wird beendet, da kein aktiver Nutzer mehr vorhanden."));
                beenden(QStringLiteral("inaktiv"), false);
            }
        });
        m_poll.start(m_o.pollMs);
        m_userCheck.start(5000);
        // With --for 0 the limit fires on the first turn of the event loop and the run ends at
        // once.
        QTimer::singleShot(std::chrono::seconds(m_o.sekunden), this,
                           [this] { beenden(QStringLiteral("zeit")); });

        // If the socket pair cannot be created, no handlers are installed and SIGTERM/SIGINT keep
        // their default behaviour.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPaar) == 0) {
            auto* n = new QSocketNotifier(g_signalPaar[1], QSocketNotifier::Read, this);
            connect(n, &QSocketNotifier::activated, this, [this] { beenden(QStringLiteral("signal")); });
            std::signal(SIGTERM, beiSignal);
            std::signal(SIGINT, beiSignal);
        }
        // The first poll runs right away instead of after one pollMs period.
        QTimer::singleShot(0, this, [this] { poll(); });
        return QCoreApplication::exec();
    }

  private:
    void spur(const QStringList& felder) {
        // Format: epoch milliseconds, tab, the fields joined by tabs; flushing at once lets a
        // reader of the output follow each event as it happens.
        m_out << QDateTime::currentMSecsSinceEpoch() << '\t' << felder.join(QLatin1Char('\t')) << '\n';
        m_out.flush();
    }

    // Notifications of one event-loop turn start one poll.
    void anstossen() {
        // m_angestossen is cleared just before the queued poll runs, so a request arriving during
        // that poll schedules a new one.
        if (m_angestossen)
            return;
        m_angestossen = true;
        QTimer::singleShot(0, this, [this] {
            m_angestossen = false;
            poll();
        });
    }

    void poll() {
        // After beenden no more jobs are started, even if a timer or request is already queued.
        if (m_ende)
            return;
        // With --until-idle the run ends only while the driver is not busy and leer finds nothing
        // left.
        if (m_o.bisLeer && !m_treiber.laeuft() && leer()) {
            beenden(QStringLiteral("leer"));
            return;
        }
        m_treiber.Job_Timer();
    }

    // Nothing this workstation could execute, and no action job of any active one pending.
    bool leer() {
        // First count: own pending jobs of any code that have not started. Second count: unstarted
        // pending action jobs (below 300) of every workstation whose status is 1. Both must be
        // zero.
        const Binds b{{QStringLiteral(":t"), m_o.t_id}, {QStringLiteral(":u"), m_o.user_id}};
        return m_db.count(
                   QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung WHERE t_id = :t AND status = 0 AND "
                                  "user_id = :u AND COALESCE(start, '') = ''"),
                   b) == 0 &&
               m_db.count(
                   QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung j JOIN qz_user q ON q.user_id = "
                                  "j.user_id WHERE j.t_id = :t AND j.status = 0 AND j.aktion_id < 300 AND "
                                  "q.status = 1 AND COALESCE(j.start, '') = ''"),
                   {{QStringLiteral(":t"), m_o.t_id}}) == 0;
    }

    // m_ende makes this idempotent, because a signal, the time limit, idleness and inactivity can
    // all arrive. The driver, timers and server are stopped before the database is touched.
    void beenden(const QString& grund, bool abmelden = true) {
        if (m_ende)
            return;
        m_ende = true;
        m_treiber.anhalten();
        m_poll.stop();
        m_userCheck.stop();
        m_server.stoppen();
        try {
            // With --stay-registered, or when ended for inactivity, the row is kept; otherwise
            // ClientRegistry::abmelden removes the workstation from the tournament.
            if (m_o.bleiben || !abmelden) {
                // Own action jobs would block the others while nobody runs them.
                Transaction t(m_db);
                m_db.exec(
                    QStringLiteral("UPDATE sb_jobsteuerung SET status = 1 WHERE user_id = :u AND t_id = :t "
                                   "AND status = 0 AND aktion_id < 300"),
                    {{QStringLiteral(":u"), m_o.user_id}, {QStringLiteral(":t"), m_o.t_id}});
                m_db.exec(QStringLiteral("UPDATE qz_user SET tcp_server = 0 WHERE user_id = :u"),
                          {{QStringLiteral(":u"), m_o.user_id}});
                // Both updates take effect together or not at all.
                t.commit();
            } else {
                ClientRegistry::abmelden(m_db, m_o.user_id, m_o.t_id);
            }
        } catch (const std::exception& e) {
            // A database error is only printed, so the end line is still traced and the loop still
            // exits with 0.
            CliPrompt::print(QString::fromUtf8(e.what()));
        }
        spur({QStringLiteral("ende"), grund});
        QCoreApplication::exit(0);
    }

    Schiedsrichterzettel* zettel(const Optionen& o) {
        // Without --slips the do-nothing KeinZettel is used; otherwise SrZettelDrucker writes into
        // the folder held by m_ordner.
        return o.slips.isEmpty() ? static_cast<Schiedsrichterzettel*>(&m_zettel) : &m_srz;
    }

    Db& m_db;
    QTextStream& m_out;
    Optionen m_o;
    LaufPrompt m_prompt;
    Jobsteuerung m_jobs;
    Spielliste m_liste;
    Steuerungsflags m_flags;
    KeinZettel m_zettel;
    SrZettelOrdner m_ordner;
    SrZettelDrucker m_srz;
    KeineOnlineMeldung m_online;
    Protokoll m_protokoll;
    Jobausfuehrung m_ausfuehrung;
    Erreichbarkeit m_erreichbarkeit;
    Jobtreiber m_treiber;
    TcpServer m_server;
    QTimer m_poll, m_userCheck;
    QString m_ip;
    // Set while a coalesced poll is queued.
    bool m_angestossen = false;
    // Set once by beenden; poll and beenden check it.
    bool m_ende = false;
};

} // namespace

// job-run DB T_ID --workstation N --for SECONDS [--until-idle] [--yes] [--poll MS] [--wait-step MS]
//   [--wait-steps K] [--no-push] [--no-tcp] [--stay-registered] [--slips DIR]
int cmdJobRun(const QStringList& args, QTextStream& out) {
    // Value options first, then flags; DB and T_ID are positional, and --workstation and --for are
    // required.
    const Argumente a =
        zerlegen(args,
                 {QStringLiteral("--workstation"), QStringLiteral("--for"), QStringLiteral("--poll"),
                  QStringLiteral("--wait-step"), QStringLiteral("--wait-steps"), QStringLiteral("--slips")},
                 {QStringLiteral("--until-idle"), QStringLiteral("--yes"), QStringLiteral("--no-push"),
                  QStringLiteral("--no-tcp"), QStringLiteral("--stay-registered")});
    if (a.positional.size() != 2 || !a.hat(QStringLiteral("--workstation")) ||
        !a.hat(QStringLiteral("--for")))
        throw ArgumentError();
    Arbeitsplatz::Optionen o;
    o.t_id = nummer(a.positional[1], QStringLiteral("T_ID"));
    o.user_id = nummer(a.wert(QStringLiteral("--workstation")), QStringLiteral("--workstation"));
    o.sekunden = nummer(a.wert(QStringLiteral("--for")), QStringLiteral("--for"));
    o.pollMs = millisekunden(a, QStringLiteral("--poll"), 2000);
    // Defaults: wait step 3000 ms and 12 wait steps, passed on through Optionen::takt.
    o.takt.warteSchrittMs = millisekunden(a, QStringLiteral("--wait-step"), 3000);
    o.takt.warteSchritte = millisekunden(a, QStringLiteral("--wait-steps"), 12);
    o.bisLeer = a.hat(QStringLiteral("--until-idle"));
    o.ja = a.hat(QStringLiteral("--yes"));
    o.push = !a.hat(QStringLiteral("--no-push"));
    o.tcp = !a.hat(QStringLiteral("--no-tcp"));
    o.bleiben = a.hat(QStringLiteral("--stay-registered"));
    o.slips = a.hat(QStringLiteral("--slips")) ? a.wert(QStringLiteral("--slips")) : QString();

    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt pruefPrompt;
    // The tournament is checked before Arbeitsplatz is built, because its constructor already
    // reads the tournament row.
    if (!Turniere(db, pruefPrompt).vorhanden(o.t_id))
        throw Refusal(Turniere::nichtVorhanden(o.t_id));
    Arbeitsplatz platz(db, out, o);
    return platz.laufen();
}

} // namespace ralivo::cli
