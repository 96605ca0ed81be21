/*
 * Exercises Systemfelder, which creates, renumbers, resizes and deletes the group fields of
 * ranking draws (sy_typ 1) and the single field of knockout draws (sy_typ 2), through the
 * RALIVO_BACKENDS suite. Each test creates draws with Auslosungen::neu and drives a fresh
 * Systemfelder built on the fixture's shared db() and prompt. It then checks al_systemfeld rows,
 * positions in al_starterfeld, result slots in sb_ergebnisse and the exact prompt texts. Because
 * prompt is shared, texts() collects every message of a test in order, while lastText() checks
 * only the latest refusal.
 */
#include "DrawFixture.h"

#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Positionsliste.h"
#include "draw/Systemfelder.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Fixture helpers; all of them work on the same db() and prompt, so a draw created by neu is seen
// by service() and by the query in felder.
class SystemfelderTest : public DrawTest {
  protected:
    // Creates a draw for competition 1 of the given system type with anzahl participants, all
    // unplanned at first; value() throws if creation is refused, so such a failure stops the test
    // instead of yielding an id.
    int neu(int typ, int anzahl) {
        AuslosungDaten d;
        d.kn_id = 1;
        d.sy_typ = typ;
        d.alanz = anzahl;
        return Auslosungen(db(), prompt).neu(d).value();
    }
    // Builds a new service on every call, so no test depends on one Systemfelder instance
    // surviving between calls.
    Systemfelder service() { return Systemfelder(db(), prompt); }
    // Fields of one draw as "grnr|granz|sy_id|ab_platz" strings in group order, e.g. "1|4|902|1"
    // for group 1 of size 4 in system 902 starting at place 1.
    QStringList felder(int al_id) {
        return rows("SELECT grnr, granz, sy_id, ab_platz FROM al_systemfeld WHERE al_id = :a ORDER BY grnr",
                    {{":a", al_id}});
    }
    // Builds GruppenDaten as number, size, system, first place; a nullopt leaves the choice to the
    // service, which the tests show picking the next free number, an even-sized system and place
    // 1.
    static GruppenDaten g(std::optional<int> grnr, std::optional<int> granz,
                          std::optional<int> sy = std::nullopt, std::optional<int> ab = std::nullopt) {
        return {grnr, granz, sy, ab};
    }
};

} // namespace

// Ten unplanned participants in three groups give sizes 4, 3, 3, the remainder going to the first
// group; every group gets the 4-place system 902, so each group of 3 keeps one place free.
TEST_P(SystemfelderTest, AutomaticGroupsSplitTheUnplannedAndUseTheEvenSystem) {
    const int al = neu(1, 10);
    const auto neue = service().gruppenAutomatisch(al, 3);
    ASSERT_TRUE(neue);
    EXPECT_EQ(felder(al), QStringList({"1|4|902|1", "2|3|902|1", "3|3|902|1"}));
    EXPECT_EQ(neue->size(), 3u);
    // Six status-1 slots, three for each group of 3 and none for the full group of 4.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE status = 1"), 3 + 3);
    EXPECT_EQ(Auslosungen(db(), prompt).nichtVerplant(al), 0);
    // All ten are planned now, so a further split is refused; it is the only prompt text, as the
    // successful call prompted nothing.
    EXPECT_FALSE(service().gruppenAutomatisch(al, 1));
    EXPECT_EQ(prompt.texts(), QStringList{"Es sind nicht genügend nicht verplante Teilnehmer vorhanden!"});
}

