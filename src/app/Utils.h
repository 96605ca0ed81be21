#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ralivo {

class Prompt;

// Small routines shared by all subsystems: input checks, date keys, money texts,
// SQL and file-name guards.
namespace Utils {

// False (with a warning naming the field) when the trimmed text is empty.
bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt);

// Brings a typed date to "dd.mm.yyyy": "0" means no date ("00.00.0000"), "ddmmyy" is a
// 19xx year, "ddmmyyyy" gets its dots. On failure warns and leaves text unchanged.
bool datumNormalisieren(QString& text, const QString& feldname, Prompt& prompt);

// "dd.mm.yyyy" -> yyyymmdd; a missing year sorts last as 3000.
int datumKey(const QString& datum);
// yyyymmdd -> "dd.mm.yyyy"; 0 gives "00.00.0000".
QString datumAusKey(int key);

// 12.5 -> "12,50"; the sign stays even when the amount rounds to zero.
QString geldText(double wert);
// "12,50" -> 12.5; empty or unreadable text is 0.
double textZahl(const QString& text);

// a div b, one more when a positive remainder is left; b = 0 throws std::domain_error.
int divAuf(int a, int b);

// Only the first apostrophe is replaced; user text in SQL relies on exactly this.
QString quoteGuard(const QString& text);

// links + blanks + rechts, breite characters wide (no blanks when it does not fit).
QString fixText(const QString& links, const QString& rechts, int breite);

// 7, 3 -> "007"; longer numbers are not cut.
QString nullen(qint64 zahl, int breite);

// Fields of a line, each quote-guarded; fields past maxFelder are dropped.
QStringList felderTeilen(const QString& zeile, const QString& trenner, int maxFelder = 100);

// "yyyy-mm-dd hh:nn:ss" -> local date-time; invalid when the text has another form.
QDateTime uhrzeitAusText(const QString& text);

// 3725 -> "1:2:5".
QString sekundenText(qint64 sekunden);

// Replaces the characters that file systems or URLs do not take with "_".
QString dateinameGuard(const QString& name);

// Copies a whole file, replacing an existing target.
bool dateiKopieren(const QString& quelle, const QString& ziel);
// Copies with the operating system; fails when the target exists.
bool dateiKopierenOhneUeberschreiben(const QString& quelle, const QString& ziel);

// 2^n for n = 0 … 30.
int hoch2(int n);
// How often n can be halved (integer division) until it reaches 1: 16 -> 4, 12 -> 3.
int halbierungen(int n);

} // namespace Utils
} // namespace ralivo
