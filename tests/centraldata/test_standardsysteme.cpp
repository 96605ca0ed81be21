/*
 * Checks that each backend's database holds exactly the rows of the Standardsysteme generator, and
 * that these rows form correct round robins, knockout brackets and bye tables. The fixture reads
 * all six system tables in key order once per test and indexes matches and layout rows by match
 * number. The tests check pairings, feeders, places, grid positions and bye balance mostly by
 * arithmetic on field size, round number and place. Only the seed list comes from the generator's
 * setzliste.
 */
#include "centraldata/Standardsysteme.h"
#include "support/TestSupport.h"

#include <QSet>
#include <map>
#include <set>

using namespace ralivo;
using namespace ralivo::test;
using namespace ralivo::Standardsysteme;

namespace {

// What the database holds, read back in key order.
Daten gelesen(Db& db) {
    Daten d;
    Query q = db.prepare("SELECT sy_id, sy_bez, sy_gr, sy_typ, frl_id FROM sy_systeme ORDER BY sy_id");
    q.exec();
    while (q.next())
        d.systeme.push_back({q.toInt(0), q.toString(1), q.toInt(2), q.toInt(3), q.toInt(4)});
    Query r = db.prepare("SELECT rd_id, sy_id, rd_nr, rd_bez FROM sy_runden ORDER BY rd_id");
    r.exec();
    while (r.next())
        d.runden.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toString(3)});
    Query s =
        db.prepare("SELECT sp_id, rd_id, sp_idgv1, sp_idgv2, gv1, gv2, platz FROM sy_spiel ORDER BY sp_id");
    s.exec();
    while (s.next())
        d.spiele.push_back(
            {s.toInt(0), s.toInt(1), s.toInt(2), s.toInt(3), s.toInt(4), s.toInt(5), s.toInt(6)});
    Query v = db.prepare("SELECT sv_id, sp_id, page, page2, \"row\", \"column\", len, rand, sieger, hq "
                         "FROM sy_visuell ORDER BY sv_id");
    v.exec();
    while (v.next())
        d.layouts.push_back({v.toInt(0), v.toInt(1), v.toInt(2), v.toInt(3), v.toInt(4), v.toInt(5),
                             v.toInt(6), v.toInt(7), v.toInt(8), v.toInt(9)});
    Query t = db.prepare("SELECT frl_id, frl_bez FROM sy_freilose_typ ORDER BY frl_id");
    t.exec();
    while (t.next())
        d.freiloseTypen.push_back({t.toInt(0), t.toString(1)});
    // Bye rows sorted by table and then by sort order, so byes() returns each table in its own
    // order.
    Query f = db.prepare("SELECT frl_id, fr_nr, fr_sort FROM sy_freilose ORDER BY frl_id, fr_sort");
    f.exec();
    while (f.next())
        d.freilose.push_back({f.toInt(0), f.toInt(1), f.toInt(2)});
    return d;
}

class StandardsystemeTest : public BackendTest {
  protected:
    // Reads once per test; a skipped backend has no database to read.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        d = gelesen(db());
        // Keyed by match number; the first test checks that layout rows are unique per match,
        // because their sp_id rises strictly.
        for (const Spiel& s : d.spiele)
            spiel[s.sp_id] = s;
        for (const Layout& l : d.layouts)
            layout[l.sp_id] = l;
    }
    const System& system(int sy_id) const {
        for (const System& s : d.systeme)
            if (s.sy_id == sy_id)
                return s;
        throw std::runtime_error("system missing");
    }
    // Matches of a system by round number, each in sp_id order.
    std::map<int, std::vector<Spiel>> runden(int sy_id) const {
        // Maps round key to round number for this system only, so matches of other systems find no
        // entry and are left out; d.spiele is in sp_id order, so each round's list is in that
        // order too.
        std::map<int, int> nr;
        for (const Runde& r : d.runden)
            if (r.sy_id == sy_id)
                nr[r.rd_id] = r.rd_nr;
        std::map<int, std::vector<Spiel>> out;
        for (const Spiel& s : d.spiele)
            if (nr.count(s.rd_id))
                out[nr[s.rd_id]].push_back(s);
        return out;
    }
    QString rundenName(int sy_id, int rd_nr) const {
        for (const Runde& r : d.runden)
            if (r.sy_id == sy_id && r.rd_nr == rd_nr)
                return r.rd_bez;
        // Empty when the system has no round with that number.
        return {};
    }
    std::vector<int> byes(int frl_id) const {
        std::vector<int> out;
        for (const Freilos& f : d.freilose)
            if (f.frl_id == frl_id)
                out.push_back(f.fr_nr);
        return out;
    }

    Daten d;
    std::map<int, Spiel> spiel;
    std::map<int, Layout> layout;
};
RALIVO_BACKENDS(StandardsystemeTest);

