/*
 * Checks the tournament edit functions: creating with default control values, reading back and
 * changing, and the required-field messages of the tournament, class, competition, criterion and
 * hall windows. It also covers context-menu states, the simple delete, the ceiling of the keys and
 * the organiser list. Each helper object is built fresh for every call over the shared database
 * and the fake prompt, so all state lives in those two. Tests read the prompt's last text or its
 * log to see what the user was told.
 */
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Kriterien.h"
#include "tournament/Turniere.h"
#include "tournament/Turnierhallen.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// A valid tournament: name, maximum entry fee, currency, late fee, club id 0 and an empty
// cl_tournament. The required-field cases each change one field of it.
const TurnierDaten kTurnier{"Stadtmeisterschaft", "20,00", "EUR", "2,50", 0, ""};

class TurniereTest : public BackendTest {
  protected:
    Turniere turniere() { return Turniere(db(), prompt); }
    int rows(const QString& table) { return db().count("SELECT COUNT(*) FROM " + table); }
    // Hall 1 with layout 1; layout 1 is the only one a tournament hall may use here.
    void halle() {
        db().exec(
            "INSERT INTO zd_halle (ha_id, ha_lokal1, ha_lokal2) VALUES (1, 'Sporthalle Süd', 'Halle 2')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Einzel 12 Tische')");
    }
};
RALIVO_BACKENDS(TurniereTest);

} // namespace

