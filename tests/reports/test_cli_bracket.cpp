/*
 * Runs the command-line "bracket" command against each backend on a fixed knockout fixture and
 * checks its outputs: drawing rows with --rows, a PDF, and refusals. SetUp adds registrations, a
 * draw and match results on top of fillAnmeldungFixture. cli puts the database URL right after the
 * command name. abbild snapshots every schema table, so the refusal test can show that no row
 * changed. PDF contents are read back through pdfinfo, pdftotext and pdffonts.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// A knockout draw of four (KO 4, system 10) in "Herren A": position 2 is a bye, the second
// semifinal is played, the final is scheduled. Draw 2 is round robin, draw 3 has no field.
class CliBracketTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // On a skipped backend there is no database to fill.
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
        db().exec("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (1, 'UFR')");
        // Entry 1 has start number 12 and area 1 ("UFR"), entry 3 start number 7, entry 2 neither;
        // these show up as "[12]", "[7]" and "[UFR]" depending on the options.
        db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, qttr, anwesend, zdg_id) VALUES "
                  "(1, 1, 1, 1, '12', '1500', 1, 1), (2, 1, 2, 3, '', '1200', 1, 0), "
                  "(3, 1, 2, 5, '7', '1600', 1, 0)");
        db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1)");
        // Draw 1 is the knockout draw with stored settings, draw 2 round robin, and draw 3 a
        // knockout draw with odd stored values and no field, used by the refusal cases.
        db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ, kohoehe, kobr, kosicht, turopt) VALUES "
                  "(1, 1, '', 2, 4, 3, 0, 5), (2, 1, 'Vorrunde', 1, 0, 0, 0, 0), (3, 1, '', 2, 99, 0, 7, 0)");
        db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (1, 1, 1, 4, 10)");
        // The id 111111 at position 2 is what makes that position the bye.
        db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES "
                  "(1, 1, 1, 1), (2, 1, 2, 111111), (3, 1, 3, 2), (4, 1, 4, 3)");
        // Match 1 is already decided for player 1; match 2 was won by position 4 with sets stored
        // from sp1's side, where "-8" means sp1 lost 8:11; the final is scheduled only.
        db().exec(
            "INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id, sp1, sp2, status, gsp, vsp, sg, sv, s1, s2, "
            "s3, s4, spielzeit) VALUES "
            "(1, 1, 201001001, 1, 2, 1, 1, 2, 0, 0, '', '', '', '', ''), "
            "(2, 1, 201001002, 3, 4, 4, 4, 3, 1, 3, '-8', '9', '-5', '-12', ''), "
            "(3, 1, 201002001, 1, 4, 0, 0, 0, 0, 0, '', '', '', '', '2026-12-13 16:00')");
    }

    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }

    // Each table's rows become "table:field|field…" and are sorted, so comparing two snapshots
    // does not depend on the order the backend returns rows in.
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
RALIVO_BACKENDS(CliBracketTest);

// Unlike a failure in the command runs, a timeout here gives an empty string, and the exit code is
// not checked.
QString programm(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(name, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_P(CliBracketTest, RowsOfADrawWithItsStoredSettings) {
    const CliLauf r = cli({"bracket", "1", "--stand", "01.02.2027 08:05", "--rows"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The "seiten" row gives the page grid and spacing, then the page, its lines as x1 y1 x2 y2
    // and its texts as x y size text. The bye at position 2 keeps only its number "2", and the
    // winners Müller and Maier reappear in the final's column at x 580.
    EXPECT_EQ(r.out, "seiten\t1\t1\t5\t8\t300\n"
                     "seite\t1\t1\t1\n"
                     "linie\t250\t200\t2000\t200\n"
                     "linie\t250\t450\t550\t450\n"
                     "linie\t550\t450\t550\t1050\n"
                     "linie\t550\t750\t850\t750\n"
                     "linie\t850\t750\t850\t1950\n"
                     "linie\t250\t1050\t550\t1050\n"
                     "linie\t850\t1350\t1150\t1350\n"
                     "linie\t250\t1650\t550\t1650\n"
                     "linie\t550\t1650\t550\t2250\n"
                     "linie\t550\t1950\t850\t1950\n"
                     "linie\t250\t2250\t550\t2250\n"
                     "linie\t250\t2850\t2000\t2850\n"
                     "text\t250\t100\t12\tStadtmeisterschaft\n"
                     "text\t1600\t100\t8\tSpielsystem: KO 4er\n"
                     "text\t1600\t135\t8\tAnz: 4\n"
                     "text\t250\t150\t12\tHerren A [KO]\n"
                     "text\t1600\t170\t8\t01.02.2027 08:05\n"
                     "text\t250\t210\t8\tHalbfinale\n"
                     "text\t550\t210\t8\tFinale\n"
                     "text\t280\t402\t8\t[12] MÜLLER, Hans\n"
                     "text\t250\t425\t9\t1\n"
                     "text\t280\t425\t8\tTTC Zeil\n"
                     "text\t580\t702\t8\t[12] MÜLLER, Hans\n"
                     "text\t580\t725\t8\tTTC Zeil\n"
                     "text\t250\t1025\t9\t2\n"
                     "text\t280\t1602\t8\tÖZDEMIR, Ali\n"
                     "text\t250\t1625\t9\t3\n"
                     "text\t280\t1625\t8\tTSV Bamberg\n"
                     "text\t580\t1902\t8\t[7] MAIER, Max\n"
                     "text\t580\t1925\t8\tTSV Bamberg\n"
                     "text\t280\t2202\t8\t[7] MAIER, Max\n"
                     "text\t250\t2225\t9\t4\n"
                     "text\t280\t2225\t8\tTSV Bamberg\n"
                     "text\t250\t2800\t8\tHalbfinale\n"
                     "text\t550\t2800\t8\tFinale\n");
}

TEST_P(CliBracketTest, OptionsSettingsAndABareSystem) {
    const CliLauf r = cli({"bracket", "1", "--optionen", "satzergebnisse,gebiet", "--lines", "8", "--width",
                           "5", "--orientation", "quer", "--stand", "01.02.2027 08:05", "--rows"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Eight lines, width 5 and landscape change the spacing row to 5, 16, 96; start numbers are
    // off, so "[12]" must not appear.
    EXPECT_TRUE(r.out.startsWith("seiten\t1\t1\t5\t16\t96\nseite\t1\t1\t1\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\tMÜLLER, Hans [UFR]\n"));
    // Sets "-8", "9", "-5", "-12" become 8:11, 11:9, 5:11, 12:14 from sp1's side, the player at
    // position 3, who lost 1 : 3.
    EXPECT_TRUE(r.out.contains("\t1 : 3 [8:11;11:9;5:11;12:14]\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("[12]"));

    // A stored value outside its list takes the preview preset.
    EXPECT_TRUE(cli({"bracket", "3", "--rows"}).err.contains("Die Auslosung hat noch keine Startfelder!"));

    // A bare system without a draw gets placeholder titles but the given date.
    const CliLauf s = cli({"bracket", "--system", "12", "--stand", "01.02.2027 08:05", "--rows"});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.startsWith("seiten\t1\t1\t5\t32\t76\nseite\t1\t1\t1\nlinie\t250\t200\t2000\t200\n"));
    EXPECT_TRUE(s.out.contains("text\t250\t100\t12\tTURNIER:           _______________________\n"));
    EXPECT_TRUE(s.out.contains("text\t1600\t170\t8\t01.02.2027 08:05\n"));
    const CliLauf g = cli({"bracket", "--system", "15", "--rows"});
    EXPECT_TRUE(g.out.startsWith("seiten\t1\t4\t8\t64\t24\n")) << g.out.left(80).toStdString();
}

TEST_P(CliBracketTest, PdfOfADraw) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ko.pdf");
    const CliLauf r = cli({"bracket", "1", "--optionen", "verein,startnummer", "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString info = programm("pdfinfo", {pdf});
    // The PDF title is "KO " plus the competition text, and a width of 595 points is A4 portrait.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+KO Herren A \\[KO\\]\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595")));
    const QString text = programm("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Stadtmeisterschaft", "Herren A [KO]", "[12] MÜLLER, Hans", "TTC Zeil",
                          "[7] MAIER, Max", "Halbfinale", "Finale", "Spielsystem: KO 4er"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    const QStringList fonts = programm("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    // Every font line must say "yes" in the emb column, followed by sub, uni and the object ID's
    // two numbers.
    for (const QString& f : fonts)
        EXPECT_TRUE(f.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")))
            << f.toStdString();
}

TEST_P(CliBracketTest, RefusalsAndUsageErrors) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("x.pdf");
    struct Fall {
        QStringList args;
        int code;
        QString meldung;
    };
    // Code 1 cases are refusals with a fixed first stderr line; code 2 cases are usage errors (no
    // output chosen, two outputs, options with a bare system, an output the command does not take)
    // whose message is not checked.
    const Fall faelle[] = {
        {{"bracket", "99", "--pdf", pdf}, 1, "Auslosung nicht vorhanden: 99"},
        {{"bracket", "2", "--pdf", pdf}, 1, "Nur für KO-Auslosungen möglich!"},
        {{"bracket", "3", "--pdf", pdf}, 1, "Die Auslosung hat noch keine Startfelder!"},
        {{"bracket", "--system", "999", "--pdf", pdf}, 1, "Spielsystem nicht vorhanden: 999"},
        {{"bracket", "--system", "2", "--pdf", pdf}, 1, "Nur für KO-Spielsysteme möglich!"},
        {{"bracket", "1", "--lines", "5", "--pdf", pdf}, 1, "Ungültiger Wert für Spielfelder Anzahl: 5"},
        {{"bracket", "1", "--width", "11", "--pdf", pdf},
         1,
         "Ungültiger Wert für Spielfeld Breite: 11 (erlaubt 1 bis 10)"},
        {{"bracket", "1", "--orientation", "schief", "--pdf", pdf},
         1,
         "Ungültiger Wert für Ausrichtung: schief"},
        {{"bracket", "1", "--optionen", "verein,farbe", "--pdf", pdf},
         1,
         "Ungültiger Wert für Optionen: farbe"},
        {{"bracket", "1", "--stand", "gestern", "--pdf", pdf}, 1, "Ungültiger Wert für Stand: gestern"},
        {{"bracket", "1", "--pdf", dir.filePath("kein/x.pdf")},
         1,
         "Die Datei " + dir.filePath("kein/x.pdf") + " kann nicht geschrieben werden."},
        {{"bracket", "1"}, 2, ""},
        {{"bracket", "1", "--rows", "--pdf", pdf}, 2, ""},
        {{"bracket", "--system", "12", "--optionen", "verein", "--rows"}, 2, ""},
        {{"bracket", "1", "--rtf", pdf}, 2, ""},
    };
    // Snapshot taken before any case runs, so the final comparison covers all of them together.
    const QStringList vorher = abbild();
    for (const Fall& f : faelle) {
        const CliLauf r = cli(f.args);
        EXPECT_EQ(r.code, f.code) << f.args.join(' ').toStdString() << ": " << r.err.toStdString();
        if (!f.meldung.isEmpty())
            EXPECT_EQ(r.err.trimmed().split('\n').value(0), f.meldung) << f.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << f.args.join(' ').toStdString();
        // Neither refusals nor usage errors may leave the PDF behind.
        EXPECT_FALSE(QFile::exists(pdf)) << f.args.join(' ').toStdString();
    }
    EXPECT_EQ(abbild(), vorher);
}
