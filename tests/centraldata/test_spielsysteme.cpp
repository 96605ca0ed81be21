/*
 * Exercises the editing of game systems, their rounds and their matches on top of the standard
 * rows every backend starts with: 23 systems, 142 rounds and 1010 layout rows. Spielsysteme edits
 * systems and rounds, and SystemSpiele edits matches and their layout rows. Both take the database
 * and the scripted prompt, whose queued answers and recorded texts drive and check every
 * confirmation and error. The helpers build match sources and editor inputs, let a draw field take
 * a system up, and fingerprint all system tables, so that a refused or rolled-back action can be
 * shown to leave nothing behind.
 */
#include "centraldata/Spielsysteme.h"
#include "centraldata/SystemSpiele.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// The refusal text that every guarded change shows once a draw field refers to the system.
const QString kInUse =
    "Spielsystem kann nicht gelöscht werden, da dieser noch in einer Auslosung benutzt wird!";

// Message for an empty required field, built around the editor's label of that field.
QString pflicht(const QString& label) {
    return "Es ist eine Eingabe im Feld " + label + " erforderlich.";
}

// Sources for one side of a match: kind 0 is a start position, 1 the winner and 2 the loser of the
// given match number; the knockout test reads back gv 1 for winner sources and gv 2 for loser
// sources.
SpielQuelle pos(int p) {
    return {0, p, {}};
}
SpielQuelle sieger(int sp) {
    return {1, sp, {}};
}
SpielQuelle verlierer(int sp) {
    return {2, sp, {}};
}

// A round-robin match needs only its two sides; every layout field stays empty.
SpielEingabe rr(SpielQuelle a, SpielQuelle b) {
    SpielEingabe e;
    e.oben = a;
    e.unten = b;
    return e;
}
// A knockout match also needs every layout field; these values fit a field of 4, and rand is left
// unset, which the knockout test reads back as 1.
SpielEingabe ko(SpielQuelle a, SpielQuelle b) {
    SpielEingabe e = rr(a, b);
    e.seite = 1;
    e.zeile = 3;
    e.spalte = 2;
    e.laenge = 4;
    e.bisSeite = 1;
    e.platz = 0;
    return e;
}

// One fixture per backend; rd1 and rd2 are set only by koSystem.
class SpielsystemeTest : public BackendTest {
  protected:
    Spielsysteme systeme() { return Spielsysteme(db(), prompt); }
    SystemSpiele spiele() { return SystemSpiele(db(), prompt); }
    // A draw's field uses the system.
    void benutze(int sy_id) {
        // The next syf_id is the current maximum plus one, so repeated calls within a test never
        // clash; draw, group and size are fixed values.
        db().exec(
            "INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (:f, 1, 1, 4, :s)",
            {{":f", db().count("SELECT COALESCE(MAX(syf_id), 0) + 1 FROM al_systemfeld")}, {":s", sy_id}});
    }
    int zeilen(const QString& table) { return db().count("SELECT COUNT(*) FROM " + table); }
    // A row count of every system table, to show that nothing changed.
    QString stand() {
        QStringList out;
        for (const char* t : {"sy_systeme", "sy_runden", "sy_spiel", "sy_visuell"})
            out << QString::number(zeilen(t));
        // Counts alone miss edits in place, so the highest name and sums over the feeder, place,
        // layout and round-number columns are added: a rename, a rewired feeder or a moved layout
        // line changes the string even when no row is added or removed.
        out << db().scalar("SELECT MAX(sy_bez) FROM sy_systeme").toString();
        out << QString::number(
            db().count("SELECT COALESCE(SUM(sp_idgv1 + sp_idgv2 + gv1 + gv2 + platz), 0) FROM sy_spiel"));
        out << QString::number(db().count("SELECT COALESCE(SUM(page + page2 + \"row\" + \"column\" + len + "
                                          "rand + sieger + hq), 0) FROM sy_visuell"));
        out << QString::number(db().count("SELECT COALESCE(SUM(rd_nr), 0) FROM sy_runden"));
        return out.join(' ');
    }
    // A new knockout system of size 4 with its two rounds, for the tests that edit matches.
    int koSystem() {
        // Type 2 is knockout; size 4 takes bye table 2, the table for 4 fields.
        const int sy = *systeme().neu(2, {"Pokal", 4, 2});
        rd1 = *systeme().rundeNeu(sy, {1, "Halbfinale"});
        rd2 = *systeme().rundeNeu(sy, {2, "Finale"});
        return sy;
    }
    int rd1 = 0, rd2 = 0;
};
RALIVO_BACKENDS(SpielsystemeTest);

} // namespace