TEST_P(TurniereTest, NewTournamentGetsTheControlDefaults) {
    TurnierDaten d = kTurnier;
    d.cl_tournament = "TT-4711";
    // Keys are handed out from 1 upward, and no message is shown for a valid tournament.
    EXPECT_EQ(turniere().neu(d), 1);
    EXPECT_EQ(turniere().neu(kTurnier), 2);
    EXPECT_TRUE(prompt.empty());
    // Control defaults written with every new tournament, e.g. tn_spieldauer 3600 and tn_jobclear
    // 30.
    Query q = db().prepare("SELECT tn_abtisch, tn_beginntisch, tn_srz, tn_spieldauer, tn_jobclear, tn_mkl "
                           "FROM turniere WHERE t_id = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.toInt(0), 1);
    EXPECT_EQ(q.toInt(1), 1);
    EXPECT_EQ(q.toInt(2), 0);
    EXPECT_EQ(q.toInt(3), 3600);
    EXPECT_EQ(q.toInt(4), 30);
    EXPECT_EQ(q.toInt(5), 0);
    // lesen returns every field given to neu, cl_tournament included.
    EXPECT_EQ(turniere().lesen(1), d);
}

TEST_P(TurniereTest, ChangeWritesTheFieldsAndReportsAVanishedTournament) {
    ASSERT_EQ(turniere().neu(kTurnier), 1);
    // Club 7 is written first, so the change refers to an existing club.
    db().exec("INSERT INTO verein (v_id, verein) VALUES (7, 'TTC Nord')");
    TurnierDaten d{"Kreismeisterschaft", "15,00", "CHF", "0,00", 7, "X1"};
    EXPECT_TRUE(turniere().aendern(1, d));
    EXPECT_EQ(turniere().lesen(1), d);
    // A tournament that no longer exists is refused with a message naming its number.
    EXPECT_FALSE(turniere().aendern(9, d));
    EXPECT_EQ(prompt.lastText(), "Das Turnier mit der Nummer 9 ist nicht vorhanden.");
}

// Every edit window: a missing required field gives the message with the field's name,
// and nothing is written.
TEST_P(TurniereTest, RequiredFieldsRefuseWithTheirNames) {
    halle();
    ASSERT_EQ(turniere().neu(kTurnier), 1);
    // Class 1 exists, so the competition cases fail on their field and not on a missing class.
    ASSERT_EQ(Klassen(db(), prompt).neu(1, {"Herren", false, 0}), 1);
    const KonkurrenzDaten kn = [] {
        KonkurrenzDaten k;
        k.kn_bez = "Herren A";
        k.kn_abkz = "HA";
        k.stg = "8,00";
        k.typ = 1;
        k.datum = QDate(2025, 5, 3);
        k.zeit = QTime(9, 5);
        return k;
    }();
    struct Case {
        const char* tabelle;
        const char* feld;
        std::function<bool()> aufruf;
    };
    // Each factory copies the valid base, changes one field and reports only whether an id came
    // back. A refusal can therefore come only from that field.
    auto turnier = [this](auto change) {
        return [this, change] {
            TurnierDaten d = kTurnier;
            change(d);
            return turniere().neu(d).has_value();
        };
    };
    auto konkurrenz = [this, kn](auto change) {
        return [this, kn, change] {
            KonkurrenzDaten d = kn;
            change(d);
            return Konkurrenzen(db(), prompt).neu(1, d).has_value();
        };
    };
    // Names of spaces count as missing. Type 0 and 3 are refused, while 1 and 2 are used
    // elsewhere. Criterion level 0 and 7 are refused. With the flag set, neither 0 nor 5 is
    // accepted as the template tournament, and hall layouts 0 and 9 do not exist.
    const std::vector<Case> cases = {
        {"turniere", "Bezeichnung", turnier([](TurnierDaten& d) { d.tur_bez = "  "; })},
        {"turniere", "Max. Startgeld", turnier([](TurnierDaten& d) { d.stgmax.clear(); })},
        {"turniere", "Währung (EUR)", turnier([](TurnierDaten& d) { d.wkz.clear(); })},
        {"turniere", "Nachmeldegebühr", turnier([](TurnierDaten& d) { d.ng = " "; })},
        {"klassen", "Bezeichnung",
         [this] {
             return Klassen(db(), prompt).neu(1, {"", false, 0}).has_value();
         }},
        {"klassen", "Vorgabeturnier",
         [this] {
             return Klassen(db(), prompt).neu(1, {"Vorgabe", true, 0}).has_value();
         }},
        {"klassen", "Vorgabeturnier",
         [this] {
             return Klassen(db(), prompt).neu(1, {"Vorgabe", true, 5}).has_value();
         }},
        {"konkurrenz", "Bezeichnung", konkurrenz([](KonkurrenzDaten& d) { d.kn_bez.clear(); })},
        {"konkurrenz", "Abkürzung", konkurrenz([](KonkurrenzDaten& d) { d.kn_abkz.clear(); })},
        {"konkurrenz", "Startgeld", konkurrenz([](KonkurrenzDaten& d) { d.stg.clear(); })},
        {"konkurrenz", "Konkurrenztyp", konkurrenz([](KonkurrenzDaten& d) { d.typ = 0; })},
        {"konkurrenz", "Konkurrenztyp", konkurrenz([](KonkurrenzDaten& d) { d.typ = 3; })},
        {"kriterium", "Bezeichnung",
         [this] {
             return Kriterien(db(), prompt).neu(1, {" ", 1}).has_value();
         }},
        {"kriterium", "Stufe Gebiet",
         [this] {
             return Kriterien(db(), prompt).neu(1, {"Bezirk", 0}).has_value();
         }},
        {"kriterium", "Stufe Gebiet",
         [this] {
             return Kriterien(db(), prompt).neu(1, {"Bezirk", 7}).has_value();
         }},
        {"tk_turnierhallen", "Bezeichnung",
         [this] { return Turnierhallen(db(), prompt).neu(1, 0).has_value(); }},
        {"tk_turnierhallen", "Bezeichnung",
         [this] { return Turnierhallen(db(), prompt).neu(1, 9).has_value(); }},
    };
    for (const Case& c : cases) {
        const int vorher = rows(c.tabelle);
        EXPECT_FALSE(c.aufruf()) << c.tabelle << ' ' << c.feld;
        EXPECT_EQ(prompt.lastText(), QString("Es ist eine Eingabe im Feld %1 erforderlich.").arg(c.feld))
            << c.tabelle;
        // The refused call leaves the table's row count unchanged.
        EXPECT_EQ(rows(c.tabelle), vorher) << c.tabelle << ' ' << c.feld;
    }
    // The same checks guard a change.
    EXPECT_FALSE(turniere().aendern(1, {"Neu", "", "EUR", "0", 0, ""}));
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Max. Startgeld erforderlich.");
    EXPECT_EQ(turniere().lesen(1), kTurnier);
}

TEST_P(TurniereTest, ContextMenuStates) {
    halle();
    ASSERT_EQ(turniere().neu(kTurnier), 1);
    // The root, id 0, allows only the first two entries.
    const TurnierMenuZustand wurzel{true, true, false, false, false, false};
    EXPECT_EQ(turniere().menuZustand(0), wurzel);
    // An empty tournament allows every entry.
    const TurnierMenuZustand leer{true, true, true, true, true, true};
    EXPECT_EQ(turniere().menuZustand(1), leer);

    // One criterion, one hall or one class each make the tournament non-empty.
    const char* const inhalte[] = {
        "INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)",
        "INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)",
        "INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')",
    };
    const char* const tabellen[] = {"kriterium", "tk_turnierhallen", "klassen"};
    // Each row is removed again after its check, so each kind of content is tested alone. Only
    // loeschen turns off.
    for (int i = 0; i < 3; ++i) {
        db().exec(inhalte[i]);
        TurnierMenuZustand z = leer;
        z.loeschen = false;
        EXPECT_EQ(turniere().menuZustand(1), z) << tabellen[i];
        db().exec(QString("DELETE FROM %1").arg(tabellen[i]));
    }
    EXPECT_EQ(turniere().menuZustand(1), leer);
}

TEST_P(TurniereTest, SimpleDeleteAsksAndOnlyTakesAnEmptyTournament) {
    ASSERT_EQ(turniere().neu(kTurnier), 1);
    ASSERT_EQ(turniere().neu({"Vereinsmeisterschaft", "1", "EUR", "1", 0, ""}), 2);
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.2', 1, 1), "
              "(2, '127.0.0.3', 1, 2)");

    // Cancel refuses after the question, and both tournaments stay.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(turniere().loeschen(1));
    EXPECT_EQ(prompt.lastText(), "Soll Turnier Stadtmeisterschaft wirklich gelöscht werden ?");
    EXPECT_EQ(rows("turniere"), 2);

    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(turniere().loeschen(1));
    EXPECT_FALSE(turniere().vorhanden(1));
    EXPECT_TRUE(turniere().vorhanden(2));
    // The workstation that had it open forgets it; the other keeps its own.
    EXPECT_EQ(db().count("SELECT aktturnier FROM qz_user WHERE user_id = 1"), 0);
    EXPECT_EQ(db().count("SELECT aktturnier FROM qz_user WHERE user_id = 2"), 2);

    // A tournament with a class is not deleted this way; nothing is asked.
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 2, 'Jugend')");
    const size_t gefragt = prompt.log().size();
    EXPECT_FALSE(turniere().loeschen(2));
    EXPECT_EQ(prompt.log().size(), gefragt);
    EXPECT_TRUE(turniere().vorhanden(2));
}

