/*
 * Reads the header counts of one tournament (registrations, singles entries, distinct clubs,
 * matches per status) and turns them into the labels of the match chart's series. kopfdatenLesen
 * fills a Kopfdaten from four queries bound to the same t_id. serienTitel then maps a series
 * through serienStatus to its match count.
 */
#include "tournament/TurnierKopf.h"

#include "db/Db.h"

namespace ralivo {

// The argument is a series index, not a match status; series 3 and any index outside 0 to 2 fall
// to the default "gespielt".
QString Kopfdaten::serienName(int serie) {
    switch (serie) {
    case 0:
        return QStringLiteral("offen");
    case 1:
        return QStringLiteral("angesetzt");
    case 2:
        return QStringLiteral("Spiel läuft");
    default:
        return QStringLiteral("gespielt");
    }
}

QString Kopfdaten::serienTitel(int serie) const {
    // Series 1 reads its count from spiele[2] through serienStatus, so with 5 matches of status 2
    // the title is "angesetzt[5]".
    return serienName(serie) + QLatin1Char('[') + QString::number(serienAnzahl(serie)) + QLatin1Char(']');
}

Kopfdaten kopfdatenLesen(Db& db, int t_id) {
    const Binds tid = {{QStringLiteral(":t"), t_id}};
    Kopfdaten k;
    k.teilnehmer = db.count(QStringLiteral("SELECT COUNT(*) FROM anmeldung WHERE t_id = :t"), tid);
    k.starts = db.count(QStringLiteral("SELECT COUNT(*) FROM amklasse am "
                                       "JOIN konkurrenz kn ON kn.kn_id = am.kn_id "
                                       "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                       "WHERE kl.t_id = :t AND kn.typ = 1"),
                        tid);
    k.vereine = db.count(QStringLiteral("SELECT COUNT(DISTINCT v_id) FROM anmeldung WHERE t_id = :t"), tid);
    Query q = db.prepare(QStringLiteral("SELECT e.status, COUNT(*) FROM sb_ergebnisse e "
                                        "JOIN al_systemfeld syf ON syf.syf_id = e.syf_id "
                                        "JOIN al_conf al ON al.al_id = syf.al_id "
                                        "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                        "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                        "WHERE kl.t_id = :t GROUP BY e.status"));
    q.bind(tid).exec();
    // Filtering the status in SQL would tempt SQLite into the status index and a scan
    // of every tournament's matches.
    while (q.next()) {
        const int status = q.toInt(0);
        // Only statuses 0 to 4 fit the array; rows with any other status are dropped here, and a
        // status without rows stays 0.
        if (status >= 0 && status < int(k.spiele.size()))
            k.spiele[status] = q.toInt(1);
    }
    return k;
}

} // namespace ralivo
