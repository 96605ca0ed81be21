/*
 * Tests ClientRegistry: choosing the local address from a list or an ini file, registering
 * workstations in qz_user, reusing a number for a known address, and deregistering. Deregistering
 * closes open jobs of inactive workstations in the given tournament. The table-backed tests run
 * once per database backend through RegistryTest.
 */
#include "network/ClientRegistry.h"
#include "support/TestSupport.h"

#include <QFile>

using namespace ralivo;
using namespace ralivo::test;

namespace {
class RegistryTest : public BackendTest {};
RALIVO_BACKENDS(RegistryTest);
} // namespace

TEST(ClientRegistryAddress, ChoosesTheLocalNetworkAddress) {
    // Each case pairs the available addresses with the one expected; an empty list gives an empty
    // string.
    const std::pair<QStringList, QString> cases[] = {
        {{"192.168.8.100", "192.168.1.5"}, "192.168.1.5"},
        {{"10.0.0.7", "172.16.0.2"}, "172.16.0.2"},
        {{"192.168.8.100"}, "192.168.8.100"},
        {{"10.0.0.7", "192.168.2.1", "192.168.3.1"}, "192.168.2.1"},
        {{}, ""},
    };
    for (const auto& [addresses, expected] : cases)
        EXPECT_EQ(ClientRegistry::waehleAdresse(addresses), expected) << addresses.join(',').toStdString();
}

TEST(ClientRegistryAddress, HandEnteredAddressWins) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("rlv_iplocal.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[IP]\nIP-Lokal=127.0.0.5\n");
    f.close();
    // The IP-Lokal entry in section [IP] takes precedence.
    EXPECT_EQ(ClientRegistry::eigeneAdresse(ini), "127.0.0.5");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[IP]\n");
    f.close();
    EXPECT_EQ(ClientRegistry::eigeneAdresse(ini), "0.0.0.0");
}

TEST_P(RegistryTest, RegisterReactivateAndDeregister) {
    const auto first = ClientRegistry::UserDB(db(), prompt, "127.0.0.2");
    ASSERT_TRUE(first);
    // Numbers are handed out from 1; a new workstation starts with tournament 0.
    EXPECT_EQ(first->user_id, 1);
    EXPECT_EQ(first->aktturnier, 0);
    EXPECT_EQ(db().count("SELECT tcp_port FROM qz_user WHERE user_id = 1"), 51120);

    const auto second = ClientRegistry::UserDB(db(), prompt, "127.0.0.3");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->user_id, 2);

    db().exec("UPDATE qz_user SET aktturnier = 7 WHERE user_id = 1");
    ClientRegistry::abmelden(db(), 1, 7);
    EXPECT_EQ(db().count("SELECT status FROM qz_user WHERE user_id = 1"), 0);
    // Re-registering a known address reactivates its old number and keeps its tournament 7 instead
    // of adding a row.
    const auto again = ClientRegistry::UserDB(db(), prompt, "127.0.0.2");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->user_id, 1);
    EXPECT_EQ(again->aktturnier, 7);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user"), 2);

    const UserPoll poll = ClientRegistry::UserCheck(db(), 1);
    EXPECT_TRUE(poll.selbstAktiv);
    EXPECT_EQ(poll.aktiv.size(), 2);
    // Each line shows the number padded to three digits, then the address.
    EXPECT_TRUE(poll.zeilen.contains("[001] - 127.0.0.2"));
    db().exec("UPDATE qz_user SET status = 0 WHERE user_id = 1");
    EXPECT_FALSE(ClientRegistry::UserCheck(db(), 1).selbstAktiv);
}

TEST_P(RegistryTest, OpenJobsOfInactiveWorkstationsAreClosedForTheTournament) {
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.2', 1, 3)");
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (2, '127.0.0.3', 1, 3)");
    // job, workstation, tournament
    const int jobs[][3] = {{1, 1, 3}, {2, 2, 3}, {3, 1, 4}};
    for (const auto& j : jobs)
        db().exec("INSERT INTO sb_jobsteuerung (job_id, user_id, t_id, status) VALUES (:j, :u, :t, 0)",
                  {{":j", j[0]}, {":u", j[1]}, {":t", j[2]}});
    // Workstation 1 is deactivated, then open jobs of inactive workstations in tournament 3 are
    // closed. Job 2's owner is still active and job 3 belongs to tournament 4.
    ClientRegistry::abmelden(db(), 1, 3);
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 1"), 1);
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 2"), 0); // still active
    EXPECT_EQ(db().count("SELECT status FROM sb_jobsteuerung WHERE job_id = 3"), 0); // other tournament
}

TEST_P(RegistryTest, NoNumberLeftIsReported) {
    db().exec("INSERT INTO qz_user (user_id, ip, status) VALUES (999, '10.0.0.9', 0)");
    // With a row holding number 999, registration of a new address fails with a notice and inserts
    // nothing; the inactive row is not reused.
    EXPECT_FALSE(ClientRegistry::UserDB(db(), prompt, "127.0.0.9"));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:qz_user erreicht!");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user"), 1);
}
