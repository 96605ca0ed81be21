/*
 * Checks the job executor on every backend. Jobs are posted into sb_jobsteuerung through the
 * fixture's job() and run one at a time through los(). Each JobErgebnis is turned into an
 * "outcome/count" string, and the match, table, occupancy and job rows are read back with rows()
 * and stand(). The fixture's prompt, clock, list, slip and online fakes record each dialog and
 * notice, so a test sets the prompt's answer before the job that asks. Later cases cover the order
 * of jobs between workstations, the collapsing of refreshes, protocol lines and the rollback of a
 * job whose write fails partway.
 */
#include "operation/JobFixture.h"

#include "db/DbError.h"
#include "operation/Jobsteuerung.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Shorthands shared by every case below; each one reads or writes the fixture's database or its
// fakes.
class JobausfuehrungTest : public JobTest {
  protected:
    // Builds a fresh executor for workstation user (1 by default) on every call, loads the job row
    // through daten() and runs it, so no executor state carries over between calls.
    JobErgebnis los(int job_id, int user = 1) { return ausfuehrung(user).ausfuehren(daten(job_id)); }
    // Joins the outcome text and the job count, e.g. "ausgefuehrt/1"; a job that did not run at
    // all gives an empty outcome and so "/0".
    QString ergebnis(const JobErgebnis& r) { return ausgangText(r.ausgang) + QString("/%1").arg(r.n); }
    // Returns "status|ts_id" of match e, or an empty string when no such row exists.
    QString status(int e) {
        return rows("SELECT status, ts_id FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}).value(0);
    }
    // Pending jobs (status 0) as "user|action|erg_id" in job_id order; this is how the tests see
    // the follow-up jobs an action queues.
    QStringList offen() {
        return rows(
            "SELECT user_id, aktion_id, erg_id FROM sb_jobsteuerung WHERE status = 0 ORDER BY job_id");
    }
    // Calls match e to table ts directly through Spielbetrieb as workstation 2, outside the job
    // queue, and fails the test at once if that call is refused.
    void rufen(int e, int ts) { ASSERT_TRUE(Spielbetrieb(db(), prompt, uhr, 2).ansetzen(e, ts, 111111, 0)); }
    // Builds the confirmation text the executor is expected to show; s is dereferenced unchecked,
    // so e must be an existing match.
    QString frage(int e, const QString& was, int tisch) {
        const std::optional<TSpiel> s = Spieldaten(db(), e);
        return "Soll Spiel " + s->spn1 + " - " + s->spn2 + "\r\n\r\n an Tisch " + QString::number(tisch) +
               " " + was + " werden ?";
    }
};

// Action 1 is the manual call.
TEST_P(JobausfuehrungTest, ManualCallTakesTableUmpireAndAsksToStart) {
    const int e = erg(m_rg, 1, 2);
    const int j = job(1, 1, e);
    const JobErgebnis r = los(j);
    EXPECT_EQ(ergebnis(r), "ausgefuehrt/1");
    // The call leaves status 22 on table 1, the first free table.
    EXPECT_EQ(status(e), "22|1");
    EXPECT_EQ(rows("SELECT ts_id, erg_id, amid11, amid21 FROM sb_tischbelegung"),
              QStringList{QString("1|%1|1|2").arg(e)});
    // The job row is marked done and both timestamps come from the fixture clock.
    EXPECT_EQ(rows("SELECT status, start, ausgefuehrt FROM sb_jobsteuerung WHERE job_id = :j", {{":j", j}}),
              QStringList{"1|2026-05-01 10:30:00|2026-05-01 10:30:00"});
    // The start question follows at once: action 2 for itself, no fan-out for it.
    EXPECT_EQ(offen(), QStringList{QString("1|2|%1").arg(e)});
    // The in-memory list picks up the called match at table number 1.
    ASSERT_EQ(liste.spiele().size(), 1u);
    EXPECT_EQ(liste.spiele()[0].ti_nr, 1);

    // A second call of the same match finds it called and is only marked done.
    const int j2 = job(1, 1, e);
    // The start question queued above is an own older action and would block j2 (see
    // WhatBlocksAndWhatDoesNot), so it is marked done first.
    db().exec("UPDATE sb_jobsteuerung SET status = 1 WHERE aktion_id = 2");
    // Only the last entry of stand() may differ afterwards, because j2's own row is marked done;
    // everything before it must stay the same.
    const QStringList vorher = stand();
    EXPECT_EQ(ergebnis(los(j2)), "uebersprungen/1");
    QStringList nachher = stand();
    EXPECT_EQ(nachher.mid(0, nachher.size() - 1), vorher.mid(0, vorher.size() - 1));
    // A skipped call raises no dialog.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(JobausfuehrungTest, ManualCallWithoutFreeTableSaysSoAfterTheWrite) {
    // Locking every table leaves nothing to call to.
    db().exec("UPDATE zd_tische SET ti_sperre = 1");
    const int e = erg(m_rg, 1, 2);
    const int j = job(1, 1, e);
    EXPECT_EQ(ergebnis(los(j)), "uebersprungen/1");
    EXPECT_EQ(prompt.texts(), QStringList{"Es ist kein freier Tisch vorhanden!"});
    // The match stays open without a table, and no start question is queued.
    EXPECT_EQ(status(e), "0|0");
    EXPECT_TRUE(offen().isEmpty());
    // Busy players: the match of player 1 in the doubles holds him.
    db().exec("UPDATE zd_tische SET ti_sperre = 0");
    // Tables are free again, but the call to table 3 of the match of players 1 and 2 in group m_dp
    // keeps player 1 busy, so calling e is skipped.
    rufen(erg(m_dp, 1, 2), 3);
    EXPECT_EQ(ergebnis(los(job(1, 1, e))), "uebersprungen/1");
    EXPECT_EQ(status(e), "0|0");
}

// Action 2 is the start; the match has to be called first, here to table 2.
TEST_P(JobausfuehrungTest, StartAsksFirstThenPrintsTheSlip) {
    const int e = erg(m_rg, 1, 2);
    rufen(e, 2);
    // No: the job ends without effect.
    prompt.answer(Prompt::Answer::No);
    // With a No answer the match stays called on table 2 and no online start notice is sent.
    EXPECT_EQ(ergebnis(los(job(1, 2, e))), "abgelehnt/1");
    EXPECT_EQ(status(e), "22|2");
    EXPECT_TRUE(online.starts.empty());

    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(los(job(1, 2, e))), "ausgefuehrt/1");
    // The prompt keeps texts across jobs: the rejected run and this one each asked the same
    // question once.
    EXPECT_EQ(prompt.texts(), QStringList(2, frage(e, "durchgeführt", 2)));
    // Status 2 with the start time set marks the match as running.
    EXPECT_EQ(rows("SELECT status, spielbeginn FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
              QStringList{"2|2026-05-01 10:30:00"});
    EXPECT_EQ(online.starts, std::vector<int>{e});
    const std::optional<TSpiel> s = Spieldaten(db(), e);
    ASSERT_EQ(zettel.auftraege.size(), 1u);
    // Exactly one slip job is recorded for this match and group.
    EXPECT_EQ(zettel.auftraege[0], (Zettelauftrag{1, al(m_rg), 1, s->runde.toInt(), e, m_rg, true, 3}));
    // A refresh (action 330) of the match is queued for workstation 2, the other workstation.
    EXPECT_EQ(offen(), QStringList{QString("2|330|%1").arg(e)});

    // No slip for a table that reports online, nor in protocol modes 2 and above.
    struct Fall {
        int ti_srz, tn_srz;
        size_t zettel;
    };
    // Per case: table ti_srz, tournament tn_srz and the expected number of slips. A table with
    // ti_srz 1 or tournament mode 2 gets none, and mode 1 gets one.
    for (const Fall& f : std::vector<Fall>{{1, 0, 0}, {0, 2, 0}, {0, 1, 1}}) {
        // Each case first puts the match back to called without a start time so the start can run
        // again.
        db().exec("UPDATE sb_ergebnisse SET status = 22, spielbeginn = '' WHERE erg_id = :e", {{":e", e}});
        db().exec("UPDATE zd_tische SET ti_srz = :s WHERE ts_id = 2", {{":s", f.ti_srz}});
        db().exec("UPDATE turniere SET tn_srz = :s WHERE t_id = 1", {{":s", f.tn_srz}});
        zettel.auftraege.clear();
        prompt.answer(Prompt::Answer::Yes);
        EXPECT_EQ(ergebnis(los(job(1, 2, e))), "ausgefuehrt/1");
        EXPECT_EQ(zettel.auftraege.size(), f.zettel) << f.ti_srz << " " << f.tn_srz;
    }
    // A failed start notice leaves the match called.
    db().exec("UPDATE sb_ergebnisse SET status = 22, spielbeginn = '' WHERE erg_id = :e", {{":e", e}});
    // Once the online start notice fails, the job is skipped and the match is still called on
    // table 2.
    online.gelingt = false;
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(los(job(1, 2, e))), "uebersprungen/1");
    EXPECT_EQ(status(e), "22|2");
}

