#include "core/Input.h"

#include "core/Prompt.h"

#include <QStringList>

namespace ralivo::Utils {

bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt) {
    if (!text.trimmed().isEmpty())
        return true;
    prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld ") + feldname +
                   QStringLiteral(" erforderlich."));
    return false;
}

bool pruefeEingaben(const std::vector<Eingabe>& felder, Prompt& prompt) {
    QStringList fehlend;
    for (const Eingabe& e : felder)
        if (e.text.trimmed().isEmpty())
            fehlend << e.feldname;
    if (fehlend.isEmpty())
        return true;
    prompt.warning(QStringLiteral("Bitte füllen Sie folgende Felder aus: ") +
                   fehlend.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return false;
}

} // namespace ralivo::Utils
