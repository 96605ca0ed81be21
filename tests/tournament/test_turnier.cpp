/*
 * Checks the tournament tree, its status codes and colours, the header counts, tab visibility,
 * entry counting, job cleanup and the command-line tree and header output against fixed
 * expectations. Most tests run once per database backend, on a fixture filled for the day kTag.
 * statusTree computes the status of tournaments 1 and 2 at kUhr, which also stores the competition
 * codes, and applies the result to a freshly read tree. render turns that tree into text, which
 * must equal kBaum, and the command line must print exactly the same text. Time comes from a
 * FixedClock everywhere except the command line, which reads the real clock.
 */
#include "core/Clock.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "tournament/TurnierAnzeige.h"
#include "tournament/TurnierBaum.h"
#include "tournament/TurnierKopf.h"
#include "tournament/TurnierStatus.h"

#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// The fixture's day in day.month.year form. kUhr is a moment on that same day in ISO form, and
// status calculations and FixedClock take kUhr.
const QString kTag = QStringLiteral("13.12.2026");
const QString kUhr = QStringLiteral("2026-12-13 10:00:00");

// The tree as "indent text <TAB> status", the form ralivo-cli prints.
void render(const TreeNode& n, int level, QStringList& out) {
    // Two spaces per level come first. "Gruppe Nr. 1 [4]", five levels below the root, gets ten
    // spaces, then a tab and its code 11.
    out << QString(level * 2, QLatin1Char(' ')) + n.text + QLatin1Char('\t') + QString::number(n.info.klstat);
    // Children follow their parent in order, so the lines form a depth-first pre-order walk of the
    // tree.
    for (const TreeNode& c : n.children)
        render(c, level + 1, out);
}

// Expected tree at kUhr. Nodes without a code of their own (root, tournaments, classes, rounds)
// show 0. A code's units digit is the day code, which NotOnItsDayNeverBlueOrRed shows to be 0 once
// the day is over.
const QStringList kBaum = {
    "Turniere\t0",
    "  Stadtmeisterschaft\t0",
    "    Herren\t0",
    "      Herren A (3)\t21",
    "        RG Vorrunde\t0",
    "          Gruppe Nr. 1 [4]\t11",
    "          Gruppe Nr. 2 [3]\t21",
    "        KO Endrunde\t0",
    "          KO 8er\t11",
    "      Herren Doppel (2)\t31",
    "        RG Doppel\t0",
    "          Gruppe Nr. 1 [4]\t31",
    "      Herren B (1)\t20",
    "        RG Vorrunde B\t0",
    "          Gruppe Nr. 1 [4]\t20",
    "    Damen\t0",
    "      Damen A\t12",
    "  Vereinsmeisterschaft\t0",
    "    Jugend\t0",
    "      Jungen (2)\t10",
};

// Depth-first search that returns the first node with this text, or null. "Gruppe Nr. 1 [4]"
// occurs three times, so it always yields the one under Herren A, which comes first in pre-order.
const TreeNode* find(const TreeNode& n, const QString& text) {
    if (n.text == text)
        return &n;
    for (const TreeNode& c : n.children)
        if (const TreeNode* hit = find(c, text))
            return hit;
    return nullptr;
}

class TurnierTest : public BackendTest {
  protected:
    // The base SetUp can skip this backend; the early return keeps the fixture from being written
    // for a test that will not run.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillTurnierFixture(db(), kTag);
    }
    TreeNode statusTree() {
        QHash<int, int> felder, konkurrenzen;
        for (int t : {1, 2}) {
            // Each result covers only one tournament's fields and competitions. The two are merged
            // so the whole tree gets codes; on a shared key, the later insert (tournament 2) wins.
            const StatusErgebnis s = klassenStatusBerechnen(db(), t, kUhr);
            felder.insert(s.feldstatus);
            konkurrenzen.insert(s.klstat);
        }
        // Read after the calculation, so the tree already holds the competition codes that the
        // calculation stored.
        TreeNode root = turnierBaumLesen(db());
        applyFieldStatus(root, felder, konkurrenzen);
        return root;
    }
};
RALIVO_BACKENDS(TurnierTest);

} // namespace

