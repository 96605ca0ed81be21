#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ralivo {

class Db;

// A row of "Sta&rterliste" and "Teil&nehmerliste".
struct TeilnehmerListenZeile {
    int am_id = 0;
    QString stnr;
    QString name;
    QString vorname;
    QString gebdatum;
    QString geschlecht;
    QString verein;
    QString gebiet;
    QString qttr; // the registration's rating as an integer, empty when empty
    int anwesend = 0;
};

// "Liste Vereine" (QGesamtvereine).
struct VereinListenZeile {
    int v_id = 0;
    QString verein;
    QString email;
    QString abkz;
    int anzahl = 0;
};

// "Liste Vereine n. Konk." (QVereineKonkurrenz).
struct VereinKonkurrenzZeile {
    int kn_id = 0;
    QString kn_bez;
    int v_id = 0;
    QString verein;
    int anzahl = 0;
};

// A failure of the competition check window.
struct CheckZeile {
    int t_id = 0;
    int am_id = 0;
    int kn_id = 0;
    QString text;          // name + ", " + first name + " - " + club + check text
    QStringList meldungen; // date conversion messages, logged below the line
};

// The rows of the registration lists; the count of rows goes into "Memo5".
namespace TeilnehmerListen {

enum class Sortierung { Startnummer, VereinGebiet, Spieler, Qttr };

// Starter list of a singles competition; Startnummer is not one of its choices.
std::vector<TeilnehmerListenZeile> starterliste(Db& db, int kn_id, Sortierung s);
std::vector<TeilnehmerListenZeile> teilnehmerliste(Db& db, int t_id, Sortierung s);
std::vector<VereinListenZeile> QGesamtvereine(Db& db, int t_id);
std::vector<VereinKonkurrenzZeile> QVereineKonkurrenz(Db& db, int t_id);
// Every entry of the database against its competition's conditions.
std::vector<CheckZeile> konkurrenzCheck(Db& db);

} // namespace TeilnehmerListen
} // namespace ralivo
