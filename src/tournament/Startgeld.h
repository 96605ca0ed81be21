#pragma once

#include "core/Geld.h"

#include <QString>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ralivo {

class Db;

// A refusal of a fee command, in German: a stored amount that cannot be read, a full number
// range, a selection that changed. Commands show it through their prompt.
class StartgeldFehler : public std::runtime_error {
  public:
    explicit StartgeldFehler(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

// The two check boxes of the fee tab: "Auslosungen bei Startgeld berücksichtigen" and
// "Spieler ausser Konkurrenz Startgeld nicht berücksichtigen".
struct AusloFilter {
    bool auslosung = false;
    bool ohneAusserKonkurrenz = false;
};

// Where an entry stands for the fees.
enum class MeldungZustand { Offen, NichtGezaehlt, Gebucht, Bezahlt };

struct StgKonkurrenz {
    int kn_id = 0;
    QString kn_bez;
    QString kn_abkz;
    QString stg;
};

struct StgMeldung {
    int amk_id = 0;
    int am_id = 0;
    int kn_id = 0;
    int amd_id = 0;
    int rech_id = 0;
    bool gezaehlt = true;
};

struct StgAnmeldung {
    int am_id = 0;
    int v_id = 0;
    QString name;
    QString vorname;
    int nachmeld = 0;

    QString spieler() const { return name + QStringLiteral(", ") + vorname; }
};

// A kept line of a document (rechdaten with user_id 0).
struct StgZeile {
    int rech_id = 0;
    int v_id = 0;
    int am_id = 0;
    QString spieler;
    QString klassen;
    QString stg;
    QString ng;
    QString rechdatum;
};

struct StgBeleg {
    int rech_id = 0;
    int v_id = 0;
    QString sollsum;
    QString istsum;
    QString rabatt;
    QString gebuehr;
    int rechdatum = 0;
    int buchdatum = 0;
    int status = 0;
    int typ = 0;
    QString info;
    // Written without kept lines (an import): its lines are rebuilt from its entries.
    bool ohneZeilen = false;
    bool bezahlt() const { return status == 3; }
};

// Everything the fee rules read about one tournament, read in one go. Amount texts are read
// only when a rule needs them, so a broken amount refuses only what uses it.
class StartgeldStand {
  public:
    static StartgeldStand laden(Db& db, int t_id, AusloFilter filter = {});

    int t_id = 0;
    QString tur_bez;
    QString stgmaxText;
    QString ngText;
    QString wkz;
    int veranstalter = 0;
    AusloFilter filter;
    std::vector<StgKonkurrenz> konkurrenzen; // by kn_id
    std::vector<StgAnmeldung> anmeldungen;   // by name, first name, am_id; deleted ones last
    std::vector<StgMeldung> meldungen;       // by am_id, kn_id
    std::map<int, StgBeleg> belege;          // by rech_id
    std::vector<StgZeile> zeilen;            // kept lines, by rech_id, then spieler, am_id
    std::map<int, QString> vereine;          // v_id -> name

    Geld stgmax() const;
    Geld ng() const;
    Geld stg(int kn_id) const;
    const StgKonkurrenz* konkurrenz(int kn_id) const;
    const StgAnmeldung* anmeldung(int am_id) const;
    QString verein(int v_id) const;
    MeldungZustand zustand(const StgMeldung& m) const;
    std::vector<const StgMeldung*> meldungenVon(int am_id) const;
    std::vector<const StgZeile*> zeilenVon(int rech_id) const;
    // An amount of a document or of its kept line, named by its column when unreadable.
    static Geld betrag(int rech_id, const QString& spalte, const QString& text);
};

// A registration's amounts (item "Startgeld Spieler").
struct SpielerStartgeld {
    int am_id = 0;
    int v_id = 0;
    QString spieler; // "Name, Vorname"
    int nachmeld = 0;
    int meldungen = 0;
    // A deleted registration whose kept lines still charge something.
    bool geloescht = false;
    Geld soll;
    Geld ng;
    Geld ist;
    Geld ngBerechnet;
    Geld startgeld() const { return soll + ng - ist - ngBerechnet; }
};

struct VereinStartgeld {
    int v_id = 0;
    QString verein;
    int tnAnzahl = 0;
    Geld soll;
    Geld ng;
    Geld gebuehr;
    Geld rabatt;
    Geld ist;
    Geld offen() const { return soll + ng + gebuehr - rabatt - ist; }
    bool rot() const { return ist < soll + ng + gebuehr - rabatt; }
};

struct GesamtStartgeld {
    Geld soll;
    Geld ng;
    Geld gebuehr;
    Geld rabatt;
    Geld belegeSoll;
    Geld nichtBerechnet;
    Geld ist;
    Geld saldo() const { return ist - (soll + ng + gebuehr - rabatt); }
};

enum class BelegFarbe { Blau, Rot, Gruen };

struct BuchungZeile {
    int rech_id = 0;
    int v_id = 0;
    QString verein;
    int typ = 0;
    int status = 0;
    Geld sollsum;
    Geld rabatt;
    Geld gebuehr;
    Geld istsum;
    int rechdatum = 0;
    int buchdatum = 0;
    QString info;
    BelegFarbe farbe = BelegFarbe::Blau;
    bool kursiv() const { return typ != 0; }
};

struct StartgeldBox {
    Geld spielerSoll;
    Geld spielerIst;
    QString vereinTitel;
    Geld vereinSoll;
    Geld vereinIst;
    QString wkz;
};

// The fee rules over one tournament: players, clubs, totals, bookings.
namespace Startgeld {

// The registration's amounts; a deleted registration with charged lines counts too.
std::vector<SpielerStartgeld> spieler(const StartgeldStand& s);
SpielerStartgeld stg_spieler(const StartgeldStand& s, int am_id);
// One row per club with registrations (or charged lines), by club name, then v_id.
std::vector<VereinStartgeld> QVereinStartgeld(const StartgeldStand& s);
VereinStartgeld stg_verein(const StartgeldStand& s, int v_id);
GesamtStartgeld stg_gesamt(const StartgeldStand& s);
// The documents of the tournament (or of one club when v_id > 0), by club, then number.
std::vector<BuchungZeile> QBuchungen(const StartgeldStand& s, int v_id = 0);
// The fee box of the registration tab.
StartgeldBox stg_anmeldung_zeigen(const StartgeldStand& s, int am_id);
// Registrations with at least one entry ("Startgeld Spieler").
std::vector<SpielerStartgeld> QSTGSpielerListe(const StartgeldStand& s);
// The clubs of the tournament's registrations in club order.
std::vector<std::pair<int, QString>> vereinsReihenfolge(const StartgeldStand& s);

} // namespace Startgeld

} // namespace ralivo
