#include "centraldata/Anschriften.h"
#include "centraldata/CentralFixture.h"
#include "db/WriteScope.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Addresses 1 Meier Eva (Bonn), 2 Kasse Karl (Bonn), 3 Meier Eva (Aachen), 4 Abel Udo.
// Club 1 uses 1 as contact and 2 as invoice address and has registrations in tournament 1.
class AnschriftenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::regionen(db());
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        zentral::anschrift(db(), 3, "Meier", "Eva", "Aachen");
        zentral::anschrift(db(), 4, "Abel", "Udo", "Köln");
        zentral::verein(db(), 1, "100", "TTC Bonn", 4, 1, 2);
        zentral::anmeldung(db(), 1, 1, 1, 1);
        zentral::anmeldung(db(), 2, 1, 1, 2);
    }
    int anzahl() { return db().count("SELECT COUNT(*) FROM name"); }
    AnschriftDaten daten(int n_id) { return *Anschriften(db(), prompt).lesen(n_id); }
    static AnschriftDaten voll() {
        return {"Neu", "Nina", "Weg 2",  "53111", "Bonn", "1",    "2",
                "3",   "4",    "n@x.de", "5",     "BIC",  "IBAN", "Bank"};
    }
};
RALIVO_BACKENDS(AnschriftenTest);

} // namespace

TEST_P(AnschriftenTest, ListByNameFirstNameTownAndLookupTexts) {
    Anschriften a(db(), prompt);
    std::vector<int> ids;
    for (const AnschriftZeile& z : a.liste())
        ids.push_back(z.n_id);
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 1}));
    const std::vector<AnschriftAuswahl> auswahl = a.auswahl();
    ASSERT_EQ(auswahl.size(), 4u);
    EXPECT_EQ(auswahl[0].n_id, 4);
    EXPECT_EQ(auswahl[0].text, "Abel, Udo, Hauptstraße 1, 50667 Köln");
}

TEST_P(AnschriftenTest, NewAddressStoresAllFieldsAfterItsChecks) {
    struct Fall {
        AnschriftDaten d;
        const char* meldung;
    };
    AnschriftDaten d = voll();
    const Fall faelle[] = {
        {[d]() mutable {
             d.name = "";
             return d;
         }(),
         "Es ist eine Eingabe im Feld Name erforderlich."},
        {[d]() mutable {
             d.strasse = " ";
             return d;
         }(),
         "Es ist eine Eingabe im Feld Straße erforderlich."},
        {[d]() mutable {
             d.plz = "";
             return d;
         }(),
         "Es ist eine Eingabe im Feld PLZ erforderlich."},
        {[d]() mutable {
             d.ort = "";
             return d;
         }(),
         "Es ist eine Eingabe im Feld Ort erforderlich."},
        {{"Meier", "Eva", "Hauptstraße 1", "50667", "Bonn", "", "", "", "", "", "", "", "", ""},
         "Es existiert schon eine Anschrift für Meier, Eva"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        EXPECT_EQ(Anschriften(db(), prompt).neu(f.d), std::nullopt);
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
        EXPECT_EQ(anzahl(), 4);
    }
    // First name and the rest are optional; an empty field is stored as '', never NULL,
    // so that the duplicate check still compares it.
    d = AnschriftDaten{};
    d.name = "Neu";
    d.strasse = "Weg 2";
    d.plz = "53111";
    d.ort = "Bonn";
    EXPECT_EQ(Anschriften(db(), prompt).neu(d), 5);
    EXPECT_EQ(daten(5), d);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM name WHERE n_id = 5 AND vorname = '' AND bank = ''"), 1);
    EXPECT_EQ(Anschriften(db(), prompt).neu(d), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon eine Anschrift für Neu, ");
}

TEST_P(AnschriftenTest, ChangeInPlaceWhileOnlyOneTournamentAndClubUseIt) {
    Anschriften a(db(), prompt);
    AnschriftDaten d = daten(1);
    EXPECT_EQ(a.aendern(1, d), 1); // not a duplicate of itself
    d.telpr = "0228/99";
    EXPECT_EQ(a.aendern(1, d), 1);
    EXPECT_EQ(daten(1), d);
    d.ort = "Aachen"; // now equal to address 3
    EXPECT_EQ(a.aendern(1, d), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon eine Anschrift für Meier, Eva");
    EXPECT_EQ(daten(1).ort, "Bonn");
}

TEST_P(AnschriftenTest, ChangeMakesACopyWhenTwoTournamentClubPairsUseIt) {
    // A second club of another tournament uses address 2 as its contact address: two pairs
    // (tournament 1, club 1 via the invoice address) and (tournament 2, club 2).
    zentral::verein(db(), 2, "200", "SV Bonn", 4, 2);
    zentral::anmeldung(db(), 3, 2, 2, 3);
    Anschriften a(db(), prompt);
    {
        WriteScope tx(db(), prompt);
        EXPECT_EQ(a.AnschriftTurnier(tx, 1), 0);
        EXPECT_EQ(a.AnschriftTurnier(tx, 4), 0);
    }
    const AnschriftDaten alt = daten(2);
    AnschriftDaten d = alt;
    d.konto = "DE00 1234";
    EXPECT_EQ(a.aendern(2, d), 5);
    EXPECT_EQ(daten(5), d);
    EXPECT_EQ(daten(2), alt);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM verein WHERE n_id = 2 OR rg_id = 2"), 2);

    // Refused: nothing written, no copy left.
    d.ort = "";
    EXPECT_EQ(a.aendern(2, d), std::nullopt);
    d = daten(2);
    d.name = "Abel";
    d.vorname = "Udo";
    d.ort = "Köln";
    EXPECT_EQ(a.aendern(2, d), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon eine Anschrift für Abel, Udo");
    EXPECT_EQ(anzahl(), 5);
}

TEST_P(AnschriftenTest, OnlyAContactAddressIsProtectedFromDeletion) {
    Anschriften a(db(), prompt);
    EXPECT_FALSE(a.loeschen(1));
    EXPECT_EQ(prompt.lastText(),
              "Anschrift kann nicht gelöscht werden, da dieser noch bei Vereinen genutzt wird!");
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(a.loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Datensatz Karl Kasse wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl(), 4);
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(a.loeschen(2)); // used as invoice address only
    EXPECT_EQ(anzahl(), 3);
}

TEST_P(AnschriftenTest, KeyCeilingStopsNewAddresses) {
    zentral::anschrift(db(), 99999, "Letzte", "Lea", "Bonn");
    Anschriften a(db(), prompt);
    EXPECT_FALSE(a.neuMoeglich());
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:name erreicht!");
    EXPECT_EQ(a.neu(voll()), std::nullopt);
    EXPECT_EQ(anzahl(), 5);
}
