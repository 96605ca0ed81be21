#pragma once

#include "db/Db.h"

#include <QString>
#include <vector>

namespace ralivo {

// Qt binds a null QString as SQL NULL; text columns of the central data hold '' for
// "nothing", so that comparisons in the duplicate checks keep working.
inline QString sqlText(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// Leaves the given keys out of a duplicate check: " AND column <> :xN" for each, bound.
inline void ohneSchluessel(QString& sql, Binds& binds, const QString& column, const std::vector<int>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString p = QStringLiteral(":x%1").arg(i);
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" <> ") + p;
        binds.emplace_back(p, keys[i]);
    }
}

} // namespace ralivo