TEST_P(SpielsystemeTest, ListsAndTheChoiceOfASystemForAField) {
    // The standard systems are round robins of 2 to 16 fields as keys 1–8, knockouts of 2 to 256
    // as keys 9–16, and knockouts of 4 to 256 with a third-place match as keys 17–23.
    const std::vector<SystemZeile> l = systeme().liste();
    ASSERT_EQ(l.size(), 23u);
    // By type, size, key: the knockout systems of one size side by side.
    EXPECT_EQ(l[0].sy_id, 1);
    EXPECT_EQ(l[8].sy_id, 9);
    EXPECT_EQ(l[9].sy_id, 10);
    // Key 17, the knockout of 4 with third place, sits next to key 10, the plain knockout of 4,
    // and before key 11.
    EXPECT_EQ(l[10].sy_id, 17);
    EXPECT_EQ(l[22].sy_id, 23);
    // Knockout of 256 with third place: 8 bracket rounds plus the third-place round, and 255 + 1
    // matches.
    EXPECT_EQ(l[22].runden, 9);
    EXPECT_EQ(l[22].spiele, 256);
    EXPECT_EQ(Spielsysteme::typText(2), "KO-System");
    EXPECT_EQ(Spielsysteme::typText(1), "Rangliste");
    EXPECT_EQ(Spielsysteme::typText(3), "Rangliste");
    // koGroesse rounds a field up to a power of two, at least 2 and at most 256: 3 gives 4, 129
    // gives 256, and 300 stays at 256.
    const std::pair<int, int> groessen[] = {{1, 2},  {2, 2},     {3, 4},     {5, 8},
                                            {9, 16}, {128, 128}, {129, 256}, {300, 256}};
    for (auto [n, s] : groessen)
        EXPECT_EQ(Spielsysteme::koGroesse(n), s) << n;
    // A field of 129 plays in 256, so both knockouts of 256 qualify: key 16 without and key 23
    // with the third-place match.
    ASSERT_EQ(systeme().koSysteme(129).size(), 2u);
    EXPECT_EQ(systeme().koSysteme(129)[0].sy_id, 16);
    EXPECT_EQ(systeme().koSysteme(129)[1].sy_id, 23);
    // A group of 5 plays the system for 6; a second one of that size comes after.
    const int eigenes = *systeme().neu(1, {"Gruppe 6", 6, 0});
    const auto rg = systeme().rgSysteme(5);
    ASSERT_EQ(rg.size(), 2u);
    EXPECT_EQ(rg[0].sy_id, 3);
    EXPECT_EQ(rg[1].sy_id, eigenes);
    // One bye table per knockout size from 2 to 256; table 3 serves 8 fields and has 4 rows, one
    // bye for each half.
    EXPECT_EQ(systeme().freiloseTypen().size(), 8u);
    EXPECT_EQ(systeme().freiloseTypen()[2].zeilen, 4);
    // Rows are pairs of sort order and position, listed in sort order.
    EXPECT_EQ(*systeme().freilose(3), (std::vector<FreilosZeile>{{1, 2}, {2, 7}, {3, 6}, {4, 3}}));
    EXPECT_FALSE(systeme().freilose(9));
    EXPECT_EQ(prompt.lastText(), "Freilostabelle nicht vorhanden: 9");
    // 64 = 2^6 gets table 6; 6 is no power of two and gets 0, meaning no table.
    EXPECT_EQ(systeme().standardFreilose(64), 6);
    EXPECT_EQ(systeme().standardFreilose(6), 0);
}

