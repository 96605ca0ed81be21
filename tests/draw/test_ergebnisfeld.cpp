/*
 * Tests how result rows (matches) are generated and maintained when draws, groups and knockout
 * fields are created or changed. The cases cover odd round-robin groups, knockout byes that decide
 * matches and carry winners forward, Swiss first-round pairing, control rows on recreation, id
 * exhaustion and bye-table order. `draw` and `ko` build the draws through Auslosungen and
 * Systemfelder, and some tests call Ergebnisfeld directly inside a WriteScope that they commit
 * themselves. `m` formats one match in the same compact form the fixture's `spiele` helper
 * returns, so whole fields can be compared as string lists.
 */
#include "DrawFixture.h"

#include "db/WriteScope.h"
#include "draw/AuslosungOptionen.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Systemfelder.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class ErgebnisfeldTest : public DrawTest {
  protected:
    // Always uses competition 1; the result of neu is unwrapped with value(), so a failed creation
    // cannot pass silently.
    int draw(int typ, int anzahl) {
        AuslosungDaten d;
        d.kn_id = 1;
        d.sy_typ = typ;
        d.alanz = anzahl;
        return Auslosungen(db(), prompt).neu(d).value();
    }
    // EXPECT rather than ASSERT records a failed knockout field but still returns the draw id to
    // the caller.
    int ko(int sy_id, int anzahl) {
        const int al = draw(2, anzahl);
        EXPECT_TRUE(Systemfelder(db(), prompt).koFeld(al, sy_id));
        return al;
    }
    // Formats "sp:sp1-sp2/status/gsp/vsp", e.g. m(5, 1, 2, 1, 1, 2) gives "5:1-2/1/1/2"; the zero
    // defaults describe an undecided match.
    static QString m(int sp, int sp1, int sp2, int status = 0, int gsp = 0, int vsp = 0) {
        return QString("%1:%2-%3/%4/%5/%6").arg(sp).arg(sp1).arg(sp2).arg(status).arg(gsp).arg(vsp);
    }
    // Match number of round r, match k in a kKo8 field of draw type 2.
    static int k8(int r, int k) { return spielNr(2, kKo8, r, k); }
};

} // namespace

