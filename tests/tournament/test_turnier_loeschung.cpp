/*
 * Checks that deleting a tournament completely removes every row it owns and nothing else. The
 * fixture writes shared central data and a tournament 2, and records every table as sorted text
 * with abbild. It then adds tournament 1 with the same shape, plus workstations that have it open;
 * deleting tournament 1 must bring every table back to that record. The same comparison covers the
 * step texts reported through the status callback, the prompt texts, a refused or unknown
 * tournament, and a failing step whose earlier deletions must be undone. The command-line form is
 * checked the same way.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/TurnierLoeschung.h"

#include <QProcess>
#include <QSqlRecord>
#include <map>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Central data both tournaments share: a club, an address, a hall layout with a table, and
// the template's playing system 2 ("Rangliste 4er").
void zentraleDaten(Db& db) {
    db.exec("INSERT INTO name (n_id, name) VALUES (1, 'Schmidt')");
    db.exec("INSERT INTO verein (v_id, verein, n_id) VALUES (1, 'TTC Zeil', 1)");
    db.exec("INSERT INTO zd_halle (ha_id, ha_lokal1) VALUES (1, 'Sporthalle')");
    db.exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Aufbau')");
    // Two tables exist, so each tournament can occupy one of its own.
    db.exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (1, 1, 1), (2, 1, 2)");
}

// A tournament t with a row in every table that belongs to a tournament; every key of
// tournament t lies in t*100+1 … t*100+9.
void turnier(Db& db, int t) {
    // Keys of tournament t start at b: t=1 gives 101 and 102, and t=2 gives 201 and 202. The two
    // tournaments thus never share a key.
    const int b = t * 100;
    const Binds x = {{":t", t}, {":b1", b + 1}, {":b2", b + 2}};
    auto ins = [&db, &x](const char* sql) { db.exec(QString::fromUtf8(sql), x); };
    // All rows of one tournament are committed together at the end.
    Transaction tx(db);
    // The name becomes "Turnier 1" for t=1, which is why the messages read "Turnier Turnier 1".
    ins("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (:t, 'Turnier ' || CAST(:t AS TEXT), 1)");
    ins("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (:b1, :t, 'Herren')");
    ins("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (:b1, :b1, 'Einzel', 1), "
        "(:b2, :b1, 'Doppel', 2)");
    ins("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (:b1, :t, 'Bezirk', 1)");
    ins("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (:b1, :t, 1)");
    ins("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (:b1, :t, 1, :b1), (:b2, :t, 1, :b2)");
    ins("INSERT INTO amklasse (amk_id, am_id, kn_id, rech_id) VALUES (:b1, :b1, :b1, :b1)");
    // The doubles entry points to pair b1 and to registration b1 as second player.
    ins("INSERT INTO amklasse (amk_id, am_id, kn_id, amd_id, am_id2) VALUES (:b2, :b2, :b2, :b1, :b1)");
    ins("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (:b1, :b2, :b2, :b1)");
    // A pair still without its entry rows.
    ins("INSERT INTO amdoppel (amd_id, kn_id, am_id1) VALUES (:b2, :b2, :b1)");
    ins("INSERT INTO amkriterium (amr_id, am_id, stufe, kr_wert) VALUES (:b1, :b1, 1, 'Nord')");
    ins("INSERT INTO ambuchung (rech_id, sollsum, status) VALUES (:b1, '8,00', 2)");
    ins("INSERT INTO rechklasse (v_id, user_id, am_id, kn_id) VALUES (1, 1, :b1, :b1)");
    ins("INSERT INTO rechdaten (rech_id, user_id, v_id, spieler) VALUES (:b1, 1, 1, 'Schmidt, Max')");
    ins("INSERT INTO am_sr (sr_id, t_id, n_id, erg_id) VALUES (:b1, :t, 1, :b1)");
    ins("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ) VALUES (:b1, :b1, 'Vorrunde', 1), "
        "(:b2, :b2, 'Doppel', 1)");
    ins("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (:b1, :b1, 1, 4, 2), "
        "(:b2, :b2, 1, 4, 2)");
    ins("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (:b1, :b1, 1, :b1)");
    // ts_id is t, the same table this tournament occupies in sb_tischbelegung below.
    ins("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp1, sp2, ts_id, sr_id, status) "
        "VALUES (:b1, :b1, :b1, 111111, :t, :b1, 22)");
    // Each tournament at a table of its own: a table holds one match.
    ins("INSERT INTO sb_tischbelegung (ts_id, erg_id, syf_id, kn_id, typ, amid11) VALUES (:t, :b1, :b1, :b1, "
        "1, :b1)");
    ins("INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id) VALUES (:b1, :b2, :b1, :b1, :b1)");
    ins("INSERT INTO sb_tabellen (tb_id, syf_id, al_id, platz, starter) VALUES (:b1, :b1, :b1, 1, "
        "'Schmidt')");
    // Options of a draw, and the tables a restricted umpire may serve (keyed by the umpire).
    ins("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (:b1, 0, 1, 0, 0), (0, 2, 1, 0, "
        ":b1)");
    ins("INSERT INTO sb_spielsteuerung (tst_id, t_id, al_id, syf_id, erg_id, ts_id) "
        "VALUES (:b1, :t, :b1, :b1, :b1, 1), (:b2, :t, 0, 0, 0, 0)");
    ins("INSERT INTO sb_jobsteuerung (job_id, user_id, t_id, erg_id, angelegt) "
        "VALUES (:b1, 1, :t, :b1, '2026-12-13 10:00:00')");
    tx.commit();
}

// Every table's rows as sorted text, to compare whole databases.
using Abbild = std::map<QString, QStringList>;
// Returns one entry per schema table, except those listed in ohne, holding that table's rows as
// text.
Abbild abbild(Db& db, const QStringList& ohne = {}) {
    Abbild out;
    for (const TableDef& t : Schema::tables()) {
        // Excluded tables are left out of the map entirely, not stored as empty lists.
        if (ohne.contains(t.name))
            continue;
        // The table name is quoted through the backend's dialect.
        Query q = db.prepare("SELECT * FROM " + Dialect::quote(t.name));
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.raw().record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join('|');
        }
        // Sorting makes the comparison independent of the order the backend returns the rows in.
        rows.sort();
        out[t.name] = rows;
    }
    return out;
}

// The 21 step texts in the order the deletion runs them; "Optionen" is step 8.
const QStringList kTexte = {
    "Löschung: Spielsteuerung",
    "Löschung: Tischbelegung",
    "Löschung: Ergebnisse",
    "Löschung: Starterfeld",
    "Löschung: SR-Pool",
    "Löschung: Tabellen",
    "Löschung: Systemfeld",
    "Löschung: Optionen",
    "Löschung: Auslosung Konfiguration",
    "Löschung: Buchungen",
    "Löschung: Anmeldung Doppel",
    "Löschung: Anmeldung Kriterium",
    "Löschung: Anmeldung Klasse",
    "Löschung: Anmeldung Schiedsrichter",
    "Löschung: Konkurrenz",
    "Löschung: Jobsteuerung",
    "Löschung: Klassen",
    "Löschung: Kriterium",
    "Löschung: Anmeldung",
    "Löschung: Tunier Sporthallen",
    "Löschung: Turnier Konfiguration",
};

// Tournament 2 (with the central data) is recorded before tournament 1 is added, so
// deleting tournament 1 must bring every table back to exactly that record.
class LoeschungTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentraleDaten(db());
        turnier(db(), 2);
        // qz_user is left out because its rows are added only after this record and the deletion
        // changes them. aktturnier checks it instead.
        ohneTurnier1 = abbild(db(), {"qz_user"});
        turnier(db(), 1);
        // Users 1 and 3 have tournament 1 open, user 3 with status 0; user 2 has tournament 2
        // open.
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.2', 1, 1), "
                  "(2, '127.0.0.3', 1, 2), (3, '127.0.0.4', 0, 1)");
        // The full record, qz_user included, for tests in which nothing may change.
        mitTurnier1 = abbild(db());
    }
    int aktturnier(int user) {
        // count yields the value of the first cell, here the user's current tournament.
        return db().count("SELECT aktturnier FROM qz_user WHERE user_id = :u", {{":u", user}});
    }

    Abbild ohneTurnier1;
    Abbild mitTurnier1;
    QStringList status;
    TurnierLoeschung::Status mitschreiben() {
        // The callback appends every text the deletion reports, in order, to status.
        return [this](const QString& s) { status << s; };
    }
};
RALIVO_BACKENDS(LoeschungTest);

} // namespace

// Otherwise a table the deletion forgets could go unnoticed.
TEST_P(LoeschungTest, FixtureFillsEveryTableOfATournament) {
    // Each listed table must hold twice as many rows once tournament 1 is added. That holds only
    // if tournament 1 wrote as many rows there as tournament 2 did.
    for (const char* t : {"turniere",
                          "klassen",
                          "konkurrenz",
                          "kriterium",
                          "tk_turnierhallen",
                          "anmeldung",
                          "amklasse",
                          "amdoppel",
                          "amkriterium",
                          "ambuchung",
                          "rechklasse",
                          "rechdaten",
                          "am_sr",
                          "al_conf",
                          "al_systemfeld",
                          "al_starterfeld",
                          "sb_ergebnisse",
                          "sb_tischbelegung",
                          "sb_srpool",
                          "sb_tabellen",
                          "sb_optionen",
                          "sb_spielsteuerung",
                          "sb_jobsteuerung"})
        EXPECT_EQ(mitTurnier1[t].size(), 2 * ohneTurnier1[t].size()) << t;
}

TEST_P(LoeschungTest, CompleteDeletionLeavesOnlyTheOtherTournament) {
    // The texts the class announces must be the same list, in the same order, as the ones reported
    // below.
    EXPECT_EQ(TurnierLoeschung::schrittTexte(), kTexte);
    prompt.answer(Prompt::Answer::Yes);
    // The Yes answer goes to the question; the second prompt text is the completion message.
    EXPECT_TRUE(TurnierLoeschung(db(), prompt).komplettLoeschen(1, 1, mitschreiben()));
    EXPECT_EQ(prompt.texts(), QStringList({"Soll Turnier Turnier 1 komplett gelöscht werden ?",
                                           "Das Turnier Turnier 1 wurde komplett gelöscht!"}));
    // One empty text follows the last step.
    EXPECT_EQ(status, kTexte + QStringList{QString()});

    const Abbild danach = abbild(db(), {"qz_user"});
    // Every table except qz_user equals the record taken before tournament 1 existed. Tournament
    // 2's rows and the central data are therefore all still present.
    for (const auto& [table, rows] : ohneTurnier1)
        EXPECT_EQ(danach.at(table), rows) << table.toStdString();
    // This workstation and any other that had it open have no current tournament any more.
    EXPECT_EQ(aktturnier(1), 0);
    EXPECT_EQ(aktturnier(2), 2);
    // User 3 is cleared as well, although its status is 0.
    EXPECT_EQ(aktturnier(3), 0);
}

TEST_P(LoeschungTest, NoMeansNothingHappens) {
    prompt.answer(Prompt::Answer::No);
    // No ends the call before any step runs, so no text is reported and the full record, qz_user
    // included, is unchanged.
    EXPECT_FALSE(TurnierLoeschung(db(), prompt).komplettLoeschen(1, 1, mitschreiben()));
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(abbild(db()), mitTurnier1);

    // An unknown tournament is refused with a message of its own.
    EXPECT_FALSE(TurnierLoeschung(db(), prompt).komplettLoeschen(7, 1, mitschreiben()));
    EXPECT_EQ(prompt.lastText(), "Das Turnier mit der Nummer 7 ist nicht vorhanden.");
}

TEST_P(LoeschungTest, FailingStepDeletesNothingAndIsNamed) {
    // Step 8 cannot run without its table; steps 1 to 7 have already deleted rows by then.
    db().exec("DROP TABLE sb_optionen");
    // loeschen, unlike komplettLoeschen, asks no question, so the single prompt entry checked
    // below is the error.
    EXPECT_FALSE(TurnierLoeschung(db(), prompt).loeschen(1, 1, mitschreiben()));
    // Step 8's text is reported before the step fails, followed by the closing empty text.
    EXPECT_EQ(status, kTexte.mid(0, 8) + QStringList{QString()});
    ASSERT_EQ(prompt.log().size(), 1u);
    EXPECT_EQ(prompt.log()[0].kind, "error");
    const QString kopf =
        "Löschung: Optionen ist fehlgeschlagen, das Turnier Turnier 1 wurde nicht gelöscht.\n";
    ASSERT_TRUE(prompt.lastText().startsWith(kopf)) << prompt.lastText().toStdString();
    // Below the headline the driver's own words name the table that failed.
    const QString treiber =
        !isPg() ? "no such table: sb_optionen" : "relation \"sb_optionen\" does not exist";
    EXPECT_TRUE(prompt.lastText().mid(kopf.size()).contains(treiber)) << prompt.lastText().toStdString();

    Abbild vorher = mitTurnier1;
    vorher.erase("sb_optionen");
    // Apart from the dropped table, the database equals the record with tournament 1 present. The
    // rows deleted by steps 1 to 7 are therefore back, so the steps are undone together.
    EXPECT_EQ(abbild(db(), {"sb_optionen"}), vorher);
}

TEST_P(LoeschungTest, CommandLineListsTheStepsAndTheMessage) {
    QProcess p;
    // The command line asks nothing. It prints each step text and then the completion message; the
    // closing empty text is not printed.
    p.start(binDir() + "/ralivo-cli", {"tournament-delete", database().url(), "1"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              (kTexte + QStringList{"Das Turnier Turnier 1 wurde komplett gelöscht!"}).join('\n') + '\n');
    const Abbild danach = abbild(db(), {"qz_user"});
    for (const auto& [table, rows] : ohneTurnier1)
        EXPECT_EQ(danach.at(table), rows) << table.toStdString();

    // A second run finds tournament 1 gone: exit code 1, empty standard output and the message on
    // standard error.
    p.start(binDir() + "/ralivo-cli", {"tournament-delete", database().url(), "1"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).trimmed(),
              "Das Turnier mit der Nummer 1 ist nicht vorhanden.");
}
