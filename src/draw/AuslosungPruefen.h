#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// One item of "Kriterium zur Prüfung auswählen".
struct PruefPunkt {
    int nummer = 0; // 1–6 criterion levels, 7 "Verein", 8 "Platz", 9 "Gruppe"
    QString text;
    bool waehlbar = true;
    bool gewaehlt = false;
};

struct PruefDialog {
    std::vector<PruefPunkt> punkte;
    QString hinweis; // red note, empty when there is none
};

// A player active in draws of other classes, with the hint text of the draw tab.
struct AktivAnderswo {
    QString name, vorname;
    QStringList auslosungen; // competition name + " " + draw name
    QString hinweis() const;
};

struct AktivLabels {
    std::vector<AktivAnderswo> ausStarterliste; // participants not yet placed in the draw
    std::vector<AktivAnderswo> inAuslosung;     // the draw's placed singles participants
    static QString starterlisteText();
    static QString auslosungText();
};

// The draw checks ("Auslosung prüfen") and the club check after an automatic draw. They
// write markers only and never move anybody.
class AuslosungPruefen {
  public:
    AuslosungPruefen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    static QString legendeNichtOptimal();
    static QString legendeGleicherVerein();

    // The dialog's items for the draw; nullopt (after the message) for an unknown draw.
    std::optional<PruefDialog> dialog(int al_id);
    // OK of the dialog: the checks of the draw's kind with the chosen items, in one write.
    bool pruefen(int al_id, std::set<int> punkte);
    // Same-club members of a round-robin group who do not meet in round 1; inside a write.
    void vereinsPruefung(int al_id);

    AktivLabels aktivAnderswo(int al_id);

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
