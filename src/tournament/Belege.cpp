/*
 * Creates, books, shows and cancels fee documents (invoices, receipts, debits) for a tournament's
 * clubs, and lists what is still open. A document is first drafted from the current fee state
 * (StartgeldStand) and a selection, then printed, then booked by buchen or alleBuchen, which
 * rebuild the draft inside a locked write and write it only if lines, end sum and number still
 * match the printed one. Numbers are built from year, tournament and a running number below 1000
 * and count as taken once ambuchung holds them. Status changes, cancellation and display work on
 * the same tables ambuchung, rechdaten and amklasse.
 */
#include "tournament/Belege.h"

#include "core/Bankverbindung.h"
#include "core/BufferedPrompt.h"
#include "core/Dates.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/WriteScope.h"

#include <QDir>
#include <algorithm>
#include <map>

namespace ralivo {

namespace {

// Bind name of the document number, shared by the statements below.
const QString kR = QStringLiteral(":r");
const QString kCrlf = QStringLiteral("\r\n");

QString nummerText(qint64 n) {
    return QString::number(n);
}

} // namespace

// Any art other than receipt and debit, Rechnung included, gets the invoice title.
QString belegTitel(BelegArt art) {
    switch (art) {
    case BelegArt::Quittung:
        return QStringLiteral("Quittung");
    case BelegArt::Abbuchung:
        return QStringLiteral("Abbuchung");
    case BelegArt::Rechnung:
        break;
    }
    return QStringLiteral("Rechnung");
}

QString Belege::nichtVorhanden(qint64 rech_id) {
    return QStringLiteral("Beleg nicht vorhanden: ") + nummerText(rech_id);
}

// The number is year * 1000000 + t_id * 1000 + a running number up to 999. Example: year 5,
// tournament 3 gives the range 5003000 to 5003999; with option start 10 and highest stored 5003004
// the next is 5003010, with highest 5003042 it is 5003043. Nothing is reserved here.
qint64 Belege::Rechngnr(int t_id, int jahr, const StartgeldOptionenDaten& optionen) {
    const qint64 basis = qint64(jahr) * 1000000 + qint64(t_id) * 1000;
    const int start = optionen.start();
    const QVariant hoechste = m_db.scalar(
        QStringLiteral("SELECT MAX(rech_id) FROM ambuchung WHERE rech_id >= :von AND rech_id <= :bis"),
        {{QStringLiteral(":von"), basis}, {QStringLiteral(":bis"), basis + 999}});
    const qint64 neu = hoechste.isNull() || hoechste.toLongLong() - basis < start ? basis + start
                                                                                  : hoechste.toLongLong() + 1;
    // A running number above 999 would reach into the next tournament's range, so a full range is
    // refused.
    if (neu > basis + 999)
        throw StartgeldFehler(vollText(t_id, jahr));
    return neu;
}

QString Belege::vollText(int t_id, int jahr) {
    return QStringLiteral("Der Nummernkreis für Turnier ") + QString::number(t_id) +
           QStringLiteral(" im Jahr ") + QString::number(jahr) +
           QStringLiteral(" ist voll (laufende Nummer 999 erreicht)!");
}

// Numbers the documents consecutively from the first one's rech_id, which the caller must have
// set; each number is checked against the range of its own document's year and tournament, and its
// printed form is redone.
void Belege::fortlaufendNummerieren(std::vector<BelegInhalt>& belege) {
    for (std::size_t i = 0; i < belege.size(); ++i) {
        BelegInhalt& b = belege[i];
        // datum is a day key whose year is datum / 10000.
        const int jahr = b.datum / 10000;
        const qint64 n = belege.front().rech_id + qint64(i);
        if (n > qint64(jahr) * 1000000 + qint64(b.t_id) * 1000 + 999)
            throw StartgeldFehler(vollText(b.t_id, jahr));
        b.rech_id = n;
        b.gedruckt = StartgeldOptionen::gedruckteNummer(b.optionen.rgnrFormat, n, b.t_id, jahr);
    }
}

StartgeldOptionenDaten Belege::optionen() {
    return StartgeldOptionen::lesen(StartgeldOptionen::datei(m_db));
}

// Previews the next free number and its printed form without writing anything.
std::pair<qint64, QString> Belege::naechsteNummer(int t_id, int datum) {
    const StartgeldOptionenDaten o = optionen();
    const int jahr = datum / 10000;
    const qint64 n = Rechngnr(t_id, jahr, o);
    return {n, StartgeldOptionen::gedruckteNummer(o.rgnrFormat, n, t_id, jahr)};
}

// Club name plus the person row of its contact: with rechnungsAdresse the invoice contact rg_id is
// tried first, and n_id is used when rg_id is 0 or its row is missing. An unknown club gives an
// empty address.
BelegAdresse Belege::adresse(int v_id, bool rechnungsAdresse) {
    BelegAdresse a;
    Query v = m_db.prepare(QStringLiteral("SELECT verein, n_id, rg_id FROM verein WHERE v_id = :v"));
    v.bind(QStringLiteral(":v"), v_id).exec();
    if (!v.next())
        return a;
    a.verein = v.toString(0);
    const int n_id = v.toInt(1), rg_id = v.toInt(2);
    // Fills the fields only when the row exists; an id at or below 0 means no contact.
    auto lesen = [&](int id) {
        if (id <= 0)
            return false;
        Query q = m_db.prepare(QStringLiteral(
            "SELECT name, vorname, strasse, plz, ort, bank, blz, konto FROM name WHERE n_id = :n"));
        q.bind(QStringLiteral(":n"), id).exec();
        if (!q.next())
            return false;
        a.name = q.toString(0);
        a.vorname = q.toString(1);
        a.strasse = q.toString(2);
        a.plz = q.toString(3);
        a.ort = q.toString(4);
        a.bank = q.toString(5);
        a.blz = q.toString(6);
        a.konto = q.toString(7);
        return true;
    };
    if (!(rechnungsAdresse && lesen(rg_id)))
        lesen(n_id);
    return a;
}

void Belege::adressen(BelegInhalt& b, const StartgeldStand& stand) {
    // The recipient's club name falls back to the state's club name when the club row yields none.
    b.empfaenger = adresse(b.v_id, true);
    if (b.empfaenger.verein.isEmpty())
        b.empfaenger.verein = stand.verein(b.v_id);
    // The organizer line is built only for an organizer id above 0; the address part is added when
    // any of street, postal code or town is set, and the whole line is upper case.
    if (stand.veranstalter > 0) {
        const BelegAdresse kontakt = adresse(stand.veranstalter, false);
        QString zeile = kontakt.verein;
        if (!kontakt.strasse.isEmpty() || !kontakt.plz.isEmpty() || !kontakt.ort.isEmpty())
            zeile += QStringLiteral(" - ") + kontakt.strasse + QStringLiteral(", ") + kontakt.plz + u' ' +
                     kontakt.ort;
        b.veranstalterZeile = zeile.toUpper();
    }
    // Invoices carry the organizer's account to pay into, debits the club's own account to draw
    // from; receipts keep an empty bank.
    if (b.art == BelegArt::Rechnung)
        b.bank = stand.veranstalter > 0 ? adresse(stand.veranstalter, true) : BelegAdresse();
    else if (b.art == BelegArt::Abbuchung)
        b.bank = b.empfaenger;
}

// Club-level selection with the job's lines and checks; nullopt when StartgeldAuswahl refuses
// them.
std::optional<StartgeldAuswahl> Belege::auswahl(const StartgeldStand& stand, const BelegAuftrag& auftrag) {
    StartgeldAuswahl a(stand, auftrag.v_id, 0);
    if (!a.auswahlUebernehmen(auftrag.zeilen, auftrag.gewaehlt))
        return std::nullopt;
    return a;
}

// Builds a draft from a given state and options and reports refusals through the given prompt, so
// buchenIn can run it silently. The number is read only after the empty and negative checks, and
// the debit check needs the addresses, so it comes last.
std::optional<BelegInhalt> Belege::entwurfAus(const StartgeldStand& stand, const BelegAuftrag& auftrag,
                                              const StartgeldOptionenDaten& optionen, Prompt& prompt) {
    const QString verein = stand.verein(auftrag.v_id);
    const std::optional<StartgeldAuswahl> a = auswahl(stand, auftrag);
    if (!a)
        return std::nullopt;
    BelegInhalt b;
    b.art = auftrag.art;
    b.t_id = auftrag.t_id;
    b.v_id = auftrag.v_id;
    b.verein = verein;
    b.datum = auftrag.datum;
    b.tur_bez = stand.tur_bez;
    b.wkz = stand.wkz;
    b.zeilen = a->belegZeilen();
    if (b.zeilen.empty()) {
        prompt.warning(QStringLiteral("Für Verein ") + verein +
                       QStringLiteral(" ist kein offenes Startgeld vorhanden!"));
        return std::nullopt;
    }
    const Zusammenstellung z = a->zusammenstellung(auftrag.rabatt, auftrag.gebuehr);
    b.zuZahlen = z.zuZahlen;
    b.rabatt = auftrag.rabatt;
    b.gebuehr = auftrag.gebuehr;
    b.endsumme = z.endsumme;
    // A discount larger than the amount due gives a negative end sum and is refused.
    if (b.endsumme < Geld()) {
        prompt.warning(QStringLiteral("Der Rabatt ist höher als der zu zahlende Betrag!"));
        return std::nullopt;
    }
    const int jahr = auftrag.datum / 10000;
    b.rech_id = Rechngnr(auftrag.t_id, jahr, optionen);
    b.gedruckt = StartgeldOptionen::gedruckteNummer(optionen.rgnrFormat, b.rech_id, auftrag.t_id, jahr);
    b.optionen = optionen;
    b.ordner = StartgeldOptionen::ordner(m_db);
    adressen(b, stand);
    // A debit needs a valid account of the club, which adressen has just filled into bank.
    if (b.art == BelegArt::Abbuchung && !Utils::kontoGueltig(b.bank.konto)) {
        prompt.warning(QStringLiteral("Abbuchung nicht möglich: Verein ") + verein +
                       QStringLiteral(" hat keine gültige Bankverbindung (IBAN/Konto-Nr.)!"));
        return std::nullopt;
    }
    return b;
}

// Errors of the options file, the state or a full number range arrive as StartgeldFehler and end
// as one warning.
std::optional<BelegInhalt> Belege::entwurf(const BelegAuftrag& auftrag) {
    try {
        const StartgeldOptionenDaten o = optionen();
        const StartgeldStand stand = StartgeldStand::laden(m_db, auftrag.t_id, auftrag.filter);
        std::optional<BelegInhalt> b = entwurfAus(stand, auftrag, o, m_prompt);
        // An invalid organizer account on an invoice only warns; the draft is still returned.
        if (b && b->art == BelegArt::Rechnung && !Utils::kontoGueltig(b->bank.konto))
            m_prompt.warning(
                QStringLiteral("Die Bankverbindung des Veranstalters ist ungültig (IBAN/Konto-Nr.: ") +
                b->bank.konto + QStringLiteral(")!"));
        return b;
    } catch (const StartgeldFehler& e) {
        m_prompt.warning(e.text());
        return std::nullopt;
    }
}

QString Belege::geaendertText(const BelegInhalt& b) {
    return QStringLiteral("Der Beleg ") + nummerText(b.rech_id) +
           QStringLiteral(" wurde nicht gebucht: Die Meldungen von Verein ") + b.verein +
           QStringLiteral(" wurden inzwischen geändert. Bitte den Beleg neu erstellen.");
}

// With fragen false the question is skipped. Only Gebucht commits; Geaendert gets its message
// after the scope is left, NummerVergeben gets none, so the caller decides how to go on.
Belege::Buchung Belege::buchen(const BelegAuftrag& auftrag, const BelegInhalt& gedruckt, bool fragen) {
    if (fragen) {
        const QString n = nummerText(gedruckt.rech_id);
        const QString frage = gedruckt.art == BelegArt::Rechnung
                                  ? QStringLiteral("Soll Rechnung ") + n + QStringLiteral(" gebucht werden ?")
                                  : QStringLiteral("Soll ") + belegTitel(gedruckt.art) + u' ' + n +
                                        QStringLiteral(" abgerechnet werden ?");
        if (!m_prompt.yesNo(frage))
            return Buchung::Nein;
    }
    Buchung ergebnis = Buchung::Geaendert;
    {
        WriteScope scope(m_db, m_prompt);
        // The lock is taken before buchenIn rebuilds the draft, so the number comparison and the
        // inserts both happen after it.
        m_db.dialect().lockTableForKeys(m_db, QStringLiteral("ambuchung"));
        ergebnis = buchenIn(auftrag, gedruckt);
        if (ergebnis == Buchung::Gebucht)
            scope.commit();
    }
    if (ergebnis == Buchung::Geaendert)
        m_prompt.warning(geaendertText(gedruckt));
    return ergebnis;
}

// Books all pairs in one write: the first document that does not book stops the run, nothing is
// committed and its rech_id is returned; nullopt means all were booked.
std::optional<qint64> Belege::alleBuchen(const std::vector<std::pair<BelegAuftrag, BelegInhalt>>& belege) {
    std::optional<qint64> fehlt;
    // Points into belege, which outlives the scope, so the message can be shown after the scope is
    // left.
    const BelegInhalt* geaendert = nullptr;
    {
        WriteScope scope(m_db, m_prompt);
        m_db.dialect().lockTableForKeys(m_db, QStringLiteral("ambuchung"));
        for (const auto& [auftrag, inhalt] : belege) {
            const Buchung b = buchenIn(auftrag, inhalt);
            if (b != Buchung::Gebucht) {
                fehlt = inhalt.rech_id;
                if (b == Buchung::Geaendert)
                    geaendert = &inhalt;
                break;
            }
        }
        if (!fehlt)
            scope.commit();
    }
    if (geaendert)
        m_prompt.warning(geaendertText(*geaendert));
    return fehlt;
}

// Rebuilds the draft from the current state with the printed document's options. Different lines
// or end sum, any refusal or a StartgeldFehler mean the data changed since printing; an equal
// draft with another number means the printed number was taken by another booking meanwhile.
Belege::Buchung Belege::buchenIn(const BelegAuftrag& auftrag, const BelegInhalt& gedruckt) {
    std::optional<BelegInhalt> neu;
    try {
        const StartgeldStand stand = StartgeldStand::laden(m_db, auftrag.t_id, auftrag.filter);
        // A refusal here only means: no longer the printed document.
        BufferedPrompt still(m_prompt);
        neu = entwurfAus(stand, auftrag, gedruckt.optionen, still);
        still.discard();
    } catch (const StartgeldFehler&) {
        neu.reset();
    }
    if (!neu || neu->zeilen != gedruckt.zeilen || neu->endsumme != gedruckt.endsumme)
        return Buchung::Geaendert;
    if (neu->rech_id != gedruckt.rech_id)
        return Buchung::NummerVergeben;
    const qint64 r = gedruckt.rech_id;
    const bool rechnung = gedruckt.art == BelegArt::Rechnung;
    // Each entry of the lines is marked as billed by this document.
    for (const BelegZeile& z : gedruckt.zeilen)
        for (int kn_id : z.kn_ids)
            m_db.exec(QStringLiteral("UPDATE amklasse SET rech_id = :r WHERE am_id = :a AND kn_id = :k"),
                      {{kR, r}, {QStringLiteral(":a"), z.am_id}, {QStringLiteral(":k"), kn_id}});
    // An invoice is booked unpaid (paid 0,00, no booking date, status 2); a receipt or debit
    // counts as paid in full on the document date (status 3). anzeigen reads typ 2 as debit, 0 as
    // invoice and anything else as receipt.
    m_db.exec(QStringLiteral("INSERT INTO ambuchung (rech_id, sollsum, istsum, rabatt, gebuehr, rechdatum, "
                             "buchdatum, status, typ, info) VALUES (:r, :soll, :ist, :rabatt, :gebuehr, "
                             ":datum, :buch, :status, :typ, '')"),
              {{kR, r},
               {QStringLiteral(":soll"), gedruckt.endsumme.text()},
               {QStringLiteral(":ist"), rechnung ? QStringLiteral("0,00") : gedruckt.endsumme.text()},
               {QStringLiteral(":rabatt"), gedruckt.rabatt.text()},
               {QStringLiteral(":gebuehr"), gedruckt.gebuehr.text()},
               {QStringLiteral(":datum"), gedruckt.datum},
               {QStringLiteral(":buch"), rechnung ? 0 : gedruckt.datum},
               {QStringLiteral(":status"), rechnung ? 2 : 3},
               {QStringLiteral(":typ"), static_cast<int>(gedruckt.art)}});
    // One rechdaten line per player with user_id 0, the lines that cancellation and display read;
    // the date is stored in the form datumAusKey gives.
    for (const BelegZeile& z : gedruckt.zeilen)
        m_db.exec(QStringLiteral("INSERT INTO rechdaten (rech_id, user_id, t_id, v_id, am_id, spieler, "
                                 "klassen, stg, ng, rechdatum) VALUES (:r, 0, :t, :v, :a, :sp, :kl, "
                                 ":stg, :ng, :datum)"),
                  {{kR, r},
                   {QStringLiteral(":t"), gedruckt.t_id},
                   {QStringLiteral(":v"), gedruckt.v_id},
                   {QStringLiteral(":a"), z.am_id},
                   {QStringLiteral(":sp"), z.spieler},
                   {QStringLiteral(":kl"), z.klassen},
                   {QStringLiteral(":stg"), z.stg.text()},
                   {QStringLiteral(":ng"), z.ng.text()},
                   {QStringLiteral(":datum"), Utils::datumAusKey(gedruckt.datum)}});
    return Buchung::Gebucht;
}

// nurGebucht sets the document back to booked and unpaid. Otherwise betrag is parsed as input and,
// with addieren, added to the stored paid sum; the result is stored as paid with the given date
// and status 3.
bool Belege::statusSetzen(qint64 rech_id, bool nurGebucht, const QString& betrag, int datum, bool addieren) {
    const QVariant ist =
        m_db.scalar(QStringLiteral("SELECT istsum FROM ambuchung WHERE rech_id = :r"), {{kR, rech_id}});
    // An invalid value means no document row was found.
    if (!ist.isValid()) {
        m_prompt.warning(nichtVorhanden(rech_id));
        return false;
    }
    if (nurGebucht) {
        m_db.exec(QStringLiteral(
                      "UPDATE ambuchung SET istsum = '0,00', buchdatum = 0, status = 2 WHERE rech_id = :r"),
                  {{kR, rech_id}});
        return true;
    }
    const std::optional<Geld> g = Geld::eingabe(betrag);
    if (!g) {
        m_prompt.warning(Meldung::betragUngueltig(QStringLiteral("Startgeld bezahlt (Summe)"), betrag));
        return false;
    }
    Geld summe = *g;
    if (addieren) {
        const std::optional<Geld> bisher = Geld::gespeichert(ist.toString());
        if (!bisher) {
            m_prompt.warning(Meldung::betragGespeichertUngueltig(
                ist.toString(),
                QStringLiteral("Beleg ") + nummerText(rech_id) + QStringLiteral(" (istsum)")));
            return false;
        }
        summe += *bisher;
    }
    m_db.exec(
        QStringLiteral("UPDATE ambuchung SET istsum = :ist, buchdatum = :d, status = 3 WHERE rech_id = :r"),
        {{kR, rech_id}, {QStringLiteral(":ist"), summe.text()}, {QStringLiteral(":d"), datum}});
    return true;
}

// Cancels a whole document after a question: its entries are released and its player lines and
// document row removed. Returns how many entries were released; nullopt when the document is
// missing or the answer is No.
std::optional<int> Belege::belegStornieren(qint64 rech_id) {
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM ambuchung WHERE rech_id = :r"), {{kR, rech_id}})
             .isValid()) {
        m_prompt.warning(nichtVorhanden(rech_id));
        return std::nullopt;
    }
    if (!m_prompt.yesNo(QStringLiteral("Soll Rechnung/Quittung ") + nummerText(rech_id) +
                        QStringLiteral(" storniert werden ?")))
        return std::nullopt;
    WriteScope scope(m_db, m_prompt);
    // Counted before the UPDATE below clears them.
    const int frei =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM amklasse WHERE rech_id = :r"), {{kR, rech_id}});
    m_db.exec(QStringLiteral("UPDATE amklasse SET rech_id = 0 WHERE rech_id = :r"), {{kR, rech_id}});
    m_db.exec(QStringLiteral("DELETE FROM rechdaten WHERE rech_id = :r AND user_id = 0"), {{kR, rech_id}});
    m_db.exec(QStringLiteral("DELETE FROM ambuchung WHERE rech_id = :r"), {{kR, rech_id}});
    scope.commit();
    return frei;
}

