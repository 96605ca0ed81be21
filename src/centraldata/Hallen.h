#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// The values of the hall editor.
struct HalleDaten {
    int n_id = 0;
    QString ha_lokal1;
    QString ha_lokal2;
};

// One hall with its address (empty when the address is gone).
struct HalleZeile {
    int ha_id = 0;
    QString ha_lokal1;
    QString ha_lokal2;
    int n_id = 0;
    QString name;
    QString vorname;
    QString strasse;
    QString plz;
    QString ort;
    QString telpr;
    QString handy;
    QString ansprechpartner() const; // name + ", " + first name
};

// The values of the layout editor.
struct AufbauDaten {
    QString hab_bez;
    int ha_x = 1; // "Raster X", columns
    int ha_y = 1; // "Raster Y", rows
    QString ha_url;
};

struct AufbauZeile {
    int hab_id = 0;
    int ha_id = 0;
    QString hab_bez;
    int ha_x = 0;
    int ha_y = 0;
    QString ha_url;
    int tische = 0;

    // "Ergebniseingabe ONLINE initialisieren" needs the layout's server address.
    bool onlineInitialisierbar() const { return !ha_url.isEmpty(); }
};

// An entry of the address choice of the hall editor.
struct AnschriftEintrag {
    int n_id = 0;
    QString text; // name, first name - street, postcode town
};

// Halls and their layouts.
class Hallen {
  public:
    static constexpr int kDecke = 999;
    static constexpr int kLaenge = 80; // ha_lokal1, ha_lokal2, hab_bez, ha_url
    static constexpr int kRasterMax = 100;

    Hallen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // By postcode, town and hall name (the window); nachSchluessel: by ha_id.
    std::vector<HalleZeile> liste(bool nachSchluessel = false);
    std::optional<HalleZeile> lesen(int ha_id);
    std::vector<AnschriftEintrag> anschriften();

    std::optional<int> neu(const HalleDaten& werte);
    bool aendern(int ha_id, const HalleDaten& werte);
    // After "Soll Halle … wirklich gelöscht werden ?"; false when refused or cancelled.
    bool loeschen(int ha_id);

    // Layouts of a hall by name; nachSchluessel: by hab_id.
    std::vector<AufbauZeile> aufbauten(int ha_id, bool nachSchluessel = false);
    std::optional<AufbauZeile> aufbau(int hab_id);

    // The smallest raster that still holds every table of the layout (1 × 1 when empty).
    struct Mindestraster {
        int x = 1;
        int y = 1;
    };
    Mindestraster mindestraster(int hab_id);

    std::optional<int> aufbauNeu(int ha_id, const AufbauDaten& werte);
    bool aufbauAendern(int hab_id, const AufbauDaten& werte);
    bool aufbauLoeschen(int hab_id);

    // "Die Eingabe im Feld … darf höchstens n Zeichen lang sein!" when text is longer.
    static bool pruefeLaenge(const QString& text, const QString& feldname, int n, Prompt& prompt);

  private:
    bool pruefeHalle(const HalleDaten& werte, Prompt& prompt);
    bool pruefeAufbau(int hab_id, const AufbauDaten& werte, Prompt& prompt);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
