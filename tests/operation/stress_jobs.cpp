/*
 * Stress-tests job execution across processes. A game day is created through the command line,
 * then nine job-run executors and eight job-post feeders start, each feeder sending 250 random
 * action jobs. While they run, match-check is sampled until no action job is pending. The traces
 * then must show each job ended exactly once, by a process of its own workstation. Finally the
 * same jobs are replayed one by one in a fresh SQLite database, and each job's outcome and the
 * final state must match.
 */
#include "support/TestSupport.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Spieldaten.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <random>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Answers Yes and takes the first entry, as job-run --yes does.
class JaPrompt : public Prompt {
  public:
    void info(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    bool yesNo(const QString&) override { return true; }
    Answer yesNoCancel(const QString&) override { return Answer::Yes; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    // Takes the first entry, or -1 when there is none to choose.
    int choice(const Auswahl& a) override { return a.eintraege.isEmpty() ? -1 : 0; }
};

constexpr int kPlaetze = 8;
constexpr int kJobsJePoster = 250;
const QStringList kTag{"generate-day", "--tables", "6", "--groups", "4", "--size", "4", "--seed", "11"};

// The database URL goes right after the subcommand, e.g. {"generate-day", url, "--tables", ...}.
QStringList mit(const QString& url, QStringList args) {
    args.insert(1, url);
    return args;
}

// A game day with eight registered workstations 127.0.0.11…18.
void einrichten(const QString& url) {
    ASSERT_EQ(ralivoCli(mit(url, kTag)).code, 0);
    for (int i = 1; i <= kPlaetze; ++i) {
        const CliLauf r = ralivoCli(mit(url, {"workstation-register", QString("127.0.0.%1").arg(10 + i)}));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Workstations get ids 1 to 8 in registration order; the output begins with the id and a
        // tab.
        ASSERT_TRUE(r.out.startsWith(QString::number(i) + "\t")) << r.out.toStdString();
    }
}

// Each row becomes one string with its columns joined by '|', e.g. "3|1|2|0".
QStringList zeilen(Db& db, const QString& sql) {
    QStringList out;
    Query q = db.prepare(sql);
    q.exec();
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.raw().record().count(); ++i)
            f << q.value(i).toString();
        out << f.join('|');
    }
    return out;
}

// What the day looks like, without times.
QStringList zustand(Db& db) {
    return zeilen(db, "SELECT 'S', erg_id, status, ts_id, sr_id, sr_typ FROM sb_ergebnisse ORDER BY erg_id") +
           zeilen(db, "SELECT 'T', ts_id, ti_sperre, ti_srz FROM zd_tische ORDER BY ts_id") +
           zeilen(db, "SELECT 'B', ts_id, erg_id FROM sb_tischbelegung ORDER BY ts_id");
}

class JobStressTest : public BackendTest {};

} // namespace

