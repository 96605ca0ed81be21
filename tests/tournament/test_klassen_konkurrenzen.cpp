/*
 * Tests class and competition editing on every configured backend. Klassen and Konkurrenzen write
 * rows into klassen and konkurrenz, and KlassenBaum reads them back as a tree of display texts and
 * as menu flags for a selected node. The lesen and vorgabe methods preset the edit window from a
 * row or from a fixed now. Each test starts from two tournaments and one handicap tournament, and
 * adds classes through the API or by raw inserts.
 */
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/KlassenBaum.h"
#include "tournament/Konkurrenzen.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Fixed now for vorgabe and lesen; its 42 seconds show that presets keep seconds while stored
// start times do not.
const QDateTime kJetzt(QDate(2026, 12, 13), QTime(10, 17, 42));

// Start 09:05:37 with both condition boxes left at their checked defaults; it is stored as
// 09:05:00.
KonkurrenzDaten herrenA() {
    KonkurrenzDaten k;
    k.kn_bez = "Herren A";
    k.kn_abkz = "HA";
    k.stg = "8,00";
    k.typ = 1;
    k.datum = QDate(2025, 5, 3);
    k.zeit = QTime(9, 5, 37);
    return k;
}

class KlassenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft'), (2, 'Pokal')");
        db().exec("INSERT INTO vg_turnier (vg_id, vg_bez) VALUES (3, 'Vorgabe Hobby')");
    }
    Klassen klassen() { return Klassen(db(), prompt); }
    Konkurrenzen konkurrenzen() { return Konkurrenzen(db(), prompt); }
};
RALIVO_BACKENDS(KlassenTest);

// Depth-first search, parent before children, returning the first node whose info equals info, or
// nullptr.
const KlassenKnoten* finde(const KlassenKnoten& n, const TNodeKlasseInfo& info) {
    if (n.info == info)
        return &n;
    for (const KlassenKnoten& c : n.kinder)
        if (const KlassenKnoten* hit = finde(c, info))
            return hit;
    return nullptr;
}

} // namespace

TEST_P(KlassenTest, HandicapTournamentOnlyWhileTheBoxIsChecked) {
    // The third value is kept only when the second is true: class 2 passes 3 but stores and reads
    // back 0.
    EXPECT_EQ(klassen().neu(1, {"Hobby", true, 3}), 1);
    EXPECT_EQ(klassen().neu(1, {"Herren", false, 3}), 2);
    // count returns the first column of the first row, so here it yields the stored vg_id, not a
    // number of rows.
    EXPECT_EQ(db().count("SELECT vg_id FROM klassen WHERE kl_id = 1"), 3);
    EXPECT_EQ(db().count("SELECT vg_id FROM klassen WHERE kl_id = 2"), 0);
    EXPECT_EQ(klassen().lesen(1), (KlasseDaten{"Hobby", true, 3}));
    EXPECT_EQ(klassen().lesen(2), (KlasseDaten{"Herren", false, 0}));
    // Unchecking on a change clears it.
    EXPECT_TRUE(klassen().aendern(1, {"Hobby 2", false, 3}));
    EXPECT_EQ(klassen().lesen(1), (KlasseDaten{"Hobby 2", false, 0}));
    ASSERT_EQ(klassen().vorgabeturniere().size(), 1u);
    EXPECT_EQ(klassen().vorgabeturniere()[0].vg_bez, "Vorgabe Hobby");
    EXPECT_TRUE(prompt.empty());
}

