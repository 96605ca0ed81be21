#pragma once

#include "core/Prompt.h"

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
struct TSpiel;

// What the table/umpire dialog offers for one match. Reads only.
class TischSrWahl {
  public:
    struct Tisch {
        int ts_id = 0, ti_nr = 0;
        QString text; // "7 - Halle A"
    };
    struct Schiedsrichter {
        int sr_id = 0, sr_typ = 0; // sr_typ 1: registered umpire, 0: a player
        QString text;
    };

    TischSrWahl(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Free, unlocked tables: the draw's own when tiopt is 1, else those of the tournament's
    // halls; by hall layout and table number.
    std::vector<Tisch> freieTische(const TSpiel& s);
    // Who may umpire the match, by name.
    std::vector<Schiedsrichter> schiedsrichter(const TSpiel& s);

    // The dialog's request: the facts of the match and the entries under feld.
    static Auswahl anfrage(const TSpiel& s, const QString& feld, const QStringList& eintraege);

    // Asks through the prompt (before any write). nullopt on Cancel; with nothing to offer
    // the message is shown and leer is set.
    static std::optional<Tisch> tischWaehlen(Prompt& prompt, const TSpiel& s,
                                             const std::vector<Tisch>& tische, bool& leer);
    static std::optional<Schiedsrichter> srWaehlen(Prompt& prompt, const TSpiel& s,
                                                   const std::vector<Schiedsrichter>& liste, bool& leer);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
