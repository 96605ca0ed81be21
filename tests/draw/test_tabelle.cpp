/*
 * Checks Tabelle, the standings computation for ranking and Swiss-system fields, and the
 * ralivo-cli commands standings and standings-grid built on it. StandingsTest writes draws,
 * fields, positions and results straight into al_conf, al_systemfeld, al_starterfeld and
 * sb_ergebnisse, then calls Tabelle_erstellen. It compares the position order, the counters, the
 * rows stored in sb_tabellen and the ranks written back to al_starterfeld. StandingsCliTest adds a
 * fixed two-group draw and runs the tool against the same database, checking stdout, stderr, exit
 * codes, and that refused or concurrent runs leave one consistent set of rows.
 */
#include "DrawFixture.h"

#include "db/Db.h"
#include "draw/Tabelle.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// One played match: positions, sets won and the set scores.
struct Partie {
    // Positions of both sides and the sets each won, sg for sp1 and sv for sp2.
    int sp1, sp2, sg, sv;
    // Set scores from sp1's view: "9" means sp1 won 11:9, "-9" sp2 won 11:9, "0" 11:0; from 10 on
    // the winner has two more, so "-10" is 10:12 and "-12" 12:14, as the expected point totals
    // show.
    QStringList saetze;
    // 4 is the counted status; the tests use 3 for an unfinished and 2 for a running match, both
    // ignored by the table.
    int status = 4;
    // Round used in the match number; the Swiss test splits rounds 1 and 2 with it.
    int runde = 1;
};

// Sets of a 2:1 (or 1:2) match, each set won 11:9.
QStringList zweiEins(bool seite1) {
    // Side 1 takes sets one and three, so the winner scores 31:29 points.
    return seite1 ? QStringList{"9", "-9", "9"} : QStringList{"-9", "9", "-9"};
}
Partie sieg21(int a, int b) {
    return {a, b, 2, 1, zweiEins(true)};
}
// 2:0 with 11:9 twice, 22:18 points, as in the Christ row of the locked-players test.
Partie sieg20(int a, int b) {
    return {a, b, 2, 0, {"9", "9"}};
}

