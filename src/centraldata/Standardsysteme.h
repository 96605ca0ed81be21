#pragma once

#include <QString>
#include <vector>

namespace ralivo {

class Db;

// The playing systems and bye tables every new database starts with: round robin for 2…16,
// knockout for 2…256, knockout with a match for third place for 4…256, and one bye table
// per knockout size. Keys are fixed, so systems moved between databases keep their bye table.
namespace Standardsysteme {

struct System {
    int sy_id;
    QString sy_bez;
    int sy_gr;
    int sy_typ;
    int frl_id;
    bool operator==(const System&) const = default;
};
struct Runde {
    int rd_id;
    int sy_id;
    int rd_nr;
    QString rd_bez;
    bool operator==(const Runde&) const = default;
};
struct Spiel {
    int sp_id;
    int rd_id;
    int sp_idgv1;
    int sp_idgv2;
    int gv1;
    int gv2;
    int platz;
    bool operator==(const Spiel&) const = default;
};
struct Layout {
    int sv_id;
    int sp_id;
    int page;
    int page2;
    int row;
    int column;
    int len;
    int rand;
    int sieger;
    int hq;
    bool operator==(const Layout&) const = default;
};
struct FreiloseTyp {
    int frl_id;
    QString frl_bez;
    bool operator==(const FreiloseTyp&) const = default;
};
struct Freilos {
    int frl_id;
    int fr_nr;
    int fr_sort;
    bool operator==(const Freilos&) const = default;
};

struct Daten {
    std::vector<System> systeme;
    std::vector<Runde> runden;
    std::vector<Spiel> spiele;
    std::vector<Layout> layouts;
    std::vector<FreiloseTyp> freiloseTypen;
    std::vector<Freilos> freilose;
};

// All rows, in key order.
Daten daten();

// Seed order of a knockout field of size s: element p-1 is the seed standing at position p.
std::vector<int> setzliste(int s);

// Writes every row in one transaction; the tables must be empty. The template builder and
// a new PostgreSQL database call it, so both get the same rows.
void anlegen(Db& db);

} // namespace Standardsysteme
} // namespace ralivo
