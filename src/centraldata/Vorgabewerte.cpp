/*
 * Computes the handicap level of doubles pairs and the signed handicap value of matches from the
 * levels in vg_klasse and the pairwise values in vg_punktwert of a handicap tournament.
 * VG_wert_setzen and VorgabeturnierDoppel each open a WriteScope around the private setzen or
 * doppel and commit only after it returns. neuBerechnen calls both private methods many times
 * inside its one scope. A lower stufe counts as the stronger level: a match value is negated when
 * side 1's stufe is below side 2's. setzen reads positions, matches and value rows into memory
 * first, then updates only matches whose stored value differs.
 */
#include "centraldata/Vorgabewerte.h"

#include "db/Db.h"
#include "db/WriteScope.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace ralivo {

namespace {

// The handicap tournament of the draw's class and whether its competition is singles.
struct Bindung {
    // 0 is never returned here: bindungDerAuslosung yields nullopt for a draw without a positive
    // vg_id.
    int vg_id = 0;
    // True only when the competition's typ is 1; every other typ selects the doubles table
    // amdoppel in setzen.
    bool einzel = true;
};

// nullopt when the draw has no row in the join or its class has no tournament (vg_id 0 or below),
// so setzen then writes nothing.
std::optional<Bindung> bindungDerAuslosung(Db& db, int al_id) {
    Query q = db.prepare(QStringLiteral("SELECT kl.vg_id, k.typ FROM al_conf a "
                                        "INNER JOIN konkurrenz k ON k.kn_id = a.kn_id "
                                        "INNER JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    if (!q.next() || q.toInt(0) <= 0)
        return std::nullopt;
    return Bindung{q.toInt(0), q.toInt(1) == 1};
}

} // namespace

// Sorted by stufe and then vg_klid, so levels with equal stufe keep a fixed order; paarStufe
// relies on this order when it walks the indices between two partners.
std::vector<Vorgabewerte::Stufe> Vorgabewerte::stufen(int vg_id) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT vg_klid, stufe FROM vg_klasse WHERE vg_id = :v ORDER BY stufe, vg_klid"));
    q.bind(QStringLiteral(":v"), vg_id).exec();
    std::vector<Stufe> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1)});
    return out;
}

// The value is looked up for the ordered pair (vg_klid1, vg_klid2), so (a, b) and (b, a) can
// differ; a missing row gives 0.
int Vorgabewerte::wert(int vg_klid1, int vg_klid2) {
    const QVariant w = m_db.scalar(
        QStringLiteral(
            "SELECT vg_wert FROM vg_punktwert WHERE vg_klid1 = :a AND vg_klid2 = :b ORDER BY vg_stid"),
        {{QStringLiteral(":a"), vg_klid1}, {QStringLiteral(":b"), vg_klid2}});
    return w.isValid() ? w.toInt() : 0;
}

int Vorgabewerte::spielwert(int vg_klid_a, int vg_klid_b) {
    // A missing level (0) on either side means no handicap, which matches setzen's check s.a > 0
    // && s.b > 0.
    if (vg_klid_a <= 0 || vg_klid_b <= 0)
        return 0;
    Query q = m_db.prepare(QStringLiteral("SELECT vg_klid, stufe FROM vg_klasse WHERE vg_klid IN (:a, :b)"));
    q.bind(QStringLiteral(":a"), vg_klid_a).bind(QStringLiteral(":b"), vg_klid_b).exec();
    std::map<int, int> stufe;
    while (q.next())
        stufe[q.toInt(0)] = q.toInt(1);
    // Both levels must exist in vg_klasse; an unknown key gives 0 instead of a value with no known
    // direction.
    if (!stufe.count(vg_klid_a) || !stufe.count(vg_klid_b))
        return 0;
    const int w = wert(vg_klid_a, vg_klid_b);
    // Example: a at stufe 1, b at stufe 3, row value 4 gives -4, so the head start goes to side 2,
    // the weaker one.
    return stufe[vg_klid_a] < stufe[vg_klid_b] ? -w : w;
}