// Builds fields by hand with fixed keys rather than through the draw services, so each test
// controls every position, lock and result.
class StandingsTest : public DrawTest {
  protected:
    // Draw al_id of kind sy_typ for competition kn with one field (grnr 1) holding amkd ids.
    int feld(int al_id, int kn_id, int sy_typ, const std::vector<int>& amkd, int abPlatz = 1,
             const std::vector<int>& sperre = {}, int grnr = 1) {
        // Keys follow al_id * 10 + grnr, e.g. draw 1 group 2 is field 12; only group 1 writes the
        // al_conf row, so later groups of a draw must come after group 1.
        const int syf_id = al_id * 10 + grnr;
        if (grnr == 1)
            db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ, al_freigabe, al_betrieb, gse) "
                      "VALUES (:a, "
                      ":k, 'Vorrunde', :t, 1, 1, 2)",
                      {{":a", al_id}, {":k", kn_id}, {":t", sy_typ}});
        // granz is the number of given entries, sy_id is 0, and ab_platz is the first place the
        // table hands out.
        db().exec(
            "INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) VALUES (:f, :a, :g, "
            ":n, 0, :p)",
            {{":f", syf_id},
             {":a", al_id},
             {":g", grnr},
             {":n", static_cast<int>(amkd.size())},
             {":p", abPlatz}});
        // Positions are numbered from 1 with stf_id = syf_id * 100 + posnr (field 11 → 1101, 1102,
        // ...); entry id 0 leaves a free place, and sperre defaults to 0 where the vector is
        // short.
        for (std::size_t i = 0; i < amkd.size(); ++i)
            db().exec(
                "INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id, sperre, auswahl, grnr, platz) "
                "VALUES (:s, :f, :p, :a, :sp, 0, 0, 0)",
                {{":s", syf_id * 100 + static_cast<int>(i) + 1},
                 {":f", syf_id},
                 {":p", static_cast<int>(i) + 1},
                 {":a", amkd[i]},
                 {":sp", i < sperre.size() ? sperre[i] : 0}});
        return syf_id;
    }

    void partien(int syf_id, const std::vector<Partie>& liste) {
        // k numbers the matches 1, 2, ... in list order for the match number; erg_id comes from
        // m_erg, which runs on across calls so several fields never share keys.
        int k = 0;
        for (const Partie& p : liste) {
            ++k;
            Binds b{{":e", m_erg++}, {":f", syf_id}, {":sp", spielNr(1, 901, p.runde, k)},
                    {":a", p.sp1},   {":b", p.sp2},  {":st", p.status},
                    {":sg", p.sg},   {":sv", p.sv}};
            // All seven set columns are bound; sets beyond those given get a null QString.
            for (int i = 0; i < 7; ++i)
                b.emplace_back(QString(":s%1").arg(i + 1), i < p.saetze.size() ? p.saetze[i] : QString());
            db().exec(
                "INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id, sp1, sp2, status, sg, sv, s1, s2, s3, "
                "s4, s5, s6, s7, gsp, vsp) VALUES (:e, :f, :sp, :a, :b, :st, :sg, :sv, :s1, :s2, :s3, :s4, "
                ":s5, :s6, :s7, 0, 0)",
                b);
        }
    }

    // A failed computation counts as a test failure, and an empty result is returned so the
    // caller's comparisons still run.
    TabellenErgebnis rechnen(int syf_id, TabellenOptionen o = {}) {
        const auto e = tabelle().Tabelle_erstellen(syf_id, o);
        EXPECT_TRUE(e.has_value());
        return e.value_or(TabellenErgebnis{});
    }

    // Positions in table order.
    static std::vector<int> reihenfolge(const TabellenErgebnis& e) {
        std::vector<int> out;
        for (const TabellenZeile& z : e.zeilen)
            out.push_back(z.posnr);
        return out;
    }

    // Stored rows in place order, joined as platz|starter|tg|tv|sg|sv|bg|bv|sperre|sort.
    QStringList gespeichert(int syf_id) {
        return rows(
            "SELECT platz, starter, tg, tv, sg, sv, bg, bv, sperre, sort FROM sb_tabellen WHERE syf_id "
            "= :f ORDER BY platz",
            {{":f", syf_id}});
    }
    // The rank, group and marker written back to each position, in position order.
    QStringList startplaetze(int syf_id) {
        return rows("SELECT posnr, grnr, platz, auswahl FROM al_starterfeld WHERE syf_id = :f ORDER BY posnr",
                    {{":f", syf_id}});
    }

    // Created once per test and reused, because the cross-table cells of the last computation stay
    // in this object until neuerLauf.
    Tabelle& tabelle() {
        if (!m_tabelle)
            m_tabelle = std::make_unique<Tabelle>(db(), prompt);
        return *m_tabelle;
    }

    std::unique_ptr<Tabelle> m_tabelle;
    int m_erg = 1;
};

} // namespace