TEST_P(ErgebnisfeldTest, OddGroupMarksTheMatchesOfTheSparePositionAndGrowingReopensThem) {
    const int al = draw(1, 12);
    // A group of 5 gets system kRg6, so position 6 stays empty: of the 6*5/2 = 15 matches, the 5
    // involving position 6 are marked status 1, and no other match is.
    ASSERT_EQ(Systemfelder(db(), prompt).gruppeNeu(al, {1, 5, std::nullopt, 1}), 1);
    const int f = syf(al);
    EXPECT_EQ(db().scalar("SELECT sy_id FROM al_systemfeld WHERE syf_id = :f", {{":f", f}}).toInt(), kRg6);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f", {{":f", f}}), 15);
    EXPECT_EQ(
        rows("SELECT sp_id FROM sb_ergebnisse WHERE syf_id = :f AND status = 1 ORDER BY sp_id", {{":f", f}}),
        rows("SELECT sp_id FROM sb_ergebnisse WHERE syf_id = :f AND (sp1 = 6 OR sp2 = 6) ORDER BY sp_id",
             {{":f", f}}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = 1", {{":f", f}}),
              5);
    EXPECT_EQ(
        db().count(
            "SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = 1 AND sp1 <> 6 AND sp2 <> 6",
            {{":f", f}}),
        0);

    // A result, then the group grows from 5 to 6: exactly the spare position's matches reopen.
    ergebnis(f, spielNr(1, kRg6, 1, 2));
    GruppenDaten d;
    d.granz = 6;
    ASSERT_TRUE(Systemfelder(db(), prompt).gruppeAendern(al, 1, d));
    // After the group grows to 6, no status-1 match is left, and the single status-4 row matches
    // the one result entered before the change.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = 1", {{":f", f}}),
              0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = 4", {{":f", f}}),
              1);
    EXPECT_EQ(belegung(f).size(), 6u);
    // The change raises no prompt.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(ErgebnisfeldTest, KnockoutByesDecideTheFirstRoundAndCarryTheWinner) {
    // Six entries in a field of 8 leave byes at 2 and 7: match 1 (1 against bye 2) is decided for
    // 1, match 4 (bye 7 against 8) for 8, and both winners already stand in round 2.
    const int al = ko(kKo8, 6);
    const int f = syf(al);
    EXPECT_EQ(belegung(f), (std::vector<int>{0, kFreilos, 0, 0, 0, 0, kFreilos, 0}));
    EXPECT_EQ(spiele(f), QStringList({m(k8(1, 1), 1, 2, 1, 1, 2), m(k8(1, 2), 3, 4), m(k8(1, 3), 5, 6),
                                      m(k8(1, 4), 7, 8, 1, 8, 7), m(k8(2, 1), 1, 0), m(k8(2, 2), 0, 8),
                                      m(k8(3, 1), 0, 0)}));

    // The bye at 7 removed by hand: activation reopens 7-8 and takes 8 out of its next match.
    setzen(f, 7, 0);
    ASSERT_TRUE(Auslosungen(db(), prompt).aktivieren(al, true));
    EXPECT_EQ(prompt.texts(),
              QStringList({"Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!"}));
    EXPECT_EQ(spiele(f),
              QStringList({m(k8(1, 1), 1, 2, 1, 1, 2), m(k8(1, 2), 3, 4), m(k8(1, 3), 5, 6),
                           m(k8(1, 4), 7, 8), m(k8(2, 1), 1, 0), m(k8(2, 2), 0, 0), m(k8(3, 1), 0, 0)}));
}

TEST_P(ErgebnisfeldTest, ByesOnBothSidesAreDecidedInMatchOrder) {
    // Eight entries mean no automatic byes; positions 1 to 3 are then set to bye by hand, and the
    // winners are set directly inside an explicit WriteScope that must be committed.
    const int al = ko(kKo8, 8);
    const int f = syf(al);
    for (int p : {1, 2, 3})
        setzen(f, p, kFreilos);
    {
        WriteScope tx(db(), prompt);
        Ergebnisfeld(tx).Gewinner_KOFreilos_setzen(al);
        tx.commit();
    }
    // 1-2: the first side is the loser; 3-4: 4 wins; then 2 (a bye) loses to 4 in round 2.
    EXPECT_EQ(spiele(f), QStringList({m(k8(1, 1), 1, 2, 1, 2, 1), m(k8(1, 2), 3, 4, 1, 4, 3),
                                      m(k8(1, 3), 5, 6), m(k8(1, 4), 7, 8), m(k8(2, 1), 2, 4, 1, 4, 2),
                                      m(k8(2, 2), 0, 0), m(k8(3, 1), 4, 0)}));
}

TEST_P(ErgebnisfeldTest, SwissFirstRoundPairsFromTheOutsideAndLeavesPositionOneOutWhenOdd) {
    struct Case {
        int anzahl;
        QStringList spiele;
    };
    // With 7 entries position 1 sits out and 2-7, 3-6, 4-5 pair up; with 8 entries, 1-8 comes
    // first.
    const Case cases[] = {
        {7, {m(300101001, 2, 7), m(300101002, 3, 6), m(300101003, 4, 5)}},
        {8, {m(300101001, 1, 8), m(300101002, 2, 7), m(300101003, 3, 6), m(300101004, 4, 5)}},
    };
    for (const Case& c : cases) {
        const int al = draw(3, c.anzahl);
        EXPECT_EQ(spiele(syf(al)), c.spiele) << c.anzahl;
        EXPECT_EQ(belegung(syf(al)).size(), static_cast<size_t>(c.anzahl));
    }
}

