#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// The values of the club edit window. Texts are stored without leading and trailing
// blanks, verein_lg cut to 80 characters; the duplicate check compares them so.
struct VereinDaten {
    QString vnr;
    QString verein;
    QString verein_lg;
    int g_id = 0;
    int n_id = 0;
    int rg_id = 0;

    bool operator==(const VereinDaten&) const = default;
};

// One row of the club list of the Daten-Center.
struct VereinZeile {
    int v_id = 0;
    QString vnr;
    QString verein;
    QString gebiet;
    QString ansprechpartner; // name + ", " + first name + " - Tel. " + private phone
    QString mobil;
    QString email;
    QString rgVorhanden; // "JA" / "NEIN"
    int anmeldungen = 0;
    QString verein_lg;
    int g_id = 0;
};

// Clubs: the list of a region subtree and the club commands.
class Vereine {
  public:
    static constexpr int kDecke = 999;       // "&Neu"
    static constexpr int kDeckeKopie = 9999; // copy-on-change

    Vereine(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Clubs whose region is one of g_ids. sort 1: region, club name; 2: region, then the
    // numeric value of the club number.
    std::vector<VereinZeile> SQLcode(const std::vector<int>& g_ids, int sort = 1);
    std::optional<VereinDaten> lesen(int v_id);

    // Whether "&Neu" can get a key; shows the ceiling message when not.
    bool neuMoeglich();
    // New club: key, or nullopt after a message (nothing written).
    std::optional<int> neu(const VereinDaten& werte);
    // Change of club v_id in one transaction with its copy-on-change: the key that now
    // holds the values (the copy's when one was made), or nullopt after a message, with
    // nothing written and no copy left.
    std::optional<int> aendern(int v_id, const VereinDaten& werte);

    // Copy-on-change, inside the caller's write: 0 when the club is changed in place, else
    // the key of the copy; nullopt when no key was left.
    std::optional<int> VereinTurnier(WriteScope& tx, int v_id);
    // True when a duplicate was reported. v_id: the row being edited (0 for a new club);
    // geoeffnetVerein/geoeffnetGId: name and region the window was opened with.
    bool Dublette_Verein(const VereinDaten& werte, int v_id, const QString& geoeffnetVerein,
                         int geoeffnetGId);

    // Asks before deleting; false when refused or cancelled.
    bool loeschen(int v_id);

  private:
    bool pruefeFelder(const VereinDaten& werte);
    bool dublette(const VereinDaten& werte, int v_id, const QString& geoeffnetVerein, int geoeffnetGId,
                  Prompt& prompt);
    void schreiben(int v_id, const VereinDaten& werte);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