TEST_P(StandingsTest, TiesAreBrokenInTheOrderOfTheRules) {
    struct Fall {
        const char* name;
        int spieler;
        std::vector<Partie> partien;
        bool baelle;
        std::vector<int> erwartet;
    };
    // P2 beats P1 2:1 but loses 18 points to P1's 11:0 set; both 2-1 with set difference +1.
    const std::vector<Partie> punkte = {{1, 2, 1, 2, {"-9", "0", "-9"}},
                                        sieg21(1, 3),
                                        sieg21(1, 4),
                                        sieg21(2, 4),
                                        {3, 2, 2, 1, zweiEins(true)},
                                        {3, 4, 1, 2, zweiEins(false)}};
    // In punkte, P1 and P2 both win twice with sets 5:4, and P4 beat P3; baelle decides whether
    // points (P1 ahead) come before the direct comparison (P2 ahead).
    const Fall faelle[] = {
        // A circle with equal differences: only the exchange loop over position order decides.
        {"circle",
         4,
         {sieg20(1, 2), sieg20(2, 3), sieg20(3, 1), sieg20(1, 4), sieg20(2, 4), sieg20(3, 4)},
         false,
         {3, 1, 2, 4}},
        {"direct comparison without points", 4, punkte, false, {2, 1, 4, 3}},
        {"points before direct comparison", 4, punkte, true, {1, 2, 4, 3}},
        // P2 8:5 (difference 3, ratio 1.6) ahead of P1 4:2 (difference 2, ratio 2); P3 and P4 tie
        // fully and the loop leaves them swapped.
        {"set difference, not ratio",
         5,
         {sieg20(1, 3),
          sieg20(1, 4),
          {5, 1, 2, 0, {"9", "9"}},
          {2, 3, 3, 1, {"9", "-9", "9", "9"}},
          {2, 4, 3, 1, {"9", "-9", "9", "9"}},
          {5, 2, 3, 2, {"9", "-9", "9", "-9", "9"}}},
         false,
         {5, 2, 1, 4, 3}},
        // P3 leads the running match against P1 2:1; it does not decide their tie.
        {"direct comparison only by counted matches",
         4,
         {sieg20(1, 2), sieg20(3, 4), {3, 1, 2, 1, zweiEins(true), 2}},
         false,
         {1, 3, 2, 4}},
    };
    int al = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::vector<int> alle{1, 2, 3, 5, 6};
        // ++al gives each case its own draw and field (11, 21, 31, ...), so results of earlier
        // cases never mix in.
        const int syf_id = feld(++al, 1, 1, std::vector<int>(alle.begin(), alle.begin() + f.spieler));
        partien(syf_id, f.partien);
        TabellenOptionen o;
        o.baelle = f.baelle;
        EXPECT_EQ(reihenfolge(rechnen(syf_id, o)), f.erwartet);
    }
    // None of the cases raised a message.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(StandingsTest, CountersPointsAndStoredRows) {
    // Positions 1 to 4 hold entries 1, 2, 3 and 5.
    const int syf_id = feld(1, 1, 1, {1, 2, 3, 5});
    partien(syf_id, {{1, 2, 2, 1, {"5", "-10", "0"}},
                     {3, 4, 0, 2, {"-3", "-12"}},
                     // a walkover without sets, equal sets and an unfinished match count for nobody
                     {1, 3, 0, 0, {}},
                     {2, 4, 1, 1, {"3", "-3"}},
                     {2, 3, 1, 0, {"7"}, 3},
                     // an unreadable stored set counts no points
                     {1, 4, 2, 0, {"99", "4"}}});
    // P1: 2 wins, sets 4:1, points 43:21 = 32:17 against P2 plus 11:4 from the one readable set
    // against P4. P4 gets 2:2 sets and 29:26 points from beating P3 and losing to P1; the 1:1
    // match adds nothing to either side.
    const auto e = rechnen(syf_id);
    EXPECT_EQ(reihenfolge(e), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(gespeichert(syf_id),
              (QStringList{"1|Adler, Vorname01|2|0|4|1|43|21|0|1", "2|Eber, Vorname05|1|1|2|2|29|26|0|1",
                           "3|Bauer, Vorname02|0|1|1|2|17|32|0|1", "4|Christ, Vorname03|0|1|0|2|15|25|0|1"}));
    // A second computation replaces the rows.
    rechnen(syf_id);
    EXPECT_EQ(gespeichert(syf_id).size(), 4);
    EXPECT_TRUE(prompt.empty());
}

TEST_P(StandingsTest, LockedPlayersAreListedLastAndCountForNobody) {
    // P1 out of competition, P2 withdrawn.
    const int syf_id = feld(1, 1, 1, {1, 2, 3, 5}, 1, {2, 1, 0, 0});
    // Only P3 against P4 counts; the locked players follow the others, withdrawn (sperre 1) before
    // out of competition (sperre 2), with all counters 0.
    partien(syf_id, {sieg20(1, 3), sieg20(2, 4), sieg20(1, 2), sieg20(3, 4)});
    rechnen(syf_id);
    EXPECT_EQ(gespeichert(syf_id),
              (QStringList{"1|Christ, Vorname03|1|0|2|0|22|18|0|1", "2|Eber, Vorname05|0|1|0|2|18|22|0|1",
                           "3|Bauer, Vorname02|0|0|0|0|0|0|1|1", "4|Adler, Vorname01|0|0|0|0|0|0|2|1"}));
}

