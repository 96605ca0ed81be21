/*
 * Tests the job rows that Jobsteuerung writes and fans out to other workstations, its pending-job
 * queries, and the control flags it derives from turniere.tn_steuerung. It also tests Spieldaten's
 * match records, the in-play list Spielliste and Protokoll's log lines and files. JobTest supplies
 * the database, prompt, fixed clock uhr, list liste and the erg and job helpers. steuerung builds
 * a Jobsteuerung for tournament 1 and a given workstation, and jobs renders the job table as
 * "user|aktion|erg_id|status" rows in job_id order. Every database-backed test runs on each
 * backend through RALIVO_BACKENDS.
 */
#include "operation/JobFixture.h"

#include "core/AppPaths.h"
#include "db/DbDescriptor.h"
#include "operation/Jobsteuerung.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class JobsteuerungTest : public JobTest {
  protected:
    // A fresh object on each call, for tournament 1 and workstation user, defaulting to
    // workstation 1.
    Jobsteuerung steuerung(int user = 1) { return Jobsteuerung(db(), prompt, uhr, 1, user); }
    QStringList jobs() {
        return rows("SELECT user_id, aktion_id, erg_id, status FROM sb_jobsteuerung ORDER BY job_id");
    }
};

TEST_P(JobsteuerungTest, MatchDataNamesTheSidesAndMarksMissingPartners) {
    const int e = erg(m_rg, 1, 2);
    const int d = erg(m_dp, 1, 2);
    db().exec("UPDATE sb_ergebnisse SET spielzeit = '2026-05-01 11:00:00' WHERE erg_id = :e", {{":e", e}});
    // Places the singles match on table 2, so that its table number, table id, status and called
    // time can be checked below.
    ASSERT_TRUE(Spielbetrieb(db(), prompt, uhr, 1).ansetzen(e, 2, 111111, 0));
    const std::optional<TSpiel> s = Spieldaten(db(), e);
    ASSERT_TRUE(s);
    const QStringList runde =
        rows("SELECT r.rd_nr, r.rd_bez FROM sb_ergebnisse e JOIN sy_spiel sp ON sp.sp_id = "
             "e.sp_id JOIN sy_runden r ON r.rd_id = sp.rd_id WHERE e.erg_id = :e",
             {{":e", e}});
    EXPECT_EQ(s->spn1, "Adler, Vorname01");
    EXPECT_EQ(s->spn2, "Bauer, Vorname02");
    // The singles record holds 111111 in the two partner positions, while the doubles record below
    // holds four player ids.
    EXPECT_EQ(s->amid, (std::array<int, 4>{1, 111111, 2, 111111}));
    EXPECT_EQ(s->konkurrenz, "Herren A");
    EXPECT_EQ(s->auslosung, "[RG]");
    EXPECT_EQ(s->gruppe, "1");
    EXPECT_EQ(s->runde + "|" + s->rd_bez, runde.value(0));
    EXPECT_EQ(s->ti_nr, 2);
    EXPECT_EQ(s->ts_id, 2);
    EXPECT_EQ(s->status, 22);
    EXPECT_EQ(s->spielzeit, "2026-05-01 11:00:00");
    EXPECT_EQ(s->gse, 3);
    EXPECT_EQ(s->typ, 1);

    const std::optional<TSpiel> p = Spieldaten(db(), d);
    ASSERT_TRUE(p);
    // In doubles, each side lists both players with first names cut to an initial, joined by " -
    // ".
    EXPECT_EQ(p->spn1, "Adler, V. - Bauer, V.");
    EXPECT_EQ(p->spn2, "Christ, V. - Dorn, V.");
    EXPECT_EQ(p->amid, (std::array<int, 4>{1, 2, 3, 4}));
    // The doubles match was never placed, so it has no table, which is why AmTisch mode finds
    // nothing for it below.
    EXPECT_EQ(p->ti_nr, 0);

    // Mode 1 finds only matches at a table or in entry.
    EXPECT_TRUE(Spieldaten(db(), e, SpieldatenModus::AmTisch));
    EXPECT_FALSE(Spieldaten(db(), d, SpieldatenModus::AmTisch));
    EXPECT_FALSE(Spieldaten(db(), 99999));

    // Swiss rounds take the round from the match number.
    db().exec("UPDATE al_conf SET sy_typ = 3 WHERE al_id = :a", {{":a", al(m_dp)}});
    db().exec("UPDATE sb_ergebnisse SET sp_id = 300004007 WHERE erg_id = :e", {{":e", d}});
    const std::optional<TSpiel> ch = Spieldaten(db(), d);
    EXPECT_EQ(ch->runde + "|" + ch->rd_bez + "|" + ch->auslosung, "4|04.Runde|[CH]");
}

