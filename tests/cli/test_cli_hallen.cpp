/*
 * Tests the hall, layout and table subcommands of ralivo-cli on the BackendTest backends. Each
 * test starts from one address, one hall, one 10 × 5 layout and two tables inserted in SetUp.
 * cli() adds the database URL after the subcommand, and lines() expects a clean success and splits
 * stdout into its non-empty lines. dump() renders the hall tables, name and sb_optionen as text so
 * refusals can be shown to change nothing. Files written or read by the picture, export and import
 * commands live in the fixture's temporary folder.
 */
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

using Result = CliLauf;

// Address 1 Meier; hall 1 with layout 1 "Turnier" (10 × 5): table 1 at (0,0), table 2 "längs"
// at (3,1), blocked.
class CliHallenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO name (n_id, name, vorname, strasse, plz, ort) VALUES "
                  "(1, 'Meier', 'Eva', 'Weg 1', '50667', 'Köln')");
        // The hall's first local name contains a tab, which the halls output shows as a space.
        db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (1, 1, 'Halle\tA', 'B')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) VALUES "
                  "(1, 1, 'Turnier', 10, 5, '')");
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (1, 1, 1, 0, 0, 0, 0, 0, '', '')");
        // Table 2 has ti_hq and ti_sperre set; these are the lengthwise and blocked flags the
        // class comment describes.
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (2, 1, 2, 3, 1, 1, 1, 0, '', '')");
    }
    Result cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    QStringList lines(const QStringList& args) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        // Empty lines are dropped, so a command that prints nothing yields an empty list.
        return r.out.split('\n', Qt::SkipEmptyParts);
    }
    QString dump() {
        QStringList out;
        // Rows are ordered by their first column, prefixed with the table name and joined with |.
        for (const char* t : {"zd_halle", "zd_hallenaufbau", "zd_tische", "name", "sb_optionen"}) {
            Query q = db().prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t));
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
    QTemporaryDir dir;
};
RALIVO_BACKENDS(CliHallenTest);

} // namespace

TEST_P(CliHallenTest, CreatingCommandsPrintTheNewKey) {
    // hall-add takes the address key and a name and prints the new hall key 2. layout-add and
    // table-set print their new keys the same way.
    EXPECT_EQ(lines({"hall-add", "1", "Halle Neu"}), QStringList{"2"});
    EXPECT_EQ(lines({"hall-change", "2", "1", "Halle Neu", "Zweit"}), QStringList{});
    EXPECT_EQ(lines({"layout-add", "2", "Klein", "3", "2", "http://127.0.0.1/x"}), QStringList{"2"});
    EXPECT_EQ(lines({"layout-change", "2", "Klein", "4", "2"}), QStringList{});
    // Places table number 7 at (0,0) of layout 2 lengthwise; it gets key 3.
    EXPECT_EQ(lines({"table-set", "2", "0", "0", "7", "laengs"}), QStringList{"3"});
    EXPECT_EQ(lines({"table-online", "3", "on", "tisch", "pw"}), QStringList{});
    EXPECT_EQ(lines({"table-lock", "3"}), QStringList{});
    // Each hall line is followed by its layouts and their tables. The last aufbau field matches
    // the table count: 2 for layout 1 and 1 for layout 2.
    const QStringList halls = lines({"halls"});
    EXPECT_EQ(halls, (QStringList{"halle\t1\tHalle A\tB\t1\tMeier\tEva\tWeg 1\t50667\tKöln",
                                  "aufbau\t1\t1\tTurnier\t10\t5\t\t2", "tisch\t1\t1\t1\t0\t0\t0\t0\t0\t",
                                  "tisch\t2\t1\t2\t3\t1\t1\t1\t0\t",
                                  "halle\t2\tHalle Neu\tZweit\t1\tMeier\tEva\tWeg 1\t50667\tKöln",
                                  "aufbau\t2\t2\tKlein\t4\t2\t\t1", "tisch\t3\t2\t7\t0\t0\t1\t1\t1\ttisch"}));
    // Without credentials the stored ones stay.
    EXPECT_EQ(lines({"table-online", "3", "off"}), QStringList{});
    EXPECT_EQ(lines({"table-unlock", "3"}), QStringList{});
    // After off and unlock, the two flags before the last field read 0, while the user name tisch
    // stays.
    EXPECT_EQ(lines({"halls"}).last(), "tisch\t3\t2\t7\t0\t0\t1\t0\t0\ttisch");
    EXPECT_EQ(lines({"table-delete", "3"}), QStringList{});
    EXPECT_EQ(lines({"layout-delete", "2"}), QStringList{});
    EXPECT_EQ(lines({"hall-delete", "2"}), QStringList{});
    // Removal goes in reverse order, table then layout then hall, which leaves hall 1's four
    // lines.
    EXPECT_EQ(lines({"halls"}).size(), 4);
}

