/*
 * Computes the standings table of one round-robin or Swiss field and stores it, keeping a cross
 * table of its match results in memory. Tabelle_erstellen reads the field header, loads the
 * positions through positionen and the matches from sb_ergebnisse, and tallies the counted
 * matches. For Swiss fields it then adds Buchholz values and bye credits, sorts with vorne, and
 * writes every rank back to al_starterfeld and the ranks within the limit to sb_tabellen, all
 * inside one write. The cross-table cells stay in m_raster until neuerLauf clears them, and
 * RG_Rasterdaten and rasterZellen read them from there.
 */
#include "draw/Tabelle.h"

#include "core/Saetze.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"

#include <QStringList>

#include <algorithm>

namespace ralivo {

namespace {

// Shown as the starter of every position whose amkd_id is at or above kFreilos.
const QString kFreilosName = QStringLiteral("-------Freilos------- ");
// The rows are replaced at every computation, so the keys climb fast.
constexpr int kTabellenDecke = 999999999;

// Joins the two partners' values but shows a shared value once, e.g. ("TV A", "TV A") gives "TV A"
// while ("TV A", "SC B", " - ") gives "TV A - SC B".
QString verbunden(const QString& a, const QString& b, const QString& trenner) {
    if (b.isEmpty() || a == b)
        return a;
    return a + trenner + b;
}

// Name forms of one entrant: lang gives "Name, Vorname", kurzEinzel gives "Vorname Name", and
// kurzPaar shortens the first name to its initial, e.g. "M. Name".
struct Person {
    QString name, vorname, verein, gebiet, stnr;