TEST_P(SystemfelderTest, AutomaticGroupsCountRangeAndMissingSystem) {
    const int al = neu(1, 17);
    ASSERT_TRUE(service().gruppeNeu(al, g(std::nullopt, 8)));
    // 9 unplanned now: at least 1, at most 4 groups.
    EXPECT_FALSE(service().gruppenAutomatisch(al, 5));
    EXPECT_FALSE(service().gruppenAutomatisch(al, 0));
    // One group of 9 needs a system of 10, which the fixture lacks.
    EXPECT_FALSE(service().gruppenAutomatisch(al, 1));
    EXPECT_EQ(prompt.texts(), QStringList({"Ungültiger Wert für Anzahl der Gruppen: 5 (erlaubt 1 bis 4)",
                                           "Ungültiger Wert für Anzahl der Gruppen: 0 (erlaubt 1 bis 4)",
                                           "Kein Spielsystem für Gruppen mit 9 Spielern vorhanden!"}));
    // None of the three refusals wrote a field; only the group of 8 exists.
    EXPECT_EQ(felder(al).size(), 1);

    // A fresh draw with 17 unplanned: the range 2 to 8 fits groups of 2 to 16 players, ceil(17 /
    // 16) = 2 and floor(17 / 2) = 8.
    const int al2 = neu(1, 17);
    EXPECT_FALSE(service().gruppenAutomatisch(al2, 9));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Anzahl der Gruppen: 9 (erlaubt 2 bis 8)");
    const auto neue = service().gruppenAutomatisch(al2, 3);
    ASSERT_TRUE(neue);
    // 17 in three groups gives 6, 6, 5, all in the 6-place system 903, which the group of 5
    // shares.
    EXPECT_EQ(felder(al2), QStringList({"1|6|903|1", "2|6|903|1", "3|5|903|1"}));
}

TEST_P(SystemfelderTest, GroupNumbersAreUniqueAndDefaultToTheNextFree) {
    const int al = neu(1, 20);
    // Each group of 4 takes the next number, 1 to 3, leaving 20 - 12 = 8 unplanned.
    ASSERT_EQ(service().gruppeNeu(al, g(std::nullopt, 4)), 1);
    ASSERT_EQ(service().gruppeNeu(al, g(std::nullopt, 4)), 2);
    ASSERT_EQ(service().gruppeNeu(al, g(std::nullopt, 4)), 3);
    // Deletion asks for confirmation; the queued Ok answer lets it proceed.
    prompt.answer(Prompt::Answer::Ok);
    ASSERT_TRUE(service().gruppeLoeschen(al, 1));
    EXPECT_EQ(prompt.lastText(), "Soll Gruppe 1 wirklich gelöscht werden ?");
    // Number of groups + 1 = 3 is taken: the lowest free one.
    EXPECT_EQ(*service().gruppenVorgabe(al).grnr, 1);
    // The default size is every unplanned participant: 20 minus two groups of 4 = 12.
    EXPECT_EQ(*service().gruppenVorgabe(al).granz, 12);
    // Number 3 lies within 1 to 3 (group count + 1) but is taken.
    EXPECT_FALSE(service().gruppeNeu(al, g(3, 4)));
    EXPECT_EQ(prompt.lastText(), "Gruppe Nr. 3 ist in dieser Auslosung bereits vorhanden!");
    EXPECT_FALSE(service().gruppeNeu(al, g(4, 4)));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Gruppe Nr.: 4 (erlaubt 1 bis 3)");
    EXPECT_FALSE(service().gruppeAendern(al, 3, g(2, std::nullopt)));
    EXPECT_EQ(prompt.lastText(), "Gruppe Nr. 2 ist in dieser Auslosung bereits vorhanden!");
    // For a change the range is 1 to the group count, 2 here, and it is checked before uniqueness:
    // 3 is both out of range and taken, yet the range message is shown.
    EXPECT_FALSE(service().gruppeAendern(al, 2, g(3, std::nullopt)));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Gruppe Nr.: 3 (erlaubt 1 bis 2)");
    // Renumbering group 2 to the now free 1 is accepted, leaving numbers 1 and 3.
    EXPECT_TRUE(service().gruppeAendern(al, 2, g(1, std::nullopt)));
    EXPECT_EQ(felder(al), QStringList({"1|4|902|1", "3|4|902|1"}));
    // Group automatic numbers follow the highest.
    const auto neue = service().gruppenAutomatisch(al, 2);
    ASSERT_TRUE(neue);
    EXPECT_EQ((*neue)[0].grnr, 4);
    EXPECT_EQ((*neue)[1].grnr, 5);
}

