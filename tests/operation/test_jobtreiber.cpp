/*
 * Tests Jobtreiber, which runs a workstation's own pending jobs through Jobausfuehrung in job_id
 * order. It waits while a lower job of another workstation is pending, and probes that workstation
 * once waiting runs out. FesteErreichbarkeit stands in for network probes, answering through
 * zero-delay timers so that results arrive on the event loop as real ones would, and it counts the
 * probes. Each Platz bundles one workstation's list, executor and driver. Finished job ids collect
 * in m_beendet, which the tests poll with QTRY macros.
 */
#include "draw/DrawFixture.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "network/Erreichbarkeit.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Jobtreiber.h"
#include "operation/Spieldaten.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Probes answer at once with a fixed outcome.
class FesteErreichbarkeit : public Erreichbarkeit {
  public:
    ProbeErgebnis ergebnis = ProbeErgebnis::KeineVerbindung;
    int probes = 0;
    void probe(QObject* context, const QString&, quint16,
               std::function<void(ProbeErgebnis)> fertig) override {
        ++probes;
        // The answer is delivered on a later event-loop pass, and Qt drops the call if context has
        // been destroyed by then.
        QTimer::singleShot(0, context, [this, fertig] { fertig(ergebnis); });
    }
    void ping(QObject* context, const QString&, quint16, std::function<void(bool)> fertig) override {
        QTimer::singleShot(0, context, [fertig] { fertig(false); });
    }
};

// Workstations 1 (127.0.0.11) and 2 (127.0.0.12, with TCP server) on tournament 1 with
// its tables 1…3.
class JobtreiberTest : public DrawTest {
  protected:
    // Declaration order matters: liste is built before the executor that refers to it, and treiber
    // is destroyed first because members are destroyed in reverse order.
    struct Platz {
        Spielliste liste;
        std::unique_ptr<Jobausfuehrung> ausfuehrung;
        std::unique_ptr<Jobtreiber> treiber;
    };

    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped())
            return;
        // Only workstation 2 runs a TCP server, so only it can be probed.
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) VALUES "
                  "(1, '127.0.0.11', 1, 1, 51120, 0)");
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) VALUES "
                  "(2, '127.0.0.12', 1, 1, 51120, 1)");
    }

    // The returned reference stays valid while m_plaetze grows, because each Platz lives in its
    // own heap block.
    Platz& platz(int user_id, Jobtreiber::Takt takt = {20, 1000}) {
        auto p = std::make_unique<Platz>();
        p->ausfuehrung = std::make_unique<Jobausfuehrung>(db(), prompt, systemClock(), 1, user_id,
                                                          Jobausfuehrung::Umgebung{p->liste});
        p->treiber =
            std::make_unique<Jobtreiber>(db(), prompt, *p->ausfuehrung, m_erreichbarkeit, 1, user_id, takt);
        QObject::connect(p->treiber.get(), &Jobtreiber::jobBeendet,
                         [this](const JobErgebnis& r) { m_beendet.push_back(r.job_id); });
        m_plaetze.push_back(std::move(p));
        return *m_plaetze.back();
    }

    void job(int job_id, int user_id, int aktion_id, int erg_id) {
        db().exec(
            "INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, angelegt) "
            "VALUES (:j, :u, :ip, :a, :e, 1, 0, '2026-05-01 10:00:00')",
            {{":j", job_id},
             {":u", user_id},
             {":ip", QString("127.0.0.1%1").arg(user_id)},
             {":a", aktion_id},
             {":e", erg_id}});
    }
    int sperre(int ts_id) {
        return db().scalar("SELECT ti_sperre FROM zd_tische WHERE ts_id = :t", {{":t", ts_id}}).toInt();
    }
    // Gives "status|executed", where executed is 1 only when ausgefuehrt is not empty.
    QString jobStatus(int job_id) {
        return rows("SELECT status, CASE WHEN COALESCE(ausgefuehrt, '') = '' THEN 0 ELSE 1 END FROM "
                    "sb_jobsteuerung WHERE job_id = :j",
                    {{":j", job_id}})
            .value(0);
    }

    FesteErreichbarkeit m_erreichbarkeit;
    std::vector<int> m_beendet;
    std::vector<std::unique_ptr<Platz>> m_plaetze;
};

} // namespace

TEST_P(JobtreiberTest, ActionJobsOfTwoWorkstationsRunInJobIdOrder) {
    job(1, 1, 51, 1); // A1: lock table 1
    job(2, 2, 52, 1); // B2: unlock it
    job(3, 1, 51, 2); // A3: lock table 2
    Platz& a = platz(1);
    Platz& b = platz(2);
    a.treiber->Job_starten();
    QTRY_COMPARE(m_beendet, std::vector<int>{1});
    // Job 3 has to wait because job 2 of workstation 2 has a lower id and is still pending.
    EXPECT_TRUE(a.treiber->laeuft()); // waits for B2 before A3
    EXPECT_EQ(sperre(1), 1);
    EXPECT_EQ(sperre(2), 0);

    b.treiber->Job_starten();
    QTRY_COMPARE(m_beendet, (std::vector<int>{1, 2, 3}));
    QTRY_VERIFY(!a.treiber->laeuft() && !b.treiber->laeuft());
    EXPECT_EQ(sperre(1), 0);
    EXPECT_EQ(sperre(2), 1);
    for (int j : {1, 2, 3})
        EXPECT_EQ(jobStatus(j), "1|1") << j;
    // No probe took place, since workstation 2's job ran before the wait ran out.
    EXPECT_EQ(m_erreichbarkeit.probes, 0);
}

