#include "core/Input.h"

#include "core/Prompt.h"

namespace ralivo::Utils {

bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt) {
    if (!text.trimmed().isEmpty())
        return true;
    prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld ") + feldname +
                   QStringLiteral(" erforderlich."));
    return false;
}

} // namespace ralivo::Utils
