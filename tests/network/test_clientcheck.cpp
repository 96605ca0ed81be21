/*
 * Tests the network side of the workstation list kept in qz_user and sb_jobsteuerung. They cover
 * the reachability check over all active workstations, deactivation and the job closing it
 * triggers, start-port settings, server start and stop, and push notifications after a commit.
 * Vorgabe replaces the real Erreichbarkeit with table answers, so ClientCheck runs without a
 * network, though one test uses real sockets. NetzTest's helpers insert rows directly, and pruefen
 * drives ClientCheck until it emits fertig. Each workstation listens on its start port plus its
 * number, so the tests set tcp_port to the wanted port minus the number.
 */
#include "network/Benachrichtigung.h"
#include "network/ClientCheck.h"
#include "network/ClientRegistry.h"
#include "network/Erreichbarkeit.h"
#include "network/TcpKonfiguration.h"
#include "network/TcpServer.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <map>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Answers from a table instead of the network, each on the next event-loop turn.
class Vorgabe : public Erreichbarkeit {
  public:
    // Addresses missing from the map read as false through operator[], so an empty map means
    // nobody answers.
    std::map<QString, bool> antwortet; // by address
    // Each call as "probe" or "ping" with address and port, for checking which method hit which
    // workstation.
    QStringList aufrufe;
    void probe(QObject* c, const QString& ip, quint16 port, std::function<void(ProbeErgebnis)> f) override {
        aufrufe << QStringLiteral("probe %1:%2").arg(ip).arg(port);
        const bool a = antwortet[ip];
        // The answer is posted to the event loop, never given synchronously, to match the real
        // asynchronous check.
        QTimer::singleShot(0, c, [f, a] { f(a ? ProbeErgebnis::Lebt : ProbeErgebnis::KeineVerbindung); });
    }
    void ping(QObject* c, const QString& ip, quint16 port, std::function<void(bool)> f) override {
        aufrufe << QStringLiteral("ping %1:%2").arg(ip).arg(port);
        const bool a = antwortet[ip];
        QTimer::singleShot(0, c, [f, a] { f(a); });
    }
};

class NetzTest : public BackendTest {
  protected:
    // tcp_port is the start port; the workstation's own port is that plus u, e.g. 51120 + 3 =
    // 51123.
    void anwender(int u, const QString& ip, int status, int tcp_server, int tcp_port = 51120) {
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) "
                  "VALUES (:u, :ip, :s, 1, :p, :t)",
                  {{":u", u}, {":ip", ip}, {":s", status}, {":p", tcp_port}, {":t", tcp_server}});
    }
    void job(int job_id, int u, const QString& ip, int t_id, int status) {
        db().exec("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status) "
                  "VALUES (:j, :u, :ip, 1, 0, :t, :s)",
                  {{":j", job_id}, {":u", u}, {":ip", ip}, {":t", t_id}, {":s", status}});
    }
    QList<int> offeneJobs() {
        QList<int> r;
        Query q = db().prepare("SELECT job_id FROM sb_jobsteuerung WHERE status = 0 ORDER BY job_id");
        q.exec();
        while (q.next())
            r << q.toInt(0);
        return r;
    }
    // The spy must still be empty right after the call, proving fertig is only emitted from the
    // event loop. It waits up to 10 s and returns an empty list if fertig never arrives.
    QList<Unerreichbar> pruefen(Erreichbarkeit& e, int own) {
        ClientCheck check(db(), e);
        QSignalSpy spy(&check, &ClientCheck::fertig);
        check.TCP_ClientCheck(own);
        EXPECT_EQ(spy.size(), 0); // never inside the call
        EXPECT_TRUE(spy.wait(10000));
        return spy.size() == 1 ? spy.at(0).at(0).value<QList<Unerreichbar>>() : QList<Unerreichbar>{};
    }
};
RALIVO_BACKENDS(NetzTest);

QStringList zeilen(const QList<Unerreichbar>& l) {
    QStringList r;
    for (const Unerreichbar& u : l)
        r << u.zeile();
    return r;
}

} // namespace