// The tournament comes from the document's lines with t_id above 0, else from the registrations of
// its entries; MIN over no rows is NULL, so the fallback runs, and 0 results when neither finds
// one.
int Belege::turnierVon(qint64 rech_id) {
    QVariant t = m_db.scalar(
        QStringLiteral("SELECT MIN(t_id) FROM rechdaten WHERE rech_id = :r AND user_id = 0 AND t_id > 0"),
        {{kR, rech_id}});
    if (t.isNull() || !t.isValid())
        t = m_db.scalar(
            QStringLiteral("SELECT MIN(am.t_id) FROM amklasse e JOIN anmeldung am ON am.am_id = e.am_id "
                           "WHERE e.rech_id = :r"),
            {{kR, rech_id}});
    return t.isValid() ? t.toInt() : 0;
}

// Rebuilds a booked document for display from the stored state: lines with an entry or a non-zero
// amount are kept and summed into zuZahlen, while the end sum is the stored target sum, so it
// reflects later cancellations.
std::optional<BelegInhalt> Belege::anzeigen(qint64 rech_id) {
    const int t_id = turnierVon(rech_id);
    const StartgeldStand stand = StartgeldStand::laden(m_db, t_id);
    const auto it = stand.belege.find(static_cast<int>(rech_id));
    if (it == stand.belege.end()) {
        m_prompt.warning(nichtVorhanden(rech_id));
        return std::nullopt;
    }
    const StgBeleg& beleg = it->second;
    BelegInhalt b;
    // Stored typ 2 is a debit, 0 an invoice, any other value a receipt.
    b.art = beleg.typ == 2 ? BelegArt::Abbuchung : beleg.typ == 0 ? BelegArt::Rechnung : BelegArt::Quittung;
    b.rech_id = rech_id;
    b.t_id = t_id;
    b.v_id = beleg.v_id;
    b.verein = stand.verein(beleg.v_id);
    b.datum = beleg.rechdatum;
    b.tur_bez = stand.tur_bez;
    b.wkz = stand.wkz;
    for (const StgZeile* z : stand.zeilenVon(beleg.rech_id)) {
        BelegZeile l;
        l.am_id = z->am_id;
        l.spieler = z->spieler;
        l.klassen = z->klassen;
        l.stg = StartgeldStand::betrag(rech_id, QStringLiteral("stg"), z->stg);
        l.ng = StartgeldStand::betrag(rech_id, QStringLiteral("ng"), z->ng);
        for (const StgMeldung* m : stand.meldungenVon(z->am_id))
            if (m->rech_id == beleg.rech_id)
                l.kn_ids.push_back(m->kn_id);
        if (!l.kn_ids.empty() || l.stg.cents() != 0 || l.ng.cents() != 0) {
            b.zuZahlen += l.stg + l.ng;
            b.zeilen.push_back(l);
        }
    }
    b.rabatt = StartgeldStand::betrag(rech_id, QStringLiteral("rabatt"), beleg.rabatt);
    b.gebuehr = StartgeldStand::betrag(rech_id, QStringLiteral("gebuehr"), beleg.gebuehr);
    b.endsumme = StartgeldStand::betrag(rech_id, QStringLiteral("sollsum"), beleg.sollsum);
    try {
        b.optionen = optionen();
    } catch (const StartgeldFehler&) {
        b.optionen = {}; // showing a booked document does not depend on the options file
    }
    b.ordner = StartgeldOptionen::ordner(m_db);
    const int jahr = b.datum / 10000;
    // The printed number uses the current options' format, or the defaults when the options could
    // not be read.
    b.gedruckt = StartgeldOptionen::gedruckteNummer(b.optionen.rgnrFormat, rech_id, t_id, jahr);
    adressen(b, stand);
    return b;
}

