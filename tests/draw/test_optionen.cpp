/*
 * Tests AuslosungOptionen's validation, the lock on winning sets, the list options, the pickers
 * and the session defaults, and Teilnehmerliste's sorting and presence filters. SetUp resets the
 * two static session values, so one test's saves or seeding cannot change the defaults of the
 * next. Changes are built with `setze`, which fills only the listed option slots; `speichern` then
 * reports a refusal through the prompt and `lesen` reads back what was stored.
 */
#include "DrawFixture.h"

#include "draw/AuslosungOptionen.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"
#include "draw/Teilnehmerliste.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Indices into OptionAenderung::werte, in the same order the draw-options command prints them.
enum { Turopt, Tiopt, Sropt, Kohoehe, Kobr, Kosicht, Sglopt, Sglep, Sgldp, Srzopt, Srzdr, Gse };

class OptionenTest : public DrawTest {
  protected:
    // sitzungsVorgaben is filled by a successful save and sitzungsSortierung is changed by
    // seeding, so both are reset before each test.
    void SetUp() override {
        DrawTest::SetUp();
        AuslosungOptionen::sitzungsVorgaben() = OptionWerte{};
        Teilnehmerliste::sitzungsSortierung() = 1;
    }
    int neu(int kn_id, int typ, int anzahl, bool anwesend = false) {
        AuslosungDaten d;
        d.kn_id = kn_id;
        d.sy_typ = typ;
        d.alanz = anzahl;
        d.anwesend = anwesend;
        return Auslosungen(db(), prompt).neu(d).value();
    }
    AuslosungOptionen service() { return AuslosungOptionen(db(), prompt); }
    // Only the listed indices are given; every other option keeps its stored value when saved.
    static OptionAenderung setze(std::initializer_list<std::pair<int, int>> werte) {
        OptionAenderung a;
        for (auto [i, v] : werte)
            a.werte[i] = v;
        return a;
    }
    // Rows come back with columns joined by "|", e.g. "1|0|3|0|0".
    QStringList optionenListe() {
        return rows("SELECT al_id, opttyp, ts_id, kn_id, sr_id FROM sb_optionen ORDER BY 1, 2, 3, 4");
    }
};

} // namespace

TEST_P(OptionenTest, ValuesAreCheckedBeforeTheFieldAndTheLock) {
    const int al = neu(1, 2, 1); // fewer than 2: kohoehe stays 0
    struct Case {
        OptionAenderung a;
        QString message;
    };
    // Range checks come before the configuration check: gse=0 fails on its range, while gse=2 is
    // in range and reaches "Optionen sind erst nach ...".
    const Case cases[] = {
        {setze({{Kobr, 11}}), "Ungültiger Wert für kobr: 11 (erlaubt 1 bis 10)"},
        {setze({{Kohoehe, 12}}), "Ungültiger Wert für kohoehe: 12"},
        {setze({{Sglep, 4}}), "Ungültiger Wert für sglep: 4"},
        {setze({{Turopt, 512}}), "Ungültiger Wert für turopt: 512 (erlaubt 0 bis 511)"},
        {setze({{Gse, 0}}), "Ungültiger Wert für gse: 0 (erlaubt 1 bis 4)"},
        {setze({{Gse, 2}}), "Optionen sind erst nach der Gruppen- bzw. KO-Feld-Konfiguration möglich!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(service().speichern(al, c.a));
        EXPECT_EQ(prompt.lastText(), c.message);
    }
    db().exec("UPDATE al_conf SET alanz = 2");
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al, 911));
    // Clears two required values and puts srzdr at 9; each save below fixes one field and reveals
    // the next missing one in window order: KO-Feld Spielfelder, then Siegerliste, then SR-Zettel,
    // which shows srzdr=9 counts as missing.
    db().exec("UPDATE al_conf SET kohoehe = 0, sglep = 0, srzdr = 9");
    // Required fields on the stored values overlaid by the given ones, in the window's order.
    EXPECT_FALSE(service().speichern(al, setze({{Sgldp, 5}})));
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld KO-Feld Spielfelder Anzahl erforderlich.");
    EXPECT_FALSE(service().speichern(al, setze({{Kohoehe, 2}})));
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Siegerliste Einzel bis Platz erforderlich.");
    EXPECT_FALSE(service().speichern(al, setze({{Kohoehe, 2}, {Sglep, 9}})));
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld SR-Zettel Format erforderlich.");
    // With all three fixed, the save also takes the new gse.
    ASSERT_TRUE(service().speichern(al, setze({{Kohoehe, 2}, {Sglep, 9}, {Srzdr, 4}, {Gse, 4}})));
    EXPECT_EQ(service().lesen(al)->gse, 4);
}

