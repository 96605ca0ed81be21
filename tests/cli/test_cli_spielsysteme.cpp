/*
 * Checks the tool's tournament-system commands on each backend: the listings of systems, rounds,
 * matches and bye tables, the commands that create, change, copy and delete them, and the refusals
 * of bad input. Each call runs with the database URL after the command word; successful calls must
 * leave stderr empty, and their output is split into lines. Refusal cases compare the exit code
 * and the first stderr line, and compare a snapshot of the six system tables before and after each
 * call. Expected match keys read as type digit, three-digit system id, two-digit round number and
 * three-digit counter, e.g. 202401001 for type 2, system 24, round number 1, first match.
 */
#include "db/Dialect.h"
#include "support/TestSupport.h"

// Output lines readably in failure messages.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join("] [").toStdString() << ']';
}

using namespace ralivo;
using namespace ralivo::test;

namespace {

using Result = CliLauf;

class CliSystemeTest : public BackendTest {
  protected:
    // Inserts the database URL after the command word, as the tool expects.
    Result cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Fails the test on a nonzero exit or any stderr text, and returns stdout as non-empty lines.
    QStringList lines(const QStringList& args) {
        const Result r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        return r.out.split('\n', Qt::SkipEmptyParts);
    }
    // Every row of the tables the commands may write, to show that nothing changed.
    QString dump() {
        QStringList out;
        for (const char* t :
             {"sy_systeme", "sy_runden", "sy_spiel", "sy_visuell", "sy_freilose", "sy_freilose_typ"}) {
            Query q = db().prepare(QString("SELECT * FROM %1").arg(Dialect::quote(t)));
            q.exec();
            QStringList rows;
            while (q.next()) {
                QStringList cells;
                // Reads at most the first ten columns of a row and stops at the first value that
                // is not valid, so narrower tables still give one cell per column.
                for (int i = 0; i < 10 && q.value(i).isValid(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join('|');
            }
            // Rows are sorted so the snapshot does not depend on the order in which a backend
            // returns them.
            rows.sort();
            // Each table contributes its name followed by its rows, so a row that moved from one
            // table to another also changes the snapshot.
            out << t << rows;
        }
        return out.join('\n');
    }
};
RALIVO_BACKENDS(CliSystemeTest);

} // namespace

TEST_P(CliSystemeTest, ListsPrintTheirColumnsInOrder) {
    const QStringList systeme = lines({"systems"});
    // The seeded data holds 23 systems. Their fields are id, type, type name, field size, bye
    // table, round count, match count and name, which the sums of fields 5 and 6 below rely on.
    ASSERT_EQ(systeme.size(), 23);
    EXPECT_EQ(systeme[0], "1\t1\tRangliste\t2\t0\t1\t1\tRangliste 2er");
    EXPECT_EQ(systeme[9], "10\t2\tKO-System\t4\t2\t2\t3\tKO 4er");
    EXPECT_EQ(systeme[10], "17\t2\tKO-System\t4\t2\t3\t4\tKO 4er mit Spiel um Platz 3");
    EXPECT_EQ(systeme[22], "23\t2\tKO-System\t256\t8\t9\t256\tKO 256er mit Spiel um Platz 3");
    int runden = 0, spiele = 0;
    for (const QString& l : systeme) {
        runden += l.section('\t', 5, 5).toInt();
        spiele += l.section('\t', 6, 6).toInt();
    }
    // These totals cover all seeded rounds and matches; rounds created later get ids from 143 on.
    EXPECT_EQ(runden, 142);
    EXPECT_EQ(spiele, 1382);

    // Matches are listed by round. The semifinal rows name the final and the third-place match by
    // key with a slot after the slash, and those rows name the semifinal keys back.
    EXPECT_EQ(
        lines({"system", "17"}),
        (QStringList{
            "1\t201701001\t1\t0\t2\t0\t0\t201702001/1\t201703001/1\t1\t1\t2\t1\t1\t1\t0\t0\tHalbfinale",
            "1\t201701002\t3\t0\t4\t0\t0\t201702001/2\t201703001/2\t1\t5\t2\t1\t1\t1\t0\t0\tHalbfinale",
            "2\t201702001\t201701001\t1\t201701002\t1\t2\t-\t-\t1\t2\t4\t1\t2\t1\t1\t0\tFinale",
            "3\t201703001\t201701001\t2\t201701002\t2\t4\t-\t-\t1\t6\t2\t1\t3\t1\t1\t0\tSpiel um Platz 3"}));
    EXPECT_EQ(lines({"system", "2"}).first(),
              "1\t100201001\t1\t0\t4\t0\t0\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\t1. Runde");
    // System 16 has a field of 256 and 255 matches, one line each; its last line is the final in
    // round 8.
    EXPECT_EQ(lines({"system", "16"}).size(), 255);
    EXPECT_EQ(lines({"system", "16"}).last(),
              "8\t201608001\t201607001\t1\t201607002\t1\t2\t-\t-\t1\t128\t256\t1\t8\t1\t1\t1\tFinale");
    EXPECT_EQ(lines({"rounds", "11"}),
              (QStringList{"68\t1\t4\tViertelfinale", "69\t2\t2\tHalbfinale", "70\t3\t1\tFinale"}));
    const QStringList byes = lines({"byes"});
    ASSERT_EQ(byes.size(), 8);
    EXPECT_EQ(byes[0], "1\t1\tFreilose 2er Feld");
    EXPECT_EQ(byes[7], "8\t128\tFreilose 256er Feld");
    // byes with an id lists that table's rows instead of the tables themselves.
    EXPECT_EQ(lines({"byes", "3"}), (QStringList{"1\t2", "2\t7", "3\t6", "4\t3"}));

    // A tab or line break of a stored text becomes one blank.
    db().exec("INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ) VALUES (24, :b, 4, 1)",
              {{":b", "A\tB\r\nC\nD"}});
    db().exec("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (143, 24, 1, :b)",
              {{":b", "Eins\tZwei"}});
    // The stored name A, tab, B, CR LF, C, LF, D prints as A B C D: a CR LF pair becomes a single
    // blank, so the tab-separated fields and the lines stay intact.
    EXPECT_TRUE(lines({"systems"}).contains("24\t1\tRangliste\t4\t0\t1\t0\tA B C D"));
    EXPECT_EQ(lines({"rounds", "24"}), QStringList{"143\t1\t0\tEins Zwei"});
    // A system with a round but no matches prints no lines at all.
    EXPECT_EQ(lines({"system", "24"}), QStringList{});
}

TEST_P(CliSystemeTest, EditingCommandsPrintKeysAndChangeOnlyTheGivenValues) {
    // New systems take the next free id, 24 after the 23 seeded ones, and only that key is
    // printed.
    EXPECT_EQ(lines({"system-new", "--typ", "2", "--bez", "Pokal", "--gr", "8"}), QStringList{"24"});
    // The standard bye table of the size.
    EXPECT_TRUE(lines({"systems"}).contains("24\t2\tKO-System\t8\t3\t0\t0\tPokal"));
    // --frl 0 stores no bye table, shown as 0 in the fifth field.
    EXPECT_EQ(lines({"system-new", "--typ", "2", "--bez", "Ohne", "--gr", "8", "--frl", "0"}),
              QStringList{"25"});
    EXPECT_EQ(lines({"system-new", "--typ", "1", "--bez", "Gruppe", "--gr", "6"}), QStringList{"26"});
    // Changing system 24's size from 8 to 16 also moves its bye table from 3 to 4, as the listing
    // below shows, while 25 keeps its 0 when it is only renamed.
    EXPECT_EQ(lines({"system-change", "24", "--gr", "16"}), QStringList{});
    EXPECT_EQ(lines({"system-change", "25", "--bez", "Umbenannt"}), QStringList{});
    const QStringList s = lines({"systems"});
    EXPECT_TRUE(s.contains("24\t2\tKO-System\t16\t4\t0\t0\tPokal"));
    EXPECT_TRUE(s.contains("25\t2\tKO-System\t8\t0\t0\t0\tUmbenannt"));

    // Round keys continue one sequence across systems: 143, 144, and later 145 for system 26.
    EXPECT_EQ(lines({"round-new", "24", "--nr", "1", "--bez", "Halbfinale"}), QStringList{"143"});
    EXPECT_EQ(lines({"round-new", "24", "--nr", "3", "--bez", "Finale"}), QStringList{"144"});
    // Renumbering round 144 from 3 to 2 is allowed because it has no matches yet; the match
    // created in it below therefore gets key 202402001.
    EXPECT_EQ(lines({"round-change", "144", "--nr", "2"}), QStringList{});
    // A KO match needs the five placement options. Pn names start position n, which must lie
    // within the system's field size.
    EXPECT_EQ(lines({"match-new", "143", "--a", "P1", "--b", "P2", "--seite", "1", "--zeile", "1", "--laenge",
                     "2", "--bis-seite", "1", "--spalte", "1"}),
              QStringList{"202401001"});
    EXPECT_EQ(lines({"match-new", "143", "--a",      "P3",    "--b",         "P4",  "--seite",  "1",
                     "--zeile",   "5",   "--laenge", "2",     "--bis-seite", "1",   "--spalte", "1",
                     "--platz",   "3",   "--rand",   "links", "--format",    "quer"}),
              QStringList{"202401002"});
    // W followed by a match key links this slot to that earlier match, which is why both semifinal
    // rows later show 202402001/1 and /2 as their target.
    EXPECT_EQ(lines({"match-new", "144", "--a", "W202401001", "--b", "W202401002", "--seite", "1", "--zeile",
                     "2", "--laenge", "4", "--bis-seite", "1", "--spalte", "2", "--sieger", "1"}),
              QStringList{"202402001"});
    // Only --b and --platz change; P16 is within range because the system was resized to 16.
    EXPECT_EQ(lines({"match-change", "202401001", "--b", "P16", "--platz", "5"}), QStringList{});
    EXPECT_EQ(
        lines({"system", "24"}),
        (QStringList{"1\t202401001\t1\t0\t16\t0\t5\t202402001/1\t-\t1\t1\t2\t1\t1\t1\t0\t0\tHalbfinale",
                     "1\t202401002\t3\t0\t4\t0\t3\t202402001/2\t-\t1\t5\t2\t1\t1\t0\t0\t1\tHalbfinale",
                     "2\t202402001\t202401001\t1\t202401002\t1\t0\t-\t-\t1\t2\t4\t1\t2\t1\t1\t0\tFinale"}));
    // A match in the ranked system 26 needs only its two players, not the KO placement options.
    EXPECT_EQ(lines({"round-new", "26", "--nr", "1", "--bez", "Erste"}), QStringList{"145"});
    EXPECT_EQ(lines({"match-new", "145", "--a", "P1", "--b", "P6"}), QStringList{"102601001"});

    // The copy prints its key; its message goes to stderr.
    const Result kopie = cli({"system-copy", "24"});
    EXPECT_EQ(kopie.code, 0);
    EXPECT_EQ(kopie.out, "27\n");
    EXPECT_EQ(kopie.err, "Für das SpielsystemPokal wurde eine Kopie angelegt!\n");
    // The copy gets keys under its new id 27, internal references included: its final refers to
    // 202701001 and 202701002.
    EXPECT_EQ(lines({"system", "27"}).last(),
              "2\t202702001\t202701001\t1\t202701002\t1\t0\t-\t-\t1\t2\t4\t1\t2\t1\t1\t0\tFinale");

    // Deletions answer their question themselves and print nothing.
    EXPECT_EQ(lines({"match-delete", "202402001"}), QStringList{});
    // Deletions go match, then round, then system, because a round with matches and a system with
    // rounds are refused.
    EXPECT_EQ(lines({"round-delete", "144"}), QStringList{});
    EXPECT_EQ(lines({"match-delete", "102601001"}), QStringList{});
    EXPECT_EQ(lines({"round-delete", "145"}), QStringList{});
    EXPECT_EQ(lines({"system-delete", "26"}), QStringList{});
    // Removing a match also removes its sy_visuell row.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_visuell WHERE sp_id = 202402001"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_systeme WHERE sy_id = 26"), 0);
}

TEST_P(CliSystemeTest, BadInputGetsItsMessageExitOneAndChangesNothing) {
    // System 24: a knockout of 4 with two rounds and a semifinal; system 2 is used by a draw.
    ASSERT_EQ(cli({"system-new", "--typ", "2", "--bez", "Pokal", "--gr", "4"}).code, 0);
    ASSERT_EQ(cli({"round-new", "24", "--nr", "1", "--bez", "Halbfinale"}).code, 0);
    ASSERT_EQ(cli({"round-new", "24", "--nr", "2", "--bez", "Finale"}).code, 0);
    ASSERT_EQ(cli({"match-new", "143", "--a", "P1", "--b", "P2", "--seite", "1", "--zeile", "1", "--laenge",
                   "2", "--bis-seite", "1", "--spalte", "1"})
                  .code,
              0);
    // Links system 2 to a draw. The cases below that expect inUse touch system 2 or rounds and
    // matches the tool treats as part of it.
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (1, 1, 1, 4, 2)");
    const QString inUse =
        "Spielsystem kann nicht gelöscht werden, da dieser noch in einer Auslosung benutzt wird!";
    // The five KO placement options. They are appended to cases whose failure lies elsewhere,
    // because without them the missing Seite is reported first.
    const QStringList ko = {"--seite", "1",           "--zeile", "1",        "--laenge",
                            "2",       "--bis-seite", "1",       "--spalte", "1"};
    struct Case {
        QStringList args;
        int code;
        QString message;
    };
    // Each case gives arguments, exit code and first stderr line. Code 2 covers unparsable calls:
    // unknown, duplicate or misplaced options, wrong argument count, and a non-numeric system id.
    // Code 1 covers refusals of values the tool did parse. system-change 2 --gr x answers inUse,
    // so the in-use check runs before the size is checked.
    const Case cases[] = {
        {{"system", "99"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"system", "x"}, 2, "Keine gültige Nummer: x"},
        {{"rounds", "99"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"byes", "9"}, 1, "Freilostabelle nicht vorhanden: 9"},
        {{"byes", "1", "2"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"system-new", "--bez", "X", "--gr", "4"}, 2, "--typ ist anzugeben."},
        {{"system-new", "--typ", "3", "--bez", "X", "--gr", "4"}, 2, "Ungültiger Typ: 3"},
        {{"system-new", "--typ", "1", "--gr", "4"},
         1,
         "Es ist eine Eingabe im Feld Bezeichnung erforderlich."},
        {{"system-new", "--typ", "1", "--bez", "X"},
         1,
         "Es ist eine Eingabe im Feld Feldgrösse erforderlich."},
        {{"system-new", "--typ", "1", "--bez", "X", "--gr", "3"}, 1, "Ungültiger Wert für Feldgrösse: 3"},
        {{"system-new", "--typ", "2", "--bez", "X", "--gr", "vier"},
         1,
         "Ungültiger Wert für Feldgrösse: vier"},
        {{"system-new", "--typ", "2", "--bez", "X", "--gr", "4", "--frl", "12"},
         1,
         "Freilostabelle nicht vorhanden: 12"},
        {{"system-new", "--typ", "1", "--bez", "X", "--gr", "4", "--gr", "6"},
         2,
         "Unbekannte oder doppelte Angabe: --gr"},
        {{"system-change", "99", "--bez", "X"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"system-change", "2", "--gr", "x"}, 1, inUse},
        {{"system-change", "24", "--gr", "6"}, 1, "Ungültiger Wert für Feldgrösse: 6"},
        {{"system-change", "24", "--bez", " "}, 1, "Es ist eine Eingabe im Feld Bezeichnung erforderlich."},
        {{"system-delete", "24"},
         1,
         "Spielsystem kann nicht gelöscht werden, da dieser noch Runden besitzt!"},
        {{"system-delete", "99"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"system-copy", "99"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"round-new", "24", "--nr", "1", "--bez", "X"},
         1,
         "Runde Nr. 1 ist in diesem Spielsystem bereits vorhanden!"},
        {{"round-new", "24", "--nr", "100", "--bez", "X"},
         1,
         "Ungültiger Wert für Runde Nr.: 100 (erlaubt 1 bis 99)"},
        {{"round-new", "24", "--nr", "x", "--bez", "X"},
         1,
         "Ungültiger Wert für Runde Nr.: x (erlaubt 1 bis 99)"},
        {{"round-new", "24", "--bez", "X"}, 1, "Es ist eine Eingabe im Feld Runde Nr. erforderlich."},
        {{"round-new", "99", "--nr", "1", "--bez", "X"}, 1, "Spielsystem nicht vorhanden: 99"},
        {{"round-change", "143", "--nr", "3"},
         1,
         "Runde Nr. kann nicht geändert werden, da die Runde noch Spiele besitzt!"},
        {{"round-change", "144", "--nr", "1"}, 1, "Runde Nr. 1 ist in diesem Spielsystem bereits vorhanden!"},
        {{"round-change", "3", "--bez", "X"}, 1, inUse},
        {{"round-change", "9999", "--bez", "X"}, 1, "Runde nicht vorhanden: 9999"},
        {{"round-delete", "143"},
         1,
         "Runde kann nicht gelöscht werden, da diese noch bei ein Spiel besitzt!"},
        {{"match-new", "143", "--a", "P3", "--b", "P4"},
         1,
         "Es ist eine Eingabe im Feld Seite erforderlich."},
        {QStringList{"match-new", "143", "--a", "P3"} + ko, 1,
         "Es ist eine Eingabe im Feld Spieler unten erforderlich."},
        {QStringList{"match-new", "143", "--a", "P3", "--b", "P5"} + ko, 1,
         "Ungültiger Wert für Spieler unten: 5 (erlaubt 1 bis 4)"},
        {QStringList{"match-new", "143", "--a", "X3", "--b", "P4"} + ko, 1,
         "Ungültiger Wert für Spieler oben: X3 (erlaubt 1 bis 4)"},
        {QStringList{"match-new", "144", "--a", "W201001001", "--b", "W202401001"} + ko, 1,
         "Spiel nicht vorhanden: 201001001"},
        {QStringList{"match-new", "143", "--a", "P3", "--b", "P4", "--rand", "oben"} + ko, 1,
         "Ungültiger Wert für Rand: oben"},
        {QStringList{"match-new", "143", "--a", "P3", "--b", "P4", "--sieger", "2"} + ko, 1,
         "Ungültiger Wert für Sieger: 2"},
        {QStringList{"match-new", "143", "--a", "P3", "--b", "P4", "--format", "breit"} + ko, 1,
         "Ungültiger Wert für Format: breit"},
        {{"match-new", "4", "--a", "P1", "--b", "P2"}, 1, inUse},
        {{"match-new", "9999", "--a", "P1", "--b", "P2"}, 1, "Runde nicht vorhanden: 9999"},
        {{"match-new", "1", "--a", "W100101001", "--b", "P2"},
         1,
         "Ungültiger Wert für Spieler A: W100101001 (erlaubt 1 bis 2)"},
        {{"match-new", "1", "--a", "P3", "--b", "P2"},
         1,
         "Ungültiger Wert für Spieler A: 3 (erlaubt 1 bis 2)"},
        {{"match-new", "1", "--b", "P2"}, 1, "Es ist eine Eingabe im Feld Spieler A erforderlich."},
        {{"match-new", "1", "--a", "P1", "--b", "P2", "--seite", "1"}, 2, "Nur für KO-Systeme: --seite"},
        {{"match-change", "100201001", "--a", "P2"}, 1, inUse},
        {{"match-change", "202401001", "--a", "P9"},
         1,
         "Ungültiger Wert für Spieler oben: 9 (erlaubt 1 bis 4)"},
        {{"match-change", "202401001", "--zeile", "eins"}, 1, "Ungültiger Wert für Zeile: eins"},
        {{"match-change", "202409001"}, 1, "Spiel nicht vorhanden: 202409001"},
        {{"match-delete", "100201001"}, 1, inUse},
        {{"match-delete", "5"}, 1, "Spiel nicht vorhanden: 5"},
    };
    // One snapshot taken after the setup serves every case, since none of them may write anything.
    const QString vorher = dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, c.code);
        // Only the first stderr line must match exactly; the whole stderr is printed when it does
        // not.
        EXPECT_EQ(r.err.section('\n', 0, 0), c.message) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dump(), vorher);
    }
}
