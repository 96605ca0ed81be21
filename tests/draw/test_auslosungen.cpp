/*
 * Tests the draw service Auslosungen and the tab state AuslosungTab directly, without the command
 * line, on the fixture's tournaments. Draws are created with neu(), which fills AuslosungDaten and
 * calls Auslosungen::neu. Refusals, warnings and questions show up as texts on the fixture's
 * prompt, and the prompt's preset answer decides confirmations. Groups and knockout fields come
 * from Systemfelder, because deletion, activation and the tab state depend on whether such fields
 * exist. SetUp resets the shared session defaults so each test starts from the same options.
 */
#include "DrawFixture.h"

#include "draw/AuslosungOptionen.h"
#include "draw/AuslosungTab.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Systemfelder.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class AuslosungenTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        // sitzungsVorgaben() returns an assignable shared value, so resetting it gives each test
        // default-constructed option values.
        AuslosungOptionen::sitzungsVorgaben() = OptionWerte{};
    }
    // Returns nullopt when the service refuses. An empty anzahl leaves the count to the service,
    // and the defaults test shows it becomes all entries.
    std::optional<int> neu(int kn_id, int typ, std::optional<int> anzahl = std::nullopt,
                           const QString& bez = {}, bool anwesend = false) {
        AuslosungDaten d;
        d.kn_id = kn_id;
        d.sy_typ = typ;
        d.alanz = anzahl;
        d.al_bez = bez;
        d.anwesend = anwesend;
        return Auslosungen(db(), prompt).neu(d);
    }
    Auslosungen service() { return Auslosungen(db(), prompt); }
    QString optionen(int al_id) {
        // value(0) gives an empty string when no row exists, and the columns of a row are joined
        // with "|".
        return rows("SELECT turopt, tiopt, sropt, kohoehe, kobr, kosicht, sglopt, sglep, sgldp, srzopt, "
                    "srzdr, gse FROM "
                    "al_conf WHERE al_id = :a",
                    {{":a", al_id}})
            .value(0);
    }
};

} // namespace

TEST_P(AuslosungenTest, MaximumCountsEntriesOrThePresentOnes) {
    // 20 entries, of which 15 are present (registrations 4, 8, 12, 16 and 20 are absent).
    // Competition 3 has none.
    EXPECT_EQ(service().maximum(1, false), 20);
    EXPECT_EQ(service().maximum(1, true), 15);
    EXPECT_EQ(service().maximum(2, false), 6);
    EXPECT_EQ(service().maximum(2, true), 3); // pairs with registration 4, 8 or 12 are not complete
    EXPECT_EQ(service().maximum(3, false), 0);
    EXPECT_EQ(Auslosungen::maximumLabel(15), "Anzahl Teilnehmer (maximal 15)");
}

TEST_P(AuslosungenTest, BracketHeightAndOrientationFollowTheCount) {
    // Pairs of (count, height): the smallest power of two that holds the count, 0 for a single
    // entry, and never more than 32 (127 and 128 give 32). The orientation switches to 1 only from
    // 128.
    const std::pair<int, int> cases[] = {{1, 0},  {2, 2},   {3, 4},    {5, 8},
                                         {9, 16}, {17, 32}, {127, 32}, {128, 32}};
    for (auto [anzahl, hoehe] : cases) {
        EXPECT_EQ(Auslosungen::kohoeheFuer(anzahl), hoehe) << anzahl;
        EXPECT_EQ(Auslosungen::kosichtFuer(anzahl), anzahl >= 128 ? 1 : 0) << anzahl;
    }
    // neu stores the same derived height, and orientation 0, for every count tried.
    for (int anzahl : {1, 2, 3, 5, 9, 17}) {
        const int al = neu(1, 2, anzahl).value();
        EXPECT_EQ(rows("SELECT kohoehe, kosicht FROM al_conf WHERE al_id = :a", {{":a", al}}),
                  QStringList{QString("%1|0").arg(Auslosungen::kohoeheFuer(anzahl))});
    }
}

