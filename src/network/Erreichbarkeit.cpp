/*
 * Carries out the network probes: a one-line TCP request with two timeouts, a liveness probe built
 * on it, and a ping. The ping uses an ICMP echo when the system grants an unprivileged datagram
 * ICMP socket, and otherwise tries a TCP connect. Each request is a QObject parented to the
 * caller's context. It calls its callback at most once, guarded by m_erledigt, and then deletes
 * itself. If the context is destroyed first, the request goes with it and the callback never runs.
 */
#include "network/Erreichbarkeit.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ralivo {

namespace {

// A reply longer than this without a newline ends the request; the read buffer allows two more
// bytes for "\r\n".
constexpr int kMaxAntwort = 256;

class Anfrage : public QObject {
  public:
    Anfrage(QObject* context, const QString& von, const QString& ip, quint16 port, const QByteArray& zeile,
            int verbindenMs, int antwortMs, std::function<void(const TcpAntwort&)> fertig)
        : QObject(context), m_zeile(zeile), m_antwortMs(antwortMs), m_fertig(std::move(fertig)) {
        m_socket = new QTcpSocket(this);
        m_socket->setReadBufferSize(kMaxAntwort + 2);
        m_uhr = new QTimer(this);
        m_uhr->setSingleShot(true);
        m_uhr->setTimerType(Qt::PreciseTimer);
        // One timer covers both phases: it first runs for verbindenMs, and after connecting it is
        // restarted with m_antwortMs. Expiry in either phase reports what has been gathered so
        // far.
        connect(m_uhr, &QTimer::timeout, this, [this] { ende(); });
        connect(m_socket, &QTcpSocket::connected, this, [this] {
            m_antwort.verbunden = true;
            m_socket->write(m_zeile);
            m_uhr->start(m_antwortMs);
        });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { lesen(); });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // Refusal counts only before a connection exists; lesen then still picks up a complete
            // line that came before the peer closed.
            if (!m_antwort.verbunden && e == QAbstractSocket::ConnectionRefusedError)
                m_antwort.verweigert = true;
            lesen();
            ende();
        });
        m_uhr->start(verbindenMs);
        // Queued, so that a refusal known at once still reaches fertig after the caller returned.
        QTimer::singleShot(0, this, [this, ip, port, von] {
            // Sent from the own registered address, so the peer sees which workstation it was.
            if (QHostAddress quelle; !von.isEmpty() && quelle.setAddress(von))
                m_socket->bind(quelle);
            m_socket->connectToHost(ip, port);
        });
    }

  private:
    void lesen() {
        if (m_erledigt)
            return;
        if (m_socket->canReadLine()) {
            const QByteArray l = m_socket->readLine(kMaxAntwort + 2);
            // A line cut off at the size limit has no '\n', so zeileGelesen stays false; trimmed()
            // removes the "\r".
            m_antwort.zeileGelesen = l.endsWith('\n');
            m_antwort.zeile = QString::fromLatin1(l).trimmed();
            ende();
        } else if (m_socket->bytesAvailable() > kMaxAntwort) {
            ende();
        }
    }

    void ende() {
        if (m_erledigt)
            return;
        m_erledigt = true;
        m_uhr->stop();
        m_socket->abort();
        // The callback and the result are moved out first. deleteLater defers deletion to the
        // event loop, so the object still exists while fertig runs, and fertig may start a new
        // request at once.
        auto fertig = std::move(m_fertig);
        const TcpAntwort a = m_antwort;
        deleteLater();
        fertig(a);
    }

    QByteArray m_zeile;
    int m_antwortMs;
    std::function<void(const TcpAntwort&)> m_fertig;
    QTcpSocket* m_socket;
    QTimer* m_uhr;
    TcpAntwort m_antwort;
    bool m_erledigt = false;
};

// Sums 16-bit big-endian words, pads an odd last byte with zero, folds carries back and
// complements. For example, a sum of 0x12345 folds to 0x2346 and yields 0xDCB9.
quint16 pruefsumme(const unsigned char* p, size_t n) {
    quint32 summe = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        summe += quint32(p[i] << 8 | p[i + 1]);
    if (n % 2)
        summe += quint32(p[n - 1] << 8);
    while (summe >> 16)
        summe = (summe & 0xffff) + (summe >> 16);
    return quint16(~summe);
}

// An echo over an unprivileged ICMP datagram socket. nullptr when the system forbids one.
class IcmpPing : public QObject {
  public:
    static IcmpPing* starten(QObject* context, const QString& ip, std::function<void(bool)> fertig) {
        QHostAddress a;
        if (!a.setAddress(ip) || a.protocol() != QAbstractSocket::IPv4Protocol)
            return nullptr;
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            return nullptr;
        return new IcmpPing(context, fd, a.toIPv4Address(), std::move(fertig));
    }
    ~IcmpPing() override { ::close(m_fd); }