int Vorgabewerte::paarStufe(int vg_id, int vg_klid_a, int vg_klid_b) {
    const std::vector<Stufe> alle = stufen(vg_id);
    // Returns the index in alle rather than the level, so p and q below can bound the walk over
    // the sorted list.
    auto finde = [&alle](int klid) -> std::optional<size_t> {
        for (size_t i = 0; i < alle.size(); ++i)
            if (alle[i].vg_klid == klid)
                return i;
        return std::nullopt;
    };
    const std::optional<size_t> a = finde(vg_klid_a);
    const std::optional<size_t> b = finde(vg_klid_b);
    if (!a || !b)
        return 0;
    // p the stronger partner (partner 1 on a tie), q the weaker one.
    const bool ersterStaerker = alle[*a].stufe <= alle[*b].stufe;
    const size_t p = ersterStaerker ? *a : *b;
    const size_t q = ersterStaerker ? *b : *a;
    const int typ = m_db.scalar(QStringLiteral("SELECT vg_typ FROM vg_turnier WHERE vg_id = :v"),
                                {{QStringLiteral(":v"), vg_id}})
                        .toInt();
    // Tournament type 0 or none: the pair simply takes the stronger partner's level.
    if (typ <= 0)
        return alle[p].vg_klid;
    // The level between them whose head start from p is closest to half of p's over q.
    const int h = wert(alle[p].vg_klid, alle[q].vg_klid);
    size_t best = p;
    // -1 marks "no candidate yet"; because the comparison is strict, the first candidate wins a
    // tie, which is the lowest index in the range.
    int bestAbstand = -1;
    // Example: p at stufe 1, a middle level at stufe 2 with wert 3, q at stufe 3 with h = 8. i = p
    // gives |0 - 8| = 8 when no (p, p) row exists, the middle gives |6 - 8| = 2, and q gives |16 -
    // 8| = 8. The middle level is chosen. Equal partners make p == q, so one step returns their
    // shared level.
    for (size_t i = std::min(p, q); i <= std::max(p, q); ++i) {
        if (alle[i].stufe < alle[p].stufe || alle[i].stufe > alle[q].stufe)
            continue;
        // Doubling the value avoids halving h, so an odd h is compared without integer rounding.
        const int abstand = std::abs(2 * wert(alle[p].vg_klid, alle[i].vg_klid) - h);
        if (bestAbstand < 0 || abstand < bestAbstand) {
            best = i;
            bestAbstand = abstand;
        }
    }
    return alle[best].vg_klid;
}

// Public entry with its own write scope; neuBerechnen calls doppel directly so all pairs share the
// scope of its single commit.
int Vorgabewerte::VorgabeturnierDoppel(int kn_id, int am_id1, int amd_id, int am_id2) {
    WriteScope tx(m_db, m_prompt);
    const int stufe = doppel(kn_id, am_id1, amd_id, am_id2);
    tx.commit();
    return stufe;
}

int Vorgabewerte::doppel(int kn_id, int am_id1, int amd_id, int am_id2) {
    // The competition's class decides the tournament; 0 when the class has none.
    const int vg_id = m_db.scalar(QStringLiteral("SELECT kl.vg_id FROM konkurrenz k INNER JOIN klassen kl "
                                                 "ON kl.kl_id = k.kl_id WHERE k.kn_id = :k"),
                                  {{QStringLiteral(":k"), kn_id}})
                          .toInt();
    int stufe = 0;
    if (vg_id > 0) {
        // A partner's level is the vg_klid of its first amklasse row (lowest amk_id) in this
        // competition; no row gives 0, and paarStufe then returns 0.
        auto partner = [&](int am_id) {
            return m_db
                .scalar(QStringLiteral(
                            "SELECT vg_klid FROM amklasse WHERE am_id = :a AND kn_id = :k ORDER BY amk_id"),
                        {{QStringLiteral(":a"), am_id}, {QStringLiteral(":k"), kn_id}})
                .toInt();
        };
        stufe = paarStufe(vg_id, partner(am_id1), partner(am_id2));
    }
    // Runs even without a tournament, so the pair's level is reset to 0 when its class lost its
    // tournament.
    m_db.exec(QStringLiteral("UPDATE amdoppel SET vg_klid = :v WHERE amd_id = :d"),
              {{QStringLiteral(":v"), stufe}, {QStringLiteral(":d"), amd_id}});
    return stufe;
}

void Vorgabewerte::VG_wert_setzen(int al_id) {
    WriteScope tx(m_db, m_prompt);
    setzen(al_id);
    tx.commit();
}

