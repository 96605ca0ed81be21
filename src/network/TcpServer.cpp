/*
 * Runs the workstation's line server on a thread of its own. TcpServer forwards start and stop as
 * blocking queued calls to TcpServerArbeit, which owns the QTcpServer and one Verbindung per
 * accepted socket. Each Verbindung reads up to one line end, answers a known request or closes at
 * once, and ends itself on disconnect, error, a forbidden byte, an overlong line or its timer. An
 * update request travels back as a queued call onto the owner's thread. Because the calls block,
 * starten and stoppen must not be called from the server's own thread.
 */
#include "network/TcpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>
#include <list>

namespace ralivo {

namespace {

// Printable ASCII plus tab, CR and LF; any other byte ends the connection without an answer.
bool erlaubt(char c) {
    return (c >= 0x20 && c <= 0x7e) || c == '\t' || c == '\r' || c == '\n';
}

// One accepted connection: reads one line within the limits, answers it or not, closes.
class Verbindung : public QObject {
  public:
    Verbindung(QTcpSocket* socket, std::function<void()> aktualisieren, std::function<void(Verbindung*)> ende,
               QObject* parent)
        : QObject(parent), m_socket(socket), m_aktualisieren(std::move(aktualisieren)),
          m_ende(std::move(ende)) {
        m_socket->setParent(this);
    }

    void start() {
        // Qt would otherwise keep whatever the peer sends.
        m_socket->setReadBufferSize(TcpServer::kMaxZeile + 2);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { lesen(); });
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { beenden(); });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { beenden(); });
        auto* uhr = new QTimer(this);
        uhr->setSingleShot(true);
        connect(uhr, &QTimer::timeout, this, [this] { beenden(); });
        uhr->start(TcpServer::kZeitOhneZeileMs);
        lesen();
    }

    // Closes without another byte; the server forgets it.
    void beenden() {
        // The guard makes later calls harmless: after the first call, a socket signal, the timer,
        // stoppen or annehmen can still reach beenden for the same connection.
        if (m_fertig)
            return;
        m_fertig = true;
        m_socket->abort();
        m_ende(this);
        // Uses deleteLater rather than delete, because beenden is often reached from this object's
        // own slots or from lesen further up the stack.
        deleteLater();
    }

  private:
    void lesen() {
        while (!m_fertig && !m_beantwortet) {
            // There is room for 257 bytes: 256 of line plus a possible CR. Reading frei + 1 lets
            // the line end itself arrive in the same read. With 0 bytes held, up to 258 are read,
            // exactly the buffer's size; with 257 held, a single byte is read.
            const qint64 frei = TcpServer::kMaxZeile + 1 - m_zeile.size(); // room for a closing CR
            char stueck[TcpServer::kMaxZeile + 2];
            const qint64 n = m_socket->read(stueck, qMax<qint64>(1, frei + 1));
            // No more data for now. readyRead calls again later, and the timer ends a peer that
            // never finishes its line.
            if (n <= 0)
                return;
            for (qint64 i = 0; i < n; ++i) {
                const char c = stueck[i];
                if (!erlaubt(c)) {
                    beenden();
                    return;
                }
                if (c == '\n') {
                    antworten();
                    return;
                }
                m_zeile.append(c);
                // Beyond 257 bytes without a line end, the line cannot become valid even after a
                // CR is dropped.
                if (m_zeile.size() > TcpServer::kMaxZeile + 1) {
                    beenden();
                    return;
                }
            }
        }
    }

    void antworten() {
        if (m_zeile.endsWith('\r'))
            m_zeile.chop(1);
        // A 257-byte line ending in CR is fine here after the chop, while 257 bytes without a CR
        // are one too many.
        if (m_zeile.size() > TcpServer::kMaxZeile) {
            beenden();
            return;
        }
        const QString anfrage = QString::fromLatin1(m_zeile).trimmed();
        QByteArray antwort;
        if (anfrage == QLatin1String("QZ40Connect"))
            antwort = "QZ40TCP\r\n";
        else if (anfrage == QLatin1String("QZ40UPD"))
            antwort = "QZ40UPD_JOB\r\n";
        if (antwort.isEmpty()) {
            beenden();
            return;
        }
        m_beantwortet = true;
        m_socket->write(antwort);
        // disconnectFromHost lets the queued answer be written before the close. The disconnected
        // signal that follows then calls beenden.
        m_socket->disconnectFromHost();
        if (antwort.startsWith("QZ40UPD"))
            m_aktualisieren();
    }

    QTcpSocket* m_socket;
    std::function<void()> m_aktualisieren;
    std::function<void(Verbindung*)> m_ende;
    QByteArray m_zeile;
    bool m_beantwortet = false;
    bool m_fertig = false;
};

} // namespace

