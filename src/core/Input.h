#pragma once

#include <QString>

namespace ralivo {

class Prompt;

// Required-field check.
namespace Utils {

// False (with a warning naming the field) when the trimmed text is empty.
bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt);

// False (with "In <feldname> sind nur Zahlen erlaubt!") when the trimmed text is neither
// empty nor digits only.
bool pruefeZahl(const QString& text, const QString& feldname, Prompt& prompt);

// Brings an amount to its stored form ("12,5" -> "12,50"). On anything else warns and
// leaves text unchanged.
bool pruefeBetrag(QString& text, const QString& feldname, Prompt& prompt);

} // namespace Utils
} // namespace ralivo
