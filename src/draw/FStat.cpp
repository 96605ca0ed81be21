/*
 * Recomputes a player's fstat flag in one competition from the open matches of his singles entry
 * or pair in released draws. SpielerFStat_setzen applies this to each real player of a match.
 */
#include "draw/FStat.h"

#include "db/Db.h"

namespace ralivo {

void FStat_setzen(Db& db, int kn_id, int am_id) {
    const QString kKn = QStringLiteral(":kn"), kAm = QStringLiteral(":am");
    // Type 1 means singles. Any other type looks the player up among the pairs, as either partner.
    const int typ =
        db.scalar(QStringLiteral("SELECT typ FROM konkurrenz WHERE kn_id = :kn"), {{kKn, kn_id}}).toInt();
    // Singles positions hold the entry, doubles positions the pair.
    const QString schluessel =
        typ == 1
            ? QStringLiteral("SELECT amk_id FROM amklasse WHERE kn_id = :kn AND am_id = :am")
            : QStringLiteral("SELECT amd_id FROM amdoppel WHERE kn_id = :kn AND (am_id1 = :am OR am_id2 = "
                             ":am)");
    // A match counts when its status is 0 and its draw is released, and when a position of its
    // field at side number sp1 or sp2 holds the player's entry or pair. One such match already
    // sets the flag to 0.
    const int offen =
        db.count(QStringLiteral(
                     "SELECT COUNT(*) FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = e.syf_id JOIN "
                     "al_conf a ON a.al_id = f.al_id JOIN al_starterfeld s ON s.syf_id = e.syf_id AND "
                     "(s.posnr = e.sp1 OR s.posnr = e.sp2) WHERE a.kn_id = :kn AND a.al_freigabe = 1 AND "
                     "e.status = 0 AND s.amkd_id IN (") +
                     schluessel + QStringLiteral(")"),
                 {{kKn, kn_id}, {kAm, am_id}});
    db.exec(QStringLiteral("UPDATE amklasse SET fstat = :f WHERE kn_id = :kn AND am_id = :am"),
            {{QStringLiteral(":f"), offen > 0 ? 0 : 1}, {kKn, kn_id}, {kAm, am_id}});
}

void SpielerFStat_setzen(Db& db, int kn_id, int am_id11, int am_id12, int am_id21, int am_id22) {
    // Keys of 0 or below and the bye marker 111111 and above are skipped, so free and bye sides
    // update nothing.
    for (int am_id : {am_id11, am_id12, am_id21, am_id22})
        if (am_id > 0 && am_id < 111111)
            FStat_setzen(db, kn_id, am_id);
}

} // namespace ralivo
