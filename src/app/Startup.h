#pragma once

#include "core/AppPaths.h"

#include <QString>

namespace ralivo {

class Db;
class Prompt;
class Settings;

// Finding, creating and opening the tournament database at start and after a switch.
class Startup {
  public:
    Startup(const AppPaths& paths, Settings& settings, Prompt& prompt)
        : m_paths(paths), m_settings(settings), m_prompt(prompt) {}

    // First start of a user: the data folder with its "Database" folder and a copy of
    // the template as the default database, so no question is asked.
    void ensureUserFolder();

    enum class Outcome { Connected, Abort };
    // Determines dbpath, asks when the database is missing, checks the folder and opens
    // the connection. Abort: the program is to end; no file was touched unless the user
    // asked for a new database.
    Outcome DBConnect(Db& db);

    // A new database from the template through a save dialog. mode 1: from the menu
    // (the caller reconnects), 2: during start-up. False when cancelled or the template
    // is missing.
    bool NeueDatenbank(int mode);

    static bool IsDirWritable(const QString& folder);

    // The path the registered value stands for ("no" or blank: the default database).
    QString registeredPath() const;
    const QString& dbpath() const { return m_dbpath; }

  private:
    AppPaths m_paths;
    Settings& m_settings;
    Prompt& m_prompt;
    QString m_dbpath;
};

} // namespace ralivo
