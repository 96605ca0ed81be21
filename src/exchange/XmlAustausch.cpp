/*
 * Reads and writes the exchange files as a tree of XmlElement, each holding a name, ordered
 * attributes, children and a start line. Writing walks the tree recursively, escapes names and
 * values, and emits Windows-1252 bytes or numeric references; saving goes through QSaveFile.
 * Reading caps the size and decodes by byte order mark, strict UTF-8 or Windows-1252. It then
 * builds the tree with a stack, rejecting entity declarations, entity references and deep nesting.
 * Failures come back as an Ergebnis whose fehler begins with kNichtGeladen.
 */
#include "exchange/XmlAustausch.h"

#include "exchange/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace ralivo {

// Tells a missing attribute (a null QString) from a present one, whose value comes back non-null
// even when empty; the first attribute of that name answers.
QString XmlElement::wert(const QString& attributName) const {
    for (const auto& [n, w] : attribute)
        if (n == attributName)
            return w.isNull() ? QStringLiteral("") : w;
    return {};
}

bool XmlElement::hat(const QString& attributName) const {
    for (const auto& a : attribute)
        if (a.first == attributName)
            return true;
    return false;
}

// Replaces the first attribute of that name in place, keeping the order, and otherwise appends a
// new one.
void XmlElement::setze(const QString& attributName, const QString& neu) {
    for (auto& a : attribute)
        if (a.first == attributName) {
            a.second = neu;
            return;
        }
    attribute.emplace_back(attributName, neu);
}

namespace XmlAustausch {

namespace {
// Nesting beyond any file of the program: a guard against a file built to exhaust the stack.
constexpr int kHoechstTiefe = 64;

// Allowed characters are tab, LF, CR and everything from 0x20 upward, except surrogates and
// U+FFFE/U+FFFF.
bool xmlZeichen(char32_t cp) {
    if (cp < 0x20)
        return cp == 0x9 || cp == 0xA || cp == 0xD;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return cp != 0xFFFE && cp != 0xFFFF;
}

// Writes a name or an attribute value. It joins surrogate pairs and drops characters XML cannot
// hold, lone surrogates included. Markup characters and tab/LF/CR are escaped. Everything else
// becomes one Windows-1252 byte or, e.g. for U+4E2D, "&#20013;".
void wertSchreiben(QByteArray& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
        if (!xmlZeichen(cp))
            continue;
        switch (cp) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        // A parser would turn these into blanks inside an attribute.
        case 0x9:
        case 0xA:
        case 0xD:
            out += "&#" + QByteArray::number(quint32(cp)) + ';';
            continue;
        default:
            break;
        }
        const int b = Windows1252::byteOf(cp);
        if (b < 0)
            out += "&#" + QByteArray::number(quint32(cp)) + ';';
        else
            out += char(b);
    }
}

// Indents two spaces per level; an element without children closes itself, and one with children
// writes them one level deeper.
void elementSchreiben(QByteArray& out, const XmlElement& e, int tiefe) {
    out += QByteArray(2 * tiefe, ' ');
    out += '<';
    wertSchreiben(out, e.name);
    for (const auto& [n, w] : e.attribute) {
        out += ' ';
        wertSchreiben(out, n);
        out += "=\"";
        wertSchreiben(out, w);
        out += '"';
    }
    if (e.kinder.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const XmlElement& k : e.kinder)
        elementSchreiben(out, k, tiefe + 1);
    out += QByteArray(2 * tiefe, ' ');
    out += "</";
    wertSchreiben(out, e.name);
    out += ">\n";
}

// fehler holds kNichtGeladen, followed by the detail on a second line when one is given.
Ergebnis fehler(const QString& zweiteZeile = {}) {
    Ergebnis e;
    e.fehler = zweiteZeile.isEmpty() ? kNichtGeladen : kNichtGeladen + QLatin1Char('\n') + zweiteZeile;
    return e;
}

QString stelle(const QXmlStreamReader& r, const QString& text) {
    return QStringLiteral("Zeile %1, Spalte %2: %3").arg(r.lineNumber()).arg(r.columnNumber()).arg(text);
}
} // namespace

// Turns a database row into an element. Each field becomes an attribute named by the lowercased
// field name, in record order. A NULL becomes an empty value, and other values are trimmed.
XmlElement zeile(const QString& elementName, const QSqlRecord& record) {
    XmlElement e;
    e.name = elementName;
    for (int i = 0; i < record.count(); ++i) {
        const QVariant v = record.value(i);
        e.attribute.emplace_back(record.fieldName(i).toLower(),
                                 v.isNull() ? QStringLiteral("") : v.toString().trimmed());
    }
    return e;
}