// Renders a round as "1-4 2-3".
QString paare(const std::vector<Spiel>& runde) {
    QStringList out;
    for (const Spiel& s : runde)
        out << QString("%1-%2").arg(s.sp_idgv1).arg(s.sp_idgv2);
    return out.join(' ');
}

// Smallest r with 2^r ≥ s: 8 gives 3, 5 gives 3 and 1 gives 0.
int log2(int s) {
    int r = 0;
    while ((1 << r) < s)
        ++r;
    return r;
}

} // namespace

// Both engines hold exactly the generator's rows, with the counts every database starts with.
TEST_P(StandardsystemeTest, DatabaseHoldsExactlyTheGeneratedRows) {
    // The generator's own rows, compared table by table.
    const Daten soll = daten();
    EXPECT_EQ(d.systeme, soll.systeme);
    EXPECT_EQ(d.runden, soll.runden);
    EXPECT_EQ(d.spiele, soll.spiele);
    EXPECT_EQ(d.layouts, soll.layouts);
    EXPECT_EQ(d.freiloseTypen, soll.freiloseTypen);
    EXPECT_EQ(d.freilose, soll.freilose);
    EXPECT_EQ(d.systeme.size(), 23u);
    EXPECT_EQ(d.runden.size(), 142u);
    EXPECT_EQ(d.spiele.size(), 1382u);
    EXPECT_EQ(d.layouts.size(), 1010u);
    EXPECT_EQ(d.freilose.size(), 255u);
    // Keys are dense from 1 and follow system and round (resp. system and match) order.
    for (size_t i = 0; i < d.systeme.size(); ++i)
        EXPECT_EQ(d.systeme[i].sy_id, int(i) + 1);
    for (size_t i = 0; i < d.runden.size(); ++i) {
        EXPECT_EQ(d.runden[i].rd_id, int(i) + 1);
        if (i > 0) {
            EXPECT_TRUE(std::pair(d.runden[i - 1].sy_id, d.runden[i - 1].rd_nr) <
                        std::pair(d.runden[i].sy_id, d.runden[i].rd_nr));
        }
    }
    for (size_t i = 0; i < d.layouts.size(); ++i) {
        EXPECT_EQ(d.layouts[i].sv_id, int(i) + 1);
        if (i > 0) {
            EXPECT_LT(d.layouts[i - 1].sp_id, d.layouts[i].sp_id);
        }
    }
    // Every match number encodes kind, system, round and place in the round.
    std::map<int, const Runde*> rd;
    for (const Runde& r : d.runden)
        rd[r.rd_id] = &r;
    std::map<int, int> inRunde;
    for (const Spiel& s : d.spiele) {
        const Runde& r = *rd.at(s.rd_id);
        const int k = ++inRunde[s.rd_id];
        // Example: match 1 of round 1 of system 17, a knockout of type 2, is 2·100000000 +
        // 17·100000 + 1·1000 + 1 = 201701001.
        EXPECT_EQ(s.sp_id, system(r.sy_id).sy_typ * 100000000 + r.sy_id * 100000 + r.rd_nr * 1000 + k);
    }
}

