#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace ralivo {

// What one request line over a connection of its own brought back.
struct TcpAntwort {
    bool verbunden = false;
    bool verweigert = false; // the peer refused the connection (the host is there)
    bool zeileGelesen = false;
    QString zeile; // without its line end
};

// Connects, writes one line, reads one reply line, closes — never waiting longer than
// the limits. fertig runs once on the thread of context, not at all when context is gone.
// von: the local address to send from (empty: the system's choice).
void tcpAnfrage(QObject* context, const QString& ip, quint16 port, const QByteArray& zeile, int verbindenMs,
                int antwortMs, std::function<void(const TcpAntwort&)> fertig, const QString& von = {});

// Outcome of a liveness probe; kein-server when the workstation runs no TCP server and was
// not probed.
enum class ProbeErgebnis { Lebt, Falsch, KeineVerbindung, KeinServer };
QString probeText(ProbeErgebnis e);

// Probes and pings of other workstations. Asynchronous: the main thread goes on while a
// silent peer is waited for. Tests replace it with a stand-in.
class Erreichbarkeit {
  public:
    static constexpr int kProbeVerbindenMs = 3000;
    static constexpr int kProbeAntwortMs = 3000;
    static constexpr int kPingMs = 5000;

    virtual ~Erreichbarkeit() = default;
    // "QZ40Connect" answered by "QZ40TCP" is alive.
    virtual void probe(QObject* context, const QString& ip, quint16 port,
                       std::function<void(ProbeErgebnis)> fertig);
    // ICMP echo; where the system allows no unprivileged ICMP socket, a TCP connect to
    // port instead, in which a refused connection is an answer too.
    virtual void ping(QObject* context, const QString& ip, quint16 port, std::function<void(bool)> fertig);
};

} // namespace ralivo
