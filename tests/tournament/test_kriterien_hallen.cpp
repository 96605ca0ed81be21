/*
 * Tests Kriterien (criteria with a level 1 to 6 per tournament) and Turnierhallen (halls assigned
 * to a tournament through a hall layout) on each backend that RALIVO_BACKENDS parametrizes,
 * starting from tournaments 1 and 2. Every call builds a fresh object on the fixture's shared db()
 * and prompt, so prompt.lastText() shows the message of the most recent call and prompt.answer()
 * sets the reply to the next question. Hall tests first call hallenAnlegen; spielAufTisch then
 * puts a match on a table so that deleting a hall has something to check against.
 */
#include "support/TestSupport.h"
#include "tournament/Kriterien.h"
#include "tournament/Turnierhallen.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Fixture shared by all tests in this file; the criterion and hall objects are built per call, so
// no state is kept outside the database and the prompt.
class KriterienHallenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // When the backend is skipped there is no usable database, so the seed rows must not be
        // written.
        if (IsSkipped())
            return;
        // Criteria and halls both belong to a tournament, so two tournaments are needed to show
        // that one tournament's rows do not affect the other's.
        db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft'), (2, 'Pokal')");
    }
    Kriterien kriterien() { return Kriterien(db(), prompt); }
    Turnierhallen hallen() { return Turnierhallen(db(), prompt); }

    // Hall 1 "Sporthalle Süd" with layouts 1 and 2 (one table each), hall 2 with layout 3.
    void hallenAnlegen() {
        db().exec(
            "INSERT INTO zd_halle (ha_id, ha_lokal1, ha_lokal2) VALUES (1, 'Sporthalle Süd', 'Halle 2'), "
            "(2, 'Arena', '')");
        db().exec(
            "INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Einzel'), (2, 1, 'Doppel'), "
            "(3, 2, 'Finale')");
        // Only layouts 1 and 2 get a table (ids 11 and 21), so only halls on those layouts can
        // carry a match; layout 3 stays without tables.
        db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (11, 1, 1), (21, 2, 1)");
    }

    // A match of tournament t on table ts.
    void spielAufTisch(int t, int ts) {
        // The key is the current number of results plus one, so the first call uses 1 and the
        // second uses 2, and each call gets its own class, competition, draw and field rows that
        // never collide.
        const int n = db().count("SELECT COUNT(*) FROM sb_ergebnisse") + 1;
        const Binds b = {{":n", n}, {":t", t}, {":ts", ts}};
        db().exec("INSERT INTO klassen (kl_id, t_id) VALUES (:n, :t)", b);
        db().exec("INSERT INTO konkurrenz (kn_id, kl_id) VALUES (:n, :n)", b);
        db().exec("INSERT INTO al_conf (al_id, kn_id) VALUES (:n, :n)", b);
        db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (:n, :n)", b);
        // The result links table ts through field, draw, competition and class back to tournament
        // t; this chain is what lets a hall's deletion check tell which tournament plays on its
        // tables.
        db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, ts_id, status) VALUES (:n, :n, :ts, 22)", b);
    }
};
RALIVO_BACKENDS(KriterienHallenTest);

} // namespace

