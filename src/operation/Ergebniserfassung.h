#pragma once

#include "core/Saetze.h"

#include "operation/Jobsteuerung.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class Clock;
class Protokoll;

// What the result dialog (or a caller without one) hands over on OK.
struct ErgebnisEingabe {
    Utils::SiebenSaetze saetze; // as typed
    int sg = 0, sv = 0;         // sets won by side 1 and side 2
    int sieger = 0;             // knockout: the chosen winner side; 0 when none was chosen
};

// The answer of the OK checks.
struct ErgebnisPruefung {
    enum Art { Angenommen, Meldung, Frage };
    // Field to focus: 0 … 6 the set fields, then the two sets-won fields and the winner.
    static constexpr int kKeinFeld = -1, kFeldSg = 7, kFeldSv = 8, kFeldSieger = 9;

    Art art = Angenommen;
    QString text;
    int feld = kKeinFeld;
    // Accepted (or, with a question, proposed) values; sets in compact form.
    ErgebnisEingabe werte;
};

// The OK checks on the input alone, in the order the dialog runs them.
ErgebnisPruefung pruefeErgebnis(const ErgebnisEingabe& eingabe, int gewinnsaetze, bool ko);

// The two sides of a knockout match: positions (0 unknown).
struct KOSeiten {
    int sp1 = 0, sp2 = 0;
};

// What an entry point does after the dialog closed.
struct Folgeaktionen {
    int erg_id = 0;
    bool gespeichert = false; // false: cancelled
    bool tafel = false;       // the board's entry point
    bool sucheLaeuft = false; // a search runs on this workstation now
    Steuerungsflags flags;
    std::function<void()> aktualisieren; // refresh of the match display
};

// Result entry on one match: refusals, the save with its knockout progression, protocol
// and update jobs.
class Ergebniserfassung {
  public:
    // protokoll may be null: nothing is written then.
    Ergebniserfassung(Db& db, Prompt& prompt, const Clock& clock, int user_id,
                      Protokoll* protokoll = nullptr);

    // Why no result can be entered for the match now; nullopt when it can.
    std::optional<QString> verweigerung(int erg_id);
    // Sides of a knockout match from its feeders or its start positions.
    KOSeiten KOErgebnis(int erg_id);
    // A side as the dialog names it: singles "Name, Vorname", pairs "Name, V. - Name, V.",
    // a bye "-------Freilos-------", empty when nobody is known.
    QString seitenName(int syf_id, int posnr);
    // Whether the knockout grid lets the match be entered or reset.
    bool KOErgebnisCheck(int erg_id, bool jobOffen);

    // Saves checked values on a match locked with Spielbetrieb::sperren; vorher is the
    // status the lock gave. The new status, nullopt when nothing was saved (then the lock is
    // released).
    std::optional<int> speichern(int erg_id, int vorher, const ErgebnisEingabe& werte);
    // Reports a finished match to the scoring server of its table; true on success.
    using ScoreMeldung = std::function<bool(int erg_id, int ts_id)>;
    void setScoreMeldung(ScoreMeldung m) { m_score = std::move(m); }

    // The follow-ups of every entry point: refresh, update job, search request or, while a
    // search runs, the search-again flag. True when the caller should run the executor.
    bool nachErfassung(int t_id, const Folgeaktionen& f, bool& sucheNochmal);

    // The other matches whose row the last save changed, by sp_id.
    const std::vector<int>& geaenderteSpiele() const { return m_geaendert; }

    // Knockout matches of the tournament's draws in operation with an empty slot whose
    // feeder is decided; one message each.
    void nichtErfassteSpiele(int t_id);

  private:
    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_user_id;
    Protokoll* m_protokoll;
    std::vector<int> m_geaendert;
    ScoreMeldung m_score = [](int, int) { return true; }; // stand-in until the scoring server exists
};

} // namespace ralivo
