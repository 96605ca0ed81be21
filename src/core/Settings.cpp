#include "core/Settings.h"

namespace ralivo {

Settings::Settings()
    : m_s(std::make_unique<QSettings>(QStringLiteral("korvani"), QStringLiteral("qz50reg"))) {}

Settings::Settings(const QString& iniFile)
    : m_s(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

QString Settings::dbpath() const {
    return value(QStringLiteral("dbpath"), QStringLiteral("no")).toString();
}

void Settings::setDbpath(const QString& path) {
    setValue(QStringLiteral("dbpath"), path);
    m_s->sync();
}

QVariant Settings::value(const QString& key, const QVariant& dflt) const {
    return m_s->value(QStringLiteral("DBConnect/") + key, dflt);
}

void Settings::setValue(const QString& key, const QVariant& value) {
    m_s->setValue(QStringLiteral("DBConnect/") + key, value);
}

} // namespace ralivo
