/*
 * Makes new tournament databases from the single table description in Schema. createSchema runs
 * the dialect's CREATE TABLE statement for each table, followed by that table's index statements.
 * fillReferenceData writes the fixed reference rows and then calls the caller's SystemsFiller.
 * buildTemplateFile runs both on a new SQLite file. createDatabase copies that file for SQLite, or
 * runs both on an empty PostgreSQL database inside an outer Transaction.
 */
#include "db/Template.h"

#include "db/Db.h"
#include "db/Dialect.h"
#include "db/ReferenceData.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>

namespace ralivo::Template {

// Tables are created in Schema order, each followed at once by its own indexes, all inside the one
// transaction.
void createSchema(Db& db, bool legacy) {
    Transaction tx(db);
    const Dialect& d = db.dialect();
    for (const TableDef& t : Schema::tables()) {
        db.exec(d.createTable(t, legacy));
        for (const QString& sql : d.createIndexes(t))
            db.exec(sql);
    }
    tx.commit();
}

void fillReferenceData(Db& db, SystemsFiller systems) {
    Transaction tx(db);
    // Each filler is called by name: one that registered itself from a static library
    // would be dropped by the linker without a word, and the template would lack its rows.
    ReferenceData::fillSexes(db);
    // Sexes and competition types are written before the caller's systems filler runs.
    ReferenceData::fillCompetitionTypes(db);
    systems(db);
    tx.commit();
}

void buildTemplateFile(const QString& path, SystemsFiller systems) {
    // An existing file is refused rather than overwritten, so a template is only ever built from
    // nothing.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Die Datei ist bereits vorhanden: ") + path);
    Db db;
    db.open(DbDescriptor::sqlite(path));
    // A template is copied around: keep it a single file without WAL side files.
    db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    createSchema(db);
    fillReferenceData(db, systems);
    // Rewrites the finished file compactly before it is closed and copied around.
    db.exec(QStringLiteral("VACUUM"));
    db.close();
}

void createDatabase(const DbDescriptor& target, const QString& templatePath, SystemsFiller systems) {
    if (!target.isPostgres()) {
        if (!QFileInfo::exists(templatePath))
            throw DbError(QStringLiteral("Die Vorlage-Datenbank fehlt: ") + templatePath);
        // QFile::copy does not overwrite an existing file, so the old database is removed first;
        // if that fails, nothing is copied.
        if (QFileInfo::exists(target.path) && !QFile::remove(target.path))
            throw DbError(QStringLiteral("Die Datei kann nicht ersetzt werden: ") + target.path);
        // Journal side files of the replaced database are removed so the copy never picks them up;
        // a file that is absent is simply skipped.
        for (const char* side : {"-wal", "-shm", "-journal"})
            QFile::remove(target.path + QLatin1String(side));
        if (!QFile::copy(templatePath, target.path))
            throw DbError(QStringLiteral("Die Vorlage konnte nicht kopiert werden nach: ") + target.path);
        // The copy keeps the template's permissions, so owner write is added in case the template
        // itself is read-only.
        QFile::setPermissions(target.path, QFile::permissions(target.path) | QFileDevice::WriteOwner);
        return;
    }
    Db db;
    db.open(target);
    // Any schema table already present, in any letter case, stops the creation before anything is
    // written.
    const QStringList existing = db.dialect().tableNames(db);
    for (const TableDef& t : Schema::tables())
        if (existing.contains(t.name, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("Die PostgreSQL-Datenbank ist nicht leer (Tabelle %1 vorhanden).")
                              .arg(t.name));
    Transaction tx(db);
    createSchema(db);
    fillReferenceData(db, systems);
    tx.commit();
}

} // namespace ralivo::Template
