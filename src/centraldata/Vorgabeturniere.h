#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

struct VorgabeturnierZeile {
    int vg_id = 0;
    QString vg_bez;
    int vg_typ = 0; // 0 "Höchster Spieler", above 0 "Mittelwert beide Spieler"

    // As the lists show it: "Höchster Spieler" or "Mittelwert".
    QString doppelText() const;
};

struct VorgabeKlasse {
    int vg_klid = 0;
    int vg_id = 0;
    QString klasse;
    int stufe = 0;
};

// The head-start grid: levels in stufe order as rows and columns; a missing value row
// is nullopt.
struct VorgabeRaster {
    std::vector<VorgabeKlasse> klassen;
    std::vector<std::vector<std::optional<int>>> werte; // [row][column]
};

// Handicap tournaments, their levels and head-start grid. Every change is followed, in
// the same transaction, by the recompute of the pair levels and match values.
class Vorgabeturniere {
  public:
    static constexpr int kDecke = 999;
    static constexpr int kDeckeWerte = 9999;
    static constexpr int kLaengeBez = 80;
    static constexpr int kLaengeKlasse = 50;
    static constexpr int kMaxPunkte = 8;

    Vorgabeturniere(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // By key.
    std::vector<VorgabeturnierZeile> liste();
    std::optional<VorgabeturnierZeile> lesen(int vg_id);
    std::vector<VorgabeKlasse> klassen(int vg_id);
    std::optional<VorgabeKlasse> klasseLesen(int vg_klid);
    VorgabeRaster raster(int vg_id);

    // The key range of tournament vg_id's levels: 70000 + 100 * vg_id + 1 ... + 100.
    static int ersterSchluessel(int vg_id) { return 70000 + 100 * vg_id + 1; }

    std::optional<int> neu(const QString& bez, int vg_typ);
    bool aendern(int vg_id, const QString& bez, int vg_typ);
    // Asks first; false when refused or cancelled.
    bool loeschen(int vg_id);
    // "&Löschen" of the tournament list: only while it has no levels.
    bool loeschbar(int vg_id);

    std::optional<int> klasseNeu(int vg_id, const QString& name);
    bool klasseAendern(int vg_klid, const QString& name);
    // Asks first; false when refused or cancelled.
    bool klasseLoeschen(int vg_klid);
    // "L&öschen" of the level list: only while no singles entry uses the level.
    bool klasseLoeschbar(int vg_klid);
    // Swaps stufe with the neighbour above (hoeher) or below.
    bool klasseVerschieben(int vg_klid, bool hoeher);
    bool verschiebbar(int vg_klid, bool hoeher);

    // The entries of the grid's pop-up menu, index = points: "0 Punkte vor", "1 Punkt vor", …
    static QStringList vorgabeMenue();
    // Sets the head start of row level r and column level c (and of c, r) to punkte.
    bool vorgabeSetzen(int vg_klid_r, int vg_klid_c, int punkte);

  private:
    bool pruefeText(const QString& text, const QString& feld, int laenge, Prompt& prompt);
    std::optional<VorgabeKlasse> nachbar(const VorgabeKlasse& k, bool hoeher);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
