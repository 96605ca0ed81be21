#pragma once

#include "exchange/XmlAustausch.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDateTime;

namespace ralivo {

class Db;
class Prompt;

// A line of the export or import check list.
struct AustauschZeile {
    int hab_id = 0;
    QString text; // ha_lokal1 + " - " + hab_bez
    int tische = 0;
};

// One checked HalleDaten of a loaded file.
struct HallenImportDaten {
    int hab_id = 0; // the file's layout key
    QString text;
    bool hatName = false;
    XmlElement name;
    XmlElement halle;
    XmlElement aufbau;
    std::vector<XmlElement> tische;
    int ha_y = 0; // one more when a "längs" table stands on the last row
};

struct HallenDatei {
    bool ok = false;
    QString fehler; // first line the reader's or kUngueltig, second line the detail
    std::vector<HallenImportDaten> zeilen;
};

// Export and import of halls with their layouts and tables.
class HallenAustausch {
  public:
    static inline const QString kExportFertig =
        QStringLiteral("Die XML-Export-Datei mit HALLEN für Ralivo wurde erstellt.");
    static inline const QString kImportFertig =
        QStringLiteral("Der Import der Sporthallen für den Ralivo ist durchgeführt.");
    static inline const QString kUngueltig =
        QStringLiteral("Die XML-Datei enthält keine gültigen Hallendaten!");
    static constexpr int kDeckeAnschrift = 99999;
    static constexpr int kDeckeHalle = 999;
    static constexpr int kDeckeTisch = 9999;

    HallenAustausch(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Every pair of hall and layout, by ha_id and hab_id.
    std::vector<AustauschZeile> exportListe();
    // "qz_hallen_" + yyyymmdd + "_" + hhnnss + ".xml"
    static QString dateiVorschlag(const QDateTime& zeit);
    XmlElement exportDokument(const std::vector<int>& hab_ids);
    // Writes the file, then shows kExportFertig; false after a message.
    bool exportieren(const QString& pfad, const std::vector<int>& hab_ids);

    // Reads and checks the whole file.
    static HallenDatei pruefen(const XmlAustausch::Ergebnis& gelesen);
    static HallenDatei laden(const QString& pfad);

    // Imports the chosen lines (the file's layout keys) in file order in one transaction.
    // statusText sees each status as it happens; the texts are returned after the commit
    // and kImportFertig is shown. nullopt after a message, with nothing changed.
    std::optional<QStringList> importieren(const HallenDatei& datei, const std::vector<int>& hab_ids,
                                           const std::function<void(const QString&)>& statusText = {});

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