// Action 3 cancels a called match and action 4 takes a running one back.
TEST_P(JobausfuehrungTest, CancelAndBackAskAndNotify) {
    const int e = erg(m_rg, 1, 2);
    // A planned table of 3 shows where a cancelled match goes afterwards.
    db().exec("UPDATE sb_ergebnisse SET ts_idplan = 3 WHERE erg_id = :e", {{":e", e}});
    rufen(e, 2);
    liste.Tischbelegung_laden(db());
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(los(job(1, 3, e))), "ausgefuehrt/1");
    EXPECT_EQ(prompt.lastText(), frage(e, "storniert", 2));
    // After the cancel the match is open again (status 0) and its ts_id is back on the planned
    // table 3.
    EXPECT_EQ(status(e), "0|3");
    // A table refresh (action 340) for the freed table 2 is queued for workstation 2.
    EXPECT_EQ(offen(), QStringList{"2|340|2"});
    EXPECT_TRUE(liste.spiele().empty());

    // Leftover pending jobs are removed so none of them is older than the next job and blocks it.
    db().exec("DELETE FROM sb_jobsteuerung");
    rufen(e, 2);
    ASSERT_TRUE(Spielbetrieb(db(), prompt, uhr, 1).durchfuehren(e));
    // The table gets ti_sperre 2 so the check further down can show that taking the match back
    // resets it to 0.
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 2");
    prompt.answer(Prompt::Answer::No);
    EXPECT_EQ(ergebnis(los(job(1, 4, e))), "abgelehnt/1");
    EXPECT_EQ(status(e), "2|2");
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(los(job(1, 4, e))), "ausgefuehrt/1");
    EXPECT_EQ(prompt.lastText(), frage(e, "zurück genommen", 2));
    EXPECT_EQ(status(e), "22|2");
    EXPECT_EQ(rows("SELECT ti_sperre FROM zd_tische WHERE ts_id = 2"), QStringList{"0"});
    EXPECT_EQ(online.zurueck, std::vector<int>{e});
    EXPECT_EQ(offen(), QStringList{QString("2|330|%1").arg(e)});
    // Cancel needs a called match, back a running one.
    EXPECT_EQ(ergebnis(los(job(1, 4, e))), "uebersprungen/1");
}

