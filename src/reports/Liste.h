#pragma once

#include "reports/Seite.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ralivo {

// Measures of a list page in millimetres (A4 portrait).
namespace ListenMass {
inline constexpr double kPapierBreite = 210;
inline constexpr double kPapierHoehe = 297;
inline constexpr double kRandLinks = 25;
inline constexpr double kRandRechts = 10;
inline constexpr double kRandOben = 10;
inline constexpr double kRandUnten = 10;
inline constexpr double kKopf = 22;
inline constexpr double kSpaltenkopf = 6;
inline constexpr double kDetail = 5;
inline constexpr double kGruppe = 8;
inline constexpr double kFuss = 8;
inline constexpr double kBreite = kPapierBreite - kRandLinks - kRandRechts;
// A report unit of the templates (1/96 inch) in millimetres.
inline constexpr double kEinheit = 25.4 / 96.0;
} // namespace ListenMass

struct ListenSpalte {
    QString titel;
    double links = 0; // from the left margin
    double breite = 0;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
};

enum class BandArt { Gruppe1, Gruppe2, Detail, Kind, Gruppenfuss };

// One band of a list. Group headers carry one text; the other bands one cell per column,
// or their own cells with positions when `eigeneSpalten` is set.
struct Band {
    BandArt art = BandArt::Detail;
    QStringList zellen;
    double hoehe = 0; // 0: the kind's standard height
    std::vector<ListenSpalte> eigeneSpalten;
    bool fett = false;

    bool gruppe() const { return art == BandArt::Gruppe1 || art == BandArt::Gruppe2; }
    int ebene() const { return art == BandArt::Gruppe1 ? 1 : art == BandArt::Gruppe2 ? 2 : 0; }
    double hoeheMm() const;
};

struct GruppenRegel {
    bool zusammenhalten = false; // start on a new page when the group does not fit the rest
    bool neueSeite = false;      // every group on a page of its own
    bool wiederholen = false;    // the header again on a continuation page
};

enum class FussArt { SeiteVonSeiten, Seite };

// A banded list: what its pages show besides the bands.
struct ListenDefinition {
    QString exportName;
    QString turnier; // empty: the list has no tournament line
    QStringList titel;
    std::vector<std::pair<QString, QString>> zaehler;
    int anzahl = -1; // -1: no "Anzahl:"
    QString stand;   // the date and time after "Stand: "; empty: none
    std::vector<ListenSpalte> spalten;
    GruppenRegel gruppe1;
    GruppenRegel gruppe2;
    FussArt fuss = FussArt::SeiteVonSeiten;

    // Whether the page shows a column header: some caption is set.
    bool spaltenkopf() const;
    // The height one page offers its bands.
    double rumpf() const;
};

struct Liste {
    ListenDefinition definition;
    std::vector<Band> baender;
};

// Where the bands fall: per page the placed bands (index into the bands; repeated headers
// marked), and per band its page.
struct Seitenplan {
    struct Platz {
        int band = 0;
        double y = 0; // from the top of the body
        bool wiederholt = false;
    };
    std::vector<std::vector<Platz>> seiten;
    std::vector<int> seiteVonBand;
};

// Pure: distributes the bands over pages by the list measures.
Seitenplan paginieren(const ListenDefinition& definition, const std::vector<Band>& baender);

// The footer text of page n (1-based) of m.
QString fussText(FussArt art, int n, int m);

// The computed rows, one line per band as ralivo-cli prints them: "titel" lines (the tournament
// first), "zaehler", "anzahl", "spalten", then "gruppe1"/"gruppe2" and "zeile" in print order.
std::vector<QStringList> listenZeilen(const Liste& liste);

// The finished pages of the list.
Dokument listenDokument(const Liste& liste);

} // namespace ralivo
