/*
 * Turns the text a user enters into a DbDescriptor and back into a form without a password. A
 * postgres URL fills host, port, database, user and schema; any other text becomes an SQLite path.
 */
#include "db/DbDescriptor.h"

#include <QUrl>
#include <QUrlQuery>

namespace ralivo {

bool DbDescriptor::looksLikeUrl(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

DbDescriptor DbDescriptor::sqlite(const QString& path) {
    DbDescriptor d;
    d.kind = Kind::Sqlite;
    d.path = path;
    return d;
}

std::optional<DbDescriptor> DbDescriptor::parse(const QString& text) {
    const QString t = text.trimmed();
    // Any other text, even an empty one, is taken as a file path.
    if (!looksLikeUrl(t))
        return sqlite(t);
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    DbDescriptor d;
    d.kind = Kind::Postgres;
    d.host = url.host();
    d.port = url.port(5432);
    d.database = url.path().mid(1);
    d.user = url.userName();
    d.passwordInUrl = !url.password().isEmpty();
    if (d.database.isEmpty() || d.database.contains(QLatin1Char('/')))
        return std::nullopt;
    d.schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    return d;
}

QString DbDescriptor::display() const {
    if (!isPostgres())
        return path;
    QString s = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        s += user + QLatin1Char('@');
    s += host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    if (!schema.isEmpty())
        s += QStringLiteral("?schema=") + schema;
    return s;
}

} // namespace ralivo
