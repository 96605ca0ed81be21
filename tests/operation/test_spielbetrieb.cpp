/*
 * Tests the match-day operations of Spielbetrieb and its command-line front end against a seeded
 * tournament database, on each backend. The fixture builds three released draws that are in
 * operation, an umpire pool entry, a registered umpire and three workstations. Every Spielbetrieb
 * it creates shares the same database, prompt and fixed clock. Tests drive a match into a status
 * with inStatus, run an operation, then compare snapshots from stand and check the table rule in
 * belegungStimmt. Refused operations must leave the snapshot unchanged, and a fault injected after
 * any statement must roll everything back.
 */
#include "draw/DrawFixture.h"

#include "core/Clock.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Upgrade.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/FStat.h"
#include "draw/Systemfelder.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spielstatus.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Clock whose time the tests set themselves, so start times, durations and job timestamps come out
// as exact strings.
class FesteUhr : public Clock {
  public:
    // Public so a test can move time on: adding 1234 seconds before saving gives a stored duration
    // of 1234.
    QDateTime jetzt = QDateTime(QDate(2026, 5, 1), QTime(10, 30, 0));
    QDateTime now() const override { return jetzt; }
};

// A round robin of four singles players (1…4), one of four doubles pairs (1…4) and a
// knockout of eight singles players (5…12), all released and in operation. Tables 1…3
// belong to the tournament; player 9 waits in the umpire pool, umpire 1 is registered.
class SpielbetriebTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The base setup may skip this backend; then nothing is seeded and the test body must not
        // run.
        if (IsSkipped())
            return;
        // Group fields get entries 1…4 at positions 1…4, and the knockout gets entries 5…12, so
        // knockout positions 1 and 2 hold players 5 and 6.
        m_rg = feld(1, 1, kRg4, {1, 2, 3, 4});
        m_dp = feld(2, 1, kRg4, {1, 2, 3, 4});
        m_ko = feld(1, 2, kKo8, {5, 6, 7, 8, 9, 10, 11, 12});
        // The pool entry for player 9 starts at status 0; calling a match with it turns it to 1.
        db().exec(
            "INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) VALUES (1, 9, 0, 1, 0, 0)");
        db().exec(
            "INSERT INTO am_sr (sr_id, t_id, n_id, status, srti, srkn, erg_id) VALUES (1, 1, 1, 1, 0, 0, 0)");
        // Workstations 1 and 2 have status 1 and workstation 3 has status 0; the tests expect jobs
        // only for workstation 2 and expect workstation 3 to be refused as not active.
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.11', 1, 1)");
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (2, '127.0.0.12', 1, 1)");
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (3, '127.0.0.13', 0, 1)");
    }

    // Creates a draw, builds its system field as a group (typ 1) or a knockout, and places each
    // entry at position i+1. value() throws if the draw could not be created, which ends the test.
    // Returns the system field id, not the draw id; al() maps it back.
    int feld(int kn_id, int typ, int sy_id, const std::vector<int>& eintraege) {
        AuslosungDaten d;
        d.kn_id = kn_id;
        d.sy_typ = typ;
        d.alanz = static_cast<int>(eintraege.size());
        const int al = Auslosungen(db(), prompt).neu(d).value();
        if (typ == 1)
            EXPECT_TRUE(
                Systemfelder(db(), prompt).gruppeNeu(al, {1, static_cast<int>(eintraege.size()), sy_id, 1}));
        else
            EXPECT_TRUE(Systemfelder(db(), prompt).koFeld(al, sy_id));
        const int f = syf(al);
        for (size_t i = 0; i < eintraege.size(); ++i)
            setzen(f, static_cast<int>(i) + 1, eintraege[i]);
        // Sets the release and operation flags by SQL instead of betriebEin, so this step creates
        // no control commands or jobs.
        db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1, gse = 3 WHERE al_id = :a",
                  {{":a", al}});
        return f;
    }
    int al(int syf_id) {
        return db().scalar("SELECT al_id FROM al_systemfeld WHERE syf_id = :f", {{":f", syf_id}}).toInt();
    }
    // Finds a match by the positions of its two sides in the field; toInt() yields 0 when there is
    // no such pairing.
    int erg(int syf_id, int sp1, int sp2) {
        return db()
            .scalar("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND sp1 = :a AND sp2 = :b",
                    {{":f", syf_id}, {":a", sp1}, {":b", sp2}})
            .toInt();
    }
    // A fresh Spielbetrieb per call; user is the workstation it acts for, 1 unless a test asks for
    // another.
    Spielbetrieb betrieb(int user = 1) { return Spielbetrieb(db(), prompt, uhr, user); }

    // Brings match e into a status the way the day does, side tables included.
    void inStatus(int e, int status) {
        auto b = betrieb();
        switch (status) {
        case 22:
            // Table 1, pool player 9; the last argument 0 names a pool umpire, while the other
            // tests use 1 for a registered umpire.
            ASSERT_TRUE(b.ansetzen(e, 1, 9, 0));
            break;
        case 2:
            ASSERT_TRUE(b.ansetzen(e, 1, 9, 0));
            ASSERT_TRUE(b.durchfuehren(e));
            break;
        case 3:
            // Status 3 comes from a real start, so the table stays occupied; then only the status
            // and one set are written.
            inStatus(e, 2);
            db().exec("UPDATE sb_ergebnisse SET status = 3, sg = 1 WHERE erg_id = :e", {{":e", e}});
            break;
        case 4:
            // Written directly, because a finished match holds no table and so needs no side rows.
            db().exec("UPDATE sb_ergebnisse SET status = 4, sg = 3, gsp = sp1, vsp = sp2 WHERE erg_id = :e",
                      {{":e", e}});
            break;
        case 33:
            // A lock held by workstation 7, which none of the fixture's Spielbetrieb objects acts
            // for.
            db().exec("UPDATE sb_ergebnisse SET status = 33, user_id = 7 WHERE erg_id = :e", {{":e", e}});
            break;
        default:
            // Statuses such as 0, 1 and 5 change only the status column.
            db().exec("UPDATE sb_ergebnisse SET status = :s WHERE erg_id = :e", {{":s", status}, {":e", e}});
        }
    }

    // Everything an operation may touch.
    QStringList stand() {
        // One string list over every table an operation might write, compared whole before and
        // after.
        QStringList s;
        s << rows(
            "SELECT erg_id, sp1, sp2, status, ts_id, sr_id, sr_typ, user_id, spielbeginn, spieldauer, speak, "
            "sg, sv, gsp, vsp FROM sb_ergebnisse ORDER BY erg_id");
        s << rows(
            "SELECT ts_id, erg_id, amid11, amid12, amid21, amid22, spn1, spn2 FROM sb_tischbelegung ORDER BY "
            "erg_id");
        s << rows("SELECT srp_id, am_id, erg_id, status FROM sb_srpool ORDER BY srp_id");
        s << rows("SELECT sr_id, erg_id FROM am_sr ORDER BY sr_id");
        s << rows("SELECT ts_id, ti_sperre FROM zd_tische ORDER BY ts_id");
        s << rows("SELECT amk_id, fstat FROM amklasse ORDER BY amk_id");
        s << rows("SELECT tst_id, al_id, erg_id, aktiv FROM sb_spielsteuerung ORDER BY tst_id");
        s << rows("SELECT job_id, user_id, aktion_id FROM sb_jobsteuerung ORDER BY job_id");
        s << rows("SELECT al_id, al_betrieb FROM al_conf ORDER BY al_id");
        return s;
    }

    // A called match holds exactly one table, a running or partial one at most one (result
    // entry reaches them from 0 and 4 without a table), the others none.
    void belegungStimmt() {
        // For 22 the count must be 1. For 2, 3 and 33 the CASE yields the count itself, so the
        // first query passes them whatever it is. Every other status must have no row. The second
        // query finds any table that holds two matches.
        EXPECT_TRUE(
            rows(
                "SELECT e.erg_id FROM sb_ergebnisse e WHERE "
                "(SELECT COUNT(*) FROM sb_tischbelegung b WHERE b.erg_id = e.erg_id) <> "
                "CASE WHEN e.status = 22 THEN 1 WHEN e.status IN (2, 3) THEN "
                "(SELECT COUNT(*) FROM sb_tischbelegung b WHERE b.erg_id = e.erg_id) "
                "WHEN e.status = 33 THEN (SELECT COUNT(*) FROM sb_tischbelegung b WHERE b.erg_id = e.erg_id) "
                "ELSE 0 END")
                .isEmpty());
        EXPECT_TRUE(rows("SELECT ts_id FROM sb_tischbelegung GROUP BY ts_id HAVING COUNT(*) > 1").isEmpty());
    }

    FesteUhr uhr;
    // System field ids of the singles group, the doubles group and the knockout.
    int m_rg = 0, m_dp = 0, m_ko = 0;
};

} // namespace

