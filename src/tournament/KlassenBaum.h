#pragma once

#include <QString>
#include <vector>

namespace ralivo {

class Db;

// Record of a node of the class/competition tree.
struct TNodeKlasseInfo {
    int kl_id = 0;
    int kn_id = 0;

    bool operator==(const TNodeKlasseInfo&) const = default;
};

struct KlassenKnoten {
    enum Zustand { Einzel = 1, Doppel = 2, Klasse = 3 };

    QString text;
    int zustand = 0; // state image; 0 for the root
    TNodeKlasseInfo info;
    std::vector<KlassenKnoten> kinder;
};

// The columns a competition node shows.
struct KonkurrenzText {
    QString kn_abkz;
    QString kn_bez;
    QString stg;
    QString startdatetime;
    int geschlecht = 0;
    QString b_stichtag;
    QString e_stichtag;
    int b_ttr = 0;
    int e_ttr = 0;
};

// Entries of the class tree's context menu.
struct KlassenMenuZustand {
    bool neueKlasse = false;
    bool aendernKlasse = false;
    bool loeschenKlasse = false;
    bool neueKonkurrenz = false;
    bool aendernKonkurrenz = false;
    bool loeschenKonkurrenz = false;

    bool operator==(const KlassenMenuZustand&) const = default;
};

// The class/competition tree of the "Konfiguration" tab.
namespace KlassenBaum {

// Root "Turnierklassen", the tournament's classes (state 3), below each its competitions
// (state 1 singles, 2 doubles/mixed), both in key order.
KlassenKnoten aufbauen(Db& db, int t_id);

// "[abkz] name [STG: fee] Startzeit: start " + sex, birth-date years and rating window.
QString knotenText(const KonkurrenzText& k);

// nullptr: nothing selected.
KlassenMenuZustand menuZustand(Db& db, const TNodeKlasseInfo* knoten);

} // namespace KlassenBaum
} // namespace ralivo
