/*
 * Checks that matches, tables and players agree during play by reading every occupancy row with
 * its match, plus every match row with status 22, in one UNION statement that can be limited to
 * one tournament. The rows are then checked in memory. Occupancy rows fill three maps (matches per
 * table, tables per match, matches per player) and two lists. Status-22 rows are only compared
 * against the tables-per-match map. Output comes grouped by kind in a fixed order, and each line's
 * fields are separated by tabs.
 */
#include "operation/Betriebspruefung.h"

#include "db/Db.h"
#include "draw/Ergebnisfeld.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace ralivo {

namespace {
// A std::set iterates in ascending order, so the ids come out sorted and comma-separated, e.g.
// {7,3} gives "3,7".
QString ids(const std::set<int>& werte) {
    QStringList t;
    for (int v : werte)
        t << QString::number(v);
    return t.join(QLatin1Char(','));
}
} // namespace

QStringList betriebPruefen(Db& db, std::optional<int> t_id) {
    // Art 1: an occupancy row with its match (missing: status -1); art 2: a called match.
    const QString turnierBelegung =
        t_id ? QStringLiteral(
                   " WHERE b.kn_id IN (SELECT k.kn_id FROM konkurrenz k JOIN klassen kl ON kl.kl_id = "
                   "k.kl_id WHERE kl.t_id = :t)")
             : QString();
    const QString turnierSpiel =
        t_id ? QStringLiteral(
                   " AND e.syf_id IN (SELECT f.syf_id FROM al_systemfeld f JOIN al_conf a ON a.al_id = "
                   "f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id "
                   "WHERE kl.t_id = :t2)")
             : QString();
    // The LEFT JOIN keeps occupancy rows whose match row is gone, and COALESCE turns those into
    // status -1 and table 0. Status-22 rows fill the player columns with 0, so they never reach
    // the player check.
    Query q = db.prepare(
        QStringLiteral("SELECT 1, b.ts_id, b.erg_id, COALESCE(e.status, -1), COALESCE(e.ts_id, 0), b.amid11, "
                       "b.amid12, b.amid21, b.amid22 FROM sb_tischbelegung b "
                       "LEFT JOIN sb_ergebnisse e ON e.erg_id = b.erg_id") +
        turnierBelegung +
        QStringLiteral(" UNION ALL SELECT 2, 0, e.erg_id, e.status, e.ts_id, 0, 0, 0, 0 FROM sb_ergebnisse e "
                       "WHERE e.status = 22") +
        turnierSpiel);
    if (t_id)
        q.bind({{QStringLiteral(":t"), *t_id}, {QStringLiteral(":t2"), *t_id}});
    q.exec();

    std::map<int, std::set<int>> spieleAmTisch, tischeDesSpiels, spieleDesSpielers;
    std::vector<std::pair<int, int>> ohneSpiel;        // ts_id, erg_id
    std::vector<std::tuple<int, int, int>> abweichend; // erg_id, ts_id, belegung ts_id
    std::vector<int> gerufen;
    while (q.next()) {
        const int art = q.toInt(0), ts = q.toInt(1), erg = q.toInt(2), status = q.toInt(3),
                  ergTs = q.toInt(4);
        if (art == 2) {
            gerufen.push_back(erg);
            continue;
        }
        spieleAmTisch[ts].insert(erg);
        tischeDesSpiels[erg].insert(ts);
        // A missing match or status 0, 1, 4 or 5 reports the row as occupancy without a match. Any
        // other status needs the match's own ts_id to equal the occupied table. Example: table 3
        // occupied for match 40 whose row says table 5 gives "tisch-abweichend 40 5 3".
        if (status < 0 || status == 0 || status == 1 || status == 4 || status == 5)
            ohneSpiel.emplace_back(ts, erg);
        else if (ergTs != ts)
            abweichend.emplace_back(erg, ergTs, ts);
        // Columns 5 to 8 are the four player slots. Only ids from 1 up to below kFreilos count, so
        // empty slots and byes never make a player look doubly booked.
        for (int i = 5; i <= 8; ++i) {
            const int am = q.toInt(i);
            if (am >= 1 && am < kFreilos)
                spieleDesSpielers[am].insert(erg);
        }
    }
    QStringList out;
    auto zeile = [&out](const QStringList& f) { out << f.join(QLatin1Char('\t')); };
    for (const auto& [ts, ergs] : spieleAmTisch)
        if (ergs.size() > 1)
            zeile({QStringLiteral("tisch-mehrfach"), QString::number(ts), ids(ergs)});
    for (const auto& [erg, tische] : tischeDesSpiels)
        if (tische.size() > 1)
            zeile({QStringLiteral("spiel-mehrfach"), QString::number(erg), ids(tische)});
    // The vectors are sorted so that the output order does not depend on row order; the maps
    // already iterate by key.
    std::sort(ohneSpiel.begin(), ohneSpiel.end());
    for (const auto& [ts, erg] : ohneSpiel)
        zeile({QStringLiteral("belegung-ohne-spiel"), QString::number(ts), QString::number(erg)});
    std::sort(gerufen.begin(), gerufen.end());
    // tischeDesSpiels holds every match seen in an occupancy row in scope, so a status-22 match
    // missing from it has no table at all.
    for (const int erg : gerufen)
        if (!tischeDesSpiels.count(erg))
            zeile({QStringLiteral("gerufen-ohne-belegung"), QString::number(erg)});
    std::sort(abweichend.begin(), abweichend.end());
    for (const auto& [erg, ts, belegt] : abweichend)
        zeile({QStringLiteral("tisch-abweichend"), QString::number(erg), QString::number(ts),
               QString::number(belegt)});
    for (const auto& [am, ergs] : spieleDesSpielers)
        if (ergs.size() > 1)
            zeile({QStringLiteral("spieler-mehrfach"), QString::number(am), ids(ergs)});
    return out;
}

} // namespace ralivo