// Action 5 moves a called match to another table chosen from a dialog.
TEST_P(JobausfuehrungTest, MoveOffersTheFreeTablesInLayoutOrder) {
    const int e = erg(m_rg, 1, 2);
    rufen(e, 1);
    // Adds table number 10 in the same hall so the dialog has two entries to order.
    db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (5, 1, 10)");
    db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = 2");
    // Answering -1 cancels the dialog, which the outcome reports as rejected.
    prompt.answerChoice(-1);
    EXPECT_EQ(ergebnis(los(job(1, 5, e))), "abgelehnt/1");
    ASSERT_EQ(prompt.choices().size(), 1u);
    const Auswahl& a = prompt.choices()[0];
    EXPECT_EQ(a.feld, "Neuer Tisch:");
    // Table 1 holds the match and table 2 is locked, leaving tables 3 and 10 in that order.
    EXPECT_EQ(a.eintraege, (QStringList{"3 - Halle A", "10 - Halle A"}));
    EXPECT_EQ(a.angaben[0].second, "Herren A");
    EXPECT_EQ(a.angaben[4].second, "Adler, Vorname01");

    // Index 1 picks table number 10, whose ts_id is 5.
    prompt.answerChoice(1);
    EXPECT_EQ(ergebnis(los(job(1, 5, e))), "ausgefuehrt/1");
    EXPECT_EQ(status(e), "22|5");
    EXPECT_EQ(rows("SELECT ts_id FROM sb_tischbelegung"), QStringList{"5"});
    // The move queues a refresh of the match for workstation 2 and a refresh of the vacated table
    // 1.
    EXPECT_EQ(offen(), (QStringList{QString("2|330|%1").arg(e), "2|340|1"}));

    // Nothing to offer: the message, and the job ends without a dialog.
    db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id <> 5");
    EXPECT_EQ(ergebnis(los(job(1, 5, e))), "uebersprungen/1");
    EXPECT_EQ(prompt.lastText(), "Es ist kein freier Tisch vorhanden!");
}

