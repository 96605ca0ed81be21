/*
 * Builds umpire score slips in two steps. SrZettelTexte turns one match's data and the print
 * options into the slip's finished strings, and SrZettelSeiten lays those slips out on sheets. The
 * format number picks the paper, the orientation, a grid of slots and a slot width. Each slip is
 * drawn by one fixed routine in a 95 mm wide design, whose coordinates, font sizes and line widths
 * Zeichner scales by one factor and shifts to the slot's corner. Slips fill the slots in row
 * order, and a new page starts every proBlatt slips.
 */
#include "reports/SrZettel.h"

#include "reports/BerichtTexte.h"
#include "reports/Schriften.h"

#include <QDateTime>

namespace ralivo {

namespace SrZettelTexte {

namespace {

QString nameZeile(const SrSeite& s, const SrZettelOptionen& o, const QString& vorgabe) {
    QString t;
    // The start number is shown only when the option is set and the number is neither blank nor a
    // lone "/". It is written untrimmed. Example: number 12 with a handicap of 3 gives "[12] (+3)
    // " before the name.
    if (o.startnummer && !s.stnr.trimmed().isEmpty() && s.stnr.trimmed() != QStringLiteral("/"))
        t = QLatin1Char('[') + s.stnr + QStringLiteral("] ");
    return t + vorgabe + s.name;
}

QString zweiteZeile(const SrSeite& s, const SrZettelOptionen& o) {
    // An empty region leaves its brackets out.
    if (o.gebiet && s.gebiet.isEmpty())
        return o.verein ? s.verein : QString();
    // With both options the line reads "[region] club". With one option it shows only that part,
    // and with neither it is empty.
    if (o.verein && o.gebiet)
        return QLatin1Char('[') + s.gebiet + QStringLiteral("] ") + s.verein;
    if (o.verein)
        return s.verein;
    if (o.gebiet)
        return QLatin1Char('[') + s.gebiet + QLatin1Char(']');
    return {};
}

} // namespace

QString schiedsrichter(const QString& name) {
    // Without a name the line stays open, so a name can be written in by hand.
    if (name.isEmpty())
        return QStringLiteral("Schiedsrichter: ____________________________________________");
    return QStringLiteral("Schiedsrichter: ") + name;
}

SrZettel zettel(const SrZettelDaten& d, const SrZettelOptionen& o) {
    SrZettel z;
    z.erg_id = d.erg_id;
    z.turnier = d.turnier;
    z.konkurrenz = BerichtTexte::konkurrenz(d.kn_bez, d.sy_typ, d.al_bez);
    // Group systems (sy_typ 1) show the group number, four spaces and the round. Every other
    // system type takes its round text from BerichtTexte::runde.
    z.runde = d.sy_typ == 1
                  ? QStringLiteral("Gruppe ") + QString::number(d.grnr) + QStringLiteral("    ") + d.rd_bez
                  : BerichtTexte::runde(d.sy_typ, d.rd_bez, d.sp_id);
    // A set schedule time wins and is read by position as a "dd.mm.yyyy hh:nn" text: ten
    // characters of date, then five of time from index 11. Otherwise the match start is parsed
    // from its first 19 characters. If that parse fails, both fields stay empty.
    if (!d.spielzeit.trimmed().isEmpty()) {
        z.datum = d.spielzeit.mid(0, 10);
        z.zeit = d.spielzeit.mid(11, 5) + QStringLiteral(" Uhr");
    } else if (!d.spielbeginn.trimmed().isEmpty()) {
        const QDateTime t =
            QDateTime::fromString(d.spielbeginn.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid()) {
            z.datum = t.toString(QStringLiteral("dd.MM.yyyy"));
            z.zeit = t.toString(QStringLiteral("HH:mm")) + QStringLiteral(" Uhr");
        }
    }
    // A table number of 0 or less leaves the box empty.
    z.tisch = d.ti_nr > 0 ? QString::number(d.ti_nr) : QString();
    QString vorA, vorB;
    // The handicap's sign decides who gets it. A positive value goes before A's name, and a
    // negative one goes before B's as its absolute value, so −2 shows "(+2) " for B. A zero value
    // or no vg_id shows no handicap.
    if (d.vg_id > 0 && d.vg_wert > 0)
        vorA = QStringLiteral("(+") + QString::number(d.vg_wert) + QStringLiteral(") ");
    if (d.vg_id > 0 && d.vg_wert < 0)
        vorB = QStringLiteral("(+") + QString::number(-d.vg_wert) + QStringLiteral(") ");
    z.aName = nameZeile(d.a, o, vorA);
    z.bName = nameZeile(d.b, o, vorB);
    z.aZweite = zweiteZeile(d.a, o);
    z.bZweite = zweiteZeile(d.b, o);
    // The match's own value wins when it is positive, otherwise the age class's value is used.
    // Above 3 gives seven result rows, otherwise five. Example: gse 0 and gseAl 4 give 7.
    z.saetze = (d.gse > 0 ? d.gse : d.gseAl) > 3 ? 7 : 5;
    z.schiedsrichter = schiedsrichter(d.schiedsrichter);
    return z;
}

} // namespace SrZettelTexte

namespace SrZettelSeiten {

namespace {

struct Format {
    QPageSize::PageSizeId papier;
    QPageLayout::Orientation lage;
    int spalten, zeilen;
    double breite; // of one slip, mm
    bool lang;     // long winner line and the players' signatures
};

// Formats 0 to 3 are listed, and any other number falls to one A6 portrait slip per sheet.
Format format(int f) {
    switch (f) {
    case 0:
        return {QPageSize::A4, QPageLayout::Portrait, 2, 2, 95, false};
    case 1:
        return {QPageSize::A4, QPageLayout::Landscape, 2, 1, 138.5, true};
    case 2:
        return {QPageSize::A5, QPageLayout::Portrait, 1, 1, 148, true};
    case 3:
        return {QPageSize::A5, QPageLayout::Landscape, 2, 1, 103, false};
    default:
        return {QPageSize::A6, QPageLayout::Portrait, 1, 1, 105, false};
    }
}

// Draws one slip designed 95 mm wide, scaled by f, with its top-left corner at o.
class Zeichner {
  public:
    // The page is held by reference, so it must outlive the drawer; every call appends to it.
    Zeichner(Seite& s, QPointF o, double f) : m_s(s), m_o(o), m_f(f) {}

