#include "db/BulkInserter.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {
class DbTest : public BackendTest {};
RALIVO_BACKENDS(DbTest);
} // namespace

// Qt would bind a null QString as NULL; every way of binding stores '' instead, which the
// queries that compare with '' find. Only an invalid QVariant stands for NULL.
TEST_P(DbTest, NullTextIsStoredAsEmptyText) {
    db().prepare("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (1, :g, :a, 0)")
        .bind(":g", QString())
        .bind({{":a", QString()}})
        .exec();
    db().exec("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (2, :g, :a, 0)",
              {{":g", QString()}, {":a", QVariant()}});
    BulkInserter bulk(db(), "gebiet", {"g_id", "gebiet", "abkz", "gu_id"});
    bulk.add(3, QString(), QString(), 0);
    bulk.finish();

    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE gebiet = ''"), 3);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE abkz = ''"), 2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE abkz IS NULL AND g_id = 2"), 1);
}

// The user reads the driver's text; the statement goes to the log category ralivo.sql.
TEST_P(DbTest, FailedStatementShowsDriverTextAndLogsTheStatement) {
    LogCapture log;
    try {
        db().exec("SELECT gebiet FROM kein_gebiet WHERE g_id = :g", {{":g", 4711}});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Datenbankfehler: ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("kein_gebiet")) << e.message().toStdString(); // the driver names it
        EXPECT_FALSE(e.message().contains("SELECT")) << e.message().toStdString();
        EXPECT_EQ(e.statement(), "SELECT gebiet FROM kein_gebiet WHERE g_id = :g");
    }
    const QStringList sql = log.lines().filter("ralivo.sql: ");
    ASSERT_EQ(sql.size(), 1) << log.all().toStdString();
    EXPECT_TRUE(sql[0].contains("SELECT gebiet FROM kein_gebiet WHERE g_id = :g"));
    EXPECT_FALSE(sql[0].contains("4711")); // bound values never
}
