/*
 * Lays out the entry-fee documents as pages of positioned text, line and picture elements in
 * millimetres. beleg drives a Setzer, which tracks the current height on the last page, starts a
 * new page whenever a line would run past the body end, and can repeat the column heads there.
 * Page footers are added only at the end, once the page count is known. uebersicht instead fills a
 * Liste with one band per club and one per total, and leaves paging to listenDokument. dateiname
 * gives the PDF name of a beleg.
 */
#include "reports/BelegBericht.h"

#include "core/Bankverbindung.h"
#include "core/Dates.h"
#include "core/Files.h"
#include "reports/Liste.h"

#include <QDir>
#include <QFileInfo>

namespace ralivo::BelegBericht {

namespace {

constexpr double kLinks = 25;
constexpr double kBreite = 175;
constexpr double kOben = 15;
constexpr double kZeile = 5;
// The body ends at 279 on a 297 high page; the footer sits 2 below it at kFussY, so rows never
// overlap it.
constexpr double kRumpfEnde = 297 - 10 - 8;
constexpr double kFussY = 297 - 10 - 8 + 2;

struct Spalte {
    QString titel;
    double links;
    double breite;
    Qt::Alignment ausrichtung;
};

// Column offsets are relative to kLinks and end at 175, the full kBreite; e.g. Klassen spans 64 to
// 124, and the two fee columns are right aligned so amounts line up.
const std::vector<Spalte>& belegSpalten() {
    static const std::vector<Spalte> s = {{QStringLiteral("Spieler"), 0, 62, Qt::AlignLeft},
                                          {QStringLiteral("Klassen"), 64, 60, Qt::AlignLeft},
                                          {QStringLiteral("Startgeld"), 124, 20, Qt::AlignRight},
                                          {QStringLiteral("Nachmeldegebühr"), 146, 29, Qt::AlignRight}};
    return s;
}

// Every element box is one kZeile high at the given top y, and vertical centering is always added
// to the chosen horizontal alignment.
TextElement text(double x, double y, double b, const QString& t, double punkt = 10, bool fett = false,
                 Qt::Alignment a = Qt::AlignLeft) {
    TextElement e;
    e.box = QRectF(x, y, b, kZeile);
    e.text = t;
    e.punkt = punkt;
    e.fett = fett;
    e.ausrichtung = a | Qt::AlignVCenter;
    return e;
}

// Pages filled from top to bottom; a line that does not fit starts the next page.
class Setzer {
  public:
    // The first page exists from construction on, so seite() and back() always have a page to
    // return.
    explicit Setzer(Dokument& d) : m_dok(d) { neueSeite(); }

    double y() const { return m_y; }
    void vor(double mm) { m_y += mm; }
    Seite& seite() { return m_dok.seiten.back(); }

    // Room for mm more on this page, else a new page (heads repeated when asked).
    void platz(double mm, bool koepfe = false) {
        // Example: at y 276 a 5 high line would end at 281 > 279, so a new page starts at kOben
        // 15.
        if (m_y + mm <= kRumpfEnde)
            return;
        neueSeite();
        if (koepfe)
            spaltenkoepfe();
    }
    void zeile(const QString& t, double punkt = 10, bool fett = false) {
        platz(kZeile);
        seite().elemente.emplace_back(text(kLinks, m_y, kBreite, t, punkt, fett));
        m_y += kZeile;
    }
    // The heads take 6.5 in all: 5.5 down to the rule under them and 1 below it.
    void spaltenkoepfe() {
        for (const Spalte& s : belegSpalten())
            seite().elemente.emplace_back(
                text(kLinks + s.links, m_y, s.breite, s.titel, 9, true, s.ausrichtung));
        m_y += kZeile + 0.5;
        seite().elemente.emplace_back(LinienElement{{kLinks, m_y}, {kLinks + kBreite, m_y}, 0.3});
        m_y += 1;
    }
    void fuesse() {
        // Must run after the last page is created, since every footer carries the total m; each
        // page gets its footer at kFussY whatever its fill height.
        const int m = static_cast<int>(m_dok.seiten.size());
        for (int n = 0; n < m; ++n)
            m_dok.seiten[static_cast<size_t>(n)].elemente.emplace_back(
                text(kLinks, kFussY, kBreite, fussText(FussArt::SeiteVonSeiten, n + 1, m), 8, false,
                     Qt::AlignRight));
    }

