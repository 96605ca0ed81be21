/*
 * Tests the registration subcommands of ralivo-cli against the database backends of BackendTest,
 * which fillAnmeldungFixture fills before each test. The fixture's cli() inserts the backend's
 * database URL as the second argument and runs the executable through ralivoCli, and ok() adds the
 * expectation of exit code 0 and returns stdout. grunddaten() builds the shared starting state of
 * three registrations and one pair, which the read, write and refusal tests then query or try to
 * change. abbild() snapshots every schema table so a refusal can be shown to leave all rows as
 * they were. The last test starts four processes at once to check that keys handed out
 * concurrently stay unique.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

#include <QProcess>
#include <QSqlRecord>
#include <memory>

using namespace ralivo;
using namespace ralivo::test;

namespace {

using Lauf = CliLauf;

class CliAnmeldungTest : public BackendTest {
  protected:
    // When the backend is skipped, return before filling the fixture.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
    }

    // Takes args by value so the URL can be inserted after the subcommand: {"entries","1"} becomes
    // {"entries", url, "1"}.
    Lauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Runs and expects success.
    QString ok(const QStringList& args) {
        // On failure, the subcommand line and stderr go into the failure message. stdout is
        // returned either way.
        const Lauf r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    }

    // Every table's rows, sorted: to show that a refusal changed nothing.
    QStringList abbild() {
        QStringList out;
        // Tables are taken in Schema order. Within each table the rows are sorted as text, so the
        // order the database returns them in does not matter. Each row is prefixed with its table
        // name, so rows of different tables cannot compare equal.
        for (const TableDef& t : Schema::tables()) {
            Query q = db().prepare("SELECT * FROM " + Dialect::quote(t.name));
            q.exec();
            // The column count is read once per table from the result record.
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

    void grunddaten() {
        // Registers players 1 and 3 for tournament 1 in competitions 1 and 2. Each output line
        // pairs the new registration key with its player, so these become registrations 1 and 2.
        ASSERT_EQ(ok({"register", "1", "1", "3", "--competition", "1", "--competition", "2"}),
                  "1\t1\n2\t3\n");
        // Player 5 gets start number 7, an empty rating, the present and late flags and the
        // level-3 criterion Ort, and becomes registration 3. The entries output below shows this
        // as --Ort in its last column.
        ASSERT_EQ(ok({"register", "1", "5", "--competition", "1", "--stnr", "7", "--rating", "", "--present",
                      "--late", "--criterion", "3=Ort"}),
                  "3\t5\n");
        // pair-new creates pair 1 in competition 2, and pair-set then fills it, printing nothing
        // on success.
        ASSERT_EQ(ok({"pair-new", "2", "1"}), "1\n");
        ASSERT_EQ(ok({"pair-set", "1", "2", "2"}), "");
    }
};
RALIVO_BACKENDS(CliAnmeldungTest);

// Joins lines and adds the trailing newline that every printed row ends with.
QString zeilen(const QStringList& z) {
    return z.join('\n') + '\n';
}

} // namespace

TEST_P(CliAnmeldungTest, ReadCommandsPrintTheirRows) {
    grunddaten();
    EXPECT_EQ(
        ok({"entries", "1"}),
        zeilen(
            {"3\t5\t7\tMAIER\tMax\tmännlich\tSC Ohne\tJ\t1\t1\t\t0\t0\t1\tnormal\t0\tgelb\t--Ort",
             "1\t1\t\tMÜLLER\tHans\tmännlich\tTTC Zeil\t\t0\t0\t1500\t0\t0\t1\tnormal\t0\tweiss\tBY-UFR-HAS",
             "2\t3\t\tÖZDEMIR\tAli\tmännlich\tTSV "
             "Bamberg\t\t0\t0\t1200\t0\t0\t1\tnormal\t0\tweiss\tBY-UFR-UFR"}));
    // Competition 1 sorted by club: only the key in the first column of the first row is compared.
    EXPECT_EQ(ok({"entries", "1", "1", "--sort", "club"}).section('\n', 0, 0).section('\t', 0, 0), "3");
    EXPECT_EQ(
        ok({"registration", "1"}),
        zeilen(
            {"anmeldung\t1\t1\t1\tMÜLLER\tHans\t01.01.1990\tmännlich\t1\tTTC Zeil\t\t1500\t0\t0\tBY-UFR-HAS",
             "konkurrenz\t1\tHerren A\t1\t1\t0\t\t\t0\t\t0\t0\t0\tOK",
             "konkurrenz\t2\tHerren Doppel\t2\t2\t2\tÖZDEMIR, Ali\tTSV Bamberg\t1\t\t0\t0\t0\tOK",
             "kriterium\t1\tBezirk\tBY", "kriterium\t2\tKreis\tUFR", "kriterium\t3\tOrt\tHAS"}));
    EXPECT_EQ(ok({"pairs", "2"}),
              zeilen({"1\t1\tMÜLLER\tHans\tTTC Zeil\t0\t2\tÖZDEMIR\tAli\tTSV Bamberg\t0\t2550\t\t0\t"
                      "normal\tnormal"}));
    EXPECT_EQ(ok({"pair-candidates", "2"}), zeilen({"3\tMAIER\tMax\tmännlich\tSC Ohne\t0\t1\t"}));
    // With an empty rating, competition-check prints each condition of the competition that fails,
    // here gender and rating range. A passing check prints OK.
    EXPECT_EQ(ok({"competition-check", "3", "1", "", "01.01.1990"}),
              " Damen A Geschlecht: [männlich] - (weiblich) TTR:[0] - (1000-1500)\n");
    EXPECT_EQ(ok({"competition-check", "1", "1", "1500", "01.01.1990"}), "OK\n");
    EXPECT_EQ(ok({"list", "teilnehmer", "1"}), zeilen({"3\t7\tMAIER\tMax\t\tSC Ohne\t--Ort",
                                                       "2\t\tÖZDEMIR\tAli\t1200\tTSV Bamberg\tBY-UFR-UFR",
                                                       "1\t\tMÜLLER\tHans\t1500\tTTC Zeil\tBY-UFR-HAS"}));
    EXPECT_EQ(ok({"list", "starter", "1", "--sort", "qttr"}),
              zeilen({"1\t\tMÜLLER\tHans\t01.01.1990\tmännlich\tTTC Zeil\tBY-UFR-HAS\t1500\t0",
                      "2\t\tÖZDEMIR\tAli\t01.01.2000\tmännlich\tTSV Bamberg\tBY-UFR-UFR\t1200\t0",
                      "3\t7\tMAIER\tMax\t03.03.1985\tmännlich\tSC Ohne\t--Ort\t\t1"}));
    EXPECT_EQ(
        ok({"list", "vereine", "1"}),
        zeilen({"3\tSC Ohne\t\t\t1", "1\tTTC Zeil\tinfo@ttc-zeil.de\tHAS\t1", "2\tTSV Bamberg\t\tUFR\t1"}));
    EXPECT_EQ(
        ok({"list", "vereine-konkurrenz", "1"}),
        zeilen({"1\tHerren A\t3\tSC Ohne\t1", "1\tHerren A\t2\tTSV Bamberg\t1", "1\tHerren A\t1\tTTC Zeil\t1",
                "2\tHerren Doppel\t2\tTSV Bamberg\t1", "2\tHerren Doppel\t1\tTTC Zeil\t1"}));
    EXPECT_EQ(ok({"list", "doppel-starter", "2"}),
              zeilen({"1\t2550\t\tMÜLLER\tHans\tTTC Zeil\tBY-UFR-HAS\t0\t\tÖZDEMIR\tAli\tTSV "
                      "Bamberg\tBY-UFR-UFR\t0"}));
    // entry-check reports nothing until player 5's gender is changed. After that, his entry in
    // Herren A fails the gender condition.
    EXPECT_EQ(ok({"entry-check"}), "");
    db().exec("UPDATE spieler SET ges_id = 1 WHERE sl_id = 5");
    EXPECT_EQ(ok({"entry-check"}),
              zeilen({"1\t3\t1\tMAIER, Max - SC Ohne Herren A Geschlecht: [weiblich] - (männlich)"}));
}

TEST_P(CliAnmeldungTest, WriteCommandsAnswerAsTheirPurposeSays) {
    grunddaten();
    // Admission of a player not entered for the pair's competition: No without --yes.
    Lauf p = cli({"pair-set", "1", "2", "3"});
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.err,
              "Spieler MAIER, Max ist nicht für Doppel/Mixedklasse vorgesehen!\r\nSoll dieser trotzdem für "
              "Doppel/Mixedklasse eingesetzt werden?\n");
    // With --yes he is placed, and the next call puts registration 2 back.
    EXPECT_EQ(ok({"pair-set", "1", "2", "3", "--yes"}), "");
    EXPECT_EQ(ok({"pair-set", "1", "2", "2"}), "");
    // The condition warning is answered No without --yes.
    Lauf r = cli({"register", "1", "4", "--competition", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "Soll Spieler Eva KLEIN in folgenden Konkurrenzen \r\n Herren A Geschlecht: [weiblich] - "
              "(männlich)\r\n\r\nwirklich aufgenommen werden ?\n");
    // With --yes and a handicap the registration goes through as registration 4 for player 4.
    EXPECT_EQ(ok({"register", "1", "4", "--competition", "1", "--yes", "--handicap", "3=11"}), "4\t4\n");

    // Moves registration 3 from competition 1 to 4, clears present and sets the rating, all in one
    // call confirmed by --yes. The check reads back the first three lines, where Jugend still
    // reports its failed date condition.
    EXPECT_EQ(ok({"registration-change", "3", "--add", "4", "--remove", "1", "--present", "0", "--rating",
                  "1300", "--yes"}),
              "");
    EXPECT_EQ(ok({"registration", "3"}).section('\n', 0, 2).toStdString(),
              "anmeldung\t3\t1\t5\tMAIER\tMax\t03.03.1985\tmännlich\t3\tSC Ohne\t7\t1300\t0\t1\t--Ort\n"
              "konkurrenz\t2\tHerren Doppel\t2\t6\t0\t\t\t0\t\t0\t0\t0\tOK\n"
              "konkurrenz\t4\tJugend\t1\t8\t0\t\t\t0\t\t0\t0\t0\t Jugend Stichtag: [03.03.1985] - "
              "(01.01.2008-31.12.2010)");
    // Another player: the club follows him and the prefill repeats.
    EXPECT_EQ(ok({"registration-change", "3", "--player", "7", "--yes"}), "");
    // Start number 7 and rating 1300 stay, while club and region now come from player 7.
    EXPECT_EQ(
        ok({"registration", "3"}).section('\n', 0, 0),
        "anmeldung\t3\t1\t7\tBERGMANN\tUte\t07.07.1970\tweiblich\t4\tDJK Kreis\t7\t1300\t0\t1\tKB-KA-KA");

    // klstat is changed on competition 2 before presence runs. The pairs output then shows fett in
    // its last two fields, taken from field 14 on.
    db().exec("UPDATE konkurrenz SET klstat = 21 WHERE kn_id = 2");
    EXPECT_EQ(ok({"presence", "1", "2"}), "1\t1\n2\t1\n");
    EXPECT_EQ(ok({"pairs", "2"}).section('\t', 14), "fett\tfett\n");
    EXPECT_EQ(ok({"presence-reset", "1"}), "2\n");

    // Deleting the pair empties the pairs list. Unregistering registrations 1 and 2 with --entries
    // then leaves two lines in the entries output.
    EXPECT_EQ(ok({"pair-delete", "1"}), "");
    EXPECT_EQ(ok({"pairs", "2"}), "");
    EXPECT_EQ(ok({"unregister", "1", "2", "--entries"}), "");
    EXPECT_EQ(ok({"entries", "1"}).count('\n'), 2);
}

TEST_P(CliAnmeldungTest, RefusalsChangeNothing) {
    grunddaten();
    // Sets rech_id on entry 3, which is registration 2 in competition 1. The refusals that report
    // STG bezahlt depend on it.
    db().exec("UPDATE amklasse SET rech_id = 3 WHERE amk_id = 3");
    const QStringList vorher = abbild();
    const struct {
        QStringList args;
        QString meldung; // last line of stderr
    } faelle[] = {
        {{"register", "1", "1"}, "Spieler Hans MÜLLER ist bereits für dieses Turnier angemeldet!"},
        {{"register", "1", "7", "7"}, "Spieler Ute BERGMANN ist bereits für dieses Turnier angemeldet!"},
        {{"register", "1", "7", "--rating", "12a"}, "In Q-TTR sind nur Zahlen erlaubt!"},
        {{"register", "9", "7"}, "Turnier nicht vorhanden: 9"},
        {{"register", "1", "77"}, "Spieler nicht vorhanden: 77"},
        {{"register", "1", "7", "--club", "77"}, "Verein nicht vorhanden: 77"},
        {{"register", "1", "7", "--competition", "7"}, "Konkurrenz 7 gehört nicht zum Turnier 1"},
        {{"register", "1", "7", "--criterion", "5=X"}, "Kein Kriterium der Stufe 5 im Turnier!"},
        {{"register", "1", "7", "--handicap", "1=11"}, "Keine Vorgabeklasse des Turniers: 1"},
        {{"register", "1", "7", "--stnr", "123456"},
         "Die Eingabe im Feld Startnr. ist zu lang (höchstens 5 Zeichen)."},
        {{"register", "1", "7", "--competition", "1"}, "wirklich aufgenommen werden ?"},
        {{"registration-change", "2", "--remove", "1"},
         "Konkurrenz Herren A - STG bezahlt: Die Meldung kann nicht entfernt werden!"},
        {{"registration-change", "99"}, "Anmeldung nicht vorhanden: 99"},
        {{"unregister", "1"},
         "Spieler Hans MÜLLER hat noch Meldungen in Konkurrenzen und kann nicht gelöscht werden!"},
        {{"unregister", "3", "99", "--entries"}, "Anmeldung nicht vorhanden: 99"},
        {{"unregister", "1", "2", "--entries"},
         "Konkurrenz Herren A - STG bezahlt: Die Meldung kann nicht entfernt werden!"},
        {{"presence", "1"},
         "Spieler Hans MÜLLER hat heute keine Konkurrenz: An-/Abwesend ist nicht möglich!"},
        {{"presence-reset", "9"}, "Turnier nicht vorhanden: 9"},
        {{"pair-new", "2", "3"},
         "Für ein neues Doppel/Mixed sind mindestens zwei Spieler ohne Partner nötig!"},
        {{"pair-new", "1", "3"}, "Keine Doppel/Mixedkonkurrenz: 1"},
        {{"pair-new", "6", "3"},
         "Für ein neues Doppel/Mixed sind mindestens zwei Spieler ohne Partner nötig!"},
        {{"pair-set", "1", "1", "1"}, "Spieler MÜLLER, Hans steht für Herren Doppel nicht zur Auswahl!"},
        {{"pair-set", "9", "2", "3"}, "Doppel/Mixed nicht vorhanden: 9"},
        {{"pair-delete", "9"}, "Doppel/Mixed nicht vorhanden: 9"},
        {{"pairs", "1"}, "Keine Doppel/Mixedkonkurrenz: 1"},
        {{"entries", "1", "2"}, "Keine Einzelkonkurrenz: 2"},
        {{"entries", "1", "7"}, "Konkurrenz 7 gehört nicht zum Turnier 1"},
        {{"entries", "9"}, "Turnier nicht vorhanden: 9"},
        {{"competition-check", "3", "1", "abc", "01.01.1990"}, "In Q-TTR sind nur Zahlen erlaubt!"},
        {{"list", "starter", "2"}, "Keine Einzelkonkurrenz: 2"},
    };
    // Only the last non-empty line of stderr is compared, since a question may come before the
    // refusal.
    for (const auto& f : faelle) {
        const Lauf r = cli(f.args);
        EXPECT_EQ(r.code, 1) << f.args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed().section('\n', -1), f.meldung) << f.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << f.args.join(' ').toStdString();
    }
    // Every refusal, including the unanswered question in the register case, must leave every
    // table as before.
    EXPECT_EQ(abbild(), vorher);
    // Wrong arguments: the usage, exit code 2.
    for (const QStringList& a :
         {QStringList{"register", "1"}, QStringList{"register", "x", "1"},
          QStringList{"register", "1", "1", "3", "--stnr", "5"}, QStringList{"pair-set", "1", "3", "1"},
          QStringList{"entries", "1", "--sort", "x"}, QStringList{"list", "nichts", "1"},
          QStringList{"competition-check", "1", "3", "", ""},
          QStringList{"registration-change", "1", "--present", "2"}})
        EXPECT_EQ(cli(a).code, 2) << a.join(' ').toStdString();
}

// Four workstations register 250 players each at the same time, ten per call: every key and
// every regional key text exists once.
TEST_P(CliAnmeldungTest, FourProcessesRegisterAThousandPlayersTogether) {
    {
        // Setup rows go into one transaction. Five regions 101 to 105 get codes R1 to R5. Ten
        // clubs 101 to 110 are spread over them by v % 5, two per region. Players 1001 to 2000 are
        // spread over the clubs by s % 10, a hundred per club.
        Transaction tx(db());
        for (int g = 1; g <= 5; ++g)
            db().exec("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:g, 'Region', 'R' || CAST(:h "
                      "AS TEXT), 0)",
                      {{":g", 100 + g}, {":h", g}});
        for (int v = 1; v <= 10; ++v)
            db().exec("INSERT INTO verein (v_id, verein, g_id) VALUES (:v, 'Verein', :g)",
                      {{":v", 100 + v}, {":g", 101 + v % 5}});
        for (int s = 1; s <= 1000; ++s)
            db().exec("INSERT INTO spieler (sl_id, name, vorname, gebdatum, qttr, ges_id, v_id) VALUES "
                      "(:s, 'SPIELER', 'Vorname', '01.01.1990', '1000', 0, :v)",
                      {{":s", 1000 + s}, {":v", 101 + s % 10}});
        tx.commit();
    }
    // 25 rounds of 4 simultaneous processes with 10 players each make 1000 registrations.
    const int runden = 25, prozesse = 4, jeAufruf = 10;
    int fehler = 0;
    for (int r = 0; r < runden; ++r) {
        std::vector<std::unique_ptr<QProcess>> laeufe;
        for (int p = 0; p < prozesse; ++p) {
            QStringList args{"register", database().url(), "1", "--competition", "1", "--competition", "2"};
            for (int i = 0; i < jeAufruf; ++i)
                args << QString::number(1001 + (p * runden + r) * jeAufruf + i);
            laeufe.push_back(std::make_unique<QProcess>());
            laeufe.back()->start(binDir() + "/ralivo-cli", args);
        }
        for (auto& l : laeufe) {
            // All four processes of a round must finish before the next round starts. A failed
            // call's stderr is added to the failure.
            ASSERT_TRUE(l->waitForFinished(120000));
            if (l->exitCode() != 0) {
                ++fehler;
                ADD_FAILURE() << l->readAllStandardError().toStdString();
            }
        }
    }
    EXPECT_EQ(fehler, 0);
    // Expected totals: one registration and two competition entries per player, 3000 criterion
    // rows, and all keys distinct. The five regions must produce exactly five regional key texts,
    // and every registration must point at one of them.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM anmeldung WHERE t_id = 1"), 1000);
    EXPECT_EQ(db().count("SELECT COUNT(DISTINCT am_id) FROM anmeldung"), 1000);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amklasse"), 2000);
    EXPECT_EQ(db().count("SELECT COUNT(DISTINCT amk_id) FROM amklasse"), 2000);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amkriterium"), 3000);
    EXPECT_EQ(db().count("SELECT COUNT(DISTINCT amr_id) FROM amkriterium"), 3000);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_gebiete"), 5);
    EXPECT_EQ(db().count("SELECT COUNT(DISTINCT zd_gebiet) FROM zd_gebiete"), 5);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM anmeldung am LEFT JOIN zd_gebiete zg ON zg.zdg_id = am.zdg_id "
                         "WHERE zg.zdg_id IS NULL"),
              0);
}