// Lives on the server's thread; everything here runs there.
class TcpServerArbeit : public QObject {
  public:
    explicit TcpServerArbeit(TcpServer* owner) : m_owner(owner) {}
    ~TcpServerArbeit() override { stoppen(); }

    quint16 starten(const QHostAddress& address, quint16 port) {
        stoppen();
        m_server = new QTcpServer(this);
        // A burst of connections waits in the system's queue rather than losing the probe among them.
        m_server->setListenBacklogSize(4096);
        if (!m_server->listen(address, port)) {
            stoppen();
            return 0;
        }
        connect(m_server, &QTcpServer::newConnection, this, [this] { annehmen(); });
        return m_server->serverPort();
    }

    void stoppen() {
        // beenden() removes the connection from the list.
        while (!m_offen.empty())
            m_offen.front()->beenden();
        // Accepted sockets were reparented to their Verbindung, so deleting the QTcpServer leaves
        // nothing but the listening socket to close.
        delete m_server;
        m_server = nullptr;
    }

  private:
    void annehmen() {
        while (m_server && m_server->hasPendingConnections()) {
            QTcpSocket* s = m_server->nextPendingConnection();
            // The longest-open one gives way, so that a probe always gets through.
            while (m_offen.size() >= static_cast<size_t>(TcpServer::kMaxVerbindungen))
                m_offen.front()->beenden();
            QPointer<TcpServer> owner = m_owner;
            QHostAddress peer = s->peerAddress();
            if (const QHostAddress v4(peer.toIPv4Address());
                peer.protocol() == QAbstractSocket::IPv6Protocol && !v4.isNull())
                peer = v4;
            const QString absender = peer.toString();
            // owner is a QPointer that is checked on this thread and again when the queued call
            // runs on the owner's thread, so a TcpServer deleted in between emits nothing.
            auto aktualisieren = [owner, absender] {
                if (owner)
                    QMetaObject::invokeMethod(
                        owner.data(),
                        [owner, absender] {
                            if (owner)
                                emit owner->aktualisierungAngefragt(absender);
                        },
                        Qt::QueuedConnection);
            };
            auto ende = [this](Verbindung* v) { m_offen.remove(v); };
            auto* v = new Verbindung(s, aktualisieren, ende, this);
            m_offen.push_back(v);
            v->start();
        }
    }

    TcpServer* m_owner;
    QTcpServer* m_server = nullptr;
    std::list<Verbindung*> m_offen;
};

TcpServer::TcpServer(QObject* parent) : QObject(parent), m_thread(new QThread(this)) {
    m_thread->setObjectName(QStringLiteral("TcpServer"));
    m_arbeit = new TcpServerArbeit(this);
    m_arbeit->moveToThread(m_thread);
    m_thread->start();
}

TcpServer::~TcpServer() {
    // The worker is deleted on its own thread, where its sockets live, and only then is the thread
    // stopped. Quitting first would leave the blocking call unprocessed.
    QMetaObject::invokeMethod(
        m_arbeit, [this] { delete m_arbeit; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool TcpServer::starten(const QString& address, quint16 port) {
    const QString a = address.trimmed();
    QHostAddress host;
    if (a.isEmpty() || a == QLatin1String("0.0.0.0") || !host.setAddress(a) ||
        host.protocol() != QAbstractSocket::IPv4Protocol) {
        stoppen();
        return false;
    }
    quint16 ergebnis = 0;
    QMetaObject::invokeMethod(
        m_arbeit, [&] { ergebnis = m_arbeit->starten(host, port); }, Qt::BlockingQueuedConnection);
    m_port = ergebnis;
    return m_port != 0;
}

void TcpServer::stoppen() {
    QMetaObject::invokeMethod(
        m_arbeit, [this] { m_arbeit->stoppen(); }, Qt::BlockingQueuedConnection);
    m_port = 0;
}

} // namespace ralivo
