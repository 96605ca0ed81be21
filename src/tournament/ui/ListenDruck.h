#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ralivo {

// A list as plain pages: title, column titles, rows and a closing line. Stands in for
// the report templates until those exist; only this class draws.
class ListenDruck {
  public:
    ListenDruck(QString titel, QStringList kopf, std::vector<QStringList> zeilen, QString fuss)
        : m_titel(std::move(titel)), m_kopf(std::move(kopf)), m_zeilen(std::move(zeilen)),
          m_fuss(std::move(fuss)) {}

    // Writes an A4 PDF (landscape for wide lists); false when the file cannot be written.
    bool pdf(const QString& pfad) const;

  private:
    QString m_titel;
    QStringList m_kopf;
    std::vector<QStringList> m_zeilen;
    QString m_fuss;
};

} // namespace ralivo