QByteArray schreiben(const XmlElement& wurzel) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    elementSchreiben(out, wurzel, 0);
    return out;
}

// QSaveFile writes to a temporary file and replaces pfad only on commit, so a failed write leaves
// an existing file as it was. meldung is filled only on failure, and only when it is given.
bool speichern(const QString& pfad, const XmlElement& wurzel, QString* meldung) {
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(schreiben(wurzel)) < 0 || !f.commit()) {
        if (meldung)
            *meldung = QStringLiteral("Die Datei ") + pfad +
                       QStringLiteral(" konnte nicht geschrieben werden: ") + f.errorString();
        return false;
    }
    return true;
}

// A byte order mark selects UTF-8, or the UTF-16 byte order it names, and is cut off. Without one,
// the whole input is decoded as strict UTF-8. Any invalid sequence, e.g. a lone 0xE9, makes the
// entire file fall back to Windows-1252.
QString dekodieren(const QByteArray& bytes) {
    auto mit = [](QStringConverter::Encoding enc, QByteArrayView b) {
        QStringDecoder d(enc, QStringConverter::Flag::Stateless);
        return QString(d.decode(b));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return mit(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return mit(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return mit(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

Ergebnis lesen(const QByteArray& bytes) {
    // The size and blank checks run before decoding, so oversized or whitespace-only input does
    // not reach the parser.
    if (bytes.size() > kHoechstGroesse)
        return fehler(QStringLiteral("Die Datei ist größer als 16 MiB."));
    if (bytes.trimmed().isEmpty())
        return fehler(QStringLiteral("Die Datei ist leer."));
    QXmlStreamReader r(dekodieren(bytes));
    std::vector<XmlElement> stapel;
    Ergebnis ok;
    bool fertig = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are where expansion bombs and reads of local files come from.
            if (!r.entityDeclarations().isEmpty() || r.text().contains(QLatin1String("<!ENTITY")))
                return fehler(stelle(r, QStringLiteral("Die Datei deklariert Entitäten.")));
            break;
        case QXmlStreamReader::EntityReference:
            return fehler(stelle(r, QStringLiteral("Nicht aufgelöste Entität ") + r.name().toString() +
                                        QLatin1Char('.')));
        case QXmlStreamReader::StartElement: {
            // stapel holds the open elements, so its size is the current depth; the check comes
            // before pushing.
            if (stapel.size() >= kHoechstTiefe)
                return fehler(stelle(r, QStringLiteral("Die Elemente sind zu tief verschachtelt.")));
            XmlElement e;
            e.name = r.name().toString();
            e.zeile = r.lineNumber();
            for (const QXmlStreamAttribute& a : r.attributes())
                e.attribute.emplace_back(a.qualifiedName().toString(), a.value().toString());
            stapel.push_back(std::move(e));
            break;
        }
        case QXmlStreamReader::EndElement: {
            XmlElement e = std::move(stapel.back());
            stapel.pop_back();
            // The element that closes with an empty stack is the root; every other element is
            // attached to its parent, so children keep document order.
            if (stapel.empty()) {
                ok.wurzel = std::move(e);
                fertig = true;
            } else {
                stapel.back().kinder.push_back(std::move(e));
            }
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError())
        return fehler(stelle(r, r.errorString()));
    // Reached when the reader ends without an error but no root element has closed.
    if (!fertig)
        return fehler(QStringLiteral("Die Datei enthält kein Element."));
    ok.ok = true;
    return ok;
}

Ergebnis laden(const QString& pfad) {
    const QFileInfo info(pfad);
    if (info.isFile() && info.size() > kHoechstGroesse)
        return fehler(QStringLiteral("Die Datei ist größer als 16 MiB."));
    QFile f(pfad);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return fehler(QStringLiteral("Die Datei ") + pfad + QStringLiteral(" kann nicht gelesen werden."));
    // Reading one byte past the limit lets lesen reject a file that grew after the size check.
    return lesen(f.read(kHoechstGroesse + 1));
}

} // namespace XmlAustausch

// Appends without checking for an existing pair.
void TFeldInfoListe::eintragen(const QString& sul, const QString& wert, int aktuell) {
    m_liste.push_back({sul, wert, aktuell});
}

// The first entry matching both sul and wert answers; 0 when none matches.
int TFeldInfoListe::aktuell(const QString& sul, const QString& wert) const {
    for (const TFeldInfo& f : m_liste)
        if (f.sul == sul && f.wert == wert)
            return f.aktuell;
    return 0;
}

} // namespace ralivo
