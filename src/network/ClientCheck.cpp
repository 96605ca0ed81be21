/*
 * Checks which other active workstations answer, and deactivates those that are gone.
 * TCP_ClientCheck loads the active rows and probes each one through Erreichbarkeit: a TCP probe
 * when tcp_server is 1, else a ping. Every answer counts down in einer, which sorts the
 * unreachable rows and emits fertig at zero. A run number in m_lauf makes answers from an earlier
 * run be ignored. The Deaktivierung functions mark a row inactive and close its jobs inside one
 * WriteScope; ausJobliste first pings the address and asks the user.
 */
#include "network/ClientCheck.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "network/Erreichbarkeit.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace ralivo {

QString Unerreichbar::zeile() const {
    return QStringLiteral("IP: %1 mit Anwender %2 ist nicht erreichbar!").arg(ip).arg(user_id);
}

// The sum must lie in 1..65535, e.g. 51120 + 3 gives 51123, while a sum of 0, a negative sum or
// 65536 gives 0.
quint16 hoerPort(int tcp_port, int user_id) {
    const int p = tcp_port + user_id;
    return p > 0 && p <= 65535 ? quint16(p) : 0;
}

ClientCheck::ClientCheck(Db& db, Erreichbarkeit& erreichbarkeit, QObject* parent)
    : QObject(parent), m_db(db), m_erreichbarkeit(erreichbarkeit) {}

void ClientCheck::TCP_ClientCheck(int ownUserId) {
    struct Zeile {
        int user_id;
        QString ip;
        int tcp_port;
        int tcp_server;
    };
    QList<Zeile> zeilen;
    {
        Query q = m_db.prepare(QStringLiteral("SELECT user_id, ip, tcp_port, tcp_server FROM qz_user "
                                              "WHERE status = 1 AND user_id <> :own ORDER BY user_id"));
        q.bind(QStringLiteral(":own"), ownUserId).exec();
        while (q.next())
            zeilen.append({q.toInt(0), q.toString(1), q.toInt(2), q.toInt(3)});
    }
    // A second start forgets the answers still due to the first.
    const int lauf = ++m_lauf;
    m_laeuft = true;
    m_unerreichbar.clear();
    // The extra count is for the queued sentinel below. With three rows m_offen starts at 4; with
    // none it starts at 1, and the sentinel alone emits fertig with an empty list.
    m_offen = int(zeilen.size()) + 1;
    for (const Zeile& z : zeilen) {
        const quint16 port = hoerPort(z.tcp_port, z.user_id);
        const int u = z.user_id;
        const QString ip = z.ip;
        if (z.tcp_server == 1)
            m_erreichbarkeit.probe(this, ip, port, [this, lauf, u, ip](ProbeErgebnis e) {
                if (lauf == m_lauf)
                    einer(u, ip, e == ProbeErgebnis::Lebt);
            });
        else
            m_erreichbarkeit.ping(this, ip, port, [this, lauf, u, ip](bool antwort) {
                if (lauf == m_lauf)
                    einer(u, ip, antwort);
            });
    }
    // The last count comes back on the next turn, so fertig never arrives inside this call.
    QTimer::singleShot(0, this, [this, lauf] {
        if (lauf == m_lauf)
            einer(0, QString(), true);
    });
}

void ClientCheck::einer(int user_id, const QString& ip, bool erreichbar) {
    if (!erreichbar)
        m_unerreichbar.append({user_id, ip});
    // Only the call that brings the count to zero goes on to sort and emit; every earlier answer
    // returns here.
    if (--m_offen > 0)
        return;
    // Answers arrive in whatever order the hosts reply, so sorting is what gives fertig its
    // user_id order.
    std::sort(m_unerreichbar.begin(), m_unerreichbar.end(),
              [](const Unerreichbar& a, const Unerreichbar& b) { return a.user_id < b.user_id; });
    m_laeuft = false;
    emit fertig(m_unerreichbar);
}

namespace Deaktivierung {

namespace {
// Clears tcp_server with status, so the row drops out of every query above that requires status =
// 1.
void zeileInaktiv(Db& db, int user_id) {
    db.exec(QStringLiteral("UPDATE qz_user SET status = 0, tcp_server = 0 WHERE user_id = :u"),
            {{QStringLiteral(":u"), user_id}});
}
} // namespace

// Only jobs still at status 0 that match both the number and the address are closed. The count
// comes from the UPDATE and is read before the commit.
int deaktivieren(Db& db, Prompt& prompt, int user_id, const QString& ip) {
    WriteScope tx(db, prompt);
    zeileInaktiv(db, user_id);
    Query q = db.prepare(QStringLiteral(
        "UPDATE sb_jobsteuerung SET status = 1 WHERE status = 0 AND user_id = :u AND ip = :ip"));
    q.bind(QStringLiteral(":u"), user_id).bind(QStringLiteral(":ip"), ip).exec();
    const int n = q.numRowsAffected();
    tx.commit();
    return n;
}

// Unlike deaktivieren, the address is ignored, and every job not yet at 1 is closed, including
// those with a NULL status.
int deaktivierenMitJobs(Db& db, Prompt& prompt, int user_id) {
    WriteScope tx(db, prompt);
    zeileInaktiv(db, user_id);
    Query q = db.prepare(QStringLiteral("UPDATE sb_jobsteuerung SET status = 1 WHERE user_id = :u AND "
                                        "(status <> 1 OR status IS NULL)"));
    q.bind(QStringLiteral(":u"), user_id).exec();
    const int n = q.numRowsAffected();
    tx.commit();
    return n;
}

void ausJobliste(QObject* context, Db& db, Prompt& prompt, Erreichbarkeit& erreichbarkeit, int user_id,
                 const QString& ip, std::function<void(int)> fertig) {
    // Reads the row's start port; when no row has this number, MAX yields NULL and the default
    // 51120 applies.
    const int tcp_port = db.count(QStringLiteral("SELECT COALESCE(MAX(tcp_port), 51120) FROM qz_user "
                                                 "WHERE user_id = :u"),
                                  {{QStringLiteral(":u"), user_id}});
    // db and prompt are captured by reference, so both must outlive the ping's callback.
    erreichbarkeit.ping(context, ip, hoerPort(tcp_port, user_id),
                        [&db, &prompt, user_id, ip, fertig = std::move(fertig)](bool antwort) {
                            // Any answer means the host is still on the net, so nothing changes
                            // and fertig gets -1.
                            if (antwort) {
                                prompt.info(
                                    QStringLiteral("Eine Deaktivierung ist nur möglich, wenn die IP ") + ip +
                                    QStringLiteral(" nicht mehr im Netz erreichbar ist!"));
                                fertig(-1);
                                return;
                            }
                            if (!prompt.yesNo(QStringLiteral("Soll der Anwender %1 mit IP %2 und seine Jobs "
                                                             "deaktiviert werden ?")
                                                  .arg(user_id)
                                                  .arg(ip))) {
                                fertig(-1);
                                return;
                            }
                            // Only here does anything change; fertig receives the number of jobs
                            // closed, which may be 0.
                            fertig(deaktivierenMitJobs(db, prompt, user_id));
                        });
}

} // namespace Deaktivierung
} // namespace ralivo