TEST_P(SystemfelderTest, NewGroupChecksSizeSystemAndPlace) {
    // Five participants allow sizes 2 to 5; each case breaks one rule, and none may leave a field
    // behind.
    const int al = neu(1, 5);
    struct Case {
        GruppenDaten d;
        QString message;
    };
    // Too large, too small, the 6-place ranking system for 4 players, a knockout system, an
    // unknown system, and a first place beyond 10.
    const Case cases[] = {
        {g(std::nullopt, 6), "Ungültiger Wert für Gruppe Anzahl Spieler: 6 (erlaubt 2 bis 5)"},
        {g(std::nullopt, 1), "Ungültiger Wert für Gruppe Anzahl Spieler: 1 (erlaubt 2 bis 5)"},
        {g(std::nullopt, 4, kRg6), "Spielsystem 903 ist hier nicht wählbar!"},
        {g(std::nullopt, 4, kKo4), "Spielsystem 912 ist hier nicht wählbar!"},
        {g(std::nullopt, 4, 999), "Spielsystem nicht vorhanden: 999"},
        {g(std::nullopt, 4, std::nullopt, 11), "Ungültiger Wert für Ab Platz: 11 (erlaubt 1 bis 10)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(service().gruppeNeu(al, c.d));
        EXPECT_EQ(prompt.lastText(), c.message);
    }
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld"), 0);
    // The upper bound 10 for the first place is accepted together with an explicitly chosen
    // system.
    ASSERT_TRUE(service().gruppeNeu(al, g(std::nullopt, 4, kRg4, 10)));
    EXPECT_EQ(felder(al), QStringList{"1|4|902|10"});
    // Group and knockout operations are each refused for the other draw type.
    const int ko = neu(2, 8);
    EXPECT_FALSE(service().gruppeNeu(ko, g(std::nullopt, 4)));
    EXPECT_EQ(prompt.lastText(), "Nur für Ranglisten-Auslosungen möglich!");
    EXPECT_FALSE(service().koFeld(al, kKo8));
    EXPECT_EQ(prompt.lastText(), "Nur für KO-Auslosungen möglich!");
}

TEST_P(SystemfelderTest, ChangingAGroupWithoutResultsKeepsParticipantsAtTheirPositions) {
    const int al = neu(1, 10);
    ASSERT_TRUE(service().gruppeNeu(al, g(std::nullopt, 4)));
    // syf gives the draw's field; setzen puts entry 11 at position 1 and 13 at position 3.
    const int f = syf(al);
    setzen(f, 1, 11);
    setzen(f, 3, 13);
    // 6 unplanned: size 3…10, but at most 16; the occupied position 3 is the lowest.
    EXPECT_FALSE(service().gruppeAendern(al, 1, g(std::nullopt, 2)));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Gruppe Anzahl Spieler: 2 (erlaubt 3 bis 10)");
    ASSERT_TRUE(service().gruppeAendern(al, 1, g(std::nullopt, 5)));
    EXPECT_EQ(felder(al), QStringList{"1|5|903|1"}); // a size of 6 now: the lowest system of it
    // Growing keeps placed participants at their positions; the new positions 4 and 5 start empty.
    EXPECT_EQ(belegung(f), (std::vector<int>{11, 0, 13, 0, 0}));
    // Fifteen result slots, the 6 * 5 / 2 matches of a round robin in the 6-place system.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f", {{":f", f}}), 15);
    // Size 3 is the smallest allowed because position 3 is occupied; positions 4 and 5 are dropped
    // and system 902 returns.
    ASSERT_TRUE(service().gruppeAendern(al, 1, g(std::nullopt, 3)));
    EXPECT_EQ(felder(al), QStringList{"1|3|902|1"});
    EXPECT_EQ(belegung(f), (std::vector<int>{11, 0, 13}));
}

TEST_P(SystemfelderTest, ChangingAGroupWithResults) {
    const int al = neu(1, 6);
    ASSERT_TRUE(service().gruppeNeu(al, g(std::nullopt, 4)));
    const int f = syf(al);
    // One result in match 1 of round 1 freezes both the system and the size.
    ergebnis(f, spielNr(1, kRg4, 1, 1));
    EXPECT_FALSE(service().gruppeAendern(al, 1, g(std::nullopt, std::nullopt, 901)));
    EXPECT_EQ(prompt.lastText(),
              "Das Spielsystem kann nicht geändert werden, da die Gruppe bereits Ergebnisse besitzt!");
    // With results the size range collapses to the current size.
    EXPECT_FALSE(service().gruppeAendern(al, 1, g(std::nullopt, 5)));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Gruppe Anzahl Spieler: 5 (erlaubt 4 bis 4)");
    // Keeping size and system while changing only the first place is still allowed.
    EXPECT_TRUE(service().gruppeAendern(al, 1, g(std::nullopt, 4, kRg4, 3)));
    EXPECT_EQ(felder(al), QStringList{"1|4|902|3"});
    prompt.answer(Prompt::Answer::Ok);
    // Even with Ok queued, deletion is refused while the result exists.
    EXPECT_FALSE(service().gruppeLoeschen(al, 1));
    EXPECT_EQ(prompt.lastText(),
              "Gruppe kann nicht gelöscht werden, da noch Spieler oder Ergebnisse vorhanden sind!");
    // Status 0 removes the result as an obstacle, but an occupied position 2 blocks deletion too;
    // only with both cleared does deletion succeed, taking positions and result slots with it.
    ergebnis(f, spielNr(1, kRg4, 1, 1), 0);
    setzen(f, 2, 5);
    EXPECT_FALSE(service().gruppeLoeschen(al, 1));
    setzen(f, 2, 0);
    EXPECT_TRUE(service().gruppeLoeschen(al, 1));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld"), 0);
    // The group is gone, so a second deletion reports it missing.
    EXPECT_FALSE(service().gruppeLoeschen(al, 1));
    EXPECT_EQ(prompt.lastText(), "Gruppe nicht vorhanden: 1");
}

TEST_P(SystemfelderTest, KnockoutFieldSizeSystemsAndByes) {
    const int al = neu(2, 20);
    // For 20 participants only the 32-place system 915 is offered; the 16-place one is refused.
    const auto angebot = service().koSysteme(al);
    ASSERT_EQ(angebot.size(), 1u);
    EXPECT_EQ(angebot[0].sy_id, kKo32);
    EXPECT_FALSE(service().koFeld(al, kKo16));
    EXPECT_EQ(prompt.lastText(), "Spielsystem 914 ist hier nicht wählbar!");
    EXPECT_FALSE(service().koFeld(al, 0)); // the dialog without a system
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Spielsysteme erforderlich.");
    EXPECT_EQ(felder(al), QStringList{});
    ASSERT_TRUE(service().koFeld(al, kKo32));
    EXPECT_EQ(felder(al), QStringList{"1|32|915|1"});
    EXPECT_EQ(service().liste(al).at(0).sy_bez, "Test KO 32er");
    // 32 - 20 = 12 positions hold the bye id 111111.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE amkd_id = 111111"), 12);
    // 31 slots, one per match of a 32-place knockout (32 - 1); 12 of them, one per bye, carry
    // status 1.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse"), 31);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE status = 1"), 12);
    EXPECT_EQ(rows("SELECT kohoehe, kosicht FROM al_conf WHERE al_id = :a", {{":a", al}}),
              QStringList{"32|0"});

    const int sechzehn = neu(2, 16);
    // 16 participants fill 16 places exactly, so no byes are placed.
    ASSERT_TRUE(service().koFeld(sechzehn, kKo16));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE syf_id = :f AND amkd_id = 111111",
                         {{":f", syf(sechzehn)}}),
              0);
    EXPECT_EQ(rows("SELECT kohoehe FROM al_conf WHERE al_id = :a", {{":a", sechzehn}}), QStringList{"16"});
    // koGroesse rounds up to the next power of two and keeps exact powers: 129 → 256, 128 → 128, 3
    // → 4, 2 → 2.
    EXPECT_EQ(Systemfelder::koGroesse(129), 256);
    EXPECT_EQ(Systemfelder::koGroesse(128), 128);
    EXPECT_EQ(Systemfelder::koGroesse(3), 4);
    EXPECT_EQ(Systemfelder::koGroesse(2), 2);
}

