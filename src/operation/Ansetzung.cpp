/*
 * Chooses tables and umpires for matches about to be scheduled. Each lookup reads the draw's
 * tournament and options through auslosung. Candidates already picked in the same run (m_lauf)
 * count as taken: their tables are skipped and their players are not picked as umpires.
 * TischSuchen walks free table numbers outward from the tournament's start table, and
 * CheckSpielerEinsatz decides whether players are free and a permitted table remains. SRSuchen
 * tries listed umpires, the loser pool and then all entrants, in an order set by sropt.
 */
#include "operation/Ansetzung.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "draw/Ergebnisfeld.h"

#include <algorithm>

namespace ralivo {

namespace {
// Table numbers 1 to 300 are indexed directly; tables numbered outside that range are never
// chosen.
constexpr int kSlots = 300;
const QString kTurnierTische = QStringLiteral("SELECT hab_id FROM tk_turnierhallen WHERE t_id = :t");
} // namespace

Ansetzung::Ansetzung(Db& db, Prompt& prompt, std::vector<Kandidat> lauf)
    : m_db(db), m_prompt(prompt), m_lauf(std::move(lauf)) {}

Ansetzung::Draw Ansetzung::auslosung(int al_id) {
    Draw d;
    Query q = m_db.prepare(
        QStringLiteral("SELECT kl.t_id, a.tiopt, a.turopt, a.sropt FROM al_conf a "
                       "JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id "
                       "WHERE a.al_id = :a"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    // When the draw is not found, d keeps its defaults.
    if (q.next())
        d = {q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3)};
    return d;
}

bool Ansetzung::imLauf(int am_id) const {
    return std::any_of(m_lauf.begin(), m_lauf.end(), [am_id](const Kandidat& k) {
        return std::find(k.amid.begin(), k.amid.end(), am_id) != k.amid.end();
    });
}

int Ansetzung::TischSuchen(int al_id, int typ, int& ti_nr, bool meldungen) {
    ti_nr = 0;
    const Draw d = auslosung(al_id);
    // Neighbour avoidance only applies to typ 2, and only when bit 32 of turopt is set.
    const bool nachbarn = typ == 2 && (d.turopt & 32);
    const int gelistet =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_optionen WHERE al_id = :a AND opttyp = 0"),
                   {{QStringLiteral(":a"), al_id}});
    // tiopt 1 always restricts the choice to the tables listed for the draw (sb_optionen opttyp
    // 0). tiopt 2 does so only when at least one table is listed; otherwise every table in the
    // tournament's halls counts.
    const bool nurGelistete = d.tiopt == 1 || (d.tiopt == 2 && gelistet > 0);
    const QString auswahl =
        nurGelistete ? QStringLiteral("t.ts_id IN (SELECT ts_id FROM sb_optionen WHERE al_id = :a AND "
                                      "opttyp = 0)")
                     : QStringLiteral("t.hab_id IN (") + kTurnierTische + QLatin1Char(')');
    Query q =
        m_db.prepare(QStringLiteral("SELECT t.ts_id, t.ti_nr FROM zd_tische t WHERE ") + auswahl +
                     QStringLiteral(" AND t.ti_sperre = 0 AND NOT EXISTS (SELECT 1 FROM sb_tischbelegung b "
                                    "WHERE b.ts_id = t.ts_id) ORDER BY t.ti_nr, t.ts_id"));
    q.bind(nurGelistete ? Binds{{QStringLiteral(":a"), al_id}} : Binds{{QStringLiteral(":t"), d.t_id}})
        .exec();
    std::vector<std::pair<int, int>> kandidaten;
    while (q.next())
        kandidaten.emplace_back(q.toInt(0), q.toInt(1));
    std::array<int, kSlots + 1> slot{};
    int groesste = 0;
    for (const auto& [ts, nr] : kandidaten) {
        if (nr < 1 || nr > kSlots)
            continue;
        if (std::any_of(m_lauf.begin(), m_lauf.end(), [ts](const Kandidat& k) { return k.ts_id == ts; }))
            continue;
        if (nachbarn && DoppelNeben(ts))
            continue;
        // The query orders by ti_nr and then ts_id, so when several tables share a number, the
        // lowest ts_id wins.
        if (slot[static_cast<size_t>(nr)] == 0)
            slot[static_cast<size_t>(nr)] = ts;
        // groesste is the highest usable number, which bounds the upward walk.
        groesste = std::max(groesste, nr);
    }
    Query optionen =
        m_db.prepare(QStringLiteral("SELECT tn_abtisch, tn_beginntisch FROM turniere WHERE t_id = :t"));
    optionen.bind(QStringLiteral(":t"), d.t_id).exec();
    // Defaults of 1 and 1 apply when the tournament row is missing. A stored spacing of 0 or less
    // skips the walk entirely.
    int schritt = 1, beginn = 1;
    if (optionen.next()) {
        schritt = optionen.toInt(0);
        beginn = optionen.toInt(1);
    }
    int gewaehlt = 0, nummer = 0;
    auto nimm = [&](int n) {
        if (n >= 1 && n <= kSlots && slot[static_cast<size_t>(n)] != 0) {
            gewaehlt = slot[static_cast<size_t>(n)];
            nummer = n;
        }
    };
    // Tables at the spacing from the start table first, downwards and upwards in turn,
    // then at smaller spacings down to 1.
    for (; schritt > 0 && !gewaehlt; --schritt) {
        int ab = beginn, auf = beginn;
        // For example, spacing 2, start 5 and largest 9 try 5, 5, 3, 7, 1, 9. If none of these is
        // free, spacing 1 tries 5, 5, 4, 6, 3, 7, 2, 8, 1, 9, so the start table is tried twice
        // per round.
        while (!gewaehlt && (ab > 0 || auf <= groesste)) {
            if (ab > 0) {
                nimm(ab);
                ab -= schritt;
            }
            if (!gewaehlt && auf <= groesste) {
                nimm(auf);
                auf += schritt;
            }
        }
    }
    if (!gewaehlt) {
        if (meldungen)
            m_prompt.warning(QStringLiteral("Es ist kein freier Tisch vorhanden!"));
        // Returns 0 with ti_nr left at 0 when nothing fits.
        return 0;
    }
    ti_nr = nummer;
    return gewaehlt;
}

bool Ansetzung::DoppelNeben(int ts_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT ti_hq, ti_x, ti_y, hab_id FROM zd_tische WHERE ts_id = :t"));
    q.bind(QStringLiteral(":t"), ts_id).exec();
    if (!q.next())
        return false;
    const int hq = q.toInt(0), x = q.toInt(1), y = q.toInt(2), hab = q.toInt(3);
    // When ti_hq is non-zero, the neighbours are the cells left and right on x; otherwise they are
    // above and below on y, always within the same hab_id.
    if (hq != 0)
        return TischDoppel(hab, x - 1, y) || TischDoppel(hab, x + 1, y);
    return TischDoppel(hab, x, y - 1) || TischDoppel(hab, x, y + 1);
}

bool Ansetzung::TischDoppel(int hab_id, int x, int y) {
    // Negative coordinates lie off the grid and hold no table.
    if (x < 0 || y < 0)
        return false;
    Query q = m_db.prepare(
        QStringLiteral("SELECT ts_id FROM zd_tische WHERE hab_id = :h AND ti_x = :x AND ti_y = :y"));
    q.bind({{QStringLiteral(":h"), hab_id}, {QStringLiteral(":x"), x}, {QStringLiteral(":y"), y}}).exec();
    while (q.next()) {
        const int ts = q.toInt(0);
        // A table counts as taken by a typ 2 match either in the database or among this run's
        // candidates.
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_tischbelegung WHERE ts_id = :t AND typ = 2"),
                       {{QStringLiteral(":t"), ts}}) > 0)
            return true;
        if (std::any_of(m_lauf.begin(), m_lauf.end(),
                        [ts](const Kandidat& k) { return k.ts_id == ts && k.typ == 2; }))
            return true;
    }
    return false;
}

