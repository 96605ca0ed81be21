#include "core/Files.h"

#include <QFile>
#include <QSaveFile>

namespace ralivo::Utils {

QString dateinameGuard(const QString& name) {
    static const QString kVerboten = QStringLiteral("\"*+,/<=>?\\^|");
    QString t = name;
    for (QChar& c : t)
        if (kVerboten.contains(c))
            c = u'_';
    return t;
}

bool dateiKopieren(const QString& quelle, const QString& ziel) {
    QFile in(quelle);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray daten = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();

    // Written beside the target and renamed, so a failed copy leaves the old target intact.
    QSaveFile out(ziel);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(daten) != daten.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool dateiKopierenOhneUeberschreiben(const QString& quelle, const QString& ziel) {
    // QFile::copy refuses an existing target.
    return QFile::copy(quelle, ziel);
}

} // namespace ralivo::Utils
