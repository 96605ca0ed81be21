/*
 * Checks how entry fees are derived for players, clubs and the tournament total, how the draw
 * filter limits which entries count, how stored amount texts are parsed or refused, and how
 * document numbers are assigned and printed. Every test reads tournament 3 of fillStartgeldFixture
 * through stand(), which loads a StartgeldStand from the database at that moment, so a test that
 * changes rows calls stand() again before computing. Invalid stored amounts and a full number
 * range are reported as StartgeldFehler, whose text names where the problem was found.
 * StartgeldOptionenTest runs without a database and checks only the pure formatting and validation
 * functions.
 */
#include "support/TestSupport.h"
#include "tournament/Belege.h"
#include "tournament/Startgeld.h"
#include "tournament/StartgeldFixture.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class StartgeldTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillStartgeldFixture(db());
    }
    // The default AusloFilter leaves the draw filter off, so every entry counts; tests pass {true,
    // ohneAk} to switch it on.
    StartgeldStand stand(AusloFilter f = {}) { return StartgeldStand::laden(db(), 3, f); }
    // Returns only the amount due, as text, for the one player's registration.
    QString soll(const StartgeldStand& s, int am_id) { return Startgeld::stg_spieler(s, am_id).soll.text(); }
};
RALIVO_BACKENDS(StartgeldTest);

} // namespace

TEST_P(StartgeldTest, PlayerAmountsWithCapLateFeeAndDoubles) {
    const StartgeldStand s = stand();
    struct Fall {
        int am_id;
        const char* soll;
        const char* ng;
        const char* startgeld;
    };
    // Three entries of 10,00 with a cap of 25,00; the late fee once; each partner pays the doubles.
    for (const Fall& f : {Fall{1, "25,00", "0,00", "25,00"}, Fall{2, "10,00", "2,50", "12,50"},
                          Fall{3, "16,00", "0,00", "16,00"}, Fall{4, "6,00", "0,00", "6,00"},
                          Fall{5, "0,00", "0,00", "0,00"}}) {
        SCOPED_TRACE(f.am_id);
        const SpielerStartgeld p = Startgeld::stg_spieler(s, f.am_id);
        // For am_id 1, three entries of 10,00 make 30,00, which the cap cuts down to 25,00.
        EXPECT_EQ(p.soll.text(), f.soll);
        EXPECT_EQ(p.ng.text(), f.ng);
        // startgeld() adds the late fee to the amount due, for example 10,00 + 2,50 = 12,50 for
        // am_id 2.
        EXPECT_EQ(p.startgeld().text(), f.startgeld);
    }
    QStringList vereine;
    for (const VereinStartgeld& v : Startgeld::QVereinStartgeld(s))
        vereine << QString("%1 %2 %3 %4 %5 %6")
                       .arg(v.verein)
                       .arg(v.tnAnzahl)
                       .arg(v.soll.text(), v.ng.text(), v.offen().text(), v.rot() ? "rot" : "gruen");
    // The club sums add up the player rows, for example TTC Zeil 25,00 + 10,00 = 35,00 due plus
    // 2,50 late fee = 37,50 open; the expected lines pair "rot" with a nonzero open amount and
    // "gruen" with 0,00.
    EXPECT_EQ(vereine, (QStringList{"SC Ohne 1 0,00 0,00 0,00 gruen", "TSV Bamberg 2 22,00 0,00 22,00 rot",
                                    "TTC Zeil 2 35,00 2,50 37,50 rot"}));
    const GesamtStartgeld g = Startgeld::stg_gesamt(s);
    EXPECT_EQ(g.soll.text(), "57,00");
    EXPECT_EQ(g.ng.text(), "2,50");
    // Nothing has been charged on a document yet, so the whole 57,00 + 2,50 = 59,50 counts as not
    // charged, and the balance is its negative.
    EXPECT_EQ(g.nichtBerechnet.text(), "59,50");
    EXPECT_EQ(g.saldo().text(), "-59,50");
    // An empty text from startgeldBilanz means the totals agree; the random walk test relies on
    // the same check.
    EXPECT_EQ(startgeldBilanz(db(), 3), "");
}