bool Ansetzung::CheckEinsatz(int al_id, int status, std::array<int, 4> amid, int typ) {
    if (status != 0)
        return false;
    // A status other than 0 fails at once. For typ 1, the second and fourth ids are overwritten on
    // the by-value copy, which leaves the caller's array untouched.
    if (typ == 1)
        amid[1] = amid[3] = kFreilos;
    return CheckSpielerEinsatz(al_id, amid);
}

bool Ansetzung::CheckSpielerEinsatz(int al_id, const std::array<int, 4>& amid, QString* hinweis) {
    // Runs three checks in order and stops at the first failure: a player holds a table, a player
    // umpires an unfinished match, or no permitted table is free. Ids of 0 or less are skipped.
    for (const int am : amid) {
        if (am <= 0)
            continue;
        Query q = m_db.prepare(
            QStringLiteral("SELECT t.ti_nr, k.kn_bez, b.spn1, b.spn2 FROM sb_tischbelegung b LEFT JOIN "
                           "zd_tische t ON t.ts_id = "
                           "b.ts_id LEFT JOIN konkurrenz k ON k.kn_id = b.kn_id "
                           "WHERE b.amid11 = :a OR b.amid12 = :a2 OR b.amid21 = :a3 OR b.amid22 = :a4"));
        q.bind({{QStringLiteral(":a"), am},
                {QStringLiteral(":a2"), am},
                {QStringLiteral(":a3"), am},
                {QStringLiteral(":a4"), am}})
            .exec();
        if (q.next()) {
            // The hint names the table number, the competition and spn1 - spn2 of the first
            // occupancy found.
            if (hinweis)
                *hinweis = QStringLiteral("Einsatz an Tisch ") + q.toString(0) + QLatin1Char(' ') +
                           q.toString(1) + QStringLiteral("\r\n") + q.toString(2) + QStringLiteral(" - ") +
                           q.toString(3) + QStringLiteral("...");
            return false;
        }
    }
    const Draw d = al_id > 0 ? auslosung(al_id) : Draw{};
    // Umpiring a match of the tournament that is not over yet.
    for (const int am : amid) {
        if (am <= 0 || am == kFreilos)
            continue;
        QString turnier;
        Binds b{{QStringLiteral(":a"), am}};
        // When d.t_id is not positive, umpiring results of all tournaments count.
        if (d.t_id > 0) {
            turnier =
                QStringLiteral(" AND e.syf_id IN (SELECT f.syf_id FROM al_systemfeld f JOIN al_conf c ON "
                               "c.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = c.kn_id JOIN klassen kl ON "
                               "kl.kl_id = k.kl_id WHERE kl.t_id = :t)");
            b.emplace_back(QStringLiteral(":t"), d.t_id);
        }
        if (m_db.count(
                QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse e WHERE e.sr_typ = 0 AND e.sr_id = :a AND "
                               "e.status IN (2, 3, 22, 33)") +
                    turnier,
                b) > 0) {
            if (hinweis)
                *hinweis = QStringLiteral("Spieler als SR im Einsatz!");
            return false;
        }
    }
    // Without a draw there is no table rule to check, so free players are enough.
    if (al_id <= 0)
        return true;
    const bool hallenFrei =
        m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM zd_tische t WHERE t.hab_id IN (") + kTurnierTische +
                QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM sb_tischbelegung b WHERE b.ts_id = t.ts_id)"),
            {{QStringLiteral(":t"), d.t_id}}) > 0;
    // Listed tables must still include a free one only when tiopt is 1.
    const bool gelisteteFrei =
        d.tiopt != 1 ||
        m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM sb_optionen o WHERE o.al_id = :a AND o.opttyp = 0 AND NOT "
                           "EXISTS (SELECT 1 FROM sb_tischbelegung b WHERE b.ts_id = o.ts_id)"),
            {{QStringLiteral(":a"), al_id}}) > 0;
    if (!hallenFrei || !gelisteteFrei) {
        if (hinweis)
            *hinweis = QStringLiteral("Kein erlaubter freier Tisch vorhanden!");
        return false;
    }
    return true;
}

