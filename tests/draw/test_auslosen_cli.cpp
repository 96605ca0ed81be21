/*
 * Runs the ralivo-cli draw commands end to end on each database backend and checks the
 * tab-separated lines they print. AuslosenCliTest wraps the command line so that each call gets
 * the test database inserted as its second argument; ok() then expects exit code 0, can also check
 * stderr exactly, and returns stdout. Each test first sets up draws with draw-new and their fields
 * with group-auto, group-new or ko-field, then runs draw, place, ko-groups, draw-clear or
 * draw-check. The bad-input test takes a snapshot of five tables with dump() before and after the
 * refused calls, so it proves that refusals (exit 1) and usage errors (exit 2) leave the data
 * unchanged.
 */
#include "DrawFixture.h"

#include "db/Db.h"

#include <QFile>
#include <QRegularExpression>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class AuslosenCliTest : public DrawTest {
  protected:
    // The target goes in at index 1, so the subcommand stays first and its own arguments follow
    // the database. An empty ziel means the fixture's database. args is taken by value, so the
    // caller's list is not changed.
    CliLauf cli(QStringList args, const QString& ziel = {}) {
        args.insert(1, ziel.isEmpty() ? database().url() : ziel);
        return ralivoCli(args);
    }
    // Reads every row of the five tables a draw command can write, each in key order, so two
    // snapshots are equal exactly when nothing changed.
    QStringList dump() {
        QStringList out;
        for (const char* sql :
             {"SELECT * FROM al_conf ORDER BY al_id", "SELECT * FROM al_systemfeld ORDER BY syf_id",
              "SELECT * FROM al_starterfeld ORDER BY stf_id", "SELECT * FROM sb_ergebnisse ORDER BY erg_id",
              "SELECT * FROM amklasse ORDER BY amk_id"})
            out << rows(sql);
        return out;
    }
    // Entry at a position of a draw's group.
    int gruppenId(int al_id, int posnr) {
        // db().count returns the query's single integer, here an amkd_id and not a count. Only
        // group 1 is looked at.
        return db().count(
            "SELECT s.amkd_id FROM al_starterfeld s JOIN al_systemfeld f ON f.syf_id = s.syf_id WHERE "
            "f.al_id = :a AND f.grnr = 1 AND s.posnr = :p",
            {{":a", al_id}, {":p", posnr}});
    }
    // Runs a command that must succeed and returns its stdout.
    QString ok(const QStringList& args, const QString& err = {}) {
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        // A default (null) err skips the stderr check, but an empty non-null string such as ""
        // requires stderr to be empty.
        if (!err.isNull()) {
            EXPECT_EQ(r.err.toStdString(), err.toStdString()) << args.join(' ').toStdString();
        }
        return r.out;
    }
};

} // namespace

