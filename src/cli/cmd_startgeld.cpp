/*
 * Provides the entry-fee commands: listing fees by player, club and tournament, showing and
 * listing booked documents, open items, invoice numbering and invoice options, drafting and
 * booking invoices, changing status, cancelling documents or single entries, and setting fee
 * amounts. Most commands follow the same order: parse and check the arguments, open the database,
 * check that the tournament, club or registration exists, then run the work inside abgelehntWenn
 * so that a StartgeldFehler becomes a Refusal. The fee figures come from a StartgeldStand loaded
 * fresh for the tournament. invoice and invoice-all redraft up to 100 times when the draft or
 * booking is refused because other writers got in first, using ZaehlPrompt to tell a silent
 * refusal from one with a warning. PDFs written before a booking that fails are deleted again.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Dates.h"
#include "core/Files.h"
#include "core/Input.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "reports/Ausgabe.h"
#include "reports/BelegBericht.h"
#include "tournament/Anmeldungen.h"
#include "tournament/Belege.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Turniere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace ralivo::cli {

namespace {

const QString kAuslosung = QStringLiteral("--auslosung");
const QString kOhneAk = QStringLiteral("--ohne-ausser-konkurrenz");

AusloFilter filterAus(const Argumente& a) {
    // --ohne-ausser-konkurrenz is only meaningful as a refinement of --auslosung.
    if (a.hat(kOhneAk) && !a.hat(kAuslosung))
        throw ArgumentError(QStringLiteral("--ohne-ausser-konkurrenz nur zusammen mit --auslosung."));
    return {a.hat(kAuslosung), a.hat(kOhneAk)};
}

// A fee refusal is a refusal of the command.
int abgelehntWenn(const std::function<int()>& f) {
    try {
        return f();
    } catch (const StartgeldFehler& e) {
        throw Refusal(e.text());
    }
}

void turnierPruefen(Db& db, int t_id) {
    CliPrompt still;
    if (!Turniere(db, still).vorhanden(t_id))
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Turnier"), t_id));
}

void vereinPruefen(Db& db, int v_id) {
    // An invalid result from scalar is taken to mean the club does not exist.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM verein WHERE v_id = :v"), {{QStringLiteral(":v"), v_id}})
             .isValid())
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Verein"), v_id));
}

// Tournament of a registration; Refusal when there is none.
int anmeldungTurnier(Db& db, int am_id) {
    const QVariant t = db.scalar(QStringLiteral("SELECT t_id FROM anmeldung WHERE am_id = :a"),
                                 {{QStringLiteral(":a"), am_id}});
    if (!t.isValid())
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Anmeldung"), am_id));
    return t.toInt();
}

int datumArgument(const Argumente& a, const QDate& heute) {
    if (!a.hat(QStringLiteral("--date")))
        return heute.year() * 10000 + heute.month() * 100 + heute.day();
    QString text = a.wert(QStringLiteral("--date"));
    CliPrompt prompt;
    if (!Utils::datumNormalisieren(text, QStringLiteral("Datum"), prompt) ||
        text == QStringLiteral("00.00.0000"))
        throw Refusal(QString());
    return Utils::datumKey(text);
}

Geld betragArgument(const Argumente& a, const QString& option, const QString& label) {
    // A missing or blank amount gives a default Geld instead of being refused.
    if (!a.hat(option))
        return Geld();
    const QString text = a.wert(option);
    if (text.trimmed().isEmpty())
        return Geld();
    const std::optional<Geld> g = Geld::eingabe(text);
    if (!g)
        throw Refusal(Meldung::betragUngueltig(label, text));
    return *g;
}

std::pair<int, int> meldungArgument(const QString& text) {
    const QStringList teile = text.split(u':');
    bool ok1 = false, ok2 = false;
    if (teile.size() == 2) {
        const int am = teile[0].toInt(&ok1), kn = teile[1].toInt(&ok2);
        // For example, "12:3" gives {12, 3}, while "12:0", "12", "a:3" and "1:2:3" are all
        // refused.
        if (ok1 && ok2 && am > 0 && kn > 0)
            return {am, kn};
    }
    throw ArgumentError(QStringLiteral("AM_ID:KN_ID erwartet: ") + text);
}

QString artText(BelegArt art) {
    return belegTitel(art).toLower();
}

QString zustandText(MeldungZustand z) {
    switch (z) {
    case MeldungZustand::Offen:
        return QStringLiteral("offen");
    case MeldungZustand::NichtGezaehlt:
        return QStringLiteral("nicht-gezaehlt");
    case MeldungZustand::Gebucht:
        return QStringLiteral("gebucht");
    case MeldungZustand::Bezahlt:
        // Bezahlt, like any value not listed, falls through to "bezahlt" after the switch.
        break;
    }
    return QStringLiteral("bezahlt");
}

QString farbeText(BelegFarbe f) {
    // Any colour that is neither Blau nor Rot prints as "gruen".
    return f == BelegFarbe::Blau  ? QStringLiteral("blau")
           : f == BelegFarbe::Rot ? QStringLiteral("rot")
                                  : QStringLiteral("gruen");
}

void belegAusgeben(QTextStream& out, const BelegInhalt& b, bool gebucht) {
    // Prints one "beleg" row, then one "zeile" row per document line. The last field is 1 only
    // when the document was booked.
    ausgabe(out,
            {QStringLiteral("beleg"), QString::number(b.rech_id), b.gedruckt, artText(b.art),
             QString::number(b.v_id), b.verein, QString::number(b.datum), b.zuZahlen.text(), b.gebuehr.text(),
             b.rabatt.text(), b.endsumme.text(), gebucht ? QStringLiteral("1") : QStringLiteral("0")});
    for (const BelegZeile& z : b.zeilen)
        ausgabe(out, {QStringLiteral("zeile"), QString::number(z.am_id), z.spieler, z.klassen, z.stg.text(),
                      z.ng.text()});
}

void buchungAusgeben(QTextStream& out, const BuchungZeile& b) {
    ausgabe(out, {QString::number(b.rech_id), QString::number(b.v_id), b.verein, QString::number(b.typ),
                  QString::number(b.status), b.sollsum.text(), b.rabatt.text(), b.gebuehr.text(),
                  b.istsum.text(), QString::number(b.rechdatum), QString::number(b.buchdatum),
                  farbeText(b.farbe), b.kursiv() ? QStringLiteral("1") : QStringLiteral("0")});
}

void pdfAusgeben(const Dokument& d, const QString& pfad) {
    if (!pdfSchreiben(d, pfad))
        throw Refusal(nichtSchreibbar(pfad));
}

// Removes the PDFs of documents that were not booked.
void entfernen(const QStringList& pfade) {
    for (const QString& p : pfade)
        QFile::remove(p);
}

// Counts what it says, so a refusal without a message can be told apart.
class ZaehlPrompt : public AntwortPrompt {
  public:
    ZaehlPrompt() : AntwortPrompt(false) {}
    void warning(const QString& text) override {
        ++meldungen;
        AntwortPrompt::warning(text);
    }
    int meldungen = 0;
};

BelegArt artArgument(const Argumente& a) {
    const QString art =
        a.hat(QStringLiteral("--kind")) ? a.wert(QStringLiteral("--kind")) : QStringLiteral("rechnung");
    if (art == QStringLiteral("rechnung"))
        return BelegArt::Rechnung;
    if (art == QStringLiteral("quittung"))
        return BelegArt::Quittung;
    if (art == QStringLiteral("abbuchung"))
        return BelegArt::Abbuchung;
    throw ArgumentError(QStringLiteral("--kind erwartet rechnung, quittung oder abbuchung: ") + art);
}

} // namespace

// fees DB T_ID [--club V_ID] [--player AM_ID] [--auslosung [--ohne-ausser-konkurrenz]]
int cmdFees(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--club", "--player"}, {kAuslosung, kOhneAk});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const AusloFilter filter = filterAus(a);
    const int club = a.hat(QStringLiteral("--club"))
                         ? nummer(a.wert(QStringLiteral("--club")), QStringLiteral("Verein"))
                         : 0;
    const int player = a.hat(QStringLiteral("--player"))
                           ? nummer(a.wert(QStringLiteral("--player")), QStringLiteral("Anmeldung"))
                           : 0;
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    if (club)
        vereinPruefen(db, club);
    // A registration from another tournament is refused as if it did not exist.
    if (player && anmeldungTurnier(db, player) != t_id)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Anmeldung"), player));
    return abgelehntWenn([&] {
        const StartgeldStand s = StartgeldStand::laden(db, t_id, filter);
        const std::vector<SpielerStartgeld> liste = Startgeld::QSTGSpielerListe(s);
        // Output follows the club order: for each player, an "S" row is followed by one "K" row
        // per entry with its state and document number.
        for (const auto& [v_id, verein] : Startgeld::vereinsReihenfolge(s)) {
            if (club && v_id != club)
                continue;
            for (const SpielerStartgeld& p : liste) {
                if (p.v_id != v_id || (player && p.am_id != player))
                    continue;
                ausgabe(out, {QStringLiteral("S"), QString::number(p.am_id), QString::number(v_id), verein,
                              p.spieler, QString::number(p.nachmeld), p.soll.text(), p.ng.text(),
                              p.ist.text(), p.ngBerechnet.text(), p.startgeld().text()});
                for (const StgMeldung* m : s.meldungenVon(p.am_id))
                    ausgabe(out, {QStringLiteral("K"), QString::number(p.am_id), QString::number(m->kn_id),
                                  s.konkurrenz(m->kn_id)->kn_abkz, s.stg(m->kn_id).text(),
                                  zustandText(s.zustand(*m)), QString::number(m->rech_id)});
            }
        }
        return 0;
    });
}

// fee-clubs DB T_ID [--pdf FILE]
int cmdFeeClubs(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--pdf"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    return abgelehntWenn([&] {
        const StartgeldStand s = StartgeldStand::laden(db, t_id);
        const std::vector<VereinStartgeld> vereine = Startgeld::QVereinStartgeld(s);
        // The PDF is written before any row is printed, so a write failure prints no rows.
        if (a.hat(QStringLiteral("--pdf")))
            pdfAusgeben(BelegBericht::uebersicht(s), a.wert(QStringLiteral("--pdf")));
        for (const VereinStartgeld& v : vereine)
            ausgabe(out, {QString::number(v.v_id), v.verein, QString::number(v.tnAnzahl), v.soll.text(),
                          v.ng.text(), v.gebuehr.text(), v.rabatt.text(), v.ist.text(), v.offen().text(),
                          v.rot() ? QStringLiteral("rot") : QStringLiteral("gruen")});
        return 0;
    });
}

// fee-totals DB T_ID
int cmdFeeTotals(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    return abgelehntWenn([&] {
        const StartgeldStand s = StartgeldStand::laden(db, t_id);
        const GesamtStartgeld g = Startgeld::stg_gesamt(s);
        ausgabe(out, {QStringLiteral("Startgeld Soll:"), g.soll.text()});
        ausgabe(out, {QStringLiteral("Nachmeldegebühr:"), g.ng.text()});
        ausgabe(out, {QStringLiteral("Gebühr:"), g.gebuehr.text()});
        ausgabe(out, {QStringLiteral("Rabatt:"), g.rabatt.text()});
        ausgabe(out, {QStringLiteral("Belege Soll:"), g.belegeSoll.text()});
        ausgabe(out, {QStringLiteral("Noch nicht berechnet:"), g.nichtBerechnet.text()});
        ausgabe(out, {QStringLiteral("Startgeld Ist:"), g.ist.text()});
        ausgabe(out, {QStringLiteral("Startgeld Saldo:"), g.saldo().text()});
        ausgabe(out, {QStringLiteral("Währung:"), s.wkz});
        return 0;
    });
}

// fee-box DB AM_ID
int cmdFeeBox(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int am_id = nummer(args[1], QStringLiteral("Anmeldung"));
    Db db;
    openCurrent(db, args[0]);
    // The tournament is taken from the registration, so only the registration id is needed.
    const int t_id = anmeldungTurnier(db, am_id);
    return abgelehntWenn([&] {
        const StartgeldBox b = Startgeld::stg_anmeldung_zeigen(StartgeldStand::laden(db, t_id), am_id);
        ausgabe(out, {QStringLiteral("spieler"), b.spielerSoll.text(), b.spielerIst.text(),
                      (b.spielerSoll - b.spielerIst).text(), b.wkz});
        ausgabe(out, {QStringLiteral("verein"), b.vereinTitel, b.vereinSoll.text(), b.vereinIst.text(),
                      (b.vereinSoll - b.vereinIst).text(), b.wkz});
        return 0;
    });
}

// bookings DB T_ID [--club V_ID]
int cmdBookings(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--club"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const int club = a.hat(QStringLiteral("--club"))
                         ? nummer(a.wert(QStringLiteral("--club")), QStringLiteral("Verein"))
                         : 0;
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    if (club)
        vereinPruefen(db, club);
    return abgelehntWenn([&] {
        for (const BuchungZeile& b : Startgeld::QBuchungen(StartgeldStand::laden(db, t_id), club))
            buchungAusgeben(out, b);
        return 0;
    });
}

// booking DB RECH_ID [--pdf FILE]
int cmdBooking(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--pdf"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    bool ok = false;
    // Document numbers are parsed as 64-bit and must be positive.
    const qint64 r = a.positional[1].toLongLong(&ok);
    if (!ok || r <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Belegnummer: ") + a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    Belege belege(db, prompt);
    // The document's existence is checked in ambuchung before anything is loaded, so an unknown
    // number gets Belege's own message.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ambuchung WHERE rech_id = :r"), {{QStringLiteral(":r"), r}})
             .isValid())
        throw Refusal(Belege::nichtVorhanden(r));
    return abgelehntWenn([&] {
        const std::optional<BelegInhalt> b = belege.anzeigen(r);
        // An empty result from anzeigen gives exit code 1.
        if (!b)
            return 1;
        if (a.hat(QStringLiteral("--pdf")))
            pdfAusgeben(BelegBericht::beleg(*b), a.wert(QStringLiteral("--pdf")));
        const StartgeldStand s = StartgeldStand::laden(db, b->t_id);
        const StgBeleg& row = s.belege.at(static_cast<int>(r));
        ausgabe(out,
                {QStringLiteral("beleg"), QString::number(r), b->gedruckt, artText(b->art),
                 QString::number(b->t_id), QString::number(b->v_id), b->verein,
                 QString::number(row.rechdatum), QString::number(row.buchdatum), QString::number(row.status),
                 QString::number(row.typ), b->endsumme.text(), b->rabatt.text(), b->gebuehr.text(),
                 StartgeldStand::betrag(r, QStringLiteral("istsum"), row.istsum).text()});
        for (const BelegZeile& z : b->zeilen)
            ausgabe(out, {QStringLiteral("zeile"), QString::number(z.am_id), z.spieler, z.klassen,
                          z.stg.text(), z.ng.text()});
        // Lists every entry of the tournament whose rech_id points to this document.
        for (const StgMeldung& m : s.meldungen)
            if (m.rech_id == r)
                ausgabe(out, {QStringLiteral("meldung"), QString::number(m.am_id), QString::number(m.kn_id),
                              s.konkurrenz(m.kn_id)->kn_abkz});
        // The info text is split on CRLF, and the empty piece left by a final CRLF is dropped. For
        // example, "a\r\nb\r\n" prints two rows, a and b.
        QStringList info = row.info.split(QStringLiteral("\r\n"));
        if (!info.isEmpty() && info.last().isEmpty())
            info.removeLast();
        for (const QString& zeile : info)
            ausgabe(out, {QStringLiteral("info"), zeile});
        return 0;
    });
}

// open-items DB T_ID [--club V_ID]
int cmdOpenItems(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--club"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const int club = a.hat(QStringLiteral("--club"))
                         ? nummer(a.wert(QStringLiteral("--club")), QStringLiteral("Verein"))
                         : 0;
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    if (club)
        vereinPruefen(db, club);
    return abgelehntWenn([&] {
        const StartgeldStand s = StartgeldStand::laden(db, t_id);
        const OffenePosten o = Belege::offenePosten(s, club);
        // Prints "B" rows for open documents, then "S" rows for players without a document, then
        // one "summe" row with both open totals and their sum.
        for (const OffenerBeleg& b : o.belege)
            ausgabe(out, {QStringLiteral("B"), QString::number(b.beleg.rech_id),
                          QString::number(b.beleg.v_id), b.beleg.verein, QString::number(b.beleg.typ),
                          QString::number(b.beleg.status), QString::number(b.beleg.rechdatum),
                          b.beleg.sollsum.text(), b.beleg.istsum.text(), b.offen.text()});
        for (const SpielerStartgeld& p : o.spieler)
            ausgabe(out, {QStringLiteral("S"), QString::number(p.am_id), QString::number(p.v_id),
                          s.verein(p.v_id), p.spieler, p.startgeld().text()});
        ausgabe(out,
                {QStringLiteral("summe"), o.belegeOffen.text(), o.spielerOffen.text(), o.summe().text()});
        return 0;
    });
}

// invoice-number DB T_ID [--date D]
int cmdInvoiceNumber(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--date"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    // The date is read only after the tournament is confirmed, so a bad tournament id is reported
    // first.
    const int datum = datumArgument(a, QDate::currentDate());
    return abgelehntWenn([&] {
        CliPrompt prompt;
        const auto [n, text] = Belege(db, prompt).naechsteNummer(t_id, datum);
        ausgabe(out, {QString::number(n), text});
        return 0;
    });
}

// invoice-options DB [--hinweis TEXT] [--layout 0|1] [--bild FILE] [--start TEXT] [--format TEXT]
int cmdInvoiceOptions(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--hinweis", "--layout", "--bild", "--start", "--format"});
    if (a.positional.size() != 1)
        throw ArgumentError();
    Db db;
    openCurrent(db, a.positional[0]);
    const QString pfad = StartgeldOptionen::datei(db);
    return abgelehntWenn([&] {
        // Without any of these options, the command only reads and prints the current options.
        const bool schreiben = a.hat(QStringLiteral("--hinweis")) || a.hat(QStringLiteral("--layout")) ||
                               a.hat(QStringLiteral("--bild")) || a.hat(QStringLiteral("--start")) ||
                               a.hat(QStringLiteral("--format"));
        StartgeldOptionenDaten o;
        if (schreiben) {
            try {
                o = StartgeldOptionen::lesen(pfad);
            } catch (const StartgeldFehler& e) {
                // An unreadable options file does not stop writing: the message is printed and the
                // defaults are used as the base.
                CliPrompt::print(e.text()); // the window opens on the defaults after this message
                o = {};
            }
            if (a.hat(QStringLiteral("--hinweis")))
                o.hinweis = a.wert(QStringLiteral("--hinweis"));
            if (a.hat(QStringLiteral("--layout"))) {
                const QString l = a.wert(QStringLiteral("--layout"));
                if (l != QStringLiteral("0") && l != QStringLiteral("1"))
                    throw ArgumentError(QStringLiteral("--layout erwartet 0 oder 1: ") + l);
                o.layout = l.toInt();
            }
            QString bild;
            if (a.hat(QStringLiteral("--bild"))) {
                bild = a.wert(QStringLiteral("--bild"));
                const QFileInfo info(bild);
                if (!info.isFile())
                    throw Refusal(QStringLiteral("Die Datei ") + bild +
                                  QStringLiteral(" ist nicht vorhanden."));
                // The extension check ignores case, so "LOGO.PNG" is accepted.
                const QString endung = info.suffix().toLower();
                if (endung != QStringLiteral("jpg") && endung != QStringLiteral("jpeg") &&
                    endung != QStringLiteral("bmp") && endung != QStringLiteral("png"))
                    throw Refusal(QStringLiteral("Das Bild muss vom Typ jpg, bmp oder png sein: ") + bild);
                // Only the file name is stored, and it may be at most 50 characters.
                o.datei = info.fileName();
                if (const QString lang =
                        Anmeldungen::zuLang(QStringLiteral("Layout Kopf (Image x .y)"), o.datei, 50);
                    !lang.isEmpty())
                    throw Refusal(lang);
            }
            if (a.hat(QStringLiteral("--start"))) {
                // The start value is trimmed before it is checked and stored.
                o.rgnrStart = a.wert(QStringLiteral("--start")).trimmed();
                if (const auto fehler = StartgeldOptionen::pruefeStart(o.rgnrStart))
                    throw Refusal(*fehler);
            }
            if (a.hat(QStringLiteral("--format"))) {
                o.rgnrFormat = a.wert(QStringLiteral("--format"));
                if (const auto fehler = StartgeldOptionen::pruefeFormat(o.rgnrFormat))
                    throw Refusal(*fehler);
            }
            // The picture is kept in the database folder under its own name.
            if (!bild.isEmpty()) {
                const QString ziel = QDir(StartgeldOptionen::ordner(db)).filePath(o.datei);
                // Copying is skipped when the source already is the target file.
                if (QFileInfo(bild).absoluteFilePath() != QFileInfo(ziel).absoluteFilePath() &&
                    !Utils::dateiKopieren(bild, ziel))
                    throw Refusal(nichtSchreibbar(ziel));
            }
            if (!StartgeldOptionen::schreiben(pfad, o))
                throw Refusal(QStringLiteral("Die Datei qz_stg.xml kann nicht geschrieben werden."));
        }
        // The file is read again so that the printed values are exactly those stored. The
        // hatHinweis and hatLayout flags blank the fields that were not set.
        o = StartgeldOptionen::lesen(pfad);
        ausgabe(out, {QStringLiteral("hinweis"), o.hatHinweis ? o.hinweis : QString()});
        ausgabe(out, {QStringLiteral("layout"), o.hatLayout ? QString::number(o.layout) : QString()});
        // The picture name is printed only when a layout is stored.
        ausgabe(out, {QStringLiteral("datei"), o.hatLayout ? o.datei : QString()});
        ausgabe(out, {QStringLiteral("rgnr_start"), o.rgnrStart});
        ausgabe(out, {QStringLiteral("rgnr_format"), o.rgnrFormat});
        return 0;
    });
}

// invoice DB T_ID V_ID [--kind K] [--player AM_ID]... [--skip AM_ID:KN_ID]... [--rabatt B] [--gebuehr B]
//   [--date D] [--pdf FILE] [--no-book] [--auslosung [--ohne-ausser-konkurrenz]]
int cmdInvoice(const QStringList& args, QTextStream& out) {
    const Argumente a =
        zerlegen(args, {"--kind", "--player", "--skip", "--rabatt", "--gebuehr", "--date", "--pdf"},
                 {"--no-book", kAuslosung, kOhneAk});
    if (a.positional.size() != 3)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const int v_id = nummer(a.positional[2], QStringLiteral("Verein"));
    const BelegArt art = artArgument(a);
    const AusloFilter filter = filterAus(a);
    std::vector<int> spieler;
    // --player may repeat. Each value is parsed before the database is opened.
    for (const QString& p : a.alle(QStringLiteral("--player")))
        spieler.push_back(nummer(p, QStringLiteral("Anmeldung")));
    std::vector<std::pair<int, int>> weg;
    for (const QString& m : a.alle(QStringLiteral("--skip")))
        weg.push_back(meldungArgument(m));
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    vereinPruefen(db, v_id);
    const int datum = datumArgument(a, QDate::currentDate());
    const Geld rabatt = betragArgument(a, QStringLiteral("--rabatt"), QStringLiteral("Rabatt"));
    const Geld gebuehr = betragArgument(a, QStringLiteral("--gebuehr"), QStringLiteral("Gebühr"));
    for (int am : spieler) {
        // An unknown registration gets its own refusal before the club and tournament match is
        // checked.
        anmeldungTurnier(db, am);
        if (db.count(
                QStringLiteral("SELECT COUNT(*) FROM anmeldung WHERE am_id = :a AND v_id = :v AND t_id = :t"),
                {{QStringLiteral(":a"), am}, {QStringLiteral(":v"), v_id}, {QStringLiteral(":t"), t_id}}) ==
            0)
            throw Refusal(QStringLiteral("Anmeldung %1 gehört nicht zu Verein %2 im Turnier %3!")
                              .arg(am)
                              .arg(v_id)
                              .arg(t_id));
    }
    ZaehlPrompt prompt;
    Belege belege(db, prompt);
    return abgelehntWenn([&] {
        // Each attempt reloads the fee state and drafts again, for at most 100 attempts.
        for (int versuch = 0; versuch < 100; ++versuch) {
            const StartgeldStand s = StartgeldStand::laden(db, t_id, filter);
            StartgeldAuswahl w(s, v_id, 0);
            if (!spieler.empty())
                for (const AuswahlZeile& z : std::vector<AuswahlZeile>(w.zeilen()))
                    if (std::find(spieler.begin(), spieler.end(), z.am_id) == spieler.end())
                        w.zeileMarkieren(z.am_id, false);
            // Each skipped entry must exist, be open, and belong to a registration row that is in
            // the selection; it is then taken out of the invoice.
            for (const auto& [am, kn] : weg) {
                const QString name = QString::number(am) + u':' + QString::number(kn);
                const auto m = std::find_if(s.meldungen.begin(), s.meldungen.end(), [&](const StgMeldung& x) {
                    return x.am_id == am && x.kn_id == kn;
                });
                if (m == s.meldungen.end())
                    throw Refusal(QStringLiteral("Meldung nicht vorhanden: ") + name);
                if (s.zustand(*m) != MeldungZustand::Offen || !w.zeile(am))
                    throw Refusal(QStringLiteral("Meldung ") + name + QStringLiteral(" ist nicht offen!"));
                w.meldungWaehlen(am, kn, false);
            }
            const BelegAuftrag auftrag{
                t_id, v_id, art, filter, w.markierteZeilen(), w.gewaehlteMeldungen(), rabatt, gebuehr, datum};
            // The warning count before the draft lets a silent refusal be told apart from a
            // reasoned one.
            const int gesagt = prompt.meldungen;
            const std::optional<BelegInhalt> b = belege.entwurf(auftrag);
            // Refused without a word: another process booked chosen entries meanwhile.
            if (!b && prompt.meldungen == gesagt)
                continue;
            // A refusal that came with a warning ends the command with exit code 1.
            if (!b)
                return 1;
            const QString pdf = a.wert(QStringLiteral("--pdf"));
            // The PDF is written before booking and is deleted again below if the booking does not
            // succeed.
            if (a.hat(QStringLiteral("--pdf")))
                pdfAusgeben(BelegBericht::beleg(*b), pdf);
            if (a.hat(QStringLiteral("--no-book"))) {
                belegAusgeben(out, *b, false);
                return 0;
            }
            Belege::Buchung ergebnis = Belege::Buchung::Fehler;
            try {
                ergebnis = belege.buchen(auftrag, *b);
            } catch (...) {
                if (a.hat(QStringLiteral("--pdf")))
                    entfernen({pdf});
                throw;
            }
            if (ergebnis == Belege::Buchung::Gebucht) {
                belegAusgeben(out, *b, true);
                return 0;
            }
            if (a.hat(QStringLiteral("--pdf")))
                entfernen({pdf});
            // Another process took the number after this one drafted: draft again.
            if (ergebnis != Belege::Buchung::NummerVergeben)
                return 1;
        }
        // Reached only when all 100 attempts were refused because of other writers.
        return 1;
    });
}

// invoice-all DB T_ID [--kind K] [--date D] [--pdf-dir DIR] [--no-book]
int cmdInvoiceAll(const QStringList& args, QTextStream& out) {
    // Drafts one invoice per club that has open fees, numbers the drafts consecutively, writes all
    // PDFs, and books the whole batch together. Any failure deletes every PDF already written.
    const Argumente a = zerlegen(args, {"--kind", "--date", "--pdf-dir"}, {"--no-book"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const BelegArt art = artArgument(a);
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    const int datum = datumArgument(a, QDate::currentDate());
    ZaehlPrompt prompt;
    Belege belege(db, prompt);
    return abgelehntWenn([&] {
        for (int versuch = 0; versuch < 100; ++versuch) {
            const StartgeldStand s = StartgeldStand::laden(db, t_id);
            std::vector<BelegAuftrag> auftraege;
            std::vector<BelegInhalt> inhalte;
            bool geaendert = false;
            for (const VereinStartgeld& v : Startgeld::QVereinStartgeld(s)) {
                const StartgeldAuswahl w(s, v.v_id, 0);
                const BelegAuftrag auftrag{
                    t_id,   v.v_id, art,  {}, w.markierteZeilen(), w.gewaehlteMeldungen(),
                    Geld(), Geld(), datum};
                // A club with no document lines is skipped with a printed notice, not refused.
                if (w.belegZeilen().empty()) {
                    CliPrompt::print(QStringLiteral("Für Verein ") + v.verein +
                                     QStringLiteral(" ist kein offenes Startgeld vorhanden!"));
                    continue;
                }
                const int gesagt = prompt.meldungen;
                const std::optional<BelegInhalt> b = belege.entwurf(auftrag);
                // Refused without a word: another process booked entries meanwhile.
                geaendert = !b && prompt.meldungen == gesagt;
                if (geaendert)
                    break;
                if (!b)
                    return 1;
                auftraege.push_back(auftrag);
                inhalte.push_back(*b);
            }
            if (geaendert)
                continue;
            // Numbers the drafts consecutively within the batch, so their PDF file names follow
            // that numbering.
            Belege::fortlaufendNummerieren(inhalte);
            const QString ordner =
                a.hat(QStringLiteral("--pdf-dir"))
                    ? a.wert(QStringLiteral("--pdf-dir"))
                    : QDir(StartgeldOptionen::ordner(db)).filePath(QStringLiteral("Rechnungen"));
            QStringList geschrieben;
            // The folder is created only when there is something to write.
            if (!inhalte.empty() && !QDir().mkpath(ordner))
                throw Refusal(nichtSchreibbar(ordner));
            for (const BelegInhalt& b : inhalte) {
                const QString pfad = QDir(ordner).filePath(BelegBericht::dateiname(b));
                // When one PDF cannot be written, the ones already written are deleted before the
                // refusal.
                if (!pdfSchreiben(BelegBericht::beleg(b), pfad)) {
                    entfernen(geschrieben);
                    throw Refusal(nichtSchreibbar(pfad));
                }
                geschrieben << pfad;
            }
            const bool buchen = !a.hat(QStringLiteral("--no-book"));
            if (buchen) {
                std::vector<std::pair<BelegAuftrag, BelegInhalt>> alle;
                for (std::size_t i = 0; i < inhalte.size(); ++i)
                    alle.emplace_back(auftraege[i], inhalte[i]);
                std::optional<qint64> fehlt;
                try {
                    fehlt = belege.alleBuchen(alle);
                } catch (...) {
                    entfernen(geschrieben);
                    throw;
                }
                // A returned value means the batch was not booked, so the written PDFs are
                // deleted.
                if (fehlt) {
                    entfernen(geschrieben);
                    // A number taken meanwhile by another process: draft the whole batch again.
                    if (belege.naechsteNummer(t_id, datum).first != inhalte.front().rech_id)
                        continue;
                    return 1;
                }
            }
            // With --no-book, the PDFs stay on disk and each document is printed with flag 0.
            for (const BelegInhalt& b : inhalte)
                belegAusgeben(out, b, buchen);
            return 0;
        }
        return 1;
    });
}

// booking-status DB RECH_ID (--gebucht | --bezahlt BETRAG [--add]) [--date D]
int cmdBookingStatus(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--bezahlt", "--date"}, {"--gebucht", "--add"});
    // Exactly one of --gebucht and --bezahlt must be given, since both or neither makes the two
    // tests equal. --add is allowed only with --bezahlt.
    if (a.positional.size() != 2 ||
        a.hat(QStringLiteral("--gebucht")) == a.hat(QStringLiteral("--bezahlt")) ||
        (a.hat(QStringLiteral("--add")) && !a.hat(QStringLiteral("--bezahlt"))))
        throw ArgumentError();
    bool ok = false;
    const qint64 r = a.positional[1].toLongLong(&ok);
    if (!ok || r <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Belegnummer: ") + a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ambuchung WHERE rech_id = :r"), {{QStringLiteral(":r"), r}})
             .isValid())
        throw Refusal(Belege::nichtVorhanden(r));
    const int datum = datumArgument(a, QDate::currentDate());
    CliPrompt prompt;
    if (!Belege(db, prompt)
             .statusSetzen(r, a.hat(QStringLiteral("--gebucht")), a.wert(QStringLiteral("--bezahlt")), datum,
                           a.hat(QStringLiteral("--add"))))
        return 1;
    // Reads the row again after the change, so the printed status, paid sum and booking date are
    // the stored ones.
    Query q =
        db.prepare(QStringLiteral("SELECT status, istsum, buchdatum FROM ambuchung WHERE rech_id = :r"));
    q.bind(QStringLiteral(":r"), r).exec();
    q.next();
    ausgabe(out, {QString::number(r), q.toString(0), q.toString(1), q.toString(2)});
    return 0;
}

// booking-cancel DB RECH_ID
int cmdBookingCancel(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    bool ok = false;
    const qint64 r = args[1].toLongLong(&ok);
    if (!ok || r <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Belegnummer: ") + args[1]);
    Db db;
    openCurrent(db, args[0]);
    AntwortPrompt prompt(false);
    const std::optional<int> frei = Belege(db, prompt).belegStornieren(r);
    if (!frei)
        return 1;
    // Prints the document number and the number that belegStornieren returned.
    ausgabe(out, {QString::number(r), QString::number(*frei)});
    return 0;
}

// booking-cancel-entries DB AM_ID:KN_ID... [--date D] [--time T]
int cmdBookingCancelEntries(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--date", "--time"});
    if (a.positional.size() < 2)
        throw ArgumentError();
    std::vector<std::pair<int, int>> meldungen;
    // Every positional after DB must be AM_ID:KN_ID. All of them are parsed before the database is
    // opened.
    for (const QString& m : a.positional.mid(1))
        meldungen.push_back(meldungArgument(m));
    Db db;
    openCurrent(db, a.positional[0]);
    const int datum = datumArgument(a, QDate::currentDate());
    QTime zeit = QTime::currentTime();
    if (a.hat(QStringLiteral("--time"))) {
        zeit = QTime::fromString(a.wert(QStringLiteral("--time")), QStringLiteral("HH:mm:ss"));
        if (!zeit.isValid())
            throw Refusal(QStringLiteral("Die eingegebene Uhrzeit ist falsch."));
    }
    // The first entry fixes the tournament, and any entry from another tournament is refused as
    // missing.
    const int t_id = anmeldungTurnier(db, meldungen.front().first);
    for (const auto& [am, kn] : meldungen)
        if (anmeldungTurnier(db, am) != t_id)
            throw Refusal(QStringLiteral("Meldung nicht vorhanden: %1:%2").arg(am).arg(kn));
    // The date key is split back into year (/10000), month (/100 %100) and day (%100). Together
    // with the time, it fixes the clock that the cancellation uses.
    const FixedClock uhr(QDateTime(QDate(datum / 10000, datum / 100 % 100, datum % 100), zeit));
    CliPrompt prompt;
    return abgelehntWenn([&] {
        const auto ergebnisse = Belege(db, prompt, uhr).meldungenStornieren(meldungen);
        if (!ergebnisse)
            return 1;
        for (const StornoErgebnis& e : *ergebnisse)
            ausgabe(out, {QString::number(e.rech_id), e.reduktion.text(), e.sollsum.text(), e.istsum.text()});
        return 0;
    });
}

// fee-set DB T_ID [--stgmax BETRAG] [--ng BETRAG] [--wkz TEXT] [--stg KN_ID=BETRAG]...
int cmdFeeSet(const QStringList& args, QTextStream&) {
    const Argumente a = zerlegen(args, {"--stgmax", "--ng", "--wkz", "--stg"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    std::vector<std::pair<int, QString>> stg;
    for (const QString& x : a.alle(QStringLiteral("--stg")))
        stg.push_back(paarArgument(x, QStringLiteral("--stg")));
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    CliPrompt prompt;
    // Every value is checked before anything is stored.
    const auto betrag = [&prompt](const QString& text, const QString& label) {
        QString t = text;
        if (!Utils::pruefeEingabe(t, label, prompt) || !Utils::pruefeBetrag(t, label, prompt))
            throw Refusal(QString());
        return t;
    };
    std::optional<TurnierDaten> turnier = Turniere(db, prompt).lesen(t_id);
    if (!turnier)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Turnier"), t_id));
    if (a.hat(QStringLiteral("--stgmax")))
        turnier->stgmax = betrag(a.wert(QStringLiteral("--stgmax")), QStringLiteral("Max. Startgeld"));
    if (a.hat(QStringLiteral("--ng")))
        turnier->ng = betrag(a.wert(QStringLiteral("--ng")), QStringLiteral("Nachmeldegebühr"));
    if (a.hat(QStringLiteral("--wkz"))) {
        const QString wkz = a.wert(QStringLiteral("--wkz")).trimmed();
        // The currency code may be at most 5 characters after trimming.
        const QString label = QStringLiteral("Währung (EUR)");
        if (!Utils::pruefeEingabe(wkz, label, prompt))
            throw Refusal(QString());
        if (const QString lang = Anmeldungen::zuLang(label, wkz, 5); !lang.isEmpty())
            throw Refusal(lang);
        turnier->wkz = wkz;
    }
    const QDateTime jetzt = QDateTime::currentDateTime();
    std::vector<std::pair<int, KonkurrenzDaten>> konkurrenzen;
    for (const auto& [kn_id, text] : stg) {
        // The competition must belong to this tournament through its class. A missing one and one
        // from another tournament get different refusals.
        const QVariant t = db.scalar(QStringLiteral("SELECT kl.t_id FROM konkurrenz k JOIN klassen kl ON "
                                                    "kl.kl_id = k.kl_id WHERE k.kn_id = :kn"),
                                     {{QStringLiteral(":kn"), kn_id}});
        if (!t.isValid())
            throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Konkurrenz"), kn_id));
        if (t.toInt() != t_id)
            throw Refusal(QStringLiteral("Konkurrenz %1 gehört nicht zum Turnier %2").arg(kn_id).arg(t_id));
        std::optional<KonkurrenzDaten> d = Konkurrenzen(db, prompt).lesen(kn_id, jetzt);
        if (!d)
            throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Konkurrenz"), kn_id));
        d->stg = betrag(text, QStringLiteral("Startgeld"));
        konkurrenzen.emplace_back(kn_id, *d);
    }
    // All writes happen in one WriteScope. An early return with 1 skips commit, so partial changes
    // are not committed.
    WriteScope tx(db, prompt);
    // The tournament row is rewritten only when one of its own options was given.
    if (a.hat(QStringLiteral("--stgmax")) || a.hat(QStringLiteral("--ng")) || a.hat(QStringLiteral("--wkz")))
        if (!Turniere(db, tx.prompt()).aendern(t_id, *turnier))
            return 1;
    for (const auto& [kn_id, d] : konkurrenzen)
        if (!Konkurrenzen(db, tx.prompt()).aendern(kn_id, d))
            return 1;
    tx.commit();
    return 0;
}

} // namespace ralivo::cli
