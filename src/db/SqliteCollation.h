#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ralivo {

// Name of the collation that orders names the German way on an SQLite connection.
inline const QString kSqliteNameCollation = QStringLiteral("ralivo_de");

// Registers that collation on an open QSQLITE connection, through the driver's sqlite3
// handle. Throws DbError when the handle is not usable (another SQLite than the one linked).
void registerNameCollation(QSqlDatabase& db);

} // namespace ralivo