// Workstation 1 is the caller and is not checked, and 4 is inactive. Server holders 2 and 3 are
// probed, while 5 and 6 are pinged. Only 3 and 5 stay silent, and the result lists them by number
// although answers arrive in any order.
TEST_P(NetzTest, ClientCheckProbesServersPingsTheOthersAndListsInNumberOrder) {
    anwender(1, "127.0.0.11", 1, 1);
    anwender(5, "127.0.0.15", 1, 0); // no server: pinged, silent
    anwender(2, "127.0.0.12", 1, 1); // alive
    anwender(3, "127.0.0.13", 1, 1); // server gone
    anwender(4, "127.0.0.14", 0, 1); // inactive: not checked
    anwender(6, "127.0.0.16", 1, 0); // no server, answers pings
    Vorgabe e;
    e.antwortet = {{"127.0.0.12", true}, {"127.0.0.16", true}};
    EXPECT_EQ(zeilen(pruefen(e, 1)), QStringList({"IP: 127.0.0.13 mit Anwender 3 ist nicht erreichbar!",
                                                  "IP: 127.0.0.15 mit Anwender 5 ist nicht erreichbar!"}));
    // The call order isn't fixed, so the list is sorted before comparing.
    e.aufrufe.sort();
    EXPECT_EQ(e.aufrufe, QStringList({"ping 127.0.0.15:51125", "ping 127.0.0.16:51126",
                                      "probe 127.0.0.12:51122", "probe 127.0.0.13:51123"}));
}

TEST_P(NetzTest, ClientCheckAloneOrAllReachableFindsNothing) {
    anwender(1, "127.0.0.11", 1, 1);
    Vorgabe e;
    EXPECT_TRUE(pruefen(e, 1).isEmpty());
    anwender(2, "127.0.0.12", 1, 0);
    e.antwortet = {{"127.0.0.12", true}};
    EXPECT_TRUE(pruefen(e, 1).isEmpty());
}

TEST_P(NetzTest, ClientCheckOverTheNetwork) {
    TcpServer lebt;
    ASSERT_TRUE(lebt.starten("127.0.0.22", 0));
    const int port = lebt.port();
    // Ports are chosen so 1 and 2 land on the live server's port; only 2 listens on its address,
    // while 1 is the caller and is skipped.
    anwender(1, "127.0.0.21", 1, 1, port - 1);
    anwender(2, "127.0.0.22", 1, 1, port - 2);
    anwender(3, "127.0.0.23", 1, 1, port - 3); // nothing listens there
    Erreichbarkeit e;
    EXPECT_EQ(zeilen(pruefen(e, 1)), QStringList({"IP: 127.0.0.23 mit Anwender 3 ist nicht erreichbar!"}));
}

TEST_P(NetzTest, DeactivationClosesTheJobsOfThatNumberAndAddress) {
    anwender(2, "127.0.0.12", 1, 1);
    anwender(3, "127.0.0.13", 1, 1);
    job(1, 2, "127.0.0.12", 1, 0);
    job(2, 2, "127.0.0.12", 7, 0); // other tournament: closed too
    job(3, 2, "127.0.0.99", 1, 0); // older address of the number: stays
    job(4, 3, "127.0.0.13", 1, 0);
    job(5, 2, "127.0.0.12", 1, 1);
    // Closes jobs 1 and 2, which match the number and address in any tournament. Job 3 has another
    // address and job 5 is already closed, hence 2. Status and tcp_server of 2 both drop to 0.
    EXPECT_EQ(Deaktivierung::deaktivieren(db(), prompt, 2, "127.0.0.12"), 2);
    EXPECT_EQ(offeneJobs(), QList<int>({3, 4}));
    EXPECT_EQ(db().count("SELECT status + tcp_server FROM qz_user WHERE user_id = 2"), 0);
    EXPECT_EQ(db().count("SELECT status + tcp_server FROM qz_user WHERE user_id = 3"), 2);

    // Ignores the address, so the remaining job 3 is closed too.
    EXPECT_EQ(Deaktivierung::deaktivierenMitJobs(db(), prompt, 2), 1); // every job of the number
    EXPECT_EQ(offeneJobs(), QList<int>({4}));
    // Neither call asks the user anything.
    EXPECT_TRUE(prompt.empty());
}