TEST_P(StandingsTest, FirstPlaceAndLimitListFewerRowsButRankEveryPosition) {
    // Field with first place 9; positions 1 and 3 carry marker auswahl 2, and position 4 carries
    // marker 5 and a stale place 3.
    const int syf_id = feld(1, 1, 1, {1, 2, 3, 5}, 9);
    db().exec("UPDATE al_starterfeld SET auswahl = 2 WHERE syf_id = :f AND posnr IN (1, 3)",
              {{":f", syf_id}});
    db().exec("UPDATE al_starterfeld SET auswahl = 5, platz = 3 WHERE syf_id = :f AND posnr = 4",
              {{":f", syf_id}});
    // P4 wins all, then P3, then P2, then P1.
    partien(syf_id, {sieg20(4, 1), sieg20(4, 2), sieg20(4, 3), sieg20(3, 1), sieg20(3, 2), sieg20(2, 1)});
    TabellenOptionen o;
    o.limitEinzel = 3;
    o.sort = 7;
    // limitEinzel 3 stores three rows numbered from the field's first place 9, each with sort 7.
    const auto e = rechnen(syf_id, o);
    EXPECT_EQ(e.gelistet, 3);
    EXPECT_EQ(rows("SELECT platz, starter, sort FROM sb_tabellen WHERE syf_id = :f ORDER BY platz",
                   {{":f", syf_id}}),
              (QStringList{"9|Eber, Vorname05|7", "10|Christ, Vorname03|7", "11|Bauer, Vorname02|7"}));
    // Every position gets its rank, also the one below the limit; only marker 2 is cleared.
    EXPECT_EQ(startplaetze(syf_id), (QStringList{"1|1|4|0", "2|1|3|0", "3|1|2|0", "4|1|1|5"}));

    // The caller may give the first place.
    o.abPlatz = 1;
    // With abPlatz given and a limit above 4, all four rows are stored from place 1.
    o.limitEinzel = 20;
    rechnen(syf_id, o);
    EXPECT_EQ(rows("SELECT platz FROM sb_tabellen WHERE syf_id = :f ORDER BY platz", {{":f", syf_id}}),
              (QStringList{"1", "2", "3", "4"}));
}

TEST_P(StandingsTest, DisplayTextsOfSinglesPairsByesAndFreePositions) {
    // Start numbers 11 to 14 for registrations 1 to 4.
    for (int am = 1; am <= 4; ++am)
        db().exec("UPDATE anmeldung SET stnr = :s WHERE am_id = :a",
                  {{":s", QString::number(10 + am)}, {":a", am}});
    // Pair 1 shares club and region, pair 2 does not.
    db().exec("UPDATE anmeldung SET v_id = 2, zdg_id = 2 WHERE am_id = 2");
    // Field 11 holds entry 1, a bye (111111) and a free place (0); field 21 is a pair field of
    // competition 2.
    const int einzel = feld(1, 1, 1, {1, 111111, 0});
    const int doppel = feld(2, 2, 1, {1, 2});
    struct Fall {
        int syf_id;
        bool kurz;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {einzel, false, {"11|Adler, Vorname01|SV Süd|Bayern-Unterland", "|-------Freilos------- ||", "|||"}},
        {einzel, true, {"11|Vorname01 Adler|SV Süd|Bayern-Unterland", "|-------Freilos------- ||", "|||"}},
        {doppel,
         false,
         {"11/12|Adler, Vorname01 - Bauer, Vorname02|SV Süd|Bayern-Unterland",
          "13/14|Christ, Vorname03 - Dorn, Vorname04|TTC Nord - SV Süd|Bayern-Unterland:Bayern-Oberland"}},
        {doppel,
         true,
         {"11/12|V. Adler - V. Bauer|SV Süd|Bayern-Unterland",
          "13/14|V. Christ - V. Dorn|TTC Nord - SV Süd|Bayern-Unterland:Bayern-Oberland"}},
    };
    // Each case checks the returned and the stored rows against the same texts; kurz gives "first
    // last" for singles and initials for pairs, while byes and free places stay unchanged.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.syf_id << " " << f.kurz);
        TabellenOptionen o;
        o.kurz = f.kurz;
        const auto e = rechnen(f.syf_id, o);
        QStringList texte;
        for (const TabellenZeile& z : e.zeilen)
            texte << z.stnr + "|" + z.starter + "|" + z.verein + "|" + z.gebiet;
        EXPECT_EQ(texte, f.erwartet);
        EXPECT_EQ(
            rows("SELECT stnr, starter, verein, gebiet FROM sb_tabellen WHERE syf_id = :f ORDER BY platz",
                 {{":f", f.syf_id}}),
            f.erwartet);
    }
}

