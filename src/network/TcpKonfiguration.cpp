/*
 * Keeps the own qz_user row in step with the TCP server. The listening port comes from the row's
 * start port and user_id, and tcp_server records whether starting actually worked. The dialog's
 * confirmation writes port and flag, restarts or stops the server, and finally copies the start
 * port into every row.
 */
#include "network/TcpKonfiguration.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "network/ClientCheck.h"
#include "network/TcpServer.h"

namespace ralivo::TcpKonfiguration {

namespace {
void serverFlag(Db& db, int user_id, bool laeuft) {
    db.exec(QStringLiteral("UPDATE qz_user SET tcp_server = :s WHERE user_id = :u"),
            {{QStringLiteral(":s"), laeuft ? 1 : 0}, {QStringLiteral(":u"), user_id}});
}

bool imBereich(Prompt& prompt, int port) {
    if (port >= kPortVon && port <= kPortBis)
        return true;
    prompt.warning(QStringLiteral("Die Start-Portnr. muss zwischen 51120 und 60000 liegen!"));
    return false;
}
} // namespace

bool TCP_Server(Db& db, TcpServer& server, int user_id, const QString& ip) {
    server.stoppen();
    // MAX over the one matching row gives NULL when the row is missing or its tcp_port is NULL, so
    // 51120 is used then.
    const int tcp_port = db.count(QStringLiteral("SELECT COALESCE(MAX(tcp_port), 51120) FROM qz_user "
                                                 "WHERE user_id = :u"),
                                  {{QStringLiteral(":u"), user_id}});
    const quint16 port = hoerPort(tcp_port, user_id);
    // A port of 0 from hoerPort skips starting, and the flag then records 0.
    const bool laeuft = port != 0 && server.starten(ip, port);
    serverFlag(db, user_id, laeuft);
    return laeuft;
}

void TCP_ServerStoppen(Db& db, TcpServer& server, int user_id) {
    server.stoppen();
    serverFlag(db, user_id, false);
}

bool startPortSetzen(Db& db, Prompt& prompt, int port) {
    if (!imBereich(prompt, port))
        return false;
    db.exec(QStringLiteral("UPDATE qz_user SET tcp_port = :p"), {{QStringLiteral(":p"), port}});
    return true;
}

bool uebernehmen(Db& db, Prompt& prompt, TcpServer& server, int user_id, const QString& ip, int port,
                 bool aktiviert) {
    if (!imBereich(prompt, port))
        return false;
    // The flag written here is provisional: TCP_Server overwrites it with the real outcome, so a
    // ticked box whose server fails to bind ends with tcp_server 0.
    db.exec(QStringLiteral("UPDATE qz_user SET tcp_port = :p, tcp_server = :s WHERE user_id = :u"),
            {{QStringLiteral(":p"), port},
             {QStringLiteral(":s"), aktiviert ? 1 : 0},
             {QStringLiteral(":u"), user_id}});
    if (aktiviert)
        TCP_Server(db, server, user_id, ip);
    else
        TCP_ServerStoppen(db, server, user_id);
    // The range check passes again here; this call spreads the port to all rows, unlike the UPDATE
    // above, which touches only the own row.
    startPortSetzen(db, prompt, port);
    return true;
}

} // namespace ralivo::TcpKonfiguration
