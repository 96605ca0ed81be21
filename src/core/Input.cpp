/*
 * Validation helpers for entered fields. Each one returns true on acceptance. Otherwise it sends
 * exactly one warning through the prompt and returns false, and the caller decides whether to
 * stop.
 */
#include "core/Input.h"

#include "core/Geld.h"
#include "core/Meldungen.h"
#include "core/Numbers.h"
#include "core/Prompt.h"

#include <QStringList>

namespace ralivo::Utils {

bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt) {
    // Blank-only text counts as empty; accepted text is not trimmed.
    if (!text.trimmed().isEmpty())
        return true;
    prompt.warning(Meldung::erforderlich(feldname));
    return false;
}

bool pruefeZahl(const QString& text, const QString& feldname, Prompt& prompt) {
    if (istZahlText(text))
        return true;
    prompt.warning(QStringLiteral("In ") + feldname + QStringLiteral(" sind nur Zahlen erlaubt!"));
    return false;
}

bool pruefeBetrag(QString& text, const QString& feldname, Prompt& prompt) {
    if (const std::optional<Geld> betrag = Geld::eingabe(text)) {
        // The normalised form replaces the typed text, e.g. "7" becomes "7,00". The text is
        // changed only on success.
        text = betrag->text();
        return true;
    }
    prompt.warning(Meldung::betragUngueltig(feldname, text));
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
