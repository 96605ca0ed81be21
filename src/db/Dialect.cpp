/*
 * Turns the schema's table and column definitions into SQL text, and answers the questions whose
 * SQL differs between the two engines. The base class writes CREATE TABLE, CREATE INDEX and ADD
 * COLUMN statements from a TableDef, quoting every identifier through quote. The SQLite and
 * PostgreSQL classes read their own catalogs, convert decimal texts, change column types and take
 * locks across processes. Lookups of a table by name lower-case it first, so callers may pass any
 * case.
 */
#include "db/Dialect.h"

#include "db/Db.h"
#include "db/SqliteCollation.h"

#include <QRegularExpression>

namespace ralivo {

namespace {
// Reads the first whole number in brackets of a declared type. "VARCHAR(80)" gives 80 and "TEXT"
// gives 0. "DECIMAL(10,2)" also gives 0, since the digits must be followed by the closing bracket.
int widthOf(const QString& declaredType) {
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = re.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Stable across processes and runs (qHash is seeded), so every workstation
// takes the same advisory lock for a table.
qint64 lockKey(const QString& table) {
    // 32-bit FNV-1a over the lower-cased name, so "Spieler" and "spieler" share one lock. The
    // multiplication wraps modulo 2^32, as quint32 arithmetic does.
    quint32 h = 2166136261u;
    for (const QChar ch : table.toLower()) {
        h ^= ch.unicode();
        h *= 16777619u;
    }
    // The prefix has its low 32 bits clear, so adding the hash only fills those bits. Two names
    // with the same hash share one lock, which serialises more but never less.
    return 0x524C5600000000LL + h; // "RLV" prefix keeps clear of other users of advisory locks
}
} // namespace

// The name goes through Db::requireIdentifier before it is wrapped in double quotes, the
// identifier quoting both engines accept.
QString Dialect::quote(const QString& identifier) {
    Db::requireIdentifier(identifier);
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// A text column uses the legacy width only when legacy is asked for and a legacy width is set.
// konto, declared with width 40 and widened from 20, gives VARCHAR(20) in a legacy table and
// VARCHAR(40) otherwise. Width 0 gives a plain VARCHAR.
QString Dialect::typeName(const ColumnDef& c, bool legacy) const {
    switch (c.type) {
    case ColumnDef::Type::Integer:
        return QStringLiteral("INTEGER");
    case ColumnDef::Type::Memo:
        return QStringLiteral("TEXT");
    case ColumnDef::Type::Text: {
        const int w = (legacy && c.legacyWidth > 0) ? c.legacyWidth : c.width;
        return w > 0 ? QStringLiteral("VARCHAR(%1)").arg(w) : QStringLiteral("VARCHAR");
    }
    }
    // Reached only for a type value outside the three cases above.
    return QStringLiteral("TEXT");
}

// The default is pasted in as SQL text, not bound, so it must already be a literal such as 0 or
// ''. The legacy flag changes only the type's width.
QString Dialect::columnDefinition(const ColumnDef& c, bool legacy) const {
    QString s = quote(c.name) + QLatin1Char(' ') + typeName(c, legacy);
    if (c.key)
        s += QStringLiteral(" PRIMARY KEY");
    if (!c.defaultValue.isEmpty())
        s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    return s;
}

// With legacy set, columns with a positive upgradeStep are left out, giving the table as it was
// before those numbered steps. Silent columns (step -1) and base columns (step 0) stay in.
QString Dialect::createTable(const TableDef& t, bool legacy) const {
    QStringList cols;
    for (const ColumnDef& c : t.columns) {
        if (legacy && c.upgradeStep > 0)
            continue;
        cols << columnDefinition(c, legacy);
    }
    return QStringLiteral("CREATE TABLE ") + quote(t.name) + QStringLiteral(" (") +
           cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Plain indexes are named ix_<table>_<column>, e.g. ix_verein_g_id. They carry no IF NOT EXISTS,
// unlike the unique indexes appended after them.
QStringList Dialect::createIndexes(const TableDef& t) const {
    QStringList out;
    for (const QString& col : t.indexed)
        out << QStringLiteral("CREATE INDEX ") + quote(QStringLiteral("ix_%1_%2").arg(t.name, col)) +
                   QStringLiteral(" ON ") + quote(t.name) + QStringLiteral(" (") + quote(col) +
                   QLatin1Char(')');
    for (const QString& col : t.unique)
        out << createUniqueIndex(t, col);
    return out;
}

// Named ux_<table>_<column>, e.g. ux_sb_tischbelegung_ts_id. IF NOT EXISTS lets the statement run
// again on a database that already has the index.
QString Dialect::createUniqueIndex(const TableDef& t, const QString& column) const {
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") +
           quote(QStringLiteral("ux_%1_%2").arg(t.name, column)) + QStringLiteral(" ON ") + quote(t.name) +
           QStringLiteral(" (") + quote(column) + QLatin1Char(')');
}

// Uses the current width, never the legacy one, so a column added later gets its present
// declaration.
void Dialect::addColumn(Db& db, const QString& table, const ColumnDef& c) const {
    db.exec(QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" ADD COLUMN ") +
            columnDefinition(c));
}

// ---- SQLite ----

QString SqliteDialect::decimalToNumber(const QString& expr) const {
    // NULL becomes '' and a comma becomes a point before the cast. "12,50" gives 12.5; NULL or ''
    // gives 0.0.
    return QStringLiteral("CAST(REPLACE(COALESCE(%1, ''), ',', '.') AS REAL)").arg(expr);
}

// SQLite refuses the statement when the collation named by kSqliteNameCollation is not registered
// on the connection.
QString SqliteDialect::orderByName(const QString& expr) const {
    return expr + QStringLiteral(" COLLATE ") + kSqliteNameCollation;
}

std::vector<ColumnInfo> SqliteDialect::columns(Db& db, const QString& table) const {
    std::vector<ColumnInfo> out;
    Query q = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(:t) ORDER BY cid"));
    q.bind(QStringLiteral(":t"), table.toLower()).exec();
    while (q.next())
        out.push_back({q.toString(0), q.toString(1), widthOf(q.toString(1))});
    return out;
}

// Compares lower(name), so a table stored as "Turniere" also counts.
bool SqliteDialect::tableExists(Db& db, const QString& table) const {
    return db.count(
               QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = :t"),
               {{QStringLiteral(":t"), table.toLower()}}) > 0;
}

// Unlike tableExists, compares the index name exactly as given.
bool SqliteDialect::indexExists(Db& db, const QString& index) const {
    return db.count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :i"),
                    {{QStringLiteral(":i"), index}}) > 0;
}

// Names as stored, sorted, leaving out SQLite's internal tables.
QStringList SqliteDialect::tableNames(Db& db) const {
    QStringList out;
    Query q = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    q.exec();
    while (q.next())
        out << q.toString(0);
    return out;
}

// SQLite cannot change a column's type in place: the table is rebuilt with the same
// columns, the rows copied and the indexes made again. The caller's transaction
// keeps it whole.
void SqliteDialect::alterColumnType(Db& db, const QString& table, const ColumnDef& c) const {
    // The table name is lower-cased and checked before any statement runs.
    const QString t = table.toLower();
    Db::requireIdentifier(t);
    struct Col {
        QString name, type, dflt;
        bool pk;
    };
    std::vector<Col> cols;
    {
        Query q = db.prepare(
            QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(:t) ORDER BY cid"));
        q.bind(QStringLiteral(":t"), t).exec();
        // dflt_value is read through value(), so a missing default becomes an empty string and is
        // left out of the new definition.
        while (q.next())
            cols.push_back({q.toString(0), q.toString(1), q.value(2).toString(), q.toInt(3) > 0});
    }
    QStringList indexSql;
    {
        // The index SQL is saved before the DROP, because dropping the table removes its indexes
        // from sqlite_master. Automatic indexes have NULL sql and are left to the constraints of
        // the rebuilt table.
        Query q = db.prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :t AND sql IS NOT NULL"));
        q.bind(QStringLiteral(":t"), t).exec();
        while (q.next())
            indexSql << q.toString(0);
    }
    QStringList defs, names;
    for (const Col& col : cols) {
        QString type = col.type;
        // Only the column matching c.name, ignoring case, gets the new type from typeName at its
        // current width. Every other column keeps its declared type text.
        if (col.name.compare(c.name, Qt::CaseInsensitive) == 0)
            type = typeName(c);
        QString d = quote(col.name) + QLatin1Char(' ') + type;
        if (col.pk)
            d += QStringLiteral(" PRIMARY KEY");
        if (!col.dflt.isEmpty())
            d += QStringLiteral(" DEFAULT ") + col.dflt;
        defs << d;
        names << quote(col.name);
    }
    // The copy is built beside the old table, e.g. spieler_rlv_neu for spieler.
    const QString tmp = t + QStringLiteral("_rlv_neu");
    db.exec(QStringLiteral("CREATE TABLE ") + quote(tmp) + QStringLiteral(" (") +
            defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The same explicit column list on both sides copies each value into the column of the same
    // name.
    db.exec(QStringLiteral("INSERT INTO ") + quote(tmp) + QStringLiteral(" (") +
            names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
            names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quote(t));
    // Drop, then rename: the new table takes the old name, and the saved index statements then
    // recreate the indexes on it.
    db.exec(QStringLiteral("DROP TABLE ") + quote(t));
    db.exec(QStringLiteral("ALTER TABLE ") + quote(tmp) + QStringLiteral(" RENAME TO ") + quote(t));
    for (const QString& sql : indexSql)
        db.exec(sql);
}

// ---- PostgreSQL ----

QString PostgresDialect::decimalToNumber(const QString& expr) const {
    // The comma becomes a point, blanks are trimmed, and an empty text turns into NULL. Like a
    // NULL input, that ends as 0: "12,50" gives 12.50 and " " gives 0.
    return QStringLiteral("COALESCE(CAST(NULLIF(TRIM(REPLACE(%1, ',', '.')), '') AS NUMERIC), 0)").arg(expr);
}

// The collation name is put in double quotes under pg_catalog, the schema that holds the server's
// collations.
QString PostgresDialect::orderByName(const QString& expr) const {
    // The name is one of the program's own, looked up in pg_collation; no user text.
    return m_nameCollation.isEmpty()
               ? expr
               : expr + QStringLiteral(" COLLATE pg_catalog.\"%1\"").arg(m_nameCollation);
}

// character_maximum_length is NULL for columns that are not text or have no bound; COALESCE makes
// it the 0 that ColumnInfo expects. Only the current schema is searched.
std::vector<ColumnInfo> PostgresDialect::columns(Db& db, const QString& table) const {
    std::vector<ColumnInfo> out;
    Query q = db.prepare(QStringLiteral(
        "SELECT column_name, data_type, COALESCE(character_maximum_length, 0) FROM "
        "information_schema.columns "
        "WHERE table_schema = current_schema() AND table_name = :t ORDER BY ordinal_position"));
    q.bind(QStringLiteral(":t"), table.toLower()).exec();
    while (q.next())
        out.push_back({q.toString(0), q.toString(1), q.toInt(2)});
    return out;
}

// Compares against the lower-cased name and only within the current schema, so a table of the same
// name in another schema does not count.
bool PostgresDialect::tableExists(Db& db, const QString& table) const {
    return db.count(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                   "WHERE table_schema = current_schema() AND table_name = :t"),
                    {{QStringLiteral(":t"), table.toLower()}}) > 0;
}

// Compares the index name exactly, in the current schema only.
bool PostgresDialect::indexExists(Db& db, const QString& index) const {
    return db.count(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                   "AND indexname = :i"),
                    {{QStringLiteral(":i"), index}}) > 0;
}

// information_schema.tables lists views as well as tables, sorted by name.
QStringList PostgresDialect::tableNames(Db& db) const {
    QStringList out;
    Query q = db.prepare(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                        "WHERE table_schema = current_schema() ORDER BY table_name"));
    q.exec();
    while (q.next())
        out << q.toString(0);
    return out;
}

// PostgreSQL changes the type in place and converts the stored values. The table name is
// lower-cased before quoting.
void PostgresDialect::alterColumnType(Db& db, const QString& table, const ColumnDef& c) const {
    db.exec(QStringLiteral("ALTER TABLE ") + quote(table.toLower()) + QStringLiteral(" ALTER COLUMN ") +
            quote(c.name) + QStringLiteral(" TYPE ") + typeName(c));
}

// pg_advisory_xact_lock waits until no other session holds the key, then keeps it until this
// transaction ends. That is why there is no unlock call.
void PostgresDialect::lockTableForKeys(Db& db, const QString& table) const {
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(:k)"), {{QStringLiteral(":k"), lockKey(table)}});
}

// The key is lockKey of a constant text, so every caller in any process blocks on the same lock
// until the holder's transaction ends.
void PostgresDialect::lockGameOperation(Db& db) const {
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(:k)"),
            {{QStringLiteral(":k"), lockKey(QStringLiteral("rlv spielbetrieb"))}});
}

} // namespace ralivo
