/*
 * Builds the semicolon-separated log line of an automatic draw, picks the log file's folder by
 * database kind, and appends the line, creating the folder first.
 */
#include "draw/AuslosungProtokoll.h"

#include "core/AppPaths.h"
#include "core/Numbers.h"
#include "db/DbDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ralivo::AuslosungProtokoll {

namespace {
// The fields are separated by ";": one inside a caption would shift the columns.
QString feld(QString text) {
    // Example: "A;B" becomes "A,B", and a line break becomes a space, so each record stays on one
    // line.
    return text.replace(u';', u',').replace(u'\r', u' ').replace(u'\n', u' ');
}
} // namespace

QString zeile(const QDateTime& zeit, int arbeitsplatz, int al_id, const QString& caption,
              const QString& setzen, quint32 seed) {
    return zeit.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u';' + Utils::nullen(arbeitsplatz, 3) +
           u';' + QString::number(al_id) + u';' + feld(caption) + u';' + feld(setzen) + u';' +
           QString::number(seed);
}

QString datei(const DbDescriptor& db, const AppPaths& pfade) {
    const QString ordner = db.isPostgres() ? pfade.appPath : QFileInfo(db.path).absolutePath() + u'/';
    return ordner + QStringLiteral("rlv_auslosung.log");
}

bool anhaengen(const QString& datei, const QString& zeile) {
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray z = (zeile + u'\n').toUtf8();
    // Also returns false when fewer bytes are written than the line holds.
    return f.write(z) == z.size();
}

} // namespace ralivo::AuslosungProtokoll
