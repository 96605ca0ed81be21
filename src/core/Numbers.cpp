/*
 * Checks and formats money and number texts and supplies small integer helpers. The input patterns
 * are built once and shared; geldText splits an amount into whole units and cents and pads the
 * cents through nullen.
 */
#include "core/Numbers.h"

#include "core/Geld.h"

#include <cmath>
#include <stdexcept>

namespace ralivo::Utils {

const QRegularExpression& zahlMuster() {
    static const QRegularExpression m(QStringLiteral("[0-9]*"));
    return m;
}

const QRegularExpression& betragMuster() {
    static const QRegularExpression m(QStringLiteral("[0-9]{1,5}(,[0-9]{0,2})?"));
    return m;
}

namespace {
bool passtGanz(const QRegularExpression& muster, const QString& text) {
    // Anchoring a copy makes the pattern cover the whole text, so an empty text matches "[0-9]*"
    // and "12a" does not.
    const QRegularExpression ganz(QRegularExpression::anchoredPattern(muster.pattern()));
    return ganz.match(text).hasMatch();
}
} // namespace

bool istZahlText(const QString& text) {
    return passtGanz(zahlMuster(), text.trimmed());
}

std::optional<QString> betragText(const QString& text) {
    if (const std::optional<Geld> g = Geld::eingabe(text))
        return g->text();
    return std::nullopt;
}

QString geldText(double wert) {
    const double betrag = std::fabs(wert);
    double ganz = std::floor(betrag);
    // 2.999 gives 2 and round(99.9) = 100 cents, which the next step carries to 3 and 0: "3,00".
    double cent = std::round((betrag - ganz) * 100.0);
    if (cent >= 100.0) {
        ganz += 1.0;
        cent -= 100.0;
    }
    return (wert < 0 ? QStringLiteral("-") : QString()) + QString::number(ganz, 'f', 0) + u',' +
           nullen(static_cast<qint64>(cent), 2);
}

double textZahl(const QString& text) {
    QString t = text;
    const qsizetype komma = t.indexOf(u',');
    if (komma >= 0)
        t[komma] = u'.';
    return t.toDouble(); // 0 when unreadable
}

int divAuf(int a, int b) {
    if (b == 0)
        throw std::domain_error("Division durch Null");
    // 7, 2 gives 3, plus 1 for the remainder: 4.
    return a / b + (a % b > 0 ? 1 : 0);
}

QString nullen(qint64 zahl, int breite) {
    // The sign goes in front of the zeros: -7, 3 -> "-07".
    if (zahl < 0)
        return u'-' + QString::number(-zahl).rightJustified(breite - 1, u'0');
    return QString::number(zahl).rightJustified(breite, u'0');
}

int hoch2(int n) {
    // Outside 0 … 30 the shift would leave the range of int, so 0 is returned.
    return (n >= 0 && n <= 30) ? 1 << n : 0;
}

int halbierungen(int n) {
    int schritte = 0;
    while (n > 1) {
        n /= 2;
        ++schritte;
    }
    return schritte;
}

} // namespace ralivo::Utils
