/*
 * Tests the draw's placement logic: seeded random choice among equally good groups or knockout
 * blocks, and club and criteria conflict keys for singles, doubles and knockout halves, quarters
 * and blocks. It also covers snake seeding in groups, seed ordering, knockout seeds beside the
 * byes, the setzPosition rule, clearing before seeding and moving group winners into a knockout
 * field. Random tests redraw the same draw many times and reset al_starterfeld after each run,
 * then check the set of outcomes. A separate test covers the draw log's line format, file location
 * and append behaviour.
 */
#include "AuslosenFixture.h"

#include "core/AppPaths.h"
#include "core/Random.h"
#include "db/DbDescriptor.h"
#include "draw/Auslosen.h"
#include "draw/AuslosungProtokoll.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Platzierung.h"
#include "draw/Systemfelder.h"
#include "draw/Teilnehmerliste.h"

#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <set>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class PlatzierungTest : public AuslosenTest {
  protected:
    // The wrapper takes the seed before the raster, while Auslosen::auslosen expects (al, setzen,
    // raster, seed); raster defaults to 2.
    std::optional<AuslosungsLauf> auslosen(int al, int setzen = 0, quint32 seed = 1, int raster = 2) {
        return Auslosen(db(), prompt).auslosen(al, setzen, raster, seed);
    }
};

} // namespace

// Rebuilds the generator with the same seed: each tie consumes one raw mt19937 output taken modulo
// the number of tied groups, and a lone remaining group consumes none. For example, if the first
// output is 4, then 4 % 3 = 1 and A1 goes to group 2.
TEST_P(PlatzierungTest, TiedChoiceTakesOneRawOutputModuloTheTiedGroups) {
    const int a1 = eintrag(1), a2 = eintrag(1), a3 = eintrag(1), b1 = eintrag(2);
    const int al = rgDraw({4, 4, 4});
    for (quint32 seed : {1u, 7u, 12345u, 4000000000u}) {
        std::mt19937 g(seed);
        // A1: three tied groups; A2: the two without A1; A3: one group left, no number drawn;
        // B1: three tied groups again.
        const int gA1 = 1 + static_cast<int>(g() % 3);
        std::vector<int> rest;
        for (int n : {1, 2, 3})
            if (n != gA1)
                rest.push_back(n);
        const int gA2 = rest[g() % 2];
        // The three groups sum to 1 + 2 + 3 = 6, so A3 gets the one group left.
        const int gA3 = 6 - gA1 - gA2;
        const int gB1 = 1 + static_cast<int>(g() % 3);
        ASSERT_TRUE(auslosen(al, 0, seed));
        EXPECT_EQ(gruppeVon(al, a1), gA1) << seed;
        EXPECT_EQ(gruppeVon(al, a2), gA2) << seed;
        EXPECT_EQ(gruppeVon(al, a3), gA3) << seed;
        EXPECT_EQ(gruppeVon(al, b1), gB1) << seed;
        // Clears every placement so the next seed draws from an empty field.
        db().exec("UPDATE al_starterfeld SET amkd_id = 0, auswahl = 0");
    }
}

// Group 1 is filled by two entries of other clubs, while groups 2 and 3 each already hold a club-1
// player; over 40 seeds, entry a lands in both 2 and 3 but never in the full group.
TEST_P(PlatzierungTest, EveryTiedGroupIsChosenOverManySeedsAndFullOnesNever) {
    const int a = eintrag(1);
    eintrag(2);
    const int al = rgDraw({2, 4, 4});
    // Group 1 is full with a player of another club: its key is smaller, but it is full.
    setzen(syf(al, 1), 1, 102);
    const int fremd = eintrag(3);
    setzen(syf(al, 1), 2, fremd);
    db().exec("UPDATE al_starterfeld SET amkd_id = :a WHERE syf_id = :f AND posnr = 1",
              {{":a", eintrag(1)}, {":f", syf(al, 2)}});
    db().exec("UPDATE al_starterfeld SET amkd_id = :a WHERE syf_id = :f AND posnr = 1",
              {{":a", eintrag(1)}, {":f", syf(al, 3)}});
    std::set<int> gewaehlt;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        ASSERT_TRUE(auslosen(al, 0, seed));
        gewaehlt.insert(gruppeVon(al, a));
        db().exec("UPDATE al_starterfeld SET amkd_id = 0 WHERE amkd_id = :a", {{":a", a}});
    }
    EXPECT_EQ(gewaehlt, (std::set<int>{2, 3}));
}

