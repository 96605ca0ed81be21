#pragma once

#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// Working record of one start position while a table is computed.
struct TabellenZeile {
    int posnr = 0, stf_id = 0, grnr = 0, amkd_id = 0, sperre = 0;
    QString stnr, starter, verein, gebiet;
    int tg = 0, tv = 0, sg = 0, sv = 0, bg = 0, bv = 0, gw = 0, vl = 0, bhz = 0, fbhz = 0;
    int rang = 0;  // place in the sorted table, 1 … n
    int platz = 0; // place as listed (first place of the field + rank - 1)
};

struct TabellenOptionen {
    bool kurz = false;
    int limitEinzel = 20;
    int limitDoppel = 20;
    bool baelle = false;
    int sort = 1;
    // First place awarded; the field's ab_platz when absent.
    std::optional<int> abPlatz;
};

struct TabellenErgebnis {
    int syf_id = 0, al_id = 0, grnr = 0;
    std::vector<TabellenZeile> zeilen; // every position, sorted
    int gelistet = 0;                  // ranks written to sb_tabellen
};

// Group standings of round-robin groups and Swiss fields. Cross tables of one run are kept
// for the report.
class Tabelle {
  public:
    Tabelle(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Computes and stores the table of one field in one write under the game-operation lock.
    // nullopt when the field does not exist.
    std::optional<TabellenErgebnis> Tabelle_erstellen(int syf_id, const TabellenOptionen& o);

    // Cell of a cross table computed in this run; empty for a field not in it.
    QString RG_Rasterdaten(int syf_id, int zeile, int spalte) const;
    // Non-empty cells of one field by row, then column.
    std::vector<std::tuple<int, int, QString>> rasterZellen(int syf_id) const;
    void neuerLauf() { m_raster.clear(); }

    static constexpr int kRasterGroesse = 20;
    static constexpr int kRasterTabellen = 200;

  private:
    std::vector<TabellenZeile> positionen(int syf_id, int typ, bool kurz);

    Db& m_db;
    Prompt& m_prompt;
    std::map<int, std::map<std::pair<int, int>, QString>> m_raster;
};

} // namespace ralivo