TEST_P(SpielsystemeTest, NewAndChangedSystemsAreChecked) {
    const QString vorher = stand();
    struct Case {
        int typ;
        SystemEingabe e;
        QString message;
    };
    // Each input breaks one rule: a blank name, a missing size, a round-robin size that is odd or
    // above 16, a knockout size that is not a power of two or is above 256, an unknown bye table,
    // and a bye table on a round-robin system.
    const Case cases[] = {
        {1, {"  ", 4, 0}, pflicht("Bezeichnung")},
        {1, {"Gruppe", std::nullopt, 0}, pflicht("Feldgrösse")},
        {1, {"Gruppe", 5, 0}, "Ungültiger Wert für Feldgrösse: 5"},
        {1, {"Gruppe", 18, 0}, "Ungültiger Wert für Feldgrösse: 18"},
        {2, {"KO", 12, 0}, "Ungültiger Wert für Feldgrösse: 12"},
        {2, {"KO", 512, 0}, "Ungültiger Wert für Feldgrösse: 512"},
        {2, {"KO", 8, 9}, "Freilostabelle nicht vorhanden: 9"},
        {1, {"Gruppe", 4, 2}, "Ungültiger Wert für KO-System Freilose: 2"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(systeme().neu(c.typ, c.e)) << c.message.toStdString();
        EXPECT_EQ(prompt.lastText(), c.message);
    }
    // None of the refused inputs wrote anything.
    EXPECT_EQ(stand(), vorher);

    // The next key after the 23 standard systems; surrounding spaces of the name are dropped, and
    // bye table 0 is stored as 0.
    EXPECT_EQ(systeme().neu(2, {"  Pokal  ", 256, 0}), 24);
    EXPECT_EQ(systeme().lesen(24)->sy_bez, "Pokal");
    EXPECT_EQ(systeme().lesen(24)->sy_typ, 2);
    EXPECT_EQ(systeme().lesen(24)->frl_id, 0);
    // Size and bye table change together: 16 fields with table 4.
    EXPECT_TRUE(systeme().aendern(24, {"Pokal 16", 16, 4}));
    const SystemZeile s = *systeme().lesen(24);
    EXPECT_EQ(s.sy_bez, "Pokal 16");
    EXPECT_EQ(s.sy_gr, 16);
    EXPECT_EQ(s.frl_id, 4);
    // 6 is no knockout size.
    EXPECT_FALSE(systeme().aendern(24, {"Pokal", 6, 4}));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Feldgrösse: 6");
    EXPECT_FALSE(systeme().aendern(99, {"Pokal", 8, 0}));
    EXPECT_EQ(prompt.lastText(), "Spielsystem nicht vorhanden: 99");

    // In use: refused before the values are looked at.
    benutze(24);
    const QString benutzt = stand();
    // A blank name and size 5 would each fail validation, yet the in-use text is shown, so the use
    // check runs first.
    EXPECT_FALSE(systeme().aendern(24, {"", 5, 0}));
    EXPECT_EQ(prompt.lastText(), kInUse);
    EXPECT_EQ(stand(), benutzt);
}

TEST_P(SpielsystemeTest, KeyCeilingOfSystems) {
    // A system with key 999 leaves no free key, so the pre-check, a new system and a copy all
    // refuse with the same text.
    db().exec("INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ) VALUES (999, 'Letztes', 4, 1)");
    const QString vorher = stand();
    EXPECT_FALSE(systeme().neuMoeglich());
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_systeme erreicht!");
    EXPECT_FALSE(systeme().neu(1, {"Gruppe", 4, 0}));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_systeme erreicht!");
    EXPECT_FALSE(systeme().kopieren(2));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_systeme erreicht!");
    EXPECT_EQ(stand(), vorher);
}

TEST_P(SpielsystemeTest, KeyCeilingsOfRoundsAndLayoutRowsLeaveNothingBehind) {
    const int sy = koSystem();
    // Raising the highest layout key and rd2's key to 9999 exhausts both key ranges while every
    // row stays in place.
    db().exec("UPDATE sy_visuell SET sv_id = 9999 WHERE sv_id = 1010");
    db().exec("UPDATE sy_runden SET rd_id = 9999 WHERE rd_id = :r", {{":r", rd2}});
    const QString vorher = stand();
    EXPECT_FALSE(systeme().rundeNeu(sy, {3, "Dritte"}));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_runden erreicht!");
    // The match would be written before its layout row: neither remains.
    EXPECT_FALSE(spiele().neu(rd1, ko(pos(1), pos(2))));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_visuell erreicht!");
    EXPECT_EQ(stand(), vorher);
}

TEST_P(SpielsystemeTest, DeletingASystemNeedsNoRoundsNoDrawAndAnOk) {
    const int sy = *systeme().neu(1, {"Gruppe", 4, 0});
    const int rd = *systeme().rundeNeu(sy, {1, "1. Runde"});
    // A system that still has a round is refused without any question; deleting the round asks
    // first and is confirmed with Ok.
    EXPECT_FALSE(systeme().loeschen(sy));
    EXPECT_EQ(prompt.lastText(), "Spielsystem kann nicht gelöscht werden, da dieser noch Runden besitzt!");
    prompt.answer(Prompt::Answer::Ok);
    ASSERT_TRUE(systeme().rundeLoeschen(rd));
    EXPECT_EQ(prompt.lastText(), "Soll Runde 1. Runde wirklich gelöscht werden ?");

    benutze(sy);
    EXPECT_FALSE(systeme().loeschen(sy));
    EXPECT_EQ(prompt.lastText(), kInUse);
    // Clears the draw so that the following steps reach the confirmation.
    db().exec("DELETE FROM al_systemfeld");

    // Cancel keeps the system.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(systeme().loeschen(sy));
    EXPECT_TRUE(systeme().lesen(sy));
    // A field takes the system up while the question is open.
    prompt.answer(Prompt::Answer::Ok, [&] { benutze(sy); });
    // The use is checked again after the answer, so even Ok does not delete.
    EXPECT_FALSE(systeme().loeschen(sy));
    EXPECT_EQ(prompt.lastText(), kInUse);
    db().exec("DELETE FROM al_systemfeld");
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(systeme().loeschen(sy));
    EXPECT_EQ(prompt.lastText(), "Soll Spielsystem Gruppe wirklich gelöscht werden ?");
    EXPECT_FALSE(systeme().lesen(sy));
    // A second delete finds no row and names the key.
    EXPECT_FALSE(systeme().loeschen(sy));
    EXPECT_EQ(prompt.lastText(), "Spielsystem nicht vorhanden: " + QString::number(sy));
}

TEST_P(SpielsystemeTest, RoundNumbersAreRequiredInRangeAndUnique) {
    const int sy = *systeme().neu(1, {"Gruppe", 4, 0});
    const QString vorher = stand();
    // Round numbers must be given and lie in 1..99, and the name must not be blank.
    const std::pair<RundeEingabe, QString> cases[] = {
        {{std::nullopt, "Runde"}, pflicht("Runde Nr.")},
        {{1, " "}, pflicht("Bezeichnung")},
        {{0, "Runde"}, "Ungültiger Wert für Runde Nr.: 0 (erlaubt 1 bis 99)"},
        {{100, "Runde"}, "Ungültiger Wert für Runde Nr.: 100 (erlaubt 1 bis 99)"},
    };
    for (const auto& [e, message] : cases) {
        EXPECT_FALSE(systeme().rundeNeu(sy, e));
        EXPECT_EQ(prompt.lastText(), message);
    }
    // An unknown system is reported by its key.
    EXPECT_FALSE(systeme().rundeNeu(999, {1, "Runde"}));
    EXPECT_EQ(prompt.lastText(), "Spielsystem nicht vorhanden: 999");
    EXPECT_EQ(stand(), vorher);

    const int rd1 = *systeme().rundeNeu(sy, {1, "Erste"});
    const int rd2 = *systeme().rundeNeu(sy, {99, "Letzte"});
    // 143 is the next round key after the 142 standard rounds.
    EXPECT_EQ(rd1, 143);
    EXPECT_FALSE(systeme().rundeNeu(sy, {1, "Noch eine"}));
    EXPECT_EQ(prompt.lastText(), "Runde Nr. 1 ist in diesem Spielsystem bereits vorhanden!");
    // Other systems have their own round 1.
    EXPECT_TRUE(systeme().rundeNeu(2, {4, "Extra"}));
    // Renumbering into another round's number of the same system clashes.
    EXPECT_FALSE(systeme().rundeAendern(rd2, {1, "Letzte"}));
    EXPECT_EQ(prompt.lastText(), "Runde Nr. 1 ist in diesem Spielsystem bereits vorhanden!");
    EXPECT_TRUE(systeme().rundeAendern(rd2, {2, "Zweite"}));
    EXPECT_TRUE(systeme().rundeAendern(rd1, {1, "Eins"})); // its own number is no clash
    ASSERT_EQ(systeme().runden(sy).size(), 2u);
    EXPECT_EQ(systeme().runden(sy)[1].rd_bez, "Zweite");
    EXPECT_EQ(systeme().runden(sy)[1].rd_nr, 2);

    // A round with matches keeps its number: its match numbers carry it.
    ASSERT_TRUE(spiele().neu(rd2, rr(pos(1), pos(2))));
    EXPECT_FALSE(systeme().rundeAendern(rd2, {3, "Zweite"}));
    EXPECT_EQ(prompt.lastText(), "Runde Nr. kann nicht geändert werden, da die Runde noch Spiele besitzt!");
    EXPECT_TRUE(systeme().rundeAendern(rd2, {2, "Runde zwei"}));
    // Deleting a round with matches is refused even when no draw uses the system.
    EXPECT_FALSE(systeme().rundeLoeschen(rd2));
    EXPECT_EQ(prompt.lastText(), "Runde kann nicht gelöscht werden, da diese noch bei ein Spiel besitzt!");
    // Cancel on a round without matches keeps that round.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(systeme().rundeLoeschen(rd1));
    EXPECT_TRUE(systeme().runde(rd1));

    // In use: a round may be added, not changed.
    benutze(sy);
    EXPECT_TRUE(systeme().rundeNeu(sy, {3, "Dritte"}));
    EXPECT_FALSE(systeme().rundeAendern(rd1, {1, "Anders"}));
    EXPECT_EQ(prompt.lastText(), kInUse);
    EXPECT_EQ(systeme().runde(rd1)->rd_bez, "Eins");
    // An unknown round is reported by its key.
    EXPECT_FALSE(systeme().rundeAendern(9999, {1, "Anders"}));
    EXPECT_EQ(prompt.lastText(), "Runde nicht vorhanden: 9999");
}

TEST_P(SpielsystemeTest, MatchNumbersInAnEmptyAndAFilledRoundUpTo999) {
    const int sy = *systeme().neu(1, {"Gruppe", 16, 0});
    const int rd = *systeme().rundeNeu(sy, {7, "Siebte"});
    // Match numbers are type·100000000 + system·100000 + round number·1000 + place in the round,
    // so match 1 of round 7 in a round-robin system ends in 7001.
    const int erste = 100000000 + sy * 100000 + 7000 + 1;
    EXPECT_EQ(spiele().neu(rd, rr(pos(1), pos(2))), erste);
    EXPECT_EQ(spiele().neu(rd, rr(pos(3), pos(4))), erste + 1);
    // A gap stays: the largest of the round + 1.
    db().exec("UPDATE sy_spiel SET sp_id = :n WHERE sp_id = :a", {{":n", erste + 9}, {":a", erste + 1}});
    EXPECT_EQ(spiele().neu(rd, rr(pos(5), pos(6))), erste + 10);
    // Moves the last match to place 999, the highest place; the next match would need 1000, so it
    // is refused and nothing is written.
    db().exec("UPDATE sy_spiel SET sp_id = :n WHERE sp_id = :a", {{":n", erste + 998}, {":a", erste + 10}});
    const QString vorher = stand();
    EXPECT_FALSE(spiele().neu(rd, rr(pos(7), pos(8))));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_spiel erreicht!");
    EXPECT_EQ(stand(), vorher);
    EXPECT_FALSE(spiele().neu(9999, rr(pos(7), pos(8))));
    EXPECT_EQ(prompt.lastText(), "Runde nicht vorhanden: 9999");
}

TEST_P(SpielsystemeTest, RoundRobinMatchesTakeTwoPositionsOfTheField) {
    const int sy = *systeme().neu(1, {"Gruppe", 4, 0});
    const int rd = *systeme().rundeNeu(sy, {1, "Erste"});
    const QString vorher = stand();
    // Round-robin sides must be start positions from 1 to the field size; winner, loser and
    // unparsed sources appear in the message as text and are refused.
    const std::pair<SpielEingabe, QString> cases[] = {
        {rr({0, std::nullopt, {}}, pos(2)), pflicht("Spieler A")},
        {rr(pos(1), {0, std::nullopt, {}}), pflicht("Spieler B")},
        {rr(pos(0), pos(2)), "Ungültiger Wert für Spieler A: 0 (erlaubt 1 bis 4)"},
        {rr(pos(1), pos(5)), "Ungültiger Wert für Spieler B: 5 (erlaubt 1 bis 4)"},
        {rr(pos(1), pos(1001)), "Ungültiger Wert für Spieler B: 1001 (erlaubt 1 bis 4)"},
        {rr(sieger(100101001), pos(2)), "Ungültiger Wert für Spieler A: W100101001 (erlaubt 1 bis 4)"},
        {rr(pos(1), {2, 5, "L5"}), "Ungültiger Wert für Spieler B: L5 (erlaubt 1 bis 4)"},
        {rr(pos(1), {-1, std::nullopt, "X5"}), "Ungültiger Wert für Spieler B: X5 (erlaubt 1 bis 4)"},
    };
    for (const auto& [e, message] : cases) {
        EXPECT_FALSE(spiele().neu(rd, e));
        EXPECT_EQ(prompt.lastText(), message);
    }
    EXPECT_EQ(stand(), vorher);
    const int sp = *spiele().neu(rd, rr(pos(1), pos(4)));
    // A change rewires both sides of the existing match number.
    EXPECT_TRUE(spiele().aendern(sp, rr(pos(2), pos(3))));
    const SpielZeile s = *spiele().lesen(sp);
    EXPECT_EQ(s.sp_idgv1, 2);
    EXPECT_EQ(s.sp_idgv2, 3);
    EXPECT_FALSE(s.layout);
    // Round-robin matches get no layout row, so only the 1010 standard rows remain.
    EXPECT_EQ(zeilen("sy_visuell"), 1010);
}

TEST_P(SpielsystemeTest, KnockoutMatchesWithLayoutAndFeeders) {
    const int sy = koSystem();
    const QString vorher = stand();
    // Copies a valid knockout input and clears one optional field through a member pointer.
    auto ohne = [](std::optional<int> SpielEingabe::*feld) {
        SpielEingabe e = ko(pos(1), pos(2));
        e.*feld = std::nullopt;
        return e;
    };
    // Missing fields in the editor's order.
    SpielEingabe alles;
    const std::pair<SpielEingabe, QString> cases[] = {
        {alles, pflicht("Seite")},
        {ohne(&SpielEingabe::zeile), pflicht("Zeile")},
        {ohne(&SpielEingabe::spalte), pflicht("Spalte")},
        {ohne(&SpielEingabe::laenge), pflicht("Länge")},
        {ohne(&SpielEingabe::bisSeite), pflicht("Bis Seite")},
        {ohne(&SpielEingabe::platz), pflicht("Verlierer Platz (Standard=0)")},
        {ko({0, std::nullopt, {}}, {0, std::nullopt, {}}), pflicht("Spieler oben")},
        {ko(pos(1), {1, std::nullopt, {}}), pflicht("Spieler unten")},
        {ko(pos(5), pos(2)), "Ungültiger Wert für Spieler oben: 5 (erlaubt 1 bis 4)"},
        {ko(pos(1), pos(0)), "Ungültiger Wert für Spieler unten: 0 (erlaubt 1 bis 4)"},
        {ko(pos(1), {-1, std::nullopt, "Q1"}), "Ungültiger Wert für Spieler unten: Q1 (erlaubt 1 bis 4)"},
        // A match of another system is no feeder.
        {ko(sieger(210301001), pos(2)), "Spiel nicht vorhanden: 210301001"},
    };
    for (const auto& [e, message] : cases) {
        EXPECT_FALSE(spiele().neu(rd1, e));
        EXPECT_EQ(prompt.lastText(), message);
    }
    SpielEingabe rand = ko(pos(1), pos(2));
    rand.rand = 2;
    // A rand of 2 is refused by its value.
    EXPECT_FALSE(spiele().neu(rd1, rand));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Wert für Rand: 2");
    EXPECT_EQ(stand(), vorher);

    // Knockout numbers of this system: type 2 gives 200000000, plus 100000 for each unit of the
    // system key; match 1 of round 1 is basis + 1001.
    const int basis = 200000000 + sy * 100000;
    SpielEingabe hf1 = ko(pos(1), pos(2));
    hf1.platz = 3;
    hf1.zeile = 1;
    hf1.laenge = 2;
    EXPECT_EQ(spiele().neu(rd1, hf1), basis + 1001);
    EXPECT_EQ(spiele().neu(rd1, ko(pos(3), pos(4))), basis + 1002);
    // The final is fed by both semifinal winners, so it is stored with gv 1 on both sides.
    SpielEingabe fin = ko(sieger(basis + 1001), sieger(basis + 1002));
    fin.sieger = 1;
    fin.rand = 0;
    fin.hq = 1;
    EXPECT_EQ(spiele().neu(rd2, fin), basis + 2001);
    const SpielZeile f = *spiele().lesen(basis + 2001);
    EXPECT_EQ(f.sp_idgv1, basis + 1001);
    EXPECT_EQ(f.gv1, 1);
    EXPECT_EQ(f.gv2, 1);
    ASSERT_TRUE(f.layout);
    // Layout values in the order page, page2, row, column, len, rand, sieger, hq.
    EXPECT_EQ(*f.layout, (LayoutDaten{1, 1, 3, 2, 4, 0, 1, 1}));
    const SpielZeile h = *spiele().lesen(basis + 1001);
    EXPECT_EQ(h.platz, 3);
    // The rand left unset by ko() is stored as 1; sieger and hq are 0.
    EXPECT_EQ(*h.layout, (LayoutDaten{1, 1, 1, 2, 2, 1, 0, 0}));
    // The editor's values of a match give the same match back.
    SpielEingabe wieder = SystemSpiele::eingabe(f);
    // Switching the lower side to the loser of 1001 stores gv2 2 and leaves the layout row as it
    // was.
    wieder.unten = verlierer(basis + 1001);
    EXPECT_TRUE(spiele().aendern(basis + 2001, wieder));
    EXPECT_EQ(spiele().lesen(basis + 2001)->gv2, 2);
    EXPECT_EQ(*spiele().lesen(basis + 2001)->layout, *f.layout);

    // A knockout match that lost its layout row gets a new one on change.
    db().exec("DELETE FROM sy_visuell WHERE sp_id = :p", {{":p", basis + 1002}});
    EXPECT_FALSE(spiele().lesen(basis + 1002)->layout);
    // The editor values of a match without a layout row lack the page, so saving them unchanged
    // fails.
    EXPECT_FALSE(spiele().aendern(basis + 1002, SystemSpiele::eingabe(*spiele().lesen(basis + 1002))));
    EXPECT_EQ(prompt.lastText(), pflicht("Seite"));
    EXPECT_TRUE(spiele().aendern(basis + 1002, ko(pos(3), pos(4))));
    // The new row takes the highest key plus one, not the freed 1012: the rows are 1010 standard
    // plus 1011 to 1013 from this test, so the new key is 1014.
    EXPECT_EQ(db().count("SELECT sv_id FROM sy_visuell WHERE sp_id = :p", {{":p", basis + 1002}}), 1014);

    // The listing of the round and of the system.
    ASSERT_EQ(spiele().liste(rd1).size(), 2u);
    // Two matches in round 1 and three in the whole system.
    EXPECT_EQ(spiele().systemListe(sy).size(), 3u);

    // Deleting a knockout match takes its layout row.
    prompt.answer(Prompt::Answer::Cancel);
    // Cancel keeps the match, and the question names its number.
    EXPECT_FALSE(spiele().loeschen(basis + 2001));
    EXPECT_EQ(prompt.lastText(), QString("Soll Spiel %1 wirklich gelöscht werden ?").arg(basis + 2001));
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(spiele().loeschen(basis + 2001));
    EXPECT_FALSE(spiele().lesen(basis + 2001));
    // The match's layout row is deleted with it.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_visuell WHERE sp_id = :p", {{":p", basis + 2001}}), 0);
    EXPECT_FALSE(spiele().loeschen(basis + 2001));
    EXPECT_EQ(prompt.lastText(), QString("Spiel nicht vorhanden: %1").arg(basis + 2001));
}

TEST_P(SpielsystemeTest, MatchesOfASystemInUseStayAsTheyAre) {
    const int sy = koSystem();
    // Created before the system is used, so that a later change can be tried on it.
    const int sp = *spiele().neu(rd1, ko(pos(1), pos(2)));
    benutze(sy);
    const QString vorher = stand();
    EXPECT_FALSE(spiele().neu(rd1, ko(pos(3), pos(4))));
    EXPECT_EQ(prompt.lastText(), kInUse);
    EXPECT_FALSE(spiele().aendern(sp, ko(pos(3), pos(4))));
    EXPECT_EQ(prompt.lastText(), kInUse);
    EXPECT_FALSE(spiele().loeschen(sp));
    EXPECT_EQ(prompt.lastText(), kInUse);
    EXPECT_FALSE(systeme().aendern(sy, {"Neu", 4, 2}));
    EXPECT_EQ(prompt.lastText(), kInUse);
    // A draw takes the system up while the question is open.
    db().exec("DELETE FROM al_systemfeld");
    prompt.answer(Prompt::Answer::Ok, [&] { benutze(sy); });
    EXPECT_FALSE(spiele().loeschen(sp));
    EXPECT_EQ(prompt.lastText(), kInUse);
    // Every refusal left the tables as they were.
    EXPECT_EQ(stand(), vorher);
}

TEST_P(SpielsystemeTest, CopyPointsIntoTheCopyAndKeepsStartPositions) {
    // The standard knockout of 8 with a match for third place.
    const std::optional<int> neu = systeme().kopieren(18);
    // The copy gets key 24, and its first round gets key 143.
    ASSERT_EQ(neu, 24);
    EXPECT_EQ(prompt.lastText(), "Für das SpielsystemKO 8er mit Spiel um Platz 3 wurde eine Kopie angelegt!");
    const SystemZeile k = *systeme().lesen(24);
    EXPECT_EQ(k.sy_bez, "Kopie KO 8er mit Spiel um Platz 3");
    EXPECT_EQ(k.sy_gr, 8);
    EXPECT_EQ(k.sy_typ, 2);
    // Type, size and bye table are copied; a knockout of 8 with third place has 4 rounds and 7 + 1
    // matches.
    EXPECT_EQ(k.frl_id, 3);
    EXPECT_EQ(k.runden, 4);
    EXPECT_EQ(k.spiele, 8);
    const auto runden = systeme().runden(24);
    EXPECT_EQ(runden[0].rd_id, 143);
    EXPECT_EQ(runden[3].rd_bez, "Spiel um Platz 3");
    const auto alt = spiele().systemListe(18);
    const auto kopie = spiele().systemListe(24);
    ASSERT_EQ(kopie.size(), alt.size());
    for (size_t i = 0; i < kopie.size(); ++i) {
        // Each match number shifts by (24 − 18)·100000 = 600000, which keeps round and place.
        EXPECT_EQ(kopie[i].sp_id, alt[i].sp_id + 600000);
        EXPECT_EQ(kopie[i].layout, alt[i].layout);
        EXPECT_EQ(kopie[i].platz, alt[i].platz);
        EXPECT_EQ(kopie[i].gv1, alt[i].gv1);
    }
    // Start positions stay; the final and the match for third place refer to the copy's semifinals.
    EXPECT_EQ(kopie[0].sp_idgv1, 1);
    EXPECT_EQ(kopie[0].sp_idgv2, 2);
    // 202403001 is match 1 of round 3 of system 24, its final; its feeders are the copy's own
    // semifinals, not those of system 18.
    EXPECT_EQ(spiele().lesen(202403001)->sp_idgv1, 202402001);
    EXPECT_EQ(spiele().lesen(202403001)->sp_idgv2, 202402002);
    EXPECT_EQ(spiele().lesen(202404001)->sp_idgv1, 202402001);
    // The third-place match still takes a semifinal loser, gv 2.
    EXPECT_EQ(spiele().lesen(202404001)->gv1, 2);
    // 1010 standard layout rows plus one for each of the 8 copied matches.
    EXPECT_EQ(zeilen("sy_visuell"), 1018);
    EXPECT_EQ(db().count("SELECT MAX(sv_id) FROM sy_visuell"), 1018);

    // A round-robin copy; a system without rounds copies as an empty system.
    EXPECT_EQ(systeme().kopieren(2), 25);
    // The copy of system 2 gets key 25; its first match still pairs start position 4, which is not
    // shifted like a match number.
    EXPECT_EQ(spiele().lesen(102501001)->sp_idgv2, 4);
    const int leer = *systeme().neu(1, {"Leer", 4, 0});
    // A system without rounds copies into the next key with no rounds.
    EXPECT_EQ(systeme().kopieren(leer), leer + 1);
    EXPECT_EQ(systeme().lesen(leer + 1)->runden, 0);
    EXPECT_FALSE(systeme().kopieren(999));
    EXPECT_EQ(prompt.lastText(), "Spielsystem nicht vorhanden: 999");
}

TEST_P(SpielsystemeTest, CopyStopsWholeAtAKeyCeiling) {
    // Layout keys run out in the middle of the copy: nothing of it remains.
    db().exec("UPDATE sy_visuell SET sv_id = 9995 WHERE sv_id = 1010");
    const QString vorher = stand();
    EXPECT_FALSE(systeme().kopieren(11));
    // Only the ceiling text is shown: there is neither a success note nor a second error.
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:sy_visuell erreicht!"});
    EXPECT_EQ(stand(), vorher);
    // With the last round key at 9999 the round copy fails, and the new system row is not kept
    // either, so there are still 23 systems.
    db().exec("UPDATE sy_runden SET rd_id = 9999 WHERE rd_id = 142");
    EXPECT_FALSE(systeme().kopieren(2));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:sy_runden erreicht!");
    EXPECT_EQ(zeilen("sy_systeme"), 23);
}

TEST_P(SpielsystemeTest, SystemListingShowsWhereWinnersAndLosersGo) {
    const auto a = *spiele().ablauf(17); // KO 4 with a match for third place
    ASSERT_EQ(a.size(), 4u);
    QStringList zeilen;
    // Each line holds the round number, the match number, the winner's target as match/side, the
    // loser's target, the round name and the loser's place.
    for (const AblaufZeile& z : a)
        zeilen << QString("%1 %2 %3 %4 %5 %6")
                      .arg(z.rd_nr)
                      .arg(z.spiel.sp_id)
                      .arg(z.gewinnerNach, z.verliererNach, z.rd_bez)
                      .arg(z.spiel.platz);
    // Semifinal winners go to the upper and lower side of the final, and the losers to the
    // third-place match; the final and the third-place match lead nowhere.
    EXPECT_EQ(zeilen, (QStringList{"1 201701001 201702001/1 201703001/1 Halbfinale 0",
                                   "1 201701002 201702001/2 201703001/2 Halbfinale 0",
                                   "2 201702001 - - Finale 2", "3 201703001 - - Spiel um Platz 3 4"}));
    // The round robin of 2 has a single match, with "-" as its onward target.
    EXPECT_EQ(spiele().ablauf(1)->size(), 1u);
    EXPECT_EQ((*spiele().ablauf(1))[0].gewinnerNach, "-");
    EXPECT_FALSE(spiele().ablauf(77));
    EXPECT_EQ(prompt.lastText(), "Spielsystem nicht vorhanden: 77");
}