TEST_P(StandardsystemeTest, RoundRobinEveryPairOnceTopPositionsLast) {
    for (int n = 2; n <= 16; n += 2) {
        SCOPED_TRACE(n);
        // Round robins of 2, 4, …, 16 are systems 1 to 8.
        const int sy_id = n / 2;
        EXPECT_EQ(system(sy_id), (System{sy_id, QString("Rangliste %1er").arg(n), n, 1, 0}));
        const auto r = runden(sy_id);
        // n − 1 rounds of n/2 matches each.
        ASSERT_EQ(int(r.size()), n - 1);
        std::set<std::pair<int, int>> gesehen;
        for (const auto& [nr, spiele] : r) {
            EXPECT_EQ(rundenName(sy_id, nr), QString("%1. Runde").arg(nr));
            ASSERT_EQ(int(spiele.size()), n / 2);
            QSet<int> positionen;
            int vorige = 0;
            for (const Spiel& s : spiele) {
                EXPECT_LT(s.sp_idgv1, s.sp_idgv2);
                EXPECT_GT(s.sp_idgv1, vorige); // numbered by the smaller position
                vorige = s.sp_idgv1;
                EXPECT_GE(s.sp_idgv1, 1);
                EXPECT_LE(s.sp_idgv2, n);
                EXPECT_EQ(s.gv1, 0);
                EXPECT_EQ(s.gv2, 0);
                EXPECT_EQ(s.platz, 0);
                EXPECT_FALSE(layout.count(s.sp_id));
                positionen << s.sp_idgv1 << s.sp_idgv2;
                // No pair appears twice across the rounds.
                EXPECT_TRUE(gesehen.insert({s.sp_idgv1, s.sp_idgv2}).second);
            }
            EXPECT_EQ(positionen.size(), n); // everybody plays once per round
            // Position 1 meets n, n-1, …, 2 in rounds 1, 2, …
            EXPECT_EQ(spiele.front().sp_idgv1, 1);
            EXPECT_EQ(spiele.front().sp_idgv2, n + 1 - nr);
        }
        // All n(n−1)/2 pairs are played: 15 for n = 6.
        EXPECT_EQ(int(gesehen.size()), n * (n - 1) / 2);
        // Round 1 pairs 1–n, 2–(n−1), …
        for (int i = 0; i < n / 2; ++i) {
            EXPECT_EQ(r.at(1)[i].sp_idgv1, i + 1);
            EXPECT_EQ(r.at(1)[i].sp_idgv2, n - i);
        }
    }
    const auto vier = runden(2);
    EXPECT_EQ(paare(vier.at(1)) + " / " + paare(vier.at(2)) + " / " + paare(vier.at(3)),
              "1-4 2-3 / 1-3 2-4 / 1-2 3-4");
    QStringList sechs;
    for (const auto& [nr, spiele] : runden(3))
        sechs << paare(spiele);
    EXPECT_EQ(sechs.join(" / "), "1-6 2-5 3-4 / 1-5 2-4 3-6 / 1-4 2-3 5-6 / 1-3 2-6 4-5 / 1-2 3-5 4-6");
}