TEST_P(AuslosungenTest, NewDrawTakesDefaultsAndCaption) {
    // The caption is stored trimmed. With no count given, alanz becomes 20, the maximum without
    // --anwesend.
    const int al = neu(1, 1, std::nullopt, "  Vorrunde ").value();
    EXPECT_EQ(
        rows("SELECT kn_id, alanz, sy_typ, altyp, al_anw, al_freigabe, al_betrieb, al_bez FROM al_conf"),
        QStringList{"1|20|1|0|0|0|0|Vorrunde"});
    EXPECT_EQ(optionen(al), "17|0|1|32|3|0|9|3|3|1|2|3");
    // Caption: al_id right-aligned to width 2, competition name, kind tag, and " - name" only when
    // a name is set.
    EXPECT_EQ(service().caption(al), " 1 Herren A [RG] - Vorrunde");
    const int ko = neu(2, 2, 3, {}, true).value();
    EXPECT_EQ(service().caption(ko), " 2 Herren Doppel [KO]");
    EXPECT_EQ(rows("SELECT alanz, al_anw FROM al_conf WHERE al_id = 2"), QStringList{"3|1"});
    // Creating a round robin or knockout draw creates no field.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld"), 0);
    EXPECT_TRUE(prompt.empty());
}

TEST_P(AuslosungenTest, NewDrawRefusesBadInput) {
    struct Case {
        int kn_id, typ;
        std::optional<int> anzahl;
        bool anwesend;
        QString message;
    };
    // A value of 0 counts as missing. Kinds run from 1 to 3. The count's upper bound is the
    // maximum, and it falls to 15 when only present entries count.
    const Case cases[] = {
        {0, 1, 2, false, "Es ist eine Eingabe im Feld Konkurrenz erforderlich."},
        {1, 0, 2, false, "Es ist eine Eingabe im Feld Spielsystem erforderlich."},
        {77, 1, 2, false, "Konkurrenz nicht vorhanden: 77"},
        {1, 4, 2, false, "Ungültiger Wert für Spielsystem: 4"},
        {1, 1, 21, false, "Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 21 (erlaubt 0 bis 20)"},
        {1, 1, 16, true, "Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 16 (erlaubt 0 bis 15)"},
        {1, 1, -1, false, "Ungültiger Wert für Anzahl Teilnehmer für Auslosung: -1 (erlaubt 0 bis 20)"},
    };
    for (const Case& c : cases) {
        // A fresh prompt for each case, so texts() holds only that case's message.
        ScriptPrompt p;
        p.watch(db());
        AuslosungDaten d;
        d.kn_id = c.kn_id;
        d.sy_typ = c.typ;
        d.alanz = c.anzahl;
        d.anwesend = c.anwesend;
        EXPECT_FALSE(Auslosungen(db(), p).neu(d));
        EXPECT_EQ(p.texts(), QStringList{c.message});
    }
    // No refused case left a draw behind.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_conf"), 0);
}

TEST_P(AuslosungenTest, SwissDrawGrowsButNeverShrinksBelowItsField) {
    // A Swiss draw gets its field at once, with one position per entry.
    const int al = neu(1, 3, 7).value();
    const int f = syf(al);
    EXPECT_EQ(belegung(f).size(), 7u);
    ASSERT_TRUE(service().aendern(al, 9, QString("Schweizer")));
    EXPECT_EQ(rows("SELECT alanz, al_bez FROM al_conf"), QStringList{"9|Schweizer"});
    EXPECT_EQ(rows("SELECT granz FROM al_systemfeld"), QStringList{"9"});
    EXPECT_EQ(belegung(f).size(), 9u);
    // Round 1 of seven positions has three matches, and growing to nine does not redraw it.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :f", {{":f", f}}),
              3); // round 1 stays

    // The lower bound is now the field's nine positions. Refused changes leave the field as it
    // was.
    EXPECT_FALSE(service().aendern(al, 8, std::nullopt));
    EXPECT_FALSE(service().aendern(al, 21, std::nullopt));
    EXPECT_EQ(prompt.texts(),
              QStringList({"Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 8 (erlaubt 9 bis 20)",
                           "Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 21 (erlaubt 9 bis 20)"}));
    EXPECT_EQ(belegung(f).size(), 9u);
}

TEST_P(AuslosungenTest, ChangeAllowsUpToTheLargerOfMaximumAndCurrentCount) {
    const int al = neu(1, 1, 15, {}, true).value();
    db().exec("UPDATE anmeldung SET anwesend = 0 WHERE am_id IN (1, 2)");
    // 13 present now; the stored 15 stays allowed, 16 not.
    EXPECT_TRUE(service().aendern(al, 15, std::nullopt));
    EXPECT_FALSE(service().aendern(al, 16, std::nullopt));
    EXPECT_EQ(prompt.texts(),
              QStringList{"Ungültiger Wert für Anzahl Teilnehmer für Auslosung: 16 (erlaubt 0 bis 15)"});
    EXPECT_TRUE(service().aendern(al, 0, std::nullopt));
    EXPECT_FALSE(service().aendern(77, 1, std::nullopt));
}

