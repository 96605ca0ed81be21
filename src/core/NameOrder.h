#pragma once

#include <QString>
#include <QStringView>

namespace ralivo {

// German order of names: ä as a, ö as o, ü as u, ß as ss, case only breaking ties (DIN 5007
// variant 1). ICU's German rules, the same PostgreSQL's "de-DE-x-icu" applies, so a list sorted
// here, in SQLite or in PostgreSQL comes out alike; other accented letters go with their base
// letter. Texts equal under these rules fall back to code point order, as PostgreSQL does.
int compareNames(QStringView a, QStringView b);

inline bool nameLess(const QString& a, const QString& b) {
    return compareNames(a, b) < 0;
}

} // namespace ralivo
