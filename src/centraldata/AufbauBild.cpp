/*
 * Turns a hall raster and its tables into picture numbers and paints them. berechnen fixes the
 * width at 500, takes the height from the row count, derives cell, table and font sizes and places
 * every table in its cell. zeichnen paints only from that Masse, so it needs berechnen's result.
 */
#include "centraldata/AufbauBild.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace ralivo::AufbauBild {

namespace {
const QColor kSilber(0xC0, 0xC0, 0xC0);
const QColor kBlau(0x00, 0x00, 0xFF);
const QColor kGrau(0x80, 0x80, 0x80);
const QColor kRot(0xFF, 0x00, 0x00);
const QColor kGruen(0x00, 0x80, 0x00);
const QColor kWeiss(0xFF, 0xFF, 0xFF);
// Up to this many rows the picture keeps 300 pixels; beyond, 25 per row, so the loop ends.
constexpr int kZeilenFest = 14;
constexpr int kProZeile = 25;
} // namespace

// Halves go to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2; other values go to the nearest
// integer.
int runden(double wert) {
    const double unten = std::floor(wert);
    const double rest = wert - unten;
    if (rest > 0.5)
        return int(unten) + 1;
    if (rest < 0.5)
        return int(unten);
    return std::fmod(unten, 2.0) == 0.0 ? int(unten) : int(unten) + 1;
}

Masse berechnen(int ha_x, int ha_y, const std::vector<TischDaten>& tische) {
    Masse m;
    // No columns or rows: the default Masse without tables, before any division by zero.
    if (ha_x < 1 || ha_y < 1)
        return m;
    m.hoehe = ha_y <= kZeilenFest ? 300 : kProZeile * ha_y;
    // Each pass adds one column, shrinking cw and with it both table sizes. Example 10 × 10: cw
    // 50, ch 30, laenge 14, schmal 8, and (8 + 20) · 10 = 280 < 300 ends the first pass.
    int n = ha_x;
    // With n growing, S reaches 0 and the condition holds at the latest then.
    do {
        m.cw = runden(double(m.breite) / n);
        m.ch = runden(double(m.hoehe) / ha_y);
        m.laenge = runden(m.cw / 3.57);
        m.schmal = runden(m.laenge / 1.86);
        ++n;
    } while ((m.schmal + 20) * ha_y >= m.hoehe);
    // A ch of 30 gives 10; only cells taller than 30 fall back to 8.
    m.schrift = m.ch > 30 ? 8 : runden(m.ch / 3.0);
    const int L = m.laenge, S = m.schmal;
    for (const TischDaten& t : tische) {
        Tisch b;
        b.ti_nr = t.ti_nr;
        b.laengs = t.ti_hq == 1;
        const int x = t.ti_x * m.cw, y = t.ti_y * m.ch;
        // Lengthwise tables are S wide and L tall, centred over two rows; crosswise ones are L
        // wide and S tall in one cell. Example cw 50, ch 30, L 14, S 8 at column 2, row 3,
        // crosswise: top-left (118, 101).
        if (b.laengs)
            b.rechteck = QRect(x + runden((m.cw - S) / 2.0), y + runden((2 * m.ch - L) / 2.0), S, L);
        else
            b.rechteck = QRect(x + runden((m.cw - L) / 2.0), y + runden((m.ch - S) / 2.0), L, S);
        b.gesperrt = t.gesperrt();
        b.online = t.ti_srz != 0;
        b.nummer = QPoint(b.rechteck.left() + 5, b.rechteck.top() - 13);
        m.tische.push_back(b);
    }
    return m;
}

void zeichnen(QPainter& p, const Masse& m) {
    p.save();
    p.fillRect(QRect(0, 0, m.breite, m.hoehe), kSilber);
    QFont schrift;
    if (QFontDatabase::families().contains(QStringLiteral("Verdana")))
        schrift.setFamily(QStringLiteral("Verdana"));
    else
        schrift.setStyleHint(QFont::SansSerif);
    // Keeps the point size at least 1 when a small ch gives schrift 0.
    schrift.setPointSize(std::max(1, m.schrift));
    schrift.setBold(true);
    p.setFont(schrift);
    for (const Tisch& t : m.tische) {
        const QRect& r = t.rechteck;
        // QRect's right()/bottom() are one short of left + width: compute the edges directly.
        const int links = r.left(), oben = r.top(), breit = r.width(), hoch = r.height();
        p.fillRect(r, t.gesperrt ? kGrau : kBlau);
        if (t.gesperrt)
            p.fillRect(r, QBrush(kRot, Qt::BDiagPattern));
        p.setPen(QPen(kWeiss, 1));
        // Crosswise, the net runs through the middle 2 pixels past both long sides, and the centre
        // line is drawn in two halves stopping 2 pixels short of it; the lengthwise branch is the
        // same turned by 90 degrees.
        if (!t.laengs) {
            const int netz = links + runden(breit / 2.0), mitte = oben + runden(hoch / 2.0);
            p.drawLine(netz, oben - 2, netz, oben + hoch + 2);
            p.drawLine(links + 2, mitte, netz - 2, mitte);
            p.drawLine(netz + 2, mitte, links + breit - 2, mitte);
        } else {
            const int netz = oben + runden(hoch / 2.0), mitte = links + runden(breit / 2.0);
            p.drawLine(links - 2, netz, links + breit + 2, netz);
            p.drawLine(mitte, oben + 2, mitte, netz - 2);
            p.drawLine(mitte, netz + 2, mitte, oben + hoch - 2);
        }
        p.setPen(t.online ? kGruen : kWeiss);
        p.drawText(QRect(t.nummer, QSize(200, 100)), Qt::AlignLeft | Qt::AlignTop, QString::number(t.ti_nr));
    }
    p.restore();
}

} // namespace ralivo::AufbauBild
