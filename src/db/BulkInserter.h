#pragma once

#include "db/Db.h"

#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace ralivo {

// Inserts many rows through one prepared statement used again and again, as many rows
// per statement as the dialect finds cheap (one on SQLite, hundreds on PostgreSQL, where
// every statement is a round trip). Every value is bound. Call finish() for the rest.
class BulkInserter {
  public:
    BulkInserter(Db& db, const QString& table, const QStringList& columns);

    template <typename... T> void add(const T&... values) {
        static_assert(sizeof...(T) > 0);
        (m_values.emplace_back(values), ...);
        if (m_values.size() == static_cast<size_t>(m_columns) * m_rowsPerStatement)
            flushFull();
    }

    void finish();

  private:
    QString sql(int rows) const;
    void flushFull();
    void run(Query& q);

    Db& m_db;
    QString m_head;
    int m_columns;
    int m_rowsPerStatement;
    std::optional<Query> m_full;
    std::vector<QVariant> m_values;
};

} // namespace ralivo
