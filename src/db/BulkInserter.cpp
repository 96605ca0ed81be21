/*
 * Builds the INSERT head once from checked, quoted names and buffers bound values in add until a
 * full batch is ready. flushFull reuses one full-size statement, prepared on first use, and finish
 * prepares a smaller one for what is left. With 100 rows per statement, 250 rows run as two full
 * batches and one 50-row statement.
 */
#include "db/BulkInserter.h"

#include "db/Dialect.h"

namespace ralivo {

BulkInserter::BulkInserter(Db& db, const QString& table, const QStringList& columns)
    : m_db(db), m_head(QStringLiteral("INSERT INTO ") + Dialect::quote(table) + QStringLiteral(" (")),
      m_columns(static_cast<int>(columns.size())),
      m_rowsPerStatement(db.dialect().rowsPerInsert(static_cast<int>(columns.size()))) {
    Db::requireIdentifier(table);
    QStringList q;
    for (const QString& c : columns) {
        Db::requireIdentifier(c);
        q << Dialect::quote(c);
    }
    m_head += q.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    m_values.reserve(static_cast<size_t>(m_columns) * m_rowsPerStatement);
}

void BulkInserter::finish() {
    if (m_values.empty())
        return;
    Query rest = m_db.prepare(sql(static_cast<int>(m_values.size()) / m_columns));
    run(rest);
}

QString BulkInserter::sql(int rows) const {
    const QString one =
        QStringLiteral("(") + QStringList(m_columns, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    // Two columns and two rows give "… VALUES (?, ?), (?, ?)".
    return m_head + QStringList(rows, one).join(QStringLiteral(", "));
}

void BulkInserter::flushFull() {
    if (!m_full)
        m_full.emplace(m_db.prepare(sql(m_rowsPerStatement)));
    run(*m_full);
}

void BulkInserter::run(Query& q) {
    for (size_t i = 0; i < m_values.size(); ++i)
        q.bind(static_cast<int>(i), m_values[i]);
    q.exec();
    m_values.clear();
}

} // namespace ralivo
