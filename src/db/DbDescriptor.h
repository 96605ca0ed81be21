#pragma once

#include <QString>
#include <optional>

namespace ralivo {

// Where the database lives: an SQLite file (the default) or a PostgreSQL database
// given as postgresql://user@host:port/dbname. The password never appears in the URL
// the program keeps; it comes from PGPASSWORD or the per-user settings.
struct DbDescriptor {
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString schema; // ?schema=name: tables live in that schema instead of the default one

    bool isPostgres() const { return kind == Kind::Postgres; }

    static bool looksLikeUrl(const QString& text);
    // nullopt when a postgresql:// text is malformed.
    static std::optional<DbDescriptor> parse(const QString& text);
    static DbDescriptor sqlite(const QString& path);

    // The form shown to the user and stored as "dbpath": no password.
    QString display() const;
};

} // namespace ralivo
