/*
 * Tests how slips for called matches are printed. A probe output records each document and match
 * id that SrZettelDrucker hands over, and returns a success flag the test can switch off. Running
 * a job on a called match starts it and prints its slip after the start is written. A command-line
 * job run writes the same slip as a PDF into a folder. SrDruckerDatei keeps the chosen printer
 * name in a small ini file: it can be read, written, matched against the installed printers and
 * deleted.
 */
#include "operation/JobFixture.h"
#include "operation/Spielbetrieb.h"
#include "reports/Seite.h"
#include "reports/SrZettelDrucker.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Records the arguments of every ausgeben call in call order, so a test can check how many slips
// went out and for which match. It answers with gelingt, which lets a test make output fail.
class ZielProbe : public SrZettelZiel {
  public:
    bool ausgeben(const Dokument& d, int erg_id) override {
        dokumente.push_back(d);
        ergs.push_back(erg_id);
        // The printer reads this result; false makes it report a failure to the user, as the
        // second half of the first test checks.
        return gelingt;
    }
    std::vector<Dokument> dokumente;
    std::vector<int> ergs;
    bool gelingt = true;
};

class SrZettelDruckerTest : public JobTest {
  protected:
    // An ASSERT in this void helper returns only from the helper, so a failed call marks the test
    // as failed but the test body goes on.
    void rufen(int e, int ts) { ASSERT_TRUE(Spielbetrieb(db(), prompt, uhr, 2).ansetzen(e, ts, 111111, 0)); }
    QString status(int e) {
        // The status is compared as text, so expectations are written as strings such as "2".
        return db().scalar("SELECT status FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}).toString();
    }
};
RALIVO_BACKENDS(SrZettelDruckerTest);

} // namespace

TEST_P(SrZettelDruckerTest, StartedMatchGetsItsSlipAfterTheCommit) {
    db().exec("UPDATE al_conf SET srzopt = 4, srzdr = 4");
    const int e = erg(m_rg, 1, 2);
    rufen(e, 2);
    ZielProbe ziel;
    SrZettelDrucker drucker(db(), prompt, ziel);
    // The printer reaches the job run only through this environment; the other entries are the
    // fixture's list and online objects.
    const Jobausfuehrung::Umgebung u{liste, nullptr, &drucker, &online, nullptr, 3};
    // The answer is queued before the run, so a question the job asks is confirmed.
    prompt.answer(Prompt::Answer::Yes);
    Jobausfuehrung(db(), prompt, uhr, 1, 1, u).ausfuehren(daten(job(1, 2, e)));
    EXPECT_EQ(status(e), "2");
    // Exactly one output call, for match e, is made after the job has set status 2.
    ASSERT_EQ(ziel.ergs, std::vector<int>{e});
    const Dokument& d = ziel.dokumente[0];
    EXPECT_EQ(d.exportName, QString("SRZ_%1").arg(e));
    EXPECT_EQ(d.papier, QPageSize::A6);
    ASSERT_EQ(d.seiten.size(), 1u);
    EXPECT_TRUE(d.seiten[0].texte().contains(QString("Nr.%1").arg(e)));
    EXPECT_TRUE(d.seiten[0].texte().contains("Tisch Nr."));

    // An output that fails says so once the start is written; the start stays.
    db().exec("UPDATE sb_ergebnisse SET status = 22, spielbeginn = '' WHERE erg_id = :e", {{":e", e}});
    ziel.gelingt = false;
    prompt.answer(Prompt::Answer::Yes);
    Jobausfuehrung(db(), prompt, uhr, 1, 1, u).ausfuehren(daten(job(1, 2, e)));
    // Status 2 stays even though output failed: a failed print does not undo the written start.
    EXPECT_EQ(status(e), "2");
    EXPECT_EQ(prompt.texts().last(),
              QString("Der SR-Zettel für Spiel %1 konnte nicht gedruckt werden!").arg(e));
}

TEST_P(SrZettelDruckerTest, JobRunWritesTheSlipsIntoAFolder) {
    const int e = erg(m_rg, 1, 2);
    rufen(e, 2);
    job(1, 2, e);
    QTemporaryDir dir;
    const CliLauf r =
        ralivoCli({"job-run", database().url(), "1", "--workstation", "1", "--for", "30", "--until-idle",
                   "--yes", "--no-tcp", "--no-push", "--poll", "100", "--slips", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(status(e), "2");
    // The file name is the slip's exportName plus ".pdf", as in the first test; on failure the CLI
    // output is printed.
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QString("SRZ_%1.pdf").arg(e))))
        << r.out.toStdString();
    // Exactly one file is in the folder: one slip for one called match.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(SrDruckerDatei, WrittenForAPrinterDeletedForTheDefault) {
    QTemporaryDir dir;
    // The second path is the folder that holds the printer file, as the check for
    // qz50/rlv_printer.ini shows.
    const AppPaths pfade = AppPaths::at(dir.path() + "/", dir.path() + "/qz50/");
    const QStringList drucker{"Halle links", "Büro"};
    // Without a file, lesen gives an empty name and index gives -1.
    EXPECT_EQ(SrDruckerDatei::lesen(pfade), "");
    EXPECT_EQ(SrDruckerDatei::index(pfade, drucker), -1);
    ASSERT_TRUE(SrDruckerDatei::schreiben(pfade, "Büro"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/qz50/rlv_printer.ini"));
    EXPECT_EQ(SrDruckerDatei::lesen(pfade), "Büro");
    // index is the position of the stored name in the given list: "Büro" is at 1.
    EXPECT_EQ(SrDruckerDatei::index(pfade, drucker), 1);
    // A printer that is gone prints on the default printer.
    EXPECT_EQ(SrDruckerDatei::index(pfade, {"Halle links"}), -1);
    ASSERT_TRUE(SrDruckerDatei::loeschen(pfade));
    EXPECT_FALSE(QFile::exists(dir.path() + "/qz50/rlv_printer.ini"));
    EXPECT_EQ(SrDruckerDatei::index(pfade, drucker), -1);
    // Deleting a file that is already gone still reports success.
    EXPECT_TRUE(SrDruckerDatei::loeschen(pfade));
}