TEST_P(NetzTest, DeactivationFromTheJobList) {
    anwender(2, "127.0.0.12", 1, 1);
    job(1, 2, "127.0.0.12", 1, 0);
    job(2, 2, "127.0.0.12", 4, 0);
    Vorgabe e;
    QObject context;
    std::optional<int> r;
    // Each run resets the result; the callback must not fire before the ping answer arrives from
    // the event loop.
    auto lauf = [&] {
        r.reset();
        Deaktivierung::ausJobliste(&context, db(), prompt, e, 2, "127.0.0.12", [&r](int n) { r = n; });
        EXPECT_FALSE(r.has_value()); // the ping runs first
        QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 5000);
    };
    e.antwortet = {{"127.0.0.12", true}};
    lauf();
    // A workstation that still answers the ping cannot be deactivated: the result is -1 with a
    // notice.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(
        prompt.lastText(),
        "Eine Deaktivierung ist nur möglich, wenn die IP 127.0.0.12 nicht mehr im Netz erreichbar ist!");
    EXPECT_EQ(e.aufrufe, QStringList({"ping 127.0.0.12:51122"}));

    e.antwortet = {};
    const QString frage = "Soll der Anwender 2 mit IP 127.0.0.12 und seine Jobs deaktiviert werden ?";
    prompt.answer(Prompt::Answer::No);
    lauf();
    // Declining the question also gives -1 and leaves jobs and status untouched.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(prompt.lastText(), frage);
    EXPECT_EQ(offeneJobs(), QList<int>({1, 2}));
    EXPECT_EQ(db().count("SELECT status FROM qz_user WHERE user_id = 2"), 1);

    prompt.answer(Prompt::Answer::Yes);
    lauf();
    // Confirming closes both jobs and reports their count.
    EXPECT_EQ(r, 2);
    EXPECT_EQ(prompt.lastText(), frage);
    EXPECT_TRUE(offeneJobs().isEmpty());
    EXPECT_EQ(db().count("SELECT status + tcp_server FROM qz_user WHERE user_id = 2"), 0);
}

TEST_P(NetzTest, ANewWorkstationTakesThePortTheOthersHold) {
    ASSERT_TRUE(ClientRegistry::UserDB(db(), prompt, "127.0.0.31"));
    // The first registration takes the default start port 51120.
    EXPECT_EQ(db().count("SELECT tcp_port FROM qz_user WHERE user_id = 1"), 51120);
    ASSERT_TRUE(TcpKonfiguration::startPortSetzen(db(), prompt, 52000));
    const auto neu = ClientRegistry::UserDB(db(), prompt, "127.0.0.32");
    ASSERT_TRUE(neu);
    // A later registration takes the start port set meanwhile, not the default.
    EXPECT_EQ(db().count("SELECT tcp_port FROM qz_user WHERE user_id = :u", {{":u", neu->user_id}}), 52000);
}

TEST_P(NetzTest, StartPortOutsideItsRangeIsRefused) {
    anwender(1, "127.0.0.11", 1, 0);
    anwender(2, "127.0.0.12", 0, 0);
    // Both bounds lie outside 51120..60000, and zero and negatives are refused with the same
    // notice.
    for (int p : {51119, 60001, 0, -5}) {
        EXPECT_FALSE(TcpKonfiguration::startPortSetzen(db(), prompt, p));
        EXPECT_EQ(prompt.lastText(), "Die Start-Portnr. muss zwischen 51120 und 60000 liegen!");
    }
    // Refused values leave the ports of both rows unchanged, the inactive one included.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = 51120"), 2);
    for (int p : {51120, 60000}) {
        EXPECT_TRUE(TcpKonfiguration::startPortSetzen(db(), prompt, p));
        // An accepted value is written to every row, active or inactive.
        EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = :p", {{":p", p}}), 2);
    }
}

TEST_P(NetzTest, ServerStartRecordsItsOutcome) {
    anwender(1, "127.0.0.41", 1, 0, 0); // start port 0 would be port 1: refused by the system
    anwender(2, "0.0.0.0", 1, 1);
    TcpServer server;
    // The start fails, and a failed start leaves tcp_server at 0.
    EXPECT_FALSE(TcpKonfiguration::TCP_Server(db(), server, 2, "0.0.0.0"));
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 2"), 0);
    // A free port: the one the system hands out, less the number.
    TcpServer probe;
    ASSERT_TRUE(probe.starten("127.0.0.41", 0));
    const int frei = probe.port();
    probe.stoppen();
    // The port is released and then set as start port minus one, so that start + 1 gives exactly
    // the free port.
    db().exec("UPDATE qz_user SET tcp_port = :p WHERE user_id = 1", {{":p", frei - 1}});
    EXPECT_TRUE(TcpKonfiguration::TCP_Server(db(), server, 1, "127.0.0.41"));
    EXPECT_EQ(server.port(), frei);
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 1"), 1);
    TcpKonfiguration::TCP_ServerStoppen(db(), server, 1);
    EXPECT_FALSE(server.laeuft());
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 1"), 0);
}