TEST_P(StandingsTest, SwissFieldCreditsByesAfterBuchholz) {
    // P6 withdrawn gets no bye credit, P7 out of competition does.
    const int syf_id = feld(1, 1, 3, {1, 2, 3, 5, 6, 7, 9}, 1, {0, 0, 0, 0, 0, 1, 2});
    partien(syf_id, {{1, 2, 2, 0, {"9", "9"}, 4, 1},
                     {3, 4, 2, 0, {"9", "9"}, 4, 1},
                     {1, 3, 2, 0, {"9", "9"}, 4, 2},
                     {5, 2, 2, 0, {"9", "9"}, 4, 2}});
    const auto e = rechnen(syf_id);
    QStringList zeilen;
    // From the expected rows: Buchholz sums the opponents' played wins, so P2's 3 is P1's two plus
    // P5's one, without P5's bye; fbhz sums the opponents' Buchholz, P1's 5 = 3 + 2. A bye counts
    // afterwards as a 3:0, 33:0 win: P5 reaches 5:0 sets and 55:18 points but stays behind P1,
    // Buchholz 1 against 0.
    for (const TabellenZeile& z : e.zeilen)
        zeilen << QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                      .arg(z.posnr)
                      .arg(z.tg)
                      .arg(z.tv)
                      .arg(z.sg)
                      .arg(z.sv)
                      .arg(z.bg)
                      .arg(z.bv)
                      .arg(z.bhz)
                      .arg(z.fbhz);
    EXPECT_EQ(zeilen, (QStringList{"1|2|0|4|0|44|36|1|5", "5|2|0|5|0|55|18|0|3", "3|1|1|2|2|40|40|2|2",
                                   "4|1|1|3|2|51|22|1|2", "2|0|2|0|4|36|44|3|1", "6|0|0|0|0|0|0|0|0",
                                   "7|2|0|6|0|66|0|0|0"}));
    // The stored row for place 1 carries the same bhz and fbhz.
    EXPECT_EQ(
        rows("SELECT bhz, fbhz FROM sb_tabellen WHERE syf_id = :f ORDER BY platz", {{":f", syf_id}}).first(),
        "1|5");
}

