/*
 * Checks and formats account numbers after removing blanks and upper-casing. An IBAN must pass
 * both the shape check and the mod-97 check. An old account number is one to ten digits.
 */
#include "core/Bankverbindung.h"

#include <QRegularExpression>

namespace ralivo::Utils {

namespace {

QString kompakt(const QString& konto) {
    QString t = konto;
    t.remove(u' ');
    return t.toUpper();
}

bool ibanGueltig(const QString& t) {
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!form.match(t).hasMatch())
        return false;
    // German IBANs must have exactly 22 characters; other countries only need the general length
    // range.
    if (t.startsWith(QStringLiteral("DE")) && t.size() != 22)
        return false;
    // Country code and check digits move to the end. Each letter counts as 10 to 35 and shifts the
    // remainder by two places; each digit shifts it by one. Reducing mod 97 at every step keeps
    // rest small, and a valid IBAN leaves 1.
    const QString umgestellt = t.mid(4) + t.left(4);
    int rest = 0;
    for (const QChar c : umgestellt) {
        const int wert = c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
        rest = wert >= 10 ? (rest * 100 + wert) % 97 : (rest * 10 + wert) % 97;
    }
    return rest == 1;
}

} // namespace

bool kontoGueltig(const QString& konto) {
    static const QRegularExpression alt(QStringLiteral("^[0-9]{1,10}$"));
    const QString t = kompakt(konto);
    return alt.match(t).hasMatch() || ibanGueltig(t);
}

QString kontoAnzeige(const QString& konto) {
    const QString t = kompakt(konto);
    // Anything that is not a valid IBAN, including an old account number, is returned exactly as
    // given, without compacting.
    if (!ibanGueltig(t))
        return konto;
    QStringList gruppen;
    for (int i = 0; i < t.size(); i += 4)
        gruppen << t.mid(i, 4);
    return gruppen.join(u' ');
}

} // namespace ralivo::Utils
