/*
 * Drives the command-line program against each database backend and checks its stdout lines, exit
 * codes and stderr messages for umpire and handicap commands. The fixture seeds one tournament in
 * SetUp, and each test then calls the program through cli(), which puts the database URL right
 * after the command name. lines() serves commands that must succeed, and refused() serves commands
 * that must fail, comparing a dump() of seven tables before and after the call. liga() builds the
 * handicap grid that three of the tests share.
 */
#include "centraldata/CentralFixture.h"
#include "db/Dialect.h"
#include "support/TestSupport.h"

// Lets gtest print a failed QStringList comparison as bracketed items, so item boundaries and
// empty items stay visible.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join("] [").toStdString() << ']';
}

using namespace ralivo;
using namespace ralivo::test;

namespace {

using Result = CliLauf;

// Tournament 1 with layout 10 (hall "Zentrum", tables 101 nr 1, 102 nr 2), competitions
// 1 "Herren" and 2 "Damen"; addresses 1 Meier Eva (with a tab in her street), 2 Kasse Karl.
// Handicap tournament 1 "Liga" with levels A, B, C bound to class 1; competition 3 doubles.
class CliZentralTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A backend skipped in BackendTest::SetUp gets no seed data.
        if (IsSkipped())
            return;
        db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Cup')");
        // The tab in the first name lets the tests check that umpire lines print it as a space,
        // while refusal messages keep it.
        zentral::anschrift(db(), 1, "Meier", "Eva\tMaria", "Bonn");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        db().exec("INSERT INTO zd_halle (ha_id, ha_lokal1) VALUES (1, 'Zentrum')");
        db().exec(
            "INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y) VALUES (10, 1, 'A', 5, 5)");
        // Layout 10 holds tables 101 and 102 with numbers 1 and 2, and umpire-options names each
        // one by number, hall and layout label.
        db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y) VALUES (101, 10, 1, 0, 0), "
                  "(102, 10, 2, 1, 0)");
        // Binding layout 10 to tournament 1 is what makes its tables count as the tournament's
        // tables in the --tables checks.
        db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 10)");
        db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez, vg_id) VALUES (1, 1, 'Offen', 1)");
        // Competition 3 is the only one with typ 2, and the doubles rows in HandicapApplyAndPair
        // use it.
        db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren', 1), "
                  "(2, 1, 'Damen', 1), (3, 1, 'Doppel', 2)");
    }
    Result cli(QStringList args) {
        // The URL goes at index 1, right after the command name, so callers pass only the command
        // and its own arguments.
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    QStringList lines(const QStringList& args) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        // Empty lines are dropped, so a command that prints nothing yields an empty list, which
        // the isEmpty checks rely on.
        return r.out.split('\n', Qt::SkipEmptyParts);
    }
    // A refusal: its message alone on stderr, nothing on stdout, nothing changed.
    void refused(const QStringList& args, const QString& message, int code = 1) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QString vorher = dump();
        const Result r = cli(args);
        EXPECT_EQ(r.code, code);
        EXPECT_EQ(r.out, "");
        // Only exit code 1 has its message compared; for exit code 2 the stderr text is not
        // checked, and callers pass "" as the message.
        if (code == 1)
            EXPECT_EQ(r.err, message + "\n");
        // Whether anything changed is judged only on the seven tables that dump() reads.
        EXPECT_EQ(dump(), vorher);
    }
    QString dump() {
        QStringList out;
        // Each table's rows become lines of cells joined by '|', sorted so the backend's row order
        // does not matter, with the table name placed before them.
        for (const char* t : {"am_sr", "sb_optionen", "vg_turnier", "vg_klasse", "vg_punktwert", "amdoppel",
                              "sb_ergebnisse"}) {
            Query q = db().prepare(QString("SELECT * FROM %1").arg(Dialect::quote(t)));
            q.exec();
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                // The column count is not looked up: cells are read until the value at an index is
                // invalid, at most 30.
                for (int i = 0; i < 30 && q.value(i).isValid(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join('|');
            }
            rows.sort();
            out << t << rows;
        }
        return out.join('\n');
    }
    void liga() {
        // Creates handicap tournament 1 with levels A, B and C, then sets A–B to 2, C–B to 2 and
        // A–C to 4. The second call names C by its id #70103 instead of its label. handicap-show
        // later lists the grid as symmetric, so one call fills both directions.
        ASSERT_EQ(lines({"handicap-new", "Liga"}), QStringList{"1"});
        for (const char* n : {"A", "B", "C"})
            ASSERT_EQ(cli({"handicap-level-add", "1", n}).code, 0);
        ASSERT_EQ(cli({"handicap-set", "1", "A", "B", "2"}).code, 0);
        ASSERT_EQ(cli({"handicap-set", "1", "#70103", "B", "2"}).code, 0);
        ASSERT_EQ(cli({"handicap-set", "1", "A", "C", "4"}).code, 0);
    }
};
RALIVO_BACKENDS(CliZentralTest);

} // namespace

