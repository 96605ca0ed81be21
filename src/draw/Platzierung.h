#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Random;

// Refusals of the operations on a draw's positions.
namespace DrawMeldung {
inline QString nurRg() {
    return QStringLiteral("Nur für Ranglisten-Auslosungen möglich!");
}
inline QString nurKo() {
    return QStringLiteral("Nur für KO-Auslosungen möglich!");
}
inline QString nurRgKo() {
    return QStringLiteral("Nur für Ranglisten- und KO-Auslosungen möglich!");
}
inline QString nurRgCh() {
    return QStringLiteral("Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!");
}
inline QString aktiv() {
    return QStringLiteral("Die Auslosung ist aktiv, die Startfelder können nicht geändert werden!");
}
inline QString keinFeld() {
    return QStringLiteral("Die Auslosung hat noch keine Startfelder!");
}
} // namespace DrawMeldung

// What placement compares of one player, as whole numbers (0: no value). Plain draws:
// club, criterion levels 1…8. A knockout draw that takes its players from another draw:
// group and place there, club, criterion levels 1…6.
using Merkmale = std::array<int, 9>;

// A participant of the draw's competition (a singles entry or a pair), read once per run.
struct DrawTeilnehmer {
    int amkd_id = 0;
    int am_id1 = 0, am_id2 = 0; // am_id2 0: singles, or a pair without second partner
    int v_id1 = 0, v_id2 = 0;
    QString qttr;                              // as stored
    std::optional<int> wertung;                // the rating when it is digits only
    bool anwesend = false;                     // pairs: both players
    bool vollstaendig = true;                  // pairs: with a second partner
    QString name;                              // "Name, Vorname", pairs joined by " - "
    QString nachname, vorname, verein, gebiet; // first player and his club's region
    bool inG = false;                          // has a position in the draw depended on
    int gruppeG = 0, platzG = 0, auswahlG = 0;
    std::vector<Merkmale> spieler; // one or two
};

struct DrawFeld {
    int syf_id = 0, grnr = 0, granz = 0, sy_id = 0;
};

struct DrawPosition {
    int syf_id = 0, grnr = 0, posnr = 0, amkd_id = 0, sperre = 0, auswahl = 0;
};

// Everything a run over one draw reads, in one go.
struct DrawStand {
    int al_id = 0, kn_id = 0, sy_typ = 0, altyp = 0, al_anw = 0, al_freigabe = 0;
    bool einzel = true;
    std::vector<DrawFeld> felder;         // by grnr
    std::vector<DrawPosition> positionen; // by grnr, posnr
    std::map<int, DrawTeilnehmer> teilnehmer;

    bool neunSlots() const { return sy_typ == 2 && altyp > 0; }
    int slotAnzahl() const { return neunSlots() ? 9 : 7; }
    const DrawTeilnehmer* person(int amkd_id) const;
    // Participants that may be drawn and stand nowhere in the draw, by key.
    std::vector<int> unplatziert() const;
};

// nullopt when the draw does not exist.
std::optional<DrawStand> drawLesen(Db& db, int al_id);

// Rating of a stored text: digits only after trimming, else none.
std::optional<int> wertungAus(const QString& text);

// Seeding order: rating descending, none last; then region of the club, club, name,
// first name, key.
void nachWertungSortieren(const DrawStand& s, std::vector<int>& amkd_ids);

// A placement group (TGruppe): a round-robin group, or a block of r positions of a
// knockout field. Kept after a run for "&Auslosen &Rückgängig".
struct PlatzGruppe {
    int nummer = 0, groesse = 0, syf_id = 0, erstePosition = 1;
    std::vector<int> belegung; // participant per entry; 0 free, 111111 bye
    std::vector<bool> vorher;  // occupied before the run
};
using Platzliste = std::vector<PlatzGruppe>;

// Groups of a round-robin draw in grnr order, or the blocks of a knockout field.
Platzliste platzGruppen(const DrawStand& s, int raster);

struct Setzung {
    int syf_id = 0, posnr = 0, amkd_id = 0;
};

// Candidates of an automatic draw: most candidates of the same club first, then club,
// then key.
std::vector<int> nachVereinSortieren(const DrawStand& s, std::vector<int> kandidaten);

// Places the candidates in the given order, each at the lowest free position of the
// group with the fewest clashes, ties chosen at random. Stops when the free positions
// run out. Progress in percent.
std::vector<Setzung> platzieren(const DrawStand& s, Platzliste& gruppen, const std::vector<int>& kandidaten,
                                Random& zufall, const std::function<void(int)>& fortschritt = {});

// The clash counters of every group for one candidate, knockout spans in front: the
// order automatic placement compares. Exposed for tests.
std::vector<std::vector<int>> konfliktSchluessel(const DrawStand& s, const Platzliste& gruppen,
                                                 const DrawTeilnehmer& kandidat);

} // namespace ralivo