TEST_P(TurniereTest, CeilingOfTheKeysShowsTheMessageAndInsertsNothing) {
    // A tournament at 99999 uses up the keys of turniere. neuMoeglich and neu each show the
    // message, so it appears twice and no row is added.
    db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (99999, 'Letztes')");
    EXPECT_FALSE(turniere().neuMoeglich());
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:turniere erreicht!");
    EXPECT_FALSE(turniere().neu(kTurnier));
    EXPECT_EQ(prompt.texts().count("Max. Anzahl an ID für Tabelle:turniere erreicht!"), 2);
    EXPECT_EQ(rows("turniere"), 1);

    // Halls stop one key earlier: a key of 999 is never handed out, and nothing is said.
    halle();
    // The halls are inserted under tournament 99999, written above.
    const QString th = "INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (:th, 99999, 1)";
    // With 998 taken, the next key would be 999, which halls never hand out; it is refused without
    // a message.
    db().exec(th, {{":th", 998}});
    const size_t gesagt = prompt.log().size();
    Turnierhallen hallen(db(), prompt);
    EXPECT_FALSE(hallen.neuMoeglich());
    EXPECT_FALSE(hallen.neu(99999, 1));
    EXPECT_EQ(prompt.log().size(), gesagt);
    // Only once 999 itself exists does neu name the table. Both halls were inserted directly,
    // hence two rows.
    db().exec(th, {{":th", 999}});
    EXPECT_FALSE(hallen.neu(99999, 1));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:tk_turnierhallen erreicht!");
    EXPECT_EQ(rows("tk_turnierhallen"), 2);
}

TEST_P(TurniereTest, OrganiserLookupNamesClubAndRegion) {
    db().exec("INSERT INTO gebiet (g_id, gebiet) VALUES (1, 'Bezirk Nord')");
    // Inserted out of key order. Club 1's region 0 has no gebiet row.
    db().exec("INSERT INTO verein (v_id, verein, g_id) VALUES (2, 'TTC Zeil', 1), (1, 'SV Au', 0)");
    // The list comes back ordered by v_id. A club with a region gets " - " and the region after
    // its name; one without shows its name alone.
    const auto v = turniere().vereine();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].v_id, 1);
    EXPECT_EQ(v[0].vav, "SV Au");
    EXPECT_EQ(v[1].v_id, 2);
    EXPECT_EQ(v[1].vav, "TTC Zeil - Bezirk Nord");
}
