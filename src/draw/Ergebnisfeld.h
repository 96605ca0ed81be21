#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// The marker that stands for nobody at a start position or match side.
inline constexpr int kFreilos = 111111;

// Match rows of system fields and the matches decided by byes. Everything here runs
// inside the caller's write; a false answer means the caller must not commit.
class Ergebnisfeld {
  public:
    explicit Ergebnisfeld(WriteScope& scope);

    // (Re)creates the match rows of a field from its system (0: Swiss first round).
    // False after the key-ceiling message: then the field would lack matches.
    bool Ergebnisfeld_anlegen(int syf_id, int sy_id);

    // Decides the matches against byes in the draw's first field and reopens those whose
    // bye was removed since.
    void Gewinner_KOFreilos_setzen(int al_id);

    // Writes the winner of system match sp_id into the match of the same field that takes
    // it. False when no match takes it and sp_id is not the final.
    bool paarung_erg(int syf_id, int sp_id, int gewinner);

    // Brings every later knockout match of the field in line with its feeders: a slot fed
    // by a match holds that match's winner or loser (0 while undecided); an open match whose
    // two sides are known and hold a bye is decided as a bye match; a bye decision whose
    // sides changed is undone first. Byes of the first round are Gewinner_KOFreilos_setzen's.
    // Returns the matches whose row changed, or the side (1 or 2) of a following match that
    // has no row in this field.
    struct Folge {
        std::vector<int> geaendert; // erg_id
        int fehlendeSeite = 0;
        bool ok() const { return fehlendeSeite == 0; }
    };
    Folge KO_folge_setzen(int syf_id);

    // Puts byes at the first S - N positions of the system's bye table.
    void freiloseSetzen(int syf_id, int sy_id, int alanz);

    // The match that takes the winner of sp_id and the side it arrives on (1 or 2).
    std::optional<std::pair<int, int>> gewinnerNachfolger(int sp_id);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

// Appends positions von…bis to a field; false after the key-ceiling message.
bool positionenAnlegen(Db& db, Prompt& prompt, int syf_id, int von, int bis);
// Removes a field with its matches, positions and tournament-control rows; inside a write.
void systemfeldEntfernen(Db& db, int syf_id);

} // namespace ralivo
