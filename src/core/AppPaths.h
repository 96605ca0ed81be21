#pragma once

#include <QString>

namespace ralivo {

// The folders the program works with: the program's own files (templates, version file)
// and the per-user data folder with the default database.
struct AppPaths {
    QString programDir; // NeuDB/ and rlv50.ini, with trailing "/"
    QString appPath;    // per-user data folder "…/qz50/", with trailing "/"

    // From the running program and the user's data location.
    static AppPaths standard();
    static AppPaths at(const QString& programDir, const QString& appPath);

    // Where the program's own files are for an executable in executableDir: beside it
    // (build tree, unpacked copy), else in the installed data folder relative to it.
    static QString programFilesDir(const QString& executableDir);

    QString templateDb() const { return programDir + QStringLiteral("NeuDB/neu_rlv40db.sqlite"); }
    QString templateUrk() const { return programDir + QStringLiteral("NeuDB/qz_urk.xml"); }
    QString databaseDir() const { return appPath + QStringLiteral("Database"); }
    QString defaultDb() const { return appPath + QStringLiteral("Database/rlv40db.sqlite"); }
    QString localIpFile() const { return appPath + QStringLiteral("rlv_iplocal.ini"); }

    // Version text of rlv50.ini: "4.0" without the file, "4.000" without the key.
    QString versionText() const;
};

} // namespace ralivo
