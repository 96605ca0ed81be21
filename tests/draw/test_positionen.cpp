/*
 * Tests for the service that edits single positions of a draw: locking and unlocking,
 * out-of-competition, clearing, swapping, assigning, manual byes, undoing a draw run and knockout
 * selection markers. Each test builds its draw with fixture helpers (eintrag, rgDraw, koDraw,
 * setzen) and queues a prompt answer before each call that asks. It then checks the rows written
 * to the tables and the prompt texts recorded along the way. Prompt texts build up over a whole
 * test, so later checks read either the last text or the tail of the list.
 */
#include "AuslosenFixture.h"

#include "draw/Auslosen.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Positionen.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

using A = Prompt::Answer;

class PositionenTest : public AuslosenTest {
  protected:
    void SetUp() override {
        AuslosenTest::SetUp();
        prompt.watch(db());
    }
    // A new Positionen is built on each call, so anything carried between calls within a test
    // lives in the database or in the shared prompt.
    Positionen service() { return Positionen(db(), prompt); }
    // A round-robin group of 4 with entries 101…104 at positions 1…4.
    int gruppeVoll() {
        for (int i = 0; i < 4; ++i)
            eintrag(1 + i);
        const int al = rgDraw({4});
        // Position p gets entry 100 + p, so positions 1…4 hold 101…104, the ids later checked in
        // amklasse.
        for (int p = 1; p <= 4; ++p)
            setzen(syf(al), p, 100 + p);
        return al;
    }
    // Each match becomes "sp1|sp2|status", ordered by sp_id and joined by spaces, e.g. "1|4|5
    // 2|3|0 …" for the six round-robin matches.
    QString status(int al) {
        return rows("SELECT sp1, sp2, status FROM sb_ergebnisse WHERE syf_id = :f ORDER BY sp_id",
                    {{":f", syf(al)}})
            .join(' ');
    }
};

} // namespace

TEST_P(PositionenTest, LockSetsItsMatchesVoidAndRecomputesTheFinishedFlags) {
    const int al = gruppeVoll();
    // Setting al_freigabe makes the draw active, so the lock has to act on the existing matches.
    db().exec("UPDATE al_conf SET al_freigabe = 1");
    // Round 1: 1-4, 2-3; round 2: 1-3, 2-4; round 3: 1-2, 3-4. One of position 1's is finished.
    db().exec("UPDATE sb_ergebnisse SET status = 4, sg = 3, sv = 1 WHERE syf_id = :f AND sp1 = 1 AND sp2 = 4",
              {{":f", syf(al)}});
    // Answering No to the confirmation makes sperren return false after asking once.
    prompt.answer(A::No);
    EXPECT_FALSE(service().sperren(al, 1, 1, true));
    EXPECT_EQ(prompt.texts(), QStringList{"Soll Spieler Spieler101, Jan gesperrt werden ?"});
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().sperren(al, 1, 1, true));
    // After the lock, all three matches of position 1 carry status 5, including the finished 1-4,
    // while the other three stay 0; entry 101 gets fstat 1.
    EXPECT_EQ(status(al), "1|4|5 2|3|0 1|3|5 2|4|0 1|2|5 3|4|0");
    EXPECT_EQ(rows("SELECT amk_id, fstat FROM amklasse WHERE kn_id = 3 ORDER BY amk_id").join(' '),
              "101|1 102|0 103|0 104|0");
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().sperren(al, 1, 1, false));
    EXPECT_EQ(prompt.lastText(), "Soll Spieler Spieler101, Jan wieder aktiviert werden ?");
    // Unlocking puts the match that was finished before back to 4 and returns the other matches of
    // position 1 to 0.
    EXPECT_EQ(status(al), "1|4|4 2|3|0 1|3|0 2|4|0 1|2|0 3|4|0");
    EXPECT_EQ(db().count("SELECT fstat FROM amklasse WHERE amk_id = 101"), 0);
    EXPECT_EQ(
        db().count("SELECT sperre FROM al_starterfeld WHERE syf_id = :f AND posnr = 1", {{":f", syf(al)}}),
        0);
}

