/*
 * Tests moving halls between databases through XML files: exporting chosen layouts with their
 * hall, address and tables, loading and checking a file, importing into the same or a fresh
 * database, and refusing bad files. The export writes one HalleDaten block per chosen layout,
 * nesting address, hall, layout and tables. laden parses and validates a file into a HallenDatei
 * whose rows list the layouts that can be imported, and importieren inserts the chosen ones and
 * reports each step. Refused loads and imports are compared with a dump taken beforehand.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/HallenAustausch.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Dumps hall, layout, table and address rows ordered by key, one line per row, so a test can
// detect any write.
QString dump(Db& db) {
    QStringList out;
    for (const char* t : {"zd_halle", "zd_hallenaufbau", "zd_tische", "name"}) {
        Query q = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t));
        q.exec();
        while (q.next()) {
            QStringList z{t};
            for (int i = 0; i < q.raw().record().count(); ++i)
                z << q.toString(i);
            out << z.join('|');
        }
    }
    return out.join('\n');
}

// Reads a whole file as raw bytes, so an export can be compared byte for byte with kDatei.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Address 1 "Müller, Łukasz"; hall 1 "Sporthalle Nord" with layout 1 "Turnier" (3 × 2: table 1,
// table 2 "längs" blocked with online credentials) and layout 2 "Leer" (2 × 2, no tables);
// hall 2 "Waise" whose address is gone, layout 3 "Alt".
class HallenAustauschTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::anschrift(db(), 1, "Müller", "Łukasz", "Köln");
        // Fills the bank fields so the export has to carry them as attributes.
        db().exec("UPDATE name SET konto = '12345', blz = '370' WHERE n_id = 1");
        // The second hall text holds quotes and an ampersand, which the export must escape.
        db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (1, 1, 'Sporthalle Nord', "
                  "'Eingang \"B\" & C')");
        // Address 77 does not exist.
        db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (2, 77, 'Waise', '')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) VALUES "
                  "(1, 1, 'Turnier', 3, 2, 'http://127.0.0.1/qzscore')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) VALUES "
                  "(2, 1, 'Leer', 2, 2, '')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) VALUES "
                  "(3, 2, 'Alt', 1, 1, '')");
        // Table 5 is inserted before table 4, so the table order in the file comes from the
        // export, not from insertion order.
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (5, 1, 2, 2, 0, 1, 1, 1, '{\"passwd\":\"x\",\"user\":\"y\"}', 'ok')");
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (4, 1, 1, 0, 0, 0, 0, 0, '', '')");
    }
    // A fresh temporary directory for each test, removed together with the fixture.
    QTemporaryDir dir;
};
RALIVO_BACKENDS(HallenAustauschTest);

// The expected export of layouts 1 and 3. The address and hall elements also carry the layout key,
// and the hall element also carries the layout name. Hall 2 has no address element because its
// address is missing, and layouts without tables are self-closing.
const QByteArray kDatei =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Ralivo>\n"
    "  <HalleDaten>\n"
    "    <name n_id=\"1\" name=\"M\xFCller\" vorname=\"&#321;ukasz\" strasse=\"Hauptstra\xDF"
    "e 1\" plz=\"50667\" "
    "ort=\"K\xF6ln\" telpr=\"0221/1\" teldi=\"\" handy=\"0170/1\" fax=\"\" faxdi=\"\" email=\"a@b.de\" "
    "bank=\"\" "
    "blz=\"370\" konto=\"12345\" hab_id=\"1\"/>\n"
    "    <zd_halle ha_id=\"1\" n_id=\"1\" ha_lokal1=\"Sporthalle Nord\" ha_lokal2=\"Eingang &quot;B&quot; "
    "&amp; C\" "
    "hab_id=\"1\" hab_bez=\"Turnier\">\n"
    "      <zd_hallenaufbau hab_id=\"1\" ha_id=\"1\" hab_bez=\"Turnier\" ha_x=\"3\" ha_y=\"2\" "
    "ha_url=\"http://127.0.0.1/qzscore\">\n"
    "        <zd_tische ts_id=\"4\" hab_id=\"1\" ti_nr=\"1\" ti_x=\"0\" ti_y=\"0\" ti_hq=\"0\" "
    "ti_sperre=\"0\" "
    "ti_srz=\"0\" ti_srz_user=\"\" ti_srz_status=\"\"/>\n"
    "        <zd_tische ts_id=\"5\" hab_id=\"1\" ti_nr=\"2\" ti_x=\"2\" ti_y=\"0\" ti_hq=\"1\" "
    "ti_sperre=\"1\" "
    "ti_srz=\"1\" ti_srz_user=\"{&quot;passwd&quot;:&quot;x&quot;,&quot;user&quot;:&quot;y&quot;}\" "
    "ti_srz_status=\"ok\"/>\n"
    "      </zd_hallenaufbau>\n"
    "    </zd_halle>\n"
    "  </HalleDaten>\n"
    "  <HalleDaten>\n"
    "    <zd_halle ha_id=\"2\" n_id=\"77\" ha_lokal1=\"Waise\" ha_lokal2=\"\" hab_id=\"3\" hab_bez=\"Alt\">\n"
    "      <zd_hallenaufbau hab_id=\"3\" ha_id=\"2\" hab_bez=\"Alt\" ha_x=\"1\" ha_y=\"1\" ha_url=\"\"/>\n"
    "    </zd_halle>\n"
    "  </HalleDaten>\n"
    "</Ralivo>\n";

} // namespace

TEST_P(HallenAustauschTest, ExportListAndFileFormat) {
    HallenAustausch a(db(), prompt);
    // One row per layout across all halls, with hall and layout name and the table count.
    const std::vector<AustauschZeile> l = a.exportListe();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].text, "Sporthalle Nord - Turnier");
    EXPECT_EQ(l[0].tische, 2);
    EXPECT_EQ(l[2].text, "Waise - Alt");
    // The suggested name is built from the date and the time to the second.
    EXPECT_EQ(HallenAustausch::dateiVorschlag(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))),
              "qz_hallen_20260307_090501.xml");

    const QString pfad = dir.filePath("h.xml");
    // The selection {3, 1} still writes hall 1 first, and unselected layout 2 is left out.
    EXPECT_TRUE(a.exportieren(pfad, {3, 1}));
    // A successful export is reported with a single prompt.
    EXPECT_EQ(prompt.texts(), QStringList{HallenAustausch::kExportFertig});
    EXPECT_EQ(lesen(pfad), kDatei);
}

TEST_P(HallenAustauschTest, ReimportIntoTheSameDatabaseReusesHallAndAddress) {
    const QString pfad = dir.filePath("h.xml");
    ASSERT_TRUE(HallenAustausch(db(), prompt).exportieren(pfad, {1, 3}));
    // laden parses and validates the file; fehler holds the reason when ok is false.
    const HallenDatei datei = HallenAustausch::laden(pfad);
    ASSERT_TRUE(datei.ok) << datei.fehler.toStdString();
    ASSERT_EQ(datei.zeilen.size(), 2u);
    EXPECT_EQ(datei.zeilen[0].text, "Sporthalle Nord - Turnier");
    EXPECT_EQ(datei.zeilen[1].hab_id, 3);

    QStringList live;
    const std::optional<QStringList> status =
        HallenAustausch(db(), prompt).importieren(datei, {1}, [&](const QString& s) { live << s; });
    ASSERT_TRUE(status);
    EXPECT_EQ(*status,
              (QStringList{"Insert Hallenaufbau Turnier", "Insert Tisch Nr. 1", "Insert Tisch Nr. 2"}));
    EXPECT_EQ(live, *status);
    EXPECT_EQ(prompt.lastText(), HallenAustausch::kImportFertig);
    // Address 1 and hall 1 are found and reused, so only the layout and its tables are inserted.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM name"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_halle"), 2);
    // The layout gets the next free key 4, and " importiert" is appended to its name.
    EXPECT_EQ(db().scalar("SELECT hab_bez FROM zd_hallenaufbau WHERE hab_id = 4").toString(),
              "Turnier importiert");
    EXPECT_EQ(db().scalar("SELECT ha_id FROM zd_hallenaufbau WHERE hab_id = 4").toInt(), 1);
    // The tables get keys 6 and 7, after the highest existing key 5.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische WHERE hab_id = 4 AND ts_id IN (6, 7)"), 2);
    // The online status is taken over from the file.
    EXPECT_EQ(db().scalar("SELECT ti_srz_status FROM zd_tische WHERE ts_id = 7").toString(), "ok");

    // The hall without address: translated to 0, so a new hall.
    const std::optional<QStringList> zwei = HallenAustausch(db(), prompt).importieren(datei, {3});
    ASSERT_TRUE(zwei);
    EXPECT_EQ(*zwei, (QStringList{"Insert Halle Waise", "Insert Hallenaufbau Alt"}));
}

TEST_P(HallenAustauschTest, ExportImportIntoAFreshDatabaseExportsTheSameFile) {
    const QString pfad = dir.filePath("h.xml");
    ASSERT_TRUE(HallenAustausch(db(), prompt).exportieren(pfad, {1}));
    // A second, empty database of the same backend.
    TestDatabase frisch(GetParam());
    ScriptPrompt p2(frisch.db());
    const HallenDatei datei = HallenAustausch::laden(pfad);
    const std::optional<QStringList> status = HallenAustausch(frisch.db(), p2).importieren(datei, {1});
    ASSERT_TRUE(status);
    // In an empty database the address and hall are created too, in nesting order.
    EXPECT_EQ(*status,
              (QStringList{"Insert Anschrift Müller, Łukasz", "Insert Halle Sporthalle Nord",
                           "Insert Hallenaufbau Turnier", "Insert Tisch Nr. 1", "Insert Tisch Nr. 2"}));
    const QString zurueck = dir.filePath("z.xml");
    ASSERT_TRUE(HallenAustausch(frisch.db(), p2).exportieren(zurueck, {1}));
    QByteArray erwartet = lesen(pfad);
    // Normalises the expected file: the layout name gets its suffix, and table keys 4 and 5 become
    // 2 and 1, going through placeholder X so the first renaming is not caught by the second.
    erwartet.replace("hab_bez=\"Turnier\"", "hab_bez=\"Turnier importiert\"");
    erwartet.replace("ts_id=\"4\"", "ts_id=\"X\"")
        .replace("ts_id=\"5\"", "ts_id=\"1\"")
        .replace("ts_id=\"X\"", "ts_id=\"2\"");
    // The fresh import gives table number 1 key 1 and number 2 key 2; swapping these in the
    // re-export brings both files to the same key assignment.
    QByteArray ist = lesen(zurueck);
    // Keys are handed out anew in table order.
    EXPECT_EQ(ist.replace("ts_id=\"1\" hab_id=\"1\" ti_nr=\"1\"", "ts_id=\"2\" hab_id=\"1\" ti_nr=\"1\"")
                  .replace("ts_id=\"2\" hab_id=\"1\" ti_nr=\"2\"", "ts_id=\"1\" hab_id=\"1\" ti_nr=\"2\""),
              erwartet);
}

TEST_P(HallenAustauschTest, BadFilesAreRefusedAndChangeNothing) {
    // Copies the valid file with every occurrence of one text replaced.
    auto mit = [](const QByteArray& von, const QByteArray& nach) {
        QByteArray b = kDatei;
        b.replace(von, nach);
        return b;
    };
    const QByteArray tisch1 = "ti_nr=\"1\" ti_x=\"0\" ti_y=\"0\" ti_hq=\"0\"";
    struct Fall {
        const char* name;
        QByteArray bytes;
        QString erste;
    };
    const QString ungueltig = HallenAustausch::kUngueltig;
    const QString geladen = XmlAustausch::kNichtGeladen;
    // Parser failures report kNichtGeladen, and structure or value errors report kUngueltig. The
    // entity case drops the 39-byte XML declaration and puts a DTD in front. The overlapping case
    // moves table 1 onto (2,1), the lower cell of the "längs" table at (2,0). The shared-key case
    // renames every hab_id 3, so two layouts share key 1.
    const std::vector<Fall> faelle = {
        {"empty", "", geladen},
        {"truncated", kDatei.left(300), geladen},
        {"entity", "<!DOCTYPE Ralivo [<!ENTITY x \"y\">]>" + kDatei.mid(39), geladen},
        {"wrong root", mit("Ralivo>", "Andere>"), ungueltig},
        {"no HalleDaten", "<Ralivo><x/></Ralivo>", ungueltig},
        {"missing layout",
         mit("<zd_hallenaufbau hab_id=\"3\" ha_id=\"2\" hab_bez=\"Alt\" ha_x=\"1\" ha_y=\"1\" ha_url=\"\"/>",
             ""),
         ungueltig},
        {"duplicate number", mit("ti_nr=\"2\"", "ti_nr=\"1\""), ungueltig},
        {"table outside", mit(tisch1, "ti_nr=\"1\" ti_x=\"3\" ti_y=\"0\" ti_hq=\"0\""), ungueltig},
        {"overlapping", mit(tisch1, "ti_nr=\"1\" ti_x=\"2\" ti_y=\"1\" ti_hq=\"0\""), ungueltig},
        {"valid line, then an overlapping one",
         mit("<zd_hallenaufbau hab_id=\"3\" ha_id=\"2\" hab_bez=\"Alt\" ha_x=\"1\" ha_y=\"1\" ha_url=\"\"/>",
             "<zd_hallenaufbau hab_id=\"3\" ha_id=\"2\" hab_bez=\"Alt\" ha_x=\"1\" ha_y=\"1\" ha_url=\"\">"
             "<zd_tische ts_id=\"8\" hab_id=\"3\" ti_nr=\"1\" ti_x=\"0\" ti_y=\"0\" ti_hq=\"0\"/>"
             "<zd_tische ts_id=\"9\" hab_id=\"3\" ti_nr=\"2\" ti_x=\"0\" ti_y=\"0\" ti_hq=\"0\"/>"
             "</zd_hallenaufbau>"),
         ungueltig},
        {"huge number", mit("ha_x=\"3\"", "ha_x=\"99999999999999\""), ungueltig},
        {"negative number", mit("ti_x=\"0\"", "ti_x=\"-1\""), ungueltig},
        {"not a number", mit("ha_y=\"2\"", "ha_y=\"2a\""), ungueltig},
        {"raster 101", mit("ha_x=\"3\"", "ha_x=\"101\""), ungueltig},
        {"empty name", mit("ha_lokal1=\"Sporthalle Nord\"", "ha_lokal1=\" \""), ungueltig},
        {"other layout key", mit("ts_id=\"5\" hab_id=\"1\"", "ts_id=\"5\" hab_id=\"2\""), ungueltig},
        {"address key differs", mit("<name n_id=\"1\"", "<name n_id=\"2\""), ungueltig},
        {"shared layout key", mit("hab_id=\"3\"", "hab_id=\"1\""), ungueltig},
        {"long text", mit("konto=\"12345\"", "konto=\"" + QByteArray(41, '1') + "\""), ungueltig},
        {"too long anywhere", mit("ha_lokal2=\"", "ha_lokal2=\"" + QByteArray(256, 'x')), ungueltig},
        {"sperre 3", mit("ti_sperre=\"1\"", "ti_sperre=\"3\""), ungueltig},
        {"table beside layout",
         mit("</zd_halle>\n  </HalleDaten>\n  <HalleDaten>",
             "</zd_halle><zd_tische/>\n  </HalleDaten>\n  <HalleDaten>"),
         ungueltig},
        {"längs needing row 101",
         mit("ha_y=\"2\"", "ha_y=\"100\"").replace("ti_y=\"0\" ti_hq=\"1\"", "ti_y=\"99\" ti_hq=\"1\""),
         ungueltig},
    };
    const QString vorher = dump(db());
    for (const Fall& f : faelle) {
        const QString pfad = dir.filePath("f.xml");
        QFile d(pfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(f.bytes);
        d.close();
        const HallenDatei datei = HallenAustausch::laden(pfad);
        EXPECT_FALSE(datei.ok) << f.name;
        // A refused valid-XML file reports the fixed first line plus exactly one more line.
        const QStringList zeilen = datei.fehler.split('\n');
        EXPECT_EQ(zeilen.first(), f.erste) << f.name;
        if (f.erste == ungueltig) {
            EXPECT_EQ(zeilen.size(), 2) << f.name;
        }
        // A refused file offers no layouts.
        EXPECT_TRUE(datei.zeilen.empty()) << f.name;
    }
    // None of the loads wrote to the database.
    EXPECT_EQ(dump(db()), vorher);
}

TEST_P(HallenAustauschTest, LenientPartsOfOlderFiles) {
    QByteArray b = kDatei;
    // A "längs" table on the last row, no ti_sperre/ti_srz/ha_url, unknown things, UTF-8 with mark.
    b.replace("ti_x=\"2\" ti_y=\"0\" ti_hq=\"1\" ti_sperre=\"1\" ti_srz=\"1\"",
              "ti_x=\"2\" ti_y=\"1\" ti_hq=\"1\" neu=\"x\"");
    b.replace(" ha_url=\"http://127.0.0.1/qzscore\"", "");
    b.replace("<HalleDaten>\n    <name", "<HalleDaten>\n    <zukunft a=\"1\"/>\n    <name");
    // dekodieren turns the bytes into text, which is then re-encoded as UTF-8 behind a byte-order
    // mark that pruefen must accept.
    const QString text = XmlAustausch::dekodieren(b);
    const HallenDatei datei = HallenAustausch::pruefen(XmlAustausch::lesen("\xEF\xBB\xBF" + text.toUtf8()));
    ASSERT_TRUE(datei.ok) << datei.fehler.toStdString();
    // The row count grew from 2 to 3 to fit the lower half.
    EXPECT_EQ(datei.zeilen[0].ha_y, 3);
    ASSERT_TRUE(HallenAustausch(db(), prompt).importieren(datei, {1}));
    EXPECT_EQ(db().scalar("SELECT ha_y FROM zd_hallenaufbau WHERE hab_id = 4").toInt(), 3);
    // Missing attributes import as an empty URL and an unblocked table.
    EXPECT_EQ(db().scalar("SELECT ha_url FROM zd_hallenaufbau WHERE hab_id = 4").toString(), "");
    EXPECT_EQ(db().scalar("SELECT ti_sperre FROM zd_tische WHERE ti_nr = 2 AND hab_id = 4").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT vorname FROM name WHERE n_id = 1").toString(), "Łukasz");
}

TEST_P(HallenAustauschTest, KeyCeilingOrUnknownKeyRollsEverythingBack) {
    const QString pfad = dir.filePath("h.xml");
    ASSERT_TRUE(HallenAustausch(db(), prompt).exportieren(pfad, {1, 3}));
    const HallenDatei datei = HallenAustausch::laden(pfad);
    // Key 9998 leaves one free table key, but layout 1 needs two.
    db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq) VALUES (9998, 2, 1, 0, 0, 0)");
    const QString vorher = dump(db());
    ScriptPrompt p(db());
    // Layout 3 has no tables and imports first, yet it is rolled back when the second table of
    // layout 1 hits the ceiling.
    EXPECT_FALSE(HallenAustausch(db(), p).importieren(datei, {3, 1}));
    // An unknown layout key refuses the whole import, layout 1 included.
    EXPECT_FALSE(HallenAustausch(db(), p).importieren(datei, {1, 42}));
    EXPECT_EQ(p.texts(), (QStringList{"Max. Anzahl an ID für Tabelle:zd_tische erreicht!",
                                      "Hallenaufbau 42 ist in der Datei nicht vorhanden!"}));
    // Neither refused import left any trace.
    EXPECT_EQ(dump(db()), vorher);
}
