/*
 * Parameterised tests of tournament registration, run on SQLite and, when a server is configured,
 * on PostgreSQL. Each test starts from fillAnmeldungFixture and drives the Anmeldungen service
 * through its form calls (formularNeu, FormShow, neu, aendern, loeschen) and its lookups. Results
 * are read back from the tables as pipe-joined strings, so whole rows are compared at once.
 * Messages and questions go through the ScriptPrompt: a test sets the next answer with
 * prompt.answer before the call that asks, and checks the wording with lastText or texts.
 */
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"
#include "tournament/Anmeldungen.h"
#include "tournament/Doppel.h"
#include "tournament/TeilnehmerListen.h"

#include <QSqlRecord>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class AnmeldungenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // GTEST_SKIP in the base SetUp only leaves that function; without this check the fixture
        // would be written through a database that was never created.
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
    }
    // Each call builds a fresh service on the current database and the shared prompt, so only the
    // database carries state between calls.
    Anmeldungen am() { return Anmeldungen(db(), prompt); }

    // New registration of a player of tournament 1, as the window presets it.
    std::optional<int> anmelden(int sl_id, std::vector<int> konkurrenzen, QString qttr = "-") {
        // Returns an empty optional when the tournament cannot take registrations; the refusal
        // text is then on the prompt.
        auto f = am().formularNeu(1, sl_id);
        if (!f)
            return std::nullopt;
        f->eingabe.konkurrenzen = std::move(konkurrenzen);
        // "-" is a sentinel for keeping the preset rating, so an empty string can still be passed
        // on purpose.
        if (qttr != "-")
            f->eingabe.qttr = qttr;
        // Yields the new am_id, or empty when neu refuses.
        return am().neu(1, f->eingabe);
    }

    QStringList zeilen(const QString& sql, const Binds& b = {}) {
        QStringList out;
        Query q = db().prepare(sql);
        q.bind(b).exec();
        // The column count comes from the query's record, so each row is joined in select order,
        // for example "1|1|BY".
        const int n = q.raw().record().count();
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < n; ++i)
                f << q.toString(i);
            out << f.join('|');
        }
        return out;
    }
    // The table name is concatenated into the SQL; only fixed names are passed.
    int anzahl(const QString& table) { return db().count("SELECT COUNT(*) FROM " + table); }
};
// Instantiates every test for both backends; the PostgreSQL case skips itself when no server is
// given.
RALIVO_BACKENDS(AnmeldungenTest);

// Questions separate their lines with CR LF; the constant helps build the expected texts.
const QString kCrlf = "\r\n";

} // namespace

TEST_P(AnmeldungenTest, PrefillWalksTheRegionChainFromTheTop) {
    // Formats each prefilled field as level, name, "=" and value, for example "1Bezirk=BY".
    auto werte = [this](int v_id) {
        QStringList out;
        for (const KriteriumFeld& k : am().Kriterium_holen(1, v_id))
            out << QString::number(k.stufe) + k.kr_bez + "=" + k.wert;
        return out;
    };
    // Club 1 sits on region 3, whose chain is 3, 2, 1; read from the top this gives BY, UFR and
    // HAS for levels 1 to 3.
    EXPECT_EQ(werte(1), (QStringList{"1Bezirk=BY", "2Kreis=UFR", "3Ort=HAS"}));
    // A chain of two: level 3 lies deeper and takes the club's own region.
    EXPECT_EQ(werte(2), (QStringList{"1Bezirk=BY", "2Kreis=UFR", "3Ort=UFR"}));
    // Club 3 has region 0, so there is no chain and every level stays empty.
    EXPECT_EQ(werte(3), (QStringList{"1Bezirk=", "2Kreis=", "3Ort="}));
    // Regions pointing at each other: the walk stops at the one seen before.
    EXPECT_EQ(werte(4), (QStringList{"1Bezirk=KB", "2Kreis=KA", "3Ort=KA"}));
}

