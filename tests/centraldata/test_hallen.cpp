/*
 * Exercises the hall, layout and table services, parameterised over database backends, from a
 * fixture of two addresses, two halls, two layouts and three tables. Each test builds Hallen or
 * Tische on the shared database and a prompt, calls one operation, and checks the return value and
 * the texts the prompt recorded. For refusals it also checks that a dump of the affected tables
 * matches one taken before the call. A ScriptPrompt created inside a loop iteration keeps each
 * case's messages apart, while the fixture's own prompt accumulates messages across a test. Two
 * plain tests cover the table menu flags and the credential scrambling, which need no database.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/Hallen.h"
#include "centraldata/Tische.h"
#include "support/TestSupport.h"

#include <QSqlRecord>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Serialises every row of the hall, layout, table, option and address tables into one string, one
// line per row made of the table name and the column values joined by '|', so a test can show that
// a refused operation wrote nothing by comparing two dumps.
QString dump(Db& db) {
    QStringList out;
    for (const char* t : {"zd_halle", "zd_hallenaufbau", "zd_tische", "sb_optionen", "name"}) {
        // Ordering by the first three columns fixes the row order whatever the backend returns, so
        // equal data gives equal text.
        Query q = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(t));
        q.exec();
        while (q.next()) {
            QStringList z{t};
            // The column count comes from the result record, so each table is dumped with all its
            // columns without listing them.
            for (int i = 0; i < q.raw().record().count(); ++i)
                z << q.toString(i);
            out << z.join('|');
        }
    }
    return out.join('\n');
}

// Addresses 1 Meier (Bonn), 2 Schulz (Aachen, no hall);
// hall 1 "Sporthalle Nord" (address 1), hall 2 "Halle Süd" (address 99, gone);
// layout 1 "Turnier" of hall 1, 10 columns × 5 rows: table 1 at (0,0), table 2 "längs" at (3,1),
// table 3 blocked at (7,4); layout 2 "Leer" of hall 1, 4 × 4, no tables.
class HallenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // When the backend is unavailable, the base fixture marks the test skipped and there is no
        // database to fill.
        if (IsSkipped())
            return;
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn", "0228/12", "0171/99");
        zentral::anschrift(db(), 2, "Schulz", "Udo", "Aachen");
        // Only address 2 gets this postcode; no hall uses it, so it shows up in the address list
        // but in no hall row.
        db().exec("UPDATE name SET plz = '52062' WHERE n_id = 2");
        halle(1, 1, "Sporthalle Nord");
        // Address 99 does not exist, so this hall exercises the outer join and the empty postcode.
        halle(2, 99, "Halle Süd");
        aufbau(1, 1, "Turnier", 10, 5);
        aufbau(2, 1, "Leer", 4, 4);
        // Keys 11 to 13 leave 14 as the next table key, which the table-setting test expects; hq 1
        // on table 12 makes it "längs", filling cells (3,1) and (3,2).
        tisch(11, 1, 1, 0, 0, 0);
        tisch(12, 1, 2, 3, 1, 1);
        // The trailing 1 is ti_sperre, so table 13 starts blocked.
        tisch(13, 1, 3, 7, 4, 0, 1);
    }
    // ha_lokal2 is fixed, so halls differ only in key, address and name.
    void halle(int ha_id, int n_id, const QString& name) {
        db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (:h, :n, :l, 'Eingang B')",
                  {{":h", ha_id}, {":n", n_id}, {":l", name}});
    }
    // Layouts start with an empty URL, which leaves onlineInitialisierbar false until a URL is
    // set.
    void aufbau(int hab_id, int ha_id, const QString& bez, int x, int y) {
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
                  "VALUES (:a, :h, :b, :x, :y, '')",
                  {{":a", hab_id}, {":h", ha_id}, {":b", bez}, {":x", x}, {":y", y}});
    }
    // Online use starts off, with empty credentials and status, and sperre defaults to unblocked.
    void tisch(int ts_id, int hab_id, int nr, int x, int y, int hq, int sperre = 0) {
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
            "ti_srz_user, ti_srz_status) VALUES (:t, :a, :n, :x, :y, :q, :s, 0, '', '')",
            {{":t", ts_id}, {":a", hab_id}, {":n", nr}, {":x", x}, {":y", y}, {":q", hq}, {":s", sperre}});
    }
};
RALIVO_BACKENDS(HallenTest);

} // namespace

TEST_P(HallenTest, HallListJoinsTheAddressOuterAndOrdersByPostcode) {
    const std::vector<HalleZeile> l = Hallen(db(), prompt).liste();
    ASSERT_EQ(l.size(), 2u);
    // The hall whose address is gone has an empty postcode and comes first.
    EXPECT_EQ(l[0].ha_lokal1, "Halle Süd");
    EXPECT_EQ(l[0].plz, "");
    // ansprechpartner joins surname and first name as "surname, first name".
    EXPECT_EQ(l[1].ansprechpartner(), "Meier, Eva");
    EXPECT_EQ(l[1].telpr, "0228/12");
    EXPECT_EQ(l[1].handy, "0171/99");
    // Passing true changes the sort so that hall 1 leads instead of the hall without a postcode.
    EXPECT_EQ(Hallen(db(), prompt).liste(true)[0].ha_id, 1);
    // Addresses are listed whether or not a hall uses them, so address 2 is included; the text
    // uses the street, postcode and city that zentral::anschrift fills in.
    const std::vector<AnschriftEintrag> a = Hallen(db(), prompt).anschriften();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].text, "Meier, Eva - Hauptstraße 1, 50667 Bonn");
}

TEST_P(HallenTest, LayoutListCountsTables) {
    const std::vector<AufbauZeile> l = Hallen(db(), prompt).aufbauten(1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].hab_bez, "Leer");
    // The count includes blocked table 13, so all three tables of "Turnier" are counted.
    EXPECT_EQ(l[1].tische, 3);
    EXPECT_EQ(l[1].ha_x, 10);
    EXPECT_EQ(l[1].ha_y, 5);
    // With true, "Turnier" (key 1) comes first, the reverse of the default order checked above.
    EXPECT_EQ(Hallen(db(), prompt).aufbauten(1, true)[0].hab_id, 1);
}

TEST_P(HallenTest, HallEditorChecksInOrder) {
    // One character over the 80-character limit of both text fields.
    const QString lang(81, 'x');
    struct Fall {
        HalleDaten werte;
        QString meldung;
    };
    // A name of only spaces counts as empty, so names are trimmed before the check; address key 0
    // and a missing address (77) both fail; the long-text cases use a valid address so the length
    // check is reached.
    const std::vector<Fall> faelle = {
        {{0, "  ", ""}, "Es ist eine Eingabe im Feld Bezeichnung Sporthalle erforderlich."},
        {{0, "A", ""}, "Es ist eine Eingabe im Feld Anschrift erforderlich."},
        {{77, "A", ""}, "Es ist eine Eingabe im Feld Anschrift erforderlich."},
        {{1, lang, ""}, "Die Eingabe im Feld Bezeichnung Sporthalle darf höchstens 80 Zeichen lang sein!"},
        {{1, "A", lang}, "Die Eingabe im Feld weitere Bezeichnung darf höchstens 80 Zeichen lang sein!"},
    };
    const QString vorher = dump(db());
    for (const Fall& f : faelle) {
        ScriptPrompt p(db());
        // neu and aendern run the same checks, so each case prompts once per call and its message
        // appears twice.
        EXPECT_FALSE(Hallen(db(), p).neu(f.werte));
        EXPECT_FALSE(Hallen(db(), p).aendern(1, f.werte));
        EXPECT_EQ(p.texts(), (QStringList{f.meldung, f.meldung}));
    }
    // No refused case wrote anything.
    EXPECT_EQ(dump(db()), vorher);

    // The name is trimmed before saving, a second text of exactly 80 characters is accepted, and
    // the new key 3 is one above the highest hall key 2.
    const std::optional<int> neu = Hallen(db(), prompt).neu({2, "  Halle West ", QString(80, 'y')});
    ASSERT_EQ(neu, 3);
    EXPECT_EQ(Hallen(db(), prompt).lesen(3)->ha_lokal1, "Halle West");
    // Moving hall 3 to address 1 shows up in n_id.
    EXPECT_TRUE(Hallen(db(), prompt).aendern(3, {1, "Halle Ost", ""}));
    EXPECT_EQ(Hallen(db(), prompt).lesen(3)->n_id, 1);
}

TEST_P(HallenTest, KeyCeilingsOfHallsAndLayouts) {
    // With key 999 taken, no key is left for a new hall, so neu refuses with the ceiling message.
    halle(999, 1, "Letzte");
    const QString vorher = dump(db());
    EXPECT_FALSE(Hallen(db(), prompt).neu({1, "X", ""}));
    // Layout keys have the same ceiling.
    aufbau(999, 1, "Letzter", 1, 1);
    const QString vorher2 = dump(db());
    EXPECT_FALSE(Hallen(db(), prompt).aufbauNeu(1, {"X", 1, 1, ""}));
    EXPECT_EQ(dump(db()), vorher2);
    // Each refusal prompts once, in call order.
    EXPECT_EQ(prompt.texts(), (QStringList{"Max. Anzahl an ID für Tabelle:zd_halle erreicht!",
                                           "Max. Anzahl an ID für Tabelle:zd_hallenaufbau erreicht!"}));
    (void)vorher;
}

TEST_P(HallenTest, LayoutEditorChecksRangesMinimumsAndUrl) {
    // The minimum column count is one more than the rightmost occupied column, so table 13 at
    // column 7 gives 8.
    EXPECT_EQ(Hallen(db(), prompt).mindestraster(1).x, 8);
    // The lower half of the "längs" table at row 1 and the table on row 4.
    EXPECT_EQ(Hallen(db(), prompt).mindestraster(1).y, 5);
    // Layout 2 has no tables, so its minimum falls back to 1.
    EXPECT_EQ(Hallen(db(), prompt).mindestraster(2).x, 1);
    // A "längs" table at row 2 of layout 2 takes rows 2 and 3, so the minimum row count becomes 4.
    tisch(14, 2, 1, 0, 2, 1);
    EXPECT_EQ(Hallen(db(), prompt).mindestraster(2).y, 4);

    struct Fall {
        AufbauDaten werte;
        QString meldung;
    };
    // Both raster sizes must lie within 1 to 100; 4 rows and 7 columns fall below the minimums 5
    // and 8 computed above; the URL is trimmed before its 80-character check, so 81 characters
    // between spaces still fail.
    const std::vector<Fall> faelle = {
        {{"", 10, 5, ""}, "Es ist eine Eingabe im Feld Bezeichnung Sporthalle Aufbau erforderlich."},
        {{QString(81, 'b'), 10, 5, ""},
         "Die Eingabe im Feld Bezeichnung Sporthalle Aufbau darf höchstens 80 Zeichen lang sein!"},
        {{"T", 10, 0, ""}, "Raster Y muss zwischen 1 und 100 liegen!"},
        {{"T", 101, 5, ""}, "Raster X muss zwischen 1 und 100 liegen!"},
        {{"T", 10, 4, ""}, "Raster Y kann nicht kleiner als 5 sein, da dort noch Tische stehen!"},
        {{"T", 7, 5, ""}, "Raster X kann nicht kleiner als 8 sein, da dort noch Tische stehen!"},
        {{"T", 10, 5, " " + QString(81, 'u') + " "},
         "Die Eingabe im Feld URL Ergebniseingabe ONLINE darf höchstens 80 Zeichen lang sein!"},
    };
    const QString vorher = dump(db());
    for (const Fall& f : faelle) {
        ScriptPrompt p(db());
        EXPECT_FALSE(Hallen(db(), p).aufbauAendern(1, f.werte));
        EXPECT_EQ(p.texts(), QStringList{f.meldung});
    }
    EXPECT_EQ(dump(db()), vorher);
    // Name and URL are trimmed, and 8 columns, exactly the minimum, are accepted.
    EXPECT_TRUE(Hallen(db(), prompt).aufbauAendern(1, {" Neu ", 8, 5, "  http://1.2.3.4/qzscore "}));
    const AufbauZeile a = *Hallen(db(), prompt).aufbau(1);
    EXPECT_EQ(a.hab_bez, "Neu");
    EXPECT_EQ(a.ha_url, "http://1.2.3.4/qzscore");
    // A new layout has no minimum beyond 1 and belongs to the hall.
    EXPECT_EQ(Hallen(db(), prompt).aufbauNeu(2, {"Klein", 1, 1, ""}), 3);
    EXPECT_EQ(Hallen(db(), prompt).aufbau(3)->ha_id, 2);
    // Layout 1 now has a URL, so it can be initialised online; layout 3 has an empty URL and
    // cannot.
    EXPECT_TRUE(Hallen(db(), prompt).aufbau(1)->onlineInitialisierbar());
    EXPECT_FALSE(Hallen(db(), prompt).aufbau(3)->onlineInitialisierbar());
    // Successful operations show no message.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(HallenTest, DeletionRules) {
    const QString vorher = dump(db());
    // A tournament row that uses layout 2 blocks its deletion.
    db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id, ra_x, ra_y) VALUES (1, 1, 2, 4, 4)");
    EXPECT_FALSE(Hallen(db(), prompt).loeschen(1));
    EXPECT_FALSE(Hallen(db(), prompt).aufbauLoeschen(1));
    EXPECT_FALSE(Hallen(db(), prompt).aufbauLoeschen(2));
    // Messages in call order: a hall that still has layouts, a layout that still has tables, and a
    // layout used by a tournament.
    EXPECT_EQ(prompt.texts(),
              (QStringList{
                  "Halle kann nicht gelöscht werden, da diese noch Tischaufbauten besitzt!",
                  "Hallenaufbau kann nicht gelöscht werden, da diese noch Tische aufgebaut sind!",
                  "Hallenaufbau kann nicht gelöscht werden, da dieser noch bei Turnieren verwendet wird!"}));
    // Removing the tournament row restores the state of the first dump, which shows that the three
    // refusals wrote nothing.
    db().exec("DELETE FROM tk_turnierhallen");
    EXPECT_EQ(dump(db()), vorher);

    ScriptPrompt p(db());
    // Answers are used in order: Cancel declines the first confirmation, so that call returns
    // false without deleting, and the next two confirmations are accepted.
    p.answer(Prompt::Answer::Cancel);
    p.answer(Prompt::Answer::Ok);
    p.answer(Prompt::Answer::Ok);
    EXPECT_FALSE(Hallen(db(), p).aufbauLoeschen(2));
    EXPECT_TRUE(Hallen(db(), p).aufbauLoeschen(2));
    // Hall 2 never had a layout, so only the confirmation stands in its way.
    EXPECT_TRUE(Hallen(db(), p).loeschen(2));
    // Each question names the layout or hall, and the declined question is asked again on the
    // second call.
    EXPECT_EQ(p.texts(), (QStringList{"Soll Hallenaufbau Leer wirklich gelöscht werden ?",
                                      "Soll Hallenaufbau Leer wirklich gelöscht werden ?",
                                      "Soll Halle Halle Süd wirklich gelöscht werden ?"}));
    // Only layout 1 and hall 1 are left.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_hallenaufbau"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_halle"), 1);
}

TEST_P(HallenTest, RasterCellsAndColours) {
    const Raster r = Tische(db(), prompt).raster(1);
    ASSERT_EQ(r.x, 10);
    ASSERT_EQ(r.y, 5);
    // zelle takes the column first, then the row.
    EXPECT_EQ(r.zelle(0, 0).ti_nr, 1);
    EXPECT_EQ(r.zelle(0, 0).farbe, Zellfarbe::Gruen);
    // Navy marks a "längs" table, and its lower cell (3,2) carries the same table number.
    EXPECT_EQ(r.zelle(3, 1).farbe, Zellfarbe::Navy);
    EXPECT_EQ(r.zelle(3, 2).ti_nr, 2);
    EXPECT_EQ(r.zelle(3, 3).ts_id, 0);
    // Red marks blocked table 13; white marks an empty cell.
    EXPECT_EQ(r.zelle(7, 4).farbe, Zellfarbe::Rot);
    EXPECT_EQ(r.zelle(9, 4).farbe, Zellfarbe::Weiss);
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 12");
    // ti_sperre 2 gives maroon, distinct from the red of value 1.
    EXPECT_EQ(Tische(db(), prompt).raster(1).zelle(3, 2).farbe, Zellfarbe::Maroon);
    // An unknown layout yields no cells.
    EXPECT_EQ(Tische(db(), prompt).raster(99).zellen.size(), 0u);
}

TEST(TischMenueTest, EnabledEntriesByCell) {
    // When the first argument is false, no entry is enabled whatever the second one is; when it is
    // true, the second argument switches between only the first entry and the other four.
    EXPECT_EQ(tischMenue(false, false), TischMenue{});
    EXPECT_EQ(tischMenue(false, true), TischMenue{});
    EXPECT_EQ(tischMenue(true, false), (TischMenue{true, false, false, false, false}));
    EXPECT_EQ(tischMenue(true, true), (TischMenue{false, true, true, true, true}));
}

TEST_P(HallenTest, SettingATableChecksInOrder) {
    Tische t(db(), prompt);
    // Numbers 1 to 100 minus the three used in layout 1 leave 97, the lowest being 4.
    const std::vector<int> frei = t.freieNummern(1);
    EXPECT_EQ(frei.size(), 97u);
    EXPECT_EQ(frei.front(), 4);
    // Below an occupied cell, on the last row and outside only "normal" fits.
    EXPECT_FALSE(t.laengsMoeglich(1, 3, 0));
    EXPECT_FALSE(t.laengsMoeglich(1, 7, 3));
    EXPECT_FALSE(t.laengsMoeglich(1, 5, 4));
    EXPECT_TRUE(t.laengsMoeglich(1, 5, 3));

    struct Fall {
        int x, y, nr, hq;
        QString meldung;
    };
    // The cases follow the check order: cell inside the layout, cell free (checked before the
    // number, so (0,0) with number 0 reports the table there), number within 1 to 100, number
    // unused in the layout (the blocked table 3 counts), then room for a "längs" table below.
    const std::vector<Fall> faelle = {
        {10, 0, 4, 0, "Das Rasterfeld liegt außerhalb des Aufbaus!"},
        {0, -1, 4, 0, "Das Rasterfeld liegt außerhalb des Aufbaus!"},
        {3, 2, 4, 0, "Auf diesem Rasterfeld steht bereits Tisch 2!"},
        {0, 0, 0, 0, "Auf diesem Rasterfeld steht bereits Tisch 1!"},
        {1, 0, 0, 0, "Die Tischnummer muss zwischen 1 und 100 liegen!"},
        {1, 0, 101, 0, "Die Tischnummer muss zwischen 1 und 100 liegen!"},
        {1, 0, 3, 0, "Die Tischnummer 3 ist in diesem Aufbau bereits vergeben!"},
        {5, 4, 4, 1, "Ein längs ausgerichteter Tisch hat hier keinen Platz!"},
        {3, 0, 4, 1, "Ein längs ausgerichteter Tisch hat hier keinen Platz!"},
    };
    const QString vorher = dump(db());
    for (const Fall& f : faelle) {
        ScriptPrompt p(db());
        // Streaming the expected message names the failing case in the test output.
        EXPECT_FALSE(Tische(db(), p).setzen(1, f.x, f.y, f.nr, f.hq)) << f.meldung.toStdString();
        EXPECT_EQ(p.texts(), QStringList{f.meldung});
    }
    EXPECT_EQ(dump(db()), vorher);

    // Key 14 follows the highest table key 13.
    EXPECT_EQ(t.setzen(1, 5, 3, 4, 1), 14);
    const TischDaten neu = *t.lesen(14);
    EXPECT_EQ(neu.ti_hq, 1);
    EXPECT_EQ(neu.ti_sperre, 0);
    // Number 4 is now taken, so 5 is the lowest free number.
    EXPECT_EQ(t.freieNummern(1).front(), 5);
    // With all 100 numbers used nothing is offered.
    for (int nr = 1; nr <= 16; ++nr)
        ASSERT_TRUE(t.setzen(2, (nr - 1) % 4, (nr - 1) / 4, nr, 0));
    // Shifts those numbers to 85 to 100 so that the direct inserts below can use 1 to 84 without a
    // duplicate.
    db().exec("UPDATE zd_tische SET ti_nr = ti_nr + 84 WHERE hab_id = 2");
    // These rows bypass setzen and all sit in cell (0,0); only their numbers matter.
    for (int nr = 1; nr <= 84; ++nr)
        tisch(100 + nr, 2, nr, 0, 0, 0);
    EXPECT_TRUE(t.freieNummern(2).empty());
    EXPECT_TRUE(prompt.empty());
}

TEST_P(HallenTest, TableKeyCeiling) {
    // Key 9999 in another layout still blocks a new table in layout 1, so the key ceiling covers
    // all layouts.
    tisch(9999, 2, 1, 0, 0, 0);
    const QString vorher = dump(db());
    EXPECT_FALSE(Tische(db(), prompt).setzen(1, 1, 0, 4, 0));
    EXPECT_EQ(dump(db()), vorher);
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:zd_tische erreicht!"});
}

TEST_P(HallenTest, DeletingATableIsRefusedByMatchesAndTakesItsOptions) {
    // Table 11 appears only as a planned table.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, ts_idplan, ts_id) VALUES (1, 11, 0)");
    // Row 2 plays on table 12 without planning it; row 3 plans table 12 and plays on table 11.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, ts_idplan, ts_id) VALUES (2, 0, 12)");
    db().exec("INSERT INTO sb_ergebnisse (erg_id, ts_idplan, ts_id) VALUES (3, 12, 11)");
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (1, 0, 13, 0, 0)");
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (0, 2, 13, 0, 5)");
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (0, 3, 13, 4, 5)");
    const QString vorher = dump(db());
    EXPECT_FALSE(Tische(db(), prompt).loeschen(11));
    // Row 3 plans table 12, so the schedule message comes first, which shows the schedule check
    // runs before the result check.
    EXPECT_FALSE(Tische(db(), prompt).loeschen(12));
    EXPECT_EQ(
        prompt.texts(),
        (QStringList{"Der Tisch 1 kann nicht gelöscht werden, da dieser in Zeitplänen vorhanden ist!",
                     "Der Tisch 2 kann nicht gelöscht werden, da dieser in Zeitplänen vorhanden ist!"}));
    db().exec("DELETE FROM sb_ergebnisse WHERE erg_id = 3");
    // With row 3 gone, table 12 is left only in the ts_id of row 2, which gives the results
    // message.
    EXPECT_FALSE(Tische(db(), prompt).loeschen(12));
    EXPECT_EQ(prompt.lastText(),
              "Der Tisch 2 kann nicht gelöscht werden, da dieser in Ergebnissen vorhanden ist!");
    // Putting row 3 back restores the dumped state.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, ts_idplan, ts_id) VALUES (3, 12, 11)");
    EXPECT_EQ(dump(db()), vorher);
    // Table 13 appears in no result, so it can be deleted.
    EXPECT_TRUE(Tische(db(), prompt).loeschen(13));
    // Of its three option rows, only one remains.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen WHERE ts_id = 13"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische"), 2);
}

TEST_P(HallenTest, BlockingIsRefusedWhileUsedUnblockingAlwaysWorks) {
    // A row in sb_tischbelegung marks table 11 as in use.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (11, 5)");
    Tische t(db(), prompt);
    EXPECT_FALSE(t.sperren(11));
    EXPECT_EQ(prompt.texts(),
              QStringList{"Der Tisch 1 kann nicht gesperrt werden, da dieser gerade benutzt wird!"});
    // A refused block leaves ti_sperre unchanged.
    EXPECT_EQ(t.lesen(11)->ti_sperre, 0);
    EXPECT_TRUE(t.sperren(12));
    EXPECT_EQ(t.lesen(12)->ti_sperre, 1);
    // Unblocking also clears value 2, and it works while table 11 is still in use.
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 11");
    EXPECT_TRUE(t.entsperren(11));
    EXPECT_EQ(t.lesen(11)->ti_sperre, 0);
    EXPECT_TRUE(t.entsperren(13));
    EXPECT_EQ(t.lesen(13)->ti_sperre, 0);
}

TEST(TischzugangTest, ScramblingAndStoredText) {
    // Applying the scrambling twice restores the input, including characters outside Latin-1.
    EXPECT_EQ(Tische::verwuerfeln("A"), QString(QChar(0xC1)));
    EXPECT_EQ(Tische::verwuerfeln(Tische::verwuerfeln("Jörg€Ł")), "Jörg€Ł");
    // Both values are scrambled and stored as a JSON object with its keys in alphabetical order,
    // "passwd" before "user".
    const QString text = Tische::zugangText({"ab", "x"});
    EXPECT_EQ(text,
              QString("{\"passwd\":\"") + QChar(0xF8) + "\",\"user\":\"" + QChar(0xE1) + QChar(0xE2) + "\"}");
    EXPECT_EQ(Tische::zugangLesen(text), (Tischzugang{"ab", "x"}));
    // Empty text, a non-object, a value of the wrong type, a missing key and non-JSON all read
    // back as empty credentials.
    for (const char* kaputt : {"", "[]", "{\"user\":1,\"passwd\":\"x\"}", "{\"user\":\"x\"}", "nix"})
        EXPECT_EQ(Tische::zugangLesen(kaputt), Tischzugang{}) << kaputt;
}

TEST_P(HallenTest, OnlineSettings) {
    Tische t(db(), prompt);
    // Activating with credentials sets ti_srz to 1 and stores the credentials in ti_srz_user.
    EXPECT_TRUE(t.online(11, true, Tischzugang{"tisch1", "geheim"}));
    EXPECT_EQ(t.lesen(11)->ti_srz, 1);
    EXPECT_EQ(Tische::zugangLesen(t.lesen(11)->ti_srz_user), (Tischzugang{"tisch1", "geheim"}));
    // Without credentials the stored ones stay.
    EXPECT_TRUE(t.online(11, false, std::nullopt));
    EXPECT_EQ(t.lesen(11)->ti_srz, 0);
    EXPECT_EQ(Tische::zugangLesen(t.lesen(11)->ti_srz_user).user, "tisch1");

    // Marks table 11 as in use.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (11, 5)");
    // Inactive and in use: may be changed.
    EXPECT_TRUE(t.onlinePruefen(11));
    EXPECT_TRUE(t.online(11, true, std::nullopt));
    const QString vorher = dump(db());
    // Active and in use: both the check and the change are refused, each with the same message.
    EXPECT_FALSE(t.onlinePruefen(11));
    EXPECT_FALSE(t.online(11, false, std::nullopt));
    // Table 12 is not in use, so only the length rules apply: 31 characters exceed the 30 allowed
    // in each field.
    EXPECT_FALSE(t.online(12, true, Tischzugang{QString(31, 'u'), ""}));
    EXPECT_FALSE(t.online(12, true, Tischzugang{"", QString(31, 'p')}));
    // Control characters after scrambling are written as \u escapes: six characters each.
    EXPECT_FALSE(t.online(12, true, Tischzugang{QString(30, QChar(0x81)), "p"}));
    const QString belegt =
        "Die ONLINE Ergebniseingabe Tisch 1 kann nicht geändert werden, da dieser gerade benutzt wird!";
    EXPECT_EQ(
        prompt.texts(),
        (QStringList{belegt, belegt, "Die Eingabe im Feld Benutzer darf höchstens 30 Zeichen lang sein!",
                     "Die Eingabe im Feld Passwort darf höchstens 30 Zeichen lang sein!",
                     "Benutzer und Passwort sind zusammen zu lang!"}));
    // None of the refused calls changed anything.
    EXPECT_EQ(dump(db()), vorher);
}
