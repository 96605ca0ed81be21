#pragma once

#include "db/TDM.h"

#include <optional>

namespace ralivo {

// First of count consecutive keys, taken in one look: nullopt (after the ceiling message)
// when the last of them would pass the ceiling, so an operation never stops half done.
inline std::optional<int> schluesselBlock(Db& db, Prompt& prompt, const QString& table, const QString& column,
                                          int ceiling, int count) {
    return TDM(db, prompt).max_ID_table(table, column, ceiling - (count > 0 ? count - 1 : 0));
}

} // namespace ralivo