TEST_P(SystemfelderTest, KnockoutFieldChangeAndDeletionAreRefusedWhileActiveOrWithResults) {
    const int al = neu(2, 6);
    ASSERT_TRUE(service().koFeld(al, kKo8));
    const int f = syf(al);
    // A participant placed before the system change, to show the rebuild discards it.
    setzen(f, 1, 1);
    ASSERT_TRUE(service().koFeld(al, kKo8b)); // system change: rebuilt empty with byes
    EXPECT_EQ(belegung(f), (std::vector<int>{0, kFreilos, 0, 0, 0, 0, kFreilos, 0}));
    EXPECT_EQ(rows("SELECT sy_id FROM al_systemfeld WHERE syf_id = :f", {{":f", f}}), QStringList{"917"});
    // Seven slots for the new system, 8 - 1 matches of an 8-place knockout.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND sp_id / 100000 = 2917",
                         {{":f", f}}),
              7);

    const QString gesperrt =
        "KO-Feld kann nicht geändert werden, da die Auslosung aktiv ist oder Ergebnisse besitzt!";
    // A counted result (status 4) locks the field against both change and deletion.
    ergebnis(f, spielNr(2, kKo8b, 1, 2), 4);
    EXPECT_FALSE(service().koFeld(al, kKo8));
    EXPECT_EQ(prompt.lastText(), gesperrt);
    EXPECT_FALSE(service().koFeldLoeschen(al));
    EXPECT_EQ(prompt.lastText(), gesperrt);
    ergebnis(f, spielNr(2, kKo8b, 1, 2), 0);
    // With the result reset, a released draw (al_freigabe = 1) is locked the same way.
    db().exec("UPDATE al_conf SET al_freigabe = 1");
    EXPECT_FALSE(service().koFeldLoeschen(al));
    EXPECT_EQ(prompt.lastText(), gesperrt);
    db().exec("UPDATE al_conf SET al_freigabe = 0");

    // Option and game-control rows tied to the draw and field must vanish with the field.
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id) VALUES (:a, 0, 1)", {{":a", al}});
    db().exec("INSERT INTO sb_spielsteuerung (tst_id, al_id, syf_id) VALUES (1, :a, :f)",
              {{":a", al}, {":f", f}});
    EXPECT_TRUE(service().koFeldLoeschen(al));
    for (const char* t :
         {"al_systemfeld", "al_starterfeld", "sb_ergebnisse", "sb_optionen", "sb_spielsteuerung"})
        EXPECT_EQ(db().count(QString("SELECT COUNT(*) FROM %1").arg(t)), 0) << t;
    // After deletion the field is missing and the message names the draw id.
    EXPECT_FALSE(service().koFeldLoeschen(al));
    EXPECT_EQ(prompt.lastText(), QString("KO-Feld nicht vorhanden: %1").arg(al));
}