TEST_P(OptionenTest, WinningSetsLockOnceAMatchHasAResult) {
    const int al = neu(1, 2, 4);
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al, kKo4));
    EXPECT_FALSE(service().gseGesperrt(al));
    ergebnis(syf(al), spielNr(2, kKo4, 1, 1), 2);
    EXPECT_TRUE(service().gseGesperrt(al));
    EXPECT_FALSE(service().speichern(al, setze({{Gse, 2}})));
    EXPECT_EQ(prompt.lastText(),
              "Gewinnsätze können nicht mehr geändert werden, da bereits Ergebnisse vorhanden sind!");
    // gse 3 equals the stored value, so the lock does not apply, and kobr alone is saved.
    EXPECT_TRUE(service().speichern(al, setze({{Gse, 3}, {Kobr, 5}}))); // unchanged: no lock
    EXPECT_EQ(service().lesen(al)->kobr, 5);
}

TEST_P(OptionenTest, ListsAreKeptOnlyForTheirChoiceAndMustBelongToTheTournament) {
    const int al = neu(1, 2, 4);
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al, kKo4));
    OptionAenderung a = setze({{Tiopt, 1}, {Sropt, 5}});
    a.tische = std::vector<int>{3, 1};
    a.srKonkurrenzen = std::vector<int>{2};
    ASSERT_TRUE(service().speichern(al, a));
    // The two tables are stored as opttyp 0 with ts_id 1 and 3, and the competition as opttyp 1
    // with kn_id 2.
    EXPECT_EQ(optionenListe(), QStringList({"1|0|1|0|0", "1|0|3|0|0", "1|1|0|2|0"}));
    EXPECT_EQ(service().lesen(al)->tische, (std::vector<int>{1, 3}));

    struct Case {
        OptionAenderung a;
        QString message;
    };
    // Table 4 lies outside the tournament's halls (the picker offers 1 to 3), competition 3 is not
    // among the draw's tournament competitions, and tables given with tiopt 0 are refused.
    OptionAenderung fremderTisch, fremdeKonkurrenz, ohneWahl;
    fremderTisch.tische = std::vector<int>{4};
    fremdeKonkurrenz.srKonkurrenzen = std::vector<int>{3};
    ohneWahl = setze({{Tiopt, 0}});
    ohneWahl.tische = std::vector<int>{1};
    for (const Case& c : {Case{fremderTisch, "Tisch nicht vorhanden: 4"},
                          Case{fremdeKonkurrenz, "Konkurrenz nicht vorhanden: 3"},
                          Case{ohneWahl, "Ungültiger Wert für tische: 1"}}) {
        EXPECT_FALSE(service().speichern(al, c.a));
        EXPECT_EQ(prompt.lastText(), c.message);
    }
    // The refused saves leave the three stored rows untouched.
    EXPECT_EQ(optionenListe().size(), 3);

    // "Alle" and "Keine": both lists go.
    ASSERT_TRUE(service().speichern(al, setze({{Tiopt, 0}, {Sropt, 1}})));
    EXPECT_TRUE(optionenListe().isEmpty());
}

// The pickers offer the tables of the tournament's halls and the tournament's competitions.
TEST_P(OptionenTest, PickersOfferTablesAndCompetitionsOfTheTournament) {
    const int al = neu(1, 1, 8);
    using L = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(service().tischAuswahl(al),
              (L{{1, "Halle A - Tisch 1"}, {2, "Halle A - Tisch 2"}, {3, "Halle A - Tisch 3"}}));
    EXPECT_EQ(service().konkurrenzAuswahl(al), (L{{1, "Herren A"}, {2, "Herren Doppel"}}));
    // A draw of competition 3 finds no tables and offers only its own competition.
    const int jungen = neu(3, 1, 0);
    EXPECT_EQ(service().tischAuswahl(jungen), L{});
    EXPECT_EQ(service().konkurrenzAuswahl(jungen), (L{{3, "Jungen"}}));
    // The pickers open for the choices that keep their list.
    for (int ti = 0; ti <= 2; ++ti)
        EXPECT_EQ(AuslosungOptionen::tischeWaehlbar(ti), ti > 0) << ti;
    for (int sr = 0; sr <= 5; ++sr)
        EXPECT_EQ(AuslosungOptionen::srKonkurrenzenWaehlbar(sr), sr == 5) << sr;
}

