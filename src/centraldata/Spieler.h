#pragma once

#include "core/Clock.h"

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// The values of the player edit window.
struct SpielerDaten {
    QString name;
    QString vorname;
    QString gebdatum;
    QString spielnr;
    QString cl_intnr;
    QString qttr;
    QString turlz;
    int ges_id = 0; // 0 männlich, 1 weiblich

    bool operator==(const SpielerDaten&) const = default;
};

// One row of the player list of a club.
struct SpielerZeile {
    int sl_id = 0;
    QString name;
    QString vorname;
    QString gebdatum;
    QString geschlecht;
    QString spielnr;
    QString cl_intnr;
    QString qttr;
    QString turlz;
    int anmeldungen = 0;
};

// A player found by the search across all clubs.
struct SpielerTreffer {
    int sl_id = 0;
    int v_id = 0;
    QString name;
    QString vorname;
    QString gebdatum;
    QString spielnr;
    QString verein;
};

// Players of a club: the list and the player commands.
class Spieler {
  public:
    static constexpr int kDecke = 999999;

    // clock: what "today" is for the birth-date check.
    Spieler(Db& db, Prompt& prompt, const Clock& clock = systemClock())
        : m_db(db), m_prompt(prompt), m_clock(clock) {}

    std::vector<SpielerZeile> liste(int v_id);
    // Players of every club that hold each word of `text` in their name, first name or
    // player number, whatever the case (on SQLite: of A-Z and of the word's first letter);
    // by name, at most `grenze` of them. Empty text: none.
    std::vector<SpielerTreffer> suche(const QString& text, int grenze);
    std::optional<SpielerDaten> lesen(int sl_id);

    // Whether "&Neu" can get a key; shows the ceiling message when not.
    bool neuMoeglich();
    // OK of the window for a new player of club v_id. The checks run in their order;
    // the normalised birth date and player number are written back into d at once, the
    // stored values (trimmed, names upper-cased) only when the player was saved. Key, or
    // nullopt after a message.
    std::optional<int> neu(int v_id, SpielerDaten& d);
    // OK of the window for player sl_id shown in club v_id, with its copy-on-change in
    // the same transaction: the key that now holds the values, or nullopt (nothing
    // written, no copy left).
    std::optional<int> aendern(int sl_id, int v_id, SpielerDaten& d);

    // Copy-on-change inside the caller's write: 0 when changed in place, else the key of
    // the copy (in club v_id); nullopt when no key was left.
    std::optional<int> SpielerTurnier(WriteScope& tx, int sl_id, int v_id);
    // True when a player of club v_id with the same name, first name and birth date
    // exists (players in ausser not counted) and was reported.
    bool Dublette_SpielerVerein(int v_id, const SpielerDaten& d, const std::vector<int>& ausser = {});

    bool loeschen(int sl_id);

    // "müller" -> "Müller"; the other letters stay as typed.
    static QString ersterBuchstabeGross(const QString& text);

  private:
    bool vorpruefen(SpielerDaten& d);
    bool dublette(int v_id, const SpielerDaten& d, const std::vector<int>& ausser, Prompt& prompt);
    void schreiben(int sl_id, const SpielerDaten& d);

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
};

} // namespace ralivo
