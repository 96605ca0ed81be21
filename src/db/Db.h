#pragma once

#include "db/DbDescriptor.h"
#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace ralivo {

class Dialect;

using Binds = std::vector<std::pair<QString, QVariant>>;

// A prepared statement that throws DbError instead of returning false.
class Query {
  public:
    Query(QSqlDatabase& db, const QString& sql);

    // A null QString is bound as '' (Qt would bind NULL): text columns hold '' for "nothing".
    // An invalid QVariant still binds NULL.
    Query& bind(const QString& placeholder, const QVariant& value);
    Query& bind(int position, const QVariant& value);
    Query& bind(const Binds& binds);
    Query& exec();

    bool next() { return m_q.next(); }
    QVariant value(int i) const { return m_q.value(i); }
    QVariant value(const QString& name) const { return m_q.value(name); }
    int toInt(int i) const { return m_q.value(i).toInt(); }
    QString toString(int i) const { return m_q.value(i).toString(); }
    int numRowsAffected() const { return m_q.numRowsAffected(); }
    void finish() { m_q.finish(); }
    QSqlQuery& raw() { return m_q; }

  private:
    QSqlQuery m_q;
    QString m_sql;
};

// The one connection of a process (or of a worker thread).
class Db {
  public:
    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Throws DbError when the database cannot be opened.
    void open(const DbDescriptor& descriptor);
    void close();
    bool isOpen() const;

    const DbDescriptor& descriptor() const { return m_descriptor; }
    bool isPostgres() const { return m_descriptor.isPostgres(); }
    const Dialect& dialect() const { return *m_dialect; }
    QSqlDatabase& handle() { return m_db; }

    Query prepare(const QString& sql) { return Query(m_db, sql); }
    void exec(const QString& sql, const Binds& binds = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Binds& binds = {});
    int count(const QString& sql, const Binds& binds = {});

    bool inTransaction() const { return m_depth > 0; }

    // Identifiers cannot be bound; the few that the program passes around as text
    // (table and column names) must look like one.
    static bool isIdentifier(const QString& name);
    static void requireIdentifier(const QString& name);

  private:
    friend class Transaction;
    void begin();
    void commit();
    void rollback();

    QSqlDatabase m_db;
    QString m_connectionName;
    DbDescriptor m_descriptor;
    std::unique_ptr<Dialect> m_dialect;
    int m_depth = 0;
};

// Test seam: a fault injected after the n-th statement that runs inside a transaction on
// this thread (BEGIN and the final COMMIT not counted), to show that a change happens whole
// or not at all. Off (0) in the program.
class Fehlerprobe {
  public:
    static void nachAnweisung(int n);
    static bool ausgeloest();
};

// Guard of a write transaction: rolls back unless committed. Nested guards become
// savepoints, so a service may call another one that opens its own guard.
// On SQLite the outermost guard takes the write lock at once (BEGIN IMMEDIATE), so a
// key computed inside it stays free until commit.
class Transaction {
  public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

  private:
    Db& m_db;
    bool m_done = false;
};

} // namespace ralivo
