/*
 * Stores the hand-entered own address as one dotted value under IP/IP-Lokal of an INI file and
 * hands it out as exactly four parts, one per input field. Saving writes nothing unless all four
 * parts are non-empty.
 */
#include "network/LokaleIp.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace ralivo::LokaleIp {

QStringList lesen(const QString& file) {
    if (!QFileInfo::exists(file))
        return {};
    QSettings ini(file, QSettings::IniFormat);
    QStringList teile = ini.value(QStringLiteral("IP/IP-Lokal")).toString().trimmed().split(u'.');
    // Pads to four parts so callers can index 0 to 3 without checks. A missing key gives four
    // empty parts, and a value with more than four dot-separated parts keeps only the first four.
    while (teile.size() < 4)
        teile << QString();
    return teile.mid(0, 4);
}

int speichern(Prompt& prompt, const QString& file, const QStringList& teile) {
    static const char* const namen[] = {"IP A", "IP B", "IP C", "IP D"};
    int erste = -1;
    QStringList werte;
    for (int i = 0; i < 4; ++i) {
        const QString w = i < teile.size() ? teile[i].trimmed() : QString();
        if (w.isEmpty()) {
            prompt.warning(Meldung::erforderlich(QString::fromLatin1(namen[i])));
            if (erste < 0)
                erste = i;
        }
        werte << w;
    }
    // Nothing is written while any part is empty; each empty part has already shown its own
    // warning.
    if (erste >= 0)
        return erste;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("IP/IP-Lokal"), werte.join(u'.'));
    ini.sync();
    return -1;
}

bool loeschen(const QString& file) {
    return QFile::remove(file);
}

} // namespace ralivo::LokaleIp
