#pragma once

#include <QString>
#include <vector>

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
struct Eingabe {
    QString text;
    QString feldname;
};
// For windows without prescribed one-at-a-time texts: false, with one warning naming
// every field whose trimmed text is empty, in the order given.
bool pruefeEingaben(const std::vector<Eingabe>& felder, Prompt& prompt);

} // namespace Utils
} // namespace ralivo