TEST_P(NetzTest, PushReachesTheWorkstationsWithPendingJobs) {
    // Workstations 2 and 3 listen; 3 has no pending job, 4 is inactive, 5 runs no server.
    TcpServer zwei, drei, vier, fuenf;
    ASSERT_TRUE(zwei.starten("127.0.0.52", 0));
    const int p = zwei.port();
    // All servers share port p on different loopback addresses; start ports of p minus the number
    // make each workstation's port p.
    for (auto [s, ip] : {std::pair{&drei, "127.0.0.53"}, {&vier, "127.0.0.54"}, {&fuenf, "127.0.0.55"}})
        ASSERT_TRUE(s->starten(ip, p));
    anwender(1, "127.0.0.51", 1, 1, p - 1);
    anwender(2, "127.0.0.52", 1, 1, p - 2);
    anwender(3, "127.0.0.53", 1, 1, p - 3);
    anwender(4, "127.0.0.54", 0, 1, p - 4);
    anwender(5, "127.0.0.55", 1, 0, p - 5);
    job(1, 2, "127.0.0.52", 9, 0);
    job(2, 4, "127.0.0.54", 9, 0);
    job(3, 5, "127.0.0.55", 9, 0);
    // Workstation 2 is the only one that is active, runs a server and has an open job in
    // tournament 9. 3's job is in tournament 8, 4 is inactive and 5 has no server.
    job(4, 3, "127.0.0.53", 8, 0); // other tournament
    job(5, 1, "127.0.0.51", 9, 0);

    QSignalSpy an2(&zwei, &TcpServer::aktualisierungAngefragt);
    QList<QSignalSpy*> stumm{new QSignalSpy(&drei, &TcpServer::aktualisierungAngefragt),
                             new QSignalSpy(&vier, &TcpServer::aktualisierungAngefragt),
                             new QSignalSpy(&fuenf, &TcpServer::aktualisierungAngefragt)};
    QSignalSpy gesendet(&Benachrichtigung::instanz(), &Benachrichtigung::gesendet);
    // Three commits in one turn: one line to the peer.
    for (int i = 0; i < 3; ++i)
        Benachrichtigung::nachCommit(db(), 9, 1);
    ASSERT_TRUE(an2.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(gesendet.size(), 1, 5000);
    EXPECT_EQ(gesendet.at(0).at(0).toString(), "127.0.0.52");
    // Argument 0 is the address and argument 2 whether sending succeeded.
    EXPECT_TRUE(gesendet.at(0).at(2).toBool());
    // Nothing further arrives within 200 ms, so the three commits produced exactly one request.
    EXPECT_FALSE(an2.wait(200)); // nothing else arrives
    EXPECT_EQ(an2.size(), 1);
    EXPECT_EQ(gesendet.size(), 1);
    for (QSignalSpy* s : stumm) {
        EXPECT_EQ(s->size(), 0);
        delete s;
    }
}

TEST(Push, OneConnectionInFlightPerPeerAndFailuresStaySilent) {
    // A plain QTcpServer keeps connections open without answering, holding a send in flight as
    // long as the test wants.
    QTcpServer langsam; // accepts, answers only when told
    ASSERT_TRUE(langsam.listen(QHostAddress("127.0.0.61"), 0));
    QList<QTcpSocket*> offen;
    QObject::connect(&langsam, &QTcpServer::newConnection, &langsam,
                     [&] { offen << langsam.nextPendingConnection(); });
    Benachrichtigung b;
    QSignalSpy gesendet(&b, &Benachrichtigung::gesendet);
    b.senden("127.0.0.61", langsam.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(offen.size(), 1, 3000);
    // Sends to a peer with a connection in flight open no new connection.
    b.senden("127.0.0.61", langsam.serverPort()); // while in flight
    b.senden("127.0.0.61", langsam.serverPort());
    QSignalSpy neu(&langsam, &QTcpServer::newConnection);
    EXPECT_FALSE(neu.wait(100));
    EXPECT_EQ(offen.size(), 1);
    // The answer line completes the first send, which then reports success.
    offen.first()->write("QZ40UPD_JOB\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(gesendet.size(), 1, 3000);
    EXPECT_TRUE(gesendet.at(0).at(2).toBool());
    // The two sends queued meanwhile produce exactly one further connection.
    QTRY_COMPARE_WITH_TIMEOUT(offen.size(), 2, 3000); // once more for the ones queued meanwhile
    // The second is never answered: it ends at its limit, quietly.
    QTRY_COMPARE_WITH_TIMEOUT(gesendet.size(), 2, 4000);
    EXPECT_FALSE(gesendet.at(1).at(2).toBool());
    // Once deactivated, senden opens no connection.
    b.setAktiv(false);
    b.senden("127.0.0.61", langsam.serverPort());
    EXPECT_FALSE(neu.wait(100));
    EXPECT_EQ(offen.size(), 2);
}
