#pragma once

#include "tournament/Startgeld.h"

#include <optional>

namespace ralivo {

// An entry in the fee window's list: where it stands and what the user made of it.
struct AuswahlMeldung {
    int kn_id = 0;
    int rech_id = 0;
    MeldungZustand zustand = MeldungZustand::Offen;
    Geld stg;
    bool gewaehlt = false;  // open: on the next document
    bool storniert = false; // on a document: marked for cancellation
    bool gezaehlt = true;   // counts under the draw filter

    // Cell text: the fee, "gebucht" or "bezahlt"; in square brackets when not chosen.
    QString zelle() const;
    bool waehlbar() const { return zustand != MeldungZustand::NichtGezaehlt; }
};

struct AuswahlZeile {
    int am_id = 0;
    QString spieler; // "Name, Vorname"
    bool markiert = false;
    Geld ist;
    Geld ngOffen; // late fee not yet charged
    Geld stgmax;
    std::vector<AuswahlMeldung> meldungen; // by kn_id

    Geld soll() const;
    Geld startgeld() const { return soll() + ngOffen - ist; }
    const AuswahlMeldung* meldung(int kn_id) const;
};

// A line of a document being produced.
struct BelegZeile {
    int am_id = 0;
    QString spieler;
    QString klassen;
    Geld stg;
    Geld ng;
    std::vector<int> kn_ids; // the entries it books

    bool operator==(const BelegZeile&) const = default;
};

struct Zusammenstellung {
    Geld soll;
    Geld ng;
    Geld ist;
    Geld startgeld;
    Geld zuZahlen;
    Geld rabatt;
    Geld gebuehr;
    Geld endsumme;
};

// The fee window's list of one club: rows, selection, the lines a document would get.
class StartgeldAuswahl {
  public:
    // tag < 1: every row checked, else only the registration tag.
    StartgeldAuswahl(const StartgeldStand& stand, int v_id, int tag);

    int v_id() const { return m_v_id; }
    const std::vector<StgKonkurrenz>& konkurrenzen() const { return m_konkurrenzen; }
    const std::vector<AuswahlZeile>& zeilen() const { return m_zeilen; }
    const AuswahlZeile* zeile(int am_id) const;

    // Checking a row (un)selects all its open counted entries.
    void zeileMarkieren(int am_id, bool an);
    // Checking or unchecking an entry of the check list; false when it cannot be chosen.
    bool meldungWaehlen(int am_id, int kn_id, bool an);

    std::vector<BelegZeile> belegZeilen() const;
    Zusammenstellung zusammenstellung(Geld rabatt, Geld gebuehr) const;

    bool stornoMarkiert() const;
    // The entries marked for cancellation, (am_id, kn_id).
    std::vector<std::pair<int, int>> stornoMeldungen() const;

    // What a booking checks again: the checked rows and the chosen open entries.
    std::set<int> markierteZeilen() const;
    std::set<std::pair<int, int>> gewaehlteMeldungen() const;
    // Takes over the selection of another list of the same club; false when a chosen entry
    // is no longer open.
    bool auswahlUebernehmen(const std::set<int>& zeilen, const std::set<std::pair<int, int>>& gewaehlt);

  private:
    AuswahlZeile* zeileZu(int am_id);

    int m_v_id = 0;
    std::vector<StgKonkurrenz> m_konkurrenzen;
    std::vector<AuswahlZeile> m_zeilen;
};

} // namespace ralivo