TEST_P(StartgeldTest, LateFeeTimesNachmeldAndNoneWithoutEntries) {
    db().exec("UPDATE anmeldung SET nachmeld = 2 WHERE am_id = 2");
    db().exec("UPDATE anmeldung SET nachmeld = 1 WHERE am_id = 5");
    const StartgeldStand s = stand();
    // The late fee is multiplied by nachmeld: 2 × 2,50 = 5,00.
    EXPECT_EQ(Startgeld::stg_spieler(s, 2).ng.text(), "5,00");
    // am_id 5 has no entries (amount due 0,00), so no late fee is charged even with nachmeld set.
    EXPECT_EQ(Startgeld::stg_spieler(s, 5).ng.text(), "0,00");
}

TEST_P(StartgeldTest, DrawFilterCountsPlacedEntriesOfReleasedDraws) {
    struct Fall {
        const char* name;
        const char* sql; // draw rows
        bool ohneAk;
        int am_id;
        const char* soll;
    };
    // Each case rebuilds the draw tables from scratch; with the filter on, only entries placed in
    // a released draw of their own competition count, and ohneAk tightens the sperre rules: 0
    // always counts, 1 counts here with or without it, 2 counts only without it, and 10 never
    // counts.
    const Fall faelle[] = {
        {"no draw", "", false, 1, "0,00"},
        {"not released",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 0);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)",
         false, 1, "0,00"},
        {"sperre 0",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)",
         true, 1, "10,00"},
        {"sperre 1 with second box",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 1)",
         true, 1, "10,00"},
        {"sperre 2",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 2)",
         false, 1, "10,00"},
        {"sperre 2 with second box",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 2)",
         true, 1, "0,00"},
        {"sperre 10",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 10)",
         false, 1, "0,00"},
        {"other competition's draw",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 32, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)",
         false, 1, "0,00"},
        {"two draws count once",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1), (2, 31, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1), (2, 2);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0), "
         "(2, 2, 1, 0), (3, 1, 1, 0)",
         false, 1, "10,00"},
        {"doubles through the pair",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 34, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)",
         false, 4, "6,00"},
        {"doubles pair, singles entry of the partner not placed",
         "INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 34, 1);"
         "INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1);"
         "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)",
         false, 3, "6,00"},
    };
    // The three tables are cleared first so that no case sees rows left by the case before it.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db().exec("DELETE FROM al_conf");
        db().exec("DELETE FROM al_systemfeld");
        db().exec("DELETE FROM al_starterfeld");
        // Each case holds several statements separated by ';', run one by one; an empty text runs
        // nothing, which gives the "no draw" case.
        for (const QString& sql : QString::fromUtf8(f.sql).split(';', Qt::SkipEmptyParts))
            db().exec(sql);
        EXPECT_EQ(soll(stand({true, f.ohneAk}), f.am_id), f.soll);
        // The same data without the filter must give the unfiltered amounts from the first test,
        // which shows the filter is the only cause of the differences.
        EXPECT_EQ(soll(stand(), f.am_id), f.am_id == 1   ? "25,00"
                                          : f.am_id == 3 ? "16,00"
                                                         : "6,00")
            << "without the filter every entry counts";
    }
}

TEST_P(StartgeldTest, StoredGarbageIsRefusedNamingWhere) {
    db().exec("UPDATE konkurrenz SET stg = 'zehn' WHERE kn_id = 34");
    const StartgeldStand s = stand();
    // am_id 1 has no entry in competition 34, so its invalid fee is never parsed and does not
    // matter here.
    EXPECT_EQ(Startgeld::stg_spieler(s, 1).soll.text(), "25,00") << "another competition's fee is not read";
    try {
        Startgeld::stg_spieler(s, 3);
        FAIL();
    } catch (const StartgeldFehler& e) {
        // The invalid text is quoted and placed by field and competition name.
        EXPECT_EQ(e.text(), "Ungültiger Betrag 'zehn' bei Startgeld der Konkurrenz Doppel!");
    }
    db().exec("UPDATE konkurrenz SET stg = '7,245' WHERE kn_id = 34");
    // Thousands dots are not accepted in a stored amount.
    db().exec("UPDATE turniere SET stgmax = '1.234,50'");
    try {
        Startgeld::stg_spieler(stand(), 1);
        FAIL();
    } catch (const StartgeldFehler& e) {
        EXPECT_EQ(e.text(), "Ungültiger Betrag '1.234,50' bei Max. Startgeld des Turniers!");
    }
    db().exec("UPDATE turniere SET stgmax = '100.5'");
    // With the cap at '100.5' accepted, the doubles fee 7,245 is rounded to 7,25 before it is
    // added.
    EXPECT_EQ(Startgeld::stg_spieler(stand(), 3).soll.text(), "17,25") << "7,245 rounds half away from zero";
}