// What "Auslosung Konfiguration" shows: the tournament's competitions, the draw's name and
// the range of its count.
TEST_P(AuslosungenTest, ConfigurationDialogReadsCompetitionsNameAndCountRange) {
    using K = std::vector<std::pair<int, QString>>;
    // Competitions of the tournament in id order. An unknown tournament gives an empty list.
    EXPECT_EQ(service().konkurrenzen(1), (K{{1, "Herren A"}, {2, "Herren Doppel"}}));
    EXPECT_EQ(service().konkurrenzen(2), (K{{3, "Jungen"}}));
    EXPECT_TRUE(service().konkurrenzen(9).empty());

    const int rg = neu(1, 1, 15, "Vorrunde", true).value();
    const int ch = neu(1, 3, 9).value();
    EXPECT_EQ(service().bezeichnung(rg), "Vorrunde");
    EXPECT_EQ(service().bezeichnung(ch), "");
    // Round robin: 0 to 15 (present entries). Swiss: its field size 9 up to all 20. Unknown draw:
    // 0 to 0.
    const struct { int al_id, min, max; } faelle[] = {{rg, 0, 15}, {ch, 9, 20}, {77, 0, 0}};
    for (const auto& f : faelle) {
        const Auslosungen::Bereich b = service().anzahlBereich(f.al_id);
        EXPECT_EQ(b.min, f.min) << f.al_id;
        EXPECT_EQ(b.max, f.max) << f.al_id;
    }
    // Fewer present ones keep the stored count allowed.
    db().exec("UPDATE anmeldung SET anwesend = 0 WHERE am_id IN (1, 2)");
    EXPECT_EQ(service().anzahlBereich(rg).max, 15);
    EXPECT_TRUE(prompt.empty());
}

TEST_P(AuslosungenTest, DeletionRulesPerKind) {
    // rg gets a group of four, ko a field of eight, and abh is made to depend on ch.
    const int rg = neu(1, 1, 8).value();
    const int ko = neu(1, 2, 8).value();
    const int ch = neu(1, 3, 8).value();
    const int abh = neu(1, 2, 4).value();
    ASSERT_TRUE(Systemfelder(db(), prompt).gruppeNeu(rg, {1, 4, std::nullopt, 1}));
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(ko, kKo8));
    db().exec("UPDATE al_conf SET altyp = :a WHERE al_id = :b", {{":a", ch}, {":b", abh}});
    prompt.answer(Prompt::Answer::Ok); // for the one deletion that gets as far as the question
    const std::pair<int, QString> refusals[] = {
        {rg, "Auslosung kann nicht gelöscht werden, da noch Gruppen bzw. ein KO-Feld vorhanden sind!"},
        {ko, "Auslosung kann nicht gelöscht werden, da noch Gruppen bzw. ein KO-Feld vorhanden sind!"},
        {ch, "Auslosung kann nicht gelöscht werden, da eine andere Auslosung von ihr abhängt!"},
    };
    // Each refusal sets the prompt's last text before any question is asked.
    for (const auto& [al, text] : refusals) {
        EXPECT_FALSE(service().loeschen(al));
        EXPECT_EQ(prompt.lastText(), text);
    }
    // Removing the dependency lets ch reach the next rule.
    db().exec("UPDATE al_conf SET altyp = 0");
    // A Swiss draw: not while active, not with results.
    db().exec("UPDATE al_conf SET al_freigabe = 1 WHERE al_id = :a", {{":a", ch}});
    EXPECT_FALSE(service().loeschen(ch));
    EXPECT_EQ(prompt.lastText(),
              "Auslosung kann nicht gelöscht werden, da sie aktiv ist oder Ergebnisse besitzt!");
    db().exec("UPDATE al_conf SET al_freigabe = 0");
    // 300101001 = spielNr(3, 1, 1, 1): 3*100000000 + 1*100000 + 1*1000 + 1, match 1 of round 1.
    // Status 3 counts as a result, and setting it back to 0 removes it again.
    ergebnis(syf(ch), 300101001, 3);
    EXPECT_FALSE(service().loeschen(ch));
    EXPECT_EQ(prompt.lastText(),
              "Auslosung kann nicht gelöscht werden, da sie aktiv ist oder Ergebnisse besitzt!");
    ergebnis(syf(ch), 300101001, 0);

    // Game control and option rows of ch must go with it, and rg's row (tst_id 2) must stay.
    db().exec("INSERT INTO sb_spielsteuerung (tst_id, al_id, syf_id) VALUES (1, :a, 0)", {{":a", ch}});
    db().exec("INSERT INTO sb_spielsteuerung (tst_id, al_id, syf_id) VALUES (2, :a, 0)", {{":a", rg}});
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id) VALUES (:a, 0, 1)", {{":a", ch}});
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, kn_id) VALUES (:a, 1, 1)", {{":a", ch}});
    EXPECT_TRUE(service().loeschen(ch));
    // The question uses the caption, which begins with a space, hence the double space.
    EXPECT_EQ(prompt.lastText(), "Soll Auslosung  3 Herren A [CH] wirklich gelöscht werden ?");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_conf WHERE al_id = :a", {{":a", ch}}), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_systemfeld WHERE al_id = :a", {{":a", ch}}), 0);
    // What is left is rg's group of four (6 matches, 4 positions) and ko's field of eight (7
    // matches, 8 positions).
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse"),
              6 + 7); // the group's and the knockout field's
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld"), 4 + 8);
    EXPECT_EQ(rows("SELECT tst_id FROM sb_spielsteuerung"), QStringList{"2"});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen"), 0);

    // Cancelled: nothing happens.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(service().loeschen(abh));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_conf WHERE al_id = :a", {{":a", abh}}), 1);
}

