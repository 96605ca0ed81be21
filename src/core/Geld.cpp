/*
 * Converts cent amounts to and from text. text() writes the sign, the euros and two-digit cents.
 * eingabe accepts only what a user may type. gespeichert is more lenient for stored values and
 * rounds extra decimals.
 */
#include "core/Geld.h"

#include <QRegularExpression>

namespace ralivo {

QString Geld::text() const {
    // Working on the absolute value keeps the cents part from going negative: -505 gives "-5,05",
    // not "-5,-5".
    const qint64 betrag = m_cent < 0 ? -m_cent : m_cent;
    return (m_cent < 0 ? QStringLiteral("-") : QString()) + QString::number(betrag / 100) + u',' +
           QString::number(betrag % 100).rightJustified(2, u'0');
}

std::optional<Geld> Geld::eingabe(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^([0-9]{1,5})(?:,([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // A single decimal means tenths: "12,5" pads to "50" and gives 1250 cents. Without a decimal
    // part the padding gives "00".
    const QString nachkomma = m.captured(2).leftJustified(2, u'0');
    return cent(m.captured(1).toLongLong() * 100 + nachkomma.toLongLong());
}

std::optional<Geld> Geld::gespeichert(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^(-?)([0-9]+)(?:[,.]([0-9]+))?$"));
    const QString t = text.trimmed();
    // Empty or blank stored text counts as zero, not as an error.
    if (t.isEmpty())
        return Geld();
    const QRegularExpressionMatch m = muster.match(t);
    // More than 15 integer digits would not fit in cents.
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return std::nullopt;
    const QString nachkomma = m.captured(3);
    qint64 c = m.captured(2).toLongLong() * 100 + nachkomma.left(2).leftJustified(2, u'0').toLongLong();
    // Only the third decimal decides the rounding: "1,234" gives 123 cents and "1,235" gives 124.
    // The sign is applied afterwards, so "-1,235" gives -124.
    if (nachkomma.size() > 2 && nachkomma.at(2) >= u'5')
        ++c;
    return cent(m.captured(1).isEmpty() ? c : -c);
}

namespace Meldung {

QString betragUngueltig(const QString& label, const QString& text) {
    return QStringLiteral("Ungültiger Betrag für ") + label + QStringLiteral(": ") + text +
           QStringLiteral(" (erlaubt 0,00 bis 99999,99 mit höchstens zwei Nachkommastellen)");
}

QString betragGespeichertUngueltig(const QString& text, const QString& wo) {
    return QStringLiteral("Ungültiger Betrag '") + text + QStringLiteral("' bei ") + wo + u'!';
}

} // namespace Meldung

} // namespace ralivo