// Checks how TischUpdate changes the list for each mode: Belegt adds the match, Frei and Fremd can
// drop it, and Tisch looks it up by table number. Loading sorts by erg_id, while later additions
// go to the end.
TEST_P(JobsteuerungTest, TheInPlayListFollowsTheOccupancyRows) {
    const int a = erg(m_rg, 1, 2), b = erg(m_dp, 1, 2), c = erg(m_rg, 3, 4);
    Spielbetrieb betrieb(db(), prompt, uhr, 1);
    ASSERT_TRUE(betrieb.ansetzen(b, 1, 111111, 0));
    ASSERT_TRUE(betrieb.ansetzen(a, 2, 111111, 0));
    liste.Tischbelegung_laden(db());
    ASSERT_EQ(liste.spiele().size(), 2u);
    EXPECT_EQ(liste.spiele()[0].erg_id, std::min(a, b));
    // FindSpiel gives a 1-based list position, so b is 2nd when a < b and 1st otherwise; 999 means
    // not in the list.
    EXPECT_EQ(liste.FindSpiel(b), a < b ? 2 : 1);
    EXPECT_EQ(liste.FindSpiel(c), 999);

    struct Fall {
        const char* was;
        std::function<void()> aenderung;
        int id, modus;
        std::vector<int> danach; // erg_id in list order
    };
    const std::vector<Fall> faelle = {
        {"called here", [&] { ASSERT_TRUE(betrieb.ansetzen(c, 3, 111111, 0)); }, c, Spielliste::Belegt, {}},
        {"started elsewhere", [&] { ASSERT_TRUE(betrieb.durchfuehren(c)); }, c, Spielliste::Fremd, {}},
        {"cancelled here", [&] { ASSERT_TRUE(betrieb.stornieren(a)); }, a, Spielliste::Frei, {}},
        {"cancelled elsewhere", [&] { ASSERT_TRUE(betrieb.stornieren(b)); }, b, Spielliste::Fremd, {}},
        {"called elsewhere, seen by table",
         [&] { ASSERT_TRUE(betrieb.ansetzen(a, 1, 111111, 0)); },
         1,
         Spielliste::Tisch,
         {}},
    };
    // Traced: adding c gives {a,b,c}, starting c keeps it, cancelling a here leaves {b,c},
    // cancelling b elsewhere leaves {c}, and calling a again appends it, giving {c,a}.
    std::vector<std::vector<int>> erwartet = {{a, b, c}, {a, b, c}, {b, c}, {c}, {c, a}};
    if (a > b)
        erwartet[0] = {b, a, c}, erwartet[1] = {b, a, c};
    for (size_t i = 0; i < faelle.size(); ++i) {
        SCOPED_TRACE(faelle[i].was);
        faelle[i].aenderung();
        // id is an erg_id in every case except the Tisch case, where it is table number 1.
        liste.TischUpdate(db(), faelle[i].id, faelle[i].modus);
        std::vector<int> ist;
        for (const TSpiel& s : liste.spiele())
            ist.push_back(s.erg_id);
        EXPECT_EQ(ist, erwartet[i]);
    }
    // The started-elsewhere update changed c's status in place to 2, and the last case put a on
    // table 1.
    EXPECT_EQ(liste.spiel(c)->status, 2);
    EXPECT_EQ(liste.spiel(a)->ti_nr, 1);
}

