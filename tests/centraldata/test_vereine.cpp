/*
 * Tests the club store on every backend. It covers the list of clubs for a set of regions (with
 * contact, invoice flag and count of registrations) and both sort orders. It also covers the
 * checks on new and changed clubs, the key ceilings and deletion. A change to a club that is
 * registered in more than one tournament writes a copy under a new key and leaves the original and
 * its registrations unchanged. SetUp builds the data described in the comment below, so each test
 * starts from four clubs. The prompt records every message, so tests check its last text and set
 * the answer to each confirmation.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Vereine.h"
#include "db/WriteScope.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Regions of CentralFixture.h; clubs:
//   1 "100" TTC Bonn      region 4, contact 1, invoice 2, registrations in tournaments 1 and 2
//   2 "200" SV Aachen     region 3, no contact address
//   3 "300" DJK Köln      region 2, contact 1, one tournament with two registrations
//   4 "400" TTF Ausland   region 5
class VereineTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::regionen(db());
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn", "0228/12", "0171/99");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        zentral::verein(db(), 1, "100", "TTC Bonn", 4, 1, 2);
        zentral::verein(db(), 2, "200", "SV Aachen", 3);
        zentral::verein(db(), 3, "300", "DJK Köln", 2, 1);
        zentral::verein(db(), 4, "400", "TTF Ausland", 5);
        // Going by the fixture comment, the first two rows put club 1 into two tournaments. The
        // last two give club 3 two registrations in a single tournament.
        zentral::anmeldung(db(), 1, 1, 1, 1);
        zentral::anmeldung(db(), 2, 2, 1, 2);
        zentral::anmeldung(db(), 3, 1, 3, 3);
        zentral::anmeldung(db(), 4, 1, 3, 4);
    }
    // Number of club rows. It is 4 after SetUp, and a refused save must leave it unchanged.
    int anzahl() { return db().count("SELECT COUNT(*) FROM verein"); }
    // Dereferences the optional that lesen returns, so it is only used for keys that exist.
    VereinDaten daten(int v_id) { return *Vereine(db(), prompt).lesen(v_id); }
    // Club names in list order, so a whole list can be compared in one expectation.
    QStringList namen(const std::vector<VereinZeile>& z) {
        QStringList out;
        for (const VereinZeile& v : z)
            out << v.verein;
        return out;
    }
};
RALIVO_BACKENDS(VereineTest);

} // namespace

TEST_P(VereineTest, ListOfASubtreeWithContactInvoiceAndRegistrations) {
    Gebiete g(db(), prompt);
    Vereine v(db(), prompt);
    // gidwert(1) yields region 1's subtree. The list holds clubs in regions 2, 3 and 4 but not the
    // club in region 5.
    const std::vector<VereinZeile> liste = v.SQLcode(g.gidwert(1));
    // Region name first, then club name; the club outside region 1's subtree is missing.
    EXPECT_EQ(namen(liste), (QStringList{"SV Aachen", "DJK Köln", "TTC Bonn"}));
    // After sorting by region name, TTC Bonn comes third.
    const VereinZeile& bonn = liste[2];
    EXPECT_EQ(bonn.vnr, "100");
    EXPECT_EQ(bonn.gebiet, "Kreis Bonn");
    // The contact is built as "name, first name - Tel. phone", and the mobile number is a separate
    // field.
    EXPECT_EQ(bonn.ansprechpartner, "Meier, Eva - Tel. 0228/12");
    EXPECT_EQ(bonn.mobil, "0171/99");
    EXPECT_EQ(bonn.email, "a@b.de");
    // "JA" because club 1 has invoice address 2. The count of 2 is its two registrations.
    EXPECT_EQ(bonn.rgVorhanden, "JA");
    EXPECT_EQ(bonn.anmeldungen, 2);
    EXPECT_EQ(bonn.verein_lg, "TTC Bonn e.V.");
    // Without a contact address the club is still listed.
    EXPECT_EQ(liste[0].ansprechpartner, "");
    EXPECT_EQ(liste[0].rgVorhanden, "NEIN");
    EXPECT_EQ(liste[0].anmeldungen, 0);

    EXPECT_EQ(namen(v.SQLcode(g.gidwert(5))), QStringList{"TTF Ausland"});
    EXPECT_TRUE(v.SQLcode({}).empty());
    // A club whose region is gone is not listed (inner join).
    zentral::verein(db(), 5, "500", "Waise", 99);
    // The keys 1–4 select the same three clubs as the subtree. Region 99 has no row, so the join
    // drops club 5.
    EXPECT_EQ(v.SQLcode({1, 2, 3, 4, 99}).size(), 3u);
}

// Sort 1 orders by club name inside a region, putting A-Klub before DJK Köln. Sort 2 orders by
// club number as a number, so 90 < 300 < 1000; compared as text, "1000" would come before "90". In
// both orders SV Aachen's region comes first.
TEST_P(VereineTest, SortTwoOrdersByTheNumericClubNumberInsideARegion) {
    zentral::verein(db(), 5, "1000", "A-Klub", 2);
    zentral::verein(db(), 6, "90", "Z-Klub", 2);
    Vereine v(db(), prompt);
    EXPECT_EQ(namen(v.SQLcode({2, 3}, 1)), (QStringList{"SV Aachen", "A-Klub", "DJK Köln", "Z-Klub"}));
    EXPECT_EQ(namen(v.SQLcode({2, 3}, 2)), (QStringList{"SV Aachen", "Z-Klub", "DJK Köln", "A-Klub"}));
}

TEST_P(VereineTest, NewClubChecksRequiredFieldsThenDuplicates) {
    struct Fall {
        VereinDaten werte;
        const char* meldung;
    };
    // The required fields are checked in the order listed, and each case fails only at the field
    // it leaves empty. A name of only blanks counts as empty. The last case passes every required
    // field and fails only the duplicate check.
    const Fall faelle[] = {
        {{"", "Neu", "Neu e.V.", 2, 0, 0}, "Es ist eine Eingabe im Feld Vereinsnr. erforderlich."},
        {{"9", " ", "Neu e.V.", 2, 0, 0}, "Es ist eine Eingabe im Feld Verein erforderlich."},
        {{"9", "Neu", "", 2, 0, 0}, "Es ist eine Eingabe im Feld Verein (kompletter Name) erforderlich."},
        {{"9", "Neu", "Neu e.V.", 0, 0, 0}, "Es ist eine Eingabe im Feld Region erforderlich."},
        // Same name in the same region, whatever the other values.
        {{"9", "DJK Köln", "Anders", 2, 0, 0}, "Es existiert schon ein Verein DJK Köln!"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        EXPECT_EQ(Vereine(db(), prompt).neu(f.werte), std::nullopt);
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
        // A refused new club inserts nothing.
        EXPECT_EQ(anzahl(), 4);
    }
    // The same name in another region is another club.
    const VereinDaten neu{"301", "DJK Köln", "DJK Köln-Süd", 3, 1, 0};
    // The new club gets the next key after the four existing ones, and every value reads back
    // unchanged.
    EXPECT_EQ(Vereine(db(), prompt).neu(neu), 5);
    EXPECT_EQ(daten(5), neu);
}

TEST_P(VereineTest, NewClubStopsAtKey999WhileACopyGoesOnTo9999) {
    // Club 999 takes the top key that a new club may have.
    zentral::verein(db(), 999, "999", "Letzter", 3);
    Vereine v(db(), prompt);
    EXPECT_FALSE(v.neuMoeglich());
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:verein erreicht!");
    // neu runs the ceiling check itself. It adds one more message to the log even though
    // neuMoeglich already reported it.
    const size_t meldungen = prompt.log().size();
    EXPECT_EQ(v.neu({"9", "Neu", "Neu e.V.", 2, 0, 0}), std::nullopt);
    EXPECT_EQ(prompt.log().size(), meldungen + 1);
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:verein erreicht!");
    EXPECT_EQ(anzahl(), 5);

    // Club 1 is registered in two tournaments: its change makes a copy with key 1000.
    VereinDaten w = daten(1);
    w.verein = "TTC Bonn 1950";
    // Club 1 is in two tournaments, so the change is written as a copy. The copy's key may go
    // above 999, and here it gets 1000.
    EXPECT_EQ(v.aendern(1, w), 1000);
    EXPECT_EQ(daten(1000), w);

    // With 9999 taken, no key is left for a copy. The change is refused and club 1 keeps its old
    // name.
    zentral::verein(db(), 9999, "x", "Ganz letzter", 3);
    w.verein = "TTC Bonn 1951";
    EXPECT_EQ(v.aendern(1, w), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:verein erreicht!");
    EXPECT_EQ(daten(1).verein, "TTC Bonn");
}

// Club 3's registrations all belong to one tournament, so the change is made in place under key 3.
TEST_P(VereineTest, ChangeInPlaceWithRegistrationsInOneTournamentOnly) {
    Vereine v(db(), prompt);
    VereinDaten w = daten(3);
    EXPECT_EQ(v.aendern(3, w), 3); // OK without changes is no duplicate of itself
    w.verein_lg = "DJK Köln 1921 e.V.";
    w.rg_id = 2;
    EXPECT_EQ(v.aendern(3, w), 3);
    // A change made in place shows no message at all.
    EXPECT_TRUE(prompt.empty());
    EXPECT_EQ(daten(3), w);
    EXPECT_EQ(anzahl(), 4);
}

TEST_P(VereineTest, ChangeWithTwoTournamentsMakesACopyAndKeepsTheOriginal) {
    Vereine v(db(), prompt);
    const VereinDaten alt = daten(1);
    VereinDaten w = alt;
    w.vnr = "101";
    w.n_id = 2;
    // The changed number and contact go to the copy with key 5. Club 1 keeps its values and both
    // of its registrations.
    EXPECT_EQ(v.aendern(1, w), 5);
    EXPECT_EQ(daten(5), w);
    EXPECT_EQ(daten(1), alt);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM anmeldung WHERE v_id = 1"), 2);
    // Both rows are listed.
    EXPECT_EQ(v.SQLcode({4}).size(), 2u);
}

// Each refusal here must leave the club table unchanged, with no copy of club 1 left behind.
TEST_P(VereineTest, ARefusedChangeLeavesNoCopy) {
    Vereine v(db(), prompt);
    // Unchanged, the copy would equal the original in every value.
    EXPECT_EQ(v.aendern(1, daten(1)), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Verein TTC Bonn!");
    VereinDaten w = daten(1);
    w.vnr = "";
    EXPECT_EQ(v.aendern(1, w), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Vereinsnr. erforderlich.");
    EXPECT_EQ(anzahl(), 4);
}

TEST_P(VereineTest, DuplicateCheckOfAChange) {
    Vereine v(db(), prompt);
    // Not renamed, not moved: only a club equal in all six values counts.
    zentral::verein(db(), 5, "300", "DJK Köln", 2, 1, 0, "DJK Köln e.V.");
    EXPECT_EQ(v.aendern(3, daten(3)), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Verein DJK Köln!");
    VereinDaten w = daten(3);
    w.rg_id = 2;
    // A different invoice address makes club 3 differ from club 5, so the change is saved in
    // place.
    EXPECT_EQ(v.aendern(3, w), 3);

    // Renamed or moved: any other club with that name in that region.
    w = daten(2);
    w.verein = "DJK Köln";
    w.g_id = 2;
    // Club 3 in region 2 already has this name.
    EXPECT_EQ(v.aendern(2, w), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Verein DJK Köln!");
    w.g_id = 4;
    // Region 4 has no DJK Köln, so the rename is saved in place.
    EXPECT_EQ(v.aendern(2, w), 2);
    EXPECT_EQ(daten(2).g_id, 4);

    // The function itself, as the window calls it.
    EXPECT_FALSE(v.Dublette_Verein(daten(2), 2, "DJK Köln", 4));
    EXPECT_TRUE(v.Dublette_Verein(daten(2), 0, "", 0));
}

// VereinTurnier returns 0 when a club is in at most one tournament. This holds for club 3 (two
// registrations, one tournament) and club 2 (none). Otherwise it returns the key of the copy it
// wrote: 5 for club 1. The copy keeps club 1's name and its invoice address 2.
TEST_P(VereineTest, CopyOnChangeDecidesByTournamentsNotRegistrations) {
    Vereine v(db(), prompt);
    WriteScope tx(db(), prompt);
    EXPECT_EQ(v.VereinTurnier(tx, 3), 0);
    EXPECT_EQ(v.VereinTurnier(tx, 2), 0);
    EXPECT_EQ(v.VereinTurnier(tx, 1), 5);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM verein WHERE v_id = 5 AND verein = 'TTC Bonn' AND rg_id = 2"),
              1);
}

// Players are checked before registrations. A club that passes both is deleted only if the
// confirmation is answered with Ok.
TEST_P(VereineTest, DeleteChecksPlayersAndRegistrationsThenAsks) {
    zentral::spieler(db(), 1, 2, "Muster", "Max", "01.01.2000");
    Vereine v(db(), prompt);
    EXPECT_FALSE(v.loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Verein kann nicht gelöscht werden, da dieser noch Spieler besitzt!");
    EXPECT_FALSE(v.loeschen(3));
    EXPECT_EQ(prompt.lastText(),
              "Verein kann nicht gelöscht werden, da dieser noch bei Turnieren verwendet wird!");
    EXPECT_EQ(anzahl(), 4);

    prompt.answer(Prompt::Answer::Cancel);
    // Cancel leaves the club in place but still shows the question, naming the club number and
    // name.
    EXPECT_FALSE(v.loeschen(4));
    EXPECT_EQ(prompt.lastText(), "Soll Verein 400 TTF Ausland wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl(), 4);
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(v.loeschen(4));
    EXPECT_EQ(anzahl(), 3);
    // lesen returns an empty result for a deleted club.
    EXPECT_FALSE(v.lesen(4));
}
