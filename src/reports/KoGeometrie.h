#pragma once

#include "core/Saetze.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace ralivo {

// Page settings of a printed bracket: grid lines per page row are twice `linien`, a round
// column is `breite` cm wide, `quer` turns the page to landscape.
struct KoEinstellungen {
    int linien = 16;
    int breite = 3;
    bool quer = false;
    bool operator==(const KoEinstellungen&) const = default;
};

namespace KoWerte {
// The offered "Spielfelder Anzahl:" values.
const std::vector<int>& linien();
bool linienErlaubt(int n);
bool breiteErlaubt(int n);
// What a bare system is previewed with: width 3, lines sy_gr below 64 and 32 from 64 on,
// landscape from 128 on.
KoEinstellungen vorschau(int sy_gr);
} // namespace KoWerte

// A match of the system with its layout row (sheet, line, column and connector side).
struct KoSpiel {
    int sp_id = 0;
    QString rd_bez;
    int sp_idgv1 = 0;
    int gv1 = 0; // 0 start position, 1 winner, 2 loser of match sp_idgv1
    int sp_idgv2 = 0;
    int gv2 = 0;
    int page = 1;
    int page2 = 1;
    int row = 0;
    int column = 0;
    int len = 0;
    int rand = 1; // 0 "links", 1 "rechts"
    int sieger = 0;
};

struct KoSystem {
    QString sy_bez;
    int sy_gr = 0;
    int runden = 0;
    std::vector<KoSpiel> spiele; // only matches with a layout row
};

// One participant as the bracket writes it; pairs already joined.
struct KoTeilnehmer {
    QString name;
    QString stnr;
    QString verein;
    QString gebiet;
};

struct KoErgebnis {
    int gsp = 0; // winner's and loser's position numbers
    int vsp = 0;
    QString spielzeit;
    int sg = 0;
    int sv = 0;
    Utils::SiebenSaetze saetze;
};

struct KoFeld {
    std::map<int, KoTeilnehmer> positionen; // posnr; a bye or empty position is absent
    std::map<int, KoErgebnis> spiele;       // by sp_id
};

struct KoOptionen {
    bool startnummer = false;
    bool gebiet = false;
    bool verein = false;
    bool zeitplandaten = false;
    bool satzergebnisse = false;
    bool operator==(const KoOptionen&) const = default;
};

struct KoEingabe {
    KoSystem system;
    KoEinstellungen einstellungen;
    std::optional<KoFeld> feld;
    KoOptionen optionen;
    QString turnier;    // with a field: the tournament of its draw
    QString konkurrenz; // with a field: the competition text
    QString datum;      // "dd.mm.yyyy hh:nn"
};

// Everything is in paper units of 0.1 mm at scale 100; a text's point is its top-left corner.
struct KoLinie {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    auto operator<=>(const KoLinie&) const = default;
};

struct KoText {
    int x = 0, y = 0, groesse = 8;
    QString text;
    bool operator==(const KoText&) const = default;
};

struct KoSeite {
    int nummer = 1;              // reading order
    int spalte = 1;              // page column
    int zeile = 1;               // page row
    std::vector<KoLinie> linien; // endpoints ordered, sorted by y1, x1, y2, x2, no duplicates
    std::vector<KoText> texte;   // sorted by y, x, text, no duplicates or empty texts
};

struct KoBild {
    int breite = 2100; // page size
    int hoehe = 3000;
    int px = 1, py = 1, prd = 1, w = 2, h = 0;
    std::vector<KoSeite> seiten;
};

// The bracket's pages: page counts, line spacing, and per page the lines and texts of title,
// matches, participants, results and footer. Pure.
KoBild koGeometrie(const KoEingabe& e);

} // namespace ralivo
