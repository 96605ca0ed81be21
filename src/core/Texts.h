#pragma once

#include <QString>
#include <QStringList>

namespace ralivo {

// Text guards and splitting.
namespace Utils {

// Only the first apostrophe is replaced; user text in SQL relies on exactly this.
QString quoteGuard(const QString& text);

// links + blanks + rechts, breite characters wide (no blanks when it does not fit).
QString fixText(const QString& links, const QString& rechts, int breite);

// A name or text field as the services store it: without leading and trailing blanks,
// cut to breite characters where the column has a width (0: none); never null.
QString feldText(const QString& text, int breite = 0);

// Fields of a line, each quote-guarded; fields past maxFelder are dropped.
QStringList felderTeilen(const QString& zeile, const QString& trenner, int maxFelder = 100);

} // namespace Utils
} // namespace ralivo
