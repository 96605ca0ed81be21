/*
 * Checks referee slips from data to paper. SrZettelTexte::zettel turns one match's SrZettelDaten
 * and display options into the slip texts. SrZettelSeiten places slips on sheets in formats 0 to
 * 4, and SrZettelZeilen selects a draw's open matches from the database, throwing BerichtFehler
 * when none fit. The slips CLI command joins them into tab-separated rows or a PDF. The text and
 * sheet tests need no database, while SrZettelTest builds a knockout draw and a round-robin draw
 * on each backend for the selection and CLI tests.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "reports/BerichtFehler.h"
#include "reports/SrZettelZeilen.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

TEST(SrZettelTexte, TextsOfOneSlip) {
    SrZettelDaten d;
    d.erg_id = 7;
    d.turnier = "Stadtmeisterschaft";
    d.kn_bez = "Herren A";
    d.sy_typ = 1;
    d.grnr = 2;
    d.rd_bez = "1. Runde";
    d.sp_id = 100201001;
    d.ti_nr = 14;
    d.a = {"12", "Meier, Hans", "TTC Zeil", "UFR"};
    d.b = {"12/13", "Kurz, E. - Lang, F.", "TSV", ""};
    d.gseAl = 3;

    // Default options show no start numbers, regions or second lines, so aZweite is empty.
    const SrZettel z = SrZettelTexte::zettel(d, {});
    EXPECT_EQ(z.erg_id, 7);
    // sy_typ 1 appends ' [RG]' to the competition; with sy_typ 2 it becomes ' [KO]', and al_bez
    // joins with ' - '.
    EXPECT_EQ(z.konkurrenz, "Herren A [RG]");
    // Round-robin slips put the group number, four spaces, then rd_bez.
    EXPECT_EQ(z.runde, "Gruppe 2    1. Runde");
    EXPECT_EQ(z.tisch, "14");
    EXPECT_EQ(z.aName, "Meier, Hans");
    EXPECT_EQ(z.aZweite, "");
    // gse 0 falls back to gseAl 3, giving five set rows.
    EXPECT_EQ(z.saetze, 5);
    // An empty referee name leaves a blank line to fill in.
    EXPECT_EQ(z.schiedsrichter, "Schiedsrichter: ____________________________________________");
    EXPECT_EQ(std::make_pair(z.datum, z.zeit), std::make_pair(QString(), QString()));

    // By these cases the three options add the club as second line, the region in brackets, and
    // start numbers in brackets before the name. Side b has an empty region, so its region-only
    // second line stays empty.
    const struct {
        SrZettelOptionen o;
        const char* a;
        const char* a2;
        const char* b;
        const char* b2;
    } optionen[] = {
        {{true, false, false}, "Meier, Hans", "TTC Zeil", "Kurz, E. - Lang, F.", "TSV"},
        {{false, true, false}, "Meier, Hans", "[UFR]", "Kurz, E. - Lang, F.", ""},
        {{true, true, true}, "[12] Meier, Hans", "[UFR] TTC Zeil", "[12/13] Kurz, E. - Lang, F.", "TSV"},
    };
    for (const auto& f : optionen) {
        const SrZettel o = SrZettelTexte::zettel(d, f.o);
        EXPECT_EQ(QStringList({o.aName, o.aZweite, o.bName, o.bZweite}), QStringList({f.a, f.a2, f.b, f.b2}));
    }

    // Handicap only in a handicap class; the weaker side gets the points.
    const struct {
        int vg_id, vg_wert;
        const char* a;
        const char* b;
    } vorgaben[] = {
        {1, -2, "Meier, Hans", "(+2) Kurz, E. - Lang, F."},
        {1, 3, "(+3) Meier, Hans", "Kurz, E. - Lang, F."},
        {1, 0, "Meier, Hans", "Kurz, E. - Lang, F."},
        {0, -2, "Meier, Hans", "Kurz, E. - Lang, F."},
    };
    for (const auto& v : vorgaben) {
        SrZettelDaten h = d;
        h.vg_id = v.vg_id;
        h.vg_wert = v.vg_wert;
        const SrZettel o = SrZettelTexte::zettel(h, {});
        EXPECT_EQ(o.aName, v.a) << v.vg_wert;
        EXPECT_EQ(o.bName, v.b) << v.vg_wert;
    }

    // Best of seven shows rows 6 and 7; the match's own gse wins over the draw's.
    const struct {
        int gse, gseAl, saetze;
    } saetze[] = {{4, 3, 7}, {0, 4, 7}, {3, 4, 5}, {0, 3, 5}, {0, 0, 5}};
    for (const auto& s : saetze) {
        SrZettelDaten g = d;
        g.gse = s.gse;
        g.gseAl = s.gseAl;
        EXPECT_EQ(SrZettelTexte::zettel(g, {}).saetze, s.saetze) << s.gse << "/" << s.gseAl;
    }

    // Date and time from the planned time, else from the start, and the round texts by kind.
    SrZettelDaten t = d;
    // spielzeit is already in display form and is split into date and time.
    t.spielzeit = "13.12.2026 16:00";
    t.spielbeginn = "2026-12-13 15:55:10";
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).datum, "13.12.2026");
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).zeit, "16:00 Uhr");
    // Without spielzeit, the ISO spielbeginn is reformatted and its seconds dropped.
    t.spielzeit.clear();
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).datum, "13.12.2026");
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).zeit, "15:55 Uhr");
    // For sy_typ 3 the round text comes from sp_id, not rd_bez.
    t.sy_typ = 3;
    t.sp_id = 300103002;
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).runde, "03.Runde");
    // Knockout slips show rd_bez alone as the round.
    t.sy_typ = 2;
    t.rd_bez = "Finale";
    t.al_bez = "Endrunde";
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).runde, "Finale");
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).konkurrenz, "Herren A [KO] - Endrunde");
    t.schiedsrichter = "Schmidt, Karl";
    EXPECT_EQ(SrZettelTexte::zettel(t, {}).schiedsrichter, "Schiedsrichter: Schmidt, Karl");
}

// For five slips, sheets = ceil(5 / proBlatt), so 2 per sheet gives 3. Format 1 is landscape 297 ×
// 210 mm, and exportName is SRZ_ plus the first slip's erg_id.
TEST(SrZettelSeiten, SheetsAndPaperOfEveryLayout) {
    std::vector<SrZettel> zettel(5);
    for (int i = 0; i < 5; ++i)
        zettel[static_cast<size_t>(i)].erg_id = 40 + i;
    const struct {
        int format, proBlatt, seiten;
        double breite, hoehe;
    } faelle[] = {
        {0, 4, 2, 210, 297}, {1, 2, 3, 297, 210}, {2, 1, 5, 148, 210},
        {3, 2, 3, 210, 148}, {4, 1, 5, 105, 148},
    };
    for (const auto& f : faelle) {
        const Dokument d = SrZettelSeiten::dokument(zettel, f.format);
        EXPECT_EQ(SrZettelSeiten::proBlatt(f.format), f.proBlatt);
        EXPECT_EQ(d.seiten.size(), static_cast<size_t>(f.seiten)) << f.format;
        EXPECT_NEAR(d.papierMm().width(), f.breite, 0.5) << f.format;
        EXPECT_NEAR(d.papierMm().height(), f.hoehe, 0.5) << f.format;
        EXPECT_EQ(d.exportName, "SRZ_40");
        // Every text of every slip lies on its sheet.
        for (const Seite& s : d.seiten)
            for (const Element& e : s.elemente)
                if (const auto* t = std::get_if<TextElement>(&e)) {
                    EXPECT_GE(t->box.left(), 0) << f.format;
                    EXPECT_LE(t->box.bottom(), f.hoehe) << f.format << " " << t->text.toStdString();
                    // The right edge alone gets a 0.01 mm tolerance.
                    EXPECT_LE(t->box.right(), f.breite + 0.01) << f.format << " " << t->text.toStdString();
                }
        const QStringList texte = d.seiten[0].texte();
        // Formats 1 and 2 carry two signature lines per slip, and their winner line has 51
        // underscores against 41 in the others.
        EXPECT_EQ(texte.filter("(Unterschrift)").size(), f.format == 1 || f.format == 2 ? f.proBlatt * 2 : 0);
        EXPECT_EQ(texte.filter("Sieger: ").value(0).count('_'),
                  (f.format == 1 || f.format == 2 ? 43 : 33) + 8);
    }
}

namespace {

// A knockout of four with a match for third place (system 17) in draw 1, and a round robin of
// two groups of two (system 1) in draw 2 that is played to four winning sets.
class SrZettelTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
        db().exec("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (1, 'UFR')");
        // Registration 2 has no start number; only 1 and 4 have a region.
        db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, zdg_id) VALUES "
                  "(1, 1, 1, 1, '12', 1), (2, 1, 2, 3, '', 0), (3, 1, 3, 5, '7', 0), (4, 1, 2, 4, '9', 1)");
        db().exec(
            "INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1)");
        db().exec("INSERT INTO name (n_id, name, vorname) VALUES (2, 'Schmidt', 'Karl')");
        // Referee 1 is name 2. As the expected referee texts show, results with sr_typ 1 point
        // here and those with sr_typ 0 at a registration.
        db().exec("INSERT INTO am_sr (sr_id, t_id, n_id) VALUES (1, 1, 2)");
        db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (1, 1, 14)");
        // Draw 1 has sy_typ 2 with gse 3; draw 2 has sy_typ 1, al_bez Vorrunde and gse 4.
        db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ, srzopt, srzdr, gse) VALUES "
                  "(1, 1, '', 2, 5, 0, 3), (2, 1, 'Vorrunde', 1, 1, 2, 4)");
        // Draw 1 is one field of four on system 17; draw 2 is two groups of two on system 1.
        db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES "
                  "(1, 1, 1, 4, 17), (2, 2, 1, 2, 1), (3, 2, 2, 2, 1)");
        db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES "
                  "(1, 1, 1, 1), (2, 1, 2, 2), (3, 1, 3, 3), (4, 1, 4, 4), "
                  "(5, 2, 1, 1), (6, 2, 2, 2), (7, 3, 1, 3), (8, 3, 2, 4)");
        // Match 1 is a finished semifinal and match 2 an open one on table 1 with a start time and
        // referee 1. Match 3 is a later match with one side and match 4 the third-place match with
        // none. Matches 10 and 11 are group matches, 11 on table 1 with its own gse 3.
        db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id, sp1, sp2, status, gsp, vsp, ts_id, "
                  "spielzeit, spielbeginn, sr_id, sr_typ, gse) VALUES "
                  "(1, 1, 201701001, 1, 2, 4, 1, 2, 0, '', '', 0, 0, 0), "
                  "(2, 1, 201701002, 3, 4, 2, 0, 0, 1, '', '2026-12-13 15:55:10', 1, 1, 0), "
                  "(3, 1, 201702001, 1, 0, 0, 0, 0, 0, '', '', 0, 0, 0), "
                  "(4, 1, 201703001, 0, 0, 0, 0, 0, 0, '', '', 0, 0, 0), "
                  "(10, 2, 100101001, 1, 2, 0, 0, 0, 0, '13.12.2026 10:00', '', 3, 0, 0), "
                  "(11, 3, 100101001, 1, 2, 22, 0, 0, 1, '', '', 0, 0, 3)");
    }

    // The database URL goes in right after the subcommand.
    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }

    QStringList spiele(int al_id, SrAuswahl a, int erg_id = 0, int grnr = 0, int rd_nr = 0) {
        QStringList out;
        for (const SrZettelDaten& d : SrZettelZeilen(db()).zeilen(al_id, a, erg_id, grnr, rd_nr))
            out << QString::number(d.erg_id);
        return out;
    }

    // Returns the BerichtFehler text, or an empty string when the selection succeeds.
    QString fehler(int al_id, SrAuswahl a, int erg_id = 0, int grnr = 0, int rd_nr = 0) {
        try {
            spiele(al_id, a, erg_id, grnr, rd_nr);
        } catch (const BerichtFehler& f) {
            return f.text();
        }
        return {};
    }
};
RALIVO_BACKENDS(SrZettelTest);

} // namespace

TEST_P(SrZettelTest, SelectionAndOrder) {
    EXPECT_EQ(spiele(2, SrAuswahl::AlleGruppen), QStringList({"10", "11"}));
    EXPECT_EQ(spiele(2, SrAuswahl::AlleGruppenNachRunde), QStringList({"10", "11"}));
    EXPECT_EQ(spiele(2, SrAuswahl::Gruppe, 0, 2), QStringList({"11"}));
    // Group 1, round 1 of draw 2 holds only match 10.
    EXPECT_EQ(spiele(2, SrAuswahl::Runde, 0, 1, 1), QStringList({"10"}));
    EXPECT_EQ(spiele(2, SrAuswahl::Spiel, 11), QStringList({"11"}));
    // Knockout: the finished semifinal and the matches without both sides give no slip.
    EXPECT_EQ(spiele(1, SrAuswahl::Runde, 0, 1, 1), QStringList({"2"}));
    const QString keine = "Es sind keine offenen Spiele für Schiedsrichterzettel vorhanden!";
    // An empty selection is an error, not an empty list.
    EXPECT_EQ(fehler(1, SrAuswahl::Spiel, 1), keine);
    EXPECT_EQ(fehler(1, SrAuswahl::Spiel, 3), keine);
    EXPECT_EQ(fehler(1, SrAuswahl::Spiel, 4), keine);
    EXPECT_EQ(fehler(1, SrAuswahl::Gruppe, 0, 1), "Für KO-Auslosungen ist nur Spiel oder Runde möglich!");
    // A match id must belong to the requested draw.
    EXPECT_EQ(fehler(1, SrAuswahl::Spiel, 10), "Spiel 10 gehört nicht zur Auslosung 1!");
    EXPECT_EQ(fehler(2, SrAuswahl::Gruppe, 0, 9), "Gruppe nicht vorhanden: 9");
    EXPECT_EQ(fehler(9, SrAuswahl::AlleGruppen), "Auslosung nicht vorhanden: 9");

    // After both semifinals the match for third place has its two losers.
    db().exec("UPDATE sb_ergebnisse SET status = 4, gsp = 4, vsp = 3 WHERE erg_id = 2");
    // Side a comes from semifinal 1 and side b from semifinal 2.
    const std::vector<SrZettelDaten> dritte = SrZettelZeilen(db()).zeilen(1, SrAuswahl::Spiel, 4);
    ASSERT_EQ(dritte.size(), 1u);
    EXPECT_EQ(dritte[0].a.name, "ÖZDEMIR, Ali");
    EXPECT_EQ(dritte[0].b.name, "MAIER, Max");
    EXPECT_EQ(dritte[0].rd_bez, "Spiel um Platz 3");
}

TEST_P(SrZettelTest, SlipsCommand) {
    // Rows are tab-separated: spiel, erg_id, tournament, competition, round, date, time, table,
    // each side's name and second line, set rows and referee. Match 10 gets 7 set rows from the
    // draw's gse 4, and match 11 gets 5 from its own gse 3.
    const CliLauf r = cli({"slips", "2", "--alle", "--rows"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "spiel\t10\tStadtmeisterschaft\tHerren A [RG] - Vorrunde\tGruppe 1    1. Runde\t13.12.2026\t"
              "10:00 Uhr\t\tMÜLLER, Hans\tTTC Zeil\tÖZDEMIR, Ali\tTSV Bamberg\t7\t"
              "Schiedsrichter: MAIER, Max\n"
              "spiel\t11\tStadtmeisterschaft\tHerren A [RG] - Vorrunde\tGruppe 2    1. Runde\t\t\t14\t"
              "MAIER, Max\tSC Ohne\tKLEIN, Eva\tTSV Bamberg\t5\t"
              "Schiedsrichter: ____________________________________________\n");
    // With startnummer and gebiet the second lines hold only regions, empty for a side with zdg_id
    // 0.
    const CliLauf k = cli({"slips", "1", "--spiel", "2", "--optionen", "startnummer,gebiet", "--rows"});
    ASSERT_EQ(k.code, 0) << k.err.toStdString();
    EXPECT_EQ(k.out, "spiel\t2\tStadtmeisterschaft\tHerren A [KO]\tHalbfinale\t13.12.2026\t15:55 Uhr\t14\t"
                     "[7] MAIER, Max\t\t[9] KLEIN, Eva\t[UFR]\t5\tSchiedsrichter: Schmidt, Karl\n");

    // Format 0 holds four slips a sheet, so two slips make one page, titled after the first
    // erg_id.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("s.pdf");
    ASSERT_EQ(cli({"slips", "2", "--alle", "--format", "0", "--pdf", pdf}).code, 0);
    QProcess p;
    p.start("pdfinfo", {pdf});
    // Each external tool gets 30 s to finish.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+SRZ_10\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\n")));
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"Nr.10", "Nr.11", "MÜLLER, Hans", "Tisch Nr.", "Aufschlag", "Gewinner", "Ergebnis",
                          "TimeOut", "1. Gelb/Rot", "2. Gelb/Rot"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;

    // Refused values exit 1 with the message on the first stderr line. Conflicting flags or a
    // missing selection or output exit 2, and their text is not checked.
    const struct {
        QStringList args;
        int code;
        QString meldung;
    } faelle[] = {
        {{"slips", "9", "--alle", "--pdf", pdf + "2"}, 1, "Auslosung nicht vorhanden: 9"},
        {{"slips", "1", "--gruppe", "1", "--pdf", pdf + "2"},
         1,
         "Für KO-Auslosungen ist nur Spiel oder Runde möglich!"},
        {{"slips", "1", "--spiel", "3", "--format", "9", "--pdf", pdf + "2"},
         1,
         "Ungültiger Wert für Format: 9 (erlaubt 0 bis 4)"},
        {{"slips", "1", "--spiel", "3", "--optionen", "farbe", "--pdf", pdf + "2"},
         1,
         "Ungültiger Wert für Optionen: farbe"},
        {{"slips", "1", "--spiel", "3", "--pdf", pdf + "2"},
         1,
         "Es sind keine offenen Spiele für Schiedsrichterzettel vorhanden!"},
        {{"slips", "1", "--spiel", "3", "--alle", "--rows"}, 2, ""},
        {{"slips", "1", "--rows"}, 2, ""},
        {{"slips", "1", "--alle"}, 2, ""},
    };
    for (const auto& f : faelle) {
        const CliLauf c = cli(f.args);
        EXPECT_EQ(c.code, f.code) << f.args.join(' ').toStdString() << ": " << c.err.toStdString();
        if (!f.meldung.isEmpty())
            EXPECT_EQ(c.err.trimmed().split('\n').value(0), f.meldung) << f.args.join(' ').toStdString();
        // No failing case may leave a PDF behind.
        EXPECT_FALSE(QFile::exists(pdf + "2"));
    }
}