// Open items of one club, or of all clubs when v_id is 0: documents whose paid sum differs from
// the target, listed with target minus paid, and players whose remaining fee is not zero.
OffenePosten Belege::offenePosten(const StartgeldStand& stand, int v_id) {
    OffenePosten o;
    for (const BuchungZeile& b : Startgeld::QBuchungen(stand, v_id))
        if (b.istsum != b.sollsum) {
            o.belege.push_back({b, b.sollsum - b.istsum});
            o.belegeOffen += b.sollsum - b.istsum;
        }
    std::vector<SpielerStartgeld> alle = Startgeld::spieler(stand);
    std::map<int, int> rang;
    int i = 0;
    for (const auto& [verein, name] : Startgeld::vereinsReihenfolge(stand))
        rang[verein] = i++;
    // Players follow the club order of vereinsReihenfolge; the stable sort keeps their order
    // within a club.
    std::stable_sort(alle.begin(), alle.end(), [&](const SpielerStartgeld& a, const SpielerStartgeld& b) {
        return rang[a.v_id] < rang[b.v_id];
    });
    for (const SpielerStartgeld& p : alle)
        if ((v_id == 0 || p.v_id == v_id) && p.startgeld().cents() != 0) {
            o.spieler.push_back(p);
            o.spielerOffen += p.startgeld();
        }
    return o;
}

} // namespace ralivo
