/*
 * Reads, writes and checks the invoice options kept in qz_stg.xml, and turns a stored invoice
 * number into its printed form. For a file database the file sits beside it, for PostgreSQL in the
 * per-user database folder; lesen and schreiben only use the path they are given, so callers pass
 * datei(db). A damaged file makes lesen throw, while pruefeStart and pruefeFormat return a message
 * for the options window to show. gedruckteNummer relies on kPlatzhalter and its own value table
 * being in the same order.
 */
#include "tournament/StartgeldOptionen.h"

#include "core/AppPaths.h"
#include "db/Db.h"
#include "tournament/Startgeld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ralivo::StartgeldOptionen {

namespace {

// The placeholders that pruefeFormat accepts and gedruckteNummer replaces. The werte array in
// gedruckteNummer is indexed in this order, so adding or moving an entry needs the same change
// there.
const QStringList kPlatzhalter = {QStringLiteral("{JJJJ}"), QStringLiteral("{JJ}"),  QStringLiteral("{TTT}"),
                                  QStringLiteral("{T}"),    QStringLiteral("{NNN}"), QStringLiteral("{NR}"),
                                  QStringLiteral("{N}")};

// Every parse failure goes through here, so the caller always gets the same message form, with the
// reason and a closing exclamation mark.
[[noreturn]] void fehlerhaft(const QString& grund) {
    throw StartgeldFehler(QStringLiteral("Die Datei qz_stg.xml ist fehlerhaft: ") + grund + u'!');
}

} // namespace

QString ordner(const Db& db) {
    if (db.descriptor().isPostgres())
        return AppPaths::standard().databaseDir();
    return QFileInfo(db.descriptor().path).absolutePath();
}

QString datei(const Db& db) {
    return ordner(db) + QStringLiteral("/qz_stg.xml");
}

StartgeldOptionenDaten lesen(const QString& pfad) {
    StartgeldOptionenDaten d;
    QFile f(pfad);
    // A missing file is not an error: the defaults come back with vorhanden and every has-flag
    // false.
    if (!f.exists())
        return d;
    if (!f.open(QIODevice::ReadOnly))
        fehlerhaft(QStringLiteral("nicht lesbar"));
    d.vorhanden = true;
    QXmlStreamReader xml(&f);
    if (!xml.readNextStartElement())
        fehlerhaft(xml.hasError() ? xml.errorString() : QStringLiteral("leer"));
    if (xml.name() != QStringLiteral("optionen"))
        fehlerhaft(QStringLiteral("anderes Wurzelelement ") + xml.name().toString());
    // Elements may come in any order. Unknown elements are skipped, and a repeated element
    // overwrites the earlier value.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QStringLiteral("hinweis")) {
            d.hinweis = xml.readElementText();
            d.hatHinweis = true;
        } else if (name == QStringLiteral("layout")) {
            const QString typ = xml.attributes().value(QStringLiteral("typ")).toString().trimmed();
            d.datei = xml.attributes().value(QStringLiteral("datei")).toString();
            // Only exactly "0" or "1" is accepted after trimming, so an empty or missing typ
            // attribute throws.
            if (typ != QStringLiteral("0") && typ != QStringLiteral("1"))
                fehlerhaft(QStringLiteral("layout/@typ ") + typ);
            d.layout = typ.toInt();
            d.hatLayout = true;
            xml.skipCurrentElement();
        } else if (name == QStringLiteral("rgnr_start")) {
            d.rgnrStart = xml.readElementText();
            d.hatStart = true;
            static const QRegularExpression ziffern(QStringLiteral("^[0-9]{0,3}$"));
            // The value is trimmed before the check, unlike in pruefeStart, so " 12 " passes here;
            // the empty string is allowed.
            if (!ziffern.match(d.rgnrStart.trimmed()).hasMatch())
                fehlerhaft(QStringLiteral("rgnr_start ") + d.rgnrStart);
        } else if (name == QStringLiteral("rgnr_format")) {
            d.rgnrFormat = xml.readElementText();
            d.hatFormat = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement also stops on a parse error, so the end of the loop does not show that
    // the document was well formed.
    if (xml.hasError())
        fehlerhaft(xml.errorString());
    return d;
}

bool schreiben(const QString& pfad, const StartgeldOptionenDaten& d) {
    // The folder is created first because QSaveFile cannot open a path whose directory is missing.
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old options in place.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&f);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("optionen"));
    // Every element is written even when it is empty, so a file saved here reads back with all
    // has-flags true.
    xml.writeTextElement(QStringLiteral("hinweis"), d.hinweis);
    xml.writeStartElement(QStringLiteral("layout"));
    xml.writeAttribute(QStringLiteral("typ"), QString::number(d.layout));
    xml.writeAttribute(QStringLiteral("datei"), d.datei);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("rgnr_start"), d.rgnrStart);
    xml.writeTextElement(QStringLiteral("rgnr_format"), d.rgnrFormat);
    xml.writeEndElement();
    xml.writeEndDocument();
    return f.commit();
}

// The raw text is matched, so surrounding spaces are rejected here even though lesen trims them.
std::optional<QString> pruefeStart(const QString& text) {
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{0,3}$"));
    if (ziffern.match(text).hasMatch())
        return std::nullopt;
    return QStringLiteral("Im Feld Start Rechnungsnr. sind nur bis zu drei Ziffern erlaubt!");
}

std::optional<QString> pruefeFormat(const QString& text) {
    if (text.size() > 50)
        return QStringLiteral("Die Eingabe im Feld Format Rechnungnr. ist zu lang (höchstens 50 Zeichen).");
    static const QRegularExpression platzhalter(QStringLiteral("\\{[^{}]*\\}"));
    // Each brace pair without inner braces must be a known placeholder. For example, "RE-{JJ}/{X}"
    // fails on "{X}"; text outside braces is free.
    for (auto it = platzhalter.globalMatch(text); it.hasNext();) {
        const QString p = it.next().captured(0);
        if (!kPlatzhalter.contains(p))
            return QStringLiteral("Unbekannter Platzhalter im Feld Format Rechnungnr.: ") + p;
    }
    return std::nullopt;
}

QString gedruckteNummer(const QString& format, qint64 nummer, int t_id, int jahr) {
    if (format.isEmpty())
        return QString::number(nummer);
    // The stored number packs year, tournament and running part together. With jahr 2030, t_id 7
    // and nummer 2030007012 the running part is 12.
    const qint64 laufend = nummer - qint64(jahr) * 1000000 - qint64(t_id) * 1000;
    const QString werte[] = {QString::number(jahr),
                             QString::number(jahr % 100).rightJustified(2, u'0'),
                             QString::number(t_id).rightJustified(3, u'0'),
                             QString::number(t_id),
                             QString::number(laufend).rightJustified(3, u'0'),
                             QString::number(nummer),
                             QString::number(laufend)};
    QString out;
    // The format is scanned left to right: a placeholder is replaced where one starts, and any
    // other character is copied. For the numbers above, "{JJ}-{TTT}-{NNN}" prints "30-007-012" and
    // "{NR}" prints 2030007012.
    for (int i = 0; i < format.size();) {
        bool ersetzt = false;
        for (int p = 0; p < kPlatzhalter.size(); ++p)
            if (QStringView(format).mid(i).startsWith(kPlatzhalter[p])) {
                out += werte[p];
                i += kPlatzhalter[p].size();
                ersetzt = true;
                break;
            }
        if (!ersetzt)
            out += format[i++];
    }
    return out;
}

} // namespace ralivo::StartgeldOptionen