    void text(double x, double y, double w, double h, const QString& t, double pt, bool fett = false,
              Qt::Alignment a = Qt::AlignLeft) {
        TextElement e;
        e.familie = kBerichtSchrift;
        e.box = QRectF(m_o.x() + x * m_f, m_o.y() + y * m_f, w * m_f, h * m_f);
        e.text = t;
        // Font sizes and line widths scale with the coordinates, so the slip keeps its proportions
        // at any factor.
        e.punkt = pt * m_f;
        e.fett = fett;
        e.ausrichtung = a;
        m_s.elemente.emplace_back(e);
    }
    void linie(double x1, double y1, double x2, double y2, double breite = 0.2) {
        LinienElement l;
        l.von = m_o + QPointF(x1, y1) * m_f;
        l.bis = m_o + QPointF(x2, y2) * m_f;
        l.breite = breite * m_f;
        m_s.elemente.emplace_back(l);
    }
    void rahmen(double x, double y, double w, double h) {
        linie(x, y, x + w, y);
        linie(x, y + h, x + w, y + h);
        linie(x, y, x, y + h);
        linie(x + w, y, x + w, y + h);
    }
    void flaeche(double x, double y, double w, double h, QColor c) {
        RechteckElement r;
        r.box = QRectF(m_o.x() + x * m_f, m_o.y() + y * m_f, w * m_f, h * m_f);
        r.farbe = c;
        m_s.elemente.emplace_back(r);
    }

