#pragma once

#include "db/DbDescriptor.h"

#include <QString>

namespace ralivo {

class Db;

// Making an empty tournament database: the tables and the reference rows.
namespace Template {

// All tables and indexes, in one transaction. legacy: as a database from before the
// schema upgrade (no upgrade columns, the old text widths), for tests of the upgrade.
void createSchema(Db& db, bool legacy = false);

// Reference rows that a layer above this one supplies: the standard playing systems and bye
// tables. Every caller names it, so no database is made without them.
using SystemsFiller = void (*)(Db&);

// The reference rows every database starts with, in one transaction (see ReferenceData).
void fillReferenceData(Db& db, SystemsFiller systems);

// Writes a new template file (the build does this once). Fails when the file exists.
void buildTemplateFile(const QString& path, SystemsFiller systems);

// A new database: on SQLite a copy of the template file (overwriting), on PostgreSQL
// the schema and reference rows in an empty database. Throws DbError with a German
// text when that is not possible.
void createDatabase(const DbDescriptor& target, const QString& templatePath, SystemsFiller systems);

} // namespace Template
} // namespace ralivo