TEST_P(AnmeldungenTest, InsertWritesEntriesCriteriaAndSharesTheRegionalKey) {
    auto f = am().formularNeu(1, 1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->eingabe.qttr, "1500"); // new mode: the player's rating
    EXPECT_EQ(f->eingabe.v_id, 1);
    // Only the six competitions of tournament 1 are offered; kn 7 belongs to tournament 2.
    ASSERT_EQ(f->konkurrenzen.size(), 6u);
    EXPECT_EQ(f->konkurrenzen[0].text, "Herren A [8,00] 13.12.2026 10:00:00");
    EXPECT_EQ(f->konkurrenzen[2].kn_id, 3); // class order, then kn_id
    EXPECT_EQ(f->konkurrenzen[3].kn_id, 4);
    EXPECT_EQ(f->konkurrenzen[4].kn_id, 6);
    f->eingabe.konkurrenzen = {2, 1};
    // Stored as "12", so the start number is trimmed before writing.
    f->eingabe.stnr = " 12 ";
    f->eingabe.anwesend = true;
    ASSERT_EQ(am().neu(1, f->eingabe), 1);
    EXPECT_TRUE(prompt.empty());
    // anwesend true is written as 1, the rating comes from the player and zdg_id 1 is the first
    // regional key.
    EXPECT_EQ(zeilen("SELECT am_id, t_id, v_id, sl_id, anwesend, nachmeld, stnr, qttr, zdg_id FROM anmeldung "
                     "WHERE t_id = 1"),
              QStringList{"1|1|1|1|1|0|12|1500|1"});
    EXPECT_EQ(zeilen("SELECT amk_id, am_id, kn_id FROM amklasse WHERE am_id = 1 ORDER BY amk_id"),
              (QStringList{"1|1|1", "2|1|2"}));
    EXPECT_EQ(zeilen("SELECT amr_id, stufe, kr_wert FROM amkriterium WHERE am_id = 1 ORDER BY amr_id"),
              (QStringList{"1|1|BY", "2|2|UFR", "3|3|HAS"}));
    // The regional key joins the three criterion values with "-".
    EXPECT_EQ(zeilen("SELECT zdg_id, zd_gebiet FROM zd_gebiete"), QStringList{"1|BY-UFR-HAS"});

    // The same values again: the same row.
    auto g = am().formularNeu(1, 8);
    // Player 8 is in club 1 and gets the same prefill; even with padding around "HAS" the existing
    // key 1 is reused.
    g->eingabe.kriterien[3] = " HAS ";
    ASSERT_EQ(am().neu(1, g->eingabe), 2);
    EXPECT_EQ(zeilen("SELECT zdg_id FROM anmeldung WHERE am_id = 2"), QStringList{"1"});
    // Other values: a new row.
    ASSERT_EQ(anmelden(3, {1}), 3);
    EXPECT_EQ(zeilen("SELECT zdg_id, zd_gebiet FROM zd_gebiete ORDER BY zdg_id"),
              (QStringList{"1|BY-UFR-HAS", "2|BY-UFR-UFR"}));

    // The tree's texts count entries, and show no " (0)".
    QStringList texte;
    for (const BaumText& b : am().baumTexte(1))
        texte << b.text;
    // Entries are counted where registrations 1 and 3 sit, in kn 1; the order follows class, then
    // kn_id, so kn 6 "Mixed" comes before kn 5 of class 3.
    EXPECT_EQ(texte,
              (QStringList{"Herren A (2)", "Herren Doppel", "Damen A", "Jugend", "Mixed", "Vorgabe Einzel"}));
}

TEST_P(AnmeldungenTest, RatingIsCheckedBeforeTheConditionQuestion) {
    // Player 1 is male: "Damen A" fails; the bad rating stops before any question.
    EXPECT_FALSE(anmelden(1, {3}, "12a"));
    EXPECT_EQ(prompt.texts(), QStringList{"In Q-TTR sind nur Zahlen erlaubt!"});
    EXPECT_EQ(anzahl("anmeldung"), 0);

    // Only failing competitions are listed: kn 1 fits player 1, kn 3 fails on sex and rating 1600
    // above 1500, and kn 4 fails on birth date.
    const QString frage = "Soll Spieler Hans MÜLLER in folgenden Konkurrenzen " + kCrlf +
                          " Damen A Geschlecht: [männlich] - (weiblich) TTR:[1600] - (1000-1500)" + kCrlf +
                          " Jugend Stichtag: [01.01.1990] - (01.01.2008-31.12.2010)" + kCrlf + kCrlf +
                          "wirklich aufgenommen werden ?";
    // No aborts the whole registration, so neither table gets a row.
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(anmelden(1, {4, 1, 3}, "1600"));
    EXPECT_EQ(prompt.lastText(), frage);
    EXPECT_EQ(anzahl("anmeldung"), 0);
    EXPECT_EQ(anzahl("amklasse"), 0);

    prompt.answer(Prompt::Answer::Yes);
    ASSERT_EQ(anmelden(1, {4, 1, 3}, "1600"), 1);
    // Entries are written in kn order, 1, 3, 4, although the input was 4, 1, 3.
    EXPECT_EQ(zeilen("SELECT kn_id FROM amklasse WHERE am_id = 1 ORDER BY amk_id"),
              (QStringList{"1", "3", "4"}));

    // An unreadable birth date adds its text and says why.
    prompt.answer(Prompt::Answer::Yes);
    // Player 6 has a birth date of all zeros and cannot be checked against kn 4's range.
    auto f = am().formularNeu(1, 6);
    f->eingabe.konkurrenzen = {4};
    ASSERT_TRUE(am().neu(1, f->eingabe));
    // The last two prompt texts are the date message followed by the question, which quotes the
    // raw date.
    EXPECT_EQ(prompt.texts().mid(prompt.texts().size() - 2),
              (QStringList{"'00.00.0000' ist kein gültiges Datum.",
                           "Soll Spieler Udo BERG_MANN in folgenden Konkurrenzen " + kCrlf +
                               " Jugend Stichtag: [00.00.0000] - (01.01.2008-31.12.2010)" + kCrlf + kCrlf +
                               "wirklich aufgenommen werden ?"}));
}

