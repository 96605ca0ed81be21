#include "db/DbCheck.h"

#include "db/Db.h"
#include "db/Dialect.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtEndian>
#include <optional>

namespace ralivo {

namespace {

QAtomicInteger<int> g_checkCounter;

// Tables every database of the program has had from its first version on.
const char* const kKeyTables[] = {"turniere", "qz_user", "gebiet"};

QString named(const QString& path) {
    return QStringLiteral("„") + path + QStringLiteral("“");
}

QString notOurs(const QString& path) {
    return QStringLiteral("Die Datei %1 ist keine Ralivo-Datenbank.").arg(named(path));
}

QString damaged(const QString& path) {
    return QStringLiteral("Die Datei %1 ist beschädigt oder unvollständig und wird nicht geöffnet.")
        .arg(named(path));
}

quint32 be32(const QByteArray& head, int offset) {
    return qFromBigEndian<quint32>(head.constData() + offset);
}

// Reads the table names through a connection that writes nothing. Without a journal or WAL
// beside the file it is opened as immutable, so SQLite creates no -shm or -wal either; with a
// WAL beside it (another workstation has it open) it is read with the usual locks.
// nullopt when SQLite cannot read the file as a database.
std::optional<QSet<QString>> tablesReadOnly(const QString& path, bool walBeside) {
    const QString name = QStringLiteral("ralivo_check_%1").arg(g_checkCounter.fetchAndAddRelaxed(1));
    std::optional<QSet<QString>> tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        uri += walBeside ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=ro&immutable=1");
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"))) {
                tables.emplace();
                while (q.next())
                    tables->insert(q.value(0).toString());
                if (q.lastError().isValid())
                    tables.reset();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

} // namespace

QString sqliteFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Die Datenbank %1 ist nicht vorhanden.").arg(named(path));
    if (info.isDir())
        return QStringLiteral("%1 ist ein Ordner, keine Ralivo-Datenbank.").arg(named(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(named(path));
    const QByteArray head = file.read(100);
    const qint64 size = file.size();
    file.close();

    static const QByteArray magic("SQLite format 3", 16); // with its closing NUL
    if (head.size() < 100 || !head.startsWith(magic))
        return notOurs(path);
    const quint32 rawPageSize = qFromBigEndian<quint16>(head.constData() + 16);
    const quint32 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return notOurs(path);

    // A journal beside the file: SQLite must first settle it with a writing connection; the
    // file on its own may be half written and says nothing.
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return {};
    const bool walBeside = QFileInfo::exists(path + QStringLiteral("-wal"));
    if (!walBeside) {
        // SQLite files are whole pages; the header counts them when its change counter
        // matches the number it was written for.
        const quint32 pages = be32(head, 28);
        const bool countValid = pages > 0 && be32(head, 24) == be32(head, 92);
        if (size % pageSize != 0 || (countValid && size < qint64(pages) * pageSize))
            return damaged(path);
    }
    const std::optional<QSet<QString>> tables = tablesReadOnly(path, walBeside);
    if (!tables)
        return damaged(path);
    for (const char* t : kKeyTables)
        if (!tables->contains(QLatin1String(t)))
            return QStringLiteral(
                       "Die Datei %1 ist eine SQLite-Datenbank, aber keine Ralivo-Datenbank (Tabelle %2 "
                       "fehlt).")
                .arg(named(path), QLatin1String(t));
    return {};
}

void openExistingDatabase(Db& db, const DbDescriptor& d) {
    if (!d.isPostgres()) {
        const QString problem = sqliteFileProblem(d.path);
        if (!problem.isEmpty())
            throw DbFileError(problem);
        db.open(d);
        return;
    }
    db.open(d);
    for (const char* t : kKeyTables) {
        if (!db.dialect().tableExists(db, QLatin1String(t))) {
            db.close();
            throw DbFileError(
                QStringLiteral("Die Datenbank %1 enthält keine Ralivo-Tabellen (Tabelle %2 fehlt).")
                    .arg(named(d.display()), QLatin1String(t)));
        }
    }
}

} // namespace ralivo
