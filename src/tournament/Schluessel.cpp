/*
 * Hands out setup-table keys below a ceiling; frei runs the same lookup inside a transaction, so
 * only the yes-or-no answer remains.
 */
#include "tournament/Schluessel.h"

#include "db/Db.h"
#include "db/TDM.h"

namespace ralivo::Schluessel {

std::optional<int> neu(Db& db, Prompt& prompt, const QString& table, const QString& column, int ceiling) {
    const std::optional<int> id = TDM(db, prompt).max_ID_table(table, column, ceiling);
    // A key equal to the ceiling is refused like an exhausted range: with ceiling 99, a next key
    // of 99 gives nullopt.
    if (!id || *id >= ceiling)
        return std::nullopt;
    return id;
}

bool frei(Db& db, Prompt& prompt, const QString& table, const QString& column, int ceiling) {
    Transaction tx(db); // only read; rolled back
    return neu(db, prompt, table, column, ceiling).has_value();
}

} // namespace ralivo::Schluessel
