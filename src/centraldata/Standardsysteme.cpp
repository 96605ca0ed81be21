/*
 * Builds the standard playing systems in memory and writes them in one transaction: round-robin
 * systems for 2 to 16 positions, knockout systems for 2 to 256 with and without a third-place
 * match, and one bye table per knockout size. Aufbau collects everything into Daten and hands out
 * rd_id and sv_id as running numbers in call order. anlegen then fills bye tables, their rows,
 * systems, rounds, matches and layouts in that order, each through its own BulkInserter.
 */
#include "centraldata/Standardsysteme.h"

#include "db/BulkInserter.h"
#include "db/Db.h"

namespace ralivo::Standardsysteme {

namespace {

constexpr int kRangliste = 1;
constexpr int kKO = 2;

int log2(int s) {
    int r = 0;
    while ((1 << r) < s)
        ++r;
    return r;
}

// Example: typ 2, sy_id 11, round 3, match 2 gives 200000000 + 1100000 + 3000 + 2 = 201103002.
// Spielsysteme::kopieren renumbers copies in the same layout.
int spielNummer(int typ, int sy_id, int rd_nr, int k) {
    return typ * 100000000 + sy_id * 100000 + rd_nr * 1000 + k;
}

QString rundenName(int r) {
    return QString::number(r) + QStringLiteral(". Runde");
}

// Names a round by its number of matches, so the last rounds read Finale, Halbfinale and so on
// whatever the field size; earlier rounds use "r. Runde".
QString koRundenName(int r, int spiele) {
    switch (spiele) {
    case 1:
        return QStringLiteral("Finale");
    case 2:
        return QStringLiteral("Halbfinale");
    case 4:
        return QStringLiteral("Viertelfinale");
    case 8:
        return QStringLiteral("Achtelfinale");
    default:
        return rundenName(r);
    }
}

class Aufbau {
  public:
    Daten d;

    int runde(int sy_id, int rd_nr, const QString& bez) {
        // rd_id counts from 1 across all systems in creation order; sv_id in layout does the same.
        const int rd_id = static_cast<int>(d.runden.size()) + 1;
        d.runden.push_back({rd_id, sy_id, rd_nr, bez});
        return rd_id;
    }
    void spiel(const Spiel& s) { d.spiele.push_back(s); }
    void layout(int sp_id, int column, int row, int len, int sieger, int hq) {
        const int sv_id = static_cast<int>(d.layouts.size()) + 1;
        d.layouts.push_back({sv_id, sp_id, 1, 1, row, column, len, 1, sieger, hq});
    }

    // Circle method with position n fixed: round 1 pairs 1–n, 2–(n−1), …, and position 1
    // meets n, n−1, …, 2 in turn, so the two top positions meet last.
    void rangliste(int n) {
        // n / 2 gives the round-robin systems ids 1 to 8.
        const int sy_id = n / 2;
        d.systeme.push_back({sy_id, QStringLiteral("Rangliste %1er").arg(n), n, kRangliste, 0});
        for (int r = 1; r < n; ++r) {
            const int rd_id = runde(sy_id, r, rundenName(r));
            std::vector<std::pair<int, int>> paare;
            if (n == 2) {
                paare.push_back({1, 2});
            } else {
                const int m = n - 1;
                // Pairs whose sum mod m equals t meet, and the one position a with 2a ≡ t meets n.
                // For n = 4 (m = 3): t = 2 gives 1–4 and 2–3, t = 1 gives 1–3 and 2–4, t = 0 gives
                // 1–2 and 3–4.
                const int t = ((3 - r) % m + m) % m;
                for (int a = 1; a < n; ++a) {
                    if ((2 * a) % m == t)
                        paare.push_back({a, n});
                    for (int b = a + 1; b < n; ++b)
                        if ((a + b) % m == t)
                            paare.push_back({a, b});
                }
            }
            int k = 0;
            for (const auto& [a, b] : paare)
                spiel({spielNummer(kRangliste, sy_id, r, ++k), rd_id, a, b, 0, 0, 0});
        }
    }

