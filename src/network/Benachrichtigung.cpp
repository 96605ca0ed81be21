/*
 * Pushes the "QZ40UPD" line to workstations that have pending jobs, and merges repeated requests
 * per peer. nachCommit reads each target's address and listening port from the database and calls
 * senden. senden marks the peer as waiting and queues at most one zero-delay abschicken per
 * event-loop turn. abschicken calls starten for each waiting peer that has no connection open, and
 * starten hands the line to tcpAnfrage. Its callback clears the in-flight flag, emits gesendet,
 * and either sends once more or removes the peer, so m_peers empties when all is quiet.
 */
#include "network/Benachrichtigung.h"

#include "db/Db.h"
#include "network/Erreichbarkeit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace ralivo {

Benachrichtigung::Benachrichtigung(QObject* parent) : QObject(parent) {}

Benachrichtigung& Benachrichtigung::instanz() {
    // The instance is parented to the application object; the QPointer turns null if that object
    // is deleted, and the next call then creates a fresh one.
    static QPointer<Benachrichtigung> sender;
    if (!sender)
        sender = new Benachrichtigung(QCoreApplication::instance());
    return *sender;
}

void Benachrichtigung::nachCommit(Db& db, int t_id, int ownUserId, bool mitSelbst) {
    Benachrichtigung& b = instanz();
    if (!b.aktiv())
        return;
    // The second column is start port plus user number, the same sum hoerPort forms, e.g. 51120 +
    // 7 = 51127; ":selbst = 1" lets the own row through only when mitSelbst is set.
    Query q = db.prepare(QStringLiteral(
        "SELECT u.ip, u.tcp_port + u.user_id FROM qz_user u WHERE u.status = 1 AND u.tcp_server = 1 "
        "AND (u.user_id <> :own OR :selbst = 1) AND EXISTS (SELECT 1 FROM sb_jobsteuerung j "
        "WHERE j.user_id = u.user_id AND j.t_id = :t AND j.status = 0) ORDER BY u.user_id"));
    q.bind(QStringLiteral(":own"), ownUserId)
        .bind(QStringLiteral(":selbst"), mitSelbst ? 1 : 0)
        .bind(QStringLiteral(":t"), t_id)
        .exec();
    while (q.next())
        b.senden(q.toString(0), quint16(q.toInt(1)));
}

void Benachrichtigung::senden(const QString& ip, quint16 port) {
    if (!m_aktiv || ip.isEmpty() || port == 0)
        return;
    // operator[] creates a Peer with all flags false for an address not seen before.
    Peer& p = m_peers[ip + u':' + QString::number(port)];
    // While a connection to this peer is open, any number of further calls collapse into one
    // follow-up send from the callback.
    if (p.unterwegs) {
        p.nochmal = true;
        return;
    }
    p.wartet = true;
    // m_geplant keeps the queue to one abschicken per turn, however many senden calls come before
    // it runs.
    if (!m_geplant) {
        m_geplant = true;
        QTimer::singleShot(0, this, [this] { abschicken(); });
    }
}

void Benachrichtigung::abschicken() {
    m_geplant = false;
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it)
        if (it->wartet && !it->unterwegs)
            starten(it.key());
}

void Benachrichtigung::starten(const QString& key) {
    Peer& p = m_peers[key];
    p.wartet = false;
    p.unterwegs = true;
    const qsizetype i = key.lastIndexOf(u':');
    const QString ip = key.left(i);
    const quint16 port = quint16(key.mid(i + 1).toUInt());
    tcpAnfrage(
        this, ip, port, "QZ40UPD\r\n", kVerbindenMs, kAntwortMs,
        [this, key, ip, port](const TcpAntwort& a) {
            // The entry is looked up again instead of keeping p, because inserting into a QHash
            // may invalidate references held across the wait.
            Peer& q = m_peers[key];
            q.unterwegs = false;
            emit gesendet(ip, port, a.zeileGelesen && a.zeile == QLatin1String("QZ40UPD_JOB"));
            // Removing the entry when nothing is pending is what lets ruhig() report true.
            if (q.nochmal) {
                q.nochmal = false;
                senden(ip, port);
            } else if (!q.wartet) {
                m_peers.remove(key);
            }
        },
        m_absender);
}

} // namespace ralivo