TEST_P(KriterienHallenTest, FreeLevelsAscendUntilAllSixAreTaken) {
    EXPECT_EQ(kriterien().freieStufen(1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(kriterien().neu(1, {"Bezirk", 3}), 1);
    ASSERT_EQ(kriterien().neu(1, {"Kreis", 5}), 2);
    ASSERT_EQ(kriterien().neu(2, {"Land", 1}), 3); // another tournament's levels do not count
    // Levels 3 and 5 are taken by tournament 1, so they drop out and the rest stay in ascending
    // order.
    EXPECT_EQ(kriterien().freieStufen(1), (std::vector<int>{1, 2, 4, 6}));
    // A change offers the free levels and then the criterion's own.
    EXPECT_EQ(kriterien().stufenZurAuswahl(2), (std::vector<int>{1, 2, 4, 6, 5}));

    // A level in use cannot be taken twice.
    EXPECT_FALSE(kriterien().neu(1, {"Verband", 3}));
    // A taken level fails with the same message as an empty level field, so the caller cannot tell
    // the two cases apart by the text.
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Stufe Gebiet erforderlich.");

    for (int s : {1, 2, 4, 6})
        ASSERT_TRUE(kriterien().neu(1, {"Ebene", s}));
    // After Bezirk (3), Kreis (5) and the four added levels 1, 2, 4 and 6, all six levels are in
    // use.
    EXPECT_TRUE(kriterien().freieStufen(1).empty());
    // With an empty list nothing can be chosen.
    EXPECT_FALSE(kriterien().neu(1, {"Verband", 0}));
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Stufe Gebiet erforderlich.");
    // The two refused inserts left no rows behind: exactly the six accepted criteria exist.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM kriterium WHERE t_id = 1"), 6);

    const auto liste = kriterien().liste(1);
    ASSERT_EQ(liste.size(), 6u);
    // Index 2 holds level 3 although Bezirk was created first, which shows that the list is sorted
    // by level (1, 2, 3, ...) rather than by creation order.
    EXPECT_EQ(liste[2].kr_bez, "Bezirk");
    EXPECT_EQ(liste[2].stufe, 3);
}

TEST_P(KriterienHallenTest, ChangeKeepsOrMovesTheLevelAndDeleteAsks) {
    ASSERT_EQ(kriterien().neu(1, {"Bezirk", 1}), 1);
    ASSERT_EQ(kriterien().neu(1, {"Kreis", 2}), 2);
    // Keeping the criterion's own level counts as allowed even though that level is in use, namely
    // by this criterion.
    EXPECT_TRUE(kriterien().aendern(1, {"Bezirk Nord", 1}));
    // Level 2 belongs to Kreis, so moving Bezirk Nord onto it is refused.
    EXPECT_FALSE(kriterien().aendern(1, {"Bezirk Nord", 2}));
    EXPECT_TRUE(kriterien().aendern(1, {"Bezirk Nord", 4}));
    EXPECT_EQ(kriterien().lesen(1)->stufe, 4);
    EXPECT_EQ(kriterien().lesen(1)->kr_bez, "Bezirk Nord");

    prompt.answer(Prompt::Answer::Cancel);
    // With Cancel the delete is refused after the question, and the message names the criterion by
    // its text.
    EXPECT_FALSE(kriterien().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Kriterium Kreis wirklich gelöscht werden ?");
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(kriterien().loeschen(2));
    EXPECT_EQ(kriterien().liste(1).size(), 1u);
}

TEST_P(KriterienHallenTest, NewHallTakesALayoutWithAFourByFourBoard) {
    hallenAnlegen();
    const auto aufbauten = hallen().aufbauten();
    ASSERT_EQ(aufbauten.size(), 3u);
    // Entries read "hall - layout" and come out in alphabetical order: Arena before Sporthalle
    // Süd, and Doppel before Einzel within the same hall.
    EXPECT_EQ(aufbauten[0].text, "Arena - Finale");
    EXPECT_EQ(aufbauten[1].text, "Sporthalle Süd - Doppel");
    EXPECT_EQ(aufbauten[1].hab_id, 2);

    // neu takes the tournament and a layout id and returns the new hall's id, numbered 1, 2, ...
    // in insert order.
    ASSERT_EQ(hallen().neu(1, 1), 1);
    ASSERT_EQ(hallen().neu(1, 3), 2);
    // Both new rows carry a 4 by 4 board, as the test name states.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM tk_turnierhallen WHERE ra_x = 4 AND ra_y = 4 AND t_id = 1"),
              2);
    const auto liste = hallen().liste(1);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].sporthalle, "Sporthalle Süd");
    // The second hall name comes from ha_lokal2 of the hall the layout belongs to.
    EXPECT_EQ(liste[0].weitereBez, "Halle 2");
    EXPECT_EQ(liste[0].aufbau, "Einzel");
    EXPECT_EQ(liste[1].sporthalle, "Arena");
    // Creating halls and listing them must not show any message.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(KriterienHallenTest, HallWithAMatchOfTheTournamentOnItsTablesStays) {
    hallenAnlegen();
    ASSERT_EQ(hallen().neu(1, 1), 1);
    ASSERT_EQ(hallen().neu(1, 2), 2);
    ASSERT_EQ(hallen().neu(2, 2), 3);
    spielAufTisch(1, 11); // tournament 1 plays on layout 1
    spielAufTisch(2, 21); // only tournament 2 plays on layout 2

    // Hall 1 has tournament 1 on layout 1, and table 11 of that layout carries a tournament 1
    // match, so deletion is refused with a warning and no question is asked.
    EXPECT_FALSE(hallen().loeschen(1));
    EXPECT_EQ(prompt.lastText(),
              "Sporthalle kann nicht gelöscht werden, da diese beim Turnier noch verwendet wird!");
    EXPECT_EQ(prompt.log().back().kind, "warning");

    prompt.answer(Prompt::Answer::Cancel);
    // Hall 2 also uses layout 2, but only tournament 2 plays on table 21, so for tournament 1 the
    // hall is free and the user is asked.
    EXPECT_FALSE(hallen().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Sporthalle Sporthalle Süd bei Turnier wirklich gelöscht werden ?");
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(hallen().loeschen(2));
    // Of the three hall rows only hall 2 was deleted.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM tk_turnierhallen"), 2);
    // Hall 3 belongs to tournament 2, whose match is on table 21 of layout 2, so it is refused.
    EXPECT_FALSE(hallen().loeschen(3));
    EXPECT_EQ(prompt.lastText(),
              "Sporthalle kann nicht gelöscht werden, da diese beim Turnier noch verwendet wird!");
}