TEST(ProtokollTest, FileNameLineLayoutAndModes) {
    FesteJobUhr uhr;
    // The workstation number is padded to three digits but not cut: 7 becomes "007" and 1234 stays
    // "1234"; the date is written as yyyyMMdd.
    EXPECT_EQ(Protokoll::dateiname(7, QDate(2026, 5, 1)), "rlv_007_20260501.pqz");
    EXPECT_EQ(Protokoll::dateiname(1234, QDate(2026, 12, 24)), "rlv_1234_20261224.pqz");

    TSpiel s;
    s.erg_id = 42;
    s.konkurrenz = "Herren A";
    s.auslosung = "[RG]";
    s.gruppe = "3";
    s.runde = "2";
    s.ti_nr = 7;
    s.spielzeit = "2026-05-01 11:00:00";
    s.spn1 = "Adler, Vorname01";
    s.spn2 = "Bauer, Vorname02";
    const Protokoll p(QString(), uhr, 1, 0);
    // Layout: the clock time, then the action code, erg_id padded to five digits (42 → 00042),
    // competition and draw padded to 30, group as three digits, round as two digits, table as
    // T:07, match time, 8 blanks, both sides padded to 65, and a 50-wide field for extra text.
    EXPECT_EQ(p.zeile(1, s),
              "2026-05-01 10:30:00  SA Manuell 00042 " + QString("Herren A [RG]").leftJustified(30) +
                  " 003 02 T:07 2026-05-01 11:00:00  " + QString(8, ' ') +
                  QString("Adler, Vorname01 - Bauer, Vorname02").leftJustified(65) + QString(50, ' '));
    EXPECT_EQ(p.zeile(5, s, " -> 9").right(50), QString(" -> 9").leftJustified(50));
    const Protokoll sim(QString(), uhr, 1, 0, true);
    // With the simulation flag the line carries "SIM" before the code instead of a blank.
    EXPECT_TRUE(sim.zeile(2, s).startsWith("2026-05-01 10:30:00 SIM DF Manuell 00042"));
    // Code 77 with text puts "N.N    -->" and the text where "Manuell" stands otherwise.
    EXPECT_TRUE(p.zeile(77, s, "kein SR")
                    .startsWith("2026-05-01 10:30:00  SA N.N    -->kein SR" + QString(23, ' ') + " 00042 "));

    struct Fall {
        int tn_srz, code;
        bool schreibt;
    };
    // Which (tn_srz, code) pairs write is fixed case by case: mode 4 writes neither code 1 nor 75,
    // code 75 is also not written in mode 0, code 91 is not written in mode 2, and 77 and 95 are
    // written in modes 1 and 3.
    for (const Fall& f : std::vector<Fall>{{0, 1, true},
                                           {2, 9, true},
                                           {3, 7, true},
                                           {4, 1, false},
                                           {4, 75, false},
                                           {0, 75, false},
                                           {2, 91, false},
                                           {1, 77, true},
                                           {3, 95, true}})
        EXPECT_EQ(Protokoll::schreibt(f.tn_srz, f.code), f.schreibt) << f.tn_srz << " " << f.code;

    // The file: beside an SQLite database, in the per-user folder for PostgreSQL.
    QTemporaryDir dir;
    const DbDescriptor lite = DbDescriptor::sqlite(dir.path() + "/x/rlv40db.sqlite");
    const AppPaths pfade = AppPaths::at(dir.path() + "/prog/", dir.path() + "/user/");
    EXPECT_EQ(Protokoll::ordner(lite, pfade), dir.path() + "/x/");
    const std::optional<DbDescriptor> pg = DbDescriptor::parse("postgresql://u@127.0.0.1:5432/ralivo");
    ASSERT_TRUE(pg);
    EXPECT_EQ(Protokoll::ordner(*pg, pfade), dir.path() + "/user/Database/");

    // In mode 3 both lines reach the file; the mode-4 instance below returns true but adds
    // nothing, so the file holds exactly 2 lines.
    Protokoll schreiben(dir.path() + "/x/", uhr, 1, 3);
    EXPECT_TRUE(schreiben.protokoll(1, s));
    EXPECT_TRUE(schreiben.protokoll(75, s, "ok"));
    Protokoll still(dir.path() + "/x/", uhr, 1, 4);
    EXPECT_TRUE(still.protokoll(1, s));
    QFile f(dir.path() + "/x/rlv_001_20260501.pqz");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0], p.zeile(1, s));
}

