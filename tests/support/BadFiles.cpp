/*
 * Builds the unusable files that tests hand to the program where its database belongs, and the
 * exact message expected for each. makeBadFile writes one kind below a caller's folder, either
 * through the local write helper or through Db, and returns the path that badFileMessage then puts
 * into its text. fileBytes lets a test compare a file's contents before and after the program saw
 * it. allBadFiles lists each kind once so tests can loop over them.
 */
#include "support/BadFiles.h"

#include "db/Db.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>
#include <stdexcept>

namespace ralivo::test {

// Built on the first call; the returned reference stays valid for the whole run.
const std::vector<BadFile>& allBadFiles() {
    static const std::vector<BadFile> all{BadFile::Text, BadFile::RandomBytes, BadFile::Truncated,
                                          BadFile::Folder, BadFile::ForeignSqlite};
    return all;
}

const char* badFileName(BadFile kind) {
    switch (kind) {
    case BadFile::Text:
        return "text";
    case BadFile::RandomBytes:
        return "random bytes";
    case BadFile::Truncated:
        return "truncated";
    case BadFile::Folder:
        return "folder";
    case BadFile::ForeignSqlite:
        return "foreign sqlite";
    }
    // Reached only for a value outside the five enumerators, such as one cast from an int.
    return "?";
}

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Throws on a failed open and on a short write, so a test never goes on with a half-written
    // file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
} // namespace

QString makeBadFile(const QString& dir, BadFile kind) {
    switch (kind) {
    case BadFile::Text: {
        const QString path = QDir(dir).filePath(QStringLiteral("notizen.sqlite"));
        write(path, "Meldeliste Stadtmeisterschaft\nHerren A: 12\nDamen A: 7\n");
        return path;
    }
    case BadFile::RandomBytes: {
        const QString path = QDir(dir).filePath(QStringLiteral("zufall.sqlite"));
        std::mt19937 gen(7);
        QByteArray bytes(8192, '\0');
        // The fixed seed gives the same 8192 bytes on every run; each byte is the low byte of one
        // generator output.
        for (char& c : bytes)
            c = static_cast<char>(gen() & 0xff);
        write(path, bytes);
        return path;
    }
    case BadFile::Truncated: {
        const QString full = QDir(dir).filePath(QStringLiteral("ganz.sqlite"));
        if (!QFile::copy(templatePath(), full))
            throw std::runtime_error("template missing");
        // Gives the owner read and write rights on the copy before Db opens it for the inserts.
        QFile::setPermissions(full, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The block ends db's lifetime before the file is read back and removed.
            Db db;
            db.open(DbDescriptor::sqlite(full));
            Transaction tx(db);
            // Adds 400 rows in one transaction; each name repeats its label eight times, for i = 3
            // "Gebiet 3 " eight times over.
            for (int i = 1; i <= 400; ++i)
                db.exec(
                    QStringLiteral("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:i, :n, 'X', 0)"),
                    {{QStringLiteral(":i"), i},
                     {QStringLiteral(":n"), QStringLiteral("Gebiet %1 ").arg(i).repeated(8)}});
            tx.commit();
        }
        QFile f(full);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the database");
        const QByteArray bytes = f.readAll();
        f.close();
        QFile::remove(full);
        const QString path = QDir(dir).filePath(QStringLiteral("abgeschnitten.sqlite"));
        // Keeps half the bytes, rounded down to a multiple of 4096: a 100000-byte file gives
        // 50000, that is 12 whole blocks, so 49152 bytes are written.
        write(path, bytes.left(bytes.size() / 2 / 4096 * 4096));
        return path;
    }
    case BadFile::Folder: {
        const QString path = QDir(dir).filePath(QStringLiteral("ordner.sqlite"));
        QDir().mkpath(path);
        return path;
    }
    case BadFile::ForeignSqlite: {
        const QString path = QDir(dir).filePath(QStringLiteral("fremd.sqlite"));
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            db.exec(QStringLiteral("CREATE TABLE turniere (t_id INTEGER PRIMARY KEY)"));
            db.exec(QStringLiteral("CREATE TABLE rezepte (r_id INTEGER PRIMARY KEY)"));
        }
        return path;
    }
    }
    return {};
}

QString badFileMessage(const QString& path, BadFile kind) {
    const QString named = QStringLiteral("„") + path + QStringLiteral("“");
    switch (kind) {
    case BadFile::Text:
    case BadFile::RandomBytes:
        return QStringLiteral("Die Datei %1 ist keine Ralivo-Datenbank.").arg(named);
    case BadFile::Truncated:
        return QStringLiteral("Die Datei %1 ist beschädigt oder unvollständig und wird nicht geöffnet.")
            .arg(named);
    case BadFile::Folder:
        return QStringLiteral("%1 ist ein Ordner, keine Ralivo-Datenbank.").arg(named);
    case BadFile::ForeignSqlite:
        return QStringLiteral(
                   "Die Datei %1 ist eine SQLite-Datenbank, aber keine Ralivo-Datenbank (Tabelle qz_user "
                   "fehlt).")
            .arg(named);
    }
    return {};
}

QByteArray fileBytes(const QString& path) {
    // A folder has no bytes to read, so the marker text stands for it; a file that cannot be
    // opened gives an empty array, the same as an empty file.
    if (QFileInfo(path).isDir())
        return "folder";
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace ralivo::test
