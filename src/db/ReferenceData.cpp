/*
 * Inserts the fixed rows of gtyp and ktyp, one bound INSERT per row, with the ids chosen here.
 */
#include "db/ReferenceData.h"

#include "db/Db.h"

#include <utility>

namespace ralivo::ReferenceData {

// ges_id is the primary key of gtyp, so a second call on the same table would insert the ids 0 and
// 1 again.
void fillSexes(Db& db) {
    const std::pair<int, const char*> rows[] = {{0, "männlich"}, {1, "weiblich"}};
    for (const auto& [id, text] : rows)
        db.exec(QStringLiteral("INSERT INTO gtyp (ges_id, geschlecht) VALUES (:id, :t)"),
                {{QStringLiteral(":id"), id}, {QStringLiteral(":t"), QString::fromUtf8(text)}});
}

void fillCompetitionTypes(Db& db) {
    const std::pair<int, const char*> rows[] = {{1, "Einzel"}, {2, "Doppel/Mixed"}};
    for (const auto& [id, text] : rows)
        db.exec(QStringLiteral("INSERT INTO ktyp (knz_id, konku) VALUES (:id, :t)"),
                {{QStringLiteral(":id"), id}, {QStringLiteral(":t"), QString::fromUtf8(text)}});
}

} // namespace ralivo::ReferenceData
