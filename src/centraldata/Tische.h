#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

struct TischDaten {
    int ts_id = 0;
    int hab_id = 0;
    int ti_nr = 0;
    int ti_x = 0;
    int ti_y = 0;
    int ti_hq = 0; // 0 "normal", 1 "längs" (covers ti_y and ti_y + 1)
    int ti_sperre = 0;
    int ti_srz = 0;
    QString ti_srz_user;
    QString ti_srz_status;

    bool gesperrt() const { return ti_sperre != 0; }
};

// Colour kind of a raster cell.
enum class Zellfarbe { Weiss, Gruen, Rot, Navy, Maroon };

struct RasterZelle {
    int ts_id = 0; // 0: empty
    int ti_nr = 0;
    Zellfarbe farbe = Zellfarbe::Weiss;
};

// ha_y rows of ha_x cells.
struct Raster {
    int x = 0;
    int y = 0;
    std::vector<RasterZelle> zellen;
    const RasterZelle& zelle(int spalte, int zeile) const {
        return zellen[size_t(zeile) * size_t(x) + size_t(spalte)];
    }
};

// Which entries of the raster's context menu are enabled.
struct TischMenue {
    bool setzen = false;
    bool loeschen = false;
    bool sperren = false;
    bool entsperren = false;
    bool online = false;
    bool operator==(const TischMenue&) const = default;
};
TischMenue tischMenue(bool aufbauDa, bool zelleBelegt);

// Credentials of a table's online result entry.
struct Tischzugang {
    QString user;
    QString passwd;
    bool operator==(const Tischzugang&) const = default;
};

// The playing tables of a layout.
class Tische {
  public:
    static constexpr int kDecke = 9999;
    static constexpr int kNummerMax = 100;
    static constexpr int kZugangLaenge = 30; // user and password, each
    static constexpr int kGespeichertLaenge = 100;

    Tische(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // By table number.
    std::vector<TischDaten> liste(int hab_id);
    std::optional<TischDaten> lesen(int ts_id);
    Raster raster(int hab_id);
    // Numbers 1 to 100 not used in the layout, ascending.
    std::vector<int> freieNummern(int hab_id);
    // Whether a "längs" table fits on the cell: the cell below is inside and empty.
    bool laengsMoeglich(int hab_id, int x, int y);

    // "Tisch &setzen": the new ts_id, or nullopt after a message.
    std::optional<int> setzen(int hab_id, int x, int y, int ti_nr, int ti_hq);
    bool loeschen(int ts_id);
    bool sperren(int ts_id);
    bool entsperren(int ts_id);
    // Whether the online dialog may open (the refusal otherwise).
    bool onlinePruefen(int ts_id);
    // zugang nullopt keeps the stored credentials.
    bool online(int ts_id, bool aktiv, const std::optional<Tischzugang>& zugang);

    // XOR of every UTF-16 code unit with 0x80; applying it twice restores the text.
    static QString verwuerfeln(const QString& text);
    // Compact JSON with both values scrambled.
    static QString zugangText(const Tischzugang& zugang);
    // Anything but such an object reads as empty credentials.
    static Tischzugang zugangLesen(const QString& gespeichert);

  private:
    bool belegt(int ts_id);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