TEST_P(JobStressTest, EveryJobRunsOnceInGlobalOrderWhileTheDayStaysConsistent) {
    const QString url = database().url();
    einrichten(url);
    // An ASSERT inside einrichten only leaves that helper, so the test must check for fatal
    // failure itself.
    if (HasFatalFailure())
        return;
    const QStringList spiele =
        zeilen(db(), "SELECT erg_id FROM sb_ergebnisse WHERE status = 0 ORDER BY erg_id");
    const QStringList tische = zeilen(db(), "SELECT ts_id FROM zd_tische ORDER BY ts_id");
    // Four groups of four play 4 × 6 = 24 matches.
    ASSERT_EQ(spiele.size(), 24);
    ASSERT_EQ(tische.size(), 6);

    // Nine executors: workstation 1 twice, its second process without a server.
    QTemporaryDir spuren;
    std::vector<std::unique_ptr<QProcess>> laeufer;
    std::vector<int> platzVon;
    for (int i = 0; i <= kPlaetze; ++i) {
        // Indices 0 to 7 serve workstations 1 to 8, and index 8 runs a second executor for
        // workstation 1.
        const int platz = i == kPlaetze ? 1 : i + 1;
        QStringList args = mit(url, {"job-run", "1", "--workstation", QString::number(platz), "--for", "300",
                                     "--yes", "--poll", "500", "--wait-step", "500"});
        if (i == kPlaetze)
            args << "--no-tcp"
                 << "--stay-registered";
        auto p = std::make_unique<QProcess>();
        // Each executor writes tab-separated trace lines to its own file, which the checks below
        // parse.
        p->setStandardOutputFile(spuren.filePath(QString("lauf%1.tsv").arg(i)));
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(binDir() + "/ralivo-cli", args);
        ASSERT_TRUE(p->waitForStarted());
        laeufer.push_back(std::move(p));
        platzVon.push_back(platz);
    }
    auto spur = [&](int i) {
        QFile f(spuren.filePath(QString("lauf%1.tsv").arg(i)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i <= kPlaetze; ++i)
        while (!spur(i).contains("\tstart\t")) {
            ASSERT_LT(uhr.elapsed(), 30000) << "executor " << i << " did not start";
            QTest::qWait(50);
        }

    // Eight posters, 2,000 action jobs over 24 matches and 6 tables.
    std::vector<std::unique_ptr<QProcess>> poster;
    for (int platz = 1; platz <= kPlaetze; ++platz) {
        // Seeding with the workstation number makes each feeder's job stream repeatable.
        std::mt19937 zufall(platz);
        QByteArray eingabe;
        // Code 1 appears three times and so is drawn three times as often; codes above 50 address
        // tables, the others matches.
        const int codes[] = {1, 1, 1, 2, 3, 4, 5, 51, 52, 53};
        for (int k = 0; k < kJobsJePoster; ++k) {
            const int code = codes[zufall() % std::size(codes)];
            const QString id =
                code > 50 ? tische[zufall() % tische.size()] : spiele[zufall() % spiele.size()];
            // One job per line as "code<TAB>id"; the feeder reads them from stdin through "-".
            eingabe += QString("%1\t%2\n").arg(code).arg(id).toUtf8();
        }
        auto p = std::make_unique<QProcess>();
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(binDir() + "/ralivo-cli",
                 mit(url, {"job-post", "1", "--workstation", QString::number(platz), "-"}));
        ASSERT_TRUE(p->waitForStarted());
        p->write(eingabe);
        p->closeWriteChannel();
        poster.push_back(std::move(p));
    }

    // Sample the invariants twice a second until everything has run.
    int proben = 0;
    auto offen = [&] {
        // Action ids below 300 are the posted jobs; other rows are excluded from the pending
        // count.
        return db().count("SELECT COUNT(*) FROM sb_jobsteuerung WHERE status = 0 AND aktion_id < 300");
    };
    for (;;) {
        const CliLauf check = ralivoCli(mit(url, {"match-check", "1"}));
        ++proben;
        EXPECT_EQ(check.code, 0) << check.out.toStdString();
        bool posterFertig = true;
        for (auto& p : poster)
            posterFertig = posterFertig && p->state() == QProcess::NotRunning;
        if (posterFertig && offen() == 0)
            break;
        // The 220 s limit stops a hung run and reports how many jobs are still pending.
        ASSERT_LT(uhr.elapsed(), 220000) << offen() << " action jobs still pending";
        QTest::qWait(500);
    }
    for (auto& p : poster)
        EXPECT_EQ(p->exitCode(), 0);
    for (auto& p : laeufer) {
        // Executors were given --for 300, so they are terminated once the work is done.
        p->terminate();
        EXPECT_TRUE(p->waitForFinished(30000));
    }
    EXPECT_EQ(ralivoCli(mit(url, {"match-check", "1"})).code, 0);
    EXPECT_GT(proben, 1);

    // Every action job executed (not abandoned), and ended by exactly one process of its owner.
    const QStringList jobs = zeilen(
        db(),
        "SELECT job_id, user_id, aktion_id, erg_id, status, COALESCE(ausgefuehrt, '') FROM sb_jobsteuerung "
        "WHERE aktion_id < 300 ORDER BY job_id");
    ASSERT_GE(jobs.size(), kPlaetze * kJobsJePoster);
    std::map<int, std::pair<int, QString>> ende; // job_id → process, outcome
    for (int i = 0; i <= kPlaetze; ++i)
        for (const QString& z : spur(i).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = z.split('\t');
            // Trace fields: [1] kind, [2] job_id, [3] action, [5] outcome; only action-job end
            // lines count.
            if (f.value(1) != "job" || f.value(3).toInt() >= 300)
                continue;
            const int job_id = f.value(2).toInt();
            // A second end line for the same job means two processes ran it.
            EXPECT_EQ(ende.count(job_id), 0u) << "job " << job_id << " ended twice";
            ende[job_id] = {i, f.value(5)};
        }
    for (const QString& j : jobs) {
        const QStringList f = j.split('|');
        const int job_id = f[0].toInt();
        EXPECT_EQ(f[4], "1") << j.toStdString();
        // An empty ausgefuehrt marks a job that was given up rather than executed.
        EXPECT_FALSE(f[5].isEmpty()) << "abandoned: " << j.toStdString();
        ASSERT_EQ(ende.count(job_id), 1u) << "no trace line: " << j.toStdString();
        // The ending process must serve the workstation that owns the job, e.g. index 8 counts as
        // workstation 1.
        EXPECT_EQ(platzVon[ende[job_id].first], f[1].toInt()) << j.toStdString();
    }

    // One process replaying the same rows in job_id order ends the same way.
    QTemporaryDir dir;
    const QString kopie = dir.filePath("replay.sqlite");
    ASSERT_EQ(ralivoCli({"newdb", kopie}).code, 0);
    einrichten(kopie);
    if (HasFatalFailure())
        return;
    Db replay;
    replay.open(DbDescriptor::sqlite(kopie));
    Query q =
        db().prepare("SELECT job_id, user_id, ip, aktion_id, erg_id, satzerg FROM sb_jobsteuerung WHERE "
                     "aktion_id < 300 ORDER BY job_id");
    q.exec();
    std::vector<JobDaten> zeilenDerJobs;
    while (q.next()) {
        JobDaten d;
        d.job_id = q.toInt(0);
        d.user_id = q.toInt(1);
        d.ip = q.toString(2);
        d.aktion_id = q.toInt(3);
        d.erg_id = q.toInt(4);
        d.t_id = 1;
        d.satzerg = q.toString(5);
        // Rows are copied with the original ids, users and satzerg and reset to pending under one
        // fixed creation time.
        replay.exec(
            "INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, angelegt, "
            "satzerg) VALUES (:j, :u, :ip, :a, :e, 1, 0, '2026-05-01 10:00:00', :s)",
            {{":j", d.job_id},
             {":u", d.user_id},
             {":ip", d.ip},
             {":a", d.aktion_id},
             {":e", d.erg_id},
             {":s", d.satzerg}});
        zeilenDerJobs.push_back(d);
    }
    JaPrompt ja;
    Spielliste liste;
    for (const JobDaten& d : zeilenDerJobs) {
        // One executor per job acts as the job's own workstation, and JaPrompt answers the way
        // --yes does.
        Jobausfuehrung a(replay, ja, systemClock(), 1, d.user_id, Jobausfuehrung::Umgebung{liste});
        const JobErgebnis r = a.ausfuehren(d);
        // Replaying serially in job_id order must give each job the same outcome text as its trace
        // line.
        EXPECT_EQ(ausgangText(r.ausgang), ende[d.job_id].second) << "job " << d.job_id;
    }
    // zustand leaves out times, so the concurrent day and the serial replay compare equal.
    EXPECT_EQ(zustand(db()), zustand(replay));
}

RALIVO_BACKENDS(JobStressTest);