TEST_P(CliHallenTest, RasterAndPicture) {
    // One line per row y and one field per column x. Table 1 sits at (0,0), and table 2,
    // lengthwise at (3,1), covers column 3 of rows 1 and 2.
    EXPECT_EQ(lines({"hall-raster", "1"}),
              (QStringList{"1/gruen\t-\t-\t-\t-\t-\t-\t-\t-\t-", "-\t-\t-\t2/maroon\t-\t-\t-\t-\t-\t-",
                           "-\t-\t-\t2/maroon\t-\t-\t-\t-\t-\t-", "-\t-\t-\t-\t-\t-\t-\t-\t-\t-",
                           "-\t-\t-\t-\t-\t-\t-\t-\t-\t-"}));
    // The picture is 500 × 300 pixels. Table 1 is drawn at (18,26), 14 wide and 8 high, and table
    // 2 turned to 8 × 14.
    const QStringList bild{"bild\t500\t300\t50\t60\t14\t8\t8", "tisch\t1\t18\t26\t14\t8\tblau\t23\t13\tweiss",
                           "tisch\t2\t171\t113\t8\t14\tgrau\t176\t100\tweiss"};
    EXPECT_EQ(lines({"hall-picture", "1"}), bild);
    const QString png = dir.filePath("b.png");
    // --png also writes the image while printing the same lines.
    EXPECT_EQ(lines({"hall-picture", "1", "--png", png}), bild);
    const QImage i(png);
    ASSERT_EQ(i.size(), QSize(500, 300));
    // Pixel (1,1) is the grey background, and (20,27) lies inside table 1's rectangle, which is
    // drawn blue.
    EXPECT_EQ(QColor(i.pixel(1, 1)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor(i.pixel(20, 27)), QColor(0, 0, 0xFF));
}

TEST_P(CliHallenTest, ExportAndImport) {
    const QString datei = dir.filePath("h.xml");
    // Export lists each layout as key, hall and layout name and table count, then prints a closing
    // message.
    EXPECT_EQ(lines({"hall-export", datei}),
              (QStringList{"1\tHalle A - Turnier\t2",
                           "Die XML-Export-Datei mit HALLEN für Ralivo wurde erstellt."}));
    EXPECT_EQ(lines({"hall-import", datei, "--list"}), QStringList{"1\tHalle A - Turnier"});
    // Importing layout 1 inserts a copy with its two tables. The copy, key 2, gets importiert
    // appended to its name.
    EXPECT_EQ(lines({"hall-import", datei, "1"}),
              (QStringList{"Insert Hallenaufbau Turnier", "Insert Tisch Nr. 1", "Insert Tisch Nr. 2",
                           "Der Import der Sporthallen für den Ralivo ist durchgeführt."}));
    EXPECT_EQ(db().scalar("SELECT hab_bez FROM zd_hallenaufbau WHERE hab_id = 2").toString(),
              "Turnier importiert");
}

TEST_P(CliHallenTest, RefusalsChangeNothing) {
    // A well-formed XML file without hall data, used for the last refusal.
    QFile kaputt(dir.filePath("k.xml"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("<Ralivo><HalleDaten/></Ralivo>");
    kaputt.close();
    struct Fall {
        QStringList args;
        QString err;
    };
    // Y 2 would cut off table 2, which covers rows 1 and 2, so Y must be at least 3. (3,2) is that
    // table's second cell. A lengthwise table at y 4 of a five-row layout would need a sixth row.
    const std::vector<Fall> faelle = {
        {{"hall-add", "5", "X"}, "Es ist eine Eingabe im Feld Anschrift erforderlich."},
        {{"hall-change", "9", "1", "X"}, "Halle nicht vorhanden: 9"},
        {{"hall-delete", "1"}, "Halle kann nicht gelöscht werden, da diese noch Tischaufbauten besitzt!"},
        {{"layout-add", "9", "X", "1", "1"}, "Halle nicht vorhanden: 9"},
        {{"layout-add", "1", "X", "0", "1"}, "Raster X muss zwischen 1 und 100 liegen!"},
        {{"layout-change", "1", "T", "10", "2"},
         "Raster Y kann nicht kleiner als 3 sein, da dort noch Tische stehen!"},
        {{"layout-delete", "1"},
         "Hallenaufbau kann nicht gelöscht werden, da diese noch Tische aufgebaut sind!"},
        {{"layout-delete", "8"}, "Hallenaufbau nicht vorhanden: 8"},
        {{"table-set", "1", "3", "2", "5"}, "Auf diesem Rasterfeld steht bereits Tisch 2!"},
        {{"table-set", "1", "9", "4", "5", "laengs"},
         "Ein längs ausgerichteter Tisch hat hier keinen Platz!"},
        {{"table-delete", "7"}, "Tisch nicht vorhanden: 7"},
        {{"hall-export", dir.filePath("y.xml"), "4"}, "Hallenaufbau nicht vorhanden: 4"},
        {{"hall-import", dir.filePath("fehlt.xml")}, "XML-Datei konnte nicht geladen werden!"},
        {{"hall-import", kaputt.fileName()}, "Die XML-Datei enthält keine gültigen Hallendaten!"},
    };
    const QString vorher = dump();
    for (const Fall& f : faelle) {
        const Result r = cli(f.args);
        EXPECT_EQ(r.code, 1) << f.args.join(' ').toStdString();
        // Only the first line of stderr is compared.
        EXPECT_EQ(r.err.split('\n').first(), f.err) << f.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << f.args.join(' ').toStdString();
    }
    EXPECT_EQ(dump(), vorher);
    // The refused export must not leave a file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("y.xml")));
    // Argument errors with exit code 2: too few table-set arguments, an unknown on/off word, an
    // orientation other than laengs and a non-numeric key.
    for (const QStringList& falsch :
         {QStringList{"table-set", "1", "0", "0"}, QStringList{"table-online", "1", "an"},
          QStringList{"table-set", "1", "1", "1", "5", "quer"}, QStringList{"hall-delete", "x"}})
        EXPECT_EQ(cli(falsch).code, 2) << falsch.join(' ').toStdString();
}

TEST_P(CliHallenTest, ExportWithoutLayoutsIsRefused) {
    // With all layouts gone, export refuses and writes no file, so importing that path fails too.
    db().exec("DELETE FROM zd_tische");
    db().exec("DELETE FROM zd_hallenaufbau");
    const Result r = cli({"hall-export", dir.filePath("h.xml")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Es ist kein Hallenaufbau vorhanden!\n");
    const Result i = cli({"hall-import", dir.filePath("h.xml"), "3"});
    EXPECT_EQ(i.code, 1);
}
