/*
 * Runs the command-line "report" command against each backend: the tab-separated rows of a
 * participant list and a starter list, writing PDF and RTF files, and refusals and usage errors.
 * SetUp adds two registrations to the shared fixture, one present with start number 12 and one
 * absent without a number. cli puts the database URL right after the command name, and abbild
 * snapshots every table so the error test can show that nothing changed. A failed call must print
 * nothing on stdout and create no file.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class CliReportTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // On a skipped backend there is no database to fill.
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
        // The second registration is absent and has no start number, which leaves its start number
        // cell empty and its attendance cell without "x".
        db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, qttr, anwesend) VALUES "
                  "(1, 1, 1, 1, '12', '1500', 1), (2, 1, 2, 3, '', '1200', 0)");
        db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 1), (2, 2, 1)");
    }

    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }

    QStringList abbild() {
        QStringList out;
        for (const TableDef& t : Schema::tables()) {
            Query q = db().prepare("SELECT * FROM " + Dialect::quote(t.name));
            q.exec();
            const int n = q.raw().record().count();
            QStringList rows;
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < n; ++i)
                    f << q.toString(i);
                rows << t.name + ":" + f.join('|');
            }
            rows.sort();
            out << rows;
        }
        return out;
    }
};
RALIVO_BACKENDS(CliReportTest);

} // namespace

TEST_P(CliReportTest, RowsOfAList) {
    // Sorting by player puts MÜLLER before ÖZDEMIR; the Gebiet cells stay empty because neither
    // registration names an area.
    const CliLauf r = cli({"report", "teilnehmerliste", "1", "--sort", "spieler", "--rows"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "titel\tStadtmeisterschaft\ntitel\tTeilnehmerliste\nanzahl\t2\n"
                     "spalten\tStartnr.\tName, Vorname\tQ-TTR\tVerein\tGebiet\n"
                     "zeile\t12\tMÜLLER, Hans\t1500\tTTC Zeil\t\n"
                     "zeile\t\tÖZDEMIR, Ali\t1200\tTSV Bamberg\t\n");
    // --geburtsdatum adds the birth date column, and the present player gets "x" under "Anw.".
    const CliLauf s = cli({"report", "starterliste", "1", "--geburtsdatum", "--rows"});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("spalten\tNr.\tName, Vorname\tGeburtsdatum\tVerein\tGebiet\tAnw.\tQ-TTR\n"));
    EXPECT_TRUE(s.out.contains("zeile\t2.\t 12  MÜLLER, Hans\t01.01.1990\tTTC Zeil\t\tx\t1500\n"));
}

TEST_P(CliReportTest, PdfAndRtfFiles) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Stand.pdf");
    // The --stand value replaces the current time in the printed "Stand:" line.
    const CliLauf r = cli({"report", "meldestatistik", "1", "--stand", "01.02.2027 08:05", "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Stand: 01.02.2027 08:05")) << text.toStdString();
    EXPECT_TRUE(text.contains("Meldestatistik"));

    const QString rtf = dir.filePath("v.rtf");
    ASSERT_EQ(cli({"report", "vereine", "1", "--rtf", rtf}).code, 0);
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Starts with the same header as the RTF writer's golden text.
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
}

TEST_P(CliReportTest, RefusalsAndUsageErrors) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    struct Fall {
        QStringList args;
        int code;
        QString meldung; // the first line on stderr; empty: not checked
    };
    // Code 1 cases are refusals whose first stderr line is compared; code 2 cases are usage errors
    // (no output, two outputs, an option the report does not take, an unknown report or option)
    // with their message unchecked.
    const Fall faelle[] = {
        {{"report", "teilnehmerliste", "9", "--pdf", pdf}, 1, "Turnier nicht vorhanden: 9"},
        {{"report", "starterliste", "2", "--pdf", pdf}, 1, "Keine Einzelkonkurrenz: 2"},
        {{"report", "doppel-starterliste", "1", "--pdf", pdf}, 1, "Keine Doppel/Mixedkonkurrenz: 1"},
        {{"report", "kein-doppelpartner", "77", "--pdf", pdf}, 1, "Konkurrenz nicht vorhanden: 77"},
        {{"report", "spielsystem", "999", "--pdf", pdf}, 1, "Spielsystem nicht vorhanden: 999"},
        {{"report", "teilnehmerliste", "1", "--sort", "alter", "--pdf", pdf},
         1,
         "Ungültiger Wert für Sortierung: alter"},
        {{"report", "vereine", "1", "--stand", "gestern", "--pdf", pdf},
         1,
         "Ungültiger Wert für Stand: gestern"},
        {{"report", "vereine", "1", "--pdf", dir.filePath("kein/x.pdf")},
         1,
         "Die Datei " + dir.filePath("kein/x.pdf") + " kann nicht geschrieben werden."},
        {{"report", "vereine", "1"}, 2, ""},
        {{"report", "vereine", "1", "--rows", "--pdf", pdf}, 2, ""},
        {{"report", "vereine", "1", "--sort", "verein", "--rows"}, 2, ""},
        {{"report", "unbekannt", "1", "--rows"}, 2, ""},
        {{"report", "vereine", "1", "--farbe", "rot", "--rows"}, 2, ""},
    };
    // Taken before all cases, so the comparison at the end shows that none of them wrote to the
    // database.
    const QStringList vorher = abbild();
    for (const Fall& f : faelle) {
        const CliLauf r = cli(f.args);
        EXPECT_EQ(r.code, f.code) << f.args.join(' ').toStdString() << ": " << r.err.toStdString();
        if (!f.meldung.isEmpty()) {
            EXPECT_EQ(r.err.trimmed().split('\n').value(0), f.meldung) << f.args.join(' ').toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty()) << f.args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << f.args.join(' ').toStdString();
    }
    EXPECT_EQ(abbild(), vorher);
}
