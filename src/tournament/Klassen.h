#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// What the window "Klassen Neu/Ändern" edits.
struct KlasseDaten {
    QString kl_bez;
    bool vorgabe = false; // "Vorgabeturnier" checked
    int vg_id = 0;        // handicap tournament; ignored (0) when vorgabe is off

    bool operator==(const KlasseDaten&) const = default;
};

struct VorgabeturnierEintrag {
    int vg_id = 0;
    QString vg_bez;
};

// Classes of a tournament.
class Klassen {
  public:
    Klassen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // The window checks "Vorgabeturnier" when the class has a handicap tournament (vg_id >= 1).
    std::optional<KlasseDaten> lesen(int kl_id);
    QString name(int kl_id);

    bool neuMoeglich();
    // Requires "Bezeichnung", and "Vorgabeturnier" when the box is checked. The name is
    // stored trimmed and cut to 80 characters.
    std::optional<int> neu(int t_id, const KlasseDaten& d);
    bool aendern(int kl_id, const KlasseDaten& d);
    // Only a class without competitions, after "Soll Turnierklasse … wirklich gelöscht werden ?".
    bool loeschen(int kl_id);

    // Lookup of the handicap tournaments, by name.
    std::vector<VorgabeturnierEintrag> vorgabeturniere();

  private:
    bool pruefen(const KlasseDaten& d, Prompt& prompt);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
