/*
 * Drives the command-line tool against each database backend to check its workstation commands:
 * registering and deregistering addresses, setting the shared start port, probing one workstation,
 * and checking all others from one of them. The fixture helpers write rows straight into qz_user
 * and sb_jobsteuerung. The tool runs with the database URL inserted after the command name, and
 * its stdout lines, stderr and exit code are compared. Exit code 0 means success, 1 a refusal with
 * a German message on stderr, and 2 a malformed call.
 */
#include "network/TcpServer.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class CliNetzTest : public BackendTest {
  protected:
    // Puts the database URL right after the command word, so {"probe", "4"} runs as probe <url> 4;
    // args must therefore hold at least the command.
    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // For calls expected to succeed: it fails the test on a nonzero exit or any stderr text, and
    // returns stdout split into its non-empty lines.
    QStringList zeilen(const QStringList& args) {
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        return r.out.split('\n', Qt::SkipEmptyParts);
    }
    // Inserts a workstation row with aktturnier 0; status 1 marks it active, and tcp_server 1
    // makes probe and client-check use TCP on the stored port instead of a ping.
    void anwender(int u, const QString& ip, int tcp_server, int tcp_port = 51120, int status = 1) {
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) "
                  "VALUES (:u, :ip, :s, 0, :p, :t)",
                  {{":u", u}, {":ip", ip}, {":s", status}, {":p", tcp_port}, {":t", tcp_server}});
    }
    // Inserts an open job (status 0) for a workstation, so a test can see which jobs a
    // deactivation closes and which stay open.
    void offenerJob(int job_id, int u, const QString& ip) {
        db().exec("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status) "
                  "VALUES (:j, :u, :ip, 1, 0, 1, 0)",
                  {{":j", job_id}, {":u", u}, {":ip", ip}});
    }
};
RALIVO_BACKENDS(CliNetzTest);

} // namespace

TEST_P(CliNetzTest, RegisterListAndDeregister) {
    EXPECT_EQ(zeilen({"workstation-register", "127.0.0.81"}), QStringList({"1\t127.0.0.81\t0"}));
    EXPECT_EQ(zeilen({"workstation-register", "127.0.0.82"}), QStringList({"2\t127.0.0.82\t0"}));
    // Re-registering user 2 below keeps this aktturnier 4 in its third output field but clears
    // tcp_server, which is why the later active list drops the TCP mark.
    db().exec("UPDATE qz_user SET tcp_server = 1, aktturnier = 4 WHERE user_id = 2");
    EXPECT_EQ(zeilen({"workstations", "--active"}),
              QStringList({"[001] - 127.0.0.81", "[002] - TCP 127.0.0.82"}));
    EXPECT_EQ(zeilen({"workstation-register", "127.0.0.82"}), QStringList({"2\t127.0.0.82\t4"}));
    EXPECT_EQ(zeilen({"workstations"}),
              QStringList({"1\t127.0.0.81\t1\t0\t51120\t0", "2\t127.0.0.82\t1\t4\t51120\t0"}));
    EXPECT_EQ(zeilen({"workstation-deregister", "1"}), QStringList());
    EXPECT_EQ(zeilen({"workstations", "--active"}), QStringList({"[002] - 127.0.0.82"}));
    // Deregistering a user who is already inactive is a refusal with exit 1, not a usage error.
    const CliLauf nochmal = cli({"workstation-deregister", "1"});
    EXPECT_EQ(nochmal.code, 1);
    EXPECT_EQ(nochmal.err, "Anwender 1 ist nicht aktiv!\n");
    // Malformed arguments exit 2: an address with three parts, an IPv6 address, a non-numeric user
    // id, and an extra argument to the listing.
    for (const QStringList& falsch :
         {QStringList{"workstation-register", "127.0.0"}, QStringList{"workstation-register", "::1"},
          QStringList{"workstation-deregister", "x"}, QStringList{"workstations", "7"}})
        EXPECT_EQ(cli(falsch).code, 2) << falsch.join(' ').toStdString();
}

