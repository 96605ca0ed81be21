/*
 * Turns one started match into a slip and hands it to an SrZettelZiel, and keeps the chosen slip
 * printer in a per-user INI file. drucken reads the draw's options and layout through
 * SrZettelZeilen, builds the slip texts, lays them out as a Dokument and passes it to the target.
 * A thrown BerichtFehler and a false result from the target both end in the same single warning.
 * The SrDruckerDatei functions share one path, and schreiben confirms a write by reading it back
 * through lesen.
 */
#include "reports/SrZettelDrucker.h"

#include "core/Prompt.h"
#include "reports/Ausgabe.h"
#include "reports/BerichtFehler.h"
#include "reports/SrZettelZeilen.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace ralivo {

bool SrZettelOrdner::ausgeben(const Dokument& dokument, int erg_id) {
    // The file name comes from the match number alone, e.g. erg_id 4711 gives SRZ_4711.pdf inside
    // the folder.
    return pdfSchreiben(dokument, QDir(m_ordner).filePath(QStringLiteral("SRZ_%1.pdf").arg(erg_id)));
}

bool SrZettelDrucker::drucken(const Zettelauftrag& auftrag) {
    bool ok = false;
    try {
        SrZettelZeilen zeilen(m_db);
        const SrZettelZeilen::Auslosung al = zeilen.auslosung(auftrag.al_id);
        const SrZettelOptionen o = SrZettelOptionen::aus(al.srzopt);
        std::vector<SrZettel> zettel;
        // zeilen throws BerichtFehler when nothing open is selected, so an empty list never
        // reaches the layout or the target.
        for (const SrZettelDaten& d : zeilen.zeilen(auftrag.al_id, SrAuswahl::Spiel, auftrag.erg_id))
            zettel.push_back(SrZettelTexte::zettel(d, o));
        // A layout number outside 0…kFormate-1 falls back to layout 2, e.g. srzdr 7 or -1 both
        // give 2.
        const int format = al.srzdr >= 0 && al.srzdr < SrZettelSeiten::kFormate ? al.srzdr : 2;
        ok = m_ziel.ausgeben(SrZettelSeiten::dokument(zettel, format), auftrag.erg_id);
    } catch (const BerichtFehler&) {
        ok = false;
    }
    // Reached both after a caught error and after a failed output, so the user sees one warning
    // either way and the caller still gets false.
    if (!ok)
        m_prompt.warning(QStringLiteral("Der SR-Zettel für Spiel ") + QString::number(auftrag.erg_id) +
                         QStringLiteral(" konnte nicht gedruckt werden!"));
    return ok;
}

namespace SrDruckerDatei {

QString pfad(const AppPaths& pfade) {
    return pfade.appPath + QStringLiteral("rlv_printer.ini");
}

QString lesen(const AppPaths& pfade) {
    if (!QFile::exists(pfad(pfade)))
        return {};
    QSettings ini(pfad(pfade), QSettings::IniFormat);
    // Trimmed, so a name stored with surrounding spaces reads back without them.
    return ini.value(QStringLiteral("PRINTER/SRZ")).toString().trimmed();
}

bool schreiben(const AppPaths& pfade, const QString& drucker) {
    // Creates the data folder first so QSettings has somewhere to put a new file.
    QDir().mkpath(pfade.appPath);
    {
        // Scoped so this QSettings is gone before lesen opens the same file again.
        QSettings ini(pfad(pfade), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PRINTER/SRZ"), drucker);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    // Compared with the trimmed name because lesen trims; any other difference counts as a failed
    // write.
    return lesen(pfade) == drucker.trimmed();
}

bool loeschen(const AppPaths& pfade) {
    // A file that is already absent counts as success.
    return !QFile::exists(pfad(pfade)) || QFile::remove(pfad(pfade));
}

int index(const AppPaths& pfade, const QStringList& installiert) {
    const QString name = lesen(pfade);
    // -1 when no name is stored; indexOf also gives -1 when the stored printer is not in the
    // installed list.
    return name.isEmpty() ? -1 : static_cast<int>(installiert.indexOf(name));
}

} // namespace SrDruckerDatei
} // namespace ralivo