  private:
    void neueSeite() {
        m_dok.seiten.emplace_back();
        m_y = kOben;
    }
    Dokument& m_dok;
    double m_y = kOben;
};

QString datum(int key) {
    return Utils::datumAusKey(key);
}

// The head picture when layout 1 asks for it and its file is there.
QImage kopfbild(const BelegInhalt& b) {
    // Only layout 1 with a non-blank file name gives a picture, and the name is taken relative to
    // b.ordner; an unreadable file yields a null QImage, which beleg treats as no picture.
    if (b.optionen.layout != 1 || b.optionen.datei.trimmed().isEmpty())
        return {};
    const QString pfad = QDir(b.ordner).filePath(b.optionen.datei.trimmed());
    if (!QFileInfo(pfad).isFile())
        return {};
    return QImage(pfad);
}

} // namespace

QString dateiname(const BelegInhalt& b) {
    // The name is cut before the suffix is added, so the result has at most 124 characters.
    QString name = Utils::dateinameGuard(QString::number(b.rech_id) + u'_' + b.verein);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c == u':')
            c = u'_';
    return name.left(120) + QStringLiteral(".pdf");
}

Dokument beleg(const BelegInhalt& b) {
    Dokument dok;
    dok.exportName = QString::number(b.rech_id) + u'_' + b.verein;
    Setzer s(dok);
    const QImage bild = kopfbild(b);
    // The picture fills the full width at its own aspect ratio unless that makes it over 40 high;
    // e.g. 1000 by 500 pixels gives 175 by 87.5, which is capped to 80 by 40.
    if (!bild.isNull() && bild.width() > 0 && bild.height() > 0) {
        double w = kBreite;
        double h = w * bild.height() / bild.width();
        if (h > 40) {
            h = 40;
            w = h * bild.width() / bild.height();
        }
        s.seite().elemente.emplace_back(BildElement{QRectF(kLinks, s.y(), w, h), bild});
        s.vor(h);
    } else if (!b.veranstalterZeile.isEmpty()) {
        s.zeile(b.veranstalterZeile, 8);
    }
    s.vor(8);
    const BelegAdresse& e = b.empfaenger;
    // The name line and the postcode line are trimmed, so a missing part leaves no stray space;
    // blank lines are skipped rather than printed empty.
    for (const QString& z :
         {e.verein, (e.vorname + u' ' + e.name).trimmed(), e.strasse, (e.plz + u' ' + e.ort).trimmed()})
        if (!z.trimmed().isEmpty())
            s.zeile(z);
    s.vor(10);
    // Placed at the current height with no page check; the following advance of 9 leaves room for
    // its 16 point size.
    s.seite().elemente.emplace_back(text(kLinks, s.y(), kBreite, belegTitel(b.art), 16, true));
    s.vor(9);
    s.zeile(QStringLiteral("Rech.Datum: ") + datum(b.datum));
    s.zeile(QStringLiteral("Rech.Nr.: ") + b.gedruckt);
    s.zeile(QStringLiteral("Startgeld - ") + b.tur_bez);
    s.vor(5);
    // Room for three lines before the heads, so the 6.5 high heads never end a page without at
    // least one row under them.
    s.platz(3 * kZeile);
    s.spaltenkoepfe();
    const auto& sp = belegSpalten();
    for (const BelegZeile& z : b.zeilen) {
        // A row that no longer fits starts a new page, and the heads are repeated there first.
        s.platz(kZeile, true);
        // Cells are in the order of belegSpalten, which the index loop below relies on.
        const QStringList zellen = {z.spieler, z.klassen, z.stg.text(), z.ng.text()};
        for (size_t i = 0; i < sp.size(); ++i)
            s.seite().elemente.emplace_back(text(kLinks + sp[i].links, s.y(), sp[i].breite,
                                                 zellen[static_cast<int>(i)], 9, false, sp[i].ausrichtung));
        s.vor(kZeile);
    }
    // Room for the rule drawn at y + 0.5, so it cannot land below the body end.
    s.platz(1);
    s.seite().elemente.emplace_back(
        LinienElement{{kLinks, s.y() + 0.5}, {kLinks + kBreite, s.y() + 0.5}, 0.3});
    s.vor(3);
    const QString wkz = u' ' + b.wkz;
    s.zeile(QStringLiteral("zu zahlen: ") + b.zuZahlen.text() + wkz);
    s.zeile(QStringLiteral("Gebühr: ") + b.gebuehr.text() + wkz);
    s.zeile(QStringLiteral("Rabatt: ") + b.rabatt.text() + wkz);
    s.zeile(QStringLiteral("Endbetrag: ") + b.endsumme.text() + wkz, 10, true);
    s.vor(6);
    // Bank lines shared by the invoice and the debit note; the receipt gets a signature line
    // instead.
    const auto bankzeilen = [&s](const BelegAdresse& a) {
        s.zeile(QStringLiteral("IBAN/Konto-Nr.: ") + Utils::kontoAnzeige(a.konto));
        s.zeile(QStringLiteral("BIC/BLZ: ") + a.blz);
        s.zeile(QStringLiteral("BANK: ") + a.bank);
    };
    switch (b.art) {
    case BelegArt::Rechnung:
        s.zeile(QStringLiteral("Bitte überweisen Sie den fälligen Betrag auf das Konto"));
        bankzeilen(b.bank);
        break;
    case BelegArt::Quittung:
        s.zeile(QStringLiteral("Betrag erhalten, ") + datum(b.datum) +
                QStringLiteral("  ________________________"));
        s.zeile(QStringLiteral("Unterschrift Veranstalter"));
        break;
    case BelegArt::Abbuchung:
        s.zeile(QStringLiteral("Der Betrag wird von folgendem Konto abgebucht:"));
        bankzeilen(b.bank);
        break;
    }
    if (!b.optionen.hinweis.trimmed().isEmpty()) {
        s.vor(6);
        // Windows line ends become \n before splitting, so no \r stays in a line; empty lines are
        // kept and print as blank lines.
        QString h = b.optionen.hinweis;
        h.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString& z : h.split(u'\n'))
            s.zeile(z);
    }
    s.fuesse();
    return dok;
}

