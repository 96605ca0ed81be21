#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

struct SystemZeile {
    int sy_id = 0;
    QString sy_bez;
    int sy_gr = 0;
    int sy_typ = 0;
    int frl_id = 0;
    int runden = 0;
    int spiele = 0;
};

// What "Spielsysteme Neu/Ändern" edits; an empty size is a missing entry.
struct SystemEingabe {
    QString sy_bez;
    std::optional<int> sy_gr;
    int frl_id = 0; // "KO-System Freilose:", 0 none
};

struct RundeZeile {
    int rd_id = 0;
    int sy_id = 0;
    int rd_nr = 0;
    QString rd_bez;
    int spiele = 0;
};

// What "Runden Neu/Ändern" edits.
struct RundeEingabe {
    std::optional<int> rd_nr;
    QString rd_bez;
};

struct FreilosZeile {
    int fr_sort = 0;
    int fr_nr = 0;
    bool operator==(const FreilosZeile&) const = default;
};

struct FreiloseTypZeile {
    int frl_id = 0;
    QString frl_bez;
    int zeilen = 0;
};

// Playing systems and their rounds: the lists of the window "Spielsysteme", the commands on
// systems and rounds, the copy, and the choice of a system for a field. The matches are
// SystemSpiele.
class Spielsysteme {
  public:
    static const QString kInAuslosung;

    Spielsysteme(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // "KO-System" for 2, "Rangliste" for every other value.
    static QString typText(int sy_typ);
    // The sizes "Feldgrösse" offers: 2, 4, …, 16 for round robin, 2, 4, 8, …, 256 for knockout.
    static std::vector<int> feldgroessen(int sy_typ);
    // Knockout size for n participants: the smallest power of two ≥ n, from 2 up to 256.
    static int koGroesse(int n);
    // The standard bye table of a knockout size (its frl_id), 0 when the size has none.
    int standardFreilose(int sy_gr);

    // By sy_typ, sy_gr, sy_id, with their numbers of rounds and matches.
    std::vector<SystemZeile> liste();
    std::optional<SystemZeile> lesen(int sy_id);
    // Round-robin systems for a group of n (n rounded up to even), lowest sy_id first.
    std::vector<SystemZeile> rgSysteme(int n);
    // Knockout systems of the knockout size for n participants, by sy_id.
    std::vector<SystemZeile> koSysteme(int n);
    std::vector<FreiloseTypZeile> freiloseTypen();
    // The rows by fr_sort; nullopt (after the message) for an unknown table.
    std::optional<std::vector<FreilosZeile>> freilose(int frl_id);
    // Whether a system field of a draw uses the system.
    bool verwendet(int sy_id);

    // Whether a new system can get a key, before the editor opens.
    bool neuMoeglich();
    // sy_typ 1 round robin, 2 knockout. The new sy_id, or nullopt after a message.
    std::optional<int> neu(int sy_typ, const SystemEingabe& e);
    bool aendern(int sy_id, const SystemEingabe& e);
    // Asks first; only a system without rounds that no draw uses.
    bool loeschen(int sy_id);
    // "Spielsystem kopieren": the whole system in one transaction. The new sy_id.
    std::optional<int> kopieren(int sy_id);

    // By rd_nr, with their numbers of matches.
    std::vector<RundeZeile> runden(int sy_id);
    std::optional<RundeZeile> runde(int rd_id);
    std::optional<int> rundeNeu(int sy_id, const RundeEingabe& e);
    bool rundeAendern(int rd_id, const RundeEingabe& e);
    // Asks first; only a round without matches.
    bool rundeLoeschen(int rd_id);

  private:
    bool pruefeSystem(int sy_typ, const SystemEingabe& e);
    bool pruefeRunde(const RundeZeile* alt, int sy_id, const RundeEingabe& e, Prompt& prompt);
    bool rundeNrVergeben(int sy_id, int rd_nr, int ausser_rd_id);
    std::vector<SystemZeile> systeme(const QString& where, const std::vector<std::pair<QString, int>>& binds,
                                     const QString& order);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
