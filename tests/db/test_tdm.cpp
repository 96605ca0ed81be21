/*
 * Tests TDM on each backend. max_ID_table, neuerSchluessel and their look-ahead variants hand out
 * the next key below a ceiling, and messages raised inside a WriteScope are posted only once the
 * scope ends. prf_del and klasse_anzahl check and count references, and Transaction rolls back as
 * a whole and nests as a savepoint. Four key_inserter processes running at once must get 2000
 * distinct keys.
 */
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "support/TestSupport.h"

#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {
class TdmTest : public BackendTest {};
RALIVO_BACKENDS(TdmTest);
} // namespace

TEST_P(TdmTest, MaxIdIsLargestPlusOneWithinCeiling) {
    {
        WriteScope tx(db(), prompt);
        TDM tdm(tx);
        // An empty table gives 1. Otherwise the result is the largest key plus one, whatever the
        // gaps, so 7 and 3 give 8.
        EXPECT_EQ(tdm.max_ID_table("verein", "v_id", 9999), 1);
        db().exec("INSERT INTO verein (v_id) VALUES (7)");
        db().exec("INSERT INTO verein (v_id) VALUES (3)");
        EXPECT_EQ(tdm.max_ID_table("verein", "v_id", 9999), 8);

        db().exec("INSERT INTO verein (v_id) VALUES (999)");
        // With 999 present and a ceiling of 999 there is no next key, so the call returns nullopt
        // and queues a message.
        EXPECT_EQ(tdm.max_ID_table("verein", "v_id", 999), std::nullopt);
        // A higher ceiling of another caller still gets a key.
        EXPECT_EQ(tdm.max_ID_table("verein", "v_id", 9999), 1000);
        EXPECT_TRUE(prompt.empty()); // the message waits for the end of the write
    }
    // Exactly one message arrives, after the scope ends.
    EXPECT_EQ(prompt.texts(), QStringList{"Max. Anzahl an ID für Tabelle:verein erreicht!"});
}

// The setup tables never hand out the ceiling itself; only passing it is announced.
TEST_P(TdmTest, NewKeyStopsBeforeTheCeilingAndTheLookAheadAgrees) {
    TDM tdm(db(), prompt);
    struct Fall {
        int groesster;
        std::optional<int> schluessel;
        bool meldung;
    };
    // With ceiling 999, a largest key of 997 gives 998, while 998 gives no key without a message
    // and 999 gives no key with a message. neuerSchluesselFrei agrees with neuerSchluessel in
    // every case.
    for (const Fall& f : {Fall{0, 1, false}, Fall{997, 998, false}, Fall{998, std::nullopt, false},
                          Fall{999, std::nullopt, true}}) {
        SCOPED_TRACE(f.groesster);
        db().exec("DELETE FROM tk_turnierhallen");
        if (f.groesster > 0)
            db().exec("INSERT INTO tk_turnierhallen (th_id) VALUES (:k)", {{":k", f.groesster}});
        const size_t vorher = prompt.log().size();
        EXPECT_EQ(tdm.neuerSchluesselFrei("tk_turnierhallen", "th_id", 999), f.schluessel.has_value());
        {
            WriteScope tx(db(), prompt);
            EXPECT_EQ(TDM(tx).neuerSchluessel("tk_turnierhallen", "th_id", 999), f.schluessel);
        }
        // When the ceiling is passed, the log grows by two entries across the look-ahead and the
        // scoped call.
        EXPECT_EQ(prompt.log().size() - vorher, f.meldung ? 2u : 0u);
    }
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:tk_turnierhallen erreicht!");
    // The central tables do hand out the ceiling itself.
    db().exec("UPDATE tk_turnierhallen SET th_id = 998");
    // Unlike neuerSchluessel, schluesselFrei accepts 999 as the next key when the largest is 998.
    EXPECT_TRUE(tdm.schluesselFrei("tk_turnierhallen", "th_id", 999));
}