TEST_P(CliZentralTest, UmpireCommandsPrintTheirLines) {
    // Tables come first, then competitions sorted by name (Damen, Doppel, Herren) rather than by
    // id.
    EXPECT_EQ(lines({"umpire-options", "1"}),
              (QStringList{"tisch\t101\t1 - Zentrum - A", "tisch\t102\t2 - Zentrum - A",
                           "konkurrenz\t2\tDamen", "konkurrenz\t3\tDoppel", "konkurrenz\t1\tHerren"}));
    // The tables are given as 102,101, and umpires lists them back as 101,102.
    EXPECT_EQ(lines({"umpire-add", "1", "1", "--srti", "1", "--tables", "102,101", "--competitions", "3"}),
              QStringList{"1"});
    EXPECT_EQ(lines({"umpire-add", "1", "2", "--status", "0"}), QStringList{"2"});
    // The flags follow the names in the order --srti, --srkn, --status. Umpire 2, added with
    // --status 0, shows 0 where umpire 1 shows 1, and the umpire-change below turns umpire 1's
    // second flag from 0 to 1.
    EXPECT_EQ(lines({"umpires", "1"}),
              (QStringList{"1\tMeier\tEva Maria\t1\t0\t1\t0\t101,102\t3", "2\tKasse\tKarl\t0\t0\t0\t0\t\t"}));
    // Options not given keep their values; an empty list empties it.
    EXPECT_TRUE(lines({"umpire-change", "1", "--srkn", "1", "--tables", ""}).isEmpty());
    // --srti, --status and the competitions keep their values, while the emptied table list leaves
    // the tables column blank.
    EXPECT_EQ(lines({"umpires", "1"})[0], "1\tMeier\tEva Maria\t1\t1\t1\t0\t\t3");
    EXPECT_TRUE(lines({"umpire-activate", "2"}).isEmpty());
    // Both umpires are deactivated in one call, so both rows end with status 0.
    EXPECT_TRUE(lines({"umpire-deactivate", "1", "2"}).isEmpty());
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM am_sr WHERE status = 0"), 2);
    EXPECT_TRUE(lines({"umpire-delete", "2"}).isEmpty());
    EXPECT_EQ(lines({"umpires", "1"}).size(), 1);
}

TEST_P(CliZentralTest, UmpireRefusalsChangeNothing) {
    ASSERT_EQ(lines({"umpire-add", "1", "1"}), QStringList{"1"});
    // Making umpire 1 the referee of a result is what blocks its deletion below.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, sr_id, sr_typ, status) VALUES (1, 1, 1, 4)");
    refused({"umpires", "7"}, "Das Turnier mit der Nummer 7 ist nicht vorhanden.");
    refused({"umpire-add", "7", "1"}, "Das Turnier mit der Nummer 7 ist nicht vorhanden.");
    refused({"umpire-add", "1", "0"}, "Es ist eine Eingabe im Feld Schiedsrichter erforderlich.");
    // The message quotes the name as stored, tab included.
    refused({"umpire-add", "1", "1"},
            "Schiedsrichter Eva\tMaria Meier ist bei diesem Turnier bereits vorhanden!");
    refused({"umpire-add", "1", "2", "--tables", "999"},
            "Tisch 999 gehört zu keiner Sporthalle des Turniers!");
    refused({"umpire-add", "1", "2", "--competitions", "1,8"}, "Konkurrenz 8 gehört nicht zum Turnier!");
    refused({"umpire-change", "5", "--status", "0"}, "Schiedsrichter nicht vorhanden: 5");
    refused({"umpire-delete", "1"}, "Schiedsrichter kann nicht gelöscht werden, da bei Spiel eingesetzt!");
    // One unknown id refuses the whole call, so umpire 1 also stays active.
    refused({"umpire-deactivate", "1", "5"}, "Schiedsrichter nicht vorhanden: 5");
    // Malformed options and a missing argument end with exit code 2.
    refused({"umpire-add", "1", "2", "--srti", "2"}, "", 2);
    refused({"umpire-add", "1", "2", "--tables", "1,x"}, "", 2);
    refused({"umpire-activate"}, "", 2);
}

