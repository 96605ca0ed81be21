/*
 * Gathers free helpers for form input, dates, money, text and files. Dates are kept as
 * "dd.mm.yyyy" text. datumNormalisieren turns typed forms into that text, checked by datumGueltig.
 * datumKey and datumAusKey convert between that text and a sortable yyyymmdd number. The file
 * helpers report failure through a bool.
 */
#include "app/Utils.h"

#include "app/Prompt.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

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
    // Size and dot positions are checked first, so the mid calls below always read within the
    // string.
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
    // Year range and month are checked before this table is indexed, so monat - 1 is always 0..11.
    static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int letzterTag = kTage[monat - 1];
    // The program's own leap rule, kept so that stored dates stay accepted.
    if (monat == 2 && (jahr - 1988) % 4 == 0)
        letzterTag = 29;
    return tag >= 1 && tag <= letzterTag;
}

} // namespace

bool pruefeEingabe(const QString& text, const QString& feldname, Prompt& prompt) {
    // Text of only spaces counts as empty and is refused.
    if (!text.trimmed().isEmpty())
        return true;
    prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld ") + feldname +
                   QStringLiteral(" erforderlich."));
    return false;
}

bool datumNormalisieren(QString& text, const QString& feldname, Prompt& prompt) {
    const QString t = text.trimmed();
    QString datum;
    // "0" means no date. Six digits "150388" become "15.03.1988" with "19" in front of the year.
    // Eight digits "15032024" become "15.03.2024". Any other length but ten leaves datum empty, so
    // the check below fails.
    if (t == u"0")
        datum = kKeinDatum;
    else if (t.size() == 6 && nurZiffern(t))
        datum = t.left(2) + u'.' + t.mid(2, 2) + QStringLiteral(".19") + t.mid(4, 2);
    else if (t.size() == 8 && nurZiffern(t))
        datum = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 4);
    else if (t.size() == 10)
        datum = t;

    // text is changed only on success; on failure the caller's input stays as typed.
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
    // A year of 0, as in "00.00.0000", becomes 3000, so dates without a year sort after all real
    // ones: the key is 30000000.
    if (jahr == 0)
        jahr = 3000;
    return jahr * 10000 + monat * 100 + tag;
}

QString datumAusKey(int key) {
    // Reverses datumKey: 20240315 gives "15.03.2024". The no-date key 30000000 comes back as
    // "00.00.3000".
    return nullen(key % 100, 2) + u'.' + nullen(key / 100 % 100, 2) + u'.' + nullen(key / 10000, 4);
}

QString geldText(double wert) {
    const double betrag = std::fabs(wert);
    double ganz = std::floor(betrag);
    // Cents are rounded separately. 2.999 gives cent 100, which carries into the whole part and
    // yields "3,00".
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
    // Only the first comma becomes a point, so "1,5" reads as 1.5.
    if (komma >= 0)
        t[komma] = u'.';
    return t.toDouble(); // 0 when unreadable
}

int divAuf(int a, int b) {
    if (b == 0)
        throw std::domain_error("Division durch Null");
    // Rounds a positive quotient up: 7 and 2 give 3 + 1 = 4, while 8 and 2 give 4.
    return a / b + (a % b > 0 ? 1 : 0);
}

QString quoteGuard(const QString& text) {
    QString t = text;
    const qsizetype i = t.indexOf(u'\'');
    if (i >= 0)
        t[i] = u'`';
    return t;
}

QString fixText(const QString& links, const QString& rechts, int breite) {
    const qsizetype luecke = breite - links.size() - rechts.size();
    // When the two parts together are already wider than breite, they are joined with no gap and
    // nothing is cut.
    return links + QString(luecke > 0 ? luecke : 0, u' ') + rechts;
}

QString nullen(qint64 zahl, int breite) {
    // The sign goes in front of the zeros: -7, 3 -> "-07".
    if (zahl < 0)
        return u'-' + QString::number(-zahl).rightJustified(breite - 1, u'0');
    // rightJustified does not truncate by default, so a number wider than breite is kept whole.
    return QString::number(zahl).rightJustified(breite, u'0');
}

QStringList felderTeilen(const QString& zeile, const QString& trenner, int maxFelder) {
    // An empty separator yields the whole line as one field. Empty fields are kept, so "a;;b"
    // gives three fields, and maxFelder 2 cuts "a;b;c" to "a" and "b".
    QStringList felder = trenner.isEmpty() ? QStringList{zeile} : zeile.split(trenner, Qt::KeepEmptyParts);
    if (felder.size() > maxFelder)
        felder.resize(std::max(maxFelder, 0));
    for (QString& feld : felder)
        feld = quoteGuard(feld);
    return felder;
}

QDateTime uhrzeitAusText(const QString& text) {
    return QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString sekundenText(qint64 sekunden) {
    // Fields are not zero-padded: 3725 seconds gives "1:2:5".
    return QStringLiteral("%1:%2:%3").arg(sekunden / 3600).arg(sekunden / 60 % 60).arg(sekunden % 60);
}

QString dateinameGuard(const QString& name) {
    static const QString kVerboten = QStringLiteral("\"*+,/<=>?\\^|");
    QString t = name;
    for (QChar& c : t)
        if (kVerboten.contains(c))
            c = u'_';
    return t;
}

bool dateiKopieren(const QString& quelle, const QString& ziel) {
    QFile in(quelle);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray daten = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();

    // Written beside the target and renamed, so a failed copy leaves the old target intact.
    QSaveFile out(ziel);
    // Lets QSaveFile write the target directly when no temporary file can be created beside it,
    // and in that case a failure can leave the target partly written.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(daten) != daten.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool dateiKopierenOhneUeberschreiben(const QString& quelle, const QString& ziel) {
    // QFile::copy refuses an existing target.
    return QFile::copy(quelle, ziel);
}

int hoch2(int n) {
    // Limited to 0..30 because 1 << 31 does not fit a signed int; anything outside gives 0.
    return (n >= 0 && n <= 30) ? 1 << n : 0;
}

int halbierungen(int n) {
    int schritte = 0;
    // Counts how often n can be halved down to 1, so 8 gives 3, 9 also gives 3, and any n up to 1
    // gives 0.
    while (n > 1) {
        n /= 2;
        ++schritte;
    }
    return schritte;
}

} // namespace ralivo::Utils
