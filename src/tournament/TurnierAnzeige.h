#pragma once

#include <QString>
#include <QStringList>

namespace ralivo {

class Clock;
class Db;

struct TabSichtbarkeit {
    bool teilnehmer = false; // also "Doppel/Mixed" and "Startgeld"
    bool auslosung = false;

    bool operator==(const TabSichtbarkeit&) const = default;
};

// What the main window shows of the current tournament.
class TurnierAnzeige {
  public:
    TurnierAnzeige(Db& db, const Clock& clock) : m_db(db), m_clock(clock) {}

    QString turnierName(int t_id);
    // The game-operation menu is open once a draw of the tournament is released.
    bool spielbetriebFreigegeben(int t_id);
    // Remembers the tournament as this workstation's current one.
    void setzeAktTurnier(int user_id, int t_id);
    // Deletes the tournament's queued jobs older than its tn_jobclear days (0: never).
    int jobsAufraeumen(int t_id);
    // Registration tabs need criteria, halls and competitions; the draw tab two registrations.
    TabSichtbarkeit Turnier_TabOpen(int t_id);
    int anmeldungen(int t_id);
    // A competition of the tournament has more than one entry: players for singles,
    // pairs for every other type (as klasse_anzahl counts them).
    bool konkurrenzMitMehrerenMeldungen(int t_id);
    int konkurrenzTyp(int kn_id);
    // Organiser box: club, contact, street, town, e-mail.
    QStringList veranstalter(int t_id);
    // Invoice-address box of the organiser club.
    QStringList rechnungsanschrift(int t_id);

  private:
    Db& m_db;
    const Clock& m_clock;
};

} // namespace ralivo