TEST_P(JobtreiberTest, PollStartsARunForOwnPendingActionJobs) {
    Platz& a = platz(1);
    a.treiber->Job_Timer();
    EXPECT_FALSE(a.treiber->laeuft());
    job(1, 1, 51, 1);
    a.treiber->Job_Timer();
    QTRY_COMPARE(m_beendet, std::vector<int>{1});
    EXPECT_EQ(sperre(1), 1);
}

TEST_P(JobtreiberTest, ANotificationEndsTheWaitAtOnce) {
    job(1, 2, 51, 1);
    job(2, 1, 51, 2);
    // With this long wait, only the notification can end it within the test.
    Platz& a = platz(1, {60000, 12});
    a.treiber->Job_starten();
    QTest::qWait(50);
    EXPECT_TRUE(m_beendet.empty());
    db().exec("UPDATE sb_jobsteuerung SET status = 1 WHERE job_id = 1"); // done by workstation 2
    a.treiber->benachrichtigt();
    QTRY_COMPARE(m_beendet, std::vector<int>{2});
}

// The last two cases are the "alive" case and the case where tcp_server = 0 (no probe, reported as
// KeinServer). In both, no question is asked and job 2 stays pending. A failed connection asks
// whether to deactivate the workstation. "No" leads to the too-slow question, which a wrong answer
// asks directly. Agreeing to it emits steuerungAusGewuenscht.
TEST_P(JobtreiberTest, TheOwnerOfABlockingJobIsProbedAfterTheLastWaitTick) {
    const QString keineVerbindung = "Es konnte keine Verbindung zu IP 127.0.0.12 für Anwender 2 hergestellt "
                                    "werden!\r\n\r\nSoll der Anwender "
                                    "und die Jobs in der Turnierdatenbank deaktiviert werden ?";
    const QString zuLange =
        "Die Turniersteuerung braucht zu lange für die Ausführung!\r\n\r\nSoll die Turniersteuerung und "
        "Aktualisierung beendet werden, um den Fehler in den Turniersteuerung-Optionen beheben zu können "
        "?\r\n\r\n"
        "Die Aktualisierung wird nur wieder eingeschaltet werden mit der Turniersteuerung oder den erneuten "
        "Aufruf des Spielbetrieb-Fenster!";
    struct Fall {
        const char* name;
        ProbeErgebnis probe;
        int tcp_server;
        std::vector<Prompt::Answer> antworten;
        QStringList fragen;
        bool deaktiviert, steuerungAus;
    };
    const Fall faelle[] = {
        {"unreachable, deactivated",
         ProbeErgebnis::KeineVerbindung,
         1,
         {Prompt::Answer::Yes},
         {keineVerbindung},
         true,
         false},
        {"unreachable, kept",
         ProbeErgebnis::KeineVerbindung,
         1,
         {Prompt::Answer::No, Prompt::Answer::No},
         {keineVerbindung, zuLange},
         false,
         false},
        {"wrong answer", ProbeErgebnis::Falsch, 1, {Prompt::Answer::Yes}, {zuLange}, false, true},
        {"alive", ProbeErgebnis::Lebt, 1, {}, {}, false, false},
        {"no server", ProbeErgebnis::Lebt, 0, {}, {}, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db().exec("DELETE FROM sb_jobsteuerung");
        db().exec("UPDATE qz_user SET status = 1, tcp_server = :s WHERE user_id = 2", {{":s", f.tcp_server}});
        db().exec("UPDATE zd_tische SET ti_sperre = 0");
        job(1, 2, 51, 1);
        job(2, 1, 51, 2);
        m_beendet.clear();
        m_erreichbarkeit.ergebnis = f.probe;
        m_erreichbarkeit.probes = 0;
        // Answers are queued before the run, since the prompt is asked during it.
        for (Prompt::Answer a : f.antworten)
            prompt.answer(a);
        // Only questions logged after this index belong to the current case.
        const size_t vorher = prompt.log().size();

        // Each case adds a new Platz; those of earlier cases stay in m_plaetze.
        Platz& a = platz(1, {5, 3});
        QSignalSpy geprobt(a.treiber.get(), &Jobtreiber::geprobt);
        QSignalSpy steuerungAus(a.treiber.get(), &Jobtreiber::steuerungAusGewuenscht);
        a.treiber->Job_starten();
        QTRY_COMPARE(geprobt.size(), 1);
        QTRY_VERIFY(!a.treiber->laeuft());
        EXPECT_EQ(m_erreichbarkeit.probes, f.tcp_server);
        // Argument 3 of the geprobt signal carries the probe result.
        EXPECT_EQ(geprobt[0][3].value<ProbeErgebnis>(), f.tcp_server ? f.probe : ProbeErgebnis::KeinServer);
        QStringList fragen;
        for (size_t i = vorher; i < prompt.log().size(); ++i)
            fragen << prompt.log()[i].text;
        EXPECT_EQ(fragen, f.fragen);
        EXPECT_EQ(steuerungAus.size(), f.steuerungAus ? 1 : 0);
        if (f.deaktiviert) {
            // Deactivation sets status and tcp_server to 0 and closes job 1 without running it,
            // which frees job 2 to lock table 2.
            EXPECT_EQ(rows("SELECT status, tcp_server FROM qz_user WHERE user_id = 2"), QStringList{"0|0"});
            EXPECT_EQ(jobStatus(1), "1|0"); // abandoned, not executed
            QTRY_COMPARE(m_beendet, std::vector<int>{2});
            EXPECT_EQ(sperre(2), 1);
        } else {
            EXPECT_EQ(jobStatus(2), "0|0");
            EXPECT_TRUE(m_beendet.empty());
        }
    }
}

RALIVO_BACKENDS(JobtreiberTest);