TEST_P(AuslosungenTest, ActivationWarnsAboutFreePositionsAndStopsWhileInOperation) {
    const int ko = neu(1, 2, 8).value();
    // Activation still succeeds without positions. The warning is only a notice.
    ASSERT_TRUE(service().aktivieren(ko, true)); // no position at all
    EXPECT_EQ(prompt.texts(),
              QStringList{"Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!"});
    ASSERT_TRUE(service().aktivieren(ko, false));
    ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(ko, kKo8));
    const int f = syf(ko);
    // All eight positions are filled, then position 3 is turned into a bye.
    for (int p = 1; p <= 8; ++p)
        setzen(f, p, p);
    setzen(f, 3, kFreilos);
    int hooks = 0;
    Auslosungen a = service();
    // The hook runs once for each successful activation.
    a.nachAktivierung = [&hooks](int) { ++hooks; };
    ASSERT_TRUE(a.aktivieren(ko, true));
    EXPECT_EQ(prompt.texts().size(), 1); // all positions filled: no second warning
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(rows("SELECT al_freigabe FROM al_conf WHERE al_id = :a", {{":a", ko}}), QStringList{"1"});
    // spielNr(2, kKo8, 1, 2) is round 1, match 2. Activation already gives it its status 1 row
    // with gsp 4 and vsp 3, because of the bye.
    EXPECT_EQ(rows("SELECT status, gsp, vsp FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :s",
                   {{":f", f}, {":s", spielNr(2, kKo8, 1, 2)}}),
              QStringList{"1|4|3"});

    // While in operation, deactivation is refused and al_freigabe stays 1.
    db().exec("UPDATE al_conf SET al_betrieb = 1");
    EXPECT_FALSE(service().aktivieren(ko, false));
    EXPECT_EQ(prompt.lastText(), "Die Auslosung ist IN BETRIEB!");
    EXPECT_EQ(rows("SELECT al_freigabe FROM al_conf WHERE al_id = :a", {{":a", ko}}), QStringList{"1"});
}

TEST_P(AuslosungenTest, ListShowsDrawsOfTheTournamentWithUnplannedCount) {
    const int rg = neu(1, 1, 10, "Vorrunde").value();
    neu(1, 2, 4);
    neu(3, 1, 0);
    ASSERT_TRUE(Systemfelder(db(), prompt).gruppeNeu(rg, {1, 4, std::nullopt, 1}));
    // Only tournament 1's two draws. The group of four leaves 10 - 4 = 6 unplanned, and the
    // knockout without a field has no unplanned value.
    const auto l = service().liste(1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].nichtVerplant, 6);
    EXPECT_EQ(l[0].caption, " 1 Herren A [RG] - Vorrunde");
    EXPECT_FALSE(l[1].nichtVerplant);
    EXPECT_EQ(service().liste(2).size(), 1u);
}

