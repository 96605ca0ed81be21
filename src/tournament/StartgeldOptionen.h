#pragma once

#include <QString>
#include <optional>

namespace ralivo {

class Db;

// The options of invoices and receipts, file "qz_stg.xml" beside the database.
struct StartgeldOptionenDaten {
    QString hinweis;
    int layout = 0; // 0 standard head, 1 head picture
    QString datei;  // picture in the database folder
    QString rgnrStart;
    QString rgnrFormat;
    // Which elements the file holds: a missing one reads as empty.
    bool vorhanden = false;
    bool hatLayout = false;
    bool hatStart = false;
    bool hatFormat = false;
    bool hatHinweis = false;

    // The first running number: 1 unless a start is given.
    int start() const { return rgnrStart.trimmed().isEmpty() ? 1 : rgnrStart.trimmed().toInt(); }
};

namespace StartgeldOptionen {

// The folder of the database file; for PostgreSQL the per-user "Database" folder.
QString ordner(const Db& db);
QString datei(const Db& db);

// Throws StartgeldFehler with "Die Datei qz_stg.xml ist fehlerhaft: …!" on a damaged file.
StartgeldOptionenDaten lesen(const QString& pfad);
// Writes the file (UTF-8 with declaration); false when it cannot be written.
bool schreiben(const QString& pfad, const StartgeldOptionenDaten& d);

// nullopt when the start is fine, else the message of the options window.
std::optional<QString> pruefeStart(const QString& text);
std::optional<QString> pruefeFormat(const QString& text);

// The printed number: placeholders {JJJJ} {JJ} {T} {TTT} {N} {NNN} {NR}; empty is the number.
QString gedruckteNummer(const QString& format, qint64 nummer, int t_id, int jahr);

} // namespace StartgeldOptionen

} // namespace ralivo
