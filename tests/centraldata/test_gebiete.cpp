#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class GebieteTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::regionen(db());
    }
    int anzahl() { return db().count("SELECT COUNT(*) FROM gebiet"); }
    QString name(int g_id) {
        return db().scalar("SELECT gebiet FROM gebiet WHERE g_id = :g", {{":g", g_id}}).toString();
    }
};
RALIVO_BACKENDS(GebieteTest);

void render(const GebietKnoten& k, int ebene, QStringList& out) {
    out << QString(ebene * 2, ' ') + k.text;
    for (const GebietKnoten& c : k.kinder)
        render(c, ebene + 1, out);
}

QStringList baum(Gebiete& g) {
    QStringList out;
    render(g.GebietInit(), 0, out);
    return out;
}

} // namespace

TEST_P(GebieteTest, TreeFromTheParentOfTheFirstRow) {
    Gebiete g(db(), prompt);
    const QStringList erwartet = {"Tischtennis Regionen",  "  Westdeutschland [WD]", "    Bezirk Köln [KÖ]",
                                  "      Kreis Bonn [BN]", "    Bezirk Aachen [AC]", "  Ausland [AL]"};
    EXPECT_EQ(baum(g), erwartet);
    EXPECT_EQ(g.GebietInit().kinder.at(0).g_id, 1);

    // A region that is its own ancestor must not make the walk endless.
    zentral::gebiet(db(), 6, "Schleife", "S", 7);
    zentral::gebiet(db(), 7, "Schleife 2", "S2", 6);
    EXPECT_EQ(baum(g), erwartet);
    EXPECT_EQ(g.gidwert(6), (std::vector<int>{7, 6}));
}

TEST_P(GebieteTest, SubtreeIdsDepthFirstThenTheRegionItself) {
    Gebiete g(db(), prompt);
    EXPECT_EQ(g.gidwert(1), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(Gebiete::gidListe(g.gidwert(1)), "4,2,3,1");
    EXPECT_EQ(g.gidwert(2), (std::vector<int>{4, 2}));
    EXPECT_EQ(g.gidwert(5), (std::vector<int>{5}));
}

TEST_P(GebieteTest, NodeTextsLeadBackToTheirRegion) {
    Gebiete g(db(), prompt);
    EXPECT_TRUE(Gebiete::prf_GebietAnf("Tischtennis Regionen"));
    EXPECT_FALSE(Gebiete::prf_GebietAnf("Ausland [AL]"));
    EXPECT_EQ(g.gebiet_id("Bezirk Köln [KÖ]"), 2);
    EXPECT_EQ(g.gebiet_id(Gebiete::knotenText("Kreis Bonn", "BN")), 4);
    EXPECT_EQ(g.gebiet_id("Tischtennis Regionen"), std::nullopt);
    EXPECT_EQ(g.gebiet_id("Nirgendwo [N]"), std::nullopt);
}

TEST_P(GebieteTest, NewRegionGetsLastKeyPlusOneBelowTheChosenParent) {
    Gebiete g(db(), prompt);
    EXPECT_EQ(g.neu(2, "Kreis Köln", "K"), 6);
    EXPECT_EQ(g.neu(0, "Niederlande", "NL"), 7); // below the root: a top-level region
    EXPECT_TRUE(prompt.empty());
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE g_id = 6"), 2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE g_id = 7 AND gu_id = 0 AND abkz = 'NL'"), 1);
    EXPECT_EQ(g.gidwert(2), (std::vector<int>{4, 6, 2}));
}

TEST_P(GebieteTest, NewRegionRefusedWithItsMessage) {
    struct Fall {
        const char* gebiet;
        const char* abkz;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"", "X", "Es ist eine Eingabe im Feld Region erforderlich."},
        {"  ", "X", "Es ist eine Eingabe im Feld Region erforderlich."},
        {"Neu", "", "Es ist eine Eingabe im Feld Abkürzung erforderlich."},
        {"Bezirk Köln", "K2", "Das gleiche Gebiet existiert schon."},
        {"Neu [1]", "N", "Die Zeichen [ und ] sind in der Eingabe nicht erlaubt."},
        {"Neu", "N]", "Die Zeichen [ und ] sind in der Eingabe nicht erlaubt."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gebiet);
        Gebiete g(db(), prompt);
        EXPECT_EQ(g.neu(1, f.gebiet, f.abkz), std::nullopt);
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
        EXPECT_EQ(anzahl(), 5);
    }
}

TEST_P(GebieteTest, TypedBracketsAreRefused) {
    Gebiete g(db(), prompt);
    EXPECT_TRUE(g.eingabeErlaubt("a"));
    EXPECT_TRUE(prompt.empty());
    for (const char* t : {"[", "]"}) {
        EXPECT_FALSE(g.eingabeErlaubt(t));
        EXPECT_EQ(prompt.lastText(), "Die Zeichen [ und ] sind in der Eingabe nicht erlaubt.");
    }
}

TEST_P(GebieteTest, ChangeRefusesEveryExistingNameEvenItsOwn) {
    Gebiete g(db(), prompt);
    EXPECT_FALSE(g.aendern(4, "Kreis Bonn", "BO"));
    EXPECT_EQ(prompt.lastText(), "Das gleiche Gebiet existiert schon.");
    EXPECT_FALSE(g.aendern(4, "Bezirk Aachen", "BO"));
    EXPECT_EQ(db().scalar("SELECT abkz FROM gebiet WHERE g_id = 4").toString(), "BN");

    EXPECT_TRUE(g.aendern(4, "Rhein-Sieg", "SU"));
    EXPECT_EQ(name(4), "Rhein-Sieg");
    EXPECT_EQ(g.gebiet_id("Rhein-Sieg [SU]"), 4);
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE g_id = 4"), 2);
}

TEST_P(GebieteTest, DeleteOnlyLeavesWithoutClubsAfterTheQuestion) {
    Gebiete g(db(), prompt);
    EXPECT_FALSE(g.loeschen(2));
    EXPECT_EQ(prompt.lastText(),
              "Das Gebiet kann nicht gelöscht werden, da noch noch Gebiete unter Bezirk Köln existieren.");

    zentral::verein(db(), 1, "100", "TTC Bonn", 4);
    EXPECT_TRUE(g.hatVereine(4));
    EXPECT_FALSE(g.loeschen(4));
    EXPECT_EQ(prompt.lastText(),
              "Das Gebiet kann nicht gelöscht werden, da noch Vereine zu Kreis Bonn existieren.");
    db().exec("DELETE FROM verein");
    EXPECT_FALSE(g.hatVereine(4));

    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(g.loeschen(4));
    EXPECT_EQ(prompt.log().back().kind, "confirm");
    EXPECT_EQ(prompt.lastText(), "Soll Gebiet Kreis Bonn wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl(), 5);

    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(g.loeschen(4));
    EXPECT_EQ(anzahl(), 4);
    EXPECT_EQ(g.gidwert(2), (std::vector<int>{2}));
}