TEST_P(KlassenTest, NewCompetitionStoresStartAndNoConditions) {
    ASSERT_EQ(klassen().neu(1, {"Herren", false, 0}), 1);
    ASSERT_EQ(konkurrenzen().neu(1, herrenA()), 1);
    Query q =
        db().prepare("SELECT kl_id, startdatetime, geschlecht, b_stichtag, e_stichtag, b_ttr, e_ttr, typ "
                     "FROM konkurrenz WHERE kn_id = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(0), 1);
    // Date and time are stored as one 'dd.MM.yyyy hh:mm:00' text with the seconds set to 00.
    EXPECT_EQ(q.toString(1), "03.05.2025 09:05:00");
    EXPECT_EQ(q.toInt(2), 0);
    EXPECT_EQ(q.toString(3), "");
    EXPECT_EQ(q.toString(4), "");
    EXPECT_EQ(q.toInt(5), 0);
    EXPECT_EQ(q.toInt(6), 0);
    EXPECT_EQ(q.toInt(7), 1);
    q.finish();
    // "Kein Kriterium" stores empty texts, not NULL: later queries compare with ''.
    EXPECT_EQ(
        db().count("SELECT COUNT(*) FROM konkurrenz WHERE kn_id = 1 AND b_stichtag = '' AND e_stichtag = ''"),
        1);
    // Tree for tournament 1: a root, one class node and one competition node.
    const KlassenKnoten baum = KlassenBaum::aufbauen(db(), 1);
    ASSERT_EQ(baum.kinder.size(), 1u);
    ASSERT_EQ(baum.kinder[0].kinder.size(), 1u);
    // Nothing follows the start time but the blank that separates the conditions.
    EXPECT_EQ(baum.kinder[0].kinder[0].text, "[HA] Herren A [STG: 8,00] Startzeit: 03.05.2025 09:05:00 ");
}

TEST_P(KlassenTest, ConditionsAreStoredOnlyWhenTheirBoxIsOff) {
    ASSERT_EQ(klassen().neu(1, {"Herren", false, 0}), 1);
    KonkurrenzDaten d = herrenA();
    d.b_stichtag = QDate(2010, 1, 1);
    d.e_stichtag = QDate(2013, 12, 31);
    d.b_ttr = 1000;
    d.e_ttr = 1500;
    d.geschlecht = 2;
    ASSERT_EQ(konkurrenzen().neu(1, d), 1); // both boxes still checked
    // With the boxes checked the bounds are dropped: dates become '' and e_ttr becomes 0.
    EXPECT_EQ(db().scalar("SELECT b_stichtag FROM konkurrenz WHERE kn_id = 1").toString(), "");
    EXPECT_EQ(db().count("SELECT e_ttr FROM konkurrenz WHERE kn_id = 1"), 0);

    // Clearing the boxes on a change stores both windows as given, with dates as dd.MM.yyyy.
    d.keinStichtag = false;
    d.keinTtr = false;
    ASSERT_TRUE(konkurrenzen().aendern(1, d));
    Query q = db().prepare(
        "SELECT b_stichtag, e_stichtag, b_ttr, e_ttr, geschlecht FROM konkurrenz WHERE kn_id = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toString(0), "01.01.2010");
    EXPECT_EQ(q.toString(1), "31.12.2013");
    EXPECT_EQ(q.toInt(2), 1000);
    EXPECT_EQ(q.toInt(3), 1500);
    EXPECT_EQ(q.toInt(4), 2);
    q.finish();

    // The window is preset from the row: seconds are always :00.
    KonkurrenzDaten gelesen = d;
    gelesen.zeit = QTime(9, 5);
    EXPECT_EQ(konkurrenzen().lesen(1, kJetzt), gelesen);
}

TEST_P(KlassenTest, PresetsOfNewAndChangedCompetitions) {
    ASSERT_EQ(klassen().neu(1, {"Jugend U15", false, 0}), 1);
    // Presets for a new competition: the class name as name, now as start, sex 0, both boxes on,
    // and both date bounds at today.
    const KonkurrenzDaten neu = konkurrenzen().vorgabe(1, kJetzt);
    EXPECT_EQ(neu.kn_bez, "Jugend U15");
    EXPECT_EQ(neu.datum, kJetzt.date());
    EXPECT_EQ(neu.zeit, kJetzt.time());
    EXPECT_EQ(neu.geschlecht, 0);
    EXPECT_TRUE(neu.keinStichtag);
    EXPECT_TRUE(neu.keinTtr);
    EXPECT_EQ(neu.b_stichtag, kJetzt.date());
    EXPECT_EQ(neu.e_stichtag, kJetzt.date());
    EXPECT_EQ(neu.b_ttr, 0);

    // A row with only a rating bound and a start text the program did not write.
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ, startdatetime, b_ttr, e_ttr) "
              "VALUES (5, 1, 'Jungen', 'J', '5', 2, '', 0, 1200)");
    // Reading fills an unreadable start with now; a nonzero rating bound clears keinTtr while
    // empty dates keep keinStichtag, and an unknown id yields nothing.
    const auto d = konkurrenzen().lesen(5, kJetzt);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->datum, kJetzt.date());
    EXPECT_FALSE(d->keinTtr);
    EXPECT_EQ(d->e_ttr, 1200);
    EXPECT_TRUE(d->keinStichtag);
    EXPECT_FALSE(konkurrenzen().lesen(6, kJetzt));
}