TEST_P(TdmTest, MaxIdRefusesOutsideTransactionAndUnknownNames) {
    TDM tdm(db(), prompt);
    // The call throws outside a transaction. Inside one, a table name carrying SQL or an unknown
    // column also throws.
    EXPECT_THROW(tdm.max_ID_table("verein", "v_id", 9999), DbError);
    Transaction tx(db());
    EXPECT_THROW(tdm.max_ID_table("verein; DROP TABLE verein", "v_id", 9999), DbError);
    EXPECT_THROW(tdm.max_ID_table("verein", "nope", 9999), DbError);
}

TEST_P(TdmTest, PrfDelWarnsOnlyWhenReferenced) {
    TDM tdm(db(), prompt);
    db().exec("INSERT INTO spieler (sl_id, v_id) VALUES (1, 5)");
    // The call returns true and warns only when some row references the value, and an exclamation
    // mark is added to the text.
    EXPECT_FALSE(tdm.prf_del("spieler", "v_id", "Verein hat noch Spieler", 6));
    EXPECT_TRUE(prompt.empty());
    EXPECT_TRUE(tdm.prf_del("spieler", "v_id", "Verein hat noch Spieler", 5));
    EXPECT_EQ(prompt.lastText(), QStringLiteral("Verein hat noch Spieler!"));
}

TEST_P(TdmTest, KlasseAnzahlCountsEntriesOrPairs) {
    TDM tdm(db(), prompt);
    for (int i = 1; i <= 3; ++i)
        db().exec("INSERT INTO amklasse (amk_id, kn_id) VALUES (:i, 10)", {{":i", i}});
    db().exec("INSERT INTO amdoppel (amd_id, kn_id) VALUES (1, 20)");
    // Kind 1 counts amklasse rows of the class and kind 2 counts amdoppel rows, so a class with no
    // rows of that kind gives 0.
    EXPECT_EQ(tdm.klasse_anzahl(10, 1), 3);
    EXPECT_EQ(tdm.klasse_anzahl(20, 2), 1);
    EXPECT_EQ(tdm.klasse_anzahl(20, 1), 0);
    EXPECT_EQ(tdm.klasse_anzahl(99, 2), 0);
}

TEST_P(TdmTest, TransactionIsWholeOrNothingAndNestsAsSavepoint) {
    try {
        Transaction tx(db());
        db().exec("INSERT INTO gebiet (g_id) VALUES (1)");
        // The duplicate throws before commit, so the Transaction unwinds and rolls back the first
        // insert as well.
        db().exec("INSERT INTO gebiet (g_id) VALUES (1)"); // duplicate key
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet"), 0);
    EXPECT_FALSE(db().inTransaction());

    {
        Transaction outer(db());
        db().exec("INSERT INTO gebiet (g_id) VALUES (1)");
        {
            // An inner Transaction left without commit rolls back only its own insert, and the
            // outer one goes on to commit 1 and 3.
            Transaction inner(db());
            db().exec("INSERT INTO gebiet (g_id) VALUES (2)");
        } // inner rolled back, outer goes on
        {
            Transaction inner(db());
            db().exec("INSERT INTO gebiet (g_id) VALUES (3)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet"), 2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE g_id = 2"), 0);
}

// Four workstations insert at the same time; none may get a key another one got.
TEST_P(TdmTest, FourProcessesNeverShareAKey) {
    // SQLite children get the file path and PostgreSQL children the URL. The fixture connection is
    // closed while they run and reopened after.
    const QString target = isPg() ? database().url() : database().descriptor().path;
    db().close();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child inserts 500 rows tagged ws0 to ws3 and exits with 0 only if every insert got
        // a key.
        p->start(binDir() + "/key_inserter", {target, "500", QString("ws%1").arg(i)});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    db().open(database().descriptor());
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet"), 2000);
    EXPECT_EQ(db().count("SELECT COUNT(DISTINCT g_id) FROM gebiet"), 2000);
    // 2000 rows with 2000 distinct keys and a maximum of 2000 means the keys are exactly 1 to
    // 2000, with no gap and no duplicate.
    EXPECT_EQ(db().count("SELECT MAX(g_id) FROM gebiet"), 2000);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            db().count("SELECT COUNT(*) FROM gebiet WHERE gebiet = :g", {{":g", QString("ws%1").arg(i)}}),
            500);
}