Dokument uebersicht(const StartgeldStand& stand) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.exportName = QStringLiteral("Übersicht Startgeld");
    d.turnier = stand.tur_bez;
    d.titel = {QStringLiteral("Übersicht Startgeld")};
    // Columns are right aligned unless rechts is false; only Verein is left aligned.
    const auto spalte = [](const char* t, double links, double breite, bool rechts = true) {
        return ListenSpalte{QString::fromUtf8(t), links, breite, rechts ? Qt::AlignRight : Qt::AlignLeft};
    };
    d.spalten = {spalte("Verein", 0, 50, false), spalte("TN Anzahl", 50, 17), spalte("SOLL", 68, 17),
                 spalte("NG", 86, 15),           spalte("Gebühr", 102, 16),   spalte("Rabatt", 119, 16),
                 spalte("IST", 136, 18),         spalte("offen", 155, 20)};
    const std::vector<VereinStartgeld> vereine = Startgeld::QVereinStartgeld(stand);
    for (const VereinStartgeld& v : vereine) {
        Band band;
        band.zellen = {v.verein,         QString::number(v.tnAnzahl),
                       v.soll.text(),    v.ng.text(),
                       v.gebuehr.text(), v.rabatt.text(),
                       v.ist.text(),     v.offen().text()};
        l.baender.push_back(band);
    }
    // Counts clubs only; the totals bands that follow are not included.
    d.anzahl = static_cast<int>(vereine.size());
    const GesamtStartgeld g = Startgeld::stg_gesamt(stand);
    // The totals bands use their own three columns: label, amount and currency.
    const std::vector<ListenSpalte> summe = {spalte("", 0, 60, false), spalte("", 60, 30),
                                             spalte("", 92, 20, false)};
    const std::vector<std::pair<const char*, Geld>> werte = {
        {"Startgeld Soll:", g.soll},    {"Nachmeldegebühr:", g.ng},
        {"Gebühr:", g.gebuehr},         {"Rabatt:", g.rabatt},
        {"Belege Soll:", g.belegeSoll}, {"Noch nicht berechnet:", g.nichtBerechnet},
        {"Startgeld Ist:", g.ist},      {"Startgeld Saldo:", g.saldo()}};
    bool erste = true;
    for (const auto& [name, wert] : werte) {
        Band band;
        band.eigeneSpalten = summe;
        band.zellen = {QString::fromUtf8(name), wert.text(), stand.wkz};
        // Only the first totals band gets hoehe 10; the others keep the band default.
        if (erste)
            band.hoehe = 10;
        erste = false;
        l.baender.push_back(band);
    }
    return listenDokument(l);
}

} // namespace ralivo::BelegBericht
