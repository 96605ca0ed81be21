/*
 * Renders report pages on any Qt paint device. Each element's millimetre coordinates are mapped
 * through one origin and one pixels-per-millimetre factor, and std::visit sends each variant
 * element to its drawing overload. seiteMalen fits one page into a target rectangle. dokumentMalen
 * sets a paged device to the document's paper with zero margins and draws every page on its own
 * sheet.
 */
#include "reports/Maler.h"

#include "reports/Seite.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace ralivo {

namespace {

struct Abbildung {
    QPointF ursprung;
    double faktor; // device pixels per millimetre

    QPointF punkt(const QPointF& mm) const { return ursprung + mm * faktor; }
    QRectF box(const QRectF& mm) const { return {punkt(mm.topLeft()), mm.size() * faktor}; }
};

void malen(QPainter& p, const Abbildung& a, const TextElement& t) {
    if (t.text.isEmpty())
        return;
    QFont f(t.familie);
    // Pixel sizes keep the size exact on every device; a point is 25.4/72 mm.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(t.punkt * 25.4 / 72.0 * a.faktor))));
    f.setBold(t.fett);
    f.setItalic(t.kursiv);
    f.setUnderline(t.unterstrichen);
    f.setStrikeOut(t.durchgestrichen);
    p.save();
    const QRectF box = a.box(t.box);
    // Clipping to the box cuts off whatever does not fit. The text is single-line and vertically
    // centred, taking its horizontal alignment from the element.
    p.setClipRect(box);
    p.setFont(f);
    p.setPen(t.farbe);
    p.drawText(box, static_cast<int>(t.ausrichtung | Qt::AlignVCenter | Qt::TextSingleLine), t.text);
    p.restore();
}

void malen(QPainter& p, const Abbildung& a, const LinienElement& l) {
    p.save();
    QPen pen(l.farbe);
    // The width scales with the page. Flat caps make a line end exactly at its end points instead
    // of running past them.
    pen.setWidthF(std::max(0.0, l.breite * a.faktor));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(a.punkt(l.von), a.punkt(l.bis));
    p.restore();
}

void malen(QPainter& p, const Abbildung& a, const RechteckElement& r) {
    p.fillRect(a.box(r.box), r.farbe);
}

void malen(QPainter& p, const Abbildung& a, const BildElement& b) {
    if (!b.bild.isNull())
        p.drawImage(a.box(b.box), b.bild);
}

} // namespace

void seiteMalen(QPainter& painter, const Seite& seite, const QSizeF& papierMm, const QRectF& ziel) {
    if (papierMm.isEmpty() || ziel.isEmpty())
        return;
    // The smaller ratio keeps the proportions. The page is anchored at the target's top-left, so
    // any spare room is left at the right or bottom. Example: a 210 × 297 mm page in 1000 × 1000
    // px gets 1000 / 297 ≈ 3.37 px/mm.
    const double faktor = std::min(ziel.width() / papierMm.width(), ziel.height() / papierMm.height());
    const Abbildung a{ziel.topLeft(), faktor};
    // Saving and restoring keeps these render hints from staying on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Element& e : seite.elemente)
        std::visit([&](const auto& x) { malen(painter, a, x); }, e);
    painter.restore();
}

bool dokumentMalen(const Dokument& dokument, QPagedPaintDevice& geraet) {
    geraet.setPageLayout(QPageLayout(QPageSize(dokument.papier), dokument.ausrichtung, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&geraet))
        return false;
    const QSizeF mm = dokument.papierMm();
    // With zero margins the device's size covers the whole paper, so the page fills it.
    const QRectF ziel(0, 0, geraet.width(), geraet.height());
    for (size_t i = 0; i < dokument.seiten.size(); ++i) {
        // Every page after the first needs a new sheet. A refused new page ends the call with
        // false.
        if (i > 0 && !geraet.newPage())
            return false;
        seiteMalen(p, dokument.seiten[i], mm, ziel);
    }
    return p.end();
}

} // namespace ralivo