    void ko(int s, bool platz3) {
        const int rr = log2(s);
        // Without a third-place match, 8 + rr gives ids 9 to 16 for sizes 2 to 256. With it, 15 +
        // rr gives ids 17 to 23 for sizes 4 to 256. frl_id rr names that size's bye table.
        const int sy_id = platz3 ? 15 + rr : 8 + rr;
        const QString bez =
            QStringLiteral("KO %1er").arg(s) + (platz3 ? QStringLiteral(" mit Spiel um Platz 3") : QString());
        d.systeme.push_back({sy_id, bez, s, kKO, rr});
        const int hq = s >= 128 ? 1 : 0;
        for (int r = 1; r <= rr; ++r) {
            const int spiele = s >> r;
            const int rd_id = runde(sy_id, r, koRundenName(r, spiele));
            // platz is the round's match count plus one, except 0 for the semifinal round when a
            // third-place match follows. For s = 8 that gives 5, 3, 2, or 5, 0, 2.
            const int platz = platz3 && r == rr - 1 ? 0 : spiele + 1;
            for (int k = 1; k <= spiele; ++k) {
                const int sp_id = spielNummer(kKO, sy_id, r, k);
                if (r == 1)
                    spiel({sp_id, rd_id, 2 * k - 1, 2 * k, 0, 0, platz});
                else
                    spiel({sp_id, rd_id, spielNummer(kKO, sy_id, r - 1, 2 * k - 1),
                           spielNummer(kKO, sy_id, r - 1, 2 * k), 1, 1, platz});
                // Match k of round r sits in column r at row (k−1)·2^(r+1) + 2^(r−1) and spans 2^r
                // rows: round 1 uses rows 1, 5, 9 and round 2 rows 2, 10. Only the final gets
                // sieger 1.
                layout(sp_id, r, (k - 1) * (1 << (r + 1)) + (1 << (r - 1)), 1 << r, r == rr ? 1 : 0, hq);
            }
        }
        if (!platz3)
            return;
        const int rd_id = runde(sy_id, rr + 1, QStringLiteral("Spiel um Platz 3"));
        const int sp_id = spielNummer(kKO, sy_id, rr + 1, 1);
        // Takes the two semifinals of round rr − 1 with gv 2 and platz 4; its layout goes below
        // the bracket at row s + 2.
        spiel(
            {sp_id, rd_id, spielNummer(kKO, sy_id, rr - 1, 1), spielNummer(kKO, sy_id, rr - 1, 2), 2, 2, 4});
        layout(sp_id, rr + 1, s + 2, 2, 1, hq);
    }

