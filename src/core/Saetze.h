#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace ralivo {

// Set scores. Stored (compact) form: n >= 0 means side 1 won 11:n (n <= 9) or (n+2):n,
// -n the same for side 2; "-0" is 0:11. Only the loser's points and the winner are kept.
namespace Utils {

using SiebenSaetze = std::array<QString, 7>;

// A stored value this program can read: optional "-", digits, 0 … 98.
bool istKompakt(const QString& gespeichert);

// The one gate for typed sets: "" for an empty field, the compact form for a set a
// table-tennis set can end with (compact or A:B), nullopt for anything else.
std::optional<QString> satznorm(const QString& eingabe);

// True for a non-empty field satznorm accepts.
bool satzAngenommen(const QString& eingabe);

// Compact -> "11:7"; empty stays empty; an unreadable stored value is shown as stored.
QString satz(const QString& gespeichert);

// Compact -> points of side 1 and side 2; empty or unreadable counts 0:0.
std::pair<int, int> satzerg(const QString& gespeichert);

// "[11:7;9:11]" from the first sg + sv non-empty sets; empty without sets.
QString satzausgabe(int sg, int sv, const SiebenSaetze& saetze);

// Summed points of side 1 and side 2 over all seven sets.
std::pair<int, int> satzbaelle(const SiebenSaetze& saetze);

// A set seen from side 2: 7 -> "-7", "0" -> "-0", "-0" -> "0", "-9" -> "9".
QString satzUmkehren(const QString& gespeichert);

// "[7;-9;3]": the first sg + sv non-empty sets in compact form, inverted for side 2.
QString kurzeSatzliste(int sg, int sv, const SiebenSaetze& saetze, bool ausSichtSeite2);

} // namespace Utils
} // namespace ralivo
