#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ralivo {

class Db;
class Prompt;

// "Turnier komplett löschen": every row that belongs to a tournament, in 21 announced
// steps, all in one transaction, so a failure leaves the tournament as it was.
class TurnierLoeschung {
  public:
    // Receives each step's text before it runs, and an empty text at the end.
    using Status = std::function<void(const QString&)>;

    TurnierLoeschung(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // The texts of the 21 steps, in order.
    static const QStringList& schrittTexte();

    // Asks "Soll Turnier … komplett gelöscht werden ?" (Yes/No), then deletes.
    bool komplettLoeschen(int t_id, int user_id, const Status& status = {});

    // Deletes without asking: the 21 steps, then this workstation (and any other that had
    // the tournament open) gets no current tournament; ends with "Das Turnier … wurde
    // komplett gelöscht!". On failure nothing is deleted and the message names the step.
    bool loeschen(int t_id, int user_id, const Status& status = {});

  private:
    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
