/*
 * Wraps a Qt SQL connection so that failures throw DbError, and sets the connection up for SQLite
 * or PostgreSQL on open. Each Db registers its own uniquely named connection, and Query prepares
 * and binds on it, turning null strings into '' before binding. Transaction guards call begin,
 * commit and rollback, which count depth in m_depth and map nested levels to savepoints. A
 * thread-local count of open transactions lets Fehlerprobe throw after a chosen statement inside
 * one.
 */
#include "db/Db.h"

#include "db/Dialect.h"
#include "db/SqliteCollation.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStorageInfo>

namespace ralivo {

namespace {
// Numbers the connection names, so each Db, on any thread, gets its own registration.
QAtomicInteger<int> g_connectionCounter;

// The driver's own words for the user. PostgreSQL quotes the statement around the error
// position ("LINE 1: …" and a caret line, "QUERY:", "CONTEXT:"); that part belongs in the
// log only, so it is left out, and so is its severity prefix.
QString errorText(const QSqlError& e) {
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    static const QRegularExpression lineRef(QStringLiteral("^LINE \\d+:"));
    QStringList kept;
    bool caretNext = false;
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        // Only the line right after a "LINE n:" line is dropped, and only when it holds the caret
        // alone.
        if (caretNext) {
            caretNext = false;
            if (line.trimmed() == QLatin1String("^"))
                continue;
        }
        if (lineRef.match(line).hasMatch()) {
            caretNext = true;
            continue;
        }
        if (line.startsWith(QLatin1String("QUERY:")) || line.startsWith(QLatin1String("CONTEXT:")))
            continue;
        kept << line;
    }
    t = kept.join(QLatin1Char('\n')).trimmed();
    for (const char* severity : {"ERROR:", "FATAL:"})
        if (t.startsWith(QLatin1String(severity)))
            return t.mid(int(qstrlen(severity))).trimmed();
    return t;
}

QVariant bindable(const QVariant& v) {
    // Only a null string changes; an empty string and other types pass through.
    if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
        return QString(QLatin1String(""));
    return v;
}

// A rollback journal is the safe choice on a network folder, WAL on a local disk.
bool onNetworkFolder(const QString& path) {
    const QByteArray fs = QStorageInfo(QFileInfo(path).absolutePath()).fileSystemType().toLower();
    return fs.startsWith("nfs") || fs.startsWith("cifs") || fs.startsWith("smb") || fs.contains("sshfs") ||
           fs == "9p";
}

// The server's ICU collation for German names; a server built without ICU has none, and
// its lists then keep the database's own order rather than failing.
QString serverNameCollation(Db& db) {
    // The first name the server lists wins; each name is looked up with a bound value.
    for (const char* name : {PostgresDialect::kNameCollation, "de-x-icu"})
        if (db.count(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_collation WHERE collname = :n"),
                     {{QStringLiteral(":n"), QString::fromLatin1(name)}}) > 0)
            return QString::fromLatin1(name);
    qCWarning(lcSql) << "Der PostgreSQL-Server kennt keine ICU-Sortierung für Deutsch; Namen werden in der "
                        "Ordnung der Datenbank sortiert.";
    return {};
}
} // namespace

Query::Query(QSqlDatabase& db, const QString& sql) : m_q(db), m_sql(sql) {
    // Preparation errors throw at once and carry the statement text.
    if (!m_q.prepare(sql))
        throw DbError(errorText(m_q.lastError()), sql);
}

Query& Query::bind(const QString& placeholder, const QVariant& value) {
    m_q.bindValue(placeholder, bindable(value));
    return *this;
}

Query& Query::bind(int position, const QVariant& value) {
    m_q.bindValue(position, bindable(value));
    return *this;
}

Query& Query::bind(const Binds& binds) {
    for (const auto& [name, value] : binds)
        m_q.bindValue(name, bindable(value));
    return *this;
}

namespace {
thread_local int t_offeneTransaktionen = 0;
thread_local int t_fehlerNach = 0;
thread_local bool t_ausgeloest = false;

void anweisungGelaufen(const QString& sql) {
    // Counts only while a transaction is open. At n = 2 the second such statement has already run
    // when it throws, and the rollback undoes it.
    if (t_fehlerNach > 0 && t_offeneTransaktionen > 0 && --t_fehlerNach == 0) {
        t_ausgeloest = true;
        throw DbError(QStringLiteral("Eingestreuter Fehler"), sql);
    }
}
} // namespace

void Fehlerprobe::nachAnweisung(int n) {
    t_fehlerNach = n;
    t_ausgeloest = false;
}

bool Fehlerprobe::ausgeloest() {
    return t_ausgeloest;
}

Query& Query::exec() {
    if (!m_q.exec())
        throw DbError(errorText(m_q.lastError()), m_sql);
    // Called only after a successful exec, so a failed statement is not counted.
    anweisungGelaufen(m_sql);
    return *this;
}

Db::Db() = default;

Db::~Db() {
    close();
}

