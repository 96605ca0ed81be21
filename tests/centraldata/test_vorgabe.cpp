/*
 * Tests handicap tournaments, their ranked levels and the handicaps between levels, and the match
 * values computed from them. SetUp builds tournament 1 with levels A, B and C and binds it to
 * class 1. It enters singles and doubles entries, draws and matches, with every match value set to
 * 9 so that rows left untouched stay visible. The tests cover level keys and ranks, key ceilings,
 * and recomputing match values when levels move or handicaps change. They also cover pair levels
 * under both doubles rules, and the refusals and delete questions.
 */
#include "centraldata/Vorgabeturniere.h"
#include "centraldata/Vorgabewerte.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Keys of tournament 1's first three levels. The tests below show each tournament's level keys
// counting up from 70000 + 100 × tournament + 1.
constexpr int A = 70101, B = 70102, C = 70103;

// Handicap tournament 1 "Liga" with levels A, B, C (2 between neighbours, 4 between A and
// C), bound to class 1 of tournament 1. Competition 1 singles, 2 doubles.
// Singles entries: 1 A, 2 C, 3 B, 4 none. Draw 1 (field 1) places them at positions 1-4,
// a bye at 5. Doubles: entries of players 1 B, 2 C, 3 A, 4 none; pair 1 = players 1+2,
// pair 2 = 3+4 (both with a level already), draw 2 (field 2) with pair 1 at 1, pair 2 at 2.
class VorgabeTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        Vorgabeturniere v = vt();
        // The second argument picks the doubles rule. With 0 the list later shows "Höchster
        // Spieler", and with 1 it shows "Mittelwert".
        ASSERT_EQ(v.neu("Liga", 0), 1);
        for (const char* n : {"A", "B", "C"})
            ASSERT_TRUE(v.klasseNeu(1, n));
        // Each pair of levels gets a handicap. Together with the diagonal this gives the 9 value
        // rows of a 3×3 table.
        ASSERT_TRUE(v.vorgabeSetzen(A, B, 2));
        ASSERT_TRUE(v.vorgabeSetzen(C, B, 2));
        ASSERT_TRUE(v.vorgabeSetzen(A, C, 4));
        // Class 1 uses handicap tournament 1. Class 2 uses none, so competition 3 and draw 3 serve
        // as the case without a handicap.
        db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez, vg_id) VALUES (1, 1, 'Vorgabe', 1), "
                  "(2, 1, 'Ohne', 0)");
        db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Einzel', 1), "
                  "(2, 1, 'Doppel', 2), (3, 2, 'Einzel ohne', 1)");
        // Each row is an entry (player, competition, level). Player 4 has no level in singles or
        // doubles.
        db().exec(
            "INSERT INTO amklasse (amk_id, am_id, kn_id, vg_klid) VALUES (1, 1, 1, :a), (2, 2, 1, :c), "
            "(3, 3, 1, :b), (4, 4, 1, 0), (11, 1, 2, :b), (12, 2, 2, :c), (13, 3, 2, :a), (14, 4, 2, 0), "
            "(21, 1, 3, :a), (22, 2, 3, :c)",
            {{":a", A}, {":b", B}, {":c", C}});
        db().exec("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2, vg_klid) VALUES (1, 2, 1, 2, :b), "
                  "(2, 2, 3, 4, :a)",
                  {{":a", A}, {":b", B}});
        db().exec("INSERT INTO al_conf (al_id, kn_id) VALUES (1, 1), (2, 2), (3, 3)");
        db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1), (2, 2), (3, 3)");
        // In draw 1, position 5 holds the entry that the cases treat as a bye, and position 6 is
        // empty (0).
        db().exec(
            "INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, 1), (2, 1, 2, 2), "
            "(3, 1, 3, 3), (4, 1, 4, 4), (5, 1, 5, 111111), (6, 1, 6, 0), (21, 2, 1, 1), (22, 2, 2, 2), "
            "(31, 3, 1, 21), (32, 3, 2, 22)");
        // erg_id, field, sp1, sp2, status, vg_wert before
        db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp1, sp2, status, vg_wert) VALUES "
                  "(1, 1, 1, 2, 0, 9), (2, 1, 2, 1, 2, 9), (3, 1, 3, 3, 0, 9), (4, 1, 1, 4, 0, 9), "
                  "(5, 1, 1, 5, 0, 9), (6, 1, 1, 2, 22, 9), (7, 1, 1, 2, 4, 9), (8, 1, 2, 3, 0, 9), "
                  "(9, 1, 6, 1, 0, 9), (20, 2, 1, 2, 0, 9), (30, 3, 1, 2, 0, 9)");
    }
    Vorgabeturniere vt() { return Vorgabeturniere(db(), prompt); }
    Vorgabewerte vw() { return Vorgabewerte(db(), prompt); }
    // Stored match value of one match.
    int wert(int erg_id) {
        return db().scalar("SELECT vg_wert FROM sb_ergebnisse WHERE erg_id = :e", {{":e", erg_id}}).toInt();
    }
    // Stored level of one pair; 0 means no level.
    int paar(int amd_id) {
        return db().scalar("SELECT vg_klid FROM amdoppel WHERE amd_id = :d", {{":d", amd_id}}).toInt();
    }
    // Number of value rows. Each level adds a row and a column, so n levels give n² rows.
    int zeilen() { return db().count("SELECT COUNT(*) FROM vg_punktwert"); }
};
RALIVO_BACKENDS(VorgabeTest);

} // namespace

