/*
 * Tests a line-based TCP server and the reachability helper used to probe and ping other
 * workstations. The fixture starts a server on loopback before each test, and most tests talk to
 * it through gespraech, which sends raw bytes and returns the reply. The tests expect "<keine
 * Verbindung>" back when the connection itself fails. The tests cover the exact answers to each
 * request line, delivery of the update signal to the owner thread, which address is bound, start
 * and stop rules, and floods of junk and idle connections. The last tests cover the outcomes of
 * probe and ping and their timing.
 */
#include "network/Erreichbarkeit.h"
#include "network/TcpServer.h"
#include "support/TcpGespraech.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace ralivo;
using ralivo::test::gespraech;
using ralivo::test::verbinden;

namespace {

class TcpServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so runs cannot collide; port() reports the port
        // actually bound.
        ASSERT_TRUE(server.starten("127.0.0.1", 0));
        port = server.port();
    }
    TcpServer server;
    quint16 port = 0;
};

} // namespace

TEST_F(TcpServerTest, AnswersTheProtocolByteForByte) {
    // "QZ40Connect" is 11 bytes, so padding with 245 spaces gives a 256-byte line; that one is
    // still answered, while one more space before CRLF gets no reply.
    const QByteArray langGut = "QZ40Connect" + QByteArray(256 - 11, ' ');
    // The table pins the grammar: surrounding spaces and tabs are trimmed, a bare LF ends a line,
    // commands are case-sensitive and must match whole, and empty lines, control bytes, NUL or
    // non-ASCII get an empty reply.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"QZ40Connect\r\n", "QZ40TCP\r\n"},
        {"QZ40UPD\r\n", "QZ40UPD_JOB\r\n"},
        {"QZ40Connect \r\n", "QZ40TCP\r\n"},
        {"QZ40Connect\n", "QZ40TCP\r\n"},
        {" \tQZ40UPD \t\r\n", "QZ40UPD_JOB\r\n"},
        {langGut + "\r\n", "QZ40TCP\r\n"},
        {langGut + " \r\n", ""},
        {"\r\n", ""},
        {"\n", ""},
        {"qz40connect\r\n", ""},
        {"QZ40TCP\r\n", ""},
        {"QZ40Connect QZ40UPD\r\n", ""},
        {QByteArray("QZ40Connect\0\r\n", 14), ""},
        {"QZ40Connect\x7f\r\n", ""},
        {"QZ40\xc3\xa4"
         "Connect\r\n",
         ""},
        {"\xff\xfe\xfd\r\n", ""},
    };
    // Percent-encoding the request keeps CR, NUL and high bytes readable in the failure message.
    for (const auto& [anfrage, antwort] : cases)
        EXPECT_EQ(gespraech(port, anfrage), antwort) << anfrage.toPercentEncoding().toStdString();
}

TEST_F(TcpServerTest, AnUpdateRequestReachesTheOwnerThread) {
    QSignalSpy spy(&server, &TcpServer::aktualisierungAngefragt);
    QThread* owner = nullptr;
    // With server as context, a signal emitted on another thread is queued to the server's thread,
    // so the lambda shows where the slot really ran.
    QObject::connect(&server, &TcpServer::aktualisierungAngefragt, &server,
                     [&owner] { owner = QThread::currentThread(); });
    // The connect request must not emit the signal; only the update line does, which is why
    // exactly one emission is expected.
    EXPECT_EQ(gespraech(port, "QZ40Connect\r\n"), "QZ40TCP\r\n");
    EXPECT_EQ(gespraech(port, "QZ40UPD\r\n"), "QZ40UPD_JOB\r\n");
    // wait() spins the event loop, without which a queued emission would never be delivered.
    ASSERT_TRUE(spy.wait(3000));
    EXPECT_EQ(spy.size(), 1);
    // The signal's first argument carries the peer address as text.
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(owner, QThread::currentThread());
}

TEST_F(TcpServerTest, ListensOnTheGivenAddressOnly) {
    EXPECT_EQ(gespraech(port, "QZ40Connect\r\n", "127.0.0.1"), "QZ40TCP\r\n");
    EXPECT_EQ(gespraech(port, "QZ40Connect\r\n", "127.0.0.2"), "<keine Verbindung>");
}

TEST(TcpServerStart, NoServerWithoutAnAddressOfItsOwn) {
    TcpServer server;
    // Empty, blank, wildcard, hostname and IPv6 inputs are all refused, and a failed start must
    // leave laeuft() false.
    for (const char* a : {"", "  ", "0.0.0.0", "keine.adresse", "::1"}) {
        EXPECT_FALSE(server.starten(a, 0)) << a;
        EXPECT_FALSE(server.laeuft());
    }
    ASSERT_TRUE(server.starten("127.0.0.1", 0));
    const quint16 port = server.port();
    // Taken port: the second server does not start.
    TcpServer zweiter;
    EXPECT_FALSE(zweiter.starten("127.0.0.1", port));
    server.stoppen();
    EXPECT_FALSE(server.laeuft());
    // After stoppen() the port refuses connections, and the second server can take it over, so
    // stopping releases the socket.
    EXPECT_EQ(gespraech(port, "QZ40Connect\r\n"), "<keine Verbindung>");
    EXPECT_TRUE(zweiter.starten("127.0.0.1", port));
}

