#pragma once

#include <QtGlobal>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

struct GeneratorAuftrag {
    int gebiete = 0;
    int vereine = 0; // need at least one region
    int spieler = 0; // need at least one club
    quint32 seed = 1;
};

struct GeneratorErgebnis {
    int gebiete = 0;
    int vereine = 0;
    int anschriften = 0;
    int spieler = 0;
};

// Fills the central data with a synthetic population that looks like a federation's:
// a region tree of several levels, clubs in its lowest regions with contact (and some
// with invoice) addresses, and players with German names. The same seed gives the same
// data. Keys continue after the existing ones; all or nothing in one transaction.
class Generator {
  public:
    Generator(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // nullopt (after the key-ceiling message) when a table has no room for the rows.
    // Throws std::invalid_argument for counts that do not fit together.
    std::optional<GeneratorErgebnis> erzeugen(const GeneratorAuftrag& auftrag);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
