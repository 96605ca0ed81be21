#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace ralivo {

struct AppPaths;
struct DbDescriptor;

// rlv_auslosung.log: one line per automatic draw, so any draw can be repeated from its seed.
namespace AuslosungProtokoll {

// "yyyy-mm-dd hh:nn:ss;workstation;al_id;caption;seeding choice;seed".
QString zeile(const QDateTime& zeit, int arbeitsplatz, int al_id, const QString& caption,
              const QString& setzen, quint32 seed);
// Beside an SQLite database; in the per-user folder for PostgreSQL.
QString datei(const DbDescriptor& db, const AppPaths& pfade);
// Appends one line; false when the file cannot be written.
bool anhaengen(const QString& datei, const QString& zeile);

} // namespace AuslosungProtokoll
} // namespace ralivo
