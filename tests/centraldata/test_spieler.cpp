/*
 * Tests the player records of a club: listing with sex and registration counts, create and change
 * with ordered checks and normalising, copy-on-change for players with several registrations,
 * deletion and a search across all clubs. The fixture builds two clubs and three players, with
 * player 3 holding the same person data as player 1 in the other club. Spieler writes normalised
 * values back into the SpielerDaten it is given, and the tests also check that copy.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/Spieler.h"
#include "db/WriteScope.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Club 1: players 1 Müller Hans (one registration) and 2 Schmidt Anna (registrations in
// tournaments 1 and 2); club 2: player 3 Müller Hans, the same person data as player 1.
class SpielerTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::regionen(db());
        zentral::verein(db(), 1, "100", "TTC Bonn", 4);
        zentral::verein(db(), 2, "200", "SV Aachen", 3);
        zentral::spieler(db(), 1, 1, "Müller", "Hans", "01.02.1990");
        zentral::spieler(db(), 2, 1, "Schmidt", "Anna", "03.04.1995", 1);
        zentral::spieler(db(), 3, 2, "Müller", "Hans", "01.02.1990");
        zentral::anmeldung(db(), 1, 1, 1, 1);
        zentral::anmeldung(db(), 2, 1, 1, 2);
        zentral::anmeldung(db(), 3, 2, 1, 2);
    }
    int anzahl() { return db().count("SELECT COUNT(*) FROM spieler"); }
    // Dereferences the read result without a check, so it may only be used for an id that exists.
    SpielerDaten daten(int sl_id) { return *Spieler(db(), prompt).lesen(sl_id); }
    // A valid new player whose player number is two blanks.
    static SpielerDaten neuer() { return {"Weber", "Eva", "05061988", "  ", "NU1", "1600", "A", 1}; }
};
RALIVO_BACKENDS(SpielerTest);

} // namespace

TEST_P(SpielerTest, ListOfAClubWithSexAndRegistrations) {
    const std::vector<SpielerZeile> liste = Spieler(db(), prompt).liste(1);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].name, "Müller");
    EXPECT_EQ(liste[0].geschlecht, "männlich");
    EXPECT_EQ(liste[0].anmeldungen, 1);
    EXPECT_EQ(liste[1].vorname, "Anna");
    EXPECT_EQ(liste[1].geschlecht, "weiblich");
    EXPECT_EQ(liste[1].anmeldungen, 2);
    // Club 3 exists without players.
    EXPECT_TRUE(Spieler(db(), prompt).liste(3).empty());
}

TEST_P(SpielerTest, NewPlayerIsNormalisedAndStored) {
    SpielerDaten d{"mcDonald", "eva-maria", "05061988", "  ", "NU1", "1600", "A, B", 1};
    // The new player gets id 4, the next after the three seeded ones.
    EXPECT_EQ(Spieler(db(), prompt).neu(1, d), 4);
    EXPECT_TRUE(prompt.empty());
    // First letters upper-cased, the rest as typed; the blank player number is one blank.
    const SpielerDaten erwartet{"McDonald", "Eva-maria", "05.06.1988", " ", "NU1", "1600", "A, B", 1};
    EXPECT_EQ(d, erwartet);
    EXPECT_EQ(daten(4), erwartet);
    // count returns the selected value, here v_id 1, the club the player was created in.
    EXPECT_EQ(db().count("SELECT v_id FROM spieler WHERE sl_id = 4"), 1);
    EXPECT_EQ(db().scalar("SELECT spielnr FROM spieler WHERE sl_id = 4").toString(), " ");
}

TEST_P(SpielerTest, ChecksRunInTheirOrderAndRefuseWithTheirMessage) {
    struct Fall {
        SpielerDaten d;
        const char* meldung;
        const char* gebdatumDanach; // written back even when a later check refuses
    };
    // Checks run in order: name, first name, birth date, duplicate; a first name of one blank
    // counts as empty.
    const Fall faelle[] = {
        {{"", "", "xx", "", "", "", "", 0}, "Es ist eine Eingabe im Feld Name erforderlich.", "xx"},
        {{"Weber", " ", "xx", "", "", "", "", 0}, "Es ist eine Eingabe im Feld Vorname erforderlich.", "xx"},
        {{"Weber", "Eva", "", "", "", "", "", 0}, "Das eingebene Geburtsdatum ist falsch.", ""},
        {{"Weber", "Eva", "32.01.1990", "", "", "", "", 0},
         "Das eingebene Geburtsdatum ist falsch.",
         "32.01.1990"},
        // Duplicate of player 1 in the same club, found also when typed in lower case.
        {{"müller", "hans", "010290", "", "", "", "", 0},
         "Es existiert schon ein Spieler Müller, Hans",
         "01.02.1990"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        SpielerDaten d = f.d;
        EXPECT_EQ(Spieler(db(), prompt).neu(1, d), std::nullopt);
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
        EXPECT_EQ(d.gebdatum, QString::fromUtf8(f.gebdatumDanach));
        EXPECT_EQ(d.name, f.d.name) << "names are upper-cased only when saved";
        EXPECT_EQ(anzahl(), 3);
    }
    // The same person in another club is no duplicate.
    SpielerDaten d{"Müller", "Hans", "01.02.1990", "", "", "", "", 0};
    // The duplicate check is per club, so the same person data is accepted in club 3.
    EXPECT_EQ(Spieler(db(), prompt).neu(3 /* club without players */, d), 4);
}