TEST_P(TurnierTest, TreeTextsStatusesAndStoredKlstat) {
    QStringList lines;
    render(statusTree(), 0, lines);
    EXPECT_EQ(lines, kBaum);
    // The competition codes are stored, so a fresh tree shows them too.
    EXPECT_EQ(db().count("SELECT klstat FROM konkurrenz WHERE kn_id = 4"), 12);
    // This fresh read shows 31 because the statusTree call above stored the codes.
    // NodeImagesAndIds computes nothing first and reads 0 for the same node.
    const TreeNode fresh = turnierBaumLesen(db());
    EXPECT_EQ(find(fresh, "Herren Doppel (2)")->info.klstat, 31);
}

TEST_P(TurnierTest, NodeImagesAndIds) {
    const TreeNode root = turnierBaumLesen(db());
    struct Case {
        const char* text;
        int image;
        TNodeInfo info;
    };
    // Each info lists the ids from the tournament down to the node, zero below its own depth, and
    // ends with the status code. That code is 0 because nothing has been computed yet. The image
    // rises with the depth: 0 for root and tournament, 1 for class, 2 or 3 for the competitions, 4
    // for round, 5 for field.
    const Case cases[] = {
        {"Turniere", 0, {0, 0, 0, 0, 0, 0}},
        {"Stadtmeisterschaft", 0, {1, 0, 0, 0, 0, 0}},
        {"Herren", 1, {1, 1, 0, 0, 0, 0}},
        {"Herren A (3)", 2, {1, 1, 1, 0, 0, 0}},
        {"Herren Doppel (2)", 3, {1, 1, 2, 0, 0, 0}},
        {"KO Endrunde", 4, {1, 1, 1, 2, 0, 0}},
        {"KO 8er", 5, {1, 1, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        const TreeNode* n = find(root, c.text);
        // ASSERT ends the test before a missing node would be dereferenced.
        ASSERT_TRUE(n) << c.text;
        EXPECT_EQ(n->image, c.image) << c.text;
        EXPECT_EQ(n->info, c.info) << c.text;
    }
}

TEST_P(TurnierTest, ColoursOfTheCurrentTournament) {
    const TreeNode root = statusTree();
    // Herren A and "Gruppe Nr. 2 [3]" both carry 21, yet they come out Blue and Red. The colour
    // therefore depends on the node's level as well as on its code.
    const std::pair<const char*, NodeColour> cases[] = {
        {"Stadtmeisterschaft", NodeColour::Black},
        {"Herren A (3)", NodeColour::Blue},
        {"Herren Doppel (2)", NodeColour::Green},
        {"Herren B (1)", NodeColour::Black},
        {"Damen A", NodeColour::Red},
        {"Gruppe Nr. 2 [3]", NodeColour::Red},
        {"KO 8er", NodeColour::Blue},
        {"RG Vorrunde", NodeColour::Black},
    };
    for (auto [text, colour] : cases)
        EXPECT_EQ(nodeColour(find(root, text)->info, 1), colour) << text;
    // Nodes of another tournament and the root are drawn normally.
    EXPECT_EQ(nodeColour(find(root, "Jungen (2)")->info, 1), NodeColour::Normal);
    EXPECT_EQ(nodeColour(root.info, 1), NodeColour::Normal);
    // The same node judged against current tournament 2 is Normal, so the second argument is
    // compared with the node's tournament id.
    EXPECT_EQ(nodeColour(find(root, "Herren A (3)")->info, 2), NodeColour::Normal);
}

TEST_P(TurnierTest, NotOnItsDayNeverBlueOrRed) {
    // The day after: every day code is 0.
    const StatusErgebnis s = klassenStatusBerechnen(db(), 1, "2026-12-14 00:00:00");
    for (auto it = s.klstat.cbegin(); it != s.klstat.cend(); ++it) {
        EXPECT_EQ(it.value() % 10, 0) << it.key();
        // Builds a competition-level info from the competition id and its code. With a zero day
        // code, only Black or Green may come out.
        const NodeColour c = nodeColour({1, 1, it.key(), 0, 0, it.value()}, 1);
        EXPECT_TRUE(c == NodeColour::Black || c == NodeColour::Green);
    }
    // Field 1 ends at 10 and field 2 at 20, so that part of the status is still computed on the
    // day after.
    EXPECT_EQ(s.feldstatus.value(1), 10);
    EXPECT_EQ(s.feldstatus.value(2), 20);
    // Day boundaries are inclusive.
    EXPECT_EQ(tagesCode("13.12.2026 18:00:00", "2026-12-13 00:00:00", false), 2);
    EXPECT_EQ(tagesCode("13.12.2026 18:00:00", "2026-12-13 23:59:59", true), 1);
    // The last second of the day before gives 0, and so does an empty start.
    EXPECT_EQ(tagesCode("13.12.2026 18:00:00", "2026-12-12 23:59:59", true), 0);
    EXPECT_EQ(tagesCode("", "2026-12-13 10:00:00", true), 0);
}

TEST(StatusAuslosung, FromMatchStatuses) {
    struct Case {
        QHash<int, int> byStatus;
        int expected;
    };
    // Keys are match status codes and values are how many matches have them. Only unstarted ones,
    // {0:3}, give 20. {4:5, 1:2} gives 30 because all are played or byes with at least one played,
    // while byes alone give 10. Status 22 is left out, so {22:1, 4:1} counts like {4:1}. An empty
    // hash gives 10, not 20.
    const Case cases[] = {
        {{}, 10},                // no matches
        {{{0, 3}}, 20},          // nothing started
        {{{0, 2}, {4, 1}}, 10},  // some played
        {{{0, 1}, {2, 1}}, 10},  // running
        {{{3, 1}}, 10},          // partial result
        {{{4, 5}, {1, 2}}, 30},  // all played or bye
        {{{1, 2}}, 10},          // only byes
        {{{22, 1}, {4, 1}}, 30}, // called ones do not count
        {{{5, 1}}, 10},          // void
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusAusZaehlung(c.byStatus), c.expected);
}

TEST_P(TurnierTest, HeaderCountsAndChartSeries) {
    const Kopfdaten k = kopfdatenLesen(db(), 1);
    EXPECT_EQ(k.teilnehmer, 4);
    EXPECT_EQ(k.starts, 4);
    EXPECT_EQ(k.vereine, 3);
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << k.serienTitel(i);
    EXPECT_EQ(titles, (QStringList{"offen[4]", "angesetzt[0]", "Spiel läuft[0]", "gespielt[3]"}));
    EXPECT_EQ(k.spiele[1], 1); // counted, not shown
}

TEST_P(TurnierTest, TabVisibilityNeedsCriteriaHallsCompetitionsAndTwoRegistrations) {
    FixedClock clock(QDateTime::fromString(kUhr, "yyyy-MM-dd HH:mm:ss"));
    TurnierAnzeige a(db(), clock);
    // The checks build on each other: every row added below stays for the next call.
    EXPECT_EQ(a.Turnier_TabOpen(1), (TabSichtbarkeit{false, false}));
    db().exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
    EXPECT_EQ(a.Turnier_TabOpen(1), (TabSichtbarkeit{false, false}));
    db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)");
    // Criterion and hall together open both tabs. The fixture already supplies the competitions
    // and registrations.
    EXPECT_EQ(a.Turnier_TabOpen(1), (TabSichtbarkeit{true, true}));
    db().exec("DELETE FROM anmeldung WHERE am_id > 1");
    // With only registration 1 left, the second flag turns off while the first stays on.
    EXPECT_EQ(a.Turnier_TabOpen(1), (TabSichtbarkeit{true, false}));
    // A tournament's halls and criteria do not open another one's tabs.
    EXPECT_EQ(a.Turnier_TabOpen(2), (TabSichtbarkeit{false, false}));
}

// Entries as klasse_anzahl counts them: players of a singles competition, pairs of a
// doubles one (whose players also have amklasse rows), only the tournament's own.
class EntryCountTest : public BackendTest {};
RALIVO_BACKENDS(EntryCountTest);

TEST_P(EntryCountTest, CompetitionWithMoreThanOneEntry) {
    struct Case {
        const char* was;
        int einzel; // entries of singles competition 1
        int doppel; // pairs of doubles competition 2
        int zweite; // entries of singles competition 3 of the same tournament
        int fremd;  // entries of a singles competition of tournament 2
        bool erwartet;
    };
    const Case cases[] = {
        {"nothing entered", 0, 0, 0, 0, false},
        {"one singles entry", 1, 0, 0, 0, false},
        {"two singles entries", 2, 0, 0, 0, true},
        {"one pair, two players", 0, 1, 0, 0, false},
        {"two pairs", 0, 2, 0, 0, true},
        {"one entry in each of two competitions", 1, 0, 1, 0, false},
        {"two entries in another tournament", 1, 0, 0, 2, false},
    };
    // No fixture here; tournaments, classes and competitions are written directly. Competitions 1
    // to 3 belong to tournament 1, and 4 belongs to tournament 2.
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    TurnierAnzeige a(db(), clock);
    db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
    db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (2, 'Vereinsmeisterschaft')");
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')");
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (2, 2, 'Jugend')");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1)");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (2, 1, 'Herren Doppel', 2)");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (3, 1, 'Herren B', 1)");
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (4, 2, 'Jungen', 1)");
    for (const Case& c : cases) {
        // Entries of the previous case are removed, so each case counts only its own.
        db().exec("DELETE FROM amklasse");
        db().exec("DELETE FROM amdoppel");
        fillEntries(db(), 1, c.einzel);
        // A doubles case enters 2*n players and n pairs. "One pair, two players" therefore has two
        // player rows yet counts as a single entry.
        fillEntries(db(), 2, 2 * c.doppel, c.doppel);
        fillEntries(db(), 3, c.zweite);
        fillEntries(db(), 4, c.fremd);
        // Only one competition of tournament 1 with two or more entries gives true. One entry in
        // each of two competitions does not, and neither do two entries in tournament 2.
        EXPECT_EQ(a.konkurrenzMitMehrerenMeldungen(1), c.erwartet) << c.was;
    }
}