TEST_F(TcpServerTest, GarbageAndFloodsLeaveTheProbeAnswered) {
    // Endless line, long line, NUL bytes, binary noise: each closed without a byte.
    const QByteArray vierMB(4 * 1024 * 1024, 'A');
    EXPECT_EQ(gespraech(port, vierMB), "");
    EXPECT_EQ(gespraech(port, QByteArray(1024 * 1024, 'B') + "\r\n"), "");
    EXPECT_EQ(gespraech(port, QByteArray(4096, '\0')), "");
    QByteArray rauschen;
    // Multiplying by 7919 and keeping the low byte gives a spread of all byte values without a
    // newline pattern.
    for (int i = 0; i < 65536; ++i)
        rauschen.append(char((i * 7919) & 0xff));
    EXPECT_EQ(gespraech(port, rauschen), "");

    // 300 idle connections, then 1,000 at once.
    std::vector<int> offen;
    // verbinden returns raw descriptors that stay open, so 1,300 connections sit on the server
    // during the probe.
    for (int i = 0; i < 300; ++i)
        offen.push_back(verbinden(port));
    for (int i = 0; i < 1000; ++i)
        offen.push_back(verbinden(port));

    Erreichbarkeit e;
    QObject context;
    std::optional<ProbeErgebnis> ergebnis;
    QElapsedTimer uhr;
    uhr.start();
    // The probe must still report Lebt within 2 s while those connections are held open.
    e.probe(&context, "127.0.0.1", port, [&](ProbeErgebnis r) { ergebnis = r; });
    // QTRY polls the event loop so the callback can run; the 7 s limit only bounds the wait, the 2
    // s check follows.
    QTRY_VERIFY_WITH_TIMEOUT(ergebnis.has_value(), 7000);
    EXPECT_EQ(*ergebnis, ProbeErgebnis::Lebt);
    EXPECT_LT(uhr.elapsed(), 2000);
    // After the crowd closes, a normal update request must still be answered.
    for (int fd : offen)
        ::close(fd);
    EXPECT_EQ(gespraech(port, "QZ40UPD\r\n"), "QZ40UPD_JOB\r\n");
}

TEST(Probe, ResultsOfTheProbe) {
    TcpServer server;
    ASSERT_TRUE(server.starten("127.0.0.1", 0));
    // This peer sends the update-job line whatever it receives, so the probe sees a connection but
    // the wrong answer.
    QTcpServer falsch; // answers with another line
    ASSERT_TRUE(falsch.listen(QHostAddress("127.0.0.1"), 0));
    QObject::connect(&falsch, &QTcpServer::newConnection, &falsch, [&falsch] {
        QTcpSocket* s = falsch.nextPendingConnection();
        s->write("QZ40UPD_JOB\r\n");
        s->disconnectFromHost();
    });
    const quint16 frei = falsch.serverPort(); // the same port on another address: nothing listens
    Erreichbarkeit e;
    QObject context;
    // A real server gives Lebt, a wrong reply gives Falsch, and nothing listening gives
    // KeineVerbindung.
    const std::tuple<QString, quint16, ProbeErgebnis> cases[] = {
        {"127.0.0.1", server.port(), ProbeErgebnis::Lebt},
        {"127.0.0.1", frei, ProbeErgebnis::Falsch},
        {"127.0.0.3", frei, ProbeErgebnis::KeineVerbindung},
    };
    for (const auto& [ip, port, erwartet] : cases) {
        std::optional<ProbeErgebnis> r;
        e.probe(&context, ip, port, [&r](ProbeErgebnis x) { r = x; });
        QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 7000);
        EXPECT_EQ(*r, erwartet) << ip.toStdString();
    }
    EXPECT_EQ(probeText(ProbeErgebnis::KeinServer), "kein-server");
    EXPECT_EQ(probeText(ProbeErgebnis::KeineVerbindung), "keine-verbindung");
}

TEST(Probe, ASilentPeerFailsWithinItsLimitsWhileTheMainThreadRuns) {
    // The peer accepts but never writes, so only the answer timeout can end the probe.
    QTcpServer stumm; // accepts and never answers
    ASSERT_TRUE(stumm.listen(QHostAddress("127.0.0.1"), 0));
    int ticks = 0;
    // The 100 ms ticks show whether the main event loop kept running while the probe waited.
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&ticks] { ++ticks; });
    takt.start(100);
    Erreichbarkeit e;
    QObject context;
    std::optional<ProbeErgebnis> r;
    QElapsedTimer uhr;
    uhr.start();
    e.probe(&context, "127.0.0.1", stumm.serverPort(), [&r](ProbeErgebnis x) { r = x; });
    QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 10000);
    const qint64 dauer = uhr.elapsed();
    EXPECT_EQ(*r, ProbeErgebnis::Falsch);
    // The 100 ms slack allows for timer granularity on the lower bound.
    EXPECT_GE(dauer, Erreichbarkeit::kProbeAntwortMs - 100);
    EXPECT_LE(dauer, Erreichbarkeit::kProbeVerbindenMs + Erreichbarkeit::kProbeAntwortMs);
    // Half the ideal count absorbs scheduler jitter: for a 1,500 ms wait, 15 ticks are ideal and 7
    // suffice.
    EXPECT_GE(ticks, int(dauer / 100) / 2); // the timer kept running meanwhile
}

TEST(Ping, ConnectedOrRefusedCountsAsAnAnswer) {
    // Unprivileged ICMP may be forbidden here; then the TCP fallback answers on loopback.
    Erreichbarkeit e;
    QObject context;
    std::optional<bool> r;
    // Nothing is expected on this port; a refused connection is still an answer, so the result
    // must be true.
    e.ping(&context, "127.0.0.5", 51125, [&r](bool x) { r = x; });
    QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 7000);
    EXPECT_TRUE(*r);
}