// Action 6 replaces the umpire of a called match from a name-sorted choice.
TEST_P(JobausfuehrungTest, UmpireChangeOffersUmpiresByName) {
    db().exec("UPDATE al_conf SET sropt = 0");
    db().exec("INSERT INTO name (n_id, name, vorname) VALUES (1, 'Zeller', 'Anna')");
    db().exec("INSERT INTO name (n_id, name, vorname) VALUES (2, 'Öhler', 'Bernd')");
    db().exec(
        "INSERT INTO am_sr (sr_id, t_id, n_id, status, srti, srkn, erg_id) VALUES (1, 1, 1, 1, 0, 0, 0)");
    db().exec(
        "INSERT INTO am_sr (sr_id, t_id, n_id, status, srti, srkn, erg_id) VALUES (2, 1, 2, 1, 0, 0, 0)");
    db().exec(
        "INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) VALUES (1, 9, 0, 1, 0, 0)");
    const int e = erg(m_rg, 1, 2);
    rufen(e, 1);
    prompt.answerChoice(1);
    EXPECT_EQ(ergebnis(los(job(1, 6, e))), "ausgefuehrt/1");
    ASSERT_EQ(prompt.choices().size(), 1u);
    EXPECT_EQ(prompt.choices()[0].feld, "Neuer SR:");
    // Two names come from the rows inserted above and one, with its club, from the fixture data,
    // all sorted by name: Ilg, then Öhler, then Zeller.
    EXPECT_EQ(prompt.choices()[0].eintraege,
              (QStringList{"Ilg, Vorname09  TTC Nord", "Öhler, Bernd", "Zeller, Anna"}));
    // Choice 1 is Öhler, whose am_sr row has sr_id 2.
    EXPECT_EQ(rows("SELECT sr_id, sr_typ FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}),
              QStringList{"2|1"});
    // Open matches have no umpire to change.
    EXPECT_EQ(ergebnis(los(job(1, 6, erg(m_rg, 3, 4)))), "uebersprungen/1");
}

// Actions 51 to 55 take a table id; the other actions only mark their job done.
TEST_P(JobausfuehrungTest, TableJobsAndSlots) {
    const int e = erg(m_rg, 1, 2);
    rufen(e, 1);
    struct Fall {
        int aktion, ts;
        const char* ergebnis;
        const char* tisch; // ti_sperre|ti_srz afterwards
    };
    // Outcome and ti_sperre|ti_srz afterwards. 51 on the occupied table 1 is skipped, while on
    // table 2 it sets ti_sperre 1 and 52 clears it. 53 is skipped on the free table 2 but sets 2
    // on table 1. 54 sets ti_srz 1 on table 3 and 55 clears it.
    const std::vector<Fall> faelle = {
        {51, 1, "uebersprungen/1", "0|0"}, {51, 2, "ausgefuehrt/1", "1|0"}, {52, 2, "ausgefuehrt/1", "0|0"},
        {53, 2, "uebersprungen/1", "0|0"}, {53, 1, "ausgefuehrt/1", "2|0"}, {54, 3, "ausgefuehrt/1", "0|1"},
        {55, 3, "ausgefuehrt/1", "0|0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.aktion);
        EXPECT_EQ(ergebnis(los(job(1, f.aktion, f.ts))), f.ergebnis);
        EXPECT_EQ(rows("SELECT ti_sperre, ti_srz FROM zd_tische WHERE ts_id = :t", {{":t", f.ts}}),
                  QStringList{f.tisch});
    }
    // These actions change nothing the first three entries of stand() cover, and each still ends
    // with its job row at status 1; action 7 is posted with id 0.
    for (const int slot : {7, 21, 25, 35, 45, 56, 81, 85}) {
        const QStringList vorher = stand().mid(0, 3);
        const int j = job(1, slot, slot == 7 ? 0 : e);
        EXPECT_EQ(ergebnis(los(j)), "ohne-wirkung/1") << slot;
        EXPECT_EQ(stand().mid(0, 3), vorher);
        EXPECT_EQ(rows("SELECT status FROM sb_jobsteuerung WHERE job_id = :j", {{":j", j}}),
                  QStringList{"1"});
    }
    EXPECT_TRUE(prompt.empty());
}

// Jobs a1, b2 and a3 are posted in that order, so their job_ids ascend.
TEST_P(JobausfuehrungTest, ActionJobsRunInJobIdOrderAcrossWorkstations) {
    const int a1 = job(1, 51, 1), b2 = job(2, 51, 2), a3 = job(1, 51, 3);
    // Workstation 1 may not run its second job before workstation 2's older one.
    EXPECT_EQ(ergebnis(los(a1, 1)), "ausgefuehrt/1");
    // a3 does not run ("/0") while b2, an older pending action of workstation 2, is still open.
    EXPECT_EQ(ergebnis(los(a3, 1)), "/0");
    EXPECT_EQ(ergebnis(los(b2, 2)), "ausgefuehrt/1");
    EXPECT_EQ(ergebnis(los(a3, 1)), "ausgefuehrt/1");
    // Every job row that ran has an executed time, so all three come back.
    EXPECT_EQ(rows("SELECT job_id FROM sb_jobsteuerung ORDER BY ausgefuehrt, job_id").size(), 3);
    // A job runs once.
    EXPECT_EQ(ergebnis(los(a1, 1)), "/0");
}

// Each case posts one older job vor and then runs a newer action 52 of workstation 1; blockiert
// says whether vor holds it back.
TEST_P(JobausfuehrungTest, WhatBlocksAndWhatDoesNot) {
    struct Fall {
        const char* was;
        int user, aktion;
        QString start;
        bool blockiert;
    };
    const std::vector<Fall> faelle = {
        {"older action of another workstation", 2, 51, "", true},
        {"own older action", 1, 52, "", true},
        {"own older search", 1, 7, "", true},
        {"search of another workstation", 2, 7, "", false},
        {"left pending by its handler", 2, 85, "2026-05-01 10:29:00", false},
        {"of an inactive workstation", 3, 51, "", false},
        {"update of another workstation", 2, 330, "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        db().exec("DELETE FROM sb_jobsteuerung");
        const int vor = job(f.user, f.aktion, 1);
        // An empty start means vor was never picked up; a set start with action 85 stands for a
        // job left pending by its handler.
        db().exec("UPDATE sb_jobsteuerung SET start = :s WHERE job_id = :j", {{":s", f.start}, {":j", vor}});
        const int j = job(1, 52, 2);
        EXPECT_EQ(ergebnis(los(j)), f.blockiert ? "/0" : "ausgefuehrt/1");
    }
}

// The executor acts on the database state, not on what the in-memory list has seen.
TEST_P(JobausfuehrungTest, AnActionOnAMatchTheListDoesNotKnowYetRuns) {
    const int e = erg(m_rg, 1, 2);
    // Called by workstation 2 a moment ago; this list has not heard of it.
    rufen(e, 2);
    ASSERT_TRUE(liste.spiele().empty());
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(los(job(1, 3, e))), "ausgefuehrt/1");
    // With no planned table, the cancel leaves the match open and without a table.
    EXPECT_EQ(status(e), "0|0");
}

// Refreshes for one target collapse into one group whose job_id is the newest of them.
TEST_P(JobausfuehrungTest, UpdatesCollapseAndWaitForOlderActions) {
    const int e = erg(m_rg, 1, 2);
    for (int i = 0; i < 10; ++i)
        job(1, 330, e);
    job(1, 330, erg(m_rg, 3, 4));
    job(1, 340, 2);
    job(1, 340, 2);
    job(2, 330, e);
    // The default executor is workstation 1, so workstation 2's refresh is not in its groups.
    auto x = ausfuehrung();
    const std::vector<JobDaten> gruppen = x.updateGruppen();
    // Three groups: match e (ten jobs, the newest has job_id 10), match 3-4 (one job) and table 2
    // (two jobs).
    ASSERT_EQ(gruppen.size(), 3u);
    EXPECT_EQ(gruppen[0].job_id, 10);
    EXPECT_EQ(gruppen[0].erg_id, e);
    // The call happens after grouping, so the refresh has something new to load into the list.
    rufen(e, 1);
    const JobErgebnis r = x.ausfuehren(gruppen[0]);
    EXPECT_EQ(ergebnis(r), "aktualisiert/10");
    EXPECT_EQ(r.job_id, 10);
    EXPECT_EQ(liste.FindSpiel(e), 1);
    // The table group covers its two jobs at once.
    EXPECT_EQ(ergebnis(x.ausfuehren(gruppen[2])), "aktualisiert/2");
    // Only the refresh of match 3-4 and workstation 2's refresh stay pending.
    EXPECT_EQ(offen(), (QStringList{QString("1|330|%1").arg(erg(m_rg, 3, 4)), QString("2|330|%1").arg(e)}));

    // The refresh of a match waits while another workstation has an older action on it.
    db().exec("DELETE FROM sb_jobsteuerung");
    // An older cancel of workstation 2 on the same match holds the refresh back until it is marked
    // done.
    job(2, 3, e);
    const int u = job(1, 330, e);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(u))), "/0");
    db().exec("UPDATE sb_jobsteuerung SET status = 1 WHERE aktion_id = 3");
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(u))), "aktualisiert/1");

    // A refresh of a match that no longer exists is marked done, not retried for ever.
    const int weg = job(1, 330, 99999);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(weg))), "aktualisiert/1");
    EXPECT_TRUE(offen().isEmpty());

    // After a draw left operation elsewhere the list is read again.
    db().exec("DELETE FROM sb_tischbelegung");
    // Action 322 reloads the list from the occupancy table, which is now empty.
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(job(1, 322, 0)))), "aktualisiert/1");
    EXPECT_TRUE(liste.spiele().empty());
    // A draw entered operation elsewhere: a search request where some workstation searches.
    Steuerungsflags flags{false, true};
    // Environment without protocol, slip or online fakes, but with control flags set.
    Jobausfuehrung::Umgebung mitSuche{liste, nullptr, nullptr, nullptr, &flags, -1};
    Jobausfuehrung mitFlags(db(), prompt, uhr, 1, 1, mitSuche);
    // The tournament's tn_steuerung value leads action 321 to queue search jobs.
    db().exec("UPDATE turniere SET tn_steuerung = '002;' WHERE t_id = 1");
    EXPECT_EQ(ergebnis(mitFlags.ausfuehren(daten(job(1, 321, 0)))), "aktualisiert/1");
    // Search jobs (action 7) go to workstations 1 and 2.
    EXPECT_EQ(offen(), (QStringList{"1|7|0", "2|7|0"}));
}

