#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

namespace ralivo {

// Money and number texts, integer helpers.
namespace Utils {

// What a rating field (Q-TTR) holds: digits only, or nothing.
const QRegularExpression& zahlMuster();
// What a money field holds: up to 99999,99 with a comma and at most two decimals, no sign.
const QRegularExpression& betragMuster();

// True when the trimmed text is empty or digits only.
bool istZahlText(const QString& text);
// "12,5" -> "12,50", "12" -> "12,00"; nullopt when the trimmed text is no amount.
std::optional<QString> betragText(const QString& text);

// 12.5 -> "12,50"; the sign stays even when the amount rounds to zero.
QString geldText(double wert);

// "12,50" -> 12.5; empty or unreadable text is 0.
double textZahl(const QString& text);

// a div b, one more when a positive remainder is left; b = 0 throws std::domain_error.
int divAuf(int a, int b);

// 7, 3 -> "007"; longer numbers are not cut.
QString nullen(qint64 zahl, int breite);

// 2^n for n = 0 … 30.
int hoch2(int n);

// How often n can be halved (integer division) until it reaches 1: 16 -> 4, 12 -> 3.
int halbierungen(int n);

} // namespace Utils
} // namespace ralivo