    void freilose(int s) {
        const int frl_id = log2(s);
        d.freiloseTypen.push_back({frl_id, QStringLiteral("Freilose %1er Feld").arg(s)});
        const std::vector<int> l = setzliste(s);
        std::vector<int> position(s + 1);
        // position maps a seed to its bracket place. For s = 4 the list 1, 4, 3, 2 gives seed 4
        // position 2 and seed 3 position 3, so the rows are (sort 1, nr 2) and (sort 2, nr 3).
        for (int p = 1; p <= s; ++p)
            position[l[p - 1]] = p;
        // Row s names the first-round partner position of seed s: byes go to the best seeds first.
        for (int sort = 1; sort <= s / 2; ++sort)
            d.freilose.push_back({frl_id, position[s + 1 - sort], sort});
    }
};

} // namespace

// Each step doubles the list: seed x gets partner 2m + 1 − x, placed after it at even indices and
// before it at odd ones, so first-round pairs sum to s + 1. s = 8 gives 1, 8, 5, 4, 3, 6, 7, 2.
std::vector<int> setzliste(int s) {
    std::vector<int> l = {1, 2};
    for (int m = 2; m < s; m *= 2) {
        std::vector<int> n;
        n.reserve(2 * m);
        for (int i = 0; i < m; ++i) {
            const int x = l[i];
            const int y = 2 * m + 1 - x;
            if (i % 2 == 0) { // odd in counting from 1
                n.push_back(x);
                n.push_back(y);
            } else {
                n.push_back(y);
                n.push_back(x);
            }
        }
        l = std::move(n);
    }
    return l;
}

Daten daten() {
    // The call order below fixes every rd_id and sv_id, so reordering it renumbers those keys.
    Aufbau a;
    for (int n = 2; n <= 16; n += 2)
        a.rangliste(n);
    for (int s = 2; s <= 256; s *= 2)
        a.ko(s, false);
    for (int s = 4; s <= 256; s *= 2)
        a.ko(s, true);
    for (int s = 2; s <= 256; s *= 2)
        a.freilose(s);
    return std::move(a.d);
}

void anlegen(Db& db) {
    const Daten d = daten();
    // All six tables are filled inside this one Transaction and committed together at the end.
    Transaction tx(db);
    {
        BulkInserter ins(db, QStringLiteral("sy_freilose_typ"),
                         {QStringLiteral("frl_id"), QStringLiteral("frl_bez")});
        for (const FreiloseTyp& t : d.freiloseTypen)
            ins.add(t.frl_id, t.frl_bez);
        ins.finish();
    }
    {
        BulkInserter ins(db, QStringLiteral("sy_freilose"),
                         {QStringLiteral("frl_id"), QStringLiteral("fr_nr"), QStringLiteral("fr_sort")});
        for (const Freilos& f : d.freilose)
            ins.add(f.frl_id, f.fr_nr, f.fr_sort);
        ins.finish();
    }
    {
        BulkInserter ins(db, QStringLiteral("sy_systeme"),
                         {QStringLiteral("sy_id"), QStringLiteral("sy_bez"), QStringLiteral("sy_gr"),
                          QStringLiteral("sy_typ"), QStringLiteral("frl_id")});
        for (const System& s : d.systeme)
            ins.add(s.sy_id, s.sy_bez, s.sy_gr, s.sy_typ, s.frl_id);
        ins.finish();
    }
    {
        BulkInserter ins(db, QStringLiteral("sy_runden"),
                         {QStringLiteral("rd_id"), QStringLiteral("sy_id"), QStringLiteral("rd_nr"),
                          QStringLiteral("rd_bez")});
        for (const Runde& r : d.runden)
            ins.add(r.rd_id, r.sy_id, r.rd_nr, r.rd_bez);
        ins.finish();
    }
    {
        BulkInserter ins(db, QStringLiteral("sy_spiel"),
                         {QStringLiteral("sp_id"), QStringLiteral("rd_id"), QStringLiteral("sp_idgv1"),
                          QStringLiteral("sp_idgv2"), QStringLiteral("gv1"), QStringLiteral("gv2"),
                          QStringLiteral("platz")});
        for (const Spiel& s : d.spiele)
            ins.add(s.sp_id, s.rd_id, s.sp_idgv1, s.sp_idgv2, s.gv1, s.gv2, s.platz);
        ins.finish();
    }
    {
        BulkInserter ins(db, QStringLiteral("sy_visuell"),
                         {QStringLiteral("sv_id"), QStringLiteral("sp_id"), QStringLiteral("page"),
                          QStringLiteral("page2"), QStringLiteral("row"), QStringLiteral("column"),
                          QStringLiteral("len"), QStringLiteral("rand"), QStringLiteral("sieger"),
                          QStringLiteral("hq")});
        for (const Layout& l : d.layouts)
            ins.add(l.sv_id, l.sp_id, l.page, l.page2, l.row, l.column, l.len, l.rand, l.sieger, l.hq);
        ins.finish();
    }
    tx.commit();
}

} // namespace ralivo::Standardsysteme
