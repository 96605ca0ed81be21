#pragma once

#include <QDate>
#include <QString>

namespace ralivo {

class Clock;
struct AppPaths;
struct DbDescriptor;
struct TSpiel;

// The game-operation protocol: one text line per event in
// "rlv_<t_id as three digits>_<yyyymmdd>.pqz".
class Protokoll {
  public:
    // tn_srz of the tournament: 4 writes nothing; 1 and 3 add the search steps.
    Protokoll(QString ordner, const Clock& clock, int t_id, int tn_srz, bool simulation = false);

    // Beside an SQLite database; for PostgreSQL in the per-user "Database" folder.
    static QString ordner(const DbDescriptor& db, const AppPaths& pfade);
    static QString dateiname(int t_id, const QDate& tag);
    // "SA Manuell" … for the entry codes.
    static QString name(int code);
    // Whether mode tn_srz writes entry code.
    static bool schreibt(int tn_srz, int code);

    // The line without its end, as it goes into the file.
    QString zeile(int code, const TSpiel& s, const QString& satz = {}, const QString& dauer = {}) const;
    // Appends one line when the mode asks for it; false when the file cannot be written.
    bool protokoll(int code, const TSpiel& s, const QString& satz = {}, const QString& dauer = {});
    QString datei() const;

  private:
    QString m_ordner;
    const Clock& m_clock;
    int m_t_id;
    int m_tn_srz;
    bool m_simulation;
};

} // namespace ralivo