TEST_P(VorgabeTest, LevelsGetKeysOfTheirTournamentsRangeAndAppendAtTheWeakEnd) {
    // Levels come in rank order. The first level's rank equals its key, and each later rank is one
    // higher.
    const auto k = vt().klassen(1);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].vg_klid, A);
    EXPECT_EQ(k[0].stufe, A); // the first level's key is its rank
    EXPECT_EQ(k[1].stufe, A + 1);
    EXPECT_EQ(k[2].stufe, A + 2);
    EXPECT_EQ(zeilen(), 9);

    // A fourth level adds seven value rows, all 0.
    EXPECT_EQ(vt().klasseNeu(1, " D "), 70104);
    EXPECT_EQ(zeilen(), 16);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM vg_punktwert WHERE (vg_klid1 = 70104 OR vg_klid2 = 70104) "
                         "AND vg_wert = 0"),
              7);
    EXPECT_EQ(vt().klasseLesen(70104)->klasse, "D");

    // Moving D up, deleting it and adding another: the new one is still the weakest.
    ASSERT_TRUE(vt().klasseVerschieben(70104, true));
    // Entries are cleared first because a level that entries still use cannot be deleted.
    db().exec("DELETE FROM amklasse");
    prompt.answer(Prompt::Answer::Ok);
    ASSERT_TRUE(vt().klasseLoeschen(C));
    // Keys keep counting up and freed keys are not reused, so 70103 is not taken again. The new
    // level gets rank A+3, below the three that remain.
    EXPECT_EQ(vt().klasseNeu(1, "E"), 70105);
    EXPECT_EQ(vt().klasseLesen(70105)->stufe, A + 3);

    ASSERT_EQ(vt().neu("Zweite", 1), 2);
    // The second tournament's levels start at 70201.
    EXPECT_EQ(vt().klasseNeu(2, "X"), 70201);
}

TEST_P(VorgabeTest, LevelKeyCeilingAndValueRowCeilingAddNothing) {
    ASSERT_EQ(vt().neu("Voll", 0), 2);
    // A level keyed 70300 exhausts tournament 2's range, so no key is left for a new level.
    db().exec("INSERT INTO vg_klasse (vg_klid, vg_id, klasse, stufe) VALUES (70300, 2, 'Letzte', 1)");
    EXPECT_EQ(vt().klasseNeu(2, "Zuviel"), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:vg_klasse erreicht!");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM vg_klasse"), 4);

    // Four value rows would be needed, only three keys are left.
    db().exec("INSERT INTO vg_punktwert (vg_stid) VALUES (9996)");
    EXPECT_EQ(vt().klasseNeu(1, "D"), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:vg_punktwert erreicht!");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM vg_klasse"), 4);
    EXPECT_EQ(zeilen(), 10);
}