TEST_P(SystemfelderTest, KeyCeilingOfPositionsLeavesNothing) {
    const int al = neu(2, 8);
    // A key just below the ceiling leaves too few ids for eight positions, so the whole creation
    // fails.
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr) VALUES (99995, 0, 1)");
    EXPECT_FALSE(service().koFeld(al, kKo8));
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:al_starterfeld erreicht!"});
    // No field row stays behind, and al_conf holds height 8.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld"), 0);
    EXPECT_EQ(rows("SELECT kohoehe FROM al_conf"), QStringList{"8"});
}

TEST_P(SystemfelderTest, KeyCeilingInTheMiddleOfAutomaticGroupsOrSwissGrowthLeavesNothing) {
    const int al = neu(1, 12);
    // Room for one more field only: the second of three groups cannot get a key.
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz) VALUES (9998, 0, 1, 0)");
    // One group could get a key, yet the failure on the second undoes everything: no field,
    // position or result of this draw remains.
    EXPECT_FALSE(service().gruppenAutomatisch(al, 3));
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:al_systemfeld erreicht!"});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :a", {{":a", al}}), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse"), 0);

    // A type-3 draw of 4 is grown to 6 and renamed via Auslosungen::aendern; the missing position
    // key refuses the whole change, keeping alanz 4, the old name and a 4-position field.
    const int ch = neu(3, 4);
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr) VALUES (99998, 0, 1)");
    EXPECT_FALSE(Auslosungen(db(), prompt).aendern(ch, 6, QString("neu")));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:al_starterfeld erreicht!");
    EXPECT_EQ(rows("SELECT alanz, al_bez FROM al_conf WHERE al_id = :a", {{":a", ch}}), QStringList{"4|"});
    EXPECT_EQ(rows("SELECT granz FROM al_systemfeld WHERE al_id = :a", {{":a", ch}}), QStringList{"4"});
    EXPECT_EQ(belegung(syf(ch)).size(), 4u);
}

