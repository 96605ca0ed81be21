#pragma once

#include "reports/Liste.h"
#include "tournament/TeilnehmerListen.h"

namespace ralivo {

class Db;
class Prompt;

// The lists of the registration and the blank match form: their rows and page texts.
// `stand` is the date and time printed after "Stand: ". A missing object or one of the wrong
// kind throws BerichtFehler with its message.
class Listen {
  public:
    Listen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    Liste teilnehmerliste(int t_id, TeilnehmerListen::Sortierung sort, const QString& stand);
    Liste starterliste(int kn_id, TeilnehmerListen::Sortierung sort, bool geburtsdatum, const QString& stand);
    // sort 1 "Verein/Gebiet", 2 "Q-TTR".
    Liste doppelStarterliste(int kn_id, int sort, const QString& stand);
    Liste keinDoppelpartner(int kn_id, const QString& stand);
    Liste vereine(int t_id, const QString& stand);
    Liste vereineKonkurrenz(int t_id, const QString& stand);
    Liste meldestatistik(int t_id, const QString& stand);
    Liste spielsystem(int sy_id);

  private:
    struct Konkurrenz {
        int t_id = 0;
        int typ = 0;
        QString kn_bez;
        QString start;
        QString turnier;
    };
    QString turnier(int t_id);
    Konkurrenz konkurrenz(int kn_id, bool doppel);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
