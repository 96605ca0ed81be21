#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;

struct TeilnehmerZeile {
    int amkd_id = 0;
    QString qttr;
    int anwesend = 0;
    QString name, verein, gebiet;
    // From the draw depended on; empty without a position there.
    std::optional<int> grnr, platz, auswahl;
    QString nachname, vorname; // of the first player, for ties
};

// The participants of the draw's competition not yet placed in it.
class Teilnehmerliste {
  public:
    explicit Teilnehmerliste(Db& db) : m_db(db) {}

    // 1 name, 2 club, 3 Q-TTR descending, 4 group then place, 5 place then group.
    std::vector<TeilnehmerZeile> liste(int al_id, int sortierung);
    // The sort chosen last; kept while the program runs.
    static int& sitzungsSortierung();
    static void sortieren(std::vector<TeilnehmerZeile>& zeilen, int sortierung);

  private:
    Db& m_db;
};

} // namespace ralivo