// A real Protokoll in a temporary directory records one line per executed action.
TEST_P(JobausfuehrungTest, ProtocolLinesOfTheActions) {
    QTemporaryDir dir;
    Protokoll p(dir.path() + "/", uhr, 1, 0);
    Jobausfuehrung::Umgebung u{liste, &p, &zettel, &online, nullptr, -1};
    Jobausfuehrung x(db(), prompt, uhr, 1, 1, u);
    const int e = erg(m_rg, 1, 2);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(job(1, 1, e)))), "ausgefuehrt/1");
    prompt.answer(Prompt::Answer::Yes);
    // Job 2 is the start question queued by the call in job 1.
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(2))), "ausgefuehrt/1");
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(job(1, 4, e)))), "ausgefuehrt/1");
    prompt.answerChoice(0);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(job(1, 5, e)))), "ausgefuehrt/1");
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(ergebnis(x.ausfuehren(daten(job(1, 3, e)))), "ausgefuehrt/1");
    QFile f(p.datei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 5);
    QStringList namen;
    for (const QString& z : zeilen)
        namen << z.mid(21, 10).trimmed() + z.mid(76, 4);
    EXPECT_EQ(namen, (QStringList{"SA ManuellT:01", "DF ManuellT:01", "DF ZurueckT:01", "SA TischT:01",
                                  "SA StornoT:02"}));
    // The move line (the fourth) ends with the new table, the first one offered by the dialog.
    EXPECT_TRUE(zeilen[3].trimmed().endsWith(" -> 2"));
}

