#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class QSqlRecord;

namespace ralivo {

// One element of an exchange file: attributes in their order, child elements, and the
// line it started on (for messages about a read file).
struct XmlElement {
    QString name;
    std::vector<std::pair<QString, QString>> attribute;
    std::vector<XmlElement> kinder;
    qint64 zeile = 0;

    // Value of an attribute; a null QString when it is missing.
    QString wert(const QString& attributName) const;
    bool hat(const QString& attributName) const;
    void setze(const QString& attributName, const QString& wert);
};

// The program's own XML exchange file (root element "Ralivo").
namespace XmlAustausch {

inline constexpr qint64 kHoechstGroesse = 16 * 1024 * 1024;
inline const QString kNichtGeladen = QStringLiteral("XML-Datei konnte nicht geladen werden!");

// A row element: one attribute per column, named in lower case, the value trimmed.
XmlElement zeile(const QString& elementName, const QSqlRecord& record);

// The file's bytes: UTF-8 declaration, text in Windows-1252, character references for
// what the code page cannot hold, no characters XML 1.0 cannot carry.
QByteArray schreiben(const XmlElement& wurzel);
// Atomically; false with a German message in fehler.
bool speichern(const QString& pfad, const XmlElement& wurzel, QString* fehler);

struct Ergebnis {
    bool ok = false;
    XmlElement wurzel;
    QString fehler; // first line kNichtGeladen, maybe a second with line, column and reason
};
// Decodes (byte-order mark, else UTF-8 when valid, else Windows-1252) and parses. Refuses
// entity declarations, unresolved references, empty files and files above kHoechstGroesse.
Ergebnis lesen(const QByteArray& bytes);
Ergebnis laden(const QString& pfad);

// The text of bytes as the reader decodes it.
QString dekodieren(const QByteArray& bytes);

} // namespace XmlAustausch

// One key translation of an import: column, value in the file, value given here.
struct TFeldInfo {
    QString sul;
    QString wert;
    int aktuell = 0;
};

// The translations of an import: the first entry of a column and file value wins; an
// unknown value translates to 0.
class TFeldInfoListe {
  public:
    void eintragen(const QString& sul, const QString& wert, int aktuell);
    int aktuell(const QString& sul, const QString& wert) const;
    const std::vector<TFeldInfo>& eintraege() const { return m_liste; }

  private:
    std::vector<TFeldInfo> m_liste;
};

} // namespace ralivo
