#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Upgrade.h"
#include "support/TestSupport.h"

#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class UpgradeTest : public ::testing::TestWithParam<TestDatabase::Backend> {
protected:
    void SetUp() override {
        if (GetParam() == TestDatabase::Backend::Postgres && pgUrl().isEmpty())
            GTEST_SKIP() << "RALIVO_TEST_PG not set";
        legacy = std::make_unique<TestDatabase>(GetParam(), true);
        Db& db = legacy->db();
        // One row in every table the upgrade fills.
        db.exec("INSERT INTO zd_tische (ts_id) VALUES (1)");
        db.exec("INSERT INTO konkurrenz (kn_id) VALUES (1)");
        db.exec("INSERT INTO qz_user (user_id, ip, status) VALUES (1, '10.0.0.1', 1)");
        db.exec("INSERT INTO sb_tabellen (tb_id) VALUES (1)");
        db.exec("INSERT INTO sb_ergebnisse (erg_id) VALUES (1)");
        db.exec("INSERT INTO al_conf (al_id) VALUES (1)");
        db.exec("INSERT INTO al_systemfeld (syf_id) VALUES (1)");
        db.exec("INSERT INTO zd_hallenaufbau (hab_id) VALUES (1)");
        db.exec("INSERT INTO sb_jobsteuerung (job_id) VALUES (1)");
        db.exec("INSERT INTO verein (v_id, verein) VALUES (1, 'TTC Grün-Weiß')");
        db.exec("INSERT INTO spieler (sl_id, spielnr, cl_intnr) VALUES (1, '1234567890', 'ABC')");
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
        db.exec("INSERT INTO name (n_id, blz, konto) VALUES (1, '12345678', 'DE1234')");
    }
    Db& db() { return legacy->db(); }
    int widthOf(const QString& table, const QString& column) {
        for (const ColumnInfo& c : db().dialect().columns(db(), table))
            if (c.name == column)
                return c.width;
        return -1;
    }
    std::unique_ptr<TestDatabase> legacy;
};
INSTANTIATE_TEST_SUITE_P(Backends, UpgradeTest,
                         ::testing::Values(TestDatabase::Backend::Sqlite, TestDatabase::Backend::Postgres),
                         backendName);

} // namespace

TEST_P(UpgradeTest, OldDatabaseGetsAllStepsWithTheirValuesOnce) {
    EXPECT_EQ(Tabellen_Aenderung(db()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    struct Expect {
        const char* sql;
        QVariant value;
    };
    const Expect checks[] = {
        {"SELECT ti_sperre FROM zd_tische", 0},
        {"SELECT ti_srz FROM zd_tische", 0},
        {"SELECT ti_srz_user FROM zd_tische", ""},
        {"SELECT ti_srz_status FROM zd_tische", ""},
        {"SELECT geschlecht FROM konkurrenz", 0},
        {"SELECT b_stichtag FROM konkurrenz", ""},
        {"SELECT e_stichtag FROM konkurrenz", ""},
        {"SELECT b_ttr FROM konkurrenz", 0},
        {"SELECT e_ttr FROM konkurrenz", 0},
        {"SELECT tcp_server FROM qz_user", 0},
        {"SELECT tcp_port FROM qz_user", 51120},
        {"SELECT speak FROM sb_ergebnisse", 0},
        {"SELECT al_anw FROM al_conf", 0},
        {"SELECT ab_platz FROM al_systemfeld", 1},
        {"SELECT ha_url FROM zd_hallenaufbau", ""},
        {"SELECT satzerg FROM sb_jobsteuerung", ""},
        {"SELECT verein_lg FROM verein", QStringLiteral("TTC Grün-Weiß")},
        {"SELECT turlz FROM spieler", ""},
        {"SELECT tn_mkl FROM turniere", 0},
        // Widened tables keep their rows.
        {"SELECT spielnr FROM spieler", "1234567890"},
        {"SELECT konto FROM name", "DE1234"},
    };
    for (const Expect& e : checks) {
        const QVariant v = db().scalar(e.sql);
        EXPECT_FALSE(v.isNull()) << e.sql;
        EXPECT_EQ(v.toString(), e.value.toString()) << e.sql;
    }
    EXPECT_EQ(widthOf("spieler", "spielnr"), 20);
    EXPECT_EQ(widthOf("spieler", "cl_intnr"), 20);
    EXPECT_EQ(widthOf("name", "blz"), 15);
    EXPECT_EQ(widthOf("name", "konto"), 40);
    // A widened column takes what it was widened for.
    db().exec("UPDATE spieler SET spielnr = :s", {{":s", "12345678901234567890"}});

    EXPECT_TRUE(Tabellen_Aenderung(db()).isEmpty());
}

TEST_P(UpgradeTest, PlayerNumberAlreadyWideIsLeftAsItIs) {
    const ColumnDef wide = *Schema::table("spieler")->column("spielnr");
    {
        Transaction tx(db());
        db().dialect().alterColumnType(db(), "spieler", wide);
        tx.commit();
    }
    const QList<int> ran = Tabellen_Aenderung(db());
    EXPECT_FALSE(ran.contains(13));
    EXPECT_EQ(ran.size(), 13);
    EXPECT_EQ(widthOf("spieler", "cl_intnr"), 10);
}

// The command line prints the steps it ran, and nothing the second time.
TEST_P(UpgradeTest, CliPrintsStepNumbers) {
    const QString target = legacy->url();
    db().close();
    QProcess p;
    p.start(binDir() + "/ralivo-cli", {"upgrade", target});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n"));
    p.start(binDir() + "/ralivo-cli", {"upgrade", target});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
}