TEST_P(StandardsystemeTest, KnockoutFeedersPlacesLayoutAndSeeds) {
    for (bool platz3 : {false, true}) {
        // Plain knockouts start at 2 fields; those with third place start at 4.
        for (int s = platz3 ? 4 : 2; s <= 256; s *= 2) {
            const int rr = log2(s);
            // Key from size: s = 8 gives rr = 3, so system 11 plain or system 18 with third place,
            // each with bye table 3.
            const int sy_id = platz3 ? 15 + rr : 8 + rr;
            SCOPED_TRACE(QString("KO %1 %2").arg(s).arg(platz3).toStdString());
            EXPECT_EQ(system(sy_id),
                      (System{sy_id, QString("KO %1er").arg(s) + (platz3 ? " mit Spiel um Platz 3" : ""), s,
                              2, rr}));
            const auto r = runden(sy_id);
            ASSERT_EQ(int(r.size()), rr + (platz3 ? 1 : 0));
            // The hq flag is set only for fields of 128 and 256.
            const int hq = s >= 128 ? 1 : 0;
            // Seeds by the standard order; the better seed wins every match.
            const std::vector<int> l = setzliste(s);
            // Seed of each match's winner and loser, carried into the later rounds.
            std::map<int, int> sieger, verlierer;
            for (int nr = 1; nr <= rr; ++nr) {
                const auto& spiele = r.at(nr);
                ASSERT_EQ(int(spiele.size()), s >> nr);
                const int anz = s >> nr;
                // Name by match count: 1 Finale, 2 Halbfinale, 4 Viertelfinale, 8 Achtelfinale;
                // any other count becomes "N. Runde".
                const char* namen[] = {"", "Finale", "Halbfinale",  "", "Viertelfinale", "",
                                       "", "",       "Achtelfinale"};
                EXPECT_EQ(rundenName(sy_id, nr),
                          anz <= 8 && *namen[anz] ? QString(namen[anz]) : QString("%1. Runde").arg(nr));
                for (int k = 1; k <= anz; ++k) {
                    const Spiel& sp = spiele[k - 1];
                    const Layout& lay = layout.at(sp.sp_id);
                    int a, b;
                    // First-round matches pair start positions 2k−1 and 2k and have no feeder
                    // kinds.
                    if (nr == 1) {
                        EXPECT_EQ(sp.sp_idgv1, 2 * k - 1);
                        EXPECT_EQ(sp.sp_idgv2, 2 * k);
                        EXPECT_EQ(sp.gv1 + sp.gv2, 0);
                        a = l[2 * k - 2];
                        b = l[2 * k - 1];
                        // Position p lies on grid line 2p-1.
                        EXPECT_EQ(lay.row, 2 * (2 * k - 1) - 1);
                        EXPECT_EQ(lay.row + lay.len, 2 * (2 * k) - 1);
                    } else {
                        // Later matches take the winners of two neighbouring matches of the
                        // previous round.
                        EXPECT_EQ(sp.sp_idgv1, r.at(nr - 1)[2 * k - 2].sp_id);
                        EXPECT_EQ(sp.sp_idgv2, r.at(nr - 1)[2 * k - 1].sp_id);
                        EXPECT_EQ(sp.gv1, 1);
                        EXPECT_EQ(sp.gv2, 1);
                        a = sieger.at(sp.sp_idgv1);
                        b = sieger.at(sp.sp_idgv2);
                        // Its two lines are the mid-heights of its feeders.
                        const Layout& o = layout.at(sp.sp_idgv1);
                        const Layout& u = layout.at(sp.sp_idgv2);
                        EXPECT_EQ(lay.row, o.row + o.len / 2);
                        EXPECT_EQ(lay.row + lay.len, u.row + u.len / 2);
                    }
                    sieger[sp.sp_id] = std::min(a, b);
                    verlierer[sp.sp_id] = std::max(a, b);
                    // Losers share place anz + 1, so a round of 4 matches gives place 5; semifinal
                    // losers get 0 when a third-place match settles places 3 and 4.
                    EXPECT_EQ(sp.platz, platz3 && nr == rr - 1 ? 0 : anz + 1);
                    // Row is (k−1)·2^(nr+1) + 2^(nr−1), column nr and length 2^nr: match 1 of
                    // round 2 has row 2 and length 4, between its feeders' mid-heights 2 and 6;
                    // only the final has sieger 1.
                    EXPECT_EQ(lay,
                              (Layout{lay.sv_id, sp.sp_id, 1, 1, (k - 1) * (1 << (nr + 1)) + (1 << (nr - 1)),
                                      nr, 1 << nr, 1, nr == rr ? 1 : 0, hq}));
                    if (nr == rr) { // seeds 1 and 2 meet only in the final
                        EXPECT_EQ(a + b, 3);
                    }
                    if (nr == rr - 1) { // seeds 1–4 only from the semifinals on
                        EXPECT_EQ(std::min(a, b), k == 1 ? 1 : 2);
                        EXPECT_EQ(std::max(a, b), k == 1 ? 4 : 3);
                    }
                }
            }
            // A round after the final exists only with a third-place match.
            EXPECT_EQ(platz3 ? 1 : 0, int(r.count(rr + 1)));
            if (platz3) {
                EXPECT_EQ(rundenName(sy_id, rr + 1), "Spiel um Platz 3");
                ASSERT_EQ(r.at(rr + 1).size(), 1u);
                const Spiel& sp = r.at(rr + 1)[0];
                EXPECT_EQ(sp.sp_idgv1, r.at(rr - 1)[0].sp_id);
                EXPECT_EQ(sp.sp_idgv2, r.at(rr - 1)[1].sp_id);
                EXPECT_EQ(sp.gv1, 2);
                EXPECT_EQ(sp.gv2, 2);
                EXPECT_EQ(sp.platz, 4);
                const Layout& lay = layout.at(sp.sp_id);
                // The third-place match sits below the bracket at row s + 2, in the column after
                // the final, with length 2.
                EXPECT_EQ(lay, (Layout{lay.sv_id, sp.sp_id, 1, 1, s + 2, rr + 1, 2, 1, 1, hq}));
                // The semifinal losers are seeds 3 and 4.
                EXPECT_EQ(verlierer.at(sp.sp_idgv1) + verlierer.at(sp.sp_idgv2), 7);
            }
        }
    }
}