// Expected fan-out: match actions 1, 3, 4, 6 and 21 add a 330 row for workstation 2, actions 2 and
// 5 add none, and table actions 51, 53 and 55 add a 340 row.
TEST_P(JobsteuerungTest, EachActionFansOutToTheOthers) {
    const int e = erg(m_rg, 1, 2);
    struct Fall {
        int aktion, id;
        QStringList zeilen; // user|aktion|id|status
    };
    const QString E = QString::number(e);
    const std::vector<Fall> faelle = {
        {1, e, {"1|1|" + E + "|0", "2|330|" + E + "|0"}},
        {2, e, {"1|2|" + E + "|0"}},
        {3, e, {"1|3|" + E + "|0", "2|330|" + E + "|0"}},
        {4, e, {"1|4|" + E + "|0", "2|330|" + E + "|0"}},
        {5, e, {"1|5|" + E + "|0"}},
        {6, e, {"1|6|" + E + "|0", "2|330|" + E + "|0"}},
        {21, e, {"1|21|" + E + "|0", "2|330|" + E + "|0"}},
        {51, 2, {"1|51|2|0", "2|340|2|0"}},
        {53, 2, {"1|53|2|0", "2|340|2|0"}},
        {55, 3, {"1|55|3|0", "2|340|3|0"}},
        // A search request goes to the control workstations when this one is none.
        {7, 0, {"1|7|0|0", "2|7|0|0"}},
    };
    // Control workstations are listed as three-digit ids, each closed by ';'; workstation 3 is
    // listed but gets no row in the search case.
    db().exec("UPDATE turniere SET tn_steuerung = '002;003;' WHERE t_id = 1");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.aktion);
        // The table is emptied per case, so jobs() shows only the rows of that call.
        db().exec("DELETE FROM sb_jobsteuerung");
        const auto zeilen = steuerung().Job_anlegen(f.aktion, f.id);
        ASSERT_TRUE(zeilen);
        EXPECT_EQ(jobs(), f.zeilen);
        ASSERT_EQ(zeilen->size(), static_cast<size_t>(f.zeilen.size()));
        EXPECT_EQ(zeilen->front().aktion_id, f.aktion);
    }
    // A control workstation searches itself.
    db().exec("DELETE FROM sb_jobsteuerung");
    ASSERT_TRUE(steuerung(2).Job_anlegen(7, 0));
    EXPECT_EQ(jobs(), QStringList{"2|7|0|0"});
    // Who is active is read while writing: a workstation that came a moment ago gets its row.
    db().exec("DELETE FROM sb_jobsteuerung");
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (4, '127.0.0.14', 1, 1)");
    ASSERT_TRUE(steuerung().Job_anlegen(3, e));
    EXPECT_EQ(jobs(), (QStringList{"1|3|" + E + "|0", "2|330|" + E + "|0", "4|330|" + E + "|0"}));
    EXPECT_TRUE(prompt.empty());
}

// At the fixed clock time of 10:30:00, a pending search row at most 36 s old from an active
// workstation blocks the request. The call then succeeds with an empty result and writes nothing.
// At 37 s, when done, or when the row's owner is inactive, own and control rows are written (2
// new, 3 in all).
TEST_P(JobsteuerungTest, ASearchRequestWhileAYoungSearchIsPendingWritesNothingAtAll) {
    db().exec("UPDATE turniere SET tn_steuerung = '002;' WHERE t_id = 1");
    struct Fall {
        const char* was;
        int user;
        QString angelegt;
        int status;
        bool neu;
    };
    const std::vector<Fall> faelle = {
        {"pending, 10 s old", 2, "2026-05-01 10:29:50", 0, false},
        {"pending, exactly 36 s old", 1, "2026-05-01 10:29:24", 0, false},
        // A search addressed to a control workstation whose window is closed would stop
        // every search for good.
        {"pending, 37 s old", 2, "2026-05-01 10:29:23", 0, true},
        {"done", 2, "2026-05-01 10:29:50", 1, true},
        {"of an inactive workstation", 3, "2026-05-01 10:29:50", 0, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        db().exec("DELETE FROM sb_jobsteuerung");
        const int alt = job(f.user, 7, 0, f.angelegt);
        db().exec("UPDATE sb_jobsteuerung SET status = :s WHERE job_id = :j",
                  {{":s", f.status}, {":j", alt}});
        const auto zeilen = steuerung().Job_anlegen(7, 0);
        ASSERT_TRUE(zeilen);
        EXPECT_EQ(zeilen->size(), f.neu ? 2u : 0u);
        EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung"), f.neu ? 3 : 1);
    }
}

// The next ids would be 999999999 for the own row and 1000000000 for the 330 row; the second is
// over the limit, so the call fails, shows the message and writes neither row.
TEST_P(JobsteuerungTest, KeyCeilingWritesNothing) {
    job(2, 330, 0);
    db().exec("UPDATE sb_jobsteuerung SET job_id = 999999998");
    const int e = erg(m_rg, 1, 2);
    // Own row fits, the fan-out row would not.
    EXPECT_FALSE(steuerung().Job_anlegen(3, e));
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:sb_jobsteuerung erreicht!"});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung"), 1);
}

