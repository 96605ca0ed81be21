/*
 * Builds the two folder roots the program works with and reads the version text stored beside the
 * program files. standard() takes the program folder from programFilesDir and the per-user folder
 * from the generic data location plus "qz50". at() normalises both paths, so the path helpers in
 * the header can just append names.
 */
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ralivo {

namespace {
QString withSlash(QString p) {
    p = QDir::fromNativeSeparators(p);
    // For example, "C:\data" becomes "C:/data/". A path that already ends in "/" is left as it is,
    // so normalising twice does no harm.
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

AppPaths AppPaths::standard() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return at(programFilesDir(QCoreApplication::applicationDirPath()),
              withSlash(data) + QStringLiteral("qz50"));
}

QString AppPaths::programFilesDir(const QString& executableDir) {
    const QDir exe(executableDir);
    // The executable's own folder wins when it holds NeuDB. Next comes the folder
    // RALIVO_DATA_FROM_BIN names relative to it. If neither holds NeuDB, the executable's folder
    // is returned anyway.
    if (exe.exists(QStringLiteral("NeuDB")))
        return exe.absolutePath();
    const QString installed = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral(RALIVO_DATA_FROM_BIN)));
    if (QDir(installed).exists(QStringLiteral("NeuDB")))
        return installed;
    return exe.absolutePath();
}

AppPaths AppPaths::at(const QString& programDir, const QString& appPath) {
    return {withSlash(programDir), withSlash(appPath)};
}

QString AppPaths::versionText() const {
    const QString ini = programDir + QStringLiteral("rlv50.ini");
    if (!QFileInfo::exists(ini))
        return QStringLiteral("4.0");
    QSettings s(ini, QSettings::IniFormat);
    return s.value(QStringLiteral("Rlv50/version"), QStringLiteral("4.000")).toString();
}

} // namespace ralivo
