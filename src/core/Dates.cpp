/*
 * Turns typed dates into the stored "dd.mm.yyyy" form, maps dates to sortable integer keys and
 * back, and reads and writes clock texts. datumNormalisieren builds a candidate from the accepted
 * shapes. It stores the candidate only after datumGueltig passes, and otherwise warns through the
 * prompt.
 */
#include "core/Dates.h"

#include "core/Numbers.h"
#include "core/Prompt.h"

namespace ralivo::Utils {

namespace {

const QString kKeinDatum = QStringLiteral("00.00.0000");

bool nurZiffern(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Expects the dotted form; "00.00.0000" stands for "no date" and passes.
bool datumGueltig(const QString& d) {
    // Length and dot positions are checked first. The no-date text is then accepted before the
    // digit checks, which it would fail on month 0.
    if (d.size() != 10 || d[2] != u'.' || d[5] != u'.')
        return false;
    if (d == kKeinDatum)
        return true;
    const QStringView v(d);
    if (!nurZiffern(v.mid(0, 2)) || !nurZiffern(v.mid(3, 2)) || !nurZiffern(v.mid(6, 4)))
        return false;
    const int tag = v.mid(0, 2).toInt();
    const int monat = v.mid(3, 2).toInt();
    const int jahr = v.mid(6, 4).toInt();
    if (jahr < 1800 || jahr > 2900 || monat < 1 || monat > 12)
        return false;
    static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int letzterTag = kTage[monat - 1];
    // The program's own leap rule, kept so that stored dates stay accepted.
    if (monat == 2 && (jahr - 1988) % 4 == 0)
        letzterTag = 29;
    return tag >= 1 && tag <= letzterTag;
}

} // namespace

bool datumNormalisieren(QString& text, const QString& feldname, Prompt& prompt) {
    const QString t = text.trimmed();
    QString datum;
    if (t == u"0")
        datum = kKeinDatum;
    else if (t.size() == 6 && nurZiffern(t))
        datum = t.left(2) + u'.' + t.mid(2, 2) + QStringLiteral(".19") + t.mid(4, 2);
    else if (t.size() == 8 && nurZiffern(t))
        datum = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 4);
    else if (t.size() == 10)
        datum = t;

    if (!datumGueltig(datum)) {
        prompt.warning(QStringLiteral("Das eingebene ") + feldname + QStringLiteral(" ist falsch."));
        return false;
    }
    text = datum;
    return true;
}

int datumKey(const QString& datum) {
    const QString d = datum.trimmed();
    // Unreadable parts read as 0; toInt already does that.
    const int tag = d.mid(0, 2).toInt();
    const int monat = d.mid(3, 2).toInt();
    int jahr = d.mid(6, 4).toInt();
    // A zero year, as in "00.00.0000", gives 30000000, which sorts after every real date.
    // "24.12.2023" gives 20231224.
    if (jahr == 0)
        jahr = 3000;
    return jahr * 10000 + monat * 100 + tag;
}

QString datumAusKey(int key) {
    // 20231224 splits into day 24, month 12 and year 2023.
    return nullen(key % 100, 2) + u'.' + nullen(key / 100 % 100, 2) + u'.' + nullen(key / 10000, 4);
}

QDateTime uhrzeitAusText(const QString& text) {
    return QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sekundenText(qint64 sekunden) {
    // Hours are not wrapped at 24, so 90000 seconds gives "25:0:0".
    return QStringLiteral("%1:%2:%3").arg(sekunden / 3600).arg(sekunden / 60 % 60).arg(sekunden % 60);
}

} // namespace ralivo::Utils