  private:
    IcmpPing(QObject* context, int fd, quint32 ziel, std::function<void(bool)> fertig)
        : QObject(context), m_fd(fd), m_fertig(std::move(fertig)) {
        auto* uhr = new QTimer(this);
        uhr->setSingleShot(true);
        connect(uhr, &QTimer::timeout, this, [this] { ende(false); });
        uhr->start(Erreichbarkeit::kPingMs);
        auto* leser = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(leser, &QSocketNotifier::activated, this, [this] { lesen(); });
        // The 8-byte header holds type echo, code 0, a zero checksum while summing, identifier 0
        // and sequence 1, followed by 8 payload bytes. The checksum is then stored big-endian in
        // bytes 2 and 3.
        unsigned char paket[16] = {ICMP_ECHO, 0, 0, 0, 0, 0, 0, 1, 'R', 'a', 'l', 'i', 'v', 'o', 0, 0};
        const quint16 s = pruefsumme(paket, sizeof paket);
        paket[2] = s >> 8;
        paket[3] = s & 0xff;
        sockaddr_in an{};
        an.sin_family = AF_INET;
        an.sin_addr.s_addr = htonl(ziel);
        // A failed send is reported on the next turn, so starten returns the object before fertig
        // runs.
        if (::sendto(fd, paket, sizeof paket, 0, reinterpret_cast<sockaddr*>(&an), sizeof an) < 0)
            QTimer::singleShot(0, this, [this] { ende(false); });
    }

    void lesen() {
        unsigned char puffer[512];
        const ssize_t n = ::recv(m_fd, puffer, sizeof puffer, 0);
        // The code takes byte 0 as the ICMP type. Any other message, EAGAIN or EINTR leaves it
        // waiting until kPingMs expires.
        if (n >= 1 && puffer[0] == ICMP_ECHOREPLY)
            ende(true);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            ende(false);
    }

    void ende(bool antwort) {
        if (m_erledigt)
            return;
        m_erledigt = true;
        auto fertig = std::move(m_fertig);
        deleteLater();
        fertig(antwort);
    }

    int m_fd;
    std::function<void(bool)> m_fertig;
    bool m_erledigt = false;
};

} // namespace

void tcpAnfrage(QObject* context, const QString& ip, quint16 port, const QByteArray& zeile, int verbindenMs,
                int antwortMs, std::function<void(const TcpAntwort&)> fertig, const QString& von) {
    new Anfrage(context, von, ip, port, zeile, verbindenMs, antwortMs, std::move(fertig));
}

QString probeText(ProbeErgebnis e) {
    switch (e) {
    case ProbeErgebnis::Lebt:
        return QStringLiteral("lebt");
    case ProbeErgebnis::Falsch:
        return QStringLiteral("falsch");
    case ProbeErgebnis::KeineVerbindung:
        return QStringLiteral("keine-verbindung");
    case ProbeErgebnis::KeinServer:
        return QStringLiteral("kein-server");
    }
    return {};
}

void Erreichbarkeit::probe(QObject* context, const QString& ip, quint16 port,
                           std::function<void(ProbeErgebnis)> fertig) {
    tcpAnfrage(context, ip, port, "QZ40Connect\r\n", kProbeVerbindenMs, kProbeAntwortMs,
               [fertig = std::move(fertig)](const TcpAntwort& a) {
                   // No connection (timeout or refusal) gives KeineVerbindung. After connecting,
                   // only a complete "QZ40TCP" line gives Lebt, and anything else gives Falsch;
                   // KeinServer is never produced here.
                   if (!a.verbunden)
                       fertig(ProbeErgebnis::KeineVerbindung);
                   else
                       fertig(a.zeileGelesen && a.zeile == QLatin1String("QZ40TCP") ? ProbeErgebnis::Lebt
                                                                                    : ProbeErgebnis::Falsch);
               });
}

void Erreichbarkeit::ping(QObject* context, const QString& ip, quint16 port,
                          std::function<void(bool)> fertig) {
    // fertig is copied into starten, so it is still there for the TCP fallback when starten
    // returns nullptr.
    if (IcmpPing::starten(context, ip, fertig))
        return;
    // Connected or refused: either way the host answered.
    tcpAnfrage(context, ip, port, QByteArray(), kPingMs, 0,
               [fertig = std::move(fertig)](const TcpAntwort& a) { fertig(a.verbunden || a.verweigert); });
}

} // namespace ralivo
