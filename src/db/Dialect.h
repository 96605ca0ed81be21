#pragma once

#include "db/Schema.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace ralivo {

class Db;

struct ColumnInfo {
    QString name;
    QString declaredType; // as the engine reports it
    int width = 0;        // text width, 0 when unbounded or not text
};

// Everything SQLite and PostgreSQL do differently, and nowhere else.
class Dialect {
  public:
    virtual ~Dialect() = default;
    virtual bool isPostgres() const = 0;

    // SQL type of a column in CREATE/ALTER statements.
    virtual QString typeName(const ColumnDef& c, bool legacy = false) const;
    QString columnDefinition(const ColumnDef& c, bool legacy = false) const;
    QString createTable(const TableDef& t, bool legacy = false) const;
    QStringList createIndexes(const TableDef& t) const;
    // CREATE UNIQUE INDEX IF NOT EXISTS for one column of TableDef::unique.
    QString createUniqueIndex(const TableDef& t, const QString& column) const;

    // SQL expression turning a decimal text ("12,50") into a number; empty gives 0.
    virtual QString decimalToNumber(const QString& expr) const = 0;
    // expr ordered as German names sort (see core/NameOrder.h), for an ORDER BY.
    virtual QString orderByName(const QString& expr) const = 0;
    // The LIKE operator that ignores case: SQLite's LIKE folds only A-Z, PostgreSQL's ILIKE
    // every letter.
    virtual QString likeIgnoringCase() const = 0;

    virtual std::vector<ColumnInfo> columns(Db& db, const QString& table) const = 0;
    virtual bool tableExists(Db& db, const QString& table) const = 0;
    virtual bool indexExists(Db& db, const QString& index) const = 0;
    virtual QStringList tableNames(Db& db) const = 0;
    virtual void addColumn(Db& db, const QString& table, const ColumnDef& c) const;
    // Changes a column's declared type, keeping its data.
    virtual void alterColumnType(Db& db, const QString& table, const ColumnDef& c) const = 0;
    // Serialises key allocation for one table across processes; call inside a transaction.
    virtual void lockTableForKeys(Db& db, const QString& table) const = 0;
    // The one lock every game-operation write takes first (matches, tables, umpires and jobs
    // of all tournaments); call inside the transaction.
    virtual void lockGameOperation(Db& db) const = 0;

    // Rows per multi-row INSERT of the bulk inserter; columns tells how many values a row binds.
    virtual int rowsPerInsert(int columns) const = 0;

    static QString quote(const QString& identifier);
};

class SqliteDialect : public Dialect {
  public:
    bool isPostgres() const override { return false; }
    QString decimalToNumber(const QString& expr) const override;
    QString orderByName(const QString& expr) const override;
    QString likeIgnoringCase() const override { return QStringLiteral("LIKE"); }
    std::vector<ColumnInfo> columns(Db& db, const QString& table) const override;
    bool tableExists(Db& db, const QString& table) const override;
    bool indexExists(Db& db, const QString& index) const override;
    QStringList tableNames(Db& db) const override;
    void alterColumnType(Db& db, const QString& table, const ColumnDef& c) const override;
    void lockTableForKeys(Db&, const QString&) const override {} // BEGIN IMMEDIATE holds the write lock
    void lockGameOperation(Db&) const override {}
    int rowsPerInsert(int) const override { return 1; } // prepared single rows are cheap here
};

class PostgresDialect : public Dialect {
  public:
    static constexpr const char* kNameCollation = "de-DE-x-icu";

    // nameCollation: the ICU collation of the server, empty when it has none (the
    // database's own order then).
    explicit PostgresDialect(QString nameCollation = QString::fromLatin1(kNameCollation))
        : m_nameCollation(std::move(nameCollation)) {}
    bool isPostgres() const override { return true; }
    QString decimalToNumber(const QString& expr) const override;
    QString orderByName(const QString& expr) const override;
    QString likeIgnoringCase() const override { return QStringLiteral("ILIKE"); }
    std::vector<ColumnInfo> columns(Db& db, const QString& table) const override;
    bool tableExists(Db& db, const QString& table) const override;
    bool indexExists(Db& db, const QString& index) const override;
    QStringList tableNames(Db& db) const override;
    void alterColumnType(Db& db, const QString& table, const ColumnDef& c) const override;
    void lockTableForKeys(Db& db, const QString& table) const override;
    void lockGameOperation(Db& db) const override;
    // Every statement is a round trip; stay below the 65535 parameters of one statement.
    int rowsPerInsert(int columns) const override {
        return std::max(1, std::min(500, 65535 / std::max(columns, 1)));
    }

  private:
    QString m_nameCollation;
};

} // namespace ralivo
