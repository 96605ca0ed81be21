/*
 * Runs the ralivo-cli program as a child process against the fixture's database and checks the
 * job-post and job-list subcommands. mitEingabe starts the program, feeds it standard input and
 * collects its exit code and output. The fixture's cli puts the database URL in as the second
 * argument, so each call becomes "<subcommand> <url> <tournament> …". The first test checks that
 * each posted row, including its fan-out rows, is printed and then listed back. The second checks
 * standard-input posting and that each rejected call leaves stdout empty and the job table
 * unchanged.
 */
#include "operation/JobFixture.h"

#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Hands back r untouched when the program does not start within 60 s, does not finish within 60 s
// or ends abnormally; only a normal exit fills code, out and err.
CliLauf mitEingabe(const QStringList& args, const QByteArray& eingabe) {
    QProcess p;
    p.start(binDir() + "/ralivo-cli", args);
    CliLauf r;
    if (!p.waitForStarted(60000))
        return r;
    p.write(eingabe);
    // Closing the write side gives the program end of input, so a command reading "-" finishes
    // instead of waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class JobCliTest : public JobTest {
  protected:
    CliLauf cli(QStringList args, const QByteArray& eingabe = {}) {
        // Index 1 is right after the subcommand, so {"job-post", "1", …} becomes {"job-post", url,
        // "1", …}.
        args.insert(1, database().url());
        return mitEingabe(args, eingabe);
    }
    int anzahl() { return db().count("SELECT COUNT(*) FROM sb_jobsteuerung"); }
};

TEST_P(JobCliTest, PostWritesTheRowsAndTheirFanOut) {
    const QString E = QString::number(erg(m_rg, 1, 2));
    CliLauf r = cli({"job-post", "1", "--workstation", "1", "3", E});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Each printed line is job_id, workstation, action and id, tab-separated; action 3 from
    // workstation 1 also writes a 330 row for workstation 2.
    EXPECT_EQ(r.out, "1\t1\t3\t" + E + "\n2\t2\t330\t" + E + "\n");
    r = cli({"job-post", "1", "51", "2", "--workstation", "2"});
    EXPECT_EQ(r.out, "3\t2\t51\t2\n4\t1\t340\t2\n");
    r = cli({"job-post", "1", "--workstation", "2", "310"});
    // Posting 310 from workstation 2 writes rows for workstations 1 and 2, both with id 0.
    EXPECT_EQ(r.out, "5\t1\t310\t0\n6\t2\t310\t0\n");
    r = cli({"job-post", "1", "--workstation", "1", "330", E});
    // Posting 330 directly writes only the row for workstation 2, with no row of its own.
    EXPECT_EQ(r.out, "7\t2\t330\t" + E + "\n");
    r = cli({"job-post", "1", "--workstation", "1", "--raw", "85", E, "--satzerg", "11:3;11:5"});
    // With --raw, action 85 is accepted and its --satzerg text is stored; without --raw the second
    // test shows 85 rejected.
    EXPECT_EQ(r.out, "8\t1\t85\t" + E + "\n");

    r = cli({"job-list", "1", "--pending"});
    EXPECT_EQ(r.code, 0);
    const QStringList zeilen = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 8);
    const QStringList f = zeilen[7].split('\t');
    // Field 6 is left out of the comparison; field 2 is the workstation's IP and field 9 holds the
    // --satzerg text.
    ASSERT_EQ(f.size(), 10);
    EXPECT_EQ(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4] + "|" + f[5] + "|" + f[7] + "|" +
                  f[8] + "|" + f[9],
              "8|1|127.0.0.11|85|" + E + "|0|||11:3;11:5");
    // Once jobs 1 to 7 are done, only job 8 is pending; without --pending all 8 are still listed.
    db().exec("UPDATE sb_jobsteuerung SET status = 1 WHERE job_id < 8");
    EXPECT_EQ(cli({"job-list", "1", "--pending"}).out.count('\n'), 1);
    EXPECT_EQ(cli({"job-list", "1"}).out.count('\n'), 8);
}

TEST_P(JobCliTest, StdinLinesAreAllCheckedBeforeTheFirstIsPosted) {
    const QString E = QString::number(erg(m_rg, 1, 2));
    // The blank second line is skipped, and the three remaining lines give five rows because
    // actions 1 and 53 each fan out.
    CliLauf r = cli({"job-post", "1", "--workstation", "1", "-"}, ("1\t" + E + "\n\n7\t0\n53\t3\n").toUtf8());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\t1\t1\t" + E + "\n2\t2\t330\t" + E + "\n3\t1\t7\t0\n4\t1\t53\t3\n5\t2\t340\t3\n");

    struct Fall {
        QStringList args;
        QByteArray eingabe;
        int code;
        QString err;
    };
    const std::vector<Fall> faelle = {
        {{"job-post", "1", "--workstation", "1", "-"},
         ("1\t" + E + "\n99\t1\n").toUtf8(),
         1,
         "Zeile 2: Unbekannte Aktion: 99\n"},
        {{"job-post", "1", "--workstation", "1", "-"},
         ("2\t" + E + "\n3\t99999\n").toUtf8(),
         1,
         "Zeile 2: Spiel 99999 gehört nicht zum Turnier 1!\n"},
        {{"job-post", "1", "--workstation", "1", "-"},
         "51\t1\n\n340\t4\n",
         1,
         "Zeile 3: Tisch 4 gehört nicht zum Turnier 1!\n"},
        {{"job-post", "1", "--workstation", "1", "85", E}, {}, 1, "Unbekannte Aktion: 85\n"},
        {{"job-post", "1", "--workstation", "1", "abc", E}, {}, 1, "Unbekannte Aktion: abc\n"},
        {{"job-post", "1", "--workstation", "1", "--raw", "999", E}, {}, 1, "Unbekannte Aktion: 999\n"},
        {{"job-post", "1", "--workstation", "1", "54", "4"}, {}, 1, "Tisch 4 gehört nicht zum Turnier 1!\n"},
        {{"job-post", "1", "--workstation", "3", "7"}, {}, 1, "Anwender 3 ist nicht aktiv!\n"},
        {{"job-post", "1", "--workstation", "1"}, {}, 2, ""},
        {{"job-post", "1", "--workstation", "1", "3"}, {}, 2, ""},
    };
    // Every case must leave this count unchanged; for input with several lines, this shows that
    // valid earlier lines were not posted before a later line failed.
    const int vorher = anzahl();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        r = cli(f.args, f.eingabe);
        EXPECT_EQ(r.code, f.code);
        if (!f.err.isEmpty())
            EXPECT_EQ(r.err, f.err);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(anzahl(), vorher);
    }
}

} // namespace

RALIVO_BACKENDS(JobCliTest);
