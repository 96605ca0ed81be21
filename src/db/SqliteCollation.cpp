/*
 * Registers a collation on a QSQLITE connection that orders text with compareNames, by reaching
 * past Qt to the driver's raw sqlite3 handle. registerNameCollation first makes sure the driver
 * hands out a sqlite3* handle. It then checks that the SQLite the driver runs reports the same
 * version as the SQLite linked into this program. Only then does it install compareUtf16 under
 * kSqliteNameCollation for aligned UTF-16 text.
 */
#include "db/SqliteCollation.h"

#include "core/NameOrder.h"
#include "db/DbError.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace ralivo {

namespace {
// SQLite hands over native UTF-16, aligned, with byte lengths.
int compareUtf16(void*, int bytesA, const void* a, int bytesB, const void* b) {
    // SQLite passes lengths in bytes, so halving gives UTF-16 code units: a name of 10 bytes
    // becomes a view of 5 char16_t.
    return compareNames(QStringView(static_cast<const char16_t*>(a), bytesA / 2),
                        QStringView(static_cast<const char16_t*>(b), bytesB / 2));
}
} // namespace

void registerNameCollation(QSqlDatabase& db) {
    // The handle arrives as a QVariant; its type name must read exactly "sqlite3*" before
    // constData() may be read as that pointer type.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Die SQLite-Verbindung bietet keinen Zugriff auf ihre Datenbank."));
    // The plugin and this program must share one SQLite library, or the handle means nothing here.
    QSqlQuery q(db);
    // Compares the SQLite version string linked here with the version the driver answers to SELECT
    // sqlite_version(). A failed query gives an empty string, which never matches and so also
    // throws.
    const QString programm = QString::fromLatin1(sqlite3_libversion());
    const QString treiber =
        q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next() ? q.value(0).toString() : QString();
    // Ends the query before the handle is used directly, so no statement of this QSqlQuery is left
    // running.
    q.finish();
    if (treiber != programm)
        throw DbError(QStringLiteral("Die SQLite-Bibliothek des Qt-Treibers (%1) ist eine andere als die des "
                                     "Programms (%2).")
                          .arg(treiber, programm));
    // A null pointer here is caught by the test below and reported like a failed registration.
    auto* h = *static_cast<sqlite3* const*>(handle.constData());
    const QByteArray name = kSqliteNameCollation.toUtf8();
    // No user data and no destroy callback are passed; compareUtf16 needs neither.
    if (!h || sqlite3_create_collation_v2(h, name.constData(), SQLITE_UTF16_ALIGNED, nullptr, compareUtf16,
                                          nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Die deutsche Sortierung ließ sich in SQLite nicht einrichten."));
}

} // namespace ralivo
