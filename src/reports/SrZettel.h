#pragma once

#include "reports/Seite.h"

#include <QString>
#include <vector>

namespace ralivo {

// "Verein", "Gebiet", "Startnummer" of the slip options (srzopt bits 0–2).
struct SrZettelOptionen {
    bool verein = false;
    bool gebiet = false;
    bool startnummer = false;
    static SrZettelOptionen aus(int srzopt) {
        return {(srzopt & 1) != 0, (srzopt & 2) != 0, (srzopt & 4) != 0};
    }
};

// One side of a match as stored: pairs already joined ("12/13", "Meier, H. - Kurz, E.").
struct SrSeite {
    QString stnr;
    QString name;
    QString verein;
    QString gebiet;
};

// What a slip is made of, as read from the database.
struct SrZettelDaten {
    int erg_id = 0;
    QString turnier;
    QString kn_bez;
    QString al_bez;
    int sy_typ = 1;
    int grnr = 0;
    QString rd_bez;
    int sp_id = 0;
    QString spielzeit;
    QString spielbeginn; // "yyyy-mm-dd hh:nn:ss"
    int ti_nr = 0;
    int vg_id = 0; // handicap tournament of the draw's class
    int vg_wert = 0;
    int gse = 0;   // of the match; 0: the draw's
    int gseAl = 0; // of the draw
    SrSeite a;
    SrSeite b;
    QString schiedsrichter; // "Name, Vorname" of the umpire; empty when the match has none
};

// The texts of one slip.
struct SrZettel {
    int erg_id = 0;
    QString turnier;
    QString konkurrenz;
    QString runde;
    QString datum;
    QString zeit;
    QString tisch;
    QString aName, aZweite;
    QString bName, bZweite;
    int saetze = 5; // set rows in use: 5, or 7 for more than three winning sets
    QString schiedsrichter;
    bool operator==(const SrZettel&) const = default;
};

namespace SrZettelTexte {
SrZettel zettel(const SrZettelDaten& d, const SrZettelOptionen& o);
// "Schiedsrichter: " + name, or the line to fill in by hand.
QString schiedsrichter(const QString& name);
} // namespace SrZettelTexte

namespace SrZettelSeiten {
inline constexpr int kFormate = 5;
// Slips per sheet of a layout (srzdr 0…4).
int proBlatt(int format);
// The slips on sheets of the layout, filled row by row, left to right; the export name is
// "SRZ_" + the first slip's match number.
Dokument dokument(const std::vector<SrZettel>& zettel, int format);
} // namespace SrZettelSeiten

} // namespace ralivo