// Matches only get a value when both of their positions hold a participant below kFreilos; bye
// positions and empty positions are left out of stellen and therefore skipped.
void Vorgabewerte::setzen(int al_id) {
    const std::optional<Bindung> b = bindungDerAuslosung(m_db, al_id);
    if (!b)
        return;
    // Both tables are fixed names of the program, never user text.
    const QString teilnehmer = b->einzel ? QStringLiteral("amklasse") : QStringLiteral("amdoppel");
    const QString schluessel = b->einzel ? QStringLiteral("amk_id") : QStringLiteral("amd_id");
    // The level of every position that holds a participant, read once.
    struct Stelle {
        int vg_klid = 0;
        int stufe = 0;
    };
    // The LEFT JOINs keep positions whose participant has no level in this tournament; their
    // vg_klid comes back NULL and is stored as 0. The rows come in descending stf_id order, so for
    // a repeated (syf_id, posnr) the later map write, from the smallest stf_id, wins.
    Query p =
        m_db.prepare(QStringLiteral("SELECT s.syf_id, s.posnr, k.vg_klid, k.stufe FROM al_starterfeld s "
                                    "INNER JOIN al_systemfeld f ON f.syf_id = s.syf_id "
                                    "LEFT JOIN %1 t ON t.%2 = s.amkd_id "
                                    "LEFT JOIN vg_klasse k ON k.vg_klid = t.vg_klid AND k.vg_id = :v "
                                    "WHERE f.al_id = :a AND s.amkd_id > 0 AND s.amkd_id < :bye "
                                    "ORDER BY s.stf_id DESC")
                         .arg(teilnehmer, schluessel));
    p.bind(QStringLiteral(":v"), b->vg_id)
        .bind(QStringLiteral(":a"), al_id)
        .bind(QStringLiteral(":bye"), kFreilos)
        .exec();
    std::map<std::pair<int, int>, Stelle> stellen;
    while (p.next())
        stellen[{p.toInt(0), p.toInt(1)}] = {p.value(2).isNull() ? 0 : p.toInt(2), p.toInt(3)};
    p.finish();
    // Matches are read fully into spiele and this query is finished before any UPDATE on
    // sb_ergebnisse runs, so no write happens while this table is being read.
    Query q =
        m_db.prepare(QStringLiteral("SELECT e.erg_id, e.vg_wert, e.syf_id, e.sp1, e.sp2 FROM sb_ergebnisse e "
                                    "INNER JOIN al_systemfeld f ON f.syf_id = e.syf_id "
                                    "WHERE f.al_id = :a AND e.status IN (0, 2) ORDER BY e.erg_id"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    struct Spiel {
        int erg_id, alt, a, stufeA, b, stufeB;
    };
    std::vector<Spiel> spiele;
    while (q.next()) {
        // Sides sp1 and sp2 are position numbers inside the match's field syf_id, matched against
        // stellen's (syf_id, posnr) key.
        const auto s1 = stellen.find({q.toInt(2), q.toInt(3)});
        const auto s2 = stellen.find({q.toInt(2), q.toInt(4)});
        if (s1 == stellen.end() || s2 == stellen.end())
            continue; // a side without participant
        spiele.push_back({q.toInt(0), q.toInt(1), s1->second.vg_klid, s1->second.stufe, s2->second.vg_klid,
                          s2->second.stufe});
    }
    q.finish();
    // The value rows of the tournament, read once.
    Query w = m_db.prepare(QStringLiteral("SELECT p.vg_klid1, p.vg_klid2, p.vg_wert FROM vg_punktwert p "
                                          "INNER JOIN vg_klasse k ON k.vg_klid = p.vg_klid1 "
                                          "WHERE k.vg_id = :v ORDER BY p.vg_stid DESC"));
    w.bind(QStringLiteral(":v"), b->vg_id).exec();
    std::map<std::pair<int, int>, int> werte;
    while (w.next())
        werte[{w.toInt(0), w.toInt(1)}] = w.toInt(2); // the smallest key wins, as in wert()
    Query u = m_db.prepare(QStringLiteral("UPDATE sb_ergebnisse SET vg_wert = :w WHERE erg_id = :e"));
    for (const Spiel& s : spiele) {
        int v = 0;
        // Same rule as spielwert, but from the cached rows: value of the ordered pair (a, b),
        // negated when side 1 has the lower stufe.
        if (s.a > 0 && s.b > 0) {
            const auto it = werte.find({s.a, s.b});
            const int punkte = it == werte.end() ? 0 : it->second;
            v = s.stufeA < s.stufeB ? -punkte : punkte;
        }
        // Unchanged values are not written, so a rerun over an unchanged draw issues no updates.
        if (v != s.alt)
            u.bind(QStringLiteral(":w"), v).bind(QStringLiteral(":e"), s.erg_id).exec();
    }
}

// Order matters: the pair levels are written first, so the draws computed afterwards read the new
// amdoppel.vg_klid of doubles positions.
void Vorgabewerte::neuBerechnen(int vg_id) {
    WriteScope tx(m_db, m_prompt);
    // Only doubles competitions (typ 2) and only pairs that already carry a level are recomputed;
    // pairs with level 0 keep it.
    Query d =
        m_db.prepare(QStringLiteral("SELECT d.kn_id, d.am_id1, d.amd_id, d.am_id2 FROM amdoppel d "
                                    "INNER JOIN konkurrenz k ON k.kn_id = d.kn_id "
                                    "INNER JOIN klassen kl ON kl.kl_id = k.kl_id "
                                    "WHERE kl.vg_id = :v AND k.typ = 2 AND d.vg_klid > 0 ORDER BY d.amd_id"));
    d.bind(QStringLiteral(":v"), vg_id).exec();
    struct Paar {
        int kn_id, am_id1, amd_id, am_id2;
    };
    // The pairs are collected and the query finished before doppel starts updating amdoppel.
    std::vector<Paar> paare;
    while (d.next())
        paare.push_back({d.toInt(0), d.toInt(1), d.toInt(2), d.toInt(3)});
    d.finish();
    for (const Paar& p : paare)
        doppel(p.kn_id, p.am_id1, p.amd_id, p.am_id2);

    Query a = m_db.prepare(
        QStringLiteral("SELECT a.al_id FROM al_conf a INNER JOIN konkurrenz k ON k.kn_id = a.kn_id "
                       "INNER JOIN klassen kl ON kl.kl_id = k.kl_id WHERE kl.vg_id = :v "
                       "ORDER BY a.al_id"));
    a.bind(QStringLiteral(":v"), vg_id).exec();
    std::vector<int> auslosungen;
    while (a.next())
        auslosungen.push_back(a.toInt(0));
    a.finish();
    for (int al_id : auslosungen)
        setzen(al_id);
    tx.commit();
}

} // namespace ralivo