TEST_P(AnmeldungenTest, RefusalsChangeNothing) {
    ASSERT_EQ(anmelden(1, {1}), 1);
    // The sum of rows in the three tables is the baseline that no refusal may change.
    const int vorher = anzahl("anmeldung") + anzahl("amklasse") + anzahl("amkriterium");
    struct Fall {
        std::function<void(AnmeldungEingabe&)> aendern;
        int t_id;
        QString meldung;
    };
    // Each case changes one field of a fresh form for player 5; the vorgabe key is the class id,
    // so class 1 is no handicap class and 99 is no level of class 3.
    const Fall faelle[] = {
        {[](AnmeldungEingabe& e) { e.stnr = "123456"; }, 1,
         "Die Eingabe im Feld Startnr. ist zu lang (höchstens 5 Zeichen)."},
        {[](AnmeldungEingabe& e) { e.qttr = "12345678901"; }, 1,
         "Die Eingabe im Feld Q-TTR ist zu lang (höchstens 10 Zeichen)."},
        {[](AnmeldungEingabe& e) { e.kriterien[2] = QString(21, 'x'); }, 1,
         "Die Eingabe im Feld Kennzeichen ist zu lang (höchstens 20 Zeichen)."},
        {[](AnmeldungEingabe& e) { e.kriterien[5] = "X"; }, 1, "Kein Kriterium der Stufe 5 im Turnier!"},
        {[](AnmeldungEingabe& e) { e.konkurrenzen = {7}; }, 1, "Konkurrenz 7 gehört nicht zum Turnier 1"},
        {[](AnmeldungEingabe& e) { e.v_id = 77; }, 1, "Verein nicht vorhanden: 77"},
        {[](AnmeldungEingabe& e) { e.sl_id = 77; }, 1, "Spieler nicht vorhanden: 77"},
        {[](AnmeldungEingabe& e) { e.sl_id = 1; }, 1,
         "Spieler Hans MÜLLER ist bereits für dieses Turnier angemeldet!"},
        {[](AnmeldungEingabe& e) { e.vorgabe[1] = 11; }, 1, "Keine Vorgabeklasse des Turniers: 1"},
        {[](AnmeldungEingabe& e) { e.vorgabe[3] = 99; }, 1, "Keine Vorgabeklasse des Turniers: 99"},
        {[](AnmeldungEingabe&) {}, 9, "Turnier nicht vorhanden: 9"},
    };
    for (const Fall& fall : faelle) {
        auto f = am().formularNeu(1, 5);
        ASSERT_TRUE(f);
        fall.aendern(f->eingabe);
        EXPECT_FALSE(am().neu(fall.t_id, f->eingabe)) << fall.meldung.toStdString();
        // Each refusal must show exactly its own message as the last prompt text.
        EXPECT_EQ(prompt.lastText(), fall.meldung);
    }
    // Without a hall, formularNeu itself refuses, before any input.
    db().exec("DELETE FROM tk_turnierhallen WHERE t_id = 1");
    auto f = am().formularNeu(1, 5);
    EXPECT_FALSE(f);
    EXPECT_EQ(prompt.lastText(),
              "Anmeldung nicht möglich: Das Turnier braucht mindestens ein Kriterium, eine "
              "Sporthalle und eine Konkurrenz!");
    EXPECT_EQ(anzahl("anmeldung") + anzahl("amklasse") + anzahl("amkriterium"), vorher);
}

