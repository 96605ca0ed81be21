#pragma once

#include "db/DbError.h"

#include <QString>

namespace ralivo {

class Db;
struct DbDescriptor;

// A database the program refuses to open: missing, a folder, not one of its own, damaged.
// The text names the file and is shown as it stands.
class DbFileError : public DbError {
  public:
    explicit DbFileError(const QString& text) : DbError(AsIs{}, text) {}
};

// Opens an existing database of the program and nothing else. An SQLite file is examined
// before SQLite may write a byte to it (no journal, no header change, no upgrade): its
// header and size, then its tables through a connection that can only read. A PostgreSQL
// database is examined right after connecting. Throws DbFileError, or DbError when the
// connection itself fails.
void openExistingDatabase(Db& db, const DbDescriptor& descriptor);

// The examination of an SQLite file alone: why it may not be opened, empty when it may.
QString sqliteFileProblem(const QString& path);

} // namespace ralivo