TEST_P(OptionenTest, SavedValuesBecomeTheDefaultsOfLaterDraws) {
    const int al = neu(1, 2, 4);
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al, kKo4));
    ASSERT_TRUE(service().speichern(
        al, setze({{Turopt, 3}, {Kobr, 7}, {Kohoehe, 64}, {Kosicht, 1}, {Gse, 2}, {Srzdr, 0}, {Sglep, 17}})));
    // The later draw starts from the saved values, but not all of them arrive unchanged: kohoehe
    // 64 comes back as 16 and kosicht 1 as 0.
    const int spaeter = neu(1, 1, 9);
    EXPECT_EQ(rows("SELECT turopt, tiopt, sropt, kohoehe, kobr, kosicht, sglopt, sglep, sgldp, srzopt, "
                   "srzdr, gse FROM "
                   "al_conf WHERE al_id = :a",
                   {{":a", spaeter}}),
              QStringList{"3|0|1|16|7|0|9|17|3|1|0|2"});
}

TEST_P(OptionenTest, ParticipantListSortsAndFiltersByPresence) {
    const int ko = neu(1, 2, 20);
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(ko, kKo32));
    for (int p = 1; p <= 3; ++p)
        setzen(syf(ko), p == 2 ? 4 : p, p); // amk 1, 2, 3 placed
    Teilnehmerliste liste(db());
    auto ids = [&](int al, int sort) {
        QStringList out;
        for (const TeilnehmerZeile& z : liste.liste(al, sort))
            out << QString::number(z.amkd_id);
        return out.join(',');
    };
    EXPECT_EQ(ids(ko, 1), "4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
    const auto zeilen = liste.liste(ko, 1);
    EXPECT_EQ(zeilen[0].name, "Dorn, Vorname04");
    EXPECT_EQ(zeilen[0].anwesend, 0);
    EXPECT_EQ(zeilen[0].verein, "SV Süd");
    EXPECT_EQ(zeilen[0].gebiet, "Bayern-Oberland");
    // Q-TTR descending, the empty ones last, between them the region decides.
    const auto q = liste.liste(ko, 3);
    EXPECT_EQ(q.front().qttr, "1481");
    // Registrations 14 and 7 come last because they have no Q-TTR.
    EXPECT_EQ(q[q.size() - 2].amkd_id, 14);
    EXPECT_EQ(q.back().amkd_id, 7);
    // Club: "SV Süd", "TTC Nord", "tus West" ignoring case; ties by region, name.
    EXPECT_EQ(liste.liste(ko, 2).front().verein, "SV Süd");
    EXPECT_EQ(liste.liste(ko, 2).back().verein, "tus West");

    // Only present ones, and the group and place from the draw depended on.
    const int rg = neu(1, 1, 15, true);
    // Makes the new draw depend on the knockout draw, so its list shows group and place from
    // there: registration 1 is in group 1 at place 2, and registration 3 in group 2 at place 1.
    db().exec("UPDATE al_conf SET altyp = :k WHERE al_id = :r", {{":k", ko}, {":r", rg}});
    db().exec("UPDATE al_starterfeld SET grnr = 2, platz = 1, auswahl = 1 WHERE amkd_id = 3");
    db().exec("UPDATE al_starterfeld SET grnr = 1, platz = 2 WHERE amkd_id = 1");
    // A position without group or place yet (2) sorts with those that have none.
    EXPECT_TRUE(ids(rg, 4).startsWith("1,3,"));
    EXPECT_TRUE(ids(rg, 5).startsWith("3,1,"));
    EXPECT_EQ(ids(rg, 4).split(',').size(), 15);
    const auto mit = liste.liste(rg, 5);
    EXPECT_EQ(mit[0].auswahl, 1);
    // Twelve rows of the 15 carry no group.
    EXPECT_EQ(std::count_if(mit.begin(), mit.end(), [](const TeilnehmerZeile& z) { return !z.grnr; }), 12);
}

TEST_P(OptionenTest, PairsJoinNamesClubsRegionsAndPresence) {
    // Competition 2 entries are pairs; name, club and presence are joined per partner, and the
    // region uses ":" as its separator.
    const int al = neu(2, 1, 6);
    const auto z = Teilnehmerliste(db()).liste(al, 1);
    ASSERT_EQ(z.size(), 6u);
    EXPECT_EQ(z[0].name, "Adler, Vorname01 - Bauer, Vorname02");
    EXPECT_EQ(z[0].qttr, "2001");
    EXPECT_EQ(z[0].verein, "SV Süd - tus West");
    EXPECT_EQ(z[0].gebiet, "Bayern-Unterland:Bayern-Oberland");
    EXPECT_EQ(z[0].anwesend, 1);
    EXPECT_EQ(z[1].anwesend, 0); // partner 4 absent
    // With al_anw set, only complete present pairs remain: 3 of 6.
    db().exec("UPDATE al_conf SET al_anw = 1");
    EXPECT_EQ(Teilnehmerliste(db()).liste(al, 1).size(), 3u);
}

RALIVO_BACKENDS(OptionenTest);
