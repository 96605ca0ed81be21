/*
 * Tests for the draw check, which compares a draw's placement against chosen criteria (club,
 * defined criterion levels, knockout sections, group and place in a dependent knockout) and writes
 * its result as markers into al_starterfeld.auswahl. Each test places entries through the fixture
 * helpers, runs pruefen with a list of criterion numbers and compares the markers group by group.
 * Other tests cover the options the check dialog offers, its legend texts and the labels for
 * players still active in other draws.
 */
#include "AuslosenFixture.h"

#include "draw/AuslosungPruefen.h"
#include "draw/Ergebnisfeld.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class PruefenTest : public AuslosenTest {
  protected:
    void SetUp() override {
        AuslosenTest::SetUp();
        prompt.watch(db());
    }
    AuslosungPruefen service() { return AuslosungPruefen(db(), prompt); }
    // Markers of a draw's positions, group by group.
    QString marker(int al) {
        QStringList out;
        Query q =
            db().prepare("SELECT f.grnr, s.auswahl FROM al_starterfeld s JOIN al_systemfeld f ON f.syf_id = "
                         "s.syf_id WHERE f.al_id = :a ORDER BY f.grnr, s.posnr");
        q.bind(":a", al).exec();
        int g = 0;
        while (q.next()) {
            // g is 0 only before the first row, so no separator leads the string; a "|" is added
            // on each change of group and then turned into a space.
            if (q.toInt(0) != g && g != 0)
                out << "|";
            g = q.toInt(0);
            out << q.toString(1);
        }
        return out.join("").replace("|", " ");
    }
};

} // namespace

TEST_P(PruefenTest, GroupCheckGivesEveryGroupItsFairShare) {
    struct Case {
        // Club of the entry at each position, group by group; 0 free.
        std::vector<std::vector<int>> gruppen;
        QString marker;
    };
    // In these cases 5 marks a club over its share in a group, 2 a club pair meeting in round 1
    // even if the share is exceeded, and 3 a club pair within its share that does not meet in
    // round 1.
    const Case cases[] = {
        // 5 of club 1 in 4 groups: two in a group pass (⌈5/4⌉ = 2), three fail. The club check
        // marks the two at positions 1 and 2, which do not meet in round 1 (1-4, 2-3).
        {{{1, 2, 3, 4}, {1, 5, 6, 7}, {1, 1, 8, 9}, {1, 10, 11, 12}}, "0000 0000 3300 0000"},
        {{{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 1, 1, 9}, {1, 10, 11, 12}}, "0000 0000 5550 0000"},
        // Two of a club in two groups fail; at positions 1 and 4 they meet in round 1.
        {{{1, 2, 3, 1}, {4, 5, 6, 7}}, "2002 0000"},
        {{{1, 1, 3, 4}, {5, 6, 7, 8}}, "5500 0000"},
        {{{1, 2, 1, 0}, {1, 3, 4, 0}}, "3030 0000"},
    };
    for (const Case& c : cases) {
        // The draw tables are emptied so that each case's rgDraw starts from a fresh draw.
        db().exec("DELETE FROM al_conf");
        db().exec("DELETE FROM al_systemfeld");
        db().exec("DELETE FROM al_starterfeld");
        std::vector<int> groessen;
        for (const auto& g : c.gruppen)
            groessen.push_back(static_cast<int>(g.size()));
        const int al = rgDraw(groessen);
        for (size_t g = 0; g < c.gruppen.size(); ++g)
            for (size_t p = 0; p < c.gruppen[g].size(); ++p)
                if (c.gruppen[g][p] > 0)
                    setzen(syf(al, static_cast<int>(g) + 1), static_cast<int>(p) + 1,
                           eintrag(c.gruppen[g][p]));
        // A marker 1 (selection for a dependent draw) is cleared.
        db().exec("UPDATE al_starterfeld SET auswahl = 1");
        // Criterion 7 is the club check, listed as "7 Verein" in the dialog.
        ASSERT_TRUE(service().pruefen(al, {7}));
        EXPECT_EQ(marker(al).toStdString(), c.marker.toStdString());
    }
}

