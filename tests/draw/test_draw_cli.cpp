/*
 * Runs the ralivo command-line draw subcommands against the test database and checks their exact
 * stdout, stderr and exit code. `cli` puts the database URL right after the subcommand, and `ok`
 * expects exit 0 plus the given output. The first test is one chained scenario: draws, then
 * groups, a knockout field, options and activation, where each step relies on the state left by
 * the ones before it. The second test builds a small state and runs a table of refused commands,
 * each expected to exit 1 with its German message. It compares a dump of every written table
 * before and after to show nothing changed, then checks that malformed arguments exit 2 with the
 * usage text.
 */
#include "DrawFixture.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

using Lauf = CliLauf;

class DrawCliTest : public DrawTest {
  protected:
    // Takes the list by value and inserts the URL at index 1, so "draws 1" runs as "draws <url> 1"
    // and the caller's list stays unchanged.
    Lauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Every table a draw command writes, row by row.
    QStringList dump() {
        QStringList out;
        // Each query has an ORDER BY on the table's key so two dumps compare row for row on every
        // backend; sb_optionen has no single id and is ordered by its composite columns.
        for (const char* sql :
             {"SELECT * FROM al_conf ORDER BY al_id", "SELECT * FROM al_systemfeld ORDER BY syf_id",
              "SELECT * FROM al_starterfeld ORDER BY stf_id", "SELECT * FROM sb_ergebnisse ORDER BY erg_id",
              "SELECT * FROM sb_optionen ORDER BY al_id, opttyp, ts_id, kn_id",
              "SELECT * FROM sb_spielsteuerung ORDER BY tst_id"})
            out << rows(sql);
        return out;
    }
    // Stdout and stderr are compared as std::string so gtest prints a readable diff; err defaults
    // to empty, so any unexpected warning on stderr fails the step.
    void ok(const QStringList& args, const QString& out, const QString& err = {}) {
        const Lauf r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), out.toStdString()) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), err.toStdString()) << args.join(' ').toStdString();
    }
};

} // namespace