TEST_P(AuslosenCliTest, DrawPrintsItsLinesAndTheSameSeedGivesTheSameDraw) {
    // Draw 1: round robin over the eight present entries, split into two groups.
    ok({"draw-new", "1", "--typ", "1", "--anzahl", "8", "--anwesend"});
    ok({"group-auto", "1", "2"});
    // Seeds 1-4 in snake order (13, 11 | 10, 9), then the four of club 1 spread over both groups;
    // the club check marks those who do not meet in round 1 (1-4, 2-3).
    const QString linien = "1\t1\t13\tMaier, Vorname13\t2\t1481\t0\t0\t1\n"
                           "1\t2\t9\tIlg, Vorname09\t1\t1333\t0\t3\t4\n"
                           "1\t3\t15\tOtt, Vorname15\t1\t1055\t0\t3\t0\n"
                           "1\t4\t18\tRoth, Vorname18\t1\t1166\t0\t3\t0\n"
                           "2\t1\t11\tKern, Vorname11\t3\t1407\t0\t0\t2\n"
                           "2\t2\t10\tJung, Vorname10\t2\t1370\t0\t0\t3\n"
                           "2\t3\t3\tChrist, Vorname03\t1\t1111\t0\t3\t0\n"
                           "2\t4\t6\tFink, Vorname06\t1\t1222\t0\t3\t0\n";
    // SQLite only: the file is copied before drawing, so the same seed can be replayed on an
    // identical second database. PostgreSQL has no file to copy.
    const QString kopie = database().dir() + "/kopie.sqlite";
    if (!isPg()) {
        ASSERT_TRUE(QFile::copy(database().url(), kopie));
        // The last writes may still stand in the write-ahead log.
        if (QFile::exists(database().url() + "-wal")) {
            ASSERT_TRUE(QFile::copy(database().url() + "-wal", kopie + "-wal"));
        }
    }
    // The seed in use is reported on stderr, and the placements go to stdout.
    EXPECT_EQ(ok({"draw", "1", "--seeding", "2", "--seed", "7"}, "Zufallsstartwert: 7\n"), linien);
    if (!isPg()) {
        // Called directly rather than through cli(), because cli() would put the fixture's URL in
        // front of the copy's.
        const CliLauf r = ralivoCli({"draw", kopie, "1", "--seeding", "2", "--seed", "7"});
        EXPECT_EQ(r.out, linien) << r.err.toStdString();
    }
    // The flagged rows are exactly the five lines of linien whose eighth field is 3, and the 3
    // appears again as the fourth field here.
    EXPECT_EQ(ok({"draw-check", "1"}, ""), "1\t2\t9\t3\tSpieler/Doppel gleicher Verein (1.Spiel) !\n"
                                           "1\t3\t15\t3\tSpieler/Doppel gleicher Verein (1.Spiel) !\n"
                                           "1\t4\t18\t3\tSpieler/Doppel gleicher Verein (1.Spiel) !\n"
                                           "2\t3\t3\t3\tSpieler/Doppel gleicher Verein (1.Spiel) !\n"
                                           "2\t4\t6\t3\tSpieler/Doppel gleicher Verein (1.Spiel) !\n");
    // Cleared and drawn again with the same seed: the same draw.
    ok({"draw-clear", "1"});
    // Drawing is repeatable: the same seed on the same starting lists gives the same lines after a
    // clear.
    EXPECT_EQ(ok({"draw", "1", "--seeding", "2", "--seed", "7"}), linien);

    // Knockout of 8 for 6: byes at 2 and 7, the four best at the partners of the bye rows,
    // the two of club 3 apart from club 3's seed.
    ok({"draw-new", "1", "--typ", "2", "--anzahl", "6"});
    ok({"ko-field", "2", QString::number(kKo8)});
    // The seeds 1 to 4 (last field) end up at positions 1, 8, 5 and 4. Positions 2 and 7 print as
    // bye rows with empty club and rating fields.
    EXPECT_EQ(ok({"draw", "2", "--seeding", "2", "--seed", "7"}, "Zufallsstartwert: 7\n"),
              "1\t1\t13\tMaier, Vorname13\t2\t1481\t0\t0\t1\n"
              "1\t2\t111111\t-------Freilos-------\t\t\t0\t0\t0\n"
              "1\t3\t2\tBauer, Vorname02\t3\t1074\t0\t0\t0\n"
              "1\t4\t10\tJung, Vorname10\t2\t1370\t0\t0\t4\n"
              "1\t5\t11\tKern, Vorname11\t3\t1407\t0\t0\t3\n"
              "1\t6\t5\tEber, Vorname05\t3\t1185\t0\t0\t0\n"
              "1\t7\t111111\t-------Freilos-------\t\t\t0\t0\t0\n"
              "1\t8\t12\tLang, Vorname12\t1\t1444\t0\t0\t2\n");
    // Without --seed a seed is taken and reported.
    ok({"draw-clear", "2"});
    // Without --seed the stdout cannot be predicted, so only the reported seed is checked, as a
    // whole line of digits.
    const CliLauf r = cli({"draw", "2"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QRegularExpression("^Zufallsstartwert: \\d+\n$").match(r.err).hasMatch())
        << r.err.toStdString();
}

TEST_P(AuslosenCliTest, DoublesLinesShowBothPlayersAndClubs) {
    // A doubles draw of two pairs in one group of two, with a placement made by hand before
    // drawing.
    ok({"draw-new", "2", "--typ", "1", "--anzahl", "2"});
    ok({"group-new", "1", "--gr", "2"});
    ok({"place", "1", "1", "2", "assign", "3"});
    // Doubles lines join both names with " - " and both clubs with "/", and give one rating per
    // pair.
    EXPECT_EQ(ok({"draw", "1", "--seeding", "1", "--seed", "1"}),
              "1\t1\t6\tKern, Vorname11 - Lang, Vorname12\t3/1\t2006\t0\t0\t1\n"
              "1\t2\t2\tChrist, Vorname03 - Dorn, Vorname04\t1/2\t2002\t0\t0\t0\n");
}

TEST_P(AuslosenCliTest, GroupWinnersAreSeededAndTheirRunnersUpKeptApart) {
    ok({"draw-new", "1", "--typ", "1", "--anzahl", "12"});
    ok({"group-auto", "1", "4"});
    // Group g holds entries 3g-2 … 3g in place order; winners and runners-up selected.
    db().exec(
        "UPDATE al_starterfeld SET amkd_id = (SELECT 3 * f.grnr - 3 FROM al_systemfeld f WHERE f.syf_id = "
        "al_starterfeld.syf_id) + posnr, platz = posnr, grnr = (SELECT f.grnr FROM al_systemfeld f WHERE "
        "f.syf_id = al_starterfeld.syf_id), auswahl = CASE WHEN posnr <= 2 THEN 1 ELSE 0 END");
    ok({"draw-new", "1", "--typ", "2", "--anzahl", "8"});
    ok({"ko-field", "2", QString::number(kKo8)});
    // altyp holds the al_id of the draw this one depends on, so draw 2 now takes its entries from
    // draw 1.
    db().exec("UPDATE al_conf SET altyp = 1 WHERE al_id = 2");
    const QString out = ok({"ko-groups", "2", "--seed", "3"}, "Zufallsstartwert: 3\n");
    const QStringList z = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(z.size(), 8);
    // an(pos) splits the line of a 1-based position: field 2 is the entry and field 8 the seed
    // rank.
    auto an = [&z](int pos) { return z[pos - 1].split('\t'); };
    // Winners 1, 4, 7, 10 at the partners of the bye rows 2, 7, 6, 3, in group order.
    const std::pair<int, int> sieger[] = {{1, 1}, {8, 4}, {5, 7}, {4, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(an(sieger[i].first)[2].toInt(), sieger[i].second);
        EXPECT_EQ(an(sieger[i].first)[8].toInt(), i + 1);
    }
    // Each runner-up in the other half than his group's winner.
    for (int pos : {2, 3})
        EXPECT_TRUE(an(pos)[2] == "5" || an(pos)[2] == "8") << out.toStdString();
    for (int pos : {6, 7})
        EXPECT_TRUE(an(pos)[2] == "2" || an(pos)[2] == "11") << out.toStdString();
    // Run again: nobody is placed twice, and nobody is seeded in this run.
    QString ohneRang = out;
    // The regex replaces the last field of every line, the rank, with 0. The expected result is
    // the same placement with no seeding at all.
    ohneRang.replace(QRegularExpression("\t\\d+\n"), "\t0\n");
    EXPECT_EQ(ok({"ko-groups", "2", "--seed", "3"}), ohneRang);

    // "Platz 1 nach Q-TTR": 10 (1370), 4 (1148), 1 (1037), 7 (none).
    ok({"draw-clear", "2"});
    const QStringList q =
        ok({"ko-groups", "2", "--by-rating", "--seed", "3"}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(QStringList({q[0].section('\t', 2, 2), q[7].section('\t', 2, 2), q[4].section('\t', 2, 2),
                           q[3].section('\t', 2, 2)}),
              QStringList({"10", "4", "1", "7"}));

    // The dependent check always checks the group.
    EXPECT_EQ(ok({"draw-check", "2", "--items", "8"}), "");
}

TEST_P(AuslosenCliTest, PlaceAndClearPrintThePositions) {
    // A knockout of four for three entries: ko-field sets the one bye.
    ok({"draw-new", "1", "--typ", "2", "--anzahl", "3"});
    ok({"ko-field", "1", QString::number(kKo4)});
    // The bye of a field of 4 for 3 stands at position 2.
    EXPECT_EQ(ok({"place", "1", "1", "1", "assign", "7"}), "1\t1\t7\t0\t0\n1\t2\t111111\t0\t0\n"
                                                           "1\t3\t0\t0\t0\n1\t4\t0\t0\t0\n");
    ok({"place", "1", "1", "3", "assign", "8"});
    // Entries 8 and 7 trade positions 1 and 3. The bye stays at 2.
    EXPECT_EQ(ok({"place", "1", "1", "1", "swap", "1", "3"}), "1\t1\t8\t0\t0\n1\t2\t111111\t0\t0\n"
                                                              "1\t3\t7\t0\t0\n1\t4\t0\t0\t0\n");
    ok({"place", "1", "1", "2", "nobye"});
    EXPECT_EQ(ok({"place", "1", "1", "3", "bye"}), "1\t1\t8\t0\t0\n1\t2\t0\t0\t0\n"
                                                   "1\t3\t111111\t0\t0\n1\t4\t0\t0\t0\n");
    // Removing an entry leaves the bye, which has moved to 3, where it is.
    EXPECT_EQ(ok({"place", "1", "1", "1", "remove"}), "1\t1\t0\t0\t0\n1\t2\t0\t0\t0\n"
                                                      "1\t3\t111111\t0\t0\n1\t4\t0\t0\t0\n");
    ok({"place", "1", "1", "4", "assign", "9"});
    // Clearing empties the entry placed at 4 but keeps the bye at 3.
    EXPECT_EQ(ok({"draw-clear", "1"}), "1\t1\t0\t0\t0\n1\t2\t0\t0\t0\n1\t3\t111111\t0\t0\n1\t4\t0\t0\t0\n");

    // Round robin: lock with its matches, out of competition, clear one group.
    ok({"draw-new", "1", "--typ", "1", "--anzahl", "4"});
    ok({"group-new", "2", "--gr", "4"});
    ok({"draw", "2", "--seed", "1"});
    ok({"draw-active", "2", "1"});
    EXPECT_EQ(ok({"place", "2", "1", "2", "lock"}).section('\n', 1, 1).section('\t', 0, 3),
              "1\t2\t" + QString::number(gruppenId(2, 2)) + "\t1");
    const QString status = "SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = :s";
    // A group of four has six matches. Locking one entry marks his three with status 5 and sets
    // fstat on his amklasse row, and unlocking puts all six back to status 0 and fstat back to 0.
    EXPECT_EQ(db().count(status, {{":f", syf(2)}, {":s", 5}}), 3);
    EXPECT_EQ(db().count("SELECT fstat FROM amklasse WHERE amk_id = :a", {{":a", gruppenId(2, 2)}}), 1);
    ok({"place", "2", "1", "2", "unlock"});
    EXPECT_EQ(db().count(status, {{":f", syf(2)}, {":s", 0}}), 6);
    EXPECT_EQ(db().count("SELECT fstat FROM amklasse WHERE amk_id = :a", {{":a", gruppenId(2, 2)}}), 0);
    // Out of competition is shown as 2 in the fourth field of position 3's line.
    EXPECT_EQ(ok({"place", "2", "1", "3", "out"}).section('\n', 2, 2).section('\t', 3, 3), "2");
    ok({"place", "2", "1", "3", "in"});
    ok({"draw-active", "2", "0"});
    // Clearing only group 1 needs the draw inactive. All four positions come back with entry 0 and
    // fourth field 0.
    const QString leer = ok({"draw-clear", "2", "1"});
    EXPECT_EQ(leer.count('\n'), 4);
    for (const QString& z : leer.split('\n', Qt::SkipEmptyParts))
        EXPECT_EQ(z.section('\t', 2, 3), "0\t0") << z.toStdString();
}

TEST_P(AuslosenCliTest, CheckLabelsNamePlayersActiveInOtherClasses) {
    // A second class with competition 4 whose entries 21 to 23 belong to registrations 1 to 3.
    // Entry 23 has fstat 1.
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (3, 1, 'Senioren')");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (4, 3, 'Senioren A', 1)");
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, fstat) VALUES (21, 1, 4, 0), (22, 2, 4, 0), "
              "(23, 3, 4, 1)");
    // Draw 1 on competition 4 places all three in its single group, and draw 2 on competition 1
    // places registration 2's entry.
    ok({"draw-new", "4", "--typ", "1", "--bez", "Vorrunde"});
    ok({"group-new", "1", "--gr", "3"});
    ok({"place", "1", "1", "1", "assign", "21"});
    ok({"place", "1", "1", "2", "assign", "22"});
    ok({"place", "1", "1", "3", "assign", "23"});
    // Doubles of another class do not count: the pair's class is the draw's own.
    ok({"draw-new", "1", "--typ", "1", "--anzahl", "2"});
    ok({"group-new", "2", "--gr", "2"});
    ok({"place", "2", "1", "1", "assign", "2"});
    EXPECT_EQ(ok({"draw-check", "2"}),
              "Spieler aus Starterliste in anderen Auslosungen aktiv!\tVorname01 Adler\t"
              "Senioren A Vorrunde\n"
              "Spieler in Auslosung in anderen Auslosungen aktiv!\tVorname02 Bauer\t"
              "Senioren A Vorrunde\n");
}