// A trigger makes the occupancy insert fail while the call is running.
TEST_P(JobausfuehrungTest, AJobWhoseWriteFailsStaysPendingAndChangesNothing) {
    // The occupancy insert fails in the middle of the call.
    if (isPg()) {
        db().exec("CREATE FUNCTION kaputt() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kaputt'; END $$ "
                  "LANGUAGE plpgsql");
        db().exec(
            "CREATE TRIGGER kaputt BEFORE INSERT ON sb_tischbelegung FOR EACH ROW EXECUTE FUNCTION kaputt()");
    } else {
        db().exec("CREATE TRIGGER kaputt BEFORE INSERT ON sb_tischbelegung BEGIN SELECT RAISE(ABORT, "
                  "'kaputt'); END");
    }
    const int e = erg(m_rg, 1, 2);
    const int j = job(1, 1, e);
    const QStringList vorher = stand();
    // The DbError leaves stand() as before, the job still pending and the list empty.
    EXPECT_THROW(los(j), DbError);
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(offen(), QStringList{QString("1|1|%1").arg(e)});
    EXPECT_TRUE(liste.spiele().empty());
}

// Fehlerprobe::nachAnweisung(n) makes the n-th statement of the job fail. For each action the loop
// raises n until the job finishes without a fault, and after every fault all watched state must be
// as it was before.
TEST_P(JobausfuehrungTest, AFaultAfterAnyStatementLeavesEverythingAsItWas) {
    db().exec("UPDATE al_conf SET sropt = 0");
    db().exec("INSERT INTO name (n_id, name, vorname) VALUES (1, 'Zeller', 'Anna')");
    db().exec(
        "INSERT INTO am_sr (sr_id, t_id, n_id, status, srti, srkn, erg_id) VALUES (1, 1, 1, 1, 0, 0, 0)");
    db().exec(
        "INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) VALUES (1, 9, 0, 1, 0, 0)");
    const int e = erg(m_rg, 1, 2);
    auto rufenAuf = [&](int ts) {
        rufen(e, ts);
        return e;
    };
    struct Fall {
        int aktion;
        std::function<int()> vorbereiten; // the job's erg_id
        std::function<void()> antworten;
    };
    const auto ja = [&] { prompt.answer(Prompt::Answer::Yes); };
    const auto erster = [&] { prompt.answerChoice(0); };
    const auto nichts = [] {};
    const std::vector<Fall> faelle = {
        {1, [&] { return e; }, nichts},
        {2, [&] { return rufenAuf(2); }, ja},
        {3, [&] { return rufenAuf(2); }, ja},
        {4,
         [&] {
             rufenAuf(2);
             EXPECT_TRUE(Spielbetrieb(db(), prompt, uhr, 2).durchfuehren(e));
             return e;
         },
         ja},
        {5, [&] { return rufenAuf(1); }, erster},
        {6, [&] { return rufenAuf(1); }, erster},
        {51, [] { return 2; }, nichts},
        {52,
         [&] {
             db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = 2");
             return 2;
         },
         nichts},
        {53,
         [&] {
             rufenAuf(2);
             return 2;
         },
         nichts},
        {54, [] { return 3; }, nichts},
        {330, [&] { return rufenAuf(1); }, nichts},
        {340, [] { return 1; }, nichts},
    };
    // State compared around each faulted run: stand(), the umpire pool, the umpires, the class
    // table, match columns and the in-memory list.
    auto alles = [&] {
        QStringList s = stand();
        s << rowsJoined("SELECT srp_id, erg_id, status FROM sb_srpool ORDER BY srp_id");
        s << rowsJoined("SELECT sr_id, erg_id, status FROM am_sr ORDER BY sr_id");
        s << rowsJoined("SELECT amk_id, fstat FROM amklasse ORDER BY amk_id");
        s << rowsJoined("SELECT erg_id, sr_typ, user_id, speak FROM sb_ergebnisse ORDER BY erg_id");
        for (const TSpiel& sp : liste.spiele())
            s << QString("liste %1 %2").arg(sp.erg_id).arg(sp.ts_id);
        return s;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.aktion);
        db().exec("DELETE FROM sb_tischbelegung");
        db().exec("DELETE FROM sb_jobsteuerung");
        // Every case starts from open matches, free tables and no jobs, so one case's effects
        // cannot leak into the next.
        db().exec("UPDATE sb_ergebnisse SET status = 0, ts_id = 0, sr_id = 0, sr_typ = 0, spielbeginn = ''");
        db().exec("UPDATE sb_srpool SET status = 0, erg_id = 0");
        db().exec("UPDATE zd_tische SET ti_sperre = 0, ti_srz = 0");
        const int id = f.vorbereiten();
        const int j = job(1, f.aktion, id);
        // The list is reloaded so it matches the database before the first attempt.
        liste.Tischbelegung_laden(db());
        int n = 1;
        for (;; ++n) {
            const QStringList vorher = alles();
            // Answers are set again before each attempt.
            f.antworten();
            Fehlerprobe::nachAnweisung(n);
            JobErgebnis r;
            try {
                r = los(j);
            } catch (const DbError&) {
            }
            const bool ausgeloest = Fehlerprobe::ausgeloest();
            // The probe is turned off before the comparison so the reads in alles() cannot fail.
            Fehlerprobe::nachAnweisung(0);
            if (!ausgeloest) {
                EXPECT_TRUE(ergebnis(r) == "ausgefuehrt/1" || ergebnis(r) == "aktualisiert/1")
                    << ergebnis(r).toStdString();
                break;
            }
            ASSERT_EQ(alles(), vorher) << "Fehler nach Anweisung " << n;
        }
        // n above 1 means at least one faulted run was checked for the action.
        EXPECT_GT(n, 1);
    }
}

} // namespace

RALIVO_BACKENDS(JobausfuehrungTest);
