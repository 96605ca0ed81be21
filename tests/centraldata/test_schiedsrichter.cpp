/*
 * Tests the umpire records of a tournament: choice lists for the dialog, create and change with
 * ordered checks that write nothing on refusal, and delete guarded by matches and a question.
 * Tables and competitions chosen for an umpire are kept as rows in sb_optionen, which create,
 * change and delete keep in step with am_sr. The fixture seeds addresses, halls, layouts with
 * tables, and classes with competitions, per the comment above the class.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/Schiedsrichter.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Tournament 1 uses layout 10 (hall "Zentrum", tables 101 nr 2, 102 nr 1) and layout 11
// (hall "Aula", table 111 nr 1), layout 10 named twice. Tournament 2 uses layout 12
// (table 121). Competitions 1 "Herren", 2 "Damen" in tournament 1, 3 "Jugend" in 2.
// Addresses 1 Meier Eva, 2 Kasse Karl.
class SchiedsrichterTest : public BackendTest {
  protected:
    void SetUp() override {
        // When the base setup skips the backend, nothing is seeded.
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        db().exec("INSERT INTO zd_halle (ha_id, ha_lokal1) VALUES (1, 'Zentrum'), (2, 'Aula')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y) VALUES "
                  "(10, 1, 'Halle A', 5, 5), (11, 2, 'Bühne', 5, 5), (12, 2, 'Keller', 5, 5)");
        db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y) VALUES "
                  "(101, 10, 2, 0, 0), (102, 10, 1, 1, 0), (111, 11, 1, 0, 0), (121, 12, 1, 0, 0)");
        // Layout 10 is linked twice to tournament 1 (th_id 1 and 4), so choice lists must not
        // repeat its tables.
        db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 10), (2, 1, 11), "
                  "(3, 2, 12), (4, 1, 10)");
        db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Offen'), (2, 2, 'Jugend')");
        db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren', 1), "
                  "(2, 1, 'Damen', 1), (3, 2, 'Jugend', 1)");
    }
    // A fresh object per call, all sharing one prompt, so lastText shows the latest message of any
    // call.
    Schiedsrichter sr() { return Schiedsrichter(db(), prompt); }
    int anzahl() { return db().count("SELECT COUNT(*) FROM am_sr"); }
    int optionen() { return db().count("SELECT COUNT(*) FROM sb_optionen"); }
};
RALIVO_BACKENDS(SchiedsrichterTest);

// Renders each choice as "id=text" so whole lists compare in one expectation.
QStringList texte(const std::vector<SchiedsrichterAuswahl>& a) {
    QStringList out;
    for (const auto& e : a)
        out << QString::number(e.id) + "=" + e.text;
    return out;
}

} // namespace

TEST_P(SchiedsrichterTest, ChoicesAreTheTournamentsTablesAndCompetitionsInDialogOrder) {
    // Sorted by hall, then table number: table 102 (nr 1) comes before 101 (nr 2). Each table of
    // the doubly linked layout appears only once.
    EXPECT_EQ(texte(sr().tischAuswahl(1)), (QStringList{"111=1 - Aula - Bühne", "102=1 - Zentrum - Halle A",
                                                        "101=2 - Zentrum - Halle A"}));
    // Competitions come alphabetically, Damen before Herren.
    EXPECT_EQ(texte(sr().konkurrenzAuswahl(1)), (QStringList{"2=Damen", "1=Herren"}));
    EXPECT_EQ(texte(sr().tischAuswahl(2)), QStringList{"121=1 - Aula - Keller"});
    // Tournament 3 has no linked halls, so it has no tables.
    EXPECT_TRUE(sr().tischAuswahl(3).empty());
    EXPECT_EQ(texte(sr().anschriftAuswahl()), (QStringList{"2=Kasse, Karl - Hauptstraße 1, 50667 Bonn",
                                                           "1=Meier, Eva - Hauptstraße 1, 50667 Bonn"}));
}

TEST_P(SchiedsrichterTest, NewUmpireWritesTheRowAndItsOptionsEvenWithAlle) {
    // Fields in order: address 1, table mode 0, competition mode 1, status active, tables 102 and
    // 101, competition 2.
    const SchiedsrichterDaten w{1, 0, 1, 1, {102, 101}, {2}};
    EXPECT_EQ(sr().neu(1, w), 1);
    EXPECT_TRUE(prompt.empty());
    const auto z = sr().lesen(1);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->t_id, 1);
    EXPECT_EQ(z->name, "Meier");
    EXPECT_EQ(z->vorname, "Eva");
    // Tables are read back ascending, whatever order they were given in.
    EXPECT_EQ(z->tische, (std::vector<int>{101, 102}));
    EXPECT_EQ(z->konkurrenzen, std::vector<int>{2});
    // Table mode 0 reads as "Alle", yet the two chosen tables are still stored.
    EXPECT_EQ(z->tischeText(), "Alle");
    EXPECT_EQ(z->konkurrenzText(), "Bestimmte");
    EXPECT_EQ(z->statusText(), "aktiv");
    // Table options have opttyp 2 with zero competition and al_id; the competition option has
    // opttyp 3 with zero table.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen WHERE sr_id = 1 AND opttyp = 2 AND kn_id = 0 "
                         "AND al_id = 0"),
              2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen WHERE sr_id = 1 AND opttyp = 3 AND ts_id = 0 "
                         "AND kn_id = 2"),
              1);
}

TEST_P(SchiedsrichterTest, ChecksComeInTheirOrderAndChangeNothing) {
    // Umpire 2 with address 2 occupies tournament 1 and has no options, so options must stay 0
    // after each refusal.
    ASSERT_EQ(sr().neu(1, {2, 0, 0, 1, {}, {}}), 1);
    struct Fall {
        SchiedsrichterDaten w;
        const char* meldung;
    };
    // Each case passes every check before its own and may hold invalid values after it, e.g. the
    // first case also names table 999 but fails on the address.
    const Fall faelle[] = {
        {{0, 0, 0, 1, {999}, {999}}, "Es ist eine Eingabe im Feld Schiedsrichter erforderlich."},
        {{77, 0, 0, 1, {}, {}}, "Es ist eine Eingabe im Feld Schiedsrichter erforderlich."},
        {{2, 0, 0, 1, {999}, {}}, "Schiedsrichter Karl Kasse ist bei diesem Turnier bereits vorhanden!"},
        {{1, 1, 0, 1, {101, 121}, {999}}, "Tisch 121 gehört zu keiner Sporthalle des Turniers!"},
        {{1, 0, 1, 1, {101}, {1, 3}}, "Konkurrenz 3 gehört nicht zum Turnier!"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        EXPECT_EQ(sr().neu(1, f.w), std::nullopt);
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
        // A refused create writes neither the umpire nor any option.
        EXPECT_EQ(anzahl(), 1);
        EXPECT_EQ(optionen(), 0);
    }
    // The same person may umpire in another tournament.
    EXPECT_EQ(sr().neu(2, {2, 1, 0, 0, {121}, {3}}), 2);
}

TEST_P(SchiedsrichterTest, ChangeRewritesTheOptionsAndKeepsErgId) {
    ASSERT_EQ(sr().neu(1, {1, 1, 1, 1, {101, 111}, {1, 2}}), 1);
    ASSERT_EQ(sr().neu(1, {2, 0, 0, 1, {}, {}}), 2);
    // erg_id is set by hand to show that a change does not reset it.
    db().exec("UPDATE am_sr SET erg_id = 55 WHERE sr_id = 1");
    // Tables 101 and 111 and both competitions are replaced by table 102 alone.
    EXPECT_TRUE(sr().aendern(1, {1, 1, 0, 0, {102}, {}}));
    auto z = sr().lesen(1);
    EXPECT_EQ(z->tische, std::vector<int>{102});
    EXPECT_TRUE(z->konkurrenzen.empty());
    EXPECT_EQ(z->srti, 1);
    EXPECT_EQ(z->srkn, 0);
    EXPECT_EQ(z->status, 0);
    EXPECT_EQ(z->erg_id, 55);
    // Its own address is no duplicate; the other umpire's is.
    EXPECT_FALSE(sr().aendern(1, {2, 1, 0, 0, {}, {}}));
    EXPECT_EQ(prompt.lastText(), "Schiedsrichter Karl Kasse ist bei diesem Turnier bereits vorhanden!");
    EXPECT_EQ(sr().lesen(1)->tische, std::vector<int>{102});
    // A missing id is refused with its own message.
    EXPECT_FALSE(sr().aendern(9, {1, 0, 0, 1, {}, {}}));
    EXPECT_EQ(prompt.lastText(), "Der Datensatz ist nicht mehr vorhanden.");
}

TEST_P(SchiedsrichterTest, DialogLeavesOutEntriesNoLongerOfTheTournament) {
    ASSERT_EQ(sr().neu(1, {1, 1, 1, 1, {101, 111}, {1, 2}}), 1);
    db().exec("DELETE FROM tk_turnierhallen WHERE hab_id = 11");
    db().exec("DELETE FROM konkurrenz WHERE kn_id = 2");
    // The dialog values keep only tables and competitions still linked to the tournament, while
    // lesen still returns every stored table.
    const auto w = sr().dialogWerte(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tische, std::vector<int>{101});
    EXPECT_EQ(w->konkurrenzen, std::vector<int>{1});
    EXPECT_EQ(sr().lesen(1)->tische, (std::vector<int>{101, 111}));
}

TEST_P(SchiedsrichterTest, DeleteIsRefusedWhileAMatchNamesHimWhateverItsStatus) {
    ASSERT_EQ(sr().neu(1, {1, 1, 1, 1, {101}, {1}}), 1);
    ASSERT_EQ(sr().neu(1, {2, 1, 0, 1, {102}, {}}), 2);
    // Finished match with him as registered umpire; a pool umpire with the same number does not count.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, sr_id, sr_typ, status) VALUES (1, 1, 1, 4), (2, 2, 2, 0)");
    EXPECT_FALSE(sr().loeschen(1));
    EXPECT_EQ(prompt.lastText(), "Schiedsrichter kann nicht gelöscht werden, da bei Spiel eingesetzt!");
    EXPECT_EQ(anzahl(), 2);

    // Umpire 2 passes the match check, so the question comes; Cancel keeps the row.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(sr().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Soll Schiedsrichter Karl Kasse wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl(), 2);

    // Between the question and the deletion another workstation calls him to a match.
    prompt.answer(Prompt::Answer::Ok,
                  [&] { db().exec("UPDATE sb_ergebnisse SET sr_typ = 1 WHERE erg_id = 2"); });
    EXPECT_FALSE(sr().loeschen(2));
    EXPECT_EQ(prompt.lastText(), "Schiedsrichter kann nicht gelöscht werden, da bei Spiel eingesetzt!");
    db().exec("UPDATE sb_ergebnisse SET sr_typ = 2 WHERE erg_id = 2");

    prompt.answer(Prompt::Answer::Ok);
    // Deletes the row together with its options; umpire 1's table and competition options stay,
    // two rows in all.
    EXPECT_TRUE(sr().loeschen(2));
    EXPECT_EQ(anzahl(), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen WHERE sr_id = 2"), 0);
    EXPECT_EQ(optionen(), 2);
}

TEST_P(SchiedsrichterTest, SeveralUmpiresAreActivatedAndDeactivatedAtOnce) {
    for (int n = 1; n <= 2; ++n)
        ASSERT_EQ(sr().neu(1, {n, 0, 0, 1, {}, {}}), n);
    zentral::anschrift(db(), 3, "Dritter", "Dora", "Köln");
    ASSERT_EQ(sr().neu(1, {3, 0, 0, 1, {}, {}}), 3);
    // Only umpires 1 and 3 are set inactive; umpire 2 keeps status 1.
    sr().statusSetzen({1, 3}, 0);
    QStringList status;
    for (const auto& z : sr().liste(1))
        status << z.statusText();
    EXPECT_EQ(status, (QStringList{"deaktiv", "aktiv", "deaktiv"}));
    // A second call activates all three at once.
    sr().statusSetzen({1, 2, 3}, 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM am_sr WHERE status = 1"), 3);
}

TEST_P(SchiedsrichterTest, ListOuterJoinsTheAddressAndColoursFollowTheStatus) {
    ASSERT_EQ(sr().neu(1, {1, 0, 0, 1, {}, {}}), 1);
    // Removing the address must not drop the umpire from the list; its name reads empty.
    db().exec("DELETE FROM name WHERE n_id = 1");
    const auto l = sr().liste(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].name, "");
    EXPECT_TRUE(sr().liste(2).empty());

    // Active and not selected: no background, green text.
    const auto aktiv = Schiedsrichter::farbe(1, false);
    EXPECT_FALSE(aktiv.hintergrund);
    EXPECT_EQ(aktiv.schrift, QColor(Qt::green));
    // Selected: red background and white text, here with status 0.
    const auto gewaehlt = Schiedsrichter::farbe(0, true);
    EXPECT_EQ(gewaehlt.hintergrund, QColor(Qt::red));
    EXPECT_EQ(gewaehlt.schrift, QColor(Qt::white));
}

TEST_P(SchiedsrichterTest, KeyCeilingAddsNothing) {
    // The existing id 9999, though in tournament 2, ends new ids for every tournament.
    db().exec("INSERT INTO am_sr (sr_id, t_id, n_id) VALUES (9999, 2, 1)");
    EXPECT_EQ(sr().neu(1, {1, 0, 0, 1, {101}, {}}), std::nullopt);
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:am_sr erreicht!");
    EXPECT_EQ(anzahl(), 1);
    EXPECT_EQ(optionen(), 0);
}