// The position list names who stands where: players, pairs, byes and free places.
TEST_P(SystemfelderTest, PositionListNamesPlayersPairsAndByes) {
    const int al = neu(1, 10);
    ASSERT_TRUE(service().gruppeNeu(al, g(std::nullopt, 4)));
    const int f = syf(al);
    setzen(f, 1, 7);
    setzen(f, 2, 111111);
    // sperre 2 and auswahl 5 on position 1, read back as 25 to check both in one comparison.
    db().exec("UPDATE al_starterfeld SET sperre = 2, auswahl = 5 WHERE syf_id = :f AND posnr = 1",
              {{":f", f}});
    const auto p = Positionsliste(db()).liste(f);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].name, "Graf, Vorname07");
    EXPECT_EQ(p[0].verein, "SV Süd");
    EXPECT_EQ(p[0].gebiet, "Bayern-Unterland");
    EXPECT_EQ(p[0].qttr, "");
    EXPECT_EQ(p[0].sperre * 10 + p[0].auswahl, 25);
    EXPECT_EQ(Positionsliste::sperreText(p[0].sperre), "außer Konkurrenz");
    // Position 2 holds the bye id and is flagged and named as a bye; position 3 is free with an
    // empty name.
    EXPECT_TRUE(p[1].freilos);
    EXPECT_EQ(p[1].name, "-------Freilos------- ");
    EXPECT_EQ(p[2].name, "");
    EXPECT_EQ(p[3].posnr, 4);

    // A knockout draw of competition 2, whose entries are pairs: entry 2 at position 3 joins names
    // and clubs with " - " and regions with ":".
    AuslosungDaten d;
    d.kn_id = 2;
    d.sy_typ = 2;
    d.alanz = 4;
    const int doppel = Auslosungen(db(), prompt).neu(d).value();
    ASSERT_TRUE(service().koFeld(doppel, kKo4));
    setzen(syf(doppel), 3, 2);
    const auto q = Positionsliste(db()).liste(syf(doppel));
    EXPECT_EQ(q[2].name, "Christ, Vorname03 - Dorn, Vorname04");
    EXPECT_EQ(q[2].qttr, "2002");
    EXPECT_EQ(q[2].verein, "TTC Nord - SV Süd");
    EXPECT_EQ(q[2].gebiet, "Bayern-Unterland:Bayern-Oberland");
}

// Instantiates the parameterised suite; the TEST_P cases above run only through it.
RALIVO_BACKENDS(SystemfelderTest);