TEST_P(StandardsystemeTest, ByeTablesOnePerMatchBalancedInEverySection) {
    for (int frl = 1; frl <= 8; ++frl) {
        // Table frl serves 2^frl fields, and half of those positions get a bye.
        const int s = 1 << frl;
        SCOPED_TRACE(s);
        EXPECT_EQ(d.freiloseTypen[frl - 1], (FreiloseTyp{frl, QString("Freilose %1er Feld").arg(s)}));
        const std::vector<int> b = byes(frl);
        ASSERT_EQ(int(b.size()), s / 2);
        // bye[p] marks position p, counted from 1.
        std::vector<int> bye(s + 1, 0);
        for (size_t k = 0; k < b.size(); ++k) {
            ASSERT_GE(b[k], 1);
            ASSERT_LE(b[k], s);
            bye[b[k]] = 1;
            // After every prefix: at most one bye per first-round match, and the two halves of
            // every section differ by at most one.
            for (int block = 2; block <= s; block *= 2)
                for (int start = 1; start <= s; start += block) {
                    int links = 0, rechts = 0;
                    for (int p = start; p < start + block / 2; ++p)
                        links += bye[p];
                    for (int p = start + block / 2; p < start + block; ++p)
                        rechts += bye[p];
                    EXPECT_LE(std::abs(links - rechts), 1)
                        << "k=" << k + 1 << " section " << start << "+" << block;
                    if (block == 2) {
                        EXPECT_LE(links + rechts, 1);
                    }
                }
        }
        // Seed s goes to the first-round partner of row s: 1 to position 1, 2 to S, 3 to S/2+1, 4 to S/2.
        auto partner = [](int p) { return p % 2 ? p + 1 : p - 1; };
        EXPECT_EQ(partner(b[0]), 1);
        if (s >= 4) {
            EXPECT_EQ(partner(b[1]), s);
        }
        if (s >= 8) {
            EXPECT_EQ(partner(b[2]), s / 2 + 1);
            EXPECT_EQ(partner(b[3]), s / 2);
        }
    }
    // Table 3's byes on 2, 7, 6 and 3 free the partners 1, 8, 5 and 4.
    EXPECT_EQ(byes(3), (std::vector<int>{2, 7, 6, 3}));
    EXPECT_EQ(byes(4), (std::vector<int>{2, 15, 10, 7, 6, 11, 14, 3}));
    EXPECT_EQ(byes(5), (std::vector<int>{2, 31, 18, 15, 10, 23, 26, 7, 6, 27, 22, 11, 14, 19, 30, 3}));
    EXPECT_EQ(setzliste(16), (std::vector<int>{1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2}));
}