TEST_P(PlatzierungTest, FourPlayersOfOneClubSpreadOverFourGroups) {
    std::vector<int> verein1;
    for (int i = 0; i < 4; ++i)
        verein1.push_back(eintrag(1));
    for (int i = 0; i < 12; ++i)
        eintrag(2 + i % 3);
    const int al = rgDraw({4, 4, 4, 4});
    for (quint32 seed : {1u, 2u, 3u, 99u}) {
        ASSERT_TRUE(auslosen(al, 0, seed));
        std::set<int> gruppen;
        for (int id : verein1)
            gruppen.insert(gruppeVon(al, id));
        // Each group gets exactly one club-1 player, and no position remains empty.
        EXPECT_EQ(gruppen, (std::set<int>{1, 2, 3, 4})) << seed;
        for (int g = 1; g <= 4; ++g) {
            const auto b = gruppe(al, g);
            EXPECT_EQ(std::count(b.begin(), b.end(), 0), 0);
        }
        db().exec("UPDATE al_starterfeld SET amkd_id = 0, auswahl = 0");
    }
}

TEST_P(PlatzierungTest, KeysCompareClubBeforeCriteria) {
    const int al = rgDraw({4, 4});
    // Group 1: one of the candidate's club; group 2: two of his district from other clubs.
    setzen(syf(al, 1), 1, eintrag(1, {}, {{1, "Nord"}}));
    setzen(syf(al, 2), 1, eintrag(2, {}, {{1, "Süd"}}));
    setzen(syf(al, 2), 2, eintrag(3, {}, {{1, " Süd "}}));
    const int k = eintrag(1, {}, {{1, "Süd"}});
    // Each key has seven slots, club first. Group 1 gives {1, 0, ...} for the shared club, and
    // group 2 gives {0, 2, ...} because " Süd " matches "Süd" despite the spaces. Since the club
    // slot weighs first, the candidate goes to group 2.
    const auto s = drawLesen(db(), al).value();
    const Platzliste g = platzGruppen(s, 2);
    const auto keys = konfliktSchluessel(s, g, *s.person(k));
    EXPECT_EQ(keys[0], (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(keys[1], (std::vector<int>{0, 2, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(auslosen(al));
    EXPECT_EQ(gruppeVon(al, k), 2);
}

TEST_P(PlatzierungTest, DoublesClashThroughTheSecondPlayer) {
    // Pairs of competition 2: registration i plays for club i % 3 + 1. Pair 1 = clubs 2/3,
    // pair 2 = clubs 1/2, pair 3 = clubs 3/1.
    const int al = rgDraw({2, 2}, 2);
    setzen(syf(al, 1), 1, 2);
    setzen(syf(al, 2), 1, 3);
    const auto s = drawLesen(db(), al).value();
    const auto keys = konfliktSchluessel(s, platzGruppen(s, 2), *s.person(1));
    EXPECT_EQ(keys[0][0], 1); // pair 2's second player shares club 2 with pair 1's first
    EXPECT_EQ(keys[1][0], 1); // pair 3's first player shares club 3 with pair 1's second
    const auto vier = konfliktSchluessel(s, platzGruppen(s, 2), *s.person(4)); // clubs 2/3 as well
    EXPECT_EQ(vier[0][0], 1);
    // Incomplete pairs are not drawn.
    db().exec("UPDATE amdoppel SET am_id2 = 0 WHERE amd_id = 6");
    EXPECT_EQ(drawLesen(db(), al)->unplatziert(), (std::vector<int>{1, 4, 5}));
}

TEST_P(PlatzierungTest, KnockoutKeysPutHalfBeforeQuarterBeforeBlock) {
    std::vector<int> ids;
    for (int i = 0; i < 16; ++i)
        ids.push_back(eintrag(10 + i));
    const int al = koDraw(16, kKo16);
    setzen(syf(al), 1, ids[0]);
    db().exec("UPDATE anmeldung SET v_id = 10 WHERE am_id = :a", {{":a", ids[1]}});
    const auto s = drawLesen(db(), al).value();
    const auto keys = konfliktSchluessel(s, platzGruppen(s, 2), *s.person(ids[1]));
    // With raster 2, the field of 16 has 8 blocks of 2 positions; each key has 3 parts (half,
    // quarter, block) of 7 slots, hence 21 entries and the club at teil * 7.
    ASSERT_EQ(keys.size(), 8u);
    auto club = [&keys](size_t block, size_t teil) { return keys[block][teil * 7]; };
    // half, quarter, block
    EXPECT_EQ(std::vector<int>({club(0, 0), club(0, 1), club(0, 2)}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(std::vector<int>({club(1, 0), club(1, 1), club(1, 2)}), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(std::vector<int>({club(2, 0), club(2, 1), club(2, 2)}), std::vector<int>({1, 0, 0}));
    EXPECT_EQ(std::vector<int>({club(4, 0), club(4, 1), club(4, 2)}), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(keys[0].size(), 21u);

    // The second player of the club lands in the other half, in each of its blocks over many seeds.
    std::set<int> bloecke;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        ASSERT_TRUE(auslosen(al, 0, seed));
        const auto b = belegung(syf(al));
        const int pos = static_cast<int>(std::find(b.begin(), b.end(), ids[1]) - b.begin()) + 1;
        EXPECT_GE(pos, 9) << seed;
        // Blocks of 2: position 9 is block 5 and position 16 block 8; every block of the far half
        // must appear.
        bloecke.insert((pos + 1) / 2);
        db().exec("UPDATE al_starterfeld SET amkd_id = 0 WHERE posnr > 1");
    }
    EXPECT_EQ(bloecke, (std::set<int>{5, 6, 7, 8}));

    // Raster 4: four blocks, the halves in front; the club's second player avoids the first quarter
    // and half.
    const auto s4 = drawLesen(db(), al).value();
    // With raster 4 there are 4 blocks; part 0 is the half (blocks 0 and 1 cover positions 1 to 8)
    // and part 1 the quarter (block 0 only).
    const auto k4 = konfliktSchluessel(s4, platzGruppen(s4, 4), *s4.person(ids[1]));
    ASSERT_EQ(k4.size(), 4u);
    EXPECT_EQ(k4[0][0], 1);
    EXPECT_EQ(k4[1][0], 1);
    EXPECT_EQ(k4[2][0], 0);
    EXPECT_EQ(k4[0][7], 1);
    EXPECT_EQ(k4[1][7], 0);
}

TEST_P(PlatzierungTest, RasterFourKeepsAClubInOtherQuartersAndHalves) {
    std::vector<int> ids;
    for (int i = 0; i < 16; ++i)
        ids.push_back(eintrag(10 + i));
    db().exec("UPDATE anmeldung SET v_id = 10 WHERE am_id = :a", {{":a", ids[15]}});
    const int al = koDraw(16, kKo16);
    setzen(syf(al), 1, ids[0]);
    std::set<int> bloecke;
    for (quint32 seed = 1; seed <= 30; ++seed) {
        ASSERT_TRUE(auslosen(al, 0, seed, 4));
        const auto b = belegung(syf(al));
        const int pos = static_cast<int>(std::find(b.begin(), b.end(), ids[15]) - b.begin()) + 1;
        EXPECT_GE(pos, 9) << seed;
        // Blocks of 4: position 9 is block 3, position 16 block 4.
        bloecke.insert((pos + 3) / 4);
        db().exec("UPDATE al_starterfeld SET amkd_id = 0 WHERE posnr > 1");
    }
    EXPECT_EQ(bloecke, (std::set<int>{3, 4}));
}

TEST_P(PlatzierungTest, SnakeSeeding) {
    struct Case {
        std::vector<int> gruppen;
        int setzen, teilnehmer;
        // rank -> (group, position)
        std::vector<std::pair<int, int>> plaetze;
    };
    const Case cases[] = {
        {{4, 4, 4, 4}, 2, 16, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        {{4, 4, 4}, 2, 12, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}}},
        // A group of 2 has no position 3; fewer entries than seeds: all are seeded.
        {{2, 4}, 3, 5, {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's draws and the registrations of competition 3 before new
        // entries are made.
        for (const char* t : {"al_conf", "al_systemfeld", "al_starterfeld", "sb_ergebnisse"})
            db().exec(QString("DELETE FROM ") + t);
        db().exec("DELETE FROM amklasse WHERE kn_id = 3");
        std::vector<int> nachRang;
        for (int i = 0; i < c.teilnehmer; ++i)
            nachRang.push_back(eintrag(1 + i % 5, QString::number(2000 - 10 * i)));
        const int al = rgDraw(c.gruppen);
        // Set to 1 first, so the check below shows that seeding switches the session sort to 3.
        Teilnehmerliste::sitzungsSortierung() = 1;
        const auto lauf = auslosen(al, c.setzen);
        ASSERT_TRUE(lauf);
        for (size_t r = 0; r < c.plaetze.size(); ++r) {
            const auto [g, p] = c.plaetze[r];
            EXPECT_EQ(gruppe(al, g)[static_cast<size_t>(p - 1)], nachRang[r]) << "rank " << r + 1;
            EXPECT_EQ(lauf->gesetzt.at(nachRang[r]), static_cast<int>(r) + 1);
        }
        EXPECT_EQ(lauf->gesetzt.size(), c.plaetze.size());
        EXPECT_EQ(Teilnehmerliste::sitzungsSortierung(), 3);
    }
}

TEST_P(PlatzierungTest, SeedingSortsUnratedLastAndBreaksTiesByRegionClubAndName) {
    db().exec("INSERT INTO gebiet (g_id, gebiet) VALUES (1, 'Bezirk A'), (2, 'Bezirk B')");
    db().exec(
        "INSERT INTO verein (v_id, verein, g_id) VALUES (11, 'Zug', 1), (12, 'Ahorn', 2), (13, 'Birke', 1)");
    const int ohne = eintrag(11, "");
    const int text = eintrag(11, "15a");
    // The padded " 1500 " is read as the number 1500. The three tied at 1500 then order by region
    // and club: c (Birke, region A), a (Zug, region A), b (Ahorn, region B). The unrated entries
    // and "15a" come last.
    const int b = eintrag(12, " 1500 ");
    const int a = eintrag(11, "1500");
    const int c = eintrag(13, "1500");
    const int top = eintrag(12, "1600");
    const auto s = drawLesen(db(), rgDraw({6})).value();
    std::vector<int> ids = s.unplatziert();
    nachWertungSortieren(s, ids);
    EXPECT_EQ(ids, (std::vector<int>{top, c, a, b, ohne, text}));
}

TEST_P(PlatzierungTest, KnockoutSeedsGoToTheFirstRoundPartnersOfTheByes) {
    std::vector<int> ids;
    for (int i = 0; i < 27; ++i)
        ids.push_back(eintrag(1 + i % 6, QString::number(1900 - i)));
    const int al = koDraw(27, kKo32);
    const auto tabelle = Auslosen(db(), prompt).freilosTabelle(kKo32);
    // 27 entries in 32 leave 5 byes at the first 5 rows of the bye table; the four seeds take the
    // first-round partners of the first four bye rows.
    const auto lauf = auslosen(al, 2, 5);
    ASSERT_TRUE(lauf);
    const auto b = belegung(syf(al));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b[static_cast<size_t>(tabelle[static_cast<size_t>(i)] - 1)], kFreilos);
    for (int i = 0; i < 4; ++i) {
        const int fr = tabelle[static_cast<size_t>(i)];
        // A position's partner is its neighbour within its pair: odd fr takes fr + 1, even fr
        // takes fr - 1, e.g. 31 to 32 and 2 to 1.
        const int pos = fr % 2 ? fr + 1 : fr - 1;
        EXPECT_EQ(b[static_cast<size_t>(pos - 1)], ids[static_cast<size_t>(i)]) << "seed " << i + 1;
        EXPECT_EQ(lauf->gesetzt.at(ids[static_cast<size_t>(i)]), i + 1);
    }
    EXPECT_EQ(std::count(b.begin(), b.end(), 0), 0);
    // Activated, the seeds reach round 2 without playing.
    ASSERT_TRUE(Auslosungen(db(), prompt).aktivieren(al, true));
    for (int i = 0; i < 4; ++i) {
        const int fr = tabelle[static_cast<size_t>(i)];
        const int pos = fr % 2 ? fr + 1 : fr - 1;
        EXPECT_EQ(
            db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f AND status = 1 AND gsp = :p",
                       {{":f", syf(al)}, {":p", pos}}),
            1);
    }
}

TEST_P(PlatzierungTest, SeedRuleTakesTheFirstFreePartner) {
    struct Case {
        std::vector<int> tabelle, belegung;
        std::optional<int> position;
    };
    // Walks the table rows and takes the first partner position that exists and is free. {16, 1}
    // gives 15, and {1, 16} gives 2. {1, 16, 3} on 4 positions skips taken 2 and out-of-range 15
    // and returns 4. Two taken partners, or an empty table, give nullopt.
    const Case cases[] = {
        {{16, 1}, std::vector<int>(16, 0), 15}, {{1, 16}, std::vector<int>(16, 0), 2},
        {{1, 16, 3}, {0, 7, 0, 0}, 4}, // partner 2 taken, 15 beyond a field of 4
        {{3, 4}, {0, 0, 5, 5}, std::nullopt},   {{}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Auslosen::setzPosition(c.tabelle, c.belegung), c.position);
}

TEST_P(PlatzierungTest, SeedingClearsTheDrawFirst) {
    for (int i = 0; i < 6; ++i)
        eintrag(1 + i, QString::number(1500 + i));
    const int rg = rgDraw({3, 3});
    // A locked and marked entry placed beforehand in group 2 must be gone after seeding, along
    // with every sperre and auswahl flag.
    db().exec(
        "UPDATE al_starterfeld SET amkd_id = 101, sperre = 1, auswahl = 1 WHERE posnr = 3 AND syf_id = :f",
        {{":f", syf(rg, 2)}});
    ASSERT_TRUE(auslosen(rg, 1));
    EXPECT_EQ(
        rows("SELECT posnr, amkd_id, sperre, auswahl FROM al_starterfeld WHERE syf_id = :f ORDER BY posnr",
             {{":f", syf(rg, 2)}})[0],
        "1|105|0|0");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE sperre <> 0 OR auswahl = 1"), 0);

    // Knockout: byes and markers stay.
    const int ko = koDraw(3, kKo4);
    db().exec("UPDATE al_starterfeld SET amkd_id = 0 WHERE syf_id = :f", {{":f", syf(ko)}});
    db().exec(
        "UPDATE al_starterfeld SET amkd_id = 104, auswahl = 1, sperre = 1 WHERE syf_id = :f AND posnr = 3",
        {{":f", syf(ko)}});
    setzen(syf(ko), 2, kFreilos);
    ASSERT_TRUE(auslosen(ko, 1));
    EXPECT_EQ(rows("SELECT amkd_id, sperre, auswahl FROM al_starterfeld WHERE syf_id = :f ORDER BY posnr",
                   {{":f", syf(ko)}})
                  .join(' '),
              QString("106|0|0 %1|0|0 101|0|1 105|0|0").arg(kFreilos))
        << "seeds at the partners of the bye rows, the marker kept";
}

TEST_P(PlatzierungTest, EveryTiedKnockoutBlockIsChosenOverManySeeds) {
    const int a = eintrag(1);
    AuslosungDaten d;
    d.kn_id = 3;
    d.sy_typ = 2;
    d.alanz = 1;
    const int al = Auslosungen(db(), prompt).neu(d).value();
    // Planned for 8, so the field gets no byes.
    db().exec("UPDATE al_conf SET alanz = 8 WHERE al_id = :a", {{":a", al}});
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al, kKo8));
    // One entry in an empty field: every block ties, and the entry takes its lowest position.
    const std::pair<int, std::set<int>> raster[] = {{2, {1, 3, 5, 7}}, {4, {1, 5}}};
    for (const auto& [r, erwartet] : raster) {
        std::set<int> gewaehlt;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            ASSERT_TRUE(auslosen(al, 0, seed, r));
            gewaehlt.insert(db().count("SELECT posnr FROM al_starterfeld WHERE amkd_id = :a", {{":a", a}}));
            db().exec("UPDATE al_starterfeld SET amkd_id = 0");
        }
        EXPECT_EQ(gewaehlt, erwartet) << "raster " << r;
    }
}

TEST_P(PlatzierungTest, GroupWinnersByRatingCompareRatingsAsNumbers) {
    const int w1 = eintrag(1, "980"), r1 = eintrag(1, "1600"), w2 = eintrag(2, "1450"),
              r2 = eintrag(2, "1000");
    const int rg = rgDraw({2, 2});
    const int ko = koDraw(4, kKo4);
    db().exec("UPDATE al_conf SET altyp = :g WHERE al_id = :k", {{":g", rg}, {":k", ko}});
    // Finished groups: the winners alone go on.
    const int stand[][2] = {{w1, r1}, {w2, r2}};
    for (int g = 1; g <= 2; ++g)
        for (int p = 1; p <= 2; ++p)
            db().exec(
                "UPDATE al_starterfeld SET amkd_id = :a, grnr = :g, platz = :p, auswahl = :m WHERE syf_id "
                "= :f AND posnr = :p",
                {{":a", stand[g - 1][p - 1]},
                 {":g", g},
                 {":p", p},
                 {":m", p == 1 ? 1 : 0},
                 {":f", syf(rg, g)}});
    // The first bye row of a field of 4 seeds at position 1, the second at position 4.
    const std::pair<bool, std::vector<int>> cases[] = {{false, {w1, 0, 0, w2}}, {true, {w2, 0, 0, w1}}};
    for (const auto& [nachWertung, erwartet] : cases) {
        const auto lauf = Auslosen(db(), prompt).gruppeInKo(ko, nachWertung, 2, 1);
        ASSERT_TRUE(lauf);
        EXPECT_EQ(belegung(syf(ko)), erwartet) << nachWertung;
        EXPECT_EQ(lauf->gesetzt.at(erwartet[0]), 1);
        EXPECT_EQ(lauf->gesetzt.at(erwartet[3]), 2);
        db().exec("UPDATE al_starterfeld SET amkd_id = 0 WHERE syf_id = :f", {{":f", syf(ko)}});
    }
}

RALIVO_BACKENDS(PlatzierungTest);

TEST(AuslosungProtokollTest, LineAndFileOfTheDrawLog) {
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 1));
    // The number 7 is written as "007", and the semicolon in the title turns into a comma so it
    // cannot split the field.
    EXPECT_EQ(AuslosungProtokoll::zeile(t, 7, 12, " 12 Herren A [RG] - Vor;runde", "1. jeder Gruppe setzen",
                                        4000000000u),
              "2026-03-07 09:05:01;007;12; 12 Herren A [RG] - Vor,runde;1. jeder Gruppe setzen;4000000000");
    const AppPaths p = AppPaths::at("/prog/", "/home/u/qz50/");
    // For SQLite the log sits next to the database file; for PostgreSQL it goes into the second
    // AppPaths directory.
    EXPECT_EQ(AuslosungProtokoll::datei(DbDescriptor::sqlite("/daten/turnier.sqlite"), p),
              "/daten/rlv_auslosung.log");
    EXPECT_EQ(AuslosungProtokoll::datei(*DbDescriptor::parse("postgresql://u@127.0.0.1:5432/t"), p),
              "/home/u/qz50/rlv_auslosung.log");
    QTemporaryDir dir;
    const QString f = dir.filePath("sub/rlv_auslosung.log");
    // Appending creates the missing "sub" directory and ends each entry with a newline.
    ASSERT_TRUE(AuslosungProtokoll::anhaengen(f, "a"));
    ASSERT_TRUE(AuslosungProtokoll::anhaengen(f, "b"));
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "a\nb\n");
}