TEST_P(CliZentralTest, HandicapShowAndValues) {
    liga();
    // A new handicap tournament shows "Höchster Spieler" as its doubles rule until handicap-change
    // sets another.
    EXPECT_EQ(lines({"handicaps"}), QStringList{"1\tLiga\tHöchster Spieler"});
    EXPECT_TRUE(lines({"handicap-change", "1", "Liga 2", "--doppel", "mittelwert"}).isEmpty());
    EXPECT_EQ(lines({"handicap-show", "1"}),
              (QStringList{"vorgabeturnier\t1\tLiga 2\tMittelwert", "klasse\t70101\t70101\tA",
                           "klasse\t70102\t70102\tB", "klasse\t70103\t70103\tC", "raster\tA\tB\tC",
                           "A\t0\t2\t4", "B\t2\t0\t2", "C\t4\t2\t0"}));
    // Swapping the levels flips the sign of the first field (A,C gives -4, C,A gives 4) and turns
    // the second field from 2 to 1, while the third stays 4. #70101 names level A by its id.
    EXPECT_EQ(lines({"handicap", "1", "A", "C"}), QStringList{"-4\t2\t4"});
    EXPECT_EQ(lines({"handicap", "1", "C", "#70101"}), QStringList{"4\t1\t4"});
    EXPECT_EQ(lines({"handicap", "1", "B", "B"}), QStringList{"0\t0\t0"});
    // "-" as a level gives 0 0 0, as equal levels do, while "-X" below is refused as an unknown
    // level.
    EXPECT_EQ(lines({"handicap", "1", "-", "B"}), QStringList{"0\t0\t0"});

    // Moving C up gives the order A, C, B that the grid below shows.
    EXPECT_TRUE(lines({"handicap-level-move", "70103", "hoeher"}).isEmpty());
    // Removes only the A→B row. B→A still shows 2, so each direction is stored in its own row, and
    // a missing row prints "-".
    db().exec("DELETE FROM vg_punktwert WHERE vg_klid1 = 70101 AND vg_klid2 = 70102");
    // mid(4) skips the tournament line and the three klasse lines.
    EXPECT_EQ(lines({"handicap-show", "1"}).mid(4),
              (QStringList{"raster\tA\tC\tB", "A\t0\t4\t-", "C\t4\t0\t2", "B\t2\t2\t0"}));
    // A new level gets the next id after 70103.
    EXPECT_EQ(lines({"handicap-level-add", "1", "D"}), QStringList{"70104"});
    EXPECT_TRUE(lines({"handicap-level-rename", "70104", "Dora"}).isEmpty());
    EXPECT_TRUE(lines({"handicap-level-delete", "70104"}).isEmpty());
    EXPECT_EQ(lines({"handicap-new", "Zwei", "--doppel", "hoechster"}), QStringList{"2"});
    EXPECT_TRUE(lines({"handicap-delete", "2"}).isEmpty());
    EXPECT_EQ(lines({"handicaps"}).size(), 1);
}

