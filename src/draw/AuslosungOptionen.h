#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// The option columns of a draw, in the order the options window and ralivo-cli list them.
struct OptionWerte {
    int turopt = 17, tiopt = 0, sropt = 1, kohoehe = 0, kobr = 3, kosicht = 0, sglopt = 9, sglep = 3,
        sgldp = 3, srzopt = 1, srzdr = 2, gse = 3;
    std::vector<int> tische;         // sb_optionen rows of kind 0
    std::vector<int> srKonkurrenzen; // sb_optionen rows of kind 1

    static const std::array<const char*, 12>& namen();
    int& wert(int i);
    int wert(int i) const { return const_cast<OptionWerte*>(this)->wert(i); }
    bool operator==(const OptionWerte&) const = default;
};

// What a save changes; a value left empty keeps the stored one.
struct OptionAenderung {
    std::array<std::optional<int>, 12> werte;
    std::optional<std::vector<int>> tische;
    std::optional<std::vector<int>> srKonkurrenzen;
};

// The window "Spielbetrieb - Auslosung Optionen".
class AuslosungOptionen {
  public:
    AuslosungOptionen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Defaults for draws created later in this program run (kohoehe and kosicht excepted).
    static OptionWerte& sitzungsVorgaben();

    std::optional<OptionWerte> lesen(int al_id);
    // "Gewinnsätze" is locked once a match of the draw has a result.
    bool gseGesperrt(int al_id);
    // What the pickers offer, by key: the tables of the tournament's hall layouts ("Halle -
    // Tisch n") and the tournament's competitions.
    std::vector<std::pair<int, QString>> tischAuswahl(int al_id);
    std::vector<std::pair<int, QString>> konkurrenzAuswahl(int al_id);
    // The table list is kept for "Bestimmte" and "Verteilung prozentual", the competition
    // list for "SR nach Spielklassen"; their pickers open only then.
    static bool tischeWaehlbar(int tiopt) { return tiopt == 1 || tiopt == 2; }
    static bool srKonkurrenzenWaehlbar(int sropt) { return sropt == 5; }
    // Items of the list controls.
    static const std::vector<int>& kohoeheWerte();
    static const std::vector<int>& siegerlisteWerte();

    // Checks the values given, the draw's fields, the lock of "Gewinnsätze" and the
    // required fields, then stores all columns and both lists in one write.
    bool speichern(int al_id, const OptionAenderung& aenderung);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
