#pragma once

#include <QString>

namespace ralivo {

// File names and copies.
namespace Utils {

// Replaces the characters that file systems or URLs do not take with "_".
QString dateinameGuard(const QString& name);

// Copies a whole file, replacing an existing target.
bool dateiKopieren(const QString& quelle, const QString& ziel);

// Copies with the operating system; fails when the target exists.
bool dateiKopierenOhneUeberschreiben(const QString& quelle, const QString& ziel);

} // namespace Utils
} // namespace ralivo