TEST_P(StandingsTest, CrossTableFromBothViews) {
    const int syf_id = feld(1, 1, 1, {1, 2, 3});
    // The 1–3 match has status 3 and so yields no cell.
    partien(syf_id, {{1, 2, 2, 1, {"5", "-10", "0"}}, {3, 2, 0, 2, {"-3", "-12"}}, {1, 3, 1, 0, {"3"}, 3}});
    rechnen(syf_id);
    // Each cell appears from both views, the reverse view negating every set so "0" becomes "-0";
    // the text is both names, the bold set score, CR LF, then the sets.
    std::vector<std::tuple<int, int, QString>> erwartet = {
        {1, 2, "Adler, Vorname01|Bauer, Vorname02|<b>2:1</b>\r\n[5;-10;0]"},
        {2, 1, "Bauer, Vorname02|Adler, Vorname01|<b>1:2</b>\r\n[-5;10;-0]"},
        {2, 3, "Bauer, Vorname02|Christ, Vorname03|<b>2:0</b>\r\n[3;12]"},
        {3, 2, "Christ, Vorname03|Bauer, Vorname02|<b>0:2</b>\r\n[-3;-12]"},
    };
    EXPECT_EQ(tabelle().rasterZellen(syf_id), erwartet);
    EXPECT_EQ(tabelle().RG_Rasterdaten(syf_id, 2, 3), std::get<2>(erwartet[2]));
    // RG_Rasterdaten reads the cells of the last computation: none for the unfinished match, none
    // for a field not computed, and none at all after neuerLauf.
    EXPECT_EQ(tabelle().RG_Rasterdaten(syf_id, 1, 3), QString());
    EXPECT_EQ(tabelle().RG_Rasterdaten(syf_id + 1, 1, 2), QString());
    tabelle().neuerLauf();
    EXPECT_EQ(tabelle().RG_Rasterdaten(syf_id, 1, 2), QString());
}

TEST_P(StandingsTest, KeysGoPastTheOldCeiling) {
    // An unrelated row with tb_id 9999 makes the new keys 10000 and 10001.
    db().exec(
        "INSERT INTO sb_tabellen (tb_id, syf_id, al_id, platz, sort, sperre, starter, verein, gebiet, stnr) "
        "VALUES (9999, 999, 99, 1, 1, 0, 'x', '', '', '')");
    const int syf_id = feld(1, 1, 1, {1, 2});
    partien(syf_id, {sieg20(2, 1)});
    rechnen(syf_id);
    EXPECT_EQ(
        rows("SELECT tb_id, starter FROM sb_tabellen WHERE syf_id = :f ORDER BY platz", {{":f", syf_id}}),
        (QStringList{"10000|Bauer, Vorname02", "10001|Adler, Vorname01"}));
    EXPECT_TRUE(prompt.empty());
}

TEST_P(StandingsTest, UnknownFieldGivesNothing) {
    // An unknown field gives no result; rechnen is bypassed because it would count this as a
    // failure.
    EXPECT_FALSE(tabelle().Tabelle_erstellen(4711, {}).has_value());
}

// Instantiates the parameterised standings suite.
RALIVO_BACKENDS(StandingsTest);

namespace {

// Adds a fixed database and runs the ralivo-cli binary against it.
class StandingsCliTest : public StandingsTest {
  protected:
    void SetUp() override {
        StandingsTest::SetUp();
        // When the base setup skipped, nothing is written.
        if (IsSkipped())
            return;
        for (int am = 1; am <= 3; ++am)
            db().exec("UPDATE anmeldung SET stnr = :s WHERE am_id = :a",
                      {{":s", QString::number(10 + am)}, {":a", am}});
        // Draw 1: group 1 (field 11) with entries 1–3 and two results, group 2 (field 12) with
        // entries 5 and 6 from place 4 and no results; draw 3 has type 2 and serves the refusals.
        const int g1 = feld(1, 1, 1, {1, 2, 3});
        partien(g1, {{1, 2, 2, 1, {"5", "-10", "0"}}, {3, 2, 0, 2, {"-3", "-12"}}});
        feld(1, 1, 1, {5, 6}, 4, {}, 2);
        feld(3, 1, 2, {1, 2});
    }
    CliLauf cli(QStringList args) {
        // The database url goes right after the command name, as in the direct process call
        // further down: standings <url> <draw> ...
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Requires exit code 0, exact stdout and empty stderr.
    void ok(const QStringList& args, const QString& out) {
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), out.toStdString()) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), "") << args.join(' ').toStdString();
    }
    // Snapshot of positions and stored tables, to show a refused run writes nothing.
    QStringList dump() {
        return rows("SELECT * FROM al_starterfeld ORDER BY stf_id") +
               rows("SELECT * FROM sb_tabellen ORDER BY tb_id");
    }
};