TEST_P(AnmeldungenTest, ChangeKeepsLateCountInsertsMissingLevelAndPresetsRating) {
    ASSERT_EQ(anmelden(2, {4}), 1);
    // Direct SQL creates states the form never produces: late count 3, a blank rating and a
    // missing level-3 criterion.
    db().exec("UPDATE anmeldung SET nachmeld = 3, qttr = '' WHERE am_id = 1");
    db().exec("DELETE FROM amkriterium WHERE am_id = 1 AND stufe = 3");
    db().exec("UPDATE spieler SET qttr = '1234' WHERE sl_id = 2");

    auto f = am().FormShow(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->eingabe.qttr, "1234"); // blank registration rating: the player's
    // Any non-zero nachmeld shows as a checked late box.
    EXPECT_TRUE(f->eingabe.nachmeldung);
    EXPECT_EQ(f->kriterien,
              (std::vector<KriteriumFeld>{{1, "Bezirk", "BY"}, {2, "Kreis", "UFR"}, {3, "Ort", ""}}));
    f->eingabe.kriterien[3] = "Zeil";
    // aendern inserts the missing level-3 criterion instead of only updating existing ones.
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    // The late count 3 survives because the box stayed checked; the preset rating 1234 is now
    // written.
    EXPECT_EQ(zeilen("SELECT nachmeld, qttr FROM anmeldung WHERE am_id = 1"), QStringList{"3|1234"});
    EXPECT_EQ(zeilen("SELECT stufe, kr_wert FROM amkriterium WHERE am_id = 1 ORDER BY stufe"),
              (QStringList{"1|BY", "2|UFR", "3|Zeil"}));
    // The regional key is recomputed from the new level-3 value.
    EXPECT_EQ(zeilen("SELECT zd.zd_gebiet FROM anmeldung am JOIN zd_gebiete zd ON zd.zdg_id = am.zdg_id"),
              QStringList{"BY-UFR-Zeil"});

    f = am().FormShow(1);
    f->eingabe.nachmeldung = false;
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    EXPECT_EQ(zeilen("SELECT nachmeld FROM anmeldung WHERE am_id = 1"), QStringList{"0"});
    f = am().FormShow(1);
    f->eingabe.nachmeldung = true;
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    // Checking the box again writes 1, not the earlier 3, so the count is kept only while the box
    // stays checked.
    EXPECT_EQ(zeilen("SELECT nachmeld FROM anmeldung WHERE am_id = 1"), QStringList{"1"});
}

TEST_P(AnmeldungenTest, ChangeAddsAndRemovesEntriesAndDissolvesAPair) {
    ASSERT_EQ(anmelden(1, {1, 2}), 1);
    ASSERT_EQ(anmelden(3, {2}), 2);
    Doppel d(db(), prompt);
    const auto amd = d.neuesPaar(2, 1);
    ASSERT_TRUE(amd);
    ASSERT_TRUE(d.partnerSetzen(*amd, 2, 2));
    // After pairing, both entries in kn 2 name each other in am_id2 and share pair 1.
    EXPECT_EQ(zeilen("SELECT am_id, am_id2, amd_id FROM amklasse WHERE kn_id = 2 ORDER BY am_id"),
              (QStringList{"1|2|1", "2|1|1"}));

    auto f = am().FormShow(1);
    // Dropping kn 2 from registration 1 and adding kn 5 in one change.
    f->eingabe.konkurrenzen = {1, 5};
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    EXPECT_EQ(zeilen("SELECT kn_id FROM amklasse WHERE am_id = 1 ORDER BY kn_id"), (QStringList{"1", "5"}));
    // The partner's entry stays but its link fields are reset to 0, and the pair row is deleted.
    EXPECT_EQ(zeilen("SELECT am_id, am_id2, amd_id FROM amklasse WHERE kn_id = 2"), QStringList{"2|0|0"});
    EXPECT_EQ(anzahl("amdoppel"), 0);
}

TEST_P(AnmeldungenTest, InvoicedAndPlacedEntriesStay) {
    ASSERT_EQ(anmelden(1, {1, 2, 5}), 1);
    // A non-zero rech_id marks the kn 1 entry as invoiced.
    db().exec("UPDATE amklasse SET rech_id = 4 WHERE am_id = 1 AND kn_id = 1");
    // Entry of kn 5 placed in a draw of kn 5.
    db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez) VALUES (1, 5, 'Vorrunde')");
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    const int amk = db().scalar("SELECT amk_id FROM amklasse WHERE am_id = 1 AND kn_id = 5").toInt();
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, :a)",
              {{":a", amk}});

    auto f = am().FormShow(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->konkurrenzen[0].text, "Herren A [8,00] 13.12.2026 10:00:00 - STG bezahlt");
    EXPECT_FALSE(f->konkurrenzen[0].aenderbar);
    EXPECT_TRUE(f->konkurrenzen[1].aenderbar);
    // Index 5 is kn 5, because the form orders competitions by class, then kn_id: 1, 2, 3, 4, 6,
    // 5.
    EXPECT_FALSE(f->konkurrenzen[5].aenderbar);
    EXPECT_TRUE(f->konkurrenzen[5].gewaehlt);

    f->eingabe.konkurrenzen = {2, 5};
    // Leaving out kn 1 is refused because its fee is invoiced.
    EXPECT_FALSE(am().aendern(1, f->eingabe));
    EXPECT_EQ(prompt.lastText(),
              "Konkurrenz Herren A - STG bezahlt: Die Meldung kann nicht entfernt werden!");
    f->eingabe.konkurrenzen = {1, 2};
    // Leaving out kn 5 is refused because it is drawn; the refusal names the first blocking
    // competition only.
    EXPECT_FALSE(am().aendern(1, f->eingabe));
    EXPECT_EQ(prompt.lastText(),
              "Konkurrenz Vorgabe Einzel ist bereits ausgelost: Die Meldung kann nicht entfernt "
              "werden!");
    // Both refusals left all three entries in place.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amklasse WHERE am_id = 1"), 3);
}