  private:
    Seite& m_s;
    QPointF m_o;
    double m_f;
};

constexpr double kBreite = 95;
constexpr double kHoehe = 139;     // down to the umpire line
constexpr double kHoeheLang = 151; // with the signatures

void malen(Zeichner& z, const SrZettel& s, bool lang) {
    // 4 mm margins on each side leave a content width of 87 mm.
    const double l = 4, r = kBreite - 4, w = r - l;
    z.text(l, 3, w - 22, 5, s.turnier, 9, true);
    z.text(r - 22, 3, 22, 5, QStringLiteral("Nr.") + QString::number(s.erg_id), 9, true, Qt::AlignRight);
    z.text(l, 9, w - 24, 4.5, s.konkurrenz, 8);
    z.text(l, 13.5, w - 24, 4.5, s.runde, 8);
    z.text(l, 18, 14, 4.5, QStringLiteral("Datum:"), 8);
    z.text(l + 14, 18, 24, 4.5, s.datum, 8, true);
    z.text(l + 40, 18, 10, 4.5, QStringLiteral("Zeit:"), 8);
    z.text(l + 50, 18, 14, 4.5, s.zeit, 8, true);
    // The table-number box is 22 × 15 mm at the top right, with its label above a large number.
    z.rahmen(r - 22, 9, 22, 15);
    z.text(r - 22, 9.5, 22, 4, QStringLiteral("Tisch Nr."), 7, false, Qt::AlignHCenter);
    z.text(r - 22, 13.5, 22, 10, s.tisch, 22, true, Qt::AlignHCenter);
    z.linie(l, 25.5, r, 25.5);

    // Each player's block has a bold letter, the name line and, 5 mm lower, the club and region
    // line.
    const auto seite = [&](double y, const QString& wer, const QString& name, const QString& zweite) {
        z.text(l, y, 7, 6, wer, 12, true);
        z.text(l + 7, y, w - 7, 5, name, 9.5, true);
        z.text(l + 7, y + 5, w - 7, 4.5, zweite, 8);
    };
    seite(27, QStringLiteral("A"), s.aName, s.aZweite);
    seite(37.5, QStringLiteral("B"), s.bName, s.bZweite);
    z.linie(l, 48, r, 48);

    // Time-outs and cards: a label, then boxes for A and B.
    const auto boxen = [&](double x, double y, const QString& label, double breite) {
        z.text(x, y, breite, 5, label, 7.5);
        z.text(x + breite, y, 3, 5, QStringLiteral("A"), 7);
        z.rahmen(x + breite + 3, y + 0.7, 3.6, 3.6);
        z.text(x + breite + 8, y, 3, 5, QStringLiteral("B"), 7);
        z.rahmen(x + breite + 11, y + 0.7, 3.6, 3.6);
    };
    boxen(l, 50, QStringLiteral("TimeOut"), 14);
    z.text(l, 56, 14, 5, QStringLiteral("Karte:"), 7.5, true);
    boxen(l + 14, 56, QStringLiteral("Gelb"), 10);
    boxen(l + 14, 61.5, QStringLiteral("1. Gelb/Rot"), 16);
    boxen(l + 50, 61.5, QStringLiteral("2. Gelb/Rot"), 16);

    // Score table.
    const double y0 = 69, kopf = 9, zeile = 6.5;
    // Column edges of the score table: serve for A and B, set number, winner, and the result
    // running out to the right margin.
    const double xa = l, xb = l + 10, xs = l + 20, xg = l + 32, xe = l + 57;
    z.text(xa, y0, 20, 4.5, QStringLiteral("Aufschlag"), 7, true, Qt::AlignHCenter);
    z.text(xa, y0 + 4.5, 10, 4.5, QStringLiteral("A"), 7, true, Qt::AlignHCenter);
    z.text(xb, y0 + 4.5, 10, 4.5, QStringLiteral("B"), 7, true, Qt::AlignHCenter);
    z.text(xs, y0, 12, kopf, QStringLiteral("Satz"), 7.5, true, Qt::AlignHCenter);
    z.text(xg, y0, 25, kopf, QStringLiteral("Gewinner"), 7.5, true, Qt::AlignHCenter);
    z.text(xe, y0, r - xe, kopf, QStringLiteral("Ergebnis"), 7.5, true, Qt::AlignHCenter);
    // All seven rows always take space: 69 + 9 + 7 × 6.5 = 123.5 mm. So 5-set and 7-set slips are
    // the same height.
    const double yEnde = y0 + kopf + 7 * zeile;
    for (int i = 0; i < 7; ++i) {
        const double y = y0 + kopf + i * zeile;
        // Rows past the set count are greyed out and get neither a set number nor a score colon.
        if (i >= s.saetze) {
            z.flaeche(l, y, w, zeile, QColor(200, 200, 200));
            continue;
        }
        z.text(xs, y, 12, zeile, QString::number(i + 1), 9, true, Qt::AlignHCenter);
        z.text(xe, y, r - xe, zeile, QStringLiteral(" : "), 10, true, Qt::AlignHCenter);
    }
    z.linie(l, y0, r, y0, 0.35);
    z.linie(xa, y0 + 4.5, xs, y0 + 4.5);
    // The first row line, under the header, is drawn heavier, matching the top line and the
    // vertical borders.
    for (int i = 0; i <= 7; ++i)
        z.linie(l, y0 + kopf + i * zeile, r, y0 + kopf + i * zeile, i == 0 ? 0.35 : 0.2);
    for (const double x : {xa, xs, xg, xe, r})
        z.linie(x, y0, x, yEnde, 0.35);
    z.linie(xb, y0 + 4.5, xb, yEnde);

    // The winner line follows at 126.5 mm and the umpire line at 133.5 mm, ending at 138.5 mm
    // inside the 139 mm height. The signature rows of long slips reach 150 mm, inside 151 mm.
    const double yf = yEnde + 3;
    // Long formats use a longer blank line at a smaller size, so it still fits the width.
    z.text(l, yf, w, 5,
           lang ? QStringLiteral("Sieger: ___________________________________________ mit ____:____ Sätzen")
                : QStringLiteral("Sieger: _________________________________ mit ____:____ Sätzen"),
           lang ? 6.5 : 7.5);
    z.text(l, yf + 7, w, 5, s.schiedsrichter, 7.5);
    if (lang) {
        z.text(l, yf + 15, w / 2, 5, QStringLiteral("Spieler A:________________________"), 6.5);
        z.text(l + w / 2, yf + 15, w / 2, 5, QStringLiteral("Spieler B:________________________"), 6.5);
        z.text(l + 12, yf + 19.5, w / 2 - 12, 4, QStringLiteral("(Unterschrift)"), 6);
        z.text(l + w / 2 + 12, yf + 19.5, w / 2 - 12, 4, QStringLiteral("(Unterschrift)"), 6);
    }
}

} // namespace

// This gives 4, 2, 1 and 2 slips for formats 0 to 3, and 1 for any other number.
int proBlatt(int f) {
    const Format x = format(f);
    return x.spalten * x.zeilen;
}

Dokument dokument(const std::vector<SrZettel>& zettel, int f) {
    const Format x = format(f);
    Dokument d;
    d.papier = x.papier;
    d.ausrichtung = x.lage;
    // The name comes from the first slip's number. With no slips the name is just "SRZ" and there
    // are no pages.
    d.exportName =
        zettel.empty() ? QStringLiteral("SRZ") : QStringLiteral("SRZ_") + QString::number(zettel[0].erg_id);
    const QSizeF papier = d.papierMm();
    // Centres the grid across the paper. A4 portrait with two 95 mm columns leaves (210 − 190) / 2
    // = 10 mm on each side.
    const double rand = (papier.width() - x.spalten * x.breite) / 2;
    const double hoehe = papier.height() / x.zeilen;
    // Scaled to the slot's width, unless its height is shorter.
    const double inhalt = x.lang ? kHoeheLang : kHoehe;
    // The extra 6 mm leave room for the 4 mm top offset below. Example: format 2 (A5 portrait, one
    // 148 mm slot of 210 mm height) gives min(148 / 95, 210 / 157) ≈ 1.34, limited by the height.
    // Format 0 gives min(1, 148.5 / 145) = 1.
    const double faktor = std::min(x.breite / kBreite, hoehe / (inhalt + 6));
    const int n = proBlatt(f);
    for (size_t i = 0; i < zettel.size(); ++i) {
        const int platz = static_cast<int>(i % static_cast<size_t>(n));
        if (platz == 0)
            d.seiten.emplace_back();
        // A slip narrower than its slot is centred in it, and rows start 4 mm below the top of
        // their slot.
        const double ox = rand + (platz % x.spalten) * x.breite + (x.breite - kBreite * faktor) / 2;
        const double oy = (platz / x.spalten) * hoehe + 4;
        Zeichner z(d.seiten.back(), QPointF(ox, oy), faktor);
        malen(z, zettel[i], x.lang);
        // A cutting line between slips of one sheet.
        if (platz % x.spalten > 0) {
            LinienElement l;
            // Slips past the first column draw a vertical cut at their slot's left edge over the
            // slot's height.
            l.von = QPointF(rand + (platz % x.spalten) * x.breite, (platz / x.spalten) * hoehe);
            l.bis = QPointF(l.von.x(), l.von.y() + hoehe);
            l.breite = 0.1;
            l.farbe = QColor(160, 160, 160);
            d.seiten.back().elemente.emplace_back(l);
        }
        // The first slip of every later row draws a full-width horizontal cut at the top of its
        // row.
        if (platz / x.spalten > 0 && platz % x.spalten == 0) {
            LinienElement l;
            l.von = QPointF(0, (platz / x.spalten) * hoehe);
            l.bis = QPointF(papier.width(), l.von.y());
            l.breite = 0.1;
            l.farbe = QColor(160, 160, 160);
            d.seiten.back().elemente.emplace_back(l);
        }
    }
    return d;
}

} // namespace SrZettelSeiten
} // namespace ralivo