TEST_P(PruefenTest, CriteriaAreCheckedByLevelAndPairsByTheMeanOfTheirPlayers) {
    // Criteria are defined for levels 1 (Bezirk, kr_id 1) and 3 (Kreis, kr_id 2); level 2 has
    // none.
    db().exec(
        "INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 2, 'Bezirk', 1), (2, 2, 'Kreis', 3)");
    const int al = rgDraw({2, 2});
    setzen(syf(al, 1), 1, eintrag(1, {}, {{1, "Nord"}}));
    setzen(syf(al, 1), 2, eintrag(2, {}, {{1, "Nord"}}));
    setzen(syf(al, 2), 1, eintrag(3, {}, {{1, "Süd"}}));
    // Both entries of group 1 share the value "Nord" for criterion 1 and meet in round 1 of a
    // group of two, so both are marked 2.
    ASSERT_TRUE(service().pruefen(al, {1}));
    EXPECT_EQ(marker(al), "22 00");
    // The check takes levels, not criterion ids: level 3 is Kreis, and this run replaces the
    // earlier markers with 0.
    ASSERT_TRUE(service().pruefen(al, {3, 7}));
    EXPECT_EQ(marker(al), "00 00");
    // Level 2 has no criterion defined, so it is refused and no check runs.
    EXPECT_FALSE(service().pruefen(al, {2}));
    EXPECT_EQ(prompt.lastText(), "Prüfkriterium nicht wählbar: 2");

    // Pairs of competition 2 (clubs 2/3, 1/2, 3/1, 2/3, 1/2, 3/1): pairs 1 and 4 share both clubs,
    // but counted over first and over second players each club has its share.
    const int d = rgDraw({2, 2, 2}, 2);
    const int paare[3][2] = {{1, 4}, {2, 5}, {3, 6}};
    for (int g = 0; g < 3; ++g)
        for (int p = 0; p < 2; ++p)
            setzen(syf(d, g + 1), p + 1, paare[g][p]);
    ASSERT_TRUE(service().pruefen(d, {7}));
    EXPECT_EQ(marker(d), "00 00 00");
}

TEST_P(PruefenTest, EmptyDrawKeepsItsMarkersAndASystemWithoutRoundOneMarksEveryClubPair) {
    const int al = rgDraw({4});
    // Markers set on an empty draw are left as they were, unlike the clearing of marker 1 in a
    // filled draw.
    db().exec("UPDATE al_starterfeld SET auswahl = 1");
    ASSERT_TRUE(service().pruefen(al, {7}));
    EXPECT_EQ(marker(al), "1111");
    db().exec("UPDATE al_starterfeld SET auswahl = 0");
    setzen(syf(al), 1, eintrag(1));
    setzen(syf(al), 4, eintrag(1));
    // Positions 1 and 4 meet in round 1; without a round 1 nobody meets there.
    ASSERT_TRUE(service().pruefen(al, {7}));
    // Two of one club in a single group are within their share, and at positions 1 and 4 they meet
    // in round 1, so nothing is marked.
    EXPECT_EQ(marker(al), "0000");
    // Moving every round number of the system up by 10 leaves it with no round 1, so the same pair
    // is now marked 3 on both positions.
    db().exec("UPDATE sy_runden SET rd_nr = rd_nr + 10 WHERE sy_id = :s", {{":s", kRg4}});
    ASSERT_TRUE(service().pruefen(al, {7}));
    EXPECT_EQ(marker(al), "3003");
}