TEST_P(JobsteuerungTest, PendingJobQueriesAndControlFlags) {
    auto s = steuerung();
    // jobuser looks only for pending rows of workstation 1 itself, while JobStatusAutomatisch
    // reacts to any pending search row (action 7).
    EXPECT_FALSE(s.jobuser());
    EXPECT_FALSE(s.JobStatusAutomatisch());
    job(2, 7, 0);
    EXPECT_FALSE(s.jobuser());
    EXPECT_TRUE(s.JobStatusAutomatisch());
    job(1, 330, 0);
    EXPECT_TRUE(s.jobuser());

    struct Fall {
        QString tn_steuerung;
        bool tn, jsa;
        QString zeile;
    };
    // tn is set when "001;" is listed, and jsa when any listed workstation is active, so "003;"
    // gives neither; tn without jsa yields an empty status line.
    const std::vector<Fall> faelle = {
        {"001;", true, true, "Tur.-Steuerung u. Spielansetzung aktiv"},
        {"002;001;", true, true, "Tur.-Steuerung u. Spielansetzung aktiv"},
        {"002;", false, true, ""},
        {"003;", false, false, "Tur.-Steuerung u. Spielansetzung deaktiv"},
        {"", false, false, "Tur.-Steuerung u. Spielansetzung deaktiv"},
    };
    for (const Fall& f : faelle) {
        db().exec("UPDATE turniere SET tn_steuerung = :s WHERE t_id = 1", {{":s", f.tn_steuerung}});
        const Steuerungsflags fl = s.TurniersteuerungStatus();
        EXPECT_EQ(fl.tn_steuerung, f.tn) << f.tn_steuerung.toStdString();
        EXPECT_EQ(fl.jsa_steuerung, f.jsa) << f.tn_steuerung.toStdString();
        EXPECT_EQ(Jobsteuerung::statuszeile(fl), f.zeile);
    }
    // Active only: workstation 1 without its own entry but another control one.
    EXPECT_EQ(Jobsteuerung::statuszeile({true, false}), "Turniersteuerung aktiv");

    // Search requests only when some workstation searches.
    db().exec("DELETE FROM sb_jobsteuerung");
    // Without the search flag, no row is written and false is returned; with it, one action-7 row
    // is written.
    EXPECT_FALSE(s.Job_automatisch({false, false}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung"), 0);
    EXPECT_TRUE(s.Job_automatisch({false, true}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung WHERE aktion_id = 7"), 1);
}

TEST_P(JobsteuerungTest, SwitchingControlOffCutsTheOwnEntry) {
    struct Fall {
        QString vorher, nachher;
    };
    for (const Fall& f : std::vector<Fall>{
             {"012;001;003;", "012;003;"}, {"001;", ""}, {"002;", "002;"}, {"001;001;", "001;"}}) {
        db().exec("UPDATE turniere SET tn_steuerung = :s WHERE t_id = 1", {{":s", f.vorher}});
        Steuerungsflags fl{true, true};
        steuerung().Turniersteuerung_ausschalten(fl);
        EXPECT_FALSE(fl.tn_steuerung);
        EXPECT_FALSE(fl.jsa_steuerung);
        EXPECT_EQ(rows("SELECT tn_steuerung FROM turniere WHERE t_id = 1"), QStringList{f.nachher});
    }
    EXPECT_TRUE(prompt.empty());
    // With a pending search job present, switching off also shows a notice instead of staying
    // silent.
    job(2, 7, 0);
    Steuerungsflags fl{true, true};
    steuerung().Turniersteuerung_ausschalten(fl);
    EXPECT_EQ(prompt.texts(),
              QStringList{"Die Turniersteuerung wird nach Bearbeitung der Jobs für die automatische "
                          "Turniersteuerung ausgeschaltet!"});
}

} // namespace

RALIVO_BACKENDS(JobsteuerungTest);
