#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// A row of the registration grid.
struct AnmeldungZeile {
    int am_id = 0;
    int sl_id = 0;
    QString stnr;
    int anwesend = 0;
    QString amqttr;
    int nachmeld = 0;
    QString ng; // "J" for a late registration, else " "
    QString name;
    QString vorname;
    QString gebdatum;
    QString slqttr;
    QString geschlecht;
    int v_id = 0;
    QString vnr;
    QString verein;
    QString zd_gebiet;
    int minklstat = 0;
    int maxaktiv = 0;
    int klanz = 0;
};

enum class ZeilenFarbe { Gruen, Rot, Fett, Normal };
enum class NgFarbe { Gelb, Gruen, Weiss };

// How a cell is drawn: text colour, background (invalid: the grid's own), bold.
struct ZellStil {
    QColor text;
    QColor hintergrund;
    bool fett = false;
};

// Buttons of the "Teilnehmer" tab that follow the current registration.
struct TeilnehmerKnoepfe {
    bool aendern = false;
    bool loeschen = false;
    bool anwesend = false;
    bool startgeld = false; // "Spieler Start&geld", "Verein Star&tgeld"

    bool operator==(const TeilnehmerKnoepfe&) const = default;
};

// A row of the grid "Konkurrenzen für …": an entry of the registration.
struct MeldungZeile {
    int amk_id = 0;
    int kn_id = 0;
    int kl_id = 0;
    QString kn_bez;
    int typ = 0;
    int am_id2 = 0;
    QString partner; // "Name, Vorname"
    QString partnerVerein;
    int amd_id = 0;
    int vg_klid = 0;
    QString vorgabeKlasse;
    int fstat = 0;
    int rech_id = 0;
    bool ausgelost = false;
};

// A label/value pair of "Gebiet Kriterium:".
struct KriteriumFeld {
    int stufe = 0;
    QString kr_bez;
    QString wert;

    bool operator==(const KriteriumFeld&) const = default;
};

// A check box of "Konkurrenzen".
struct KonkurrenzWahl {
    int kn_id = 0;
    int kl_id = 0;
    int typ = 0;
    QString text; // name + " [" + fee + "] " + start, " - STG bezahlt" when invoiced
    bool gewaehlt = false;
    bool aenderbar = true;
};

// A class of "Vorgabeturnier: Spielklassen": its levels and the chosen one (0 none).
struct VorgabeKlassenWahl {
    int kl_id = 0;
    QString kl_bez;
    std::vector<std::pair<int, QString>> stufen; // vg_klid, klasse
    int vg_klid = 0;
};

// What OK of "Anmeldung Neu/Ändern" saves.
struct AnmeldungEingabe {
    int sl_id = 0;
    int v_id = 0;
    QString stnr;
    QString qttr;
    bool anwesend = false;
    bool nachmeldung = false;
    std::vector<int> konkurrenzen;    // checked competitions
    std::map<int, QString> kriterien; // level -> value
    std::map<int, int> vorgabe;       // class -> handicap level, 0 none
};

// Everything the window shows.
struct AnmeldungFormular {
    int am_id = 0; // 0 in new mode
    int t_id = 0;
    AnmeldungEingabe eingabe;
    QString name;
    QString vorname;
    QString gebdatum;
    int ges_id = 0;
    QString verein;
    std::vector<KonkurrenzWahl> konkurrenzen;
    std::vector<KriteriumFeld> kriterien;
    std::vector<VorgabeKlassenWahl> vorgabeKlassen;
};

// A player the search dialog offers.
struct SuchSpieler {
    int sl_id = 0;
    QString name;
    QString vorname;
    QString gebdatum;
    int v_id = 0;
    QString verein;
};

struct SuchVerein {
    int v_id = 0;
    QString vnr;
    QString verein;
    QString gebiet;
};

// A competition as the commands refer to it.
struct KonkurrenzKopf {
    int kn_id = 0;
    int kl_id = 0;
    int t_id = 0;
    int typ = 0;
    QString kn_bez;
};

// One registration with its player, club and regional key.
struct AnmeldungDetail {
    int am_id = 0;
    int t_id = 0;
    int sl_id = 0;
    QString name;
    QString vorname;
    QString gebdatum;
    int ges_id = 0;
    QString geschlecht;
    int v_id = 0;
    QString verein;
    QString stnr;
    QString qttr;
    int anwesend = 0;
    int nachmeld = 0;
    QString zd_gebiet;
};

// A competition node text of the main tree after a change.
struct BaumText {
    int kl_id = 0;
    int kn_id = 0;
    QString text;
};

// Registrations of a tournament: the window "Anmeldung Neu/Ändern" and the "Teilnehmer" tab.
class Anmeldungen {
  public:
    static constexpr int kDecke = 99999;
    static constexpr int kGebietDecke = 9999;