TEST_P(CliZentralTest, HandicapApplyAndPair) {
    liga();
    // Player 1 is level A and player 2 is level C in competition 1. In the doubles competition 3
    // they are B and C, while the pair row itself carries level 0.
    db().exec(
        "INSERT INTO amklasse (amk_id, am_id, kn_id, vg_klid) VALUES (1, 1, 1, 70101), (2, 2, 1, 70103), "
        "(11, 1, 3, 70102), (12, 2, 3, 70103)");
    db().exec("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2, vg_klid) VALUES (1, 3, 1, 2, 0)");
    db().exec("INSERT INTO al_conf (al_id, kn_id) VALUES (1, 1)");
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    // The expected values below fit starting position 1 holding the level-A player and position 2
    // holding the level-C player.
    db().exec(
        "INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, 1), (2, 1, 2, 2)");
    db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp1, sp2, status) VALUES (3, 1, 1, 2, 0), "
              "(1, 1, 2, 1, 2), (2, 1, 1, 2, 22)");
    // Lines come in result-id order. Result 1, with the C player as sp1, gets 4. Result 3, with
    // the players the other way round, gets -4. Result 2, with status 22, gets 0.
    EXPECT_EQ(lines({"handicap-apply", "1"}), (QStringList{"1\t2\t4", "2\t22\t0", "3\t0\t-4"}));
    // The pair gets B both under the default rule and after the switch to mittelwert below.
    EXPECT_EQ(lines({"handicap-pair", "1"}), QStringList{"1\t70102\tB"});
    EXPECT_TRUE(lines({"handicap-change", "1", "Liga", "--doppel", "mittelwert"}).isEmpty());
    EXPECT_EQ(lines({"handicap-pair", "1"}), QStringList{"1\t70102\tB"});
}

TEST_P(CliZentralTest, HandicapRefusalsChangeNothing) {
    liga();
    // Entry 1 now uses level A, which blocks deleting that level.
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, vg_klid) VALUES (1, 1, 1, 70101)");
    refused({"handicap-new", " "}, "Es ist eine Eingabe im Feld Bezeichnung Vorgabeturnier erforderlich.");
    refused({"handicap-change", "9", "X"}, "Vorgabeturnier nicht vorhanden: 9");
    refused({"handicap-delete", "1"},
            "Vorgabeturnier kann nicht gelöscht werden, da es noch Klassen besitzt!");
    refused({"handicap-level-add", "9", "X"}, "Vorgabeturnier nicht vorhanden: 9");
    // 51 characters is one over the limit.
    refused({"handicap-level-add", "1", QString(51, 'x')},
            "Die Eingabe im Feld Bezeichnung Klasse darf höchstens 50 Zeichen lang sein!");
    refused({"handicap-level-rename", "70109", "X"}, "Vorgabeturnier Klasse nicht vorhanden: 70109");
    refused(
        {"handicap-level-delete", "70101"},
        "Vorgabeturnier Klasse kann nicht gelöscht werden, da diese noch bei Anmeldungen verwendet wird!");
    // A is already the top level and C the bottom one, so neither can move further that way.
    refused({"handicap-level-move", "70101", "hoeher"}, "Klasse kann nicht höher gestuft werden!");
    refused({"handicap-level-move", "70103", "tiefer"}, "Klasse kann nicht tiefer gestuft werden!");
    refused({"handicap-set", "1", "A", "Z", "1"}, "Vorgabeturnier Klasse nicht vorhanden: Z");
    // Values run from 0 to 8 points, so 9 is refused.
    refused({"handicap-set", "1", "A", "B", "9"}, "Die Vorgabe muss zwischen 0 und 8 Punkten liegen!");
    refused({"handicap", "1", "A", "-X"}, "Vorgabeturnier Klasse nicht vorhanden: -X");
    refused({"handicap-apply", "4"}, "Auslosung nicht vorhanden: 4");
    refused({"handicap-pair", "4"}, "Doppel nicht vorhanden: 4");
    refused({"handicap-new", "X", "--doppel", "mitte"}, "", 2);
    refused({"handicap-level-move", "70101", "rauf"}, "", 2);
    refused({"handicap-set", "1", "A", "B", "zwei"}, "", 2);
    // A tournament bound to a class.
    ASSERT_EQ(lines({"handicap-new", "Leer"}), QStringList{"2"});
    // Binds every class to the empty tournament 2, so its deletion is refused for that binding
    // rather than for levels.
    db().exec("UPDATE klassen SET vg_id = 2");
    refused({"handicap-delete", "2"},
            "Vorgabeturnier kann nicht gelöscht werden, da es noch bei Turnierklassen verwendet wird!");
}