TEST_P(CliNetzTest, StartPortForEveryRow) {
    anwender(1, "127.0.0.81", 0);
    anwender(2, "127.0.0.82", 0, 51120, 0);
    // Sets tcp_port on every row, inactive ones included: user 2 has status 0 and is still
    // counted.
    EXPECT_EQ(zeilen({"tcp-config", "52000"}), QStringList());
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = 52000"), 2);
    // 51119 and 60001 lie one step outside each end of the accepted range, so both are refused and
    // the stored port stays 52000.
    for (const char* p : {"51119", "60001"}) {
        const CliLauf r = cli({"tcp-config", p});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Die Start-Portnr. muss zwischen 51120 und 60000 liegen!\n");
    }
    EXPECT_EQ(cli({"tcp-config", "viel"}).code, 2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = 52000"), 2);
    // A new workstation takes the port the others hold.
    EXPECT_EQ(zeilen({"workstation-register", "127.0.0.83"}), QStringList({"3\t127.0.0.83\t0"}));
    // count returns the first column of the first row, so here it yields the new workstation's
    // port rather than a row count.
    EXPECT_EQ(db().count("SELECT tcp_port FROM qz_user WHERE user_id = 3"), 52000);
}

TEST_P(CliNetzTest, ProbeByTcpOrPing) {
    TcpServer server;
    ASSERT_TRUE(server.starten("127.0.0.84", 0));
    const int p = server.port();
    // The port printed is the stored tcp_port plus the user id, so p - 4 + 4 reaches the server on
    // port p; the same offset gives p for user 5.
    anwender(4, "127.0.0.84", 1, p - 4);
    anwender(5, "127.0.0.85", 1, p - 5); // its server is gone
    anwender(6, "127.0.0.86", 0, p - 6); // pinged; loopback answers
    EXPECT_EQ(zeilen({"probe", "4"}), QStringList({QString("4\t127.0.0.84\t%1\ttcp\terreichbar").arg(p)}));
    EXPECT_EQ(zeilen({"probe", "5"}),
              QStringList({QString("5\t127.0.0.85\t%1\ttcp\tnicht erreichbar").arg(p)}));
    // Ping rows print port 0 and the method ping.
    EXPECT_EQ(zeilen({"probe", "6"}), QStringList({"6\t127.0.0.86\t0\tping\terreichbar"}));
    const CliLauf fehlt = cli({"probe", "9"});
    EXPECT_EQ(fehlt.code, 1);
    EXPECT_EQ(fehlt.err, "Anwender 9 ist nicht vorhanden!\n");
}

TEST_P(CliNetzTest, ClientCheckListsAndDeactivatesTheUnreachable) {
    TcpServer server;
    ASSERT_TRUE(server.starten("127.0.0.82", 0));
    const int p = server.port();
    anwender(1, "127.0.0.81", 1, p - 1);
    anwender(2, "127.0.0.82", 1, p - 2);
    anwender(3, "127.0.0.83", 1, p - 3);
    anwender(4, "127.0.0.84", 1, p - 4);
    anwender(5, "127.0.0.85", 1, p - 5, 0); // inactive
    offenerJob(1, 3, "127.0.0.83");
    offenerJob(2, 4, "127.0.0.84");
    const QStringList erwartet{"3\t127.0.0.83\tIP: 127.0.0.83 mit Anwender 3 ist nicht erreichbar!",
                               "4\t127.0.0.84\tIP: 127.0.0.84 mit Anwender 4 ist nicht erreichbar!"};
    EXPECT_EQ(zeilen({"client-check", "--workstation", "1"}), erwartet);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE status = 1"), 4);
    // Deactivating 4 still prints both unreachable rows. It then sets user 4's status and
    // tcp_server to 0 and closes its job 2 with status 1, while job 1 of user 3 stays open.
    EXPECT_EQ(zeilen({"client-check", "--workstation", "1", "--deactivate", "4"}), erwartet);
    EXPECT_EQ(db().count("SELECT status + tcp_server FROM qz_user WHERE user_id = 4"), 0);
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 2"), 1);
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 1"), 0);
    // all deactivates every unreachable active user; user 4 is already inactive, so only user 3 is
    // listed, which leaves users 1 and 2 active. Options may come in either order.
    EXPECT_EQ(zeilen({"client-check", "--deactivate", "all", "--workstation", "1"}), erwartet.mid(0, 1));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE status = 1"), 2);
    // From 2, workstation 1 is unreachable: no server runs for it here.
    EXPECT_EQ(zeilen({"client-check", "--workstation", "2"}),
              QStringList({"1\t127.0.0.81\tIP: 127.0.0.81 mit Anwender 1 ist nicht erreichbar!"}));
    // An inactive workstation cannot run the check.
    const CliLauf r = cli({"client-check", "--workstation", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Anwender 5 ist nicht aktiv!\n");
    EXPECT_EQ(cli({"client-check", "--workstation", "1", "--deactivate", "x"}).code, 2);
}

TEST_P(CliNetzTest, DeactivationNeedsAnAddressThatNoLongerAnswers) {
    // tcp_server 0 means this user's reachability is tested by ping.
    anwender(3, "127.0.0.83", 0);
    offenerJob(1, 3, "127.0.0.83");
    // Loopback always answers: refused, nothing changed.
    const CliLauf r = cli({"deactivate", "3", "--yes"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err,
        "Eine Deaktivierung ist nur möglich, wenn die IP 127.0.0.83 nicht mehr im Netz erreichbar ist!\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(db().count("SELECT status FROM qz_user WHERE user_id = 3"), 1);
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 1"), 0);
    // An unknown user is a refusal, while a missing user id is a usage error.
    EXPECT_EQ(cli({"deactivate", "9"}).code, 1);
    EXPECT_EQ(cli({"deactivate"}).code, 2);
}