TEST_P(SpielbetriebTest, EachOperationChangesOnlyTheStatusesItIsMadeFor) {
    // One operation: the statuses it accepts, the status it leaves behind, and a call that reports
    // whether it succeeded.
    struct Fall {
        const char* name;
        std::vector<int> erlaubt;
        int danach; // -1: status unchanged
        std::function<bool(Spielbetrieb&, int)> op;
    };
    const std::vector<Fall> faelle = {
        {"ansetzen", {0}, 22, [](Spielbetrieb& b, int e) { return b.ansetzen(e, 2, 1, 1); }},
        {"durchfuehren", {22}, 2, [](Spielbetrieb& b, int e) { return b.durchfuehren(e); }},
        {"zurueck", {2}, 22, [](Spielbetrieb& b, int e) { return b.zurueck(e); }},
        {"stornieren", {22}, 0, [](Spielbetrieb& b, int e) { return b.stornieren(e); }},
        {"tischVerlegen", {22}, 22, [](Spielbetrieb& b, int e) { return b.tischVerlegen(e, 3); }},
        {"srAendern", {22, 2, 3}, -1, [](Spielbetrieb& b, int e) { return b.srAendern(e, 1, 1); }},
        {"ergebnisZuruecksetzen",
         {0, 2, 3, 4, 5, 22},
         0,
         [](Spielbetrieb& b, int e) { return b.ergebnisZuruecksetzen(e); }},
        {"sperren", {0, 2, 3, 4, 22}, 33, [](Spielbetrieb& b, int e) { return b.sperren(e).has_value(); }},
    };
    // Every operation is tried from each of eight statuses in turn.
    for (const Fall& f : faelle)
        for (const int status : {0, 1, 2, 3, 4, 5, 22, 33}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(status));
            // Each case starts from a blank match day: no table occupied, every match at 0, the
            // pool free.
            db().exec("DELETE FROM sb_tischbelegung");
            db().exec("UPDATE sb_ergebnisse SET status = 0, ts_id = 0, sr_id = 0, sr_typ = 0, user_id = 0, "
                      "spielbeginn = '', sg = 0, gsp = 0, vsp = 0");
            db().exec("UPDATE sb_srpool SET status = 0");
            const int e = erg(m_rg, 1, 2);
            inStatus(e, status);
            const bool erlaubt = std::count(f.erlaubt.begin(), f.erlaubt.end(), status) > 0;
            // A lock already held by workstation 7 makes sperren ask about taking it over;
            // answering No turns the call into the refusal the table expects for 33.
            if (status == 33 && std::string(f.name) == "sperren")
                prompt.answer(Prompt::Answer::No);
            const QStringList vorher = stand();
            auto b = betrieb();
            EXPECT_EQ(f.op(b, e), erlaubt);
            if (!erlaubt) {
                // A refusal must leave every table of the snapshot as it was.
                EXPECT_EQ(stand(), vorher);
                continue;
            }
            const int jetzt =
                db().scalar("SELECT status FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}).toInt();
            // danach -1 means the operation keeps the status it found.
            EXPECT_EQ(jetzt, f.danach < 0 ? status : f.danach);
            belegungStimmt();
        }
    // ergebnisZuruecksetzen is refused only from statuses 1 and 33, each time with this text, so
    // it appears exactly twice and no other refusal may show it.
    const QStringList texte = prompt.texts();
    EXPECT_EQ(texte.count("Das Ergebnis von Spiel " + QString::number(erg(m_rg, 1, 2)) +
                          " kann nicht zurückgesetzt werden!"),
              2);
}