TEST_P(PositionenTest, LockAndOutAreRefusedWhileAMatchOfThePositionIsInUse) {
    const int al = gruppeVoll();
    // Statuses 2, 3, 22 and 33 on match 2-3 count as in use, so position 3 cannot be locked and
    // position 2 cannot be set out of competition.
    for (int st : {2, 3, 22, 33}) {
        db().exec("UPDATE sb_ergebnisse SET status = :s WHERE syf_id = :f AND sp1 = 2 AND sp2 = 3",
                  {{":s", st}, {":f", syf(al)}});
        EXPECT_FALSE(service().sperren(al, 1, 3, true));
        EXPECT_FALSE(service().ausserKonkurrenz(al, 1, 2, true));
        // Each pass appends two refusals, so only the last two texts are compared; the status is
        // streamed into the failure message.
        EXPECT_EQ(
            prompt.texts().mid(prompt.texts().size() - 2),
            QStringList({"Die Spieler\\in kann nicht gesperrt werden, da noch aktiv im Einsatz!",
                         "Die Spieler\\in kann nicht in außer Konkurrenz gesetzt werden, da noch aktiv im "
                         "Einsatz!"}))
            << st;
    }
    // Status 4 (finished) no longer blocks, so the out-of-competition calls below go through.
    db().exec("UPDATE sb_ergebnisse SET status = 4 WHERE syf_id = :f AND sp1 = 2 AND sp2 = 3",
              {{":f", syf(al)}});
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().ausserKonkurrenz(al, 1, 2, true));
    EXPECT_EQ(prompt.lastText(), "Soll Spieler Spieler102, Jan außer Konkurrenz gesetzt werden ?");
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().ausserKonkurrenz(al, 1, 2, false));
    EXPECT_EQ(prompt.lastText(), "Soll Spieler Spieler102, Jan wieder aktiviert werden ?");
    // Unlike the lock in the previous test, setting and clearing out-of-competition here leaves no
    // match at status 5.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE status = 5"), 0);
}

TEST_P(PositionenTest, ClearingAGroupTakesByesTooClearingAllKeepsThem) {
    const int al = gruppeVoll();
    setzen(syf(al), 4, kFreilos);
    // Position 1 gets a lock and a marker so that the test can show which fields the clearing
    // resets.
    db().exec("UPDATE al_starterfeld SET sperre = 1, auswahl = 2 WHERE posnr = 1");
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().alleLeeren(al));
    EXPECT_EQ(prompt.lastText(), "Sollen alle Spieler in Auslosung gelöscht werden ?");
    // Clearing the whole draw empties the entries and the lock but keeps the bye at position 4 and
    // the marker 2 at position 1.
    EXPECT_EQ(rows("SELECT amkd_id, sperre, auswahl FROM al_starterfeld ORDER BY posnr").join(' '),
              QString("0|0|2 0|0|0 0|0|0 %1|0|0").arg(kFreilos));
    prompt.answer(A::No);
    EXPECT_FALSE(service().gruppeLeeren(al, 1));
    EXPECT_EQ(prompt.lastText(), "Sollen alle Spieler der Gruppe 1 in Auslosung gelöscht werden ?");
    prompt.answer(A::Yes);
    ASSERT_TRUE(service().gruppeLeeren(al, 1));
    // Clearing one group takes the bye as well, so all four positions end up 0.
    EXPECT_EQ(gruppe(al, 1), (std::vector<int>{0, 0, 0, 0}));
}

TEST_P(PositionenTest, SwapExchangesOnlyTheParticipants) {
    const int al = gruppeVoll();
    db().exec("UPDATE al_starterfeld SET sperre = 2, auswahl = 3 WHERE posnr = 1");
    EXPECT_EQ(service().tauschAnzeige(al, 1, 1), "Gr. 1 Spieler101, Jan");
    // Swapping positions 1 and 3 moves only the entries 101 and 103; lock 2 and marker 3 stay at
    // position 1.
    ASSERT_TRUE(service().tauschen(al, 1, 1, 1, 3));
    EXPECT_EQ(rows("SELECT posnr, amkd_id, sperre, auswahl FROM al_starterfeld ORDER BY posnr").join(' '),
              "1|103|2|3 2|102|0|0 3|101|0|0 4|104|0|0");
}

