#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// The fifteen columns of an address row but its key. Texts are stored without leading and
// trailing blanks, blz and konto cut to 15 and 40 characters; the duplicate check compares
// them so.
struct AnschriftDaten {
    QString name;
    QString vorname;
    QString strasse;
    QString plz;
    QString ort;
    QString telpr;
    QString teldi;
    QString fax;
    QString faxdi;
    QString email;
    QString handy;
    QString blz;
    QString konto;
    QString bank;

    bool operator==(const AnschriftDaten&) const = default;
};

struct AnschriftZeile {
    int n_id = 0;
    AnschriftDaten daten;
};

// An entry of the address lookups of the club window.
struct AnschriftAuswahl {
    int n_id = 0;
    QString text; // name, first name, street, postcode and town
};

// The pool of postal addresses and its commands.
class Anschriften {
  public:
    static constexpr int kDecke = 99999;

    Anschriften(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // All addresses by name, first name, town.
    std::vector<AnschriftZeile> liste();
    std::vector<AnschriftAuswahl> auswahl();
    std::optional<AnschriftDaten> lesen(int n_id);

    bool neuMoeglich();
    // New address: key, or nullopt after a message (nothing written).
    std::optional<int> neu(const AnschriftDaten& d);
    // Change with copy-on-change in one transaction: the key that now holds the values,
    // or nullopt after a message (nothing written, no copy left).
    std::optional<int> aendern(int n_id, const AnschriftDaten& d);

    // Copy-on-change inside the caller's write: 0 in place, else the copy's key; nullopt
    // when no key was left.
    std::optional<int> AnschriftTurnier(WriteScope& tx, int n_id);
    // True when an address with the same name, first name, street, postcode and town
    // exists (addresses in ausser not counted) and was reported.
    bool Dublette_Anschrift(const AnschriftDaten& d, const std::vector<int>& ausser = {});

    bool loeschen(int n_id);

  private:
    // Name, first name, town, German order.
    QString reihenfolge() const;
    bool pruefeFelder(const AnschriftDaten& d);
    bool dublette(const AnschriftDaten& d, const std::vector<int>& ausser, Prompt& prompt);
    void schreiben(int n_id, const AnschriftDaten& d);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