void Db::open(const DbDescriptor& descriptor) {
    // Reopening first releases the old connection and rolls back any open transaction.
    close();
    m_descriptor = descriptor;
    m_connectionName = QStringLiteral("ralivo_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    if (descriptor.isPostgres()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        m_db.setHostName(descriptor.host);
        m_db.setPort(descriptor.port);
        m_db.setDatabaseName(descriptor.database);
        m_db.setUserName(descriptor.user);
        // No password here: libpq reads PGPASSWORD or ~/.pgpass itself.
        m_dialect = std::make_unique<PostgresDialect>();
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(descriptor.path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        m_dialect = std::make_unique<SqliteDialect>();
    }
    if (!m_db.open()) {
        QString text = errorText(m_db.lastError());
        if (text.isEmpty())
            text = QStringLiteral("Verbindung fehlgeschlagen");
        qCWarning(lcSql).noquote() << "Verbindung zu" << descriptor.display() << "fehlgeschlagen:" << text;
        if (descriptor.passwordInUrl)
            text +=
                QStringLiteral("\nEin Kennwort in der Adresse wird nicht verwendet; es kommt aus PGPASSWORD "
                               "oder ~/.pgpass.");
        // Removes the failed registration, so the next open starts clean.
        close();
        throw DbError(text);
    }
    if (!descriptor.isPostgres()) {
        try {
            registerNameCollation(m_db);
        } catch (...) {
            close();
            throw;
        }
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        exec(QStringLiteral("PRAGMA busy_timeout = 30000"));
        if (onNetworkFolder(descriptor.path)) {
            exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        } else {
            exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        }
    } else {
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
        if (!descriptor.schema.isEmpty()) {
            // The schema goes into the SQL as text, since a name cannot be bound, so it must pass
            // the identifier check first.
            requireIdentifier(descriptor.schema);
            exec(QStringLiteral("SET search_path TO \"%1\"").arg(descriptor.schema));
        }
        m_dialect = std::make_unique<PostgresDialect>(serverNameCollation(*this));
    }
}

void Db::close() {
    if (m_connectionName.isEmpty())
        return;
    if (m_db.isOpen()) {
        while (m_depth > 0) {
            // Setting the depth to 1 makes rollback issue a full ROLLBACK rather than undo one
            // savepoint, so the loop ends after one pass.
            m_depth = 1;
            rollback();
        }
        m_db.close();
    }
    // No QSqlDatabase copy may still hold the connection when removeDatabase runs.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_depth = 0;
}

bool Db::isOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

void Db::exec(const QString& sql, const Binds& binds) {
    if (!binds.empty()) {
        prepare(sql).bind(binds).exec();
        return;
    }
    // Statements without values run directly: PostgreSQL cannot prepare SET, BEGIN or DDL.
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()), sql);
    anweisungGelaufen(sql);
}

QVariant Db::scalar(const QString& sql, const Binds& binds) {
    Query q = prepare(sql);
    q.bind(binds).exec();
    if (!q.next())
        return {};
    return q.value(0);
}

int Db::count(const QString& sql, const Binds& binds) {
    return scalar(sql, binds).toInt();
}

bool Db::isIdentifier(const QString& name) {
    // A letter or underscore, then at most 62 more: 63 characters in all.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

void Db::requireIdentifier(const QString& name) {
    if (!isIdentifier(name))
        throw DbError(QStringLiteral("Ungültiger Name: ") + name);
}

void Db::begin() {
    if (m_depth == 0) {
        exec(isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        ++t_offeneTransaktionen;
    } else {
        // The savepoint takes the depth before this level: the second guard opens rlv_sp1, the
        // third rlv_sp2.
        exec(QStringLiteral("SAVEPOINT rlv_sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Db::commit() {
    if (m_depth <= 0)
        return;
    if (m_depth == 1) {
        // Lowered before COMMIT, so the fault seam does not count the COMMIT. It is restored if
        // COMMIT fails, and m_depth then stays as it was.
        --t_offeneTransaktionen;
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            ++t_offeneTransaktionen;
            throw;
        }
    } else
        exec(QStringLiteral("RELEASE SAVEPOINT rlv_sp%1").arg(m_depth - 1));
    --m_depth;
}

void Db::rollback() {
    if (m_depth <= 0)
        return;
    // Lowered first, so depth 1 reaches 0 and ends the whole transaction, while a deeper level
    // names its own savepoint.
    --m_depth;
    // A rollback must not throw: it runs from destructors during unwinding.
    QSqlQuery q(m_db);
    if (m_depth == 0) {
        --t_offeneTransaktionen;
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT rlv_sp%1").arg(m_depth));
        // ROLLBACK TO keeps the savepoint open; the release removes it, so a later begin at this
        // depth can reuse the name.
        q.exec(QStringLiteral("RELEASE SAVEPOINT rlv_sp%1").arg(m_depth));
    }
}

Transaction::Transaction(Db& db) : m_db(db) {
    m_db.begin();
}

Transaction::~Transaction() {
    // Also reached after a failed commit, since m_done is set only once Db::commit returns.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit() {
    if (m_done)
        return;
    m_db.commit();
    m_done = true;
}

} // namespace ralivo