TEST_P(PositionenTest, AssignTakesOnlyUnplacedParticipantsAndOnAnActiveDrawOnlyFreePositions) {
    const int al = gruppeVoll();
    const int neu = eintrag(9);
    // On an inactive draw the new entry replaces 102 at an occupied position, which leaves 102
    // unplaced.
    ASSERT_TRUE(service().zuordnen(al, 1, 2, neu));
    EXPECT_EQ(gruppe(al, 1), (std::vector<int>{101, neu, 103, 104}));
    // The entry is now placed, so assigning it again fails with the first message below.
    EXPECT_FALSE(service().zuordnen(al, 1, 3, neu));
    db().exec("UPDATE al_conf SET al_freigabe = 1");
    // On an active draw, 102 may not take the occupied position 3; once setzen clears that
    // position, the same call succeeds.
    EXPECT_FALSE(service().zuordnen(al, 1, 3, 102));
    setzen(syf(al), 3, 0);
    EXPECT_TRUE(service().zuordnen(al, 1, 3, 102));
    EXPECT_EQ(prompt.texts(),
              QStringList({"Teilnehmer steht nicht in der Liste der nicht gesetzten Teilnehmer: " +
                               QString::number(neu),
                           "Die Auslosung ist aktiv, es kann nur ein freies Startfeld besetzt werden!"}));
}

TEST_P(PositionenTest, ManualByesReachTheMatchesWhenTheDrawIsActivated) {
    for (int i = 0; i < 8; ++i)
        eintrag(1 + i);
    const int al = koDraw(8, kKo8);
    // Position 3 becomes a manual bye, yet the match of positions 3-4 is unchanged until the draw
    // is activated.
    ASSERT_TRUE(service().freilos(al, 1, 3, true));
    EXPECT_EQ(spiele(syf(al))[1], QString("%1:3-4/0/0/0").arg(spielNr(2, kKo8, 1, 2)));
    ASSERT_TRUE(Auslosungen(db(), prompt).aktivieren(al, true));
    // Activation writes the bye into the 3-4 match, and the first round-2 match then shows 4 in
    // its second slot.
    EXPECT_EQ(spiele(syf(al))[1], QString("%1:3-4/1/4/3").arg(spielNr(2, kKo8, 1, 2)));
    EXPECT_EQ(spiele(syf(al))[4], QString("%1:0-4/0/0/0").arg(spielNr(2, kKo8, 2, 1)));
    // The bye cannot be removed while the draw is active; after deactivating, removing it and
    // activating again, the 3-4 match is back to its plain form.
    EXPECT_FALSE(service().freilos(al, 1, 3, false));
    ASSERT_TRUE(Auslosungen(db(), prompt).aktivieren(al, false));
    ASSERT_TRUE(service().freilos(al, 1, 3, false));
    ASSERT_TRUE(Auslosungen(db(), prompt).aktivieren(al, true));
    EXPECT_EQ(spiele(syf(al))[1], QString("%1:3-4/0/0/0").arg(spielNr(2, kKo8, 1, 2)));
}

TEST_P(PositionenTest, UndoFreesWhatTheLastDrawPlaced) {
    for (int i = 0; i < 6; ++i)
        eintrag(1 + i);
    const int al = rgDraw({3, 3});
    // Entry 101 is placed by hand before the run, so the undo can show that it keeps what the run
    // did not place.
    setzen(syf(al, 1), 2, 101);
    const auto lauf = Auslosen(db(), prompt).auslosen(al, 0, 2, 4);
    ASSERT_TRUE(lauf);
    // The run fills all six positions of both groups.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE amkd_id = 0"), 0);
    db().exec("UPDATE al_conf SET al_freigabe = 1");
    EXPECT_FALSE(Auslosen(db(), prompt).rueckgaengig(lauf->gruppen));
    EXPECT_EQ(prompt.lastText(), "Die Auslosung ist aktiv, die Startfelder können nicht geändert werden!");
    db().exec("UPDATE al_conf SET al_freigabe = 0");
    ASSERT_TRUE(Auslosen(db(), prompt).rueckgaengig(lauf->gruppen));
    // The undo frees only what the run placed, so 101 stays at group 1, position 2.
    EXPECT_EQ(gruppe(al, 1), (std::vector<int>{0, 101, 0}));
    EXPECT_EQ(gruppe(al, 2), (std::vector<int>{0, 0, 0}));
    // An empty list of groups gives nothing to undo and returns false.
    EXPECT_FALSE(Auslosen(db(), prompt).rueckgaengig({}));
}

