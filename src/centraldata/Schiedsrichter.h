#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// What the umpire dialog edits. The lists are written even while their switch says
// "Alle": scheduling reads them only with "Bestimmte", and a later switch keeps them.
struct SchiedsrichterDaten {
    int n_id = 0;
    int srti = 0;                  // 0 all tables, 1 only those listed
    int srkn = 0;                  // 0 all competitions, 1 only those listed
    int status = 1;                // 0 deaktiv, 1 aktiv
    std::vector<int> tische;       // ts_id, opttyp 2
    std::vector<int> konkurrenzen; // kn_id, opttyp 3

    bool operator==(const SchiedsrichterDaten&) const = default;
};

// One row of the umpire list.
struct SchiedsrichterZeile {
    int sr_id = 0;
    int t_id = 0;
    int n_id = 0;
    QString name;
    QString vorname;
    int srti = 0;
    int srkn = 0;
    int status = 0;
    int erg_id = 0;
    std::vector<int> tische;       // ascending
    std::vector<int> konkurrenzen; // ascending

    QString tischeText() const;     // "Alle" / "Bestimmte"
    QString konkurrenzText() const; // "Alle" / "Bestimmte"
    QString statusText() const;     // "aktiv" / "deaktiv"
};

// An entry of the dialog's pickers: the key it stands for and its text.
struct SchiedsrichterAuswahl {
    int id = 0;
    QString text;

    bool operator==(const SchiedsrichterAuswahl&) const = default;
};

// How a list row is drawn: active green, inactive red; a selected row shows the colour
// as its background with white text, an unselected one as its font colour.
struct SchiedsrichterFarbe {
    std::optional<QColor> hintergrund;
    QColor schrift;
};

// Registered umpires of a tournament.
class Schiedsrichter {
  public:
    static constexpr int kDecke = 9999;

    Schiedsrichter(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    static SchiedsrichterFarbe farbe(int status, bool ausgewaehlt);

    // am_sr rows of the tournament, address outer-joined, by sr_id.
    std::vector<SchiedsrichterZeile> liste(int t_id);
    std::optional<SchiedsrichterZeile> lesen(int sr_id);

    // Tables of the tournament's layouts: number + " - " + hall + " - " + layout, by hall,
    // layout and number. Competitions of the tournament by name.
    std::vector<SchiedsrichterAuswahl> tischAuswahl(int t_id);
    std::vector<SchiedsrichterAuswahl> konkurrenzAuswahl(int t_id);
    // The address choice "Schiedsrichter:": name, first name - street, postcode town.
    std::vector<SchiedsrichterAuswahl> anschriftAuswahl();
    // The values for the change dialog: entries no longer of the tournament left out.
    std::optional<SchiedsrichterDaten> dialogWerte(int sr_id);

    // New umpire of t_id: its key, or nullopt after a message with nothing written.
    std::optional<int> neu(int t_id, const SchiedsrichterDaten& werte);
    // False after a message, nothing written.
    bool aendern(int sr_id, const SchiedsrichterDaten& werte);
    // Asks first; false when refused or cancelled.
    bool loeschen(int sr_id);
    // status 1 "&Aktivieren", 0 "&Deaktivieren" for every given umpire.
    void statusSetzen(const std::vector<int>& sr_ids, int status);

  private:
    bool pruefen(int t_id, int sr_id, const SchiedsrichterDaten& w, Prompt& prompt);
    void schreiben(int sr_id, const SchiedsrichterDaten& w);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