TEST_P(TurnierTest, OldJobsAreClearedAfterTheTournamentsDays) {
    FixedClock clock(QDateTime::fromString(kUhr, "yyyy-MM-dd HH:mm:ss"));
    TurnierAnzeige a(db(), clock);
    // Traced from 2026-12-13 10:00: the first job is on the 30th calendar day before and goes,
    // although it lies less than 30×24 hours back. The span therefore counts whole days, and the
    // job on the 29th day stays.
    const std::pair<int, const char*> jobs[] = {
        {1, "2026-11-13 23:59:59"}, // 30 days before: goes
        {1, "2026-11-14 08:00:00"}, // 29 days: stays
        {2, "2026-01-01 08:00:00"}, // other tournament: stays
    };
    int id = 1;
    for (auto [t, when] : jobs)
        db().exec("INSERT INTO sb_jobsteuerung (job_id, t_id, angelegt) VALUES (:j, :t, :w)",
                  {{":j", id++}, {":t", t}, {":w", when}});
    // Returns the number of jobs removed. Tournament 2's much older job is not part of this call,
    // so 2 rows remain.
    EXPECT_EQ(a.jobsAufraeumen(1), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung"), 2);
    // With tn_jobclear at 0 for every tournament, tournament 2's job from January is kept and
    // nothing is removed.
    db().exec("UPDATE turniere SET tn_jobclear = 0");
    EXPECT_EQ(a.jobsAufraeumen(2), 0);
}

TEST_P(TurnierTest, CliTreeAndHeader) {
    // The command line uses the real clock: put the fixture's day on today.
    const QString heute = QDate::currentDate().toString("dd.MM.yyyy");
    // Competitions 1, 2 and 4 move to today and 3 to yesterday, so the day codes match kBaum.
    // Herren B, competition 3, shows day code 0 there.
    db().exec("UPDATE konkurrenz SET startdatetime = :d WHERE kn_id IN (1, 2, 4)",
              {{":d", heute + " 09:00:00"}});
    db().exec("UPDATE konkurrenz SET startdatetime = :d WHERE kn_id = 3",
              {{":d", QDate::currentDate().addDays(-1).toString("dd.MM.yyyy") + " 09:00:00"}});
    // The command line opens the same database through its URL, so it sees the rows changed above.
    const QString target = database().url();
    QProcess p;
    p.start(binDir() + "/ralivo-cli", {"tree", target});
    // Waits up to 60 seconds; if the process has not finished by then, the test stops here.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output must be kBaum line by line, with a newline after the last line as well.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), kBaum.join('\n') + '\n');

    p.start(binDir() + "/ralivo-cli", {"header", target, "1"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Each header line is a label and a value separated by a tab. The series lines repeat the
    // bracketed count as the value.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              "Teilnehmer:\t4\nStarts:\t4\nVereine:\t3\noffen[4]\t4\nangesetzt[0]\t0\nSpiel läuft[0]\t0\n"
              "gespielt[3]\t3\n");

    p.start(binDir() + "/ralivo-cli", {"header", target, "77"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Tournament 77 does not exist, and the command line answers with exit code 1.
    EXPECT_EQ(p.exitCode(), 1);
}
