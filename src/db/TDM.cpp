/*
 * Hands out keys, checks whether values are still referenced and counts entries, all through the
 * shared Db and Prompt. naechster is the core: it checks the names against Schema, insists on a
 * running transaction, locks the table through the dialect and reads MAX(column) + 1. max_ID_table
 * and neuerSchluessel apply a ceiling to that value. frei makes the same check in a WriteScope
 * that is never committed, so the lock ends with the rollback, and any ceiling message is shown
 * after it.
 */
#include "db/TDM.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/WriteScope.h"

namespace ralivo {

namespace {
// Table and column names are spliced into SQL text (quoted, not bound), so only names Schema knows
// are accepted; any other throws DbError.
void requireSchemaColumn(const QString& table, const QString& column) {
    if (!Schema::hasColumn(table, column))
        throw DbError(QStringLiteral("Unbekannte Spalte: ") + table + QLatin1Char('.') + column);
}

void ceilingMessage(Prompt& prompt, const QString& table) {
    prompt.warning(QStringLiteral("Max. Anzahl an ID für Tabelle:") + table + QStringLiteral(" erreicht!"));
}
} // namespace

TDM::TDM(WriteScope& scope) : m_db(scope.db()), m_prompt(scope.prompt()) {}

qint64 TDM::naechster(const QString& table, const QString& column) {
    requireSchemaColumn(table, column);
    // The lock and the MAX read must belong to the transaction that later inserts the row; outside
    // one, the key could be taken before it is used.
    if (!m_db.inTransaction())
        throw DbError(QStringLiteral("Schlüsselvergabe außerhalb einer Transaktion: ") + table);
    m_db.dialect().lockTableForKeys(m_db, table);
    const QVariant maxs = m_db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(Dialect::quote(column), Dialect::quote(table)));
    // MAX over an empty table is NULL, giving key 1; with a largest key of 41 the result is 42.
    return maxs.isNull() ? 1 : maxs.toLongLong() + 1;
}

std::optional<int> TDM::max_ID_table(const QString& table, const QString& column, int ceiling) {
    const qint64 next = naechster(table, column);
    // With ceiling 99: a largest key of 98 gives 99, which is still handed out; a largest key of
    // 99 gives 100, which shows the message and returns nullopt.
    if (next > ceiling) {
        ceilingMessage(m_prompt, table);
        return std::nullopt;
    }
    return static_cast<int>(next);
}

std::optional<int> TDM::neuerSchluessel(const QString& table, const QString& column, int ceiling) {
    const std::optional<int> id = max_ID_table(table, column, ceiling);
    // Also refuses a key equal to the ceiling, without a message: with ceiling 99 and largest key
    // 98, max_ID_table returns 99 and this returns nullopt.
    if (!id || *id >= ceiling)
        return std::nullopt;
    return id;
}

bool TDM::schluesselFrei(const QString& table, const QString& column, int ceiling) {
    return frei(table, column, ceiling, false);
}

bool TDM::neuerSchluesselFrei(const QString& table, const QString& column, int ceiling) {
    return frei(table, column, ceiling, true);
}

bool TDM::frei(const QString& table, const QString& column, int ceiling, bool deckeAusgenommen) {
    // commit() is never called, so the destructor rolls this transaction back, and only then
    // replays the buffered message.
    WriteScope blick(m_db, m_prompt); // only looks; never committed
    const qint64 next = naechster(table, column);
    if (next > ceiling) {
        ceilingMessage(blick.prompt(), table);
        return false;
    }
    // With deckeAusgenommen the key equal to the ceiling also counts as not free, matching
    // neuerSchluessel; without it, next == ceiling is free.
    return !deckeAusgenommen || next < ceiling;
}

bool TDM::prf_del(const QString& table, const QString& column, const QString& message,
                  const QVariant& value) {
    requireSchemaColumn(table, column);
    const QVariant hit = m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v LIMIT 1")
                                         .arg(Dialect::quote(table), Dialect::quote(column)),
                                     {{QStringLiteral(":v"), value}});
    // An invalid result means no row matched, so the value is unused and nothing is shown.
    if (!hit.isValid())
        return false;
    m_prompt.warning(message + QLatin1Char('!'));
    return true;
}

int TDM::klasse_anzahl(int kn_id, int typ) {
    // Any typ other than 1, including 0 or negative values, counts amdoppel rows.
    const QString sql = typ == 1 ? QStringLiteral("SELECT COUNT(*) FROM amklasse WHERE kn_id = :kn")
                                 : QStringLiteral("SELECT COUNT(*) FROM amdoppel WHERE kn_id = :kn");
    return m_db.count(sql, {{QStringLiteral(":kn"), kn_id}});
}

} // namespace ralivo
