#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace ralivo {

// Per-user settings: organisation "korvani", application "qz50reg", group "DBConnect".
class Settings {
  public:
    // The user's own settings.
    Settings();
    // Settings kept in an INI file (tests, portable use).
    explicit Settings(const QString& iniFile);

    // The user's own store of the program (window sizes and other state outside
    // "DBConnect"). Tests point QSettings at a temporary folder before they use it.
    static std::unique_ptr<QSettings> userStore();

    // Registered database: a path or a postgresql:// URL; "no" when none is registered.
    // A password in the URL is never stored.
    QString dbpath() const;
    void setDbpath(const QString& path);

    // The text without the password of a postgresql://user:password@… URL; any other
    // text (a file path, a malformed URL) as it is, less such a password.
    static QString withoutPassword(const QString& dbpath);

    QVariant value(const QString& key, const QVariant& dflt = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void sync() { m_s->sync(); }

  private:
    std::unique_ptr<QSettings> m_s;
};

} // namespace ralivo
