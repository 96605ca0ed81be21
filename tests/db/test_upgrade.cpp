/*
 * Checks that Tabellen_Aenderung brings an older database up to the current schema. It returns the
 * numbers of the steps it ran, fills each added column, widens columns without losing rows, and
 * runs nothing on a second call. UpgradeTest starts from the TestDatabase made with its second
 * argument true, holding one row per table from fillUpgradeRows. UpgradeFromStepTest rebuilds the
 * state before each step with makeOlder and compares schemaOf against a fresh database through
 * differences. The command-line test runs ralivo-cli upgrade twice on one URL and reads its
 * standard output.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Upgrade.h"
#include "support/TestSupport.h"

#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// One row in every table the upgrade touches; the key of each is 1.
void fillUpgradeRows(Db& db) {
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

class UpgradeTest : public ::testing::TestWithParam<TestDatabase::Backend> {
  protected:
    void SetUp() override {
        // Postgres needs a server URL, so without one the case is skipped instead of failed; SetUp
        // then returns before legacy exists.
        if (GetParam() == TestDatabase::Backend::Postgres && pgUrl().isEmpty())
            GTEST_SKIP() << "RALIVO_TEST_PG not set";
        legacy = std::make_unique<TestDatabase>(GetParam(), true);
        fillUpgradeRows(legacy->db());
    }
    Db& db() { return legacy->db(); }
    // Looks the column up in the dialect's column listing and gives -1 when it is absent, so a
    // missing column fails a width check instead of passing as some width.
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
    // Every one of the fourteen steps must run, in ascending order, on the fixture's database.
    EXPECT_EQ(Tabellen_Aenderung(db()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    struct Expect {
        const char* sql;
        QVariant value;
    };
    // Each query reads the single row from fillUpgradeRows. Values are compared as strings, so the
    // integer 0 and the text "0" match, and "" means an empty text was filled in.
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
        // A null QVariant also reads as "" through toString, so this check is what tells an empty
        // filled value from a column left NULL.
        EXPECT_FALSE(v.isNull()) << e.sql;
        EXPECT_EQ(v.toString(), e.value.toString()) << e.sql;
    }
    // Matches kStepWidths: steps 3 and 13 take blz from 10 to 15, konto from 20 to 40, and spielnr
    // and cl_intnr from 10 to 20.
    EXPECT_EQ(widthOf("spieler", "spielnr"), 20);
    EXPECT_EQ(widthOf("spieler", "cl_intnr"), 20);
    EXPECT_EQ(widthOf("name", "blz"), 15);
    EXPECT_EQ(widthOf("name", "konto"), 40);
    // A widened column takes what it was widened for.
    db().exec("UPDATE spieler SET spielnr = :s", {{":s", "12345678901234567890"}});

    // A second call finds nothing left to do and returns an empty list.
    EXPECT_TRUE(Tabellen_Aenderung(db()).isEmpty());
}

TEST_P(UpgradeTest, PlayerNumberAlreadyWideIsLeftAsItIs) {
    // The schema's definition of spielnr already carries the new width, so applying it here widens
    // the column before the upgrade runs.
    const ColumnDef wide = *Schema::table("spieler")->column("spielnr");
    {
        Transaction tx(db());
        db().dialect().alterColumnType(db(), "spieler", wide);
        tx.commit();
    }
    const QList<int> ran = Tabellen_Aenderung(db());
    // Step 13 is skipped as a whole because spielnr is already wide, so the other 13 steps run and
    // cl_intnr, which step 13 would also widen, keeps width 10.
    EXPECT_FALSE(ran.contains(13));
    EXPECT_EQ(ran.size(), 13);
    EXPECT_EQ(widthOf("spieler", "cl_intnr"), 10);
}

// The command line prints the steps it ran, and nothing the second time.
TEST_P(UpgradeTest, CliPrintsStepNumbers) {
    // The URL is read before close(), and the test's own connection is closed so that only the
    // child process works on the database.
    const QString target = legacy->url();
    db().close();
    QProcess p;
    p.start(binDir() + "/ralivo-cli", {"upgrade", target});
    // Waits at most 60 seconds; ASSERT ends the test if the process has not finished by then.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // One step number per line, in the order the steps ran.
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n"));
    p.start(binDir() + "/ralivo-cli", {"upgrade", target});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
}

namespace {

// What each upgrade step adds or widens, written out independently of the schema source:
// the column, a value an earlier upgrade may have left there (it must stay) and the
// value the step fills in. bhz/fbhz get no value of their own and read as 0.
struct StepColumn {
    int step;
    const char* table;
    const char* column;
    // Written by makeOlder into columns of steps before the starting one, so the test can see that
    // the upgrade leaves them alone.
    QVariant kept;
    // For verein_lg this equals the verein value from fillUpgradeRows, so the step copies the club
    // name instead of writing a constant.
    QVariant filled;
};
// Step 13 has no entry here because it only widens columns; step 3 both adds columns here and
// widens columns in kStepWidths.
const StepColumn kStepColumns[] = {
    {1, "zd_tische", "ti_sperre", 7, 0},
    {2, "konkurrenz", "geschlecht", 1, 0},
    {2, "konkurrenz", "b_stichtag", "01.01.2000", ""},
    {2, "konkurrenz", "e_stichtag", "31.12.2010", ""},
    {2, "konkurrenz", "b_ttr", 1000, 0},
    {2, "konkurrenz", "e_ttr", 1500, 0},
    {3, "qz_user", "tcp_server", 1, 0},
    {3, "qz_user", "tcp_port", 4711, 51120},
    {4, "sb_tabellen", "bhz", 3, 0},
    {4, "sb_tabellen", "fbhz", 4, 0},
    {5, "sb_ergebnisse", "speak", 1, 0},
    {6, "al_conf", "al_anw", 1, 0},
    {7, "al_systemfeld", "ab_platz", 3, 1},
    {8, "zd_hallenaufbau", "ha_url", "http://halle", ""},
    {9, "zd_tische", "ti_srz", 1, 0},
    {9, "zd_tische", "ti_srz_user", "srz", ""},
    {9, "zd_tische", "ti_srz_status", "frei", ""},
    {10, "sb_jobsteuerung", "satzerg", "11:9", ""},
    {11, "verein", "verein_lg", "Langname", "TTC Grün-Weiß"},
    {12, "spieler", "turlz", "LZ", ""},
    {14, "turniere", "tn_mkl", 1, 0},
};

// Columns a step widens, with their width before it.
struct StepWidth {
    int step;
    const char* table;
    const char* column;
    // Width the column had before the step; makeOlder narrows it back to this.
    int before;
};
const StepWidth kStepWidths[] = {
    {3, "name", "blz", 10},
    {3, "name", "konto", 20},
    {13, "spieler", "spielnr", 10},
    {13, "spieler", "cl_intnr", 10},
};

// Gives the first column the schema marks as key, or an empty string when the table has none.
QString keyOf(const QString& table) {
    const TableDef* t = Schema::table(table);
    for (const ColumnDef& c : t->columns)
        if (c.key)
            return c.name;
    return {};
}

// Reads the column from the row whose key is 1, the key every row from fillUpgradeRows uses; all
// names are quoted through the dialect.
QVariant valueOf(Db& db, const QString& table, const QString& column) {
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                         .arg(Dialect::quote(column), Dialect::quote(table), Dialect::quote(keyOf(table))));
}

// The database as it was before step `first`: the later steps' columns dropped, the
// later widenings undone, the earlier columns holding values of their own.
void makeOlder(Db& db, int first) {
    // Example with first = 3: ti_sperre and the konkurrenz columns of steps 1 and 2 get their kept
    // values, and every column from step 3 on is dropped.
    for (const StepColumn& c : kStepColumns) {
        if (c.step < first)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = :v")
                        .arg(Dialect::quote(c.table), Dialect::quote(c.column)),
                    {{QStringLiteral(":v"), c.kept}});
        else
            db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(Dialect::quote(c.table), Dialect::quote(c.column)));
    }
    // With first = 3, all four widenings are undone; with first = 14, none is, because step 13 has
    // already run.
    for (const StepWidth& w : kStepWidths) {
        if (w.step < first)
            continue;
        // The schema's full definition is copied and only its width changed, so type, default and
        // key still match what the upgrade expects.
        ColumnDef narrow = *Schema::table(w.table)->column(w.column);
        narrow.width = w.before;
        Transaction tx(db);
        db.dialect().alterColumnType(db, w.table, narrow);
        tx.commit();
    }
}

// Tables, columns (type, width, default, key) and indexes, sorted: column order may
// differ, since an added column comes last.
QStringList schemaOf(Db& db) {
    QStringList out;
    // Every row as "field|field|…", prefixed with the table where the query leaves it out.
    auto collect = [&out, &db](const QString& sql, int fields, const QString& table = {}) {
        Query q = db.prepare(sql);
        if (!table.isEmpty())
            q.bind(":t", table);
        q.exec();
        while (q.next()) {
            QStringList row = table.isEmpty() ? QStringList{} : QStringList{table};
            for (int i = 0; i < fields; ++i)
                row << q.toString(i);
            out << row.join('|');
        }
    };
    // NULL lengths and defaults are turned into 0 and '' so both sides of a comparison print the
    // same text.
    if (db.dialect().isPostgres()) {
        collect("SELECT table_name, column_name, data_type, COALESCE(character_maximum_length, 0), "
                "COALESCE(column_default, ''), is_nullable FROM information_schema.columns "
                "WHERE table_schema = current_schema()",
                6);
        collect("SELECT tablename, indexname FROM pg_indexes WHERE schemaname = current_schema()", 2);
    } else {
        for (const QString& table : db.dialect().tableNames(db))
            collect("SELECT name, type, COALESCE(dflt_value, ''), pk FROM pragma_table_info(:t)", 4, table);
        collect("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'", 2);
    }
    // Sorting makes the comparison ignore column order, which differs because an added column
    // comes last.
    out.sort();
    return out;
}

// Lines only one side has, marked "-" (missing) and "+" (extra); empty when equal.
std::string differences(const QStringList& have, const QStringList& want) {
    // Only presence is checked, not counts: a line found once on one side and twice on the other
    // gives no output.
    QStringList out;
    for (const QString& line : want)
        if (!have.contains(line))
            out << "- " + line;
    for (const QString& line : have)
        if (!want.contains(line))
            out << "+ " + line;
    return out.join('\n').toStdString();
}

// Its database is not changed by makeOlder, so its schema serves as the target shape.
class UpgradeFromStepTest : public BackendTest {};
RALIVO_BACKENDS(UpgradeFromStepTest);

} // namespace

// From each starting step exactly the remaining steps run, earlier columns keep their
// values, and the result has the shape of a new database.
TEST_P(UpgradeFromStepTest, RemainingStepsRunAndReachTheNewSchema) {
    const QStringList fresh = schemaOf(db());
    // Each pass builds its own database in the state before step first, so the passes do not
    // affect one another.
    for (int first = 1; first <= 14; ++first) {
        SCOPED_TRACE("before step " + std::to_string(first));
        TestDatabase older(GetParam());
        Db& odb = older.db();
        fillUpgradeRows(odb);
        makeOlder(odb, first);
        // Guards the comparison below: makeOlder must have changed the schema, and it always drops
        // at least step 14's tn_mkl.
        ASSERT_NE(differences(schemaOf(odb), fresh), "");

        // Example: first = 13 expects {13, 14}.
        QList<int> remaining;
        for (int s = first; s <= 14; ++s)
            remaining << s;
        EXPECT_EQ(Tabellen_Aenderung(odb), remaining);
        EXPECT_EQ(differences(schemaOf(odb), fresh), "");
        for (const StepColumn& c : kStepColumns) {
            // Columns of earlier steps must keep what makeOlder wrote; columns added by the
            // upgrade hold the step's filled value.
            const QVariant want = c.step < first ? c.kept : c.filled;
            EXPECT_EQ(valueOf(odb, c.table, c.column).toString(), want.toString())
                << c.table << "." << c.column;
        }
        // Rows must survive the widening whether it happened in this upgrade or before it.
        EXPECT_EQ(valueOf(odb, "spieler", "spielnr").toString(), "1234567890");
        EXPECT_EQ(valueOf(odb, "name", "konto").toString(), "DE1234");

        EXPECT_TRUE(Tabellen_Aenderung(odb).isEmpty());
    }
}
