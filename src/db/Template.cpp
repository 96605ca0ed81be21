#include "db/Template.h"

#include "db/Db.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace ralivo::Template {

namespace {
std::vector<std::function<void(Db&)>>& fillers() {
    static std::vector<std::function<void(Db&)>> f;
    return f;
}

void fillBasics(Db& db) {
    const std::pair<int, const char*> sexes[] = {{0, "männlich"}, {1, "weiblich"}};
    for (const auto& [id, text] : sexes)
        db.exec(QStringLiteral("INSERT INTO gtyp (ges_id, geschlecht) VALUES (:id, :t)"),
                {{QStringLiteral(":id"), id}, {QStringLiteral(":t"), QString::fromUtf8(text)}});
    const std::pair<int, const char*> types[] = {{1, "Einzel"}, {2, "Doppel/Mixed"}};
    for (const auto& [id, text] : types)
        db.exec(QStringLiteral("INSERT INTO ktyp (knz_id, konku) VALUES (:id, :t)"),
                {{QStringLiteral(":id"), id}, {QStringLiteral(":t"), QString::fromUtf8(text)}});
}
} // namespace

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

void addReferenceData(const std::function<void(Db&)>& filler) { fillers().push_back(filler); }

void fillReferenceData(Db& db) {
    Transaction tx(db);
    fillBasics(db);
    for (const auto& f : fillers())
        f(db);
    tx.commit();
}

void buildTemplateFile(const QString& path) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Die Datei ist bereits vorhanden: ") + path);
    Db db;
    db.open(DbDescriptor::sqlite(path));
    // A template is copied around: keep it a single file without WAL side files.
    db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    createSchema(db);
    fillReferenceData(db);
    db.exec(QStringLiteral("VACUUM"));
    db.close();
}

void createDatabase(const DbDescriptor& target, const QString& templatePath) {
    if (!target.isPostgres()) {
        if (!QFileInfo::exists(templatePath))
            throw DbError(QStringLiteral("Die Vorlage-Datenbank fehlt: ") + templatePath);
        if (QFileInfo::exists(target.path) && !QFile::remove(target.path))
            throw DbError(QStringLiteral("Die Datei kann nicht ersetzt werden: ") + target.path);
        for (const char* side : {"-wal", "-shm", "-journal"})
            QFile::remove(target.path + QLatin1String(side));
        if (!QFile::copy(templatePath, target.path))
            throw DbError(QStringLiteral("Die Vorlage konnte nicht kopiert werden nach: ") + target.path);
        QFile::setPermissions(target.path, QFile::permissions(target.path) | QFileDevice::WriteOwner);
        return;
    }
    Db db;
    db.open(target);
    const QStringList existing = db.dialect().tableNames(db);
    for (const TableDef& t : Schema::tables())
        if (existing.contains(t.name, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("Die PostgreSQL-Datenbank ist nicht leer (Tabelle %1 vorhanden).").arg(t.name));
    Transaction tx(db);
    createSchema(db);
    fillReferenceData(db);
    tx.commit();
}

} // namespace ralivo::Template
