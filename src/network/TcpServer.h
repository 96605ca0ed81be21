#pragma once

#include <QHostAddress>
#include <QObject>

class QThread;

namespace ralivo {

class TcpServerArbeit;

// The line server of a workstation. It listens on its own thread, so a busy main thread
// never makes a live workstation look dead to the others. It answers "QZ40Connect" and
// "QZ40UPD" and touches nothing else; an update request reaches the owner's thread as the
// queued signal aktualisierungAngefragt.
class TcpServer : public QObject {
    Q_OBJECT
  public:
    // What one connection may cost.
    static constexpr int kMaxZeile = 256;         // bytes of a request line, its line end excluded
    static constexpr int kZeitOhneZeileMs = 2000; // a connection without a complete line is closed then
    static constexpr int kMaxVerbindungen = 256;  // the longest-open connection gives way beyond it

    explicit TcpServer(QObject* parent = nullptr);
    ~TcpServer() override;

    // Listens on address:port alone (port 0: one the system chooses). False when the
    // address is empty, 0.0.0.0 or the binding fails; the server is stopped then.
    bool starten(const QString& address, quint16 port);
    void stoppen();
    bool laeuft() const { return m_port != 0; }
    // The port listened on, 0 when stopped.
    quint16 port() const { return m_port; }

  signals:
    // absender: the address the request came from.
    void aktualisierungAngefragt(const QString& absender);

  private:
    QThread* m_thread;
    TcpServerArbeit* m_arbeit;
    quint16 m_port = 0;
};

} // namespace ralivo