TEST_P(AnmeldungenTest, DeleteOnlyWithoutEntries) {
    ASSERT_EQ(anmelden(1, {1}), 1);
    EXPECT_FALSE(am().loeschen(1));
    EXPECT_EQ(prompt.lastText(),
              "Spieler Hans MÜLLER hat noch Meldungen in Konkurrenzen und kann nicht gelöscht werden!");
    auto f = am().FormShow(1);
    f->eingabe.konkurrenzen.clear();
    // Clearing every entry through aendern is what makes the delete possible.
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    // Cancel, like No, keeps the registration and its criteria.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(am().loeschen(1));
    EXPECT_EQ(prompt.lastText(), "Soll Spieler Hans MÜLLER wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl("amkriterium"), 3);
    prompt.answer(Prompt::Answer::Ok);
    // Ok deletes the registration and its criteria rows together.
    EXPECT_TRUE(am().loeschen(1));
    EXPECT_EQ(anzahl("amkriterium"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM anmeldung WHERE t_id = 1"), 0);
    // A second delete finds no registration and reports its id.
    EXPECT_FALSE(am().loeschen(1));
    EXPECT_EQ(prompt.lastText(), "Anmeldung nicht vorhanden: 1");
}

TEST_P(AnmeldungenTest, PresenceTogglesOnTheDayAndResetStaysInTheTournament) {
    ASSERT_EQ(anmelden(1, {1}), 1);
    ASSERT_EQ(anmelden(3, {1}), 2);
    // Registration 900 in tournament 2 checks that resets stay within one tournament.
    db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, anwesend) VALUES (900, 2, 1, 1, 1)");
    // With klstat 0 on kn 1, player 1 has no competition that day, so toggling is refused.
    EXPECT_FALSE(am().anwesendUmschalten({1}));
    EXPECT_EQ(prompt.lastText(),
              "Spieler Hans MÜLLER hat heute keine Konkurrenz: An-/Abwesend ist nicht möglich!");
    db().exec("UPDATE konkurrenz SET klstat = 22 WHERE kn_id = 1");
    db().exec("UPDATE anmeldung SET anwesend = 5 WHERE am_id = 2");
    // Registration 1 goes from 0 to 1 and registration 2 from 5 to 0, so any non-zero value counts
    // as present.
    EXPECT_EQ(am().anwesendUmschalten({1, 2}), (std::vector<int>{1, 0}));
    EXPECT_EQ(am().anwesendUmschalten({2}), (std::vector<int>{1}));

    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(am().anwesendZuruecksetzen(1));
    EXPECT_EQ(prompt.lastText(),
              "Soll der Status für alle anwesenden Spieler auf ABWESEND zurückgesetzt werden ?");
    prompt.answer(Prompt::Answer::Yes);
    // Both present registrations of tournament 1 are reset and the count is returned.
    EXPECT_EQ(am().anwesendZuruecksetzen(1), 2);
    EXPECT_EQ(zeilen("SELECT am_id, anwesend FROM anmeldung ORDER BY am_id"),
              (QStringList{"1|0", "2|0", "900|1"})); // the other tournament keeps its presence
}

TEST_P(AnmeldungenTest, HandicapClassesPresetAndWrite) {
    auto f = am().formularNeu(1, 1);
    // Only class 3 references a handicap tournament, so one handicap class is offered, with its
    // levels in stufe order.
    ASSERT_EQ(f->vorgabeKlassen.size(), 1u);
    EXPECT_EQ(f->vorgabeKlassen[0].kl_bez, "Vorgabe");
    EXPECT_EQ(f->vorgabeKlassen[0].stufen, (std::vector<std::pair<int, QString>>{{11, "A"}, {12, "B"}}));
    f->eingabe.konkurrenzen = {1, 5};
    f->eingabe.vorgabe[3] = 12;
    ASSERT_EQ(am().neu(1, f->eingabe), 1);
    EXPECT_EQ(zeilen("SELECT kn_id, vg_klid FROM amklasse WHERE am_id = 1 ORDER BY kn_id"),
              (QStringList{"1|0", "5|12"}));
    f = am().FormShow(1);
    EXPECT_EQ(f->vorgabeKlassen[0].vg_klid, 12);
    EXPECT_EQ(f->eingabe.vorgabe.at(3), 12);
    // Setting 0 clears the level on the entry.
    f->eingabe.vorgabe[3] = 0;
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    EXPECT_EQ(zeilen("SELECT vg_klid FROM amklasse WHERE am_id = 1 AND kn_id = 5"), QStringList{"0"});
}

TEST_P(AnmeldungenTest, OtherPlayerAsksAndTheClubFollows) {
    ASSERT_EQ(anmelden(1, {1}), 1);
    auto f = am().FormShow(1);
    // This question uses "\n\r" pairs, not the CR LF of the condition questions.
    const QString lf = "\n\r\n\r";
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(am().andererSpieler(*f, 3));
    EXPECT_EQ(prompt.lastText(), "Soll vorhandener Spieler " + lf + "MÜLLER,Hans [TTC Zeil] " + lf +
                                     "in Anmeldung durch Spieler " + lf + "ÖZDEMIR,Ali [TSV Bamberg] " + lf +
                                     "ersetzt werden?");
    // No leaves the form untouched.
    EXPECT_EQ(f->eingabe.sl_id, 1);
    prompt.answer(Prompt::Answer::Yes);
    ASSERT_TRUE(am().andererSpieler(*f, 3));
    EXPECT_EQ(f->eingabe.v_id, 2);
    // Switching the player also switches the club and repeats the region prefill for club 2.
    EXPECT_EQ(f->eingabe.kriterien.at(3), "UFR"); // prefill repeated for the new club
    ASSERT_TRUE(am().aendern(1, f->eingabe));
    EXPECT_EQ(zeilen("SELECT sl_id, v_id FROM anmeldung WHERE am_id = 1"), QStringList{"3|2"});

    // Moves the registrations of club 2 in tournament 1 to club 4 and returns the number of
    // changed rows.
    EXPECT_EQ(am().vereinErsetzen(1, 2, 4), 1);
    EXPECT_EQ(zeilen("SELECT v_id FROM anmeldung WHERE am_id = 1"), QStringList{"4"});
}

TEST_P(AnmeldungenTest, SearchUsesWildcardsAndOffersOnlyUnregisteredPlayers) {
    // A registration without entries still removes player 2 from the offers.
    ASSERT_EQ(anmelden(2, {}), 1);
    auto namen = [this](const QString& text, int v_id = 0) {
        QStringList out;
        for (const SuchSpieler& s : am().spielerSuche(1, text, v_id))
            out << s.name;
        out.sort();
        return out;
    };
    // Matching is case-insensitive and starts at the beginning of the name, as "*mann" shows it
    // needs a leading * to reach the end.
    EXPECT_EQ(namen("berg"), (QStringList{"BERG%X", "BERGMANN", "BERG_MANN"})); // BERG is registered
    // "_" and "%" are literal characters here, not SQL wildcards; "?" stands for one character and
    // "*" for any run.
    EXPECT_EQ(namen("berg_"), QStringList{"BERG_MANN"});                        // _ matches itself
    EXPECT_EQ(namen("berg%"), QStringList{"BERG%X"});
    EXPECT_EQ(namen("berg?ann"), QStringList{"BERGMANN"});
    EXPECT_EQ(namen("*mann"), (QStringList{"BERGMANN", "BERG_MANN"}));
    EXPECT_EQ(namen("özd"), QStringList{"ÖZDEMIR"});
    EXPECT_EQ(namen("Öz"), QStringList{"ÖZDEMIR"});
    // v_id 1 limits the search to club 1.
    EXPECT_EQ(namen("m", 1), QStringList{"MÜLLER"});
    // A quote in the search text matches nothing instead of widening the query.
    EXPECT_EQ(namen("x' OR '1'='1"), QStringList{});

    EXPECT_EQ(am().spielerFinden(1, "be"), 1);
    EXPECT_FALSE(am().spielerFinden(1, "mü"));
    QStringList vereine;
    // Club search uses the same wildcards and returns clubs in name order.
    for (const SuchVerein& v : am().vereinSuche("t*"))
        vereine << v.verein;
    EXPECT_EQ(vereine, (QStringList{"TSV Bamberg", "TTC Zeil"}));
}

TEST_P(AnmeldungenTest, ListModesSortsColoursAndButtons) {
    ASSERT_EQ(anmelden(1, {1, 2}), 1);
    ASSERT_EQ(anmelden(3, {1}), 2);
    ASSERT_EQ(anmelden(4, {3, 5}), 3);
    ASSERT_EQ(anmelden(5, {}), 4);
    db().exec("UPDATE konkurrenz SET klstat = 31 WHERE kn_id = 1");
    db().exec("UPDATE konkurrenz SET klstat = 22 WHERE kn_id = 2");
    db().exec("UPDATE konkurrenz SET klstat = 30 WHERE kn_id = 3");
    db().exec("UPDATE konkurrenz SET klstat = 30 WHERE kn_id = 5");
    db().exec("UPDATE anmeldung SET nachmeld = 2 WHERE am_id = 2");

    // Each row is rendered as am_id:minklstat/maxaktiv/klanz followed by the late flag.
    auto ids = [](const std::vector<AnmeldungZeile>& z) {
        QStringList out;
        for (const AnmeldungZeile& r : z)
            out << QString("%1:%2/%3/%4%5")
                       .arg(r.am_id)
                       .arg(r.minklstat)
                       .arg(r.maxaktiv)
                       .arg(r.klanz)
                       .arg(r.ng);
        return out;
    };
    EXPECT_EQ(ids(am().SQLAnmeldungListe(1, 1)),
              (QStringList{"3:30/0/2 ", "4:0/0/0 ", "1:22/2/1 ", "2:31/1/1J"}));
    EXPECT_EQ(ids(am().SQLAnmeldungListe(1, 2)),
              (QStringList{"4:0/0/0 ", "3:30/0/2 ", "2:31/1/1J", "1:22/2/1 "}));
    // "Nach Klasse": only the competition's entries and its state; klanz over every entry.
    EXPECT_EQ(ids(am().SQLAnmeldungListe(1, 1, 1)), (QStringList{"1:31/1/1 ", "2:31/1/1J"}));

    // The style helpers are static and take plain values, so colours and buttons are checked
    // without rows.
    EXPECT_EQ(Anmeldungen::zeilenFarbe(30, 1, 0), ZeilenFarbe::Gruen);
    EXPECT_EQ(Anmeldungen::zeilenFarbe(22, 2, 0), ZeilenFarbe::Rot);
    EXPECT_EQ(Anmeldungen::zeilenFarbe(22, 2, 1), ZeilenFarbe::Fett);
    EXPECT_EQ(Anmeldungen::zeilenFarbe(10, 0, 1), ZeilenFarbe::Normal);
    EXPECT_EQ(Anmeldungen::zeilenStil(ZeilenFarbe::Fett, true).hintergrund, QColor(100, 149, 237));
    EXPECT_TRUE(Anmeldungen::gelberHintergrund(2));
    EXPECT_FALSE(Anmeldungen::gelberHintergrund(1));
    EXPECT_EQ(Anmeldungen::ngFarbe(1), NgFarbe::Gelb);
    EXPECT_EQ(Anmeldungen::ngFarbe(2), NgFarbe::Gruen);
    EXPECT_EQ(Anmeldungen::ngFarbe(0), NgFarbe::Weiss);
    EXPECT_EQ(Anmeldungen::meldungStil(1, 1, 0, false).text, QColor(Qt::darkGreen));
    EXPECT_EQ(Anmeldungen::meldungStil(0, 1, 1, false).hintergrund, QColor(Qt::lightGray));
    EXPECT_FALSE(Anmeldungen::meldungStil(0, 2, 1, false).hintergrund.isValid());

    // With nothing registered, every button is off.
    EXPECT_EQ(Anmeldungen::knoepfe(0, 0, false, true), TeilnehmerKnoepfe{});
    EXPECT_EQ(Anmeldungen::knoepfe(3, 1, false, false), (TeilnehmerKnoepfe{true, true, false, true}));
    EXPECT_EQ(Anmeldungen::knoepfe(3, 1, true, true), (TeilnehmerKnoepfe{true, false, true, true}));
    EXPECT_EQ(Anmeldungen::knoepfe(3, 2, false, true), (TeilnehmerKnoepfe{false, false, true, false}));
    EXPECT_TRUE(am().aktivHeute(1));
    // kn 3 and kn 5, the competitions of registration 3, are both at klstat 30, which does not
    // count as active today.
    EXPECT_FALSE(am().aktivHeute(3));
}

TEST_P(AnmeldungenTest, ListsAndCompetitionCheckOverTheDatabase) {
    ASSERT_EQ(anmelden(1, {1}), 1);
    // Yes accepts player 2 in kn 1 despite the sex condition.
    prompt.answer(Prompt::Answer::Yes);
    ASSERT_EQ(anmelden(2, {1, 4}), 2);
    ASSERT_EQ(anmelden(3, {1}), 3);
    // Start numbers "10", "9" and "A" check numeric sorting: 9 before 10, and the non-number last.
    db().exec("UPDATE anmeldung SET stnr = CASE am_id WHEN 1 THEN '10' WHEN 2 THEN '9' ELSE 'A' END");
    auto reihe = [](const std::vector<TeilnehmerListenZeile>& z) {
        QStringList out;
        for (const auto& r : z)
            out << QString::number(r.am_id);
        return out.join(',');
    };
    using S = TeilnehmerListen::Sortierung;
    EXPECT_EQ(reihe(TeilnehmerListen::teilnehmerliste(db(), 1, S::Startnummer)), "2,1,3");
    EXPECT_EQ(reihe(TeilnehmerListen::teilnehmerliste(db(), 1, S::VereinGebiet)), "2,1,3");
    EXPECT_EQ(reihe(TeilnehmerListen::teilnehmerliste(db(), 1, S::Spieler)), "2,1,3");
    // Highest rating first: 1500, then 1200, with the blank rating last.
    EXPECT_EQ(reihe(TeilnehmerListen::teilnehmerliste(db(), 1, S::Qttr)), "1,3,2"); // blank last
    // Only registration 2 is entered in kn 4.
    EXPECT_EQ(reihe(TeilnehmerListen::starterliste(db(), 4, S::VereinGebiet)), "2");

    const auto vereine = TeilnehmerListen::QGesamtvereine(db(), 1);
    ASSERT_EQ(vereine.size(), 2u);
    EXPECT_EQ(vereine[0].verein, "TTC Zeil");
    EXPECT_EQ(vereine[0].email, "info@ttc-zeil.de");
    // The club row carries the abbreviation of club 1's own region 3.
    EXPECT_EQ(vereine[0].abkz, "HAS");
    EXPECT_EQ(vereine[0].anzahl, 2);
    const auto vk = TeilnehmerListen::QVereineKonkurrenz(db(), 1);
    ASSERT_EQ(vk.size(), 3u);
    EXPECT_EQ(vk[0].verein, "TSV Bamberg");
    EXPECT_EQ(vk[1].anzahl, 2);
    EXPECT_EQ(vk[2].kn_id, 4);

    QStringList log;
    for (const CheckZeile& c : TeilnehmerListen::konkurrenzCheck(db()))
        log << QString("%1|%2|%3|").arg(c.t_id).arg(c.am_id).arg(c.kn_id) + c.text;
    // The check runs over the whole database and lists the entry accepted by Yes above, quoting
    // both conditions.
    EXPECT_EQ(log, QStringList{"1|2|1|BERG, Anna - TTC Zeil Herren A Geschlecht: [weiblich] - (männlich)"});
}

TEST_P(AnmeldungenTest, RatingChangeRecomputesPairRating) {
    ASSERT_EQ(anmelden(1, {2}), 1);
    ASSERT_EQ(anmelden(3, {2}), 2);
    Doppel d(db(), prompt);
    const auto amd = d.neuesPaar(2, 1);
    ASSERT_TRUE(d.partnerSetzen(*amd, 2, 2));
    EXPECT_EQ(db().scalar("SELECT dqttr FROM amdoppel").toString(), "2550"); // (1500 + 3600) / 2
    auto f = am().FormShow(2);
    f->eingabe.qttr = "1500";
    ASSERT_TRUE(am().aendern(2, f->eingabe));
    // Saving a new rating through aendern recomputes the pair rating.
    EXPECT_EQ(db().scalar("SELECT dqttr FROM amdoppel").toString(), "3000");
}

TEST_P(AnmeldungenTest, ReachedKeyCeilingSavesNothing) {
    // Key 9999 in zd_gebiete leaves no free id for a new regional key.
    db().exec("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (9999, 'voll')");
    EXPECT_FALSE(anmelden(1, {1}));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:zd_gebiete erreicht!");
    // The failed key leaves no registration, entry or criterion behind.
    EXPECT_EQ(anzahl("anmeldung") + anzahl("amklasse") + anzahl("amkriterium"), 0);
    // Id 99999 in anmeldung, though in tournament 2, exhausts the registration ids for every
    // tournament.
    db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (99999, 2, 1, 1)");
    EXPECT_FALSE(anmelden(3, {1}));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:anmeldung erreicht!");
    EXPECT_EQ(anzahl("anmeldung"), 1);
}