TEST_P(VorgabeTest, MatchValuesFollowTheLevelsAndLeaveOtherStatusesAlone) {
    // Recomputes the values of draw 1 only. A value is the handicap between the two levels and is
    // negative when side 1 has the stronger level. For example, A against C gives −4 and C against
    // A gives +4.
    vw().VG_wert_setzen(1);
    struct Fall {
        int erg_id;
        int wert;
        const char* was;
    };
    const Fall faelle[] = {
        {1, -4, "A against C: side 2 gets 4"},
        {2, 4, "C against A, running"},
        {3, 0, "B against B: the diagonal"},
        {4, 0, "a side without level"},
        {5, 9, "a bye is no participant"},
        {6, 9, "called"},
        {7, 9, "finished"},
        {8, 2, "C against B"},
        {9, 9, "a free position"},
        {30, 9, "another draw"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(wert(f.erg_id), f.wert);
    }
    EXPECT_EQ(vw().spielwert(A, C), -4);
    EXPECT_EQ(vw().spielwert(C, A), 4);
    EXPECT_EQ(vw().spielwert(B, B), 0);
    // If either side has no level, the value is 0.
    EXPECT_EQ(vw().spielwert(A, 0), 0);

    // A draw whose class has no handicap tournament is left alone.
    vw().VG_wert_setzen(3);
    EXPECT_EQ(wert(30), 9);
}

TEST_P(VorgabeTest, MovingALevelChangesTheSignInTheSameStep) {
    vw().VG_wert_setzen(1);
    ASSERT_EQ(wert(8), 2);
    // The top level cannot move up and the bottom level cannot move down.
    EXPECT_FALSE(vt().verschiebbar(A, true));
    EXPECT_FALSE(vt().verschiebbar(C, false));
    EXPECT_TRUE(vt().verschiebbar(C, true));
    // Moving C up swaps its rank with B. Match 8 (C against B) flips from +2 to −2 in the same
    // call, while A against C stays −4.
    ASSERT_TRUE(vt().klasseVerschieben(C, true));
    EXPECT_EQ(vt().klasseLesen(C)->stufe, A + 1);
    EXPECT_EQ(vt().klasseLesen(B)->stufe, A + 2);
    EXPECT_EQ(wert(8), -2);
    EXPECT_EQ(wert(1), -4);
    EXPECT_EQ(wert(6), 9);

    EXPECT_FALSE(vt().klasseVerschieben(A, true));
    EXPECT_EQ(prompt.lastText(), "Klasse kann nicht höher gestuft werden!");
    EXPECT_FALSE(vt().klasseVerschieben(B, false));
    EXPECT_EQ(prompt.lastText(), "Klasse kann nicht tiefer gestuft werden!");
}

TEST_P(VorgabeTest, HeadStartSetsBothCellsAndRecomputes) {
    vw().VG_wert_setzen(1);
    // Setting C/A also sets A/C, and draw 1 is recomputed at once: match 1 becomes −6 and match 2
    // becomes +6.
    ASSERT_TRUE(vt().vorgabeSetzen(C, A, 6));
    EXPECT_EQ(wert(1), -6);
    EXPECT_EQ(wert(2), 6);
    // A missing row is inserted.
    db().exec("DELETE FROM vg_punktwert WHERE vg_klid1 = :b AND vg_klid2 = :c", {{":b", B}, {":c", C}});
    VorgabeRaster r = vt().raster(1);
    // After the one stored row is deleted, the raster shows the cell for B against C as empty.
    EXPECT_EQ(r.werte[1][2], std::nullopt);
    // vorgabeSetzen writes a row that is missing. Afterwards the table is full and symmetric.
    ASSERT_TRUE(vt().vorgabeSetzen(B, C, 3));
    r = vt().raster(1);
    ASSERT_EQ(r.klassen.size(), 3u);
    EXPECT_EQ(r.klassen[2].klasse, "C");
    const std::vector<std::vector<std::optional<int>>> erwartet = {{0, 2, 6}, {2, 0, 3}, {6, 3, 0}};
    EXPECT_EQ(r.werte, erwartet);

    // Values outside 0..8 are refused and the table is left as it was.
    for (int n : {-1, 9}) {
        EXPECT_FALSE(vt().vorgabeSetzen(A, B, n));
        EXPECT_EQ(prompt.lastText(), "Die Vorgabe muss zwischen 0 und 8 Punkten liegen!");
    }
    EXPECT_EQ(vt().raster(1).werte, erwartet);
    // One menu entry for each allowed handicap from 0 to 8.
    EXPECT_EQ(Vorgabeturniere::vorgabeMenue(),
              (QStringList{"0 Punkte vor", "1 Punkt vor", "2 Punkte vor", "3 Punkte vor", "4 Punkte vor",
                           "5 Punkte vor", "6 Punkte vor", "7 Punkte vor", "8 Punkte vor"}));
}

TEST_P(VorgabeTest, PairLevelRules) {
    // Höchster Spieler: B and C make B; a partner without level makes none.
    EXPECT_EQ(vw().VorgabeturnierDoppel(2, 1, 1, 2), B);
    EXPECT_EQ(vw().VorgabeturnierDoppel(2, 3, 2, 4), 0);
    EXPECT_EQ(paar(2), 0);
    EXPECT_EQ(vw().paarStufe(1, C, B), B);
    EXPECT_EQ(vw().paarStufe(1, C, A), A);

    // Switches tournament 1 to rule 1, the mean. The mean rank is rounded toward the stronger
    // level: A and C (ranks A, A+2) make B, B and C (A+1, A+2) make B, and A and B make A.
    ASSERT_TRUE(vt().aendern(1, "Liga", 1));
    struct Fall {
        int a, b, stufe;
    };
    for (const Fall& f :
         {Fall{A, C, B}, Fall{C, A, B}, Fall{B, C, B}, Fall{A, B, A}, Fall{A, A, A}, Fall{A, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << f.a << "+" << f.b);
        EXPECT_EQ(vw().paarStufe(1, f.a, f.b), f.stufe);
    }
    EXPECT_EQ(vw().VorgabeturnierDoppel(2, 1, 1, 2), B);
    // A competition whose class has no handicap tournament writes 0.
    EXPECT_EQ(vw().VorgabeturnierDoppel(3, 1, 1, 2), 0);
    EXPECT_EQ(paar(1), 0);
}

TEST_P(VorgabeTest, RecomputeRedoesPairsThenTheirDraws) {
    // Pair 1 (B + C) stored with the wrong level: the recompute after any change mends it.
    db().exec("UPDATE amdoppel SET vg_klid = :c WHERE amd_id = 1", {{":c", C}});
    // A change to any level recomputes the pair levels first and then the draws that use them.
    ASSERT_TRUE(vt().klasseAendern(B, "B neu"));
    EXPECT_EQ(paar(1), B);
    EXPECT_EQ(paar(2), 0); // A with a partner without level
    // Pair 1 (B) against pair 2 (none).
    EXPECT_EQ(wert(20), 0);
    // Player 4 now has level C in doubles, so pair 2 (A and C) takes A under rule 0. Pair 1 (B) on
    // side 1 is weaker, so it gets the handicap of 1.
    db().exec("UPDATE amdoppel SET vg_klid = :a WHERE amd_id = 2", {{":a", A}});
    db().exec("UPDATE amklasse SET vg_klid = :c WHERE amk_id = 14", {{":c", C}});
    ASSERT_TRUE(vt().vorgabeSetzen(A, B, 1));
    EXPECT_EQ(paar(2), A);
    EXPECT_EQ(wert(20), 1); // B on side 1 is weaker than A
    EXPECT_EQ(wert(1), -4);

    // A level used only by pairs may be deleted; those pairs get their level again.
    db().exec("UPDATE amklasse SET vg_klid = 0 WHERE kn_id = 1");
    db().exec("UPDATE amklasse SET vg_klid = :c WHERE amk_id = 11", {{":c", C}});
    db().exec("UPDATE amklasse SET vg_klid = :a WHERE amk_id = 12", {{":a", A}});
    EXPECT_TRUE(vt().klasseLoeschbar(B));
    prompt.answer(Prompt::Answer::Ok);
    ASSERT_TRUE(vt().klasseLoeschen(B));
    EXPECT_EQ(prompt.lastText(), "Soll Vorgabeturnier Klasse B neu wirklich gelöscht werden ?");
    // Deleting B recomputes pair 1 from its players' doubles levels C and A, which gives A. Two
    // levels remain, so 2² value rows are left.
    EXPECT_EQ(paar(1), A);
    EXPECT_EQ(zeilen(), 4);
}

TEST_P(VorgabeTest, RefusalsAndQuestions) {
    struct Fall {
        std::function<bool()> tun;
        const char* meldung;
    };
    // One character over each limit: 80 for a tournament name, 50 for a level name.
    const QString lang81(81, 'x'), lang51(51, 'x');
    const Fall faelle[] = {
        {[&] { return vt().neu("  ", 0).has_value(); },
         "Es ist eine Eingabe im Feld Bezeichnung Vorgabeturnier erforderlich."},
        {[&] { return vt().neu(lang81, 0).has_value(); },
         "Die Eingabe im Feld Bezeichnung Vorgabeturnier darf höchstens 80 Zeichen lang sein!"},
        {[&] { return vt().aendern(1, "", 0); },
         "Es ist eine Eingabe im Feld Bezeichnung Vorgabeturnier erforderlich."},
        {[&] { return vt().klasseNeu(1, "").has_value(); },
         "Es ist eine Eingabe im Feld Bezeichnung Klasse erforderlich."},
        {[&] { return vt().klasseAendern(A, lang51); },
         "Die Eingabe im Feld Bezeichnung Klasse darf höchstens 50 Zeichen lang sein!"},
        {[&] { return vt().loeschen(1); },
         "Vorgabeturnier kann nicht gelöscht werden, da es noch Klassen besitzt!"},
        {[&] { return vt().klasseLoeschen(A); },
         "Vorgabeturnier Klasse kann nicht gelöscht werden, da diese noch bei Anmeldungen verwendet wird!"},
        {[&] { return vt().klasseNeu(5, "X").has_value(); }, "Der Datensatz ist nicht mehr vorhanden."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        EXPECT_FALSE(f.tun());
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
    }
    // None of the refusals changed anything.
    EXPECT_EQ(vt().lesen(1)->vg_bez, "Liga");
    EXPECT_EQ(vt().klassen(1).size(), 3u);
    EXPECT_FALSE(vt().loeschbar(1));
    EXPECT_FALSE(vt().klasseLoeschbar(A));

    // Without levels, but bound to a class.
    ASSERT_EQ(vt().neu("Leer", 1), 2);
    // neu returned key 2 for "Leer", which comes second in the list.
    EXPECT_EQ(vt().liste()[1].doppelText(), "Mittelwert");
    EXPECT_EQ(vt().liste()[0].doppelText(), "Höchster Spieler");
    // While class 2 is bound to tournament 2, deletion is refused before the question is asked.
    // Once the binding is removed, Cancel keeps the tournament and Ok deletes it.
    db().exec("UPDATE klassen SET vg_id = 2 WHERE kl_id = 2");
    EXPECT_FALSE(vt().loeschen(2));
    EXPECT_EQ(prompt.lastText(),
              "Vorgabeturnier kann nicht gelöscht werden, da es noch bei Turnierklassen verwendet wird!");
    db().exec("UPDATE klassen SET vg_id = 0 WHERE kl_id = 2");
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(vt().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Vorgabeturnier Leer wirklich gelöscht werden ?");
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(vt().loeschen(2));
    EXPECT_EQ(vt().liste().size(), 1u);
}
