#pragma once

#include "tournament/Anmeldungen.h"

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// A row of "Teilnehmer für Doppel".
struct DoppelSpieler {
    int am_id = 0;
    QString name;
    QString vorname;
    QString gebdatum;
    int ges_id = 0;
    QString geschlecht;
    QString verein;
    int dp = 0; // 1 when entered in this doubles competition itself
    int anwesend = 0;
    QString qttr;
};

// A row of "Doppel/Mixedpaarungen".
struct DoppelPaar {
    int amd_id = 0;
    int am_id1 = 0;
    QString name1;
    QString vorname1;
    QString verein1;
    int anwesend1 = 0;
    QString stnr1;
    QString gebiet1;
    int am_id2 = 0; // 0 while the pair has only its first partner
    QString name2;
    QString vorname2;
    QString verein2;
    int anwesend2 = 0;
    QString stnr2;
    QString gebiet2;
    QString dqttr;
    int vg_klid = 0;
    QString vorgabeKlasse;
    int klstat = 0;
    bool ausgelost = false;
};

struct DoppelKnoepfe {
    bool neu = false;
    bool keinPartner = false;
    bool partner1 = false;
    bool partner2 = false;
    bool loeschen = false;
    bool starterliste = false;

    bool operator==(const DoppelKnoepfe&) const = default;
};

// Doubles and mixed pairs of one competition: the "Doppel/Mixed" tab.
class Doppel {
  public:
    static constexpr int kDecke = 99999;

    Doppel(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // round((max + 3 × min) / 2), halves to the even neighbour; an empty or unreadable rating is 0.
    static qint64 paarQttr(const QString& r1, const QString& r2);

    // Doubles competitions of the tournament, by class.
    std::vector<std::pair<int, QString>> QDopMixKonkurrenzen(int t_id);
    // Players available for pairing, by club, name, first name.
    std::vector<DoppelSpieler> QDoppelMixedSpieler(int kn_id);
    std::vector<DoppelPaar> QDoppelMixedListe(int kn_id);
    // Export name of the report "Kein Doppel-Mixed Partner" (QDoppelMixedSpielerRP: the rows of
    // QDoppelMixedSpieler).
    static QString keinPartnerExportName(const QString& kn_bez) {
        return QStringLiteral("Kein_DP_") + kn_bez;
    }
    // Only pairs with both partners; sort 1 "Verein/Gebiet", 2 "Q-TTR".
    std::vector<DoppelPaar> starterliste(int kn_id, int sort);

    // aktuell: the current pair, nullptr without one.
    static DoppelKnoepfe knoepfe(int spieler, int paare, const DoppelPaar* aktuell);
    // Whether the "Vorgabe Klasse" column shows: the class has a handicap tournament.
    bool vorgabeSpalte(int kn_id);
    static constexpr int kVorgabeBreite = 200;
    // Colour of a partner's columns; empty partner: Normal.
    static ZeilenFarbe partnerFarbe(int klstat, int anwesend);
    static ZellStil spielerStil(int dp, bool ausgewaehlt);
    static ZellStil trennerStil();

    // "&Neues Doppel/Mixed": the new amd_id, nullopt when refused.
    std::optional<int> neuesPaar(int kn_id, int am_id);
    // "Partner&1 ändern" / "Partner&2 ändern".
    bool partnerSetzen(int amd_id, int partner, int am_id);
    // "Doppel/Mixed &löschen".
    bool paarLoeschen(int amd_id);

    // The pair's handicap level from both partners' levels by the tournament's rule: written
    // into the pair and returned. Inside a write, prompt is the write's.
    static int VorgabeturnierDoppel(Db& db, Prompt& prompt, int amd_id);

  private:
    enum class Zulassung { Abgelehnt, Gemeldet, NeueMeldung };
    // The questions of DoppelpartnerKlasse, before the write.
    Zulassung DoppelpartnerKlasse(int kn_id, const DoppelSpieler& s);
    // The player out of the list, or nullopt after a message.
    std::optional<DoppelSpieler> auswahl(int kn_id, int am_id, Prompt& p);
    bool doppelKonkurrenz(int kn_id, Prompt& p);
    std::optional<DoppelPaar> paar(int amd_id);
    bool meldungAnlegen(WriteScope& scope, int kn_id, int am_id);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