TEST_P(DrawCliTest, SubcommandsPrintTheirFormat) {
    // Draw ids are handed out in creation order (1, 2, 3); the tab in the name comes back as a
    // space in the listing below ("Vor runde").
    ok({"draw-new", "1", "--typ", "1", "--bez", "Vor\trunde", "--anzahl", "10"}, "1\n");
    ok({"draw-new", "1", "--typ", "2", "--anwesend"}, "2\n");
    ok({"draw-new", "2", "--typ", "3", "--anzahl", "5"}, "3\n");
    ok({"draws", "1"}, "1\t1\t1\t10\t0\t0\t0\t0\t10\t 1 Herren A [RG] - Vor runde\n"
                       "2\t1\t2\t15\t1\t0\t0\t0\t-\t 2 Herren A [KO]\n"
                       "3\t2\t3\t5\t0\t0\t0\t0\t-\t 3 Herren Doppel [CH]\n");
    ok({"draw-systems", "1", "--gr", "3"}, "902\t4\tTest RG 4er\n");
    ok({"draw-systems", "2"}, "914\t16\tTest KO 16er\n");
    ok({"group-new", "1", "--gr", "4", "--ab-platz", "3"}, "1\n");
    // Adds two more groups to draw 1 and prints one line per new group; the fields listing then
    // shows groups 2 and 3 with 3 entries each next to group 1's 4.
    ok({"group-auto", "1", "2"}, "2\t3\t902\n3\t3\t902\n");
    // Field 1 is the Swiss draw's.
    ok({"fields", "1"}, QString("2\t1\t4\t902\t3\t6\tGruppe Nr. 1  -  Anz.:4\n"
                                "3\t2\t3\t902\t1\t6\tGruppe Nr. 2  -  Anz.:3\n"
                                "4\t3\t3\t902\t1\t6\tGruppe Nr. 3  -  Anz.:3\n"));
    // Change and delete print nothing on success; afterwards only the ninth column of draw 1 in
    // the listing differs from before (10 becomes 3).
    ok({"group-change", "1", "3", "--nr", "3", "--ab-platz", "7"}, "");
    ok({"group-delete", "1", "3"}, "");
    ok({"draws", "1"}, "1\t1\t1\t10\t0\t0\t0\t0\t3\t 1 Herren A [RG] - Vor runde\n"
                       "2\t1\t2\t15\t1\t0\t0\t0\t-\t 2 Herren A [KO]\n"
                       "3\t2\t3\t5\t0\t0\t0\t0\t-\t 3 Herren Doppel [CH]\n");
    // The Swiss draw 3 was created with 5 entries, so it has five positions, all still unoccupied.
    ok({"positions", "3"}, "1\t1\t0\t0\t0\n1\t2\t0\t0\t0\n1\t3\t0\t0\t0\n1\t4\t0\t0\t0\n1\t5\t0\t0\t0\n");
    // With 5 positions the first round pairs from the outside and leaves position 1 out: 2-5 and
    // 3-4, the same rule the Ergebnisfeld test checks for 7.
    ok({"matches", "3"}, "1\t300101001\t2\t5\t0\t0\t0\n1\t300101002\t3\t4\t0\t0\t0\n");

    ok({"draw-change", "2", "--anzahl", "6", "--bez", "Endrunde"}, "");
    // After lowering the count to 6, the field of 8 gets byes: the matches below show the first
    // and fourth first-round matches already decided, with winners 1 and 8 carried into round 2
    // (1-0 and 0-8).
    ok({"ko-field", "2", QString::number(kKo8)}, "");
    ok({"matches", "2"},
       QString("1\t%1\t1\t2\t1\t1\t2\n1\t%2\t3\t4\t0\t0\t0\n1\t%3\t5\t6\t0\t0\t0\n1\t%4\t7\t8\t1\t8\t7\n"
               "1\t%5\t1\t0\t0\t0\t0\n1\t%6\t0\t8\t0\t0\t0\n1\t%7\t0\t0\t0\t0\t0\n")
           .arg(spielNr(2, kKo8, 1, 1))
           .arg(spielNr(2, kKo8, 1, 2))
           .arg(spielNr(2, kKo8, 1, 3))
           .arg(spielNr(2, kKo8, 1, 4))
           .arg(spielNr(2, kKo8, 2, 1))
           .arg(spielNr(2, kKo8, 2, 2))
           .arg(spielNr(2, kKo8, 3, 1)));
    // Prints every option as name and value in a fixed order; the two list options print empty
    // when no list is stored.
    ok({"draw-options", "2"},
       "turopt\t17\ntiopt\t0\nsropt\t1\nkohoehe\t8\nkobr\t3\nkosicht\t0\nsglopt\t9\nsglep\t3\n"
       "sgldp\t3\nsrzopt\t1\nsrzdr\t2\ngse\t3\ntische\t\nsr-konkurrenzen\t\n");
    // Positional name=value pairs and list flags can be mixed in one call; the tables given as 3,1
    // are printed sorted as 1,3.
    ok({"draw-options", "2", "tiopt=2", "gse=4", "--tische", "3,1", "sropt=5", "--sr-konkurrenzen", "1"},
       "turopt\t17\ntiopt\t2\nsropt\t5\nkohoehe\t8\nkobr\t3\nkosicht\t0\nsglopt\t9\nsglep\t3\n"
       "sgldp\t3\nsrzopt\t1\nsrzdr\t2\ngse\t4\ntische\t1,3\nsr-konkurrenzen\t1\n");
    // Activation succeeds with exit 0 but still writes the occupancy warning to stderr, since the
    // field was never filled with players.
    ok({"draw-active", "2", "1"}, "",
       "Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!\n");
    ok({"draw-active", "2", "0"}, "");
    // Sort 3 orders by Q-TTR descending (see the participant-list test), so the best-rated
    // unplaced entry comes first.
    const Lauf r = cli({"unplaced", "2", "--sort", "3"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.count('\n'), 15);
    EXPECT_TRUE(r.out.startsWith("13\t1481\t1\tMaier, Vorname13\tSV Süd\tBayern-Unterland\t\t\t\n"))
        << r.out.toStdString();
}

TEST_P(DrawCliTest, BadInputIsRefusedInGermanAndChangesNothing) {
    // Setup for the refusal cases: draw 1 with one group of 4, and knockout draw 2 with a field of
    // 4 whose first match has a result, which triggers the gse lock and the ko-field refusals.
    ASSERT_EQ(cli({"draw-new", "1", "--typ", "1", "--anzahl", "5"}).out, "1\n");
    ASSERT_EQ(cli({"group-new", "1", "--gr", "4"}).out, "1\n");
    ASSERT_EQ(cli({"draw-new", "1", "--typ", "2", "--anzahl", "4"}).out, "2\n");
    ASSERT_EQ(cli({"ko-field", "2", QString::number(kKo4)}).code, 0);
    ergebnis(syf(2), spielNr(2, kKo4, 1, 1), 4);
    struct Case {
        QStringList args;
        QString message;
    };
    // Each case hits a different check; the message must match exactly, followed by a single
    // newline, with nothing on stdout.
    const Case cases[] = {
        {{"draw-new", "1"}, "Es ist eine Eingabe im Feld Spielsystem erforderlich."},
        {{"draw-new", "9", "--typ", "1"}, "Konkurrenz nicht vorhanden: 9"},
        {{"draw-new", "1", "--typ", "1", "--anzahl", "30"},
         "Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 30 (erlaubt 0 bis 20)"},
        {{"draw-change", "7", "--anzahl", "3"}, "Auslosung nicht vorhanden: 7"},
        {{"draw-delete", "1"},
         "Auslosung kann nicht gelöscht werden, da noch Gruppen bzw. ein KO-Feld vorhanden sind!"},
        {{"draw-options", "1", "kobr=0"}, "Ungültiger Wert für kobr: 0 (erlaubt 1 bis 10)"},
        {{"draw-options", "1", "--tische", "1"}, "Ungültiger Wert für tische: 1"},
        {{"draw-options", "2", "gse=2"},
         "Gewinnsätze können nicht mehr geändert werden, da bereits Ergebnisse vorhanden sind!"},
        {{"draw-options", "8"}, "Auslosung nicht vorhanden: 8"},
        {{"group-new", "1", "--gr", "3"}, "Es sind nicht genügend nicht verplante Teilnehmer vorhanden!"},
        {{"group-new", "2", "--gr", "2"}, "Nur für Ranglisten-Auslosungen möglich!"},
        {{"group-auto", "1", "1"}, "Es sind nicht genügend nicht verplante Teilnehmer vorhanden!"},
        {{"group-change", "1", "1", "--gr", "9"},
         "Ungültiger Wert für Gruppe Anzahl Spieler: 9 (erlaubt 2 bis 5)"},
        {{"group-change", "1", "2"}, "Gruppe nicht vorhanden: 2"},
        {{"group-change", "1", "1", "--system", "903"}, "Spielsystem 903 ist hier nicht wählbar!"},
        {{"ko-field", "2", QString::number(kKo8)},
         "KO-Feld kann nicht geändert werden, da die Auslosung aktiv ist oder Ergebnisse besitzt!"},
        {{"ko-field", "1", QString::number(kKo8)}, "Nur für KO-Auslosungen möglich!"},
        {{"ko-field", "2", "--delete"},
         "KO-Feld kann nicht geändert werden, da die Auslosung aktiv ist oder Ergebnisse besitzt!"},
        {{"fields", "5"}, "Auslosung nicht vorhanden: 5"},
        {{"unplaced", "5"}, "Auslosung nicht vorhanden: 5"},
    };
    // Snapshot taken before any refused command runs, so the final comparison proves that none of
    // them wrote a partial change.
    const QStringList vorher = dump();
    for (const Case& c : cases) {
        const Lauf r = cli(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), (c.message + "\n").toStdString()) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(dump().join('\n').toStdString(), vorher.join('\n').toStdString());

    // Set by direct SQL after the dump comparison, so this state is not mistaken for a change made
    // by the refused commands.
    db().exec("UPDATE al_conf SET al_betrieb = 1 WHERE al_id = 2");
    const Lauf r = cli({"draw-active", "2", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Die Auslosung ist IN BETRIEB!\n");

    // Wrong arguments: the usage, exit 2.
    for (const QStringList& args :
         {QStringList{"draw-new", "x", "--typ", "1"}, QStringList{"draw-active", "1", "2"},
          QStringList{"group-new", "1"}, QStringList{"draw-systems", "1"},
          QStringList{"draw-options", "1", "farbe=3"}, QStringList{"unplaced", "1", "--sort", "6"},
          QStringList{"ko-field", "2"}}) {
        // Argument errors are told apart from refusals by exit code 2 and must print the usage
        // text instead of a domain message.
        const Lauf w = cli(args);
        EXPECT_EQ(w.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(w.err.contains("Aufruf: ralivo-cli")) << args.join(' ').toStdString();
    }
}

// Instantiates the parameterized test through the project's backend macro.
RALIVO_BACKENDS(DrawCliTest);
