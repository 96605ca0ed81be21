/*
 * Small text helpers for stored fields: quoteGuard replaces an apostrophe, feldText trims and
 * cuts, fixText pads between two parts, and felderTeilen splits a line and guards each field.
 */
#include "core/Texts.h"

#include <algorithm>

namespace ralivo::Utils {

QString quoteGuard(const QString& text) {
    QString t = text;
    const qsizetype i = t.indexOf(u'\'');
    if (i >= 0)
        t[i] = u'`';
    return t;
}

QString fixText(const QString& links, const QString& rechts, int breite) {
    const qsizetype luecke = breite - links.size() - rechts.size();
    // "ab", "xy" and width 6 give "ab  xy"; a negative gap adds no blanks.
    return links + QString(luecke > 0 ? luecke : 0, u' ') + rechts;
}

QString feldText(const QString& text, int breite) {
    QString t = text.trimmed();
    // Cutting may leave a blank at the end again.
    if (breite > 0 && t.size() > breite)
        t = t.left(breite).trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

QStringList felderTeilen(const QString& zeile, const QString& trenner, int maxFelder) {
    // An empty separator keeps the line as one field. Empty parts are kept, so field positions
    // hold.
    QStringList felder = trenner.isEmpty() ? QStringList{zeile} : zeile.split(trenner, Qt::KeepEmptyParts);
    if (felder.size() > maxFelder)
        felder.resize(std::max(maxFelder, 0));
    for (QString& feld : felder)
        feld = quoteGuard(feld);
    return felder;
}

} // namespace ralivo::Utils
