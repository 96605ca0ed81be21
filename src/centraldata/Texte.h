#pragma once

#include <QString>

namespace ralivo {

// Qt binds a null QString as SQL NULL; text columns of the central data hold '' for
// "nothing", so that comparisons in the duplicate checks keep working.
inline QString sqlText(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace ralivo