    QString lang() const { return name + QStringLiteral(", ") + vorname; }
    QString kurzEinzel() const { return vorname + QLatin1Char(' ') + name; }
    QString kurzPaar() const { return vorname.left(1) + QStringLiteral(". ") + name; }
};

// One stored match; runde is taken from its sp_id rather than stored.
struct Spiel {
    int runde = 0, sp1 = 0, sp2 = 0, status = 0, sg = 0, sv = 0;
    Utils::SiebenSaetze saetze;
};

// c ranks ahead of a: the comparison of the exchange sort.
bool vorne(const TabellenZeile& c, const TabellenZeile& a, bool baelle,
           const std::map<std::pair<int, int>, int>& siege) {
    // Criteria in order: unblocked before blocked, more wins, fewer losses, higher Buchholz,
    // higher fine Buchholz, better set difference, better ball difference when enabled, and
    // finally more wins against the other one. A full tie returns false, so the pair keeps its
    // order.
    if (c.sperre != a.sperre)
        return c.sperre < a.sperre;
    if (c.tg != a.tg)
        return c.tg > a.tg;
    if (c.tv != a.tv)
        return c.tv < a.tv;
    if (c.bhz != a.bhz)
        return c.bhz > a.bhz;
    if (c.fbhz != a.fbhz)
        return c.fbhz > a.fbhz;
    if (c.sg - c.sv != a.sg - a.sv)
        return c.sg - c.sv > a.sg - a.sv;
    if (baelle && c.bg - c.bv != a.bg - a.bv)
        return c.bg - c.bv > a.bg - a.bv;
    const auto zaehl = [&](int x, int y) {
        const auto it = siege.find({x, y});
        return it == siege.end() ? 0 : it->second;
    };
    return zaehl(c.posnr, a.posnr) > zaehl(a.posnr, c.posnr);
}

} // namespace

// Positions of a field with display names; singles (typ 1) join one entrant, doubles join both
// partners. Columns 0–4 are the position, 5–9 the first person, 10 the second entrant's id (the
// literal 0 for singles) and 11–15 the second person.
std::vector<TabellenZeile> Tabelle::positionen(int syf_id, int typ, bool kurz) {
    const QString person = QStringLiteral(
        "LEFT JOIN anmeldung m%1 ON m%1.am_id = %2 LEFT JOIN spieler s%1 ON s%1.sl_id = m%1.sl_id "
        "LEFT JOIN verein v%1 ON v%1.v_id = m%1.v_id LEFT JOIN zd_gebiete g%1 ON g%1.zdg_id = m%1.zdg_id ");
    const QString felder = QStringLiteral("s%1.name, s%1.vorname, v%1.verein, g%1.zd_gebiet, m%1.stnr");
    QString sql = QStringLiteral("SELECT p.stf_id, p.posnr, p.amkd_id, p.sperre, p.grnr, ");
    // The join conditions only match when amkd_id is below :bye, so bye positions get NULL person
    // columns.
    if (typ == 1)
        sql += felder.arg(1) +
               QStringLiteral(", 0 FROM al_starterfeld p LEFT JOIN amklasse k ON k.amk_id = "
                              "p.amkd_id AND p.amkd_id < :bye ") +
               person.arg(QStringLiteral("1"), QStringLiteral("k.am_id"));
    else
        sql += felder.arg(1) + QStringLiteral(", d.am_id2, ") + felder.arg(2) +
               QStringLiteral(" FROM al_starterfeld p LEFT JOIN amdoppel d ON d.amd_id = p.amkd_id AND "
                              "p.amkd_id < :bye ") +
               person.arg(QStringLiteral("1"), QStringLiteral("d.am_id1")) +
               person.arg(QStringLiteral("2"), QStringLiteral("d.am_id2"));
    sql += QStringLiteral("WHERE p.syf_id = :syf ORDER BY p.posnr, p.stf_id");
    Query q = m_db.prepare(sql);
    q.bind(QStringLiteral(":syf"), syf_id).bind(QStringLiteral(":bye"), kFreilos).exec();
    std::vector<TabellenZeile> out;
    while (q.next()) {
        TabellenZeile z;
        z.stf_id = q.toInt(0);
        z.posnr = q.toInt(1);
        z.amkd_id = q.toInt(2);
        z.sperre = q.toInt(3);
        z.grnr = q.toInt(4);
        // Positions with amkd_id 0 or below keep an empty starter and are still returned.
        if (z.amkd_id >= kFreilos) {
            z.starter = kFreilosName;
        } else if (z.amkd_id > 0) {
            const Person a{q.toString(5), q.toString(6), q.toString(7), q.toString(8), q.toString(9)};
            // A doubles row without a second entrant is shown like a single, but its short form
            // still uses the initial.
            if (typ == 1 || q.toInt(10) <= 0) {
                z.starter = kurz ? (typ == 1 ? a.kurzEinzel() : a.kurzPaar()) : a.lang();
                z.verein = a.verein;
                z.gebiet = a.gebiet;
                z.stnr = a.stnr;
            } else {
                const Person b{q.toString(11), q.toString(12), q.toString(13), q.toString(14),
                               q.toString(15)};
                z.starter = kurz ? a.kurzPaar() + QStringLiteral(" - ") + b.kurzPaar()
                                 : a.lang() + QStringLiteral(" - ") + b.lang();
                z.verein = verbunden(a.verein, b.verein, QStringLiteral(" - "));
                z.gebiet = verbunden(a.gebiet, b.gebiet, QStringLiteral(":"));
                z.stnr = a.stnr + QLatin1Char('/') + b.stnr;
            }
        }
        out.push_back(z);
    }
    return out;
}

std::optional<TabellenErgebnis> Tabelle::Tabelle_erstellen(int syf_id, const TabellenOptionen& o) {
    WriteScope w(m_db, m_prompt);
    // The lock is taken inside the write, before any row is read.
    m_db.dialect().lockGameOperation(m_db);
    Query kopf =
        m_db.prepare(QStringLiteral("SELECT f.al_id, f.grnr, f.ab_platz, a.sy_typ, k.typ FROM al_systemfeld "
                                    "f JOIN al_conf a ON a.al_id = "
                                    "f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id WHERE f.syf_id = :syf"));
    kopf.bind(QStringLiteral(":syf"), syf_id).exec();
    // An unknown field returns before commit, so nothing is deleted or written.
    if (!kopf.next())
        return std::nullopt;
    TabellenErgebnis erg;
    erg.syf_id = syf_id;
    erg.al_id = kopf.toInt(0);
    erg.grnr = kopf.toInt(1);
    const int abPlatz = o.abPlatz.value_or(kopf.toInt(2));
    // sy_typ 3 turns on the Swiss scoring further down.
    const bool schweizer = kopf.toInt(3) == 3;
    const int typ = kopf.toInt(4);
    kopf.finish();

    // Old rows of the field go first, so each computation replaces the whole table.
    m_db.exec(QStringLiteral("DELETE FROM sb_tabellen WHERE syf_id = :syf"),
              {{QStringLiteral(":syf"), syf_id}});
    std::vector<TabellenZeile> z = positionen(syf_id, typ, o.kurz);
    std::map<int, std::size_t> index;
    // emplace keeps the first row of a repeated posnr, which is the lowest stf_id under the
    // query's order.
    for (std::size_t i = 0; i < z.size(); ++i)
        index.emplace(z[i].posnr, i);

    std::vector<Spiel> spiele;
    Query q =
        m_db.prepare(QStringLiteral("SELECT sp_id, sp1, sp2, status, sg, sv, s1, s2, s3, s4, s5, s6, s7 "
                                    "FROM sb_ergebnisse WHERE syf_id = :syf ORDER BY sp_id, erg_id"));
    q.bind(QStringLiteral(":syf"), syf_id).exec();
    while (q.next()) {
        Spiel s;
        // Round number from digits four and five of sp_id, e.g. 1203045 gives 1203 % 100 = 3.
        s.runde = (q.toInt(0) / 1000) % 100;
        s.sp1 = q.toInt(1);
        s.sp2 = q.toInt(2);
        s.status = q.toInt(3);
        s.sg = q.toInt(4);
        s.sv = q.toInt(5);
        for (int i = 0; i < 7; ++i)
            s.saetze[i] = q.toString(6 + i);
        spiele.push_back(s);
    }

    // Only unblocked positions holding a real entrant count; byes, empty and blocked positions
    // give nullptr.
    const auto spielt = [&](int posnr) -> TabellenZeile* {
        const auto it = index.find(posnr);
        if (it == index.end())
            return nullptr;
        TabellenZeile& r = z[it->second];
        return r.sperre == 0 && r.amkd_id > 0 && r.amkd_id < kFreilos ? &r : nullptr;
    };

    // Counted matches: finished, decided by sets, both sides playing.
    std::map<std::pair<int, int>, int> siege;
    std::vector<std::pair<int, int>> gegner;
    // Cells are recorded only for a field already kept or while fewer than kRasterTabellen fields
    // are kept; otherwise the empty entry created on the next line is erased after the loop.
    const bool rasterFrei = m_raster.count(syf_id) || m_raster.size() < kRasterTabellen;
    auto& raster = m_raster[syf_id];
    if (rasterFrei)
        raster.clear();
    for (const Spiel& s : spiele) {
        TabellenZeile* a = spielt(s.sp1);
        TabellenZeile* b = spielt(s.sp2);
        // A match counts only if it has status 4, has sets, is not drawn, has two playing sides
        // and is not a position against itself.
        if (s.status != 4 || s.sg + s.sv <= 0 || s.sg == s.sv || !a || !b || a == b)
            continue;
        TabellenZeile& sieger = s.sg > s.sv ? *a : *b;
        TabellenZeile& verlierer = s.sg > s.sv ? *b : *a;
        ++sieger.tg;
        ++sieger.gw;
        ++verlierer.tv;
        ++verlierer.vl;
        ++siege[{sieger.posnr, verlierer.posnr}];
        // Sets and balls are booked from each side's view, so b receives the swapped figures.
        a->sg += s.sg;
        a->sv += s.sv;
        b->sg += s.sv;
        b->sv += s.sg;
        const auto [p1, p2] = Utils::satzbaelle(s.saetze);
        a->bg += p1;
        a->bv += p2;
        b->bg += p2;
        b->bv += p1;
        gegner.emplace_back(a->posnr, b->posnr);
        // Only positions up to kRasterGroesse get cells, each written from both viewpoints with
        // the score swapped.
        if (rasterFrei && a->posnr <= kRasterGroesse && b->posnr <= kRasterGroesse) {
            const auto zelle = [&](const TabellenZeile& i, const TabellenZeile& j, int si, int sj,
                                   bool zwei) {
                return i.starter + QLatin1Char('|') + j.starter + QStringLiteral("|<b>") +
                       QString::number(si) + QLatin1Char(':') + QString::number(sj) +
                       QStringLiteral("</b>\r\n") + Utils::kurzeSatzliste(s.sg, s.sv, s.saetze, zwei);
            };
            raster[{a->posnr, b->posnr}] = zelle(*a, *b, s.sg, s.sv, false);
            raster[{b->posnr, a->posnr}] = zelle(*b, *a, s.sv, s.sg, true);
        }
    }
    if (raster.empty())
        m_raster.erase(syf_id);

    if (schweizer) {
        // Buchholz from the wins of the counted matches, before the bye credits.
        std::map<int, int> bhz;
        // Buchholz is the sum of the opponents' wins, e.g. opponents with 2 and 1 wins give 3. The
        // second pass sums the opponents' Buchholz into fbhz.
        for (const auto& [p, g] : gegner) {
            bhz[p] += z[index[g]].tg;
            bhz[g] += z[index[p]].tg;
        }
        for (const auto& [p, g] : gegner) {
            z[index[p]].fbhz += bhz[g];
            z[index[g]].fbhz += bhz[p];
        }
        for (const auto& [p, wert] : bhz)
            z[index[p]].bhz = wert;
        int letzteRunde = 0;
        for (const Spiel& s : spiele)
            letzteRunde = std::max(letzteRunde, s.runde);
        // Any stored match of a round, finished or not, counts as playing in it. A position
        // without one is credited like a won bye: one win, 3 sets and 33 balls, with no change to
        // gw. Blocked positions and non-entrants get nothing.
        for (int r = 1; r <= letzteRunde; ++r) {
            for (TabellenZeile& p : z) {
                if (p.sperre == 1 || p.amkd_id <= 0 || p.amkd_id >= kFreilos)
                    continue;
                const bool hatSpiel = std::any_of(spiele.begin(), spiele.end(), [&](const Spiel& s) {
                    return s.runde == r && (s.sp1 == p.posnr || s.sp2 == p.posnr);
                });
                if (!hatSpiel) {
                    ++p.tg;
                    p.sg += 3;
                    p.bg += 33;
                }
            }
        }
    }

    // Exchange sort; its order with a circle of direct comparisons is this loop's own.
    const std::size_t n = z.size();
    // Each later row that ranks ahead of z[a] is swapped into slot a, so slot a ends with the best
    // of the remaining rows.
    for (std::size_t a = 0; a + 1 < n; ++a)
        for (std::size_t c = a + 1; c < n; ++c)
            if (vorne(z[c], z[a], o.baelle, siege))
                std::swap(z[a], z[c]);

    const int limit = typ == 1 ? o.limitEinzel : o.limitDoppel;
    TDM tdm(w);
    for (std::size_t k = 0; k < n; ++k) {
        TabellenZeile& r = z[k];
        // platz is offset by the first place, e.g. abPlatz 5 and rang 2 give platz 6;
        // al_starterfeld receives the rank itself and has its auswahl 2 reset to 0.
        r.rang = static_cast<int>(k) + 1;
        r.platz = abPlatz + r.rang - 1;
        m_db.exec(QStringLiteral("UPDATE al_starterfeld SET grnr = :gr, platz = :pl, auswahl = CASE WHEN "
                                 "auswahl = 2 THEN 0 ELSE auswahl END WHERE stf_id = :stf"),
                  {{QStringLiteral(":gr"), erg.grnr},
                   {QStringLiteral(":pl"), r.rang},
                   {QStringLiteral(":stf"), r.stf_id}});
        r.grnr = erg.grnr;
        // Every position is updated, but only ranks up to the singles or doubles limit get a
        // sb_tabellen row.
        if (r.rang > limit)
            continue;
        const auto tb_id =
            tdm.max_ID_table(QStringLiteral("sb_tabellen"), QStringLiteral("tb_id"), kTabellenDecke);
        // Without a free id below kTabellenDecke the row is skipped and not counted in gelistet.
        if (!tb_id)
            continue;
        m_db.exec(
            QStringLiteral("INSERT INTO sb_tabellen (tb_id, syf_id, al_id, platz, sort, sperre, starter, "
                           "verein, gebiet, stnr, bg, bv, gw, tg, tv, vl, sg, sv, bhz, fbhz) VALUES (:id, "
                           ":syf, :al, :pl, :so, :spe, :st, :ve, :ge, :nr, :bg, :bv, :gw, :tg, :tv, :vl, "
                           ":sg, :sv, :bhz, :fbhz)"),
            {{QStringLiteral(":id"), *tb_id},    {QStringLiteral(":syf"), syf_id},
             {QStringLiteral(":al"), erg.al_id}, {QStringLiteral(":pl"), r.platz},
             {QStringLiteral(":so"), o.sort},    {QStringLiteral(":spe"), r.sperre},
             {QStringLiteral(":st"), r.starter}, {QStringLiteral(":ve"), r.verein},
             {QStringLiteral(":ge"), r.gebiet},  {QStringLiteral(":nr"), r.stnr},
             {QStringLiteral(":bg"), r.bg},      {QStringLiteral(":bv"), r.bv},
             {QStringLiteral(":gw"), r.gw},      {QStringLiteral(":tg"), r.tg},
             {QStringLiteral(":tv"), r.tv},      {QStringLiteral(":vl"), r.vl},
             {QStringLiteral(":sg"), r.sg},      {QStringLiteral(":sv"), r.sv},
             {QStringLiteral(":bhz"), r.bhz},    {QStringLiteral(":fbhz"), r.fbhz}});
        ++erg.gelistet;
    }
    w.commit();
    // zeilen holds every position, including ranks beyond the limit.
    erg.zeilen = std::move(z);
    return erg;
}

// Returns an empty string for a field without kept cells or an unplayed pair.
QString Tabelle::RG_Rasterdaten(int syf_id, int zeile, int spalte) const {
    const auto f = m_raster.find(syf_id);
    if (f == m_raster.end())
        return {};
    const auto c = f->second.find({zeile, spalte});
    return c == f->second.end() ? QString() : c->second;
}

std::vector<std::tuple<int, int, QString>> Tabelle::rasterZellen(int syf_id) const {
    std::vector<std::tuple<int, int, QString>> out;
    const auto f = m_raster.find(syf_id);
    if (f == m_raster.end())
        return out;
    // The map's key order yields the cells by row, then by column.
    for (const auto& [pos, text] : f->second)
        out.emplace_back(pos.first, pos.second, text);
    return out;
}

} // namespace ralivo
