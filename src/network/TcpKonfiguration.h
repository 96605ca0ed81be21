#pragma once

#include <QString>

namespace ralivo {

class Db;
class Prompt;
class TcpServer;

// Starting the own TCP server and the start port every workstation shares.
namespace TcpKonfiguration {

inline constexpr int kPortVon = 51120;
inline constexpr int kPortBis = 60000;

// Listens on the own address at the row's start port plus user_id and records the outcome
// in tcp_server. An empty address or 0.0.0.0 starts nothing. No message.
bool TCP_Server(Db& db, TcpServer& server, int user_id, const QString& ip);

// The server is stopped and the row says so.
void TCP_ServerStoppen(Db& db, TcpServer& server, int user_id);

// PORT into tcp_port of every row; outside 51120–60000 refused with its message.
bool startPortSetzen(Db& db, Prompt& prompt, int port);

// "&OK" of the server dialog: the own row gets port and flag, the server is restarted or
// stopped, then every row gets the port.
bool uebernehmen(Db& db, Prompt& prompt, TcpServer& server, int user_id, const QString& ip, int port,
                 bool aktiviert);

} // namespace TcpKonfiguration
} // namespace ralivo