    Anmeldungen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // --- the grid -----------------------------------------------------------------------
    // Sort 1: name, first name; 2: club, name, first name. kn_id > 0: "Nach Klasse".
    std::vector<AnmeldungZeile> SQLAnmeldungListe(int t_id, int sort, int kn_id = 0);
    static ZeilenFarbe zeilenFarbe(int minklstat, int maxaktiv, int anwesend);
    static ZellStil zeilenStil(ZeilenFarbe farbe, bool ausgewaehlt);
    static bool gelberHintergrund(int klanz) { return klanz > 1; }
    static NgFarbe ngFarbe(int nachmeld);
    // Competitions grid: column 0 is "Konkurrenz".
    static ZellStil meldungStil(int fstat, int typ, int spalte, bool ausgewaehlt);
    static TeilnehmerKnoepfe knoepfe(int zeilen, int ausgewaehlt, bool hatMeldungen, bool aktivHeute);
    // Whether the registration has an entry in a competition whose day code is above 0.
    bool aktivHeute(int am_id);
    std::vector<MeldungZeile> meldungen(int am_id);
    // Criteria of the registration with their names, by level.
    std::vector<KriteriumFeld> kriterien(int am_id);
    // Singles competitions for the lookup of "Nach Klasse", in competition order.
    std::vector<std::pair<int, QString>> einzelKonkurrenzen(int t_id);

    // --- the window ---------------------------------------------------------------------
    // The criteria of the tournament prefilled from the club's region chain.
    std::vector<KriteriumFeld> Kriterium_holen(int t_id, int v_id);
    // New mode; v_id 0 takes the player's club. nullopt after a message.
    std::optional<AnmeldungFormular> formularNeu(int t_id, int sl_id, int v_id = 0);
    // Change mode.
    std::optional<AnmeldungFormular> FormShow(int am_id);
    // The club lookup: the club changes and the prefill repeats.
    void vereinWaehlen(AnmeldungFormular& f, int v_id);
    // "&Anderer Spieler": after the confirmation the form shows the new player; the club
    // follows him. False when refused or answered No.
    bool andererSpieler(AnmeldungFormular& f, int sl_id);

    // OK in new mode: the new am_id, or nullopt (nothing saved, a message was shown).
    std::optional<int> neu(int t_id, const AnmeldungEingabe& e);
    // OK in change mode.
    bool aendern(int am_id, const AnmeldungEingabe& e);

    // The two halves of OK, for callers that save several registrations in one write:
    // checks and questions (no write), then the write inside the caller's scope, which
    // checks again.
    bool pruefeNeu(int t_id, AnmeldungEingabe& e);
    std::optional<int> schreibeNeu(WriteScope& scope, int t_id, const AnmeldungEingabe& e);
    bool pruefeAendern(int am_id, AnmeldungEingabe& e);
    bool schreibeAendern(WriteScope& scope, int am_id, const AnmeldungEingabe& e);

    // After the question; only without entries unless mitMeldungen (they go first, as
    // unchecking them would).
    bool loeschen(int am_id);
    bool pruefeLoeschen(int am_id, bool mitMeldungen);
    bool schreibeLoeschen(WriteScope& scope, int am_id, bool mitMeldungen);

    // "&An-/Abwesend": the new values in the order given, nullopt when refused.
    std::optional<std::vector<int>> anwesendUmschalten(const std::vector<int>& am_ids);
    // "Anwesend alle &zurücksetzen" of one tournament: how many were reset, nullopt on No.
    std::optional<int> anwesendZuruecksetzen(int t_id);
    // "&Verein Änderung" with a replacement club: the tournament's registrations move.
    int vereinErsetzen(int t_id, int alt, int neu);

    // --- searching ----------------------------------------------------------------------
    // "&Spieler": the first registration whose player name starts with text.
    std::optional<int> spielerFinden(int t_id, const QString& text);
    // Players not registered in the tournament whose name matches text (* and ?; % and _
    // match themselves), of one club when v_id > 0; by name, first name, sl_id.
    std::vector<SuchSpieler> spielerSuche(int t_id, const QString& text, int v_id = 0, int grenze = 1000);
    std::vector<SuchVerein> vereinSuche(const QString& text, int grenze = 1000);

    // --- shared -------------------------------------------------------------------------
    std::optional<KonkurrenzKopf> konkurrenz(int kn_id);
    std::optional<AnmeldungDetail> detail(int am_id);
    // Texts of the tournament's competition nodes with their entry counts.
    std::vector<BaumText> baumTexte(int t_id);
    // The refusal of a tournament without criterion, hall or competition; empty when usable.
    QString nichtNutzbar(int t_id);
    // Writes the pair ratings of the complete pairs the registration belongs to.
    static void paarWerteNeu(Db& db, int am_id);
    // A start number, rating or criterion value too long: the message, else empty.
    static QString zuLang(const QString& feld, const QString& text, int n);
    // LIKE pattern for "starts with" text with the hint's wildcards; escape '!'.
    static QString suchMuster(const QString& text);

  private:
    bool pruefeGemeinsam(int t_id, int am_id, AnmeldungEingabe& e, Prompt& p);
    bool pruefeBedingungen(int t_id, const AnmeldungEingabe& e);
    void kriterienSchreiben(WriteScope& s, int t_id, int am_id, const AnmeldungEingabe& e, bool neu,
                            bool& ok);
    void vorgabeSchreiben(int t_id, int am_id, const AnmeldungEingabe& e);
    // False (with a message) when the entry cannot be removed.
    bool meldungEntfernbar(int am_id, int kn_id, Prompt& p);
    void meldungEntfernen(int am_id, int kn_id);
    std::vector<VorgabeKlassenWahl> vorgabeKlassen(int t_id, int am_id);
    std::vector<KonkurrenzWahl> konkurrenzWahl(int t_id, int am_id);

    // The tournament's competitions, criteria and handicap classes, read once per object.
    struct Aufbau;
    Aufbau& aufbau(int t_id);

    Db& m_db;
    Prompt& m_prompt;
    std::shared_ptr<Aufbau> m_aufbau;
};

} // namespace ralivo
