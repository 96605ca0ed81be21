#pragma once

#include <QDateTime>
#include <QString>

namespace ralivo {

class Prompt;

// Date entry, date keys, clock texts.
namespace Utils {

// Brings a typed date to "dd.mm.yyyy": "0" means no date ("00.00.0000"), "ddmmyy" is a
// 19xx year, "ddmmyyyy" gets its dots. On failure warns and leaves text unchanged.
bool datumNormalisieren(QString& text, const QString& feldname, Prompt& prompt);

// "dd.mm.yyyy" -> yyyymmdd; a missing year sorts last as 3000.
int datumKey(const QString& datum);

// yyyymmdd -> "dd.mm.yyyy"; 0 gives "00.00.0000".
QString datumAusKey(int key);

// "yyyy-mm-dd hh:nn:ss" -> local date-time; invalid when the text has another form.
QDateTime uhrzeitAusText(const QString& text);

// 3725 -> "1:2:5".
QString sekundenText(qint64 sekunden);

} // namespace Utils
} // namespace ralivo
