/*
 * Runs real ralivo-cli job-run processes against a generated game day and judges them from
 * outside, through the tab-separated trace lines on their stdout and the messages on their stderr.
 * SetUp generates the day, registers workstations 1 and 2 and sets a TCP start port; workstation n
 * listens on that port plus n. One case throws bad input and many connections at a running
 * workstation's server. Another kills a blocking workstation and checks it is deactivated only
 * with --yes, and a third lets two processes race for the one free table. TearDown kills any
 * process still running.
 */
#include "support/TcpGespraech.h"
#include "support/TestSupport.h"

#include "db/Db.h"

#include "network/Erreichbarkeit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <signal.h>
#include <unistd.h>
#include <vector>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// job-run processes of a small game day, watched through their trace files.
class JobRunProzessTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Four tables and two groups of four players each, with a fixed seed so every run gets the
        // same day.
        ASSERT_EQ(cli({"generate-day", "--tables", "4", "--groups", "2", "--size", "4", "--seed", "3"}).code,
                  0);
        for (const char* ip : {"127.0.0.11", "127.0.0.12"})
            ASSERT_EQ(cli({"workstation-register", ip}).code, 0);
        // A start port of this test process's own, so parallel tests do not meet on one.
        m_port = 51120 + int(::getpid() % 8000);
        ASSERT_EQ(cli({"tcp-config", QString::number(m_port)}).code, 0);
    }
    void TearDown() override {
        // Processes still running are killed and awaited up to 10 s so none outlives its database.
        for (auto& p : m_laeufer)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        BackendTest::TearDown();
    }

    // The database url is always the second argument: {"tcp-config", p} becomes {"tcp-config",
    // url, p}.
    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }

    // Starts job-run for workstation n; its index.
    int starten(int n, const QStringList& optionen) {
        QStringList args{"job-run", database().url(), "1", "--workstation", QString::number(n)};
        args << optionen;
        auto p = std::make_unique<QProcess>();
        const int i = int(m_laeufer.size());
        p->setStandardOutputFile(m_dir.filePath(QString("spur%1").arg(i)));
        p->setStandardErrorFile(m_dir.filePath(QString("fehler%1").arg(i)));
        p->start(binDir() + "/ralivo-cli", args);
        EXPECT_TRUE(p->waitForStarted());
        m_laeufer.push_back(std::move(p));
        return i;
    }
    QString datei(const QString& name) {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString spur(int i) { return datei(QString("spur%1").arg(i)); }
    QString fehler(int i) { return datei(QString("fehler%1").arg(i)); }
    // Trace lines of one kind, without the clock.
    QStringList zeilen(int i, const QString& art) {
        QStringList out;
        for (const QString& z : spur(i).split('\n', Qt::SkipEmptyParts))
            if (z.section('\t', 1, 1) == art)
                out << z.section('\t', 1);
        return out;
    }
    // Polls bis every 50 ms while still processing events; false once ms has passed.
    bool warten(const std::function<bool()>& bis, int ms) {
        QElapsedTimer uhr;
        uhr.start();
        while (!bis()) {
            if (uhr.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }
    // One action job posted for workstation n; its job_id.
    QString posten(int n, const QString& aktion, const QString& id) {
        const CliLauf r = cli({"job-post", "1", "--workstation", QString::number(n), aktion, id});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out.section('\t', 0, 0);
    }
    QString tisch() { return db().scalar("SELECT MIN(ts_id) FROM zd_tische").toString(); }
    int port(int n) const { return m_port + n; }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_laeufer;
    int m_port = 0;
};

// Resident memory in kB from /proc/<pid>/status, or -1 when the file or its VmRSS line is missing.
qint64 residentKb(qint64 pid) {
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& z : f.readAll().split('\n'))
        if (z.startsWith("VmRSS:"))
            return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

TEST_P(JobRunProzessTest, TheServerOfARunningWorkstationSurvivesAbuse) {
    const int i = starten(1, {"--for", "120", "--poll", "500"});
    ASSERT_TRUE(warten([&] { return !zeilen(i, "start").isEmpty(); }, 30000)) << fehler(i).toStdString();
    // The start line carries the workstation, its address and its port.
    EXPECT_EQ(zeilen(i, "start"), QStringList{QString("start\t1\t127.0.0.11\t%1\t1").arg(port(1))});
    const quint16 p = quint16(port(1));
    const QString ip = "127.0.0.11";

    struct Fall {
        QByteArray anfrage, antwort;
    };
    // Connect is accepted with a trailing space or a bare LF; an empty line, lower case or an
    // unknown word gets no answer.
    const std::vector<Fall> faelle = {
        {"QZ40Connect\r\n", "QZ40TCP\r\n"},
        {"QZ40Connect \r\n", "QZ40TCP\r\n"},
        {"QZ40Connect\n", "QZ40TCP\r\n"},
        {"QZ40UPD\r\n", "QZ40UPD_JOB\r\n"},
        {"\r\n", ""},
        {"qz40connect\r\n", ""},
        {"HALLO\r\n", ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(gespraech(p, f.anfrage, ip), f.antwort) << f.anfrage.toStdString();
    // From the other registered address, the connect gets "<keine Verbindung>" back instead of a
    // greeting.
    EXPECT_EQ(gespraech(p, "QZ40Connect\r\n", "127.0.0.12"), "<keine Verbindung>");
    // The update request reached the main thread, named by where it came from.
    EXPECT_TRUE(warten([&] { return zeilen(i, "upd").contains("upd\t127.0.0.1"); }, 5000));

    // Oversized input, a line with no end, NUL bytes and noise all get no answer.
    EXPECT_EQ(gespraech(p, QByteArray(4 * 1024 * 1024, 'A'), ip), "");
    EXPECT_EQ(gespraech(p, QByteArray(1024 * 1024, 'B') + "\r\n", ip), "");
    EXPECT_EQ(gespraech(p, QByteArray(4096, '\0'), ip), "");
    QByteArray rauschen;
    // Noise bytes are (k * 7919) mod 256 for k from 0 to 65535.
    for (int k = 0; k < 65536; ++k)
        rauschen.append(char((k * 7919) & 0xff));
    EXPECT_EQ(gespraech(p, rauschen, ip), "");
    std::vector<int> offen;
    // 1300 connections stay open while a probe must still report the server alive within 2 s.
    for (int k = 0; k < 300; ++k)
        offen.push_back(verbinden(p, ip));
    for (int k = 0; k < 1000; ++k)
        offen.push_back(verbinden(p, ip));

    Erreichbarkeit e;
    QObject context;
    std::optional<ProbeErgebnis> ergebnis;
    QElapsedTimer uhr;
    uhr.start();
    e.probe(&context, ip, p, [&](ProbeErgebnis r) { ergebnis = r; });
    QTRY_VERIFY_WITH_TIMEOUT(ergebnis.has_value(), 7000);
    EXPECT_EQ(*ergebnis, ProbeErgebnis::Lebt);
    EXPECT_LT(uhr.elapsed(), 2000);
    for (int fd : offen)
        ::close(fd);
    const qint64 kb = residentKb(m_laeufer[i]->processId());
    EXPECT_GT(kb, 0);
    // Resident memory must stay below 200 MB after the abuse.
    EXPECT_LT(kb, 200 * 1024);

    // Still at work: a table lock posted now is executed.
    const QString job = posten(1, "51", tisch());
    // A job line has the job_id in field 1 and the outcome in field 4.
    EXPECT_TRUE(warten(
        [&] {
            for (const QString& z : zeilen(i, "job"))
                if (z.section('\t', 1, 1) == job)
                    return z.section('\t', 4, 4) == "ausgefuehrt";
            return false;
        },
        20000))
        << spur(i).toStdString();
}

TEST_P(JobRunProzessTest, AKilledBlockerIsProbedAndDeactivatedOnlyWhenTheUserSaysSo) {
    // Workstation 1 runs its server, then dies without a word; its row still says active.
    const int tot = starten(1, {"--for", "120", "--poll", "500"});
    ASSERT_TRUE(warten([&] { return !zeilen(tot, "start").isEmpty(); }, 30000)) << fehler(tot).toStdString();
    ::kill(pid_t(m_laeufer[tot]->processId()), SIGKILL);
    ASSERT_TRUE(m_laeufer[tot]->waitForFinished(10000));

    const QString t = tisch();
    // Workstation 1's table action is older and blocks workstation 2's action on the same table.
    const QString blocker = posten(1, "51", t);
    posten(2, "52", t);
    const QStringList schritte{"--wait-step", "500", "--wait-steps", "4", "--poll", "500", "--no-tcp"};
    const QString frageVerbindung =
        "Es konnte keine Verbindung zu IP 127.0.0.11 für Anwender 1 hergestellt werden!";
    const QString frageZuLange = "Die Turniersteuerung braucht zu lange für die Ausführung!";

    // Without --yes both questions are asked and nothing runs.
    const int nein = starten(2, QStringList{"--for", "8", "--stay-registered"} + schritte);
    ASSERT_TRUE(m_laeufer[nein]->waitForFinished(30000));
    EXPECT_TRUE(
        zeilen(nein, "probe").contains(QString("probe\t1\t127.0.0.11\t%1\tkeine-verbindung").arg(port(1))))
        << spur(nein).toStdString();
    EXPECT_TRUE(fehler(nein).contains(frageVerbindung)) << fehler(nein).toStdString();
    EXPECT_TRUE(fehler(nein).contains(frageZuLange)) << fehler(nein).toStdString();
    EXPECT_TRUE(zeilen(nein, "job").isEmpty());
    EXPECT_TRUE(zeilen(nein, "deaktiviert").isEmpty());
    // Its own job was given up when it stopped; the blocker's stays.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung WHERE status = 0 AND aktion_id < 300"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE user_id = 1 AND status = 1"), 1);
    // Workstation 2 needs a new own job because the earlier one was given up.
    const QString eigen = posten(2, "52", t);

    // With --yes the dead one is deactivated, its job abandoned, and the own job runs.
    const int ja = starten(2, QStringList{"--for", "30", "--until-idle", "--yes"} + schritte);
    ASSERT_TRUE(m_laeufer[ja]->waitForFinished(40000));
    // Its pending rows: the blocker and the two table updates the posts of 2 wrote for it.
    EXPECT_EQ(zeilen(ja, "deaktiviert"), QStringList{"deaktiviert\t1\t127.0.0.11\t3"})
        << spur(ja).toStdString();
    const QStringList jobs = zeilen(ja, "job");
    ASSERT_EQ(jobs.size(), 1) << spur(ja).toStdString();
    EXPECT_EQ(jobs[0].section('\t', 1, 2), eigen + "\t52");
    EXPECT_EQ(jobs[0].section('\t', 4, 4), "ausgefuehrt");
    EXPECT_EQ(db().scalar("SELECT status FROM qz_user WHERE user_id = 1").toInt(), 0);
    // The blocker is abandoned, never executed.
    EXPECT_EQ(db().scalar("SELECT COALESCE(ausgefuehrt, '') FROM sb_jobsteuerung WHERE job_id = :j",
                          {{":j", blocker.toInt()}})
                  .toString(),
              "");
    // With --until-idle the run ends once nothing is left to do.
    EXPECT_EQ(zeilen(ja, "ende"), QStringList{"ende\tleer"});
}

TEST_P(JobRunProzessTest, TwoWorkstationsCallingToTheOnlyFreeTableCallOneMatch) {
    const QString frei = tisch();
    // Every table but the lowest one is locked, so only one call can succeed.
    db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id <> :t", {{":t", frei.toInt()}});
    const QStringList spiele = [&] {
        QStringList s;
        // The first two open matches by erg_id, one for each workstation.
        Query q = db().prepare("SELECT erg_id FROM sb_ergebnisse WHERE status = 0 ORDER BY erg_id");
        q.exec();
        while (q.next() && s.size() < 2)
            s << q.toString(0);
        return s;
    }();
    ASSERT_EQ(spiele.size(), 2);
    // Workstation 1 posts first, so its call has the older job_id and is expected to win the
    // table.
    posten(1, "1", spiele[0]);
    posten(2, "1", spiele[1]);
    const QStringList optionen{"--for", "40", "--until-idle", "--yes", "--poll", "300", "--wait-step", "300"};
    const int a = starten(1, optionen), b = starten(2, optionen);
    ASSERT_TRUE(m_laeufer[a]->waitForFinished(60000));
    ASSERT_TRUE(m_laeufer[b]->waitForFinished(60000));
    EXPECT_EQ(db().scalar("SELECT ts_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", spiele[0].toInt()}})
                  .toString(),
              frei);
    EXPECT_EQ(db().scalar("SELECT status FROM sb_ergebnisse WHERE erg_id = :e", {{":e", spiele[1].toInt()}})
                  .toInt(),
              0);
    QStringList ergebnisse;
    // From each process, action 1's job lines as "erg_id\toutcome".
    for (const int i : {a, b})
        for (const QString& z : zeilen(i, "job"))
            if (z.section('\t', 2, 2) == "1")
                ergebnisse << z.section('\t', 3, 4);
    ergebnisse.sort();
    EXPECT_EQ(ergebnisse, (QStringList{spiele[0] + "\tausgefuehrt", spiele[1] + "\tuebersprungen"}));
    EXPECT_TRUE(fehler(b).contains("Es ist kein freier Tisch vorhanden!")) << fehler(b).toStdString();
    // match-check must still find the game day consistent after the race.
    const CliLauf check = cli({"match-check", "1"});
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
}

RALIVO_BACKENDS(JobRunProzessTest);