TEST_P(StartgeldTest, DocumentNumbers) {
    struct Fall {
        const char* name;
        const char* belege; // rech_id list
        const char* start;
        int t_id;
        qint64 nummer; // 0: full
    };
    // The expected numbers follow year × 1,000,000 + t_id × 1000 + running number; for example
    // 2030, tournament 3, number 50 gives 2030003050, and tournament 1003 in 2030 gives
    // 2031003001. The next number is the larger of the start and the highest used number plus one,
    // and 999 is the last.
    const Fall faelle[] = {
        {"no document", "", "", 3, 2030003001},
        {"start 50", "", "50", 3, 2030003050},
        {"start below the highest", "2030003060", "5", 3, 2030003061},
        {"start above the highest", "2030003060", "70", 3, 2030003070},
        {"start 50 after 50", "2030003050", "50", 3, 2030003051},
        {"another tournament and year", "2030004005,2029003010,2031003007", "", 3, 2030003001},
        {"998 then 999", "2030003998", "", 3, 2030003999},
        {"999 reached", "2030003998,2030003999", "", 3, 0},
        {"start 999", "", "999", 3, 2030003999},
        {"start 999 used", "2030003999", "999", 3, 0},
        {"start 0", "", "0", 3, 2030003000},
        {"tournament 1003", "", "", 1003, 2031003001},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db().exec("DELETE FROM ambuchung");
        // Each listed number becomes an existing document; numbers of other tournaments or years
        // must not move the running number.
        for (const QString& r : QString::fromUtf8(f.belege).split(',', Qt::SkipEmptyParts))
            db().exec("INSERT INTO ambuchung (rech_id, sollsum, status) VALUES (:r, '1,00', 2)",
                      {{":r", r.toLongLong()}});
        StartgeldOptionenDaten o;
        o.rgnrStart = f.start;
        Belege belege(db(), prompt);
        if (f.nummer) {
            EXPECT_EQ(belege.Rechngnr(f.t_id, 2030, o), f.nummer);
        } else {
            try {
                belege.Rechngnr(f.t_id, 2030, o);
                FAIL();
            } catch (const StartgeldFehler& e) {
                // The message names the tournament and the year whose range is exhausted.
                EXPECT_EQ(e.text(),
                          QString("Der Nummernkreis für Turnier %1 im Jahr 2030 ist voll (laufende Nummer "
                                  "999 erreicht)!")
                              .arg(f.t_id));
            }
        }
    }
}

TEST(StartgeldOptionenTest, PrintedNumberAndChecks) {
    using namespace StartgeldOptionen;
    // Placeholders with repeated letters are zero-padded to that width ({TTT} → 003, {NNN} → 050),
    // and {JJJJ} gives the year.
    EXPECT_EQ(gedruckteNummer("RE-{JJJJ}-{TTT}-{NNN}", 2030003050, 3, 2030), "RE-2030-003-050");
    // Single letters are unpadded, {JJ} gives the last two digits of the year, and {NR} inserts
    // the full stored number.
    EXPECT_EQ(gedruckteNummer("{JJ}/{T}/{N} ({NR})", 2030003050, 3, 2030), "30/3/50 (2030003050)");
    EXPECT_EQ(gedruckteNummer("", 2030003050, 3, 2030), "2030003050");
    // {TTT} takes the tournament id passed in (1003), not the digits stored in the number, and
    // four digits are not cut to three.
    EXPECT_EQ(gedruckteNummer("{TTT}-{N}", 2031003001, 1003, 2030), "1003-1");
    EXPECT_EQ(pruefeStart("12a"), "Im Feld Start Rechnungsnr. sind nur bis zu drei Ziffern erlaubt!");
    EXPECT_EQ(pruefeStart("1234"), "Im Feld Start Rechnungsnr. sind nur bis zu drei Ziffern erlaubt!");
    // A valid or empty start yields no message, which tests as false.
    EXPECT_FALSE(pruefeStart(""));
    EXPECT_EQ(pruefeFormat("RE-{X}"), "Unbekannter Platzhalter im Feld Format Rechnungnr.: {X}");
    // The 51-character format is one over the limit of 50.
    EXPECT_EQ(pruefeFormat(QString(51, 'x')),
              "Die Eingabe im Feld Format Rechnungnr. ist zu lang (höchstens 50 Zeichen).");
    EXPECT_FALSE(pruefeFormat("RE-{JJJJ}"));
}
