#pragma once

#include <QtGlobal>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

struct SpieltagAuftrag {
    int tische = 0;
    int gruppen = 0;
    int groesse = 0; // positions per group, 2…16
    bool doppel = false;
    quint32 seed = 1;
};

struct SpieltagErgebnis {
    int t_id = 0;
    int al_id = 0;
    int spiele = 0;
    int tische = 0;
};

// A game day to drive the operation with: a new tournament with one hall of numbered
// tables, one competition and a released round-robin draw in operation whose groups are
// full and whose matches all wait to be called. Not the draw: entries go into the groups
// in registration order. The same seed on the same database gives the same rows.
class Spieltag {
  public:
    Spieltag(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Throws std::invalid_argument for counts outside their range; nullopt after a
    // key-ceiling message, with nothing of the tournament written.
    std::optional<SpieltagErgebnis> erzeugen(const SpieltagAuftrag& auftrag);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
