/*
 * Status codes of a match result row, and predicates that group them. Gerufen counts as unfinished
 * and at the table but not as begun; Erfassung counts as begun but not as holding a table.
 */
#pragma once

namespace ralivo {

// sb_ergebnisse.status
namespace Spielstatus {
inline constexpr int Offen = 0;
inline constexpr int Freilos = 1;
inline constexpr int Laeuft = 2;
inline constexpr int Teilergebnis = 3;
inline constexpr int Fertig = 4;
inline constexpr int Ungueltig = 5;
inline constexpr int Gerufen = 22;
inline constexpr int Erfassung = 33;

inline bool erledigt(int s) {
    return s == Freilos || s == Fertig || s == Ungueltig;
}
inline bool begonnen(int s) {
    return s == Laeuft || s == Teilergebnis || s == Erfassung;
}
inline bool unfertig(int s) {
    return s == Offen || s == Laeuft || s == Teilergebnis || s == Gerufen || s == Erfassung;
}
// Statuses that hold a table.
inline bool amTisch(int s) {
    return s == Gerufen || s == Laeuft || s == Teilergebnis;
}
} // namespace Spielstatus

} // namespace ralivo
