#include "core/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace ralivo {

namespace {
// UTF-16 units compared as code points: surrogates belong above U+FFFF.
int codePointUnit(char16_t u) {
    if (u >= 0xD800 && u < 0xE000)
        return u + 0x2000;
    if (u >= 0xE000)
        return u - 0x800;
    return u;
}

int codePointCompare(QStringView a, QStringView b) {
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return codePointUnit(x) < codePointUnit(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One per thread: a collator is not meant to be shared between threads.
const QCollator& collator() {
    thread_local const QCollator c = [] {
        QCollator k(QLocale(QLocale::German, QLocale::Germany));
        k.setCaseSensitivity(Qt::CaseSensitive); // case breaks ties only, it never outranks a letter
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}
} // namespace

int compareNames(QStringView a, QStringView b) {
    if (a == b)
        return 0;
    const int c = collator().compare(a, b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return codePointCompare(a, b);
}

} // namespace ralivo
