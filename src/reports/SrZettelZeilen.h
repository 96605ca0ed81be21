#pragma once

#include "reports/SrZettel.h"

namespace ralivo {

class Db;

// Which matches of a draw get slips.
enum class SrAuswahl { Spiel, Runde, Gruppe, AlleGruppen, AlleGruppenNachRunde };

// The slip rows of a selection: open, called, running or partly played matches whose two
// sides are known. A missing object, a wrong kind or an empty result throws BerichtFehler.
class SrZettelZeilen {
  public:
    explicit SrZettelZeilen(Db& db) : m_db(db) {}

    struct Auslosung {
        int sy_typ = 0;
        int srzopt = 0;
        int srzdr = 0;
    };
    Auslosung auslosung(int al_id);

    // The draw exists, the match belongs to it, the group exists, and a knockout draw is asked
    // for one match or one round only; else BerichtFehler.
    void pruefen(int al_id, SrAuswahl auswahl, int erg_id, int grnr);

    // erg_id for Spiel; grnr for Runde and Gruppe; rd_nr for Runde.
    std::vector<SrZettelDaten> zeilen(int al_id, SrAuswahl auswahl, int erg_id = 0, int grnr = 0,
                                      int rd_nr = 0);

    // The umpire's "Name, Vorname": from the tournament's umpires (sr_typ ≠ 0) or the registered
    // player am_id = sr_id (sr_typ 0); empty when sr_id names nobody.
    QString schiedsrichter(int sr_id, int sr_typ);

  private:
    Db& m_db;
};

} // namespace ralivo
