/*
 * Reads and writes the program's settings through an owned QSettings, either the per-user store or
 * a given INI file. value and setValue keep every key under the "DBConnect/" group. Storing a
 * database path strips a PostgreSQL password first and writes it out at once.
 */
#include "core/Settings.h"

namespace ralivo {

Settings::Settings() : m_s(userStore()) {}

std::unique_ptr<QSettings> Settings::userStore() {
    return std::make_unique<QSettings>(QStringLiteral("korvani"), QStringLiteral("qz50reg"));
}

Settings::Settings(const QString& iniFile)
    : m_s(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

QString Settings::dbpath() const {
    return value(QStringLiteral("dbpath"), QStringLiteral("no")).toString();
}

void Settings::setDbpath(const QString& path) {
    setValue(QStringLiteral("dbpath"), withoutPassword(path));
    m_s->sync();
}

QString Settings::withoutPassword(const QString& dbpath) {
    // Plain text work rather than QUrl: it must also hold for a URL QUrl rejects.
    const qsizetype scheme = dbpath.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return dbpath;
    const QString head = dbpath.left(scheme).trimmed();
    if (head.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0 &&
        head.compare(QLatin1String("postgres"), Qt::CaseInsensitive) != 0)
        return dbpath;
    const qsizetype start = scheme + 3;
    // A '/' may stand unencoded in a password, so the user part can reach up to the query.
    qsizetype end = dbpath.size();
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = dbpath.indexOf(c, start);
        if (i >= 0 && i < end)
            end = i;
    }
    // The last '@' before the query counts, so an '@' inside the password stays in the removed
    // part.
    const qsizetype at = dbpath.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < start)
        return dbpath;
    const qsizetype colon = dbpath.indexOf(QLatin1Char(':'), start);
    // A ':' that comes only after the '@' is a port, not a password, so the text is kept.
    if (colon < 0 || colon > at)
        return dbpath;
    return dbpath.left(colon) + dbpath.mid(at);
}

QVariant Settings::value(const QString& key, const QVariant& dflt) const {
    return m_s->value(QStringLiteral("DBConnect/") + key, dflt);
}

void Settings::setValue(const QString& key, const QVariant& value) {
    m_s->setValue(QStringLiteral("DBConnect/") + key, value);
}

} // namespace ralivo