Schiedsrichterwahl Ansetzung::SRSuchen(int al_id, int kn_id, bool meldungen, int erg_id, int ts_id) {
    Q_UNUSED(erg_id);
    const Draw d = auslosung(al_id);
    // sropt 1 needs no umpire and returns kFreilos with 0.
    if (d.sropt == 1)
        return {kFreilos, 0};
    // sropt 0, 2, 3 and 4 first try the tournament's umpires from am_sr with status 1, taking the
    // first by sr_id that passes the table and competition limits.
    if (d.sropt == 0 || d.sropt == 2 || d.sropt == 3 || d.sropt == 4) {
        // Taken while a match that is not over names him; finished matches free him again.
        Query q = m_db.prepare(QStringLiteral(
            "SELECT s.sr_id, s.srti, s.srkn FROM am_sr s WHERE s.t_id = :t AND s.status = 1 AND NOT EXISTS "
            "(SELECT 1 FROM sb_ergebnisse e WHERE e.sr_typ = 1 AND e.sr_id = s.sr_id AND e.status IN (2, 3, "
            "22, 33)) "
            "ORDER BY s.sr_id"));
        q.bind(QStringLiteral(":t"), d.t_id).exec();
        while (q.next()) {
            const int sr = q.toInt(0);
            // With srti 1, an umpire only takes tables listed for him (opttyp 2); with srkn 1, he
            // only takes listed competitions (opttyp 3).
            if (q.toInt(1) == 1 &&
                m_db.count(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM sb_optionen WHERE sr_id = :s AND opttyp = 2 AND ts_id = :t"),
                    {{QStringLiteral(":s"), sr}, {QStringLiteral(":t"), ts_id}}) == 0)
                continue;
            if (q.toInt(2) == 1 &&
                m_db.count(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM sb_optionen WHERE sr_id = :s AND opttyp = 3 AND kn_id = :k"),
                    {{QStringLiteral(":s"), sr}, {QStringLiteral(":k"), kn_id}}) == 0)
                continue;
            // The second value is 1 for an am_sr umpire and 0 for a player or kFreilos.
            return {sr, 1};
        }
    }
    // sropt 0, 2 and 5 then fall back to players; sropt 5 does so only when the competition is
    // listed for the draw (opttyp 1).
    if (d.sropt == 0 || d.sropt == 2 || d.sropt == 5) {
        auto klasseErlaubt = [&]() {
            return d.sropt != 5 ||
                   m_db.count(
                       QStringLiteral(
                           "SELECT COUNT(*) FROM sb_optionen WHERE al_id = :a AND opttyp = 1 AND kn_id = :k"),
                       {{QStringLiteral(":a"), al_id}, {QStringLiteral(":k"), kn_id}}) > 0;
        };
        const QString vomTurnier = QStringLiteral(" IN (SELECT k.kn_id FROM konkurrenz k JOIN klassen kl ON "
                                                  "kl.kl_id = k.kl_id WHERE kl.t_id = :t)");
        // Both lists below are filtered the same way. A player must not play in this run, and
        // CheckEinsatz with typ 1 must find him at no table, umpiring nothing unfinished, with a
        // permitted table still free.
        if (klasseErlaubt()) {
            // The pool of this tournament, the last loser first.
            std::vector<int> pool;
            Query p = m_db.prepare(QStringLiteral("SELECT am_id FROM sb_srpool WHERE status = 0 AND kn_id") +
                                   vomTurnier + QStringLiteral(" ORDER BY srp_id DESC"));
            p.bind(QStringLiteral(":t"), d.t_id).exec();
            while (p.next())
                pool.push_back(p.toInt(0));
            // Nobody umpires a match he plays in himself.
            for (const int am : pool)
                if (!imLauf(am) && CheckEinsatz(al_id, 0, {am, kFreilos, kFreilos, kFreilos}, 1))
                    return {am, 0};
            std::vector<int> alle;
            // Covers all entrants of this competition and of every competition of the tournament
            // whose al_conf has al_betrieb 1, in amklasse order; am_id2 is used when am_id is 0.
            Query a = m_db.prepare(
                QStringLiteral(
                    "SELECT CASE WHEN ak.am_id = 0 THEN ak.am_id2 ELSE ak.am_id END FROM amklasse ak "
                    "WHERE ak.kn_id = :k OR ak.kn_id IN (SELECT c.kn_id FROM al_conf c WHERE "
                    "c.al_betrieb = 1 AND c.kn_id") +
                vomTurnier + QStringLiteral(") ORDER BY ak.amk_id"));
            a.bind({{QStringLiteral(":k"), kn_id}, {QStringLiteral(":t"), d.t_id}}).exec();
            while (a.next())
                alle.push_back(a.toInt(0));
            for (const int am : alle)
                if (am > 0 && !imLauf(am) && CheckEinsatz(al_id, 0, {am, kFreilos, kFreilos, kFreilos}, 1))
                    return {am, 0};
        }
    }
    // sropt 2 and 4 settle for no umpire (kFreilos) instead of failing. Every other option ends
    // with 0, 0 and an optional warning.
    if (d.sropt == 2 || d.sropt == 4)
        return {kFreilos, 0};
    if (meldungen)
        m_prompt.warning(QStringLiteral("Es ist kein Schiedsrichter für Spiel vorhanden!"));
    return {0, 0};
}

} // namespace ralivo
