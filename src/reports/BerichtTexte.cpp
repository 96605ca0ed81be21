/*
 * Formats names, pairs, competition and round labels and times the same way for all reports; each
 * function builds its text from its arguments alone.
 */
#include "reports/BerichtTexte.h"

#include <QDateTime>

namespace ralivo::BerichtTexte {

QString einzel(const QString& name, const QString& vorname) {
    return name + QStringLiteral(", ") + vorname;
}

QString kurz(const QString& name, const QString& vorname) {
    // A blank first name gives "Name, .".
    return name + QStringLiteral(", ") + vorname.trimmed().left(1) + QLatin1Char('.');
}

QString doppel(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2) {
    return kurz(name1, vorname1) + QStringLiteral(" - ") + kurz(name2, vorname2);
}

QString paar(const QString& a, const QString& b, const QString& trenner) {
    return a == b ? a : a + trenner + b;
}

QString konkurrenz(const QString& kn_bez, int sy_typ, const QString& al_bez) {
    static const char* const art[] = {"", " [RG]", " [KO]", " [CH]"};
    // An sy_typ outside 1 to 3 adds no tag.
    QString s = kn_bez + QLatin1String(sy_typ >= 1 && sy_typ <= 3 ? art[sy_typ] : "");
    if (!al_bez.trimmed().isEmpty())
        s += QStringLiteral(" - ") + al_bez;
    return s;
}

QString runde(int sy_typ, const QString& rd_bez, int sp_id) {
    if (sy_typ != 3)
        return rd_bez;
    // The number is zero-padded to 9 digits and characters 5–6 are taken: 12345678 becomes
    // "012345678", giving "45.Runde".
    return QStringLiteral("%1").arg(sp_id, 9, 10, QLatin1Char('0')).mid(4, 2) + QStringLiteral(".Runde");
}

QString zeit(const QDateTime& t) {
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace ralivo::BerichtTexte