TEST_P(PositionenTest, KnockoutSelectionMarksThePositionInTheDrawDependedOn) {
    const int rg = gruppeVoll();
    const int ko = koDraw(4, kKo4);
    // altyp of the knockout draw is set to the round-robin draw's id, so the knockout depends on
    // that draw.
    db().exec("UPDATE al_conf SET altyp = :g WHERE al_id = :k", {{":g", rg}, {":k", ko}});
    // Selecting entry 103 in the dependent knockout sets marker 1 on the position that 103 holds
    // in the round-robin draw (position 3).
    ASSERT_TRUE(service().koAuswahl(ko, 103, true));
    EXPECT_EQ(
        db().count("SELECT auswahl FROM al_starterfeld WHERE syf_id = :f AND posnr = 3", {{":f", syf(rg)}}),
        1);
    ASSERT_TRUE(service().koAuswahl(ko, 103, false));
    EXPECT_EQ(
        db().count("SELECT auswahl FROM al_starterfeld WHERE syf_id = :f AND posnr = 3", {{":f", syf(rg)}}),
        0);
    EXPECT_FALSE(service().koAuswahl(rg, 103, true));
    EXPECT_EQ(prompt.lastText(), "Nur für KO-Auslosungen möglich!");

    // "&Auslosen Gruppe in KO" needs a selection in the participant's group.
    EXPECT_FALSE(service().gruppeInKoMoeglich(ko, 101));
    // All four positions are in group 1, so a marker at position 4 is enough to make a group draw
    // possible for entry 101.
    db().exec("UPDATE al_starterfeld SET auswahl = 1 WHERE syf_id = :f AND posnr = 4", {{":f", syf(rg)}});
    EXPECT_TRUE(service().gruppeInKoMoeglich(ko, 101));
    EXPECT_FALSE(service().gruppeInKoMoeglich(rg, 101));
    // Marker pairs with whether a selection can be set on that marker: only 0 and 3 can take one,
    // and only 1 and 5 can have it removed.
    const std::pair<int, bool> marker[] = {{0, true}, {1, false}, {2, false}, {3, true}, {5, false}};
    for (auto [m, setzbar] : marker) {
        EXPECT_EQ(Positionen::koAuswahlSetzbar(m), setzbar) << m;
        EXPECT_EQ(Positionen::koAuswahlEntfernbar(m), m == 1 || m == 5) << m;
    }
    // "Spieler lösc&hen" rests right after an undo, whatever the lock.
    for (int sperre : {0, 1, 2}) {
        EXPECT_TRUE(Positionen::knoepfe(sperre).entfernen) << sperre;
        EXPECT_FALSE(Positionen::knoepfe(sperre, true).entfernen) << sperre;
    }
    // Each digit shows whether a button is on (lock, unlock, out, in): unlocked offers lock and
    // out, locked offers unlock and out, and 2 offers lock and back in.
    for (int sperre : {0, 1, 2}) {
        const PositionsKnoepfe k = Positionen::knoepfe(sperre);
        EXPECT_EQ(
            QString("%1%2%3%4").arg(k.sperren).arg(k.entsperren).arg(k.ausserKonkurrenz).arg(k.inKonkurrenz),
            sperre == 0   ? "1010"
            : sperre == 1 ? "0110"
                          : "1001");
    }
}

// Instantiates the parameterised suite; without an instantiation the TEST_P cases would not run.
RALIVO_BACKENDS(PositionenTest);
