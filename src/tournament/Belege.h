#pragma once

#include "core/Clock.h"
#include "tournament/StartgeldAuswahl.h"
#include "tournament/StartgeldOptionen.h"

#include <optional>

namespace ralivo {

class Db;
class Prompt;

enum class BelegArt { Rechnung = 0, Quittung = 1, Abbuchung = 2 };

QString belegTitel(BelegArt art);

struct BelegAdresse {
    QString verein;
    QString vorname;
    QString name;
    QString strasse;
    QString plz;
    QString ort;
    QString bank;
    QString blz;
    QString konto;
};

// Everything a document shows, for the preview, the printer and the PDF.
struct BelegInhalt {
    BelegArt art = BelegArt::Rechnung;
    qint64 rech_id = 0;
    QString gedruckt; // number as printed
    int t_id = 0;
    int v_id = 0;
    QString verein;
    int datum = 0; // date key
    QString tur_bez;
    QString wkz;
    std::vector<BelegZeile> zeilen;
    Geld zuZahlen;
    Geld gebuehr;
    Geld rabatt;
    Geld endsumme;
    QString veranstalterZeile;
    BelegAdresse empfaenger;
    BelegAdresse bank; // organiser's for an invoice, the club's for a debit note
    StartgeldOptionenDaten optionen;
    QString ordner; // folder of the options file and the head picture
};

// What a fee window hands over for a document.
struct BelegAuftrag {
    int t_id = 0;
    int v_id = 0;
    BelegArt art = BelegArt::Rechnung;
    AusloFilter filter;
    std::set<int> zeilen;                   // checked rows
    std::set<std::pair<int, int>> gewaehlt; // chosen open entries (am_id, kn_id)
    Geld rabatt;
    Geld gebuehr;
    int datum = 0; // date key of the document
};

// The lines and amounts of one document after cancellations.
struct StornoErgebnis {
    qint64 rech_id = 0;
    Geld reduktion;
    Geld sollsum;
    Geld istsum;
};

struct OffenerBeleg {
    BuchungZeile beleg;
    Geld offen;
};

struct OffenePosten {
    std::vector<OffenerBeleg> belege;
    std::vector<SpielerStartgeld> spieler;
    Geld belegeOffen;
    Geld spielerOffen;
    Geld summe() const { return belegeOffen + spielerOffen; }
};

// Documents: numbers, drafts, booking, payments, cancellations, showing again.
class Belege {
  public:
    enum class Buchung { Gebucht, Nein, Geaendert, NummerVergeben, Fehler };

    Belege(Db& db, Prompt& prompt, const Clock& clock = systemClock())
        : m_db(db), m_prompt(prompt), m_clock(clock) {}

    static QString nichtVorhanden(qint64 rech_id);

    // The next number of the tournament's range in the year; throws StartgeldFehler when full.
    qint64 Rechngnr(int t_id, int jahr, const StartgeldOptionenDaten& optionen);
    static QString vollText(int t_id, int jahr);
    // Drafts of one batch all drafted the same next number: they get it and the following
    // ones, in order. Throws StartgeldFehler when the range cannot hold them.
    static void fortlaufendNummerieren(std::vector<BelegInhalt>& belege);
    // Number and printed number the next document of the day would get; throws StartgeldFehler.
    std::pair<qint64, QString> naechsteNummer(int t_id, int datum);

    StartgeldOptionenDaten optionen();

    // The auftrag's selection of a list built now; nullopt when a chosen entry is not open.
    std::optional<StartgeldAuswahl> auswahl(const StartgeldStand& stand, const BelegAuftrag& auftrag);

    // Step 1: reads only. Refusals are shown; nullopt then.
    std::optional<BelegInhalt> entwurf(const BelegAuftrag& auftrag);
    // Steps 3 and 4: the question, then the booking that checks the draft again.
    // NummerVergeben: another workstation took the number meanwhile (nothing said yet).
    Buchung buchen(const BelegAuftrag& auftrag, const BelegInhalt& gedruckt, bool fragen = true);
    static QString geaendertText(const BelegInhalt& b);
    // Books drafts of several clubs in one transaction, in order; asks nothing. nullopt when
    // all were booked, else the number that could not be (nothing is booked then).
    std::optional<qint64> alleBuchen(const std::vector<std::pair<BelegAuftrag, BelegInhalt>>& belege);

    // The status window's OK. betrag is checked as typed ("Startgeld bezahlt (Summe)").
    bool statusSetzen(qint64 rech_id, bool nurGebucht, const QString& betrag, int datum,
                      bool addieren = false);
    // Asks, then opens the entries and deletes the document; the number of entries released.
    std::optional<int> belegStornieren(qint64 rech_id);
    // "&Stornierung" of entries on documents, (am_id, kn_id); nullopt when refused.
    std::optional<std::vector<StornoErgebnis>>
    meldungenStornieren(const std::vector<std::pair<int, int>>& meldungen);

    // The booked document again, from its row and kept lines.
    std::optional<BelegInhalt> anzeigen(qint64 rech_id);
    // Tournament of a document (through its kept lines or entries), 0 when none.
    int turnierVon(qint64 rech_id);

    static OffenePosten offenePosten(const StartgeldStand& stand, int v_id = 0);

  private:
    // Inside the caller's transaction and key lock.
    Buchung buchenIn(const BelegAuftrag& auftrag, const BelegInhalt& gedruckt);
    void adressen(BelegInhalt& b, const StartgeldStand& stand);
    BelegAdresse adresse(int v_id, bool rechnungsAdresse);
    std::optional<BelegInhalt> entwurfAus(const StartgeldStand& stand, const BelegAuftrag& auftrag,
                                          const StartgeldOptionenDaten& optionen, Prompt& prompt);

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
};

} // namespace ralivo