// Tab-separated lines as standings prints them; group 2 has no start numbers and all counters 0,
// and its third column starts at the field's first place 4.
const QString kGruppe1 =
    "1\t1\t1\t1\t11\tAdler, Vorname01\tSV Süd\tBayern-Unterland\t0\t1\t0\t1\t0\t2\t1\t1\t32\t17\t15\t0\t0\n"
    "1\t2\t2\t2\t12\tBauer, Vorname02\ttus West\tBayern-Oberland\t0\t1\t1\t1\t1\t3\t2\t1\t42\t47\t-5\t0\t0\n";
const QString kGruppe1Rang3 = "1\t3\t3\t3\t13\tChrist, Vorname03\tTTC "
                              "Nord\tBayern-Unterland\t0\t0\t1\t0\t1\t0\t2\t-2\t15\t25\t-10\t0\t0\n";
const QString kGruppe2 =
    "2\t1\t4\t1\t\tEber, Vorname05\ttus West\tBayern-Unterland\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
    "2\t2\t5\t2\t\tFink, Vorname06\tTTC Nord\tBayern-Oberland\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n";

} // namespace

TEST_P(StandingsCliTest, StandingsPrintOneLinePerListedRank) {
    // One group, then the whole draw, then limit 2 per group, which drops only rank 3 of group 1.
    ok({"standings", "1", "1"}, kGruppe1 + kGruppe1Rang3);
    ok({"standings", "1"}, kGruppe1 + kGruppe1Rang3 + kGruppe2);
    ok({"standings", "1", "--limit", "2"}, kGruppe1 + kGruppe2);
    ok({"standings", "1", "2", "--kurz", "--limit", "1"},
       "2\t1\t4\t1\t\tVorname05 Eber\ttus West\tBayern-Unterland\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    // The rows stay as the last computation wrote them.
    EXPECT_EQ(rows("SELECT platz, starter, sort FROM sb_tabellen WHERE syf_id = 12"),
              QStringList{"4|Vorname05 Eber|1"});
    EXPECT_EQ(rows("SELECT posnr, grnr, platz FROM al_starterfeld WHERE syf_id = 11 ORDER BY posnr"),
              (QStringList{"1|1|1", "2|1|2", "3|1|3"}));
}

TEST_P(StandingsCliTest, PointsCountAsTheDrawSaysUnlessGiven) {
    // Draw 4 repeats the punkte results of the tie-break test.
    const int syf_id = feld(4, 1, 1, {1, 2, 3, 5});
    partien(syf_id, {{1, 2, 1, 2, {"-9", "0", "-9"}},
                     sieg21(1, 3),
                     sieg21(1, 4),
                     sieg21(2, 4),
                     {3, 2, 2, 1, zweiEins(true)},
                     {3, 4, 1, 2, zweiEins(false)}});
    const auto positionen = [&](const QStringList& optionen) {
        const CliLauf r = cli(QStringList{"standings", "4"} + optionen);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QStringList out;
        // section 3 is the fourth tab field, the position.
        for (const QString& l : r.out.split('\n', Qt::SkipEmptyParts))
            out << l.section('\t', 3, 3);
        return out.join(',');
    };
    struct Fall {
        int sglopt;
        QStringList optionen;
        const char* erwartet;
    };
    // sglopt 15, which has bit 8, puts points before the direct comparison (1,2,4,3); 7, without
    // bit 8, does not; --baelle overrides al_conf in both directions.
    const Fall faelle[] = {{0, {}, "2,1,4,3"},
                           {0, {"--baelle", "1"}, "1,2,4,3"},
                           {8 | 7, {}, "1,2,4,3"},
                           {8, {"--baelle", "0"}, "2,1,4,3"},
                           {7, {}, "2,1,4,3"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.sglopt << " " << f.optionen.join(' ').toStdString());
        db().exec("UPDATE al_conf SET sglopt = :o WHERE al_id = 4", {{":o", f.sglopt}});
        EXPECT_EQ(positionen(f.optionen), f.erwartet);
    }
}

TEST_P(StandingsCliTest, GridPrintsTheCellsByRowThenColumn) {
    // The same cells as the cross-table test, with CR LF printed as a space.
    ok({"standings-grid", "1", "1"}, "1\t2\tAdler, Vorname01|Bauer, Vorname02|<b>2:1</b> [5;-10;0]\n"
                                     "2\t1\tBauer, Vorname02|Adler, Vorname01|<b>1:2</b> [-5;10;-0]\n"
                                     "2\t3\tBauer, Vorname02|Christ, Vorname03|<b>2:0</b> [3;12]\n"
                                     "3\t2\tChrist, Vorname03|Bauer, Vorname02|<b>0:2</b> [-3;-12]\n");
    // Group 2 has no results and prints nothing.
    ok({"standings-grid", "1", "2"}, "");
}

TEST_P(StandingsCliTest, RefusalsChangeNothingAndWrongArgumentsAreUsage) {
    const QStringList vorher = dump();
    struct Fall {
        QStringList args;
        int code;
        const char* meldung; // nullptr: usage, text not checked
    };
    // Exit 1 with a message for a missing draw or group or a knockout draw; exit 2 for usage
    // errors: a limit of 0, 257 or x, --baelle 2, an extra argument, a grid without group, and a
    // grid with --kurz or --limit.
    const Fall faelle[] = {
        {{"standings", "99"}, 1, "Auslosung nicht vorhanden: 99\n"},
        {{"standings-grid", "99", "1"}, 1, "Auslosung nicht vorhanden: 99\n"},
        {{"standings", "3"}, 1, "Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!\n"},
        {{"standings-grid", "3", "1"}, 1, "Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!\n"},
        {{"standings", "1", "7"}, 1, "Gruppe nicht vorhanden: 7\n"},
        {{"standings-grid", "1", "7"}, 1, "Gruppe nicht vorhanden: 7\n"},
        {{"standings", "1", "--limit", "0"}, 2, nullptr},
        {{"standings", "1", "--limit", "257"}, 2, nullptr},
        {{"standings", "1", "--limit", "x"}, 2, nullptr},
        {{"standings", "1", "--baelle", "2"}, 2, nullptr},
        {{"standings", "1", "1", "2"}, 2, nullptr},
        {{"standings", "x"}, 2, nullptr},
        {{"standings-grid", "1"}, 2, nullptr},
        {{"standings-grid", "1", "1", "--kurz"}, 2, nullptr},
        {{"standings-grid", "1", "1", "--limit", "3"}, 2, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        const CliLauf r = cli(f.args);
        EXPECT_EQ(r.code, f.code) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        if (f.meldung)
            EXPECT_EQ(r.err.toStdString(), f.meldung);
        // Neither stdout nor the database may change on any refusal.
        EXPECT_EQ(dump(), vorher);
    }
    // The limit's bounds themselves are fine.
    EXPECT_EQ(cli({"standings", "1", "1", "--limit", "256"}).code, 0);
    EXPECT_EQ(cli({"standings", "1", "1", "--limit", "1"}).code, 0);
}

TEST_P(StandingsCliTest, TwoProcessesComputingOneDrawLeaveOneSetOfRows) {
    // Two standings runs on draw 1 start together, ten times; each round must end with one row per
    // place, 1 to 3 in field 11 and 4 and 5 in field 12, with no duplicates from the race.
    for (int lauf = 0; lauf < 10; ++lauf) {
        SCOPED_TRACE(lauf);
        std::vector<std::unique_ptr<QProcess>> prozesse;
        for (int i = 0; i < 2; ++i) {
            prozesse.push_back(std::make_unique<QProcess>());
            prozesse.back()->start(binDir() + "/ralivo-cli", {"standings", database().url(), "1"});
        }
        for (auto& p : prozesse) {
            // Allows up to 60 s per process.
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        EXPECT_EQ(rows("SELECT syf_id, platz FROM sb_tabellen ORDER BY syf_id, platz"),
                  (QStringList{"11|1", "11|2", "11|3", "12|4", "12|5"}));
    }
}

// Instantiates the CLI suite.
RALIVO_BACKENDS(StandingsCliTest);