TEST_P(AuslosenCliTest, BadInputIsRefusedInGermanAndChangesNothing) {
    // Draw 1: active drawn round robin. Draw 2: drawn knockout. Draw 3: Swiss on the doubles. Draw
    // 4: round robin without fields. Draw 9 does not exist.
    ok({"draw-new", "1", "--typ", "1", "--anzahl", "8", "--anwesend"});
    ok({"group-auto", "1", "2"});
    ok({"draw", "1", "--seed", "7"});
    ok({"draw-active", "1", "1"});
    ok({"draw-new", "1", "--typ", "2", "--anzahl", "6"});
    ok({"ko-field", "2", QString::number(kKo8)});
    ok({"draw", "2", "--seed", "7"});
    ok({"draw-new", "2", "--typ", "3", "--anzahl", "4"});
    ok({"draw-new", "1", "--typ", "1"});
    // A match of group 1, position 1, in result entry.
    db().exec(
        "UPDATE sb_ergebnisse SET status = 33 WHERE erg_id = (SELECT MIN(e.erg_id) FROM sb_ergebnisse e JOIN "
        "al_systemfeld f ON f.syf_id = e.syf_id WHERE f.al_id = 1 AND f.grnr = 1 AND (e.sp1 = 1 OR e.sp2 = "
        "1))");
    const QString aktiv = "Die Auslosung ist aktiv, die Startfelder können nicht geändert werden!";
    // Each case must exit with code 1, print the message plus a newline on stderr and print
    // nothing on stdout.
    struct Case {
        QStringList args;
        QString message;
    };
    // assign 1 fails because entry 1 is already placed in active draw 1. Entry 2 is unplaced but
    // may only go to a free position while active. For draw 2, item 8 is refused and reported even
    // though 7 before it is allowed, while the dependent draw in another test accepts 8.
    const Case cases[] = {
        {{"draw", "9"}, "Auslosung nicht vorhanden: 9"},
        {{"draw", "3"}, "Nur für Ranglisten- und KO-Auslosungen möglich!"},
        {{"draw", "4"}, "Die Auslosung hat noch keine Startfelder!"},
        {{"draw", "1"}, aktiv},
        {{"draw", "2", "--seeding", "6"}, "Ungültiger Wert für Setzen nach Q-TTR: 6 (erlaubt 0 bis 5)"},
        {{"ko-groups", "1"}, "Nur für KO-Auslosungen möglich!"},
        {{"ko-groups", "2"}, "Die Auslosung hängt von keiner anderen Auslosung ab!"},
        {{"ko-groups", "8"}, "Auslosung nicht vorhanden: 8"},
        {{"place", "2", "1", "9", "remove"}, "Startfeld nicht vorhanden: Gruppe 1, Position 9"},
        {{"place", "2", "2", "1", "remove"}, "Startfeld nicht vorhanden: Gruppe 2, Position 1"},
        {{"place", "2", "1", "3", "assign", "13"},
         "Teilnehmer steht nicht in der Liste der nicht gesetzten "
         "Teilnehmer: 13"},
        {{"place", "2", "1", "3", "assign", "99"},
         "Teilnehmer steht nicht in der Liste der nicht gesetzten "
         "Teilnehmer: 99"},
        {{"place", "1", "1", "1", "assign", "1"},
         "Teilnehmer steht nicht in der Liste der nicht gesetzten "
         "Teilnehmer: 1"},
        {{"place", "1", "1", "1", "assign", "2"},
         "Die Auslosung ist aktiv, es kann nur ein freies Startfeld besetzt werden!"},
        {{"place", "1", "1", "1", "remove"}, aktiv},
        {{"place", "1", "1", "1", "swap", "2", "1"}, aktiv},
        {{"place", "1", "1", "1", "bye"}, "Nur für KO-Auslosungen möglich!"},
        {{"place", "2", "1", "1", "lock"}, "Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!"},
        {{"place", "2", "1", "1", "out"}, "Nur für Ranglisten-Auslosungen möglich!"},
        {{"place", "1", "1", "1", "lock"},
         "Die Spieler\\in kann nicht gesperrt werden, da noch aktiv im Einsatz!"},
        {{"place", "1", "1", "1", "out"},
         "Die Spieler\\in kann nicht in außer Konkurrenz gesetzt werden, da noch aktiv im Einsatz!"},
        {{"place", "1", "1", "1", "unlock"}, "Der Spieler ist nicht gesperrt!"},
        {{"place", "4", "1", "1", "remove"}, "Die Auslosung hat noch keine Startfelder!"},
        {{"draw-clear", "2", "1"}, "Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!"},
        {{"draw-clear", "1"}, aktiv},
        {{"draw-clear", "1", "1"}, aktiv},
        {{"draw-clear", "3", "2"}, "Gruppe nicht vorhanden: 2"},
        {{"draw-check", "2", "--items", "1"}, "Prüfkriterium nicht wählbar: 1"},
        {{"draw-check", "2", "--items", "7,8"}, "Prüfkriterium nicht wählbar: 8"},
        {{"draw-check", "3"}, "Nur für Ranglisten- und KO-Auslosungen möglich!"},
        {{"draw-check", "4"}, "Die Auslosung hat noch keine Startfelder!"},
        {{"draw-check", "9"}, "Auslosung nicht vorhanden: 9"},
    };
    // The snapshot proves that no refused call wrote anything.
    const QStringList vorher = dump();
    for (const Case& c : cases) {
        const CliLauf r = cli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), (c.message + "\n").toStdString()) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(dump().join('\n').toStdString(), vorher.join('\n').toStdString());

    // Malformed calls (non-numeric values, unknown action, missing or extra arguments) must exit
    // with code 2 and print the usage text.
    for (const QStringList& args :
         {QStringList{"draw", "1", "--raster", "3"}, QStringList{"draw", "1", "--seed", "x"},
          QStringList{"draw", "1", "--seeding", "eins"}, QStringList{"draw", "x"},
          QStringList{"ko-groups", "2", "3"}, QStringList{"place", "1", "1", "1", "springen"},
          QStringList{"place", "1", "1", "1", "assign"}, QStringList{"place", "1", "1", "1", "swap", "1"},
          QStringList{"place", "1", "1", "1", "remove", "2"}, QStringList{"draw-clear", "1", "1", "2"},
          QStringList{"draw-check", "1", "--items", "a"}}) {
        const CliLauf w = cli(args);
        EXPECT_EQ(w.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(w.err.contains("Aufruf: ralivo-cli")) << args.join(' ').toStdString();
    }
    EXPECT_EQ(dump().join('\n').toStdString(), vorher.join('\n').toStdString());
}

// Instantiates every TEST_P of this suite for each backend the macro lists.
RALIVO_BACKENDS(AuslosenCliTest);
