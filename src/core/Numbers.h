#pragma once

#include <QString>

namespace ralivo {

// Money and number texts, integer helpers.
namespace Utils {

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
