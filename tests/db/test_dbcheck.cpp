#include "db/DbCheck.h"
#include "db/Dialect.h"
#include "support/BadFiles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

using namespace ralivo;
using namespace ralivo::test;

// Each kind of file that is not a database of the program gets its message and keeps every
// byte; SQLite leaves nothing beside it either (no journal, no -wal, no -shm).
TEST(DbCheck, FilesThatAreNotOursAreRefusedUntouched) {
    for (BadFile kind : allBadFiles()) {
        SCOPED_TRACE(badFileName(kind));
        QTemporaryDir tmp;
        const QString path = makeBadFile(tmp.path(), kind);
        const QByteArray before = fileBytes(path);
        const QStringList filesBefore = filesBelow(tmp.path());

        EXPECT_EQ(sqliteFileProblem(path), badFileMessage(path, kind));
        Db db;
        try {
            openExistingDatabase(db, DbDescriptor::sqlite(path));
            ADD_FAILURE() << "opened";
        } catch (const DbFileError& e) {
            EXPECT_EQ(e.message(), badFileMessage(path, kind));
        }
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(filesBelow(tmp.path()), filesBefore);
    }
}

TEST(DbCheck, MissingFileIsNotCreated) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("fehlt.sqlite");
    Db db;
    EXPECT_THROW(openExistingDatabase(db, DbDescriptor::sqlite(path)), DbFileError);
    EXPECT_EQ(sqliteFileProblem(path), "Die Datenbank „" + path + "“ ist nicht vorhanden.");
    EXPECT_TRUE(filesBelow(tmp.path()).isEmpty());
}

// A database in use by another workstation has its WAL beside it, with rows the file itself
// does not hold yet; it opens, and so does a fresh copy of the template.
TEST(DbCheck, DatabasesOfTheProgramOpen) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("turnier.sqlite");
    ASSERT_TRUE(QFile::copy(templatePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(sqliteFileProblem(path), "");

    Db other;
    other.open(DbDescriptor::sqlite(path));
    other.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Pokal')");
    ASSERT_TRUE(QFile::exists(path + "-wal"));
    Db db;
    openExistingDatabase(db, DbDescriptor::sqlite(path));
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM turniere"), 1);
}

TEST(DbCheck, PostgresDatabaseWithoutOurTablesIsRefused) {
    if (pgUrl().isEmpty())
        GTEST_SKIP() << "RALIVO_TEST_PG not set";
    auto d = DbDescriptor::parse(pgUrl());
    ASSERT_TRUE(d);
    d->schema = "leer_" + QString::number(QCoreApplication::applicationPid());
    Db admin;
    admin.open(*DbDescriptor::parse(pgUrl()));
    admin.exec("DROP SCHEMA IF EXISTS " + d->schema + " CASCADE");
    admin.exec("CREATE SCHEMA " + d->schema);
    Db db;
    try {
        openExistingDatabase(db, *d);
        ADD_FAILURE() << "opened";
    } catch (const DbFileError& e) {
        EXPECT_EQ(e.message(), "Die Datenbank „" + d->display() +
                                   "“ enthält keine Ralivo-Tabellen (Tabelle turniere fehlt).");
    }
    EXPECT_FALSE(db.isOpen());
    admin.exec("DROP SCHEMA " + d->schema + " CASCADE");
}
