#pragma once

#include <QString>
#include <optional>

namespace ralivo {

// Where the database lives: an SQLite file (the default) or a PostgreSQL database
// given as postgresql://user@host:port/dbname. The program keeps no password: libpq
// takes it from PGPASSWORD or ~/.pgpass. One written into the URL is dropped, so that
// it never shows up in a window, the settings or a log.
struct DbDescriptor {
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString database;
    QString user;
    bool passwordInUrl = false; // dropped; only to explain a refused login
    QString schema;             // ?schema=name: tables live in that schema instead of the default one

    bool isPostgres() const { return kind == Kind::Postgres; }

    static bool looksLikeUrl(const QString& text);
    // nullopt when a postgresql:// text is malformed.
    static std::optional<DbDescriptor> parse(const QString& text);
    static DbDescriptor sqlite(const QString& path);

    // The form shown to the user and stored as "dbpath": no password.
    QString display() const;
};

} // namespace ralivo
