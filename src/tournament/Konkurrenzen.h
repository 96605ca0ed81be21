#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// What the window "Turnierkonkurrenz Neu/Ändern" edits.
struct KonkurrenzDaten {
    QString kn_bez;
    QString kn_abkz;
    QString stg;
    int typ = 0; // ktyp.knz_id: 1 singles, 2 doubles/mixed; 0 none chosen
    QDate datum;
    QTime zeit;
    QString cl_agegroup;
    int geschlecht = 0; // 0 any, 1 male, 2 female
    bool keinStichtag = true;
    QDate b_stichtag;
    QDate e_stichtag;
    bool keinTtr = true;
    int b_ttr = 0;
    int e_ttr = 0;

    bool operator==(const KonkurrenzDaten&) const = default;
};

struct KonkurrenzTyp {
    int knz_id = 0;
    QString konku;
};

// Competitions of a class.
class Konkurrenzen {
  public:
    Konkurrenzen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // "dd.mm.yyyy hh:nn:00".
    static QString startdatetime(const QDate& datum, const QTime& zeit);

    // Preset of a new competition of the class: today, now, any sex, no conditions, the
    // class name as its name.
    KonkurrenzDaten vorgabe(int kl_id, const QDateTime& jetzt);
    // Preset from the row; missing dates count as today.
    std::optional<KonkurrenzDaten> lesen(int kn_id, const QDateTime& jetzt);
    QString name(int kn_id);
    int eintraege(int kn_id);

    bool neuMoeglich();
    // Requires "Bezeichnung", "Abkürzung", "Startgeld" and "Konkurrenztyp"; "Startgeld" an
    // amount (stored as "12,50"), a TTR window with its beginning not above its end.
    std::optional<int> neu(int kl_id, const KonkurrenzDaten& d);
    bool aendern(int kn_id, const KonkurrenzDaten& d);
    // Only a competition without entries, after "Soll Turnierkonkurrenz … wirklich gelöscht werden ?".
    bool loeschen(int kn_id);

    std::vector<KonkurrenzTyp> typen();

  private:
    // Also brings the entry fee to its stored form.
    bool pruefen(KonkurrenzDaten& d);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
