#pragma once

#include <QString>

namespace ralivo {

class Prompt;

// Required-field check.
namespace Utils {

// False (with a warning naming the field) when the trimmed text is empty.
bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt);

} // namespace Utils
} // namespace ralivo