// Runs each operation with a fault armed after statement 1, 2, … until a run completes, checking
// after every fault that nothing changed.
TEST_P(SpielbetriebTest, AFaultAfterAnyStatementLeavesEverythingAsItWas) {
    struct Fall {
        const char* name;
        int status; // the match's status before
        std::function<bool(Spielbetrieb&, int)> op;
    };
    // A three-to-one result for speichern on a match locked from running.
    Ergebnis drei;
    drei.sg = 3;
    drei.sv = 1;
    const std::vector<Fall> faelle = {
        {"ansetzen", 0, [](Spielbetrieb& b, int e) { return b.ansetzen(e, 2, 1, 1); }},
        {"durchfuehren", 22, [](Spielbetrieb& b, int e) { return b.durchfuehren(e); }},
        {"zurueck", 2, [](Spielbetrieb& b, int e) { return b.zurueck(e); }},
        {"stornieren", 22, [](Spielbetrieb& b, int e) { return b.stornieren(e); }},
        {"tischVerlegen", 22, [](Spielbetrieb& b, int e) { return b.tischVerlegen(e, 3); }},
        {"srAendern", 2, [](Spielbetrieb& b, int e) { return b.srAendern(e, 1, 1); }},
        {"ergebnisZuruecksetzen", 4, [](Spielbetrieb& b, int e) { return b.ergebnisZuruecksetzen(e); }},
        {"alleErgebnisseZuruecksetzen", 4,
         [this](Spielbetrieb& b, int) { return b.alleErgebnisseZuruecksetzen(m_rg); }},
        {"sperren", 2, [](Spielbetrieb& b, int e) { return b.sperren(e).has_value(); }},
        {"sperreAufheben", 33, [](Spielbetrieb& b, int e) { return b.sperreAufheben(e, 22); }},
        {"speichern", 33, [drei](Spielbetrieb& b, int e) { return b.speichern(e, 2, drei).has_value(); }},
        {"betriebAus", 22, [this](Spielbetrieb& b, int) { return b.betriebAus(al(m_rg)); }},
        {"betriebEin", 0, [this](Spielbetrieb& b, int) { return b.betriebEin(al(m_rg)); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        db().exec("DELETE FROM sb_tischbelegung");
        db().exec("UPDATE sb_ergebnisse SET status = 0, ts_id = 0, sr_id = 0, sr_typ = 0, user_id = 0, "
                  "spielbeginn = '', sg = 0, sv = 0, gsp = 0, vsp = 0");
        db().exec("UPDATE sb_srpool SET status = 0");
        db().exec("UPDATE al_conf SET al_betrieb = 1");
        const int e = erg(m_rg, 1, 2);
        if (f.status == 33) {
            // The lock must come from sperren on a running match, so the row holds a real lock by
            // workstation 1 together with a table.
            inStatus(e, 2);
            ASSERT_TRUE(betrieb().sperren(e).has_value());
        } else {
            inStatus(e, f.status);
        }
        // betriebEin needs the draw out of operation first; every other case needs it in
        // operation.
        if (std::string(f.name) == "betriebEin")
            db().exec("UPDATE al_conf SET al_betrieb = 0");
        // n is the statement after which the fault fires; it rises until a run ends before
        // reaching it.
        int n = 1;
        for (;; ++n) {
            const QStringList vorher = stand();
            Fehlerprobe::nachAnweisung(n);
            bool ok = false;
            // A fired fault may surface as a DbError or as a false return; either is accepted as
            // long as nothing changed.
            try {
                auto b = betrieb();
                ok = f.op(b, e);
            } catch (const DbError&) {
            }
            const bool ausgeloest = Fehlerprobe::ausgeloest();
            Fehlerprobe::nachAnweisung(0);
            // If the fault never fired, the operation ran fewer than n statements and must have
            // succeeded on this run.
            if (!ausgeloest) {
                EXPECT_TRUE(ok);
                break;
            }
            // Any fired fault must roll back everything, side tables included.
            ASSERT_EQ(stand(), vorher) << "Fehler nach Anweisung " << n;
        }
        // n above 1 proves the first run hit its fault, so each operation executes at least one
        // statement.
        EXPECT_GT(n, 1);
    }
}

TEST_P(SpielbetriebTest, CallStartBackCancelKeepTablesAndUmpiresInStep) {
    const int e = erg(m_dp, 1, 2);
    auto b = betrieb();
    // Calling the doubles match at table 2 with pool player 9 fills the occupancy with all four
    // players, both pair names, typ 2 and class 2, and marks the pool entry busy.
    ASSERT_TRUE(b.ansetzen(e, 2, 9, 0));
    EXPECT_EQ(
        rows("SELECT ts_id, amid11, amid12, amid21, amid22, spn1, spn2, typ, kn_id FROM sb_tischbelegung"),
        QStringList{"2|1|2|3|4|Adler, V. - Bauer, V.|Christ, V. - Dorn, V.|2|2"});
    EXPECT_EQ(rows("SELECT status FROM sb_srpool WHERE am_id = 9"), QStringList{"1"});
    // The table is taken: nobody else gets it.
    EXPECT_FALSE(b.ansetzen(erg(m_dp, 3, 4), 2, 0, 0));
    // Moving a match to the table it already holds is refused as well.
    EXPECT_FALSE(b.tischVerlegen(e, 2));

    // With turopt 128 on the draw, starting sets speak to 1, and spielbeginn is the fixed clock's
    // time.
    db().exec("UPDATE al_conf SET turopt = 128 WHERE al_id = :a", {{":a", al(m_dp)}});
    ASSERT_TRUE(b.durchfuehren(e));
    EXPECT_EQ(rows("SELECT status, spielbeginn, speak FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
              QStringList{"2|2026-05-01 10:30:00|1"});
    // ti_sperre 2 on the match's table is cleared to 0 by zurueck, together with the start time,
    // speak and duration.
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 2");
    ASSERT_TRUE(b.zurueck(e));
    EXPECT_EQ(rows("SELECT status, spielbeginn, speak, spieldauer FROM sb_ergebnisse WHERE erg_id = :e",
                   {{":e", e}}),
              QStringList{"22||0|0"});
    EXPECT_EQ(rows("SELECT ti_sperre FROM zd_tische WHERE ts_id = 2"), QStringList{"0"});

    // Cancelled, the match goes back to its planned table, and the umpire is free again.
    db().exec("UPDATE sb_ergebnisse SET ts_idplan = 3 WHERE erg_id = :e", {{":e", e}});
    // The match returns to ts_idplan 3, loses its umpire and frees pool player 9.
    ASSERT_TRUE(b.stornieren(e));
    EXPECT_EQ(rows("SELECT status, ts_id, sr_id, sr_typ FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
              QStringList{"0|3|0|0"});
    EXPECT_EQ(rows("SELECT status FROM sb_srpool WHERE am_id = 9"), QStringList{"0"});
    EXPECT_TRUE(rows("SELECT * FROM sb_tischbelegung").isEmpty());

    // A registered umpire is marked with his match; none needed leaves the match without one.
    ASSERT_TRUE(b.ansetzen(e, 1, 1, 1));
    EXPECT_EQ(rows("SELECT erg_id FROM am_sr WHERE sr_id = 1"), QStringList{QString::number(e)});
    const int e2 = erg(m_dp, 3, 4);
    // kFreilos as the umpire leaves sr_id and sr_typ at 0.
    ASSERT_TRUE(b.ansetzen(e2, 2, kFreilos, 0));
    EXPECT_EQ(rows("SELECT sr_id, sr_typ FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e2}}),
              QStringList{"0|0"});
    // A locked table takes no new match.
    db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = 3");
    EXPECT_FALSE(b.ansetzen(erg(m_rg, 1, 2), 3, 0, 0));
    // None of the refusals above writes a prompt text.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(SpielbetriebTest, SavingDecidesTheStatusAsTheSetsSay) {
    struct Fall {
        int feld; // 0 group, 1 knockout
        // vorher is the status before locking, status is the one speichern must return, and gsp is
        // the expected winning side (0 for none).
        int vorher, sg, sv, sieger, status, gsp;
    };
    // Best of five (three winning sets).
    const std::vector<Fall> faelle = {
        {0, 22, 3, 1, 0, 4, 1},  {0, 2, 1, 3, 0, 4, 2}, {0, 2, 2, 1, 0, 3, 0},  {0, 0, 0, 0, 0, 0, 0},
        {0, 22, 0, 0, 0, 22, 0}, {0, 2, 0, 0, 0, 2, 0}, {0, 3, 0, 0, 0, 2, 0},  {0, 4, 0, 0, 0, 2, 0},
        {1, 22, 0, 0, 2, 4, 2},  {1, 2, 3, 2, 0, 4, 1}, {1, 22, 1, 0, 2, 3, 0},
    };
    // 3:1 or 1:3 finishes (4), with gsp the side that won three sets; 2:1 is partial (3); 0:0
    // keeps 0, 22 and 2, while 3 and 4 fall back to 2. In the knockout, sieger 2 alone finishes
    // with gsp 2, but a partial 1:0 stays 3 and ignores sieger.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString("%1 %2 %3:%4").arg(f.feld).arg(f.vorher).arg(f.sg).arg(f.sv).toStdString());
        db().exec("DELETE FROM sb_tischbelegung");
        // Pool rows added by earlier cases are removed; the seeded row 1 stays.
        db().exec("DELETE FROM sb_srpool WHERE srp_id > 1");
        db().exec("UPDATE sb_ergebnisse SET status = 0, ts_id = 0, sr_id = 0, user_id = 0, spielbeginn = '', "
                  "sg = 0, sv = 0, gsp = 0, vsp = 0");
        const int e = f.feld == 0 ? erg(m_rg, 1, 2) : erg(m_ko, 1, 2);
        const int sp1 = 1, sp2 = 2;
        inStatus(e, f.vorher);
        auto b = betrieb();
        // sperren returns the status held before the lock, which speichern gets back as its second
        // argument.
        const std::optional<int> v = b.sperren(e);
        ASSERT_EQ(v, f.vorher);
        Ergebnis r;
        r.sg = f.sg;
        r.sv = f.sv;
        r.sieger = f.sieger;
        EXPECT_EQ(b.speichern(e, *v, r), f.status);
        // vsp is the other side of gsp, or 0 when nobody won.
        EXPECT_EQ(rows("SELECT status, gsp, vsp FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
                  QStringList{QString("%1|%2|%3")
                                  .arg(f.status)
                                  .arg(f.gsp)
                                  .arg(f.gsp == 0 ? 0 : (f.gsp == sp1 ? sp2 : sp1))});
        belegungStimmt();
        if (f.status == 4) {
            // The loser umpires next; in the knockout the winner moves on.
            const int verlierer = f.feld == 0 ? (f.gsp == 1 ? 2 : 1) : (f.gsp == 1 ? 6 : 5);
            EXPECT_EQ(rows("SELECT am_id, erg_id, status FROM sb_srpool WHERE srp_id > 1"),
                      QStringList{QString("%1|%2|0").arg(verlierer).arg(e)});
            if (f.feld == 1) {
                // The winner's position must land in sp1 of the follow-up match that spielNr
                // names.
                EXPECT_EQ(rows("SELECT sp1 FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :sp",
                               {{":f", m_ko}, {":sp", spielNr(2, kKo8, 2, 1)}}),
                          QStringList{QString::number(f.gsp)});
            }
        } else {
            EXPECT_TRUE(rows("SELECT * FROM sb_srpool WHERE srp_id > 1").isEmpty());
        }
    }
    EXPECT_TRUE(prompt.empty());
}

TEST_P(SpielbetriebTest, FinishingFreesTheTableLocksItOnRequestAndCountsTheDuration) {
    const int e = erg(m_dp, 1, 2);
    auto b = betrieb();
    inStatus(e, 2); // at table 1 since 10:30
    // Table 1 gets ti_sperre 2; after finishing it must read 1 and hold no match.
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 1");
    uhr.jetzt = uhr.jetzt.addSecs(1234);
    const int v = b.sperren(e).value();
    Ergebnis r;
    r.sg = 3;
    r.sv = 0;
    // Seven set strings; the row keeps the first three, and s6 and s7 end up empty although "x"
    // and "y" were given.
    r.saetze = std::array<QString, 7>{"5", "7", "9", "", "", "x", "y"};
    ASSERT_EQ(b.speichern(e, v, r), 4);
    EXPECT_EQ(rows("SELECT spieldauer, s1, s2, s3, s6, s7 FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
              QStringList{"1234|5|7|9||"});
    EXPECT_TRUE(rows("SELECT * FROM sb_tischbelegung").isEmpty());
    EXPECT_EQ(rows("SELECT ti_sperre FROM zd_tische WHERE ts_id = 1"), QStringList{"1"});
    // Both players of the losing pair umpire next.
    EXPECT_EQ(rows("SELECT am_id FROM sb_srpool WHERE erg_id = :e ORDER BY am_id", {{":e", e}}),
              (QStringList{"3", "4"}));
}

TEST_P(SpielbetriebTest, FinishedFlagCountsOnlyOpenMatchesOfReleasedDraws) {
    // Extra class entry 101 for player 1 in class 2, marked finished.
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, amd_id, fstat) VALUES (101, 1, 2, 1, 1)");
    db().exec("UPDATE amklasse SET fstat = 1 WHERE amk_id IN (1, 2)");
    // The test expects class rows 1 and 2 cleared to 0 by this call.
    SpielerFStat_setzen(db(), 1, 1, 0, 2, 0);
    EXPECT_EQ(rows("SELECT amk_id, fstat FROM amklasse WHERE amk_id IN (1, 2) ORDER BY amk_id"),
              (QStringList{"1|0", "2|0"}));
    // Player 1's three group matches: called counts as played, not as open.
    db().exec("UPDATE sb_ergebnisse SET status = 22 WHERE syf_id = :f AND (sp1 = 1 OR sp2 = 1)",
              {{":f", m_rg}});
    // All three of player 1's group matches at 22 leave no open match, so the flag becomes 1.
    FStat_setzen(db(), 1, 1);
    EXPECT_EQ(rows("SELECT fstat FROM amklasse WHERE amk_id = 1"), QStringList{"1"});
    db().exec("UPDATE sb_ergebnisse SET status = 0 WHERE syf_id = :f", {{":f", m_rg}});
    // Matches of an unreleased draw do not count as open, so the flag stays 1 although all are
    // back at 0.
    db().exec("UPDATE al_conf SET al_freigabe = 0 WHERE al_id = :a", {{":a", al(m_rg)}});
    FStat_setzen(db(), 1, 1);
    EXPECT_EQ(rows("SELECT fstat FROM amklasse WHERE amk_id = 1"), QStringList{"1"});
    // Doubles: the pair's entry decides for its player.
    FStat_setzen(db(), 2, 1);
    EXPECT_EQ(rows("SELECT fstat FROM amklasse WHERE amk_id = 101"), QStringList{"0"});
}

TEST_P(SpielbetriebTest, ResetsClearTheMatchAndWhatItLeftBehind) {
    auto b = betrieb();
    const int e = erg(m_ko, 1, 2);
    // Registered umpire 1 at table 1; starting and saving 3:0 finishes the match.
    ASSERT_TRUE(b.ansetzen(e, 1, 1, 1));
    ASSERT_TRUE(b.durchfuehren(e));
    int v = b.sperren(e).value();
    Ergebnis r;
    r.sg = 3;
    ASSERT_EQ(b.speichern(e, v, r), 4);
    const int nach = db().scalar("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :sp",
                                 {{":f", m_ko}, {":sp", spielNr(2, kKo8, 2, 1)}})
                         .toInt();
    // Winner position 1 has moved into sp1 of the next match.
    ASSERT_EQ(rows("SELECT sp1 FROM sb_ergebnisse WHERE erg_id = :e", {{":e", nach}}), QStringList{"1"});

    // One result: the winner it carried on is taken back out of the next match.
    ASSERT_TRUE(b.ergebnisZuruecksetzen(e));
    EXPECT_EQ(
        rows("SELECT status, sg, gsp, vsp, sr_id, sr_typ, spielbeginn FROM sb_ergebnisse WHERE erg_id = :e",
             {{":e", e}}),
        QStringList{"0|0|0|0|0|0|"});
    // The registered umpire's match link returns to 0, and the loser's pool row is removed.
    EXPECT_EQ(rows("SELECT erg_id FROM am_sr WHERE sr_id = 1"), QStringList{"0"});
    EXPECT_TRUE(rows("SELECT * FROM sb_srpool WHERE erg_id = :e", {{":e", e}}).isEmpty());
    EXPECT_EQ(rows("SELECT sp1 FROM sb_ergebnisse WHERE erg_id = :e", {{":e", nach}}), QStringList{"0"});

    // The whole field: later rounds empty again, byes decided anew, players open.
    v = b.sperren(e).value();
    ASSERT_EQ(b.speichern(e, v, r), 4);
    // fstat of rows 5 and 6 set to 1 so the reset can be seen to open them.
    db().exec("UPDATE amklasse SET fstat = 1 WHERE amk_id IN (5, 6)");
    ASSERT_TRUE(b.alleErgebnisseZuruecksetzen(m_ko));
    // No match of the field may keep a status, sets, or entries past round one; the bound comes
    // from spielNr.
    EXPECT_TRUE(rows("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND (status <> 0 OR sg <> 0 OR "
                     "(sp_id > :r1 AND (sp1 <> 0 OR sp2 <> 0)))",
                     {{":f", m_ko}, {":r1", spielNr(2, kKo8, 1, 999)}})
                    .isEmpty());
    EXPECT_EQ(rows("SELECT fstat FROM amklasse WHERE amk_id IN (5, 6)"), (QStringList{"0", "0"}));
    EXPECT_TRUE(rows("SELECT * FROM sb_srpool WHERE syf_id = :f", {{":f", m_ko}}).isEmpty());
    EXPECT_TRUE(prompt.empty());
}

TEST_P(SpielbetriebTest, LockTakenOverIsRestoredToWhatTheRowShows) {
    struct Fall {
        const char* zeile;
        int erwartet;
    };
    // Each row shape maps to a status: a winner means 4, sets alone 3, a start time 2, and only a
    // table 22.
    const std::vector<Fall> faelle = {{"gsp = 1, sg = 3", 4},
                                      {"sg = 1", 3},
                                      {"spielbeginn = '2026-05-01 10:00:00'", 2},
                                      {"spielbeginn = ''", 22}};
    const int e = erg(m_rg, 1, 2);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        db().exec("DELETE FROM sb_tischbelegung");
        // Each case starts from a match with one table, then writes workstation 7's lock over it.
        db().exec("UPDATE sb_ergebnisse SET status = 0, gsp = 0, sg = 0, spielbeginn = '' WHERE erg_id = :e",
                  {{":e", e}});
        db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id, syf_id) VALUES (1, :e, :f)",
                  {{":e", e}, {":f", m_rg}});
        db().exec(
            QString("UPDATE sb_ergebnisse SET status = 33, user_id = 7, %1 WHERE erg_id = :e").arg(f.zeile),
            {{":e", e}});
        // Workstation 2 answers Yes and takes the lock over; sperren returns the status derived
        // from the row and shows the takeover question.
        prompt.answer(Prompt::Answer::Yes);
        auto b = betrieb(2);
        const std::optional<int> v = b.sperren(e);
        ASSERT_EQ(v, f.erwartet);
        EXPECT_EQ(prompt.lastText(), "Ergebnis wird derzeit von Anwender 7 bearbeitet!\r\n\r\n"
                                     "Soll das Ergebnis trotzdem bearbeitet werden ?");
        EXPECT_EQ(rows("SELECT user_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}), QStringList{"2"});
        // Releasing writes the derived status back and clears the owner.
        ASSERT_TRUE(b.sperreAufheben(e, *v));
        EXPECT_EQ(rows("SELECT status, user_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
                  QStringList{QString("%1|0").arg(f.erwartet)});
    }
    // Without a table and without sets the match was open.
    db().exec("DELETE FROM sb_tischbelegung");
    db().exec("UPDATE sb_ergebnisse SET status = 33, sg = 0, gsp = 0 WHERE erg_id = :e", {{":e", e}});
    // abgeleiteterStatus derives the status from the row alone, without taking a lock.
    EXPECT_EQ(Spielbetrieb::abgeleiteterStatus(db(), e), 0);
}

TEST_P(SpielbetriebTest, OperationOfADrawComesAndGoesWithItsControlCommands) {
    const int a = al(m_rg);
    auto b = betrieb(1);
    // Two planned matches become active commands in round order; a third has its own already.
    const int e1 = erg(m_rg, 1, 2), e2 = erg(m_rg, 3, 4), e3 = erg(m_rg, 1, 3); // rounds 3, 3, 2
    // Command 49 is already active and names no match; betriebEin leaves it as it is.
    db().exec(
        "INSERT INTO sb_spielsteuerung (tst_id, t_id, al_id, syf_id, rd_id, erg_id, ts_id, sort, aktiv, "
        "utst_id, utst_fertig, spielzeit) VALUES (49, 1, :a, 0, 0, 0, 0, 49, 1, 0, 0, '')",
        {{":a", a}});
    db().exec("UPDATE sb_ergebnisse SET ts_idplan = 2 WHERE erg_id = :e", {{":e", e3}});
    db().exec("UPDATE sb_ergebnisse SET spielzeit = '01.05.2026 11:00:00' WHERE erg_id = :e", {{":e", e1}});
    // Command 50 for e2 is inactive, and betriebEin keeps it that way.
    db().exec(
        "INSERT INTO sb_spielsteuerung (tst_id, t_id, al_id, syf_id, rd_id, erg_id, ts_id, sort, aktiv, "
        "utst_id, utst_fertig, spielzeit) VALUES (50, 1, :a, 0, 0, :e, 0, 50, 0, 0, 0, '')",
        {{":a", a}, {":e", e2}});
    db().exec("UPDATE sb_ergebnisse SET ts_idplan = 3 WHERE erg_id = :e", {{":e", e2}});
    // Pool row for player 3 in this field, busy (1) before operation starts.
    db().exec(
        "INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) VALUES (2, 3, :f, 1, 0, 1)",
        {{":f", m_rg}});
    ASSERT_TRUE(b.betriebEin(a));
    // New commands take the numbers after 50, with sort equal to tst_id, in round order. e3 (round
    // 2) gets 51 with its planned table, e1 (round 3) gets 52 with its planned time, both active.
    // The group's other matches get none.
    EXPECT_EQ(
        rows("SELECT tst_id, erg_id, ts_id, sort, aktiv, spielzeit FROM sb_spielsteuerung ORDER BY tst_id"),
        (QStringList{"49|0|0|49|1|", "50|" + QString::number(e2) + "|0|50|0|",
                     "51|" + QString::number(e3) + "|2|51|1|",
                     "52|" + QString::number(e1) + "|0|52|1|01.05.2026 11:00:00"}));
    // Starting operation frees the field's pool row.
    EXPECT_EQ(rows("SELECT status FROM sb_srpool WHERE srp_id = 2"), QStringList{"0"});
    // The update job reaches the other active workstation only.
    EXPECT_EQ(rows("SELECT user_id, ip, aktion_id, erg_id, status, angelegt FROM sb_jobsteuerung"),
              QStringList{"2|127.0.0.12|321|0|0|2026-05-01 10:30:00"});

    // A running match keeps the draw in operation.
    inStatus(e1, 2);
    const QStringList vorher = stand();
    // The refusal shows its message and changes nothing.
    EXPECT_FALSE(b.betriebAus(a));
    EXPECT_EQ(
        prompt.lastText(),
        "Die Auslosung kann nicht aus dem Betrieb genommen werden, da noch begonnene Spiele vorhanden sind!");
    EXPECT_EQ(stand(), vorher);

    // Only called matches: they open again, keeping table and umpire as they were.
    ASSERT_TRUE(b.zurueck(e1));
    ASSERT_TRUE(b.betriebAus(a));
    // ts_id 1 and sr_id 9 stay from inStatus, while the occupancy rows are removed.
    EXPECT_EQ(rows("SELECT status, ts_id, sr_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e1}}),
              QStringList{"0|1|9"});
    EXPECT_TRUE(rows("SELECT * FROM sb_tischbelegung").isEmpty());
    // Commands of single matches go; the others wait inactive.
    EXPECT_EQ(rows("SELECT tst_id, aktiv FROM sb_spielsteuerung ORDER BY tst_id"), QStringList{"49|0"});
    // The pool row turns busy again, and the operation flag goes to 0.
    EXPECT_EQ(rows("SELECT status FROM sb_srpool WHERE srp_id = 2"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT al_betrieb FROM al_conf WHERE al_id = :a", {{":a", a}}), QStringList{"0"});
    // A second job follows the first; only the action numbers are compared.
    EXPECT_EQ(rows("SELECT aktion_id FROM sb_jobsteuerung ORDER BY job_id"), (QStringList{"321", "322"}));
}

TEST_P(SpielbetriebTest, OneTablePerMatchAndOneMatchPerTableEvenWithoutTheService) {
    // Direct inserts bypass Spielbetrieb: the unique indexes alone refuse a second match at table
    // 1 and a second table for match 1.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (1, 1)");
    EXPECT_THROW(db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (1, 2)"), DbError);
    EXPECT_THROW(db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (2, 1)"), DbError);
}

TEST_P(SpielbetriebTest, AnOlderDatabaseGetsTheUniqueIndexesWhereItsRowsAllowThem) {
    // Both indexes are dropped so the upgrade has to create them.
    for (const char* ix : {"ux_sb_tischbelegung_ts_id", "ux_sb_tischbelegung_erg_id"})
        db().exec(QString("DROP INDEX %1").arg(ix));
    // Two matches at one table: that index stays out, the other comes.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (1, 1)");
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (1, 2)");
    // The upgrade reports nothing, skips the index its rows would violate, and creates the one
    // they allow.
    EXPECT_TRUE(Tabellen_Aenderung(db()).isEmpty());
    EXPECT_FALSE(db().dialect().indexExists(db(), "ux_sb_tischbelegung_ts_id"));
    EXPECT_TRUE(db().dialect().indexExists(db(), "ux_sb_tischbelegung_erg_id"));
    // Once the duplicate is gone, a second run adds the table index.
    db().exec("DELETE FROM sb_tischbelegung WHERE erg_id = 2");
    Tabellen_Aenderung(db());
    EXPECT_TRUE(db().dialect().indexExists(db(), "ux_sb_tischbelegung_ts_id"));
}

RALIVO_BACKENDS(SpielbetriebTest);

namespace {
// Same seeded fixture, driving the operations through the command-line tool.
class BetriebCliTest : public SpielbetriebTest {
  protected:
    CliLauf cli(QStringList args) {
        // The database URL goes in right after the command name, so every call works on the test's
        // database.
        args.insert(1, database().url());
        return ralivoCli(args);
    }
};
} // namespace

TEST_P(BetriebCliTest, OperationWindowCommandsAndTheirRefusals) {
    const int e = erg(m_rg, 1, 2);
    const QString E = QString::number(e);
    inStatus(e, 22); // table 1, pool umpire 9
    // One tab-separated line for the match, starting with its number and status 22.
    CliLauf r = cli({"match-status", "1", E});
    EXPECT_EQ(r.out, E + "\t22\t0\t1\t1\t9\t0\t\t0\t0\t0\t0\t0\t0\t0\t1\n");
    r = cli({"table-status", "1"});
    // Tables 1…3 are listed; only table 1 names the match, and the others show "-".
    EXPECT_EQ(r.out, "1\t1\t1\t0\t0\t" + E + "\n2\t2\t1\t0\t0\t-\n3\t3\t1\t0\t0\t-\n");
    r = cli({"umpire-status", "1"});
    // An R line for registered umpire 1 and a P line for pool player 9.
    EXPECT_EQ(r.out, "R\t1\t1\t0\nP\t1\t9\t0\t0\t1\n");
    // Exit code 0 means the check found nothing.
    EXPECT_EQ(cli({"match-check", "1"}).code, 0);

    // Refusals: nothing changes.
    struct Fall {
        QStringList args;
        int code;
        QString err;
    };
    const QString nr = QString::number(erg(m_rg, 3, 4));
    // A second match locked by workstation 7, for the lock and reset refusals.
    db().exec("UPDATE sb_ergebnisse SET status = 33, user_id = 7 WHERE erg_id = :e", {{":e", nr.toInt()}});
    // Code 1 refusals print the operation's message on stderr: inactive workstation 3, unknown
    // match 999, a foreign lock without --yes, and a reset of a locked match. Code 2 covers a
    // result with one count, an unknown operation and a missing workstation; only the code is
    // checked for these.
    const std::vector<Fall> faelle = {
        {{"match-op", "1", "--workstation", "3", "reset", E}, 1, "Anwender 3 ist nicht aktiv!\n"},
        {{"match-op", "1", "--workstation", "1", "lock", "999"},
         1,
         "Kein Spiel in Betrieb für die Ergebnisnr. 999 vorhanden!\n"},
        {{"match-op", "1", "--workstation", "1", "lock", nr},
         1,
         "Ergebnis wird derzeit von Anwender 7 bearbeitet!\r\n\r\nSoll das Ergebnis trotzdem bearbeitet "
         "werden ?\n"},
        {{"match-op", "1", "--workstation", "1", "reset", nr},
         1,
         "Das Ergebnis von Spiel " + nr + " kann nicht zurückgesetzt werden!\n"},
        {{"match-op", "1", "--workstation", "1", "result", E, "3"}, 2, ""},
        {{"match-op", "1", "--workstation", "1", "fly", E}, 2, ""},
        {{"match-op", "1", "reset", E}, 2, ""},
    };
    for (const Fall& f : faelle) {
        const QStringList vorher = stand();
        r = cli(f.args);
        EXPECT_EQ(r.code, f.code) << f.args.join(' ').toStdString();
        if (f.code == 1) {
            EXPECT_EQ(r.err, f.err) << f.args.join(' ').toStdString();
        }
        EXPECT_EQ(stand(), vorher);
    }

    // A lock held elsewhere is taken over with --yes and given back as the row shows it.
    r = cli({"match-op", "1", "--workstation", "1", "--yes", "result-cancel", nr});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(rows("SELECT status, user_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", nr.toInt()}}),
              QStringList{"0|0"});
    r = cli({"match-op", "1", "--workstation", "2", "lock", E});
    // lock prints the status held before locking, 22.
    EXPECT_EQ(r.out, "22\n");
    // 3:1 finishes with gsp 1 and vsp 2; the owner stays workstation 2.
    r = cli({"match-op", "1", "--workstation", "2", "--yes", "result", E, "3", "1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        rows("SELECT status, sg, sv, gsp, vsp, user_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
        QStringList{"4|3|1|1|2|2"});
    // Automatic scheduling on (workstation 2 controls the tournament): a search is requested for it.
    const QString suche =
        "SELECT COUNT(*) FROM sb_jobsteuerung WHERE aktion_id = 7 AND status = 0 AND user_id = 2";
    EXPECT_EQ(db().count(suche), 0);
    // With tn_steuerung naming workstation 2, reset and reset-field each queue one open job with
    // aktion 7 for it.
    db().exec("UPDATE turniere SET tn_steuerung = '002;' WHERE t_id = 1");
    EXPECT_EQ(cli({"match-op", "1", "--workstation", "1", "reset", E}).code, 0);
    EXPECT_EQ(db().count(suche), 1);
    // Jobs are cleared so that reset-field's own job is counted alone.
    db().exec("DELETE FROM sb_jobsteuerung");
    EXPECT_EQ(cli({"match-op", "1", "--workstation", "1", "reset-field", QString::number(m_rg)}).code, 0);
    EXPECT_EQ(db().count(suche), 1);
    // Steering is off again; betrieb-aus succeeds because the reset left no started match.
    db().exec("UPDATE turniere SET tn_steuerung = '' WHERE t_id = 1");
    EXPECT_EQ(cli({"match-op", "1", "--workstation", "1", "betrieb-aus", QString::number(al(m_rg))}).code, 0);
    EXPECT_EQ(rows("SELECT al_betrieb FROM al_conf WHERE al_id = :a", {{":a", al(m_rg)}}), QStringList{"0"});

    // The check names what is broken.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id, kn_id, amid11) VALUES (2, :e, 1, 5)",
              {{":e", e}});
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id, amid11) VALUES (3, 9999, 5)");
    db().exec("UPDATE sb_ergebnisse SET status = 22 WHERE erg_id = :e", {{":e", nr.toInt()}});
    r = cli({"match-check", "1"});
    EXPECT_EQ(r.code, 1);
    // Limited to tournament 1, the check reports the E occupancy and the called match; the 9999
    // row and the player-5 duplicate appear only in the unrestricted run.
    EXPECT_EQ(r.out, "belegung-ohne-spiel\t2\t" + E + "\ngerufen-ohne-belegung\t" + nr + "\n");
    r = cli({"match-check"});
    EXPECT_EQ(r.out, "belegung-ohne-spiel\t2\t" + E +
                         "\nbelegung-ohne-spiel\t3\t9999\ngerufen-ohne-belegung\t" + nr +
                         "\nspieler-mehrfach\t5\t" + E + ",9999\n");
}

RALIVO_BACKENDS(BetriebCliTest);