TEST_P(AuslosungenTest, TabButtonsFollowKindAndState) {
    const int rg = neu(1, 1, 10).value();
    const int ko = neu(1, 2, 8).value();
    const int ch = neu(2, 3, 4).value();
    AuslosungTab tab(db(), prompt);
    auto z = *tab.zustand(rg);
    EXPECT_TRUE(z.gruppenkonfiguration && z.spielerAusserKonkurrenz && z.gruppeSpielerLoeschen);
    EXPECT_FALSE(z.koFeldKonfiguration || z.chNaechsteRunde || z.auslosenGruppeInRg);
    EXPECT_TRUE(z.loeschen);
    EXPECT_FALSE(z.mitFeld);
    EXPECT_EQ(z.betrieb, "AUSSER BETRIEB");
    // Groups of four and three, shown as tabs "Gr. 1" and "Gr. 2". With fields the draw can no
    // longer be deleted.
    ASSERT_TRUE(Systemfelder(db(), prompt).gruppeNeu(rg, {1, 4, std::nullopt, 1}));
    ASSERT_TRUE(Systemfelder(db(), prompt).gruppeNeu(rg, {2, 3, std::nullopt, 1}));
    z = *tab.zustand(rg);
    EXPECT_FALSE(z.loeschen);
    EXPECT_TRUE(z.mitFeld && z.bearbeiten);
    EXPECT_EQ(z.tabs, QStringList({"Gr. 1", "Gr. 2"}));
    EXPECT_FALSE(z.platzierungUebernehmen);

    // Active: editing off; both take-over buttons for a singles competition with two round-robin draws.
    neu(1, 1, 4);
    // rg now depends on ko, and the new round-robin draw gives the competition two of them.
    db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1, altyp = :k WHERE al_id = :r",
              {{":k", ko}, {":r", rg}});
    z = *tab.zustand(rg);
    EXPECT_FALSE(z.bearbeiten || z.aktivSchalter);
    EXPECT_TRUE(z.platzierungUebernehmen && z.ergebnisseUebernehmen && z.auslosenGruppeInRg);
    EXPECT_EQ(z.betrieb, "IN BETRIEB");
    EXPECT_EQ(z.abhaengig, " 2 Auslosung Herren A");

    z = *tab.zustand(ko);
    EXPECT_TRUE(z.koFeldKonfiguration && z.koFeldKonfigurationAktiv && z.freilosSetzen);
    // Once ko is active, its field configuration is no longer allowed.
    db().exec("UPDATE al_conf SET al_freigabe = 1 WHERE al_id = :k", {{":k", ko}});
    EXPECT_FALSE(tab.zustand(ko)->koFeldKonfigurationAktiv);
    z = *tab.zustand(ch);
    EXPECT_TRUE(z.chNaechsteRunde && z.chSpielpaarungen && z.spielerSperren && z.mitFeld);
    EXPECT_FALSE(z.gruppenkonfiguration);

    // Dialog ranges: 3 unplanned, a new group 2…3 with number 1…3; group 1 (size 4) 2…7.
    db().exec("UPDATE al_conf SET al_freigabe = 0, al_betrieb = 0");
    // 10 - 4 - 3 = 3 unplanned. A new group gets number 3 and two or three entries.
    auto b = *tab.gruppenBereiche(rg);
    EXPECT_EQ(b.nichtVerplantText, "Nicht verplante Teilnehmer: 3");
    EXPECT_TRUE(b.neuMoeglich);
    EXPECT_EQ(std::tuple(b.nrMax, b.anzahlMin, b.anzahlMax, b.abPlatzMax, b.gruppenMin, b.gruppenMax),
              std::tuple(3, 2, 3, 20, 1, 1));
    // Editing group 1 (size 4): its size may grow by the 3 unplanned to 7.
    b = *tab.gruppenBereiche(rg, 1);
    EXPECT_EQ(std::tuple(b.nrMax, b.anzahlMin, b.anzahlMax, b.systemFest), std::tuple(2, 2, 7, false));
    // A result in group 2 fixes its system: its size may not drop below 3, and 4 matches kRg4, the
    // round robin of four.
    ergebnis(syf(rg, 2), spielNr(1, kRg4, 1, 2));
    b = *tab.gruppenBereiche(rg, 2);
    EXPECT_EQ(std::tuple(b.anzahlMin, b.anzahlMax, b.systemFest), std::tuple(3, 4, true));
    // A knockout draw has no group ranges.
    EXPECT_FALSE(tab.gruppenBereiche(ko));
}

RALIVO_BACKENDS(AuslosungenTest);
