#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ralivo::test {

// One request to a server on another thread or in another process; everything it sent back
// until it closed. The test may block here: the server does not depend on its event loop.
inline QByteArray gespraech(quint16 port, const QByteArray& senden, const QString& ip = "127.0.0.1") {
    QTcpSocket s;
    s.connectToHost(ip, port);
    if (!s.waitForConnected(3000))
        return "<keine Verbindung>";
    s.write(senden);
    s.waitForBytesWritten(3000);
    QByteArray antwort;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(4000))
        antwort += s.readAll();
    antwort += s.readAll();
    return antwort;
}

// A raw connection for the floods: no event loop needed, nothing read.
inline int verbinden(quint16 port, const QString& ip = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(QHostAddress(ip).toIPv4Address());
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

} // namespace ralivo::test