TEST_P(ErgebnisfeldTest, RecreatingAFieldDropsItsControlRowsAndAdvancingNeedsASuccessor) {
    const int al = ko(kKo4, 4);
    const int f = syf(al);
    // One control row belongs to the field and one to syf_id 0; only the second survives
    // recreating the field, so the count is 1.
    db().exec("INSERT INTO sb_spielsteuerung (tst_id, al_id, syf_id) VALUES (1, :a, :f)",
              {{":a", al}, {":f", f}});
    db().exec("INSERT INTO sb_spielsteuerung (tst_id, al_id, syf_id) VALUES (2, :a, 0)", {{":a", al}});
    // The scope stays open across all calls and is committed before spiele reads the field.
    WriteScope tx(db(), prompt);
    Ergebnisfeld e(tx);
    ASSERT_TRUE(e.Ergebnisfeld_anlegen(f, kKo4));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_spielsteuerung"), 1);
    // The final has no successor and may; a round-robin match has none and may not.
    EXPECT_TRUE(e.paarung_erg(f, spielNr(2, kKo4, 2, 1), 3));
    EXPECT_FALSE(e.paarung_erg(f, spielNr(1, kRg4, 1, 1), 3));
    // Carries 3 from round-1 match 2 into the final as its second side, giving 0-3 there.
    EXPECT_TRUE(e.paarung_erg(f, spielNr(2, kKo4, 1, 2), 3));
    tx.commit();
    EXPECT_EQ(spiele(f).last(), m(spielNr(2, kKo4, 2, 1), 0, 3));
}

TEST_P(ErgebnisfeldTest, AtTheKeyCeilingNothingOfTheFieldRemains) {
    const int al = draw(1, 12);
    // A row placed at a high erg_id makes id allocation for the new group's matches hit the limit
    // named in the message; the whole group creation is then undone, and only this row is left.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id) VALUES (999990, 0, 0)");
    EXPECT_FALSE(Systemfelder(db(), prompt).gruppeNeu(al, {1, 6, std::nullopt, 1}));
    EXPECT_EQ(prompt.texts(), QStringList({"Max. Anzahl an ID für Tabelle:sb_ergebnisse erreicht!"}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse"), 1);
}

TEST_P(ErgebnisfeldTest, ByeTableOrderGivesTheFirstRowsTheByes) {
    struct Case {
        int sy_id, anzahl;
        std::vector<int> byes;
    };
    // With 20 entries in kKo32, the 12 byes must occupy the first 12 rows of the bye table in
    // fr_sort order; full fields and kKo8OhneFreilose get none.
    const Case cases[] = {{kKo32, 20, {2, 31, 18, 15, 10, 23, 26, 7, 6, 27, 22, 11}},
                          {kKo16, 16, {}},
                          {kKo8OhneFreilose, 6, {}}};
    for (const Case& c : cases) {
        const int al = ko(c.sy_id, c.anzahl);
        std::vector<int> byes;
        // Reads back the positions that hold the marker value the query filters on, joined to the
        // bye table of the field's system and ordered by that table's sort column.
        Query q = db().prepare(
            "SELECT s.posnr FROM al_starterfeld s JOIN sy_freilose r ON r.fr_nr = s.posnr JOIN "
            "al_systemfeld f ON f.syf_id = s.syf_id WHERE f.al_id = :a AND s.amkd_id = 111111 AND "
            "r.frl_id = :frl ORDER BY r.fr_sort");
        q.bind(":a", al).bind(":frl", c.sy_id).exec();
        while (q.next())
            byes.push_back(q.toInt(0));
        EXPECT_EQ(byes, c.byes) << c.sy_id;
        EXPECT_EQ(
            db().count(
                "SELECT COUNT(*) FROM al_starterfeld s JOIN al_systemfeld f ON f.syf_id = s.syf_id WHERE "
                "f.al_id = :a AND s.amkd_id = 111111",
                {{":a", al}}),
            static_cast<int>(c.byes.size()));
    }
}

RALIVO_BACKENDS(ErgebnisfeldTest);