TEST_P(PruefenTest, KnockoutCheckCutsTheFieldIntoSectionsByTheCount) {
    for (int i = 0; i < 32; ++i)
        eintrag(10 + i);
    const int al = koDraw(32, kKo32);
    for (int p = 1; p <= 32; ++p)
        setzen(syf(al), p, 100 + p);
    // Three of club 1: four sections of 8; positions 1 and 5 share one, 20 is alone.
    for (int p : {1, 5, 20})
        db().exec("UPDATE anmeldung SET v_id = 1 WHERE am_id = :a", {{":a", 100 + p}});
    // With three of club 1 the 32 positions are cut into four sections of 8; 1 and 5 share
    // positions 1–8 and are marked 2.
    ASSERT_TRUE(service().pruefen(al, {7}));
    EXPECT_EQ(rows("SELECT posnr FROM al_starterfeld WHERE auswahl = 2 ORDER BY posnr"),
              QStringList({"1", "5"}));
    // With two of club 1 left, at 1 and 20, all markers are cleared; this is consistent with the
    // field being cut into halves of 16 that put them apart.
    db().exec("UPDATE anmeldung SET v_id = 30 WHERE am_id = 105");
    ASSERT_TRUE(service().pruefen(al, {7}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE auswahl <> 0"), 0);
}

TEST_P(PruefenTest, DialogOffersTheDefinedLevelsAndForADependentKnockoutPlaceAndGroup) {
    db().exec(
        "INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 2, 'Bezirk', 1), (2, 2, 'Kreis', 3)");
    eintrag(1);
    eintrag(2);
    const int rg = rgDraw({2});
    const auto d = service().dialog(rg).value();
    QStringList texte;
    for (const PruefPunkt& p : d.punkte)
        texte << QString("%1 %2 %3%4").arg(p.nummer).arg(p.text).arg(p.waehlbar).arg(p.gewaehlt);
    // Each item reads number, text, then selectable and preselected: defined levels are
    // selectable, undefined ones show "---", and the club (7) is selectable and preselected.
    EXPECT_EQ(texte, QStringList({"1 Bezirk 10", "2 --- 00", "3 Kreis 10", "4 --- 00", "5 --- 00", "6 --- 00",
                                  "7 Verein 11"}));
    EXPECT_EQ(d.hinweis, "");
    const int ko = koDraw(2, 911);
    db().exec("UPDATE al_conf SET altyp = :g WHERE al_id = :k", {{":g", rg}, {":k", ko}});
    const auto k = service().dialog(ko).value();
    // A knockout that depends on a round-robin draw offers two more items, place and group.
    ASSERT_EQ(k.punkte.size(), 9u);
    // Place is selectable but not preselected; group is preselected but not selectable, in line
    // with the note that it is mandatory.
    EXPECT_EQ(QString("%1 %2%3").arg(k.punkte[7].text).arg(k.punkte[7].waehlbar).arg(k.punkte[7].gewaehlt),
              "Platz 10");
    EXPECT_EQ(QString("%1 %2%3").arg(k.punkte[8].text).arg(k.punkte[8].waehlbar).arg(k.punkte[8].gewaehlt),
              "Gruppe 01");
    EXPECT_EQ(k.hinweis, "Rangliste in KO -> Gruppe ist Pflicht");
    EXPECT_EQ(AuslosungPruefen::legendeNichtOptimal(), "Spieler/Doppel ggf.  nicht optimal gesetzt");
    EXPECT_EQ(AuslosungPruefen::legendeGleicherVerein(), "Spieler/Doppel gleicher Verein (1.Spiel) !");
}

TEST_P(PruefenTest, DependentKnockoutCheckKeepsGroupsApart) {
    for (int i = 0; i < 4; ++i)
        eintrag(1 + i);
    const int rg = rgDraw({2, 2});
    // Each position gets entry 100 + posnr + 2 × (grnr − 1), so group 1 holds 101 and 102 and
    // group 2 holds 103 and 104 (group 2, position 1 gives 100 + 1 + 2 = 103); place equals the
    // position and every marker is 1.
    db().exec(
        "UPDATE al_starterfeld SET amkd_id = 100 + posnr + 2 * ((SELECT grnr FROM al_systemfeld f WHERE "
        "f.syf_id = al_starterfeld.syf_id) - 1), grnr = (SELECT grnr FROM al_systemfeld f WHERE f.syf_id = "
        "al_starterfeld.syf_id), platz = posnr, auswahl = 1");
    const int ko = koDraw(4, kKo4);
    db().exec("UPDATE al_conf SET altyp = :g WHERE al_id = :k", {{":g", rg}, {":k", ko}});
    // Both of group 1 in the first half: they fail "Gruppe", which is always checked.
    for (int p = 1; p <= 4; ++p)
        setzen(syf(ko), p, 100 + p);
    ASSERT_TRUE(service().pruefen(ko, {}));
    // 101 and 102 (group 1) fill the first half and 103 and 104 (group 2) the second, so all four
    // are marked 2.
    EXPECT_EQ(marker(ko).toStdString(), "2222");
    // Swapping entries 102 and 103 between positions 2 and 3 puts one of each group in each half,
    // so the group check passes.
    setzen(syf(ko), 2, 103);
    setzen(syf(ko), 3, 102);
    ASSERT_TRUE(service().pruefen(ko, {}));
    EXPECT_EQ(marker(ko).toStdString(), "0000");
    // Now both winners share a half.
    ASSERT_TRUE(service().pruefen(ko, {8}));
    EXPECT_EQ(marker(ko).toStdString(), "2222");
}

TEST_P(PruefenTest, LabelsNamePlayersStillActiveInOtherClasses) {
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (3, 2, 'Senioren')");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (4, 3, 'Senioren A', 1), (5, 3, "
              "'Senioren B', 1)");
    const int a = eintrag(1), b = eintrag(2);
    const int al = rgDraw({2});
    setzen(syf(al), 1, b);
    // amk is pre-incremented, so competition 4 gets rows 201 (a) and 202 (b), competition 5 gets
    // 203 (a) and 204 (b).
    int amk = 200;
    for (int kn : {4, 5}) {
        db().exec(
            "INSERT INTO amklasse (amk_id, am_id, kn_id, fstat) VALUES (:k, :a, :kn, 0), (:k2, :b, :kn, 0)",
            {{":k", ++amk}, {":a", a}, {":kn", kn}, {":k2", ++amk}, {":b", b}});
        const int anderer = rgDraw({2}, kn);
        // The other draws are named "Runde", which appears after the competition name in each
        // label line.
        db().exec("UPDATE al_conf SET al_bez = :b WHERE al_id = :a", {{":b", "Runde"}, {":a", anderer}});
        setzen(syf(anderer), 1, amk - 1);
        setzen(syf(anderer), 2, amk);
    }
    // Finished in Senioren B: no longer active there.
    db().exec("UPDATE amklasse SET fstat = 1 WHERE kn_id = 5 AND am_id = :b", {{":b", b}});
    // Entry a is unplaced and so is listed from the starter list with both competitions; entry b
    // is placed in the draw and listed only with Senioren A, where it is not finished.
    const AktivLabels l = service().aktivAnderswo(al);
    ASSERT_EQ(l.ausStarterliste.size(), 1u);
    EXPECT_EQ(l.ausStarterliste[0].hinweis(),
              QString("Jan Spieler%1 aktiv in \r\n- Senioren A Runde\r\n- Senioren B Runde\r\n").arg(a));
    ASSERT_EQ(l.inAuslosung.size(), 1u);
    EXPECT_EQ(l.inAuslosung[0].hinweis(),
              QString("Jan Spieler%1 aktiv in \r\n- Senioren A Runde\r\n").arg(b));
    EXPECT_EQ(AktivLabels::starterlisteText(), "Spieler aus Starterliste in anderen Auslosungen aktiv!");
    EXPECT_EQ(AktivLabels::auslosungText(), "Spieler in Auslosung in anderen Auslosungen aktiv!");
}

// Instantiates the parameterised suite; without an instantiation the TEST_P cases would not run.
RALIVO_BACKENDS(PruefenTest);
