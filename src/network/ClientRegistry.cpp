/*
 * Keeps this workstation's row in qz_user and closes jobs tied to inactive rows. eigeneAdresse
 * takes the address from an INI file when one exists, else picks one of the host's IPv4 addresses
 * through waehleAdresse. UserDB reuses the single row with that address or inserts a new one, all
 * within one write transaction. UserCheck lists the active rows for display, and abmelden sets the
 * own row inactive. UserDB and abmelden both end with jobsInaktiverSchliessen for the row's
 * tournament.
 */
#include "network/ClientRegistry.h"

#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QSettings>

namespace ralivo::ClientRegistry {

QString waehleAdresse(const QStringList& addresses) {
    for (const QString& a : addresses)
        if (a.startsWith(QLatin1String("192.168")) && a.left(13) != QLatin1String("192.168.8.100"))
            return a;
    return addresses.isEmpty() ? QString() : addresses.last();
}

QString eigeneAdresse(const QString& localIpFile) {
    if (QFileInfo::exists(localIpFile)) {
        QSettings ini(localIpFile, QSettings::IniFormat);
        return ini.value(QStringLiteral("IP/IP-Lokal"), QStringLiteral("0.0.0.0")).toString().trimmed();
    }
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    // A failed lookup of the own host name yields an empty string.
    if (info.error() != QHostInfo::NoError)
        return {};
    QStringList v4;
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            v4 << a.toString();
    return waehleAdresse(v4);
}

void jobsInaktiverSchliessen(Db& db, int t_id) {
    // Touches only status-0 jobs of tournament t_id whose row is inactive; jobs of active rows
    // stay open.
    db.exec(QStringLiteral("UPDATE sb_jobsteuerung SET status = 1 WHERE t_id = :t AND status = 0 "
                           "AND user_id IN (SELECT user_id FROM qz_user WHERE status = 0)"),
            {{QStringLiteral(":t"), t_id}});
}

std::optional<Registrierung> UserDB(Db& db, Prompt& prompt, const QString& ip) {
    Registrierung r;
    r.ip = ip;
    WriteScope tx(db, prompt);
    QList<QPair<int, int>> rows; // user_id, aktturnier
    {
        Query q = db.prepare(QStringLiteral("SELECT user_id, aktturnier FROM qz_user WHERE ip = :ip"));
        q.bind(QStringLiteral(":ip"), ip).exec();
        while (q.next())
            rows.append({q.toInt(0), q.toInt(1)});
    }
    // Exactly one row with this address is reactivated and keeps its tournament. No row, or
    // several rows with the same address, leads to a new row.
    if (rows.size() == 1) {
        r.user_id = rows.first().first;
        r.aktturnier = rows.first().second;
        db.exec(QStringLiteral("UPDATE qz_user SET status = 1 WHERE user_id = :u"),
                {{QStringLiteral(":u"), r.user_id}});
    } else {
        const auto id = TDM(tx).max_ID_table(QStringLiteral("qz_user"), QStringLiteral("user_id"), 999);
        // Returns without tx.commit(), so nothing of this call is committed.
        if (!id)
            return std::nullopt;
        r.user_id = *id;
        r.aktturnier = 0;
        // Every row holds the same start port: a new one takes that of the others.
        const int port = db.count(QStringLiteral("SELECT COALESCE(MAX(tcp_port), 51120) FROM qz_user"));
        db.exec(QStringLiteral("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) "
                               "VALUES (:u, :ip, 1, 0, :port, 0)"),
                {{QStringLiteral(":u"), r.user_id},
                 {QStringLiteral(":ip"), ip},
                 {QStringLiteral(":port"), port}});
    }
    // A new row has aktturnier 0, so in that case the jobs of tournament 0 are the ones closed.
    jobsInaktiverSchliessen(db, r.aktturnier);
    tx.commit();
    return r;
}

UserPoll UserCheck(Db& db, int ownUserId) {
    UserPoll p;
    Query q =
        db.prepare(QStringLiteral("SELECT user_id, ip, tcp_port, tcp_server FROM qz_user WHERE status = 1"));
    q.exec();
    while (q.next()) {
        TUserAktiv u{q.toInt(0), q.toString(1), q.toInt(2), q.toInt(3)};
        const QString nr = QStringLiteral("%1").arg(u.user_id, 3, 10, QLatin1Char('0'));
        p.zeilen << (u.tcp_server == 1 ? QStringLiteral("[%1] - TCP %2") : QStringLiteral("[%1] - %2"))
                        .arg(nr, u.ip);
        if (u.user_id == ownUserId)
            p.selbstAktiv = true;
        p.aktiv.append(u);
    }
    return p;
}

void abmelden(Db& db, int user_id, int aktturnier) {
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE qz_user SET status = 0, tcp_server = 0 WHERE user_id = :u"),
            {{QStringLiteral(":u"), user_id}});
    jobsInaktiverSchliessen(db, aktturnier);
    tx.commit();
}

} // namespace ralivo::ClientRegistry