TEST_P(SpielerTest, ChangeWithOneRegistrationIsInPlace) {
    Spieler s(db(), prompt);
    SpielerDaten d = daten(1);
    // Only one registration, so the row is updated in place and keeps id 1.
    EXPECT_EQ(s.aendern(1, 1, d), 1); // unchanged: not a duplicate of itself
    d.qttr = "1700";
    d.ges_id = 1;
    EXPECT_EQ(s.aendern(1, 1, d), 1);
    EXPECT_EQ(daten(1), d);
    EXPECT_EQ(anzahl(), 3);
    // Renaming onto another player of the club is a duplicate.
    d = daten(1);
    d.name = "Schmidt";
    d.vorname = "Anna";
    d.gebdatum = "03.04.1995";
    // Name, first name and birth date of player 2 in the same club make a duplicate; the stored
    // row stays unchanged.
    EXPECT_EQ(s.aendern(1, 1, d), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Spieler Schmidt, Anna");
    EXPECT_EQ(daten(1).name, "Müller");
}

TEST_P(SpielerTest, ChangeWithTwoRegistrationsMakesANewPlayerInTheCurrentClub) {
    Spieler s(db(), prompt);
    const SpielerDaten alt = daten(2);
    SpielerDaten d = alt;
    d.qttr = "1750"; // name and birth date unchanged: the original is not a duplicate
    d.turlz = "X";
    // Player 2 has two registrations, so the change creates player 4 in club 1 and leaves player 2
    // and its registrations as they were.
    EXPECT_EQ(s.aendern(2, 1, d), 4);
    EXPECT_TRUE(prompt.empty()) << prompt.lastText().toStdString();
    EXPECT_EQ(daten(4), d);
    EXPECT_EQ(daten(2), alt);
    EXPECT_EQ(db().count("SELECT v_id FROM spieler WHERE sl_id = 4"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM anmeldung WHERE sl_id = 2"), 2);
    // Club 1 now lists the copy beside the two originals.
    EXPECT_EQ(s.liste(1).size(), 3u);

    // A refusal leaves no copy behind.
    d.gebdatum = "99";
    // Birth date "99" is invalid, so no second copy is made.
    EXPECT_EQ(s.aendern(2, 1, d), std::nullopt);
    d = daten(2);
    d.name = "Müller";
    d.vorname = "Hans";
    d.gebdatum = "01.02.1990";
    EXPECT_EQ(s.aendern(2, 1, d), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Spieler Müller, Hans");
    // Only the copy made above exists; neither refusal added a row.
    EXPECT_EQ(anzahl(), 4);
}

TEST_P(SpielerTest, CopyOnChangeCountsRegistrationsOfAnyTournament) {
    zentral::anmeldung(db(), 4, 1, 1, 1); // player 1 twice in the same tournament
    Spieler s(db(), prompt);
    WriteScope tx(db(), prompt);
    // Player 3 has no registration and no copy is made, shown by the result 0.
    EXPECT_EQ(s.SpielerTurnier(tx, 3, 2), 0);
    // Two registrations in the same tournament suffice: player 1 is copied as player 4 into club
    // 2, with its birth date.
    EXPECT_EQ(s.SpielerTurnier(tx, 1, 2), 4);
    EXPECT_EQ(db().count("SELECT v_id FROM spieler WHERE sl_id = 4"), 2);
    EXPECT_EQ(db().scalar("SELECT gebdatum FROM spieler WHERE sl_id = 4").toString(), "01.02.1990");
}

TEST_P(SpielerTest, KeyCeilingStopsNewPlayers) {
    // The existing id 999999 stops further ids, so even a valid player is refused.
    zentral::spieler(db(), 999999, 2, "Letzter", "Lutz", "01.01.2000");
    Spieler s(db(), prompt);
    EXPECT_FALSE(s.neuMoeglich());
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:spieler erreicht!");
    SpielerDaten d = neuer();
    EXPECT_EQ(s.neu(1, d), std::nullopt);
    EXPECT_EQ(anzahl(), 4);
}

TEST_P(SpielerTest, DeleteOnlyWithoutRegistrationsAfterTheQuestion) {
    Spieler s(db(), prompt);
    // Player 1 is registered, so deletion is refused before any question.
    EXPECT_FALSE(s.loeschen(1));
    EXPECT_EQ(prompt.lastText(),
              "Spieler kann nicht gelöscht werden, da dieser noch bei einem Turnier verwendet wird!");
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(s.loeschen(3));
    // The question names the first name before the surname.
    EXPECT_EQ(prompt.lastText(), "Soll Datensatz Hans Müller wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl(), 3);
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(s.loeschen(3));
    EXPECT_EQ(anzahl(), 2);
}

TEST_P(SpielerTest, SearchFindsPlayersOfAllClubsByEveryWordWhateverTheCase) {
    zentral::spieler(db(), 4, 2, "Özdemir", "Ümit", "01.01.2001");
    zentral::spieler(db(), 5, 2, "Mc_Donald", "Eva", "01.01.2002");
    db().exec("UPDATE spieler SET spielnr = '12-345' WHERE sl_id = 2");
    struct Fall {
        const char* text;
        std::vector<int> treffer; // by name, first name, key
    };
    const Fall faelle[] = {
        {"Müller", {1, 3}}, {"müller", {1, 3}},
        {"MÜLLER", {1, 3}}, {"  hans   mül ", {1, 3}},
        {"hans anna", {}},  {"öz", {4}},
        {"Öz", {4}},        {"ümit", {4}},
        {"12-3", {2}},      {"4711", {5, 1, 3, 4}}, // the fixture's player number
        {"c_d", {5}},       {"_", {5}},
        {"%", {}},          {"!", {}},
        {"", {}},           {"   ", {}},
    };
    Spieler s(db(), prompt);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        std::vector<int> ids;
        for (const SpielerTreffer& t : s.suche(QString::fromUtf8(f.text), 50))
            ids.push_back(t.sl_id);
        EXPECT_EQ(ids, f.treffer);
    }
    const std::vector<SpielerTreffer> zwei = s.suche("müller", 50);
    ASSERT_EQ(zwei.size(), 2u);
    // Both Müller hits carry their club's name, club id and birth date.
    EXPECT_EQ(zwei[0].verein, "TTC Bonn");
    EXPECT_EQ(zwei[1].verein, "SV Aachen");
    EXPECT_EQ(zwei[1].v_id, 2);
    EXPECT_EQ(zwei[1].gebdatum, "01.02.1990");
    // The second argument caps the number of hits.
    EXPECT_EQ(s.suche("müller", 1).size(), 1u);
    EXPECT_TRUE(prompt.empty());
}

// Names typed in capitals are found by a search in small letters, and the hits come in
// German order (ö as o), not in the order of the letters' codes.
TEST_P(SpielerTest, SearchFindsCapitalUmlautsAndListsHitsInGermanOrder) {
    zentral::spieler(db(), 4, 2, "KÖHLER", "Jan", "01.01.2001");
    zentral::spieler(db(), 5, 2, "Krause", "Eva", "01.01.2002");
    zentral::spieler(db(), 6, 2, "Kohl", "Udo", "01.01.2003");
    Spieler s(db(), prompt);
    auto namen = [&s](const char* text) {
        QStringList out;
        for (const SpielerTreffer& t : s.suche(QString::fromUtf8(text), 50))
            out << t.name;
        return out;
    };
    // The stored capitals are found by a lower-case search, and the reverse.
    EXPECT_EQ(namen("köh"), QStringList{"KÖHLER"});
    EXPECT_EQ(namen("KÖH"), QStringList{"KÖHLER"});
    // Kohl comes before KÖHLER because Ö sorts as O and the shorter prefix comes first.
    EXPECT_EQ(namen("k"), QStringList({"Kohl", "KÖHLER", "Krause"}));
}