TEST_P(KlassenTest, TreeTextsOfTheConditions) {
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren'), (2, 1, 'Damen'), "
              "(3, 2, 'Jugend')");
    struct Case {
        int geschlecht;
        const char* b_stichtag;
        const char* e_stichtag;
        int b_ttr;
        int e_ttr;
        const char* rest;
    };
    const Case cases[] = {
        {0, "", "", 0, 0, ""},
        {1, "", "", 0, 0, " männlich"},
        {2, "01.01.2010", "31.12.2013", 0, 0, " weiblich (2010-2013)"},
        {0, "01.01.1960", "", 0, 0, " (1960-)"},
        {0, "", "", 1000, 1500, " TTR:[1000-1500]"},
        {0, "", "", 0, 1200, " TTR:[0-1200]"},
        {1, "01.01.2000", "31.12.2005", 800, 0, " männlich (2000-2005) TTR:[800-0]"},
        {3, "", "", 0, 0, ""},
    };
    // Braced-list elements are evaluated left to right, so ':typ' sees the already incremented kn:
    // kn 1 gets typ 2, kn 2 typ 1, and so on.
    int kn = 0;
    for (const Case& c : cases)
        db().exec(
            "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ, startdatetime, geschlecht, "
            "b_stichtag, e_stichtag, b_ttr, e_ttr) VALUES (:kn, 1, 'Herren A', 'HA', '8,00', :typ, "
            "'03.05.2025 09:05:00', :g, :b, :e, :bt, :et)",
            {{":kn", ++kn},
             {":typ", kn % 2 + 1},
             {":g", c.geschlecht},
             {":b", c.b_stichtag},
             {":e", c.e_stichtag},
             {":bt", c.b_ttr},
             {":et", c.e_ttr}});
    // A competition of class 3 in tournament 2, which must not appear in tournament 1's tree.
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (99, 3, 'Fremd', 1)");

    const KlassenKnoten baum = KlassenBaum::aufbauen(db(), 1);
    EXPECT_EQ(baum.text, "Turnierklassen");
    ASSERT_EQ(baum.kinder.size(), 2u);
    EXPECT_EQ(baum.kinder[0].text, "Herren");
    EXPECT_EQ(baum.kinder[0].zustand, 3);
    EXPECT_EQ(baum.kinder[1].text, "Damen");
    EXPECT_TRUE(baum.kinder[1].kinder.empty());
    ASSERT_EQ(baum.kinder[0].kinder.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KlassenKnoten& n = baum.kinder[0].kinder[i];
        // Conditions follow the start text as sex, birth years in parentheses, then the TTR
        // window; sex 0 and 3 add nothing, and an open upper bound prints as 0, as in [800-0].
        EXPECT_EQ(n.text,
                  QString("[HA] Herren A [STG: 8,00] Startzeit: 03.05.2025 09:05:00 ") + cases[i].rest)
            << i;
        // The node state mirrors the competition's typ, which alternates 2, 1, 2, … with kn.
        EXPECT_EQ(n.zustand, (i + 1) % 2 + 1) << i;
        EXPECT_EQ(n.info, (TNodeKlasseInfo{1, int(i) + 1})) << i;
    }
}

TEST_P(KlassenTest, ClassTreeMenuStates) {
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren'), (2, 1, 'Damen')");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1), "
              "(2, 1, 'Herren B', 1)");
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 2)");
    using Z = KlassenMenuZustand;
    struct Case {
        const char* was;
        std::optional<TNodeKlasseInfo> knoten;
        Z zustand;
    };
    const Case cases[] = {
        {"nichts gewählt", std::nullopt, Z{}},
        {"Wurzel", TNodeKlasseInfo{0, 0}, Z{true, false, false, false, false, false}},
        {"Klasse mit Konkurrenzen", TNodeKlasseInfo{1, 0}, Z{true, true, false, true, false, false}},
        {"leere Klasse", TNodeKlasseInfo{2, 0}, Z{true, true, true, true, false, false}},
        {"Konkurrenz ohne Meldungen", TNodeKlasseInfo{1, 1}, Z{true, false, false, true, true, true}},
        {"Konkurrenz mit Meldung", TNodeKlasseInfo{1, 2}, Z{true, false, false, true, true, false}},
    };
    // A nullopt case passes nullptr, meaning no node is selected, and expects all flags false.
    for (const Case& c : cases)
        EXPECT_EQ(KlassenBaum::menuZustand(db(), c.knoten ? &*c.knoten : nullptr), c.zustand) << c.was;
}

TEST_P(KlassenTest, DeletingAsksAndKeepsWhatIsInUse) {
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren'), (2, 1, 'Damen')");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1), "
              "(2, 1, 'Herren B', 1)");
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 2)");

    // In use: refused without a question.
    EXPECT_FALSE(klassen().loeschen(1));
    EXPECT_FALSE(konkurrenzen().loeschen(2));
    EXPECT_TRUE(prompt.empty());

    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(konkurrenzen().loeschen(1));
    EXPECT_EQ(prompt.lastText(), "Soll Turnierkonkurrenz Herren A wirklich gelöscht werden ?");
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(konkurrenzen().loeschen(1));
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(klassen().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Turnierklasse Damen wirklich gelöscht werden ?");
    // Only competition 2 and class 1 remain.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM konkurrenz"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM klassen"), 1);
}

TEST_P(KlassenTest, CompetitionOfAVanishedClassIsRefused) {
    // Class 42 does not exist, so the call shows a message and writes no row.
    EXPECT_FALSE(konkurrenzen().neu(42, herrenA()));
    EXPECT_EQ(prompt.lastText(), "Der Datensatz ist nicht mehr vorhanden.");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM konkurrenz"), 0);
}
