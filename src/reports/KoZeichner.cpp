#include "reports/KoZeichner.h"

#include "reports/KoGeometrie.h"
#include "reports/Schriften.h"

#include <algorithm>

namespace ralivo::KoZeichner {

namespace {

// Units are 0.1 mm at scale 100; `faktor` shrinks them onto the paper.
Seite abbilden(const KoBild& bild, const KoSeite& s, double faktor) {
    const double mm = 0.1 * faktor;
    Seite out;
    for (const KoLinie& l : s.linien) {
        LinienElement e;
        e.von = QPointF(l.x1 * mm, l.y1 * mm);
        e.bis = QPointF(l.x2 * mm, l.y2 * mm);
        e.breite = 0.25;
        out.elemente.emplace_back(e);
    }
    for (const KoText& t : s.texte) {
        // A text of size s is trunc(s × 1.5) points at scale 100, a point being 4/3 of a unit.
        const double pixel = static_cast<int>(t.groesse * 1.5) * 4.0 / 3.0 * mm;
        TextElement e;
        e.familie = kBerichtSchrift;
        e.punkt = pixel * 72.0 / 25.4;
        e.text = t.text;
        // Box as tall as a line of the font, so the text's top stays at the given point.
        e.box = QRectF(t.x * mm, t.y * mm, std::max(1.0, (bild.breite - t.x) * mm), pixel * 1.15);
        out.elemente.emplace_back(e);
    }
    return out;
}

} // namespace

Seite seite(const KoBild& bild, const KoSeite& s) {
    return abbilden(bild, s, 1.0);
}

Dokument dokument(const KoBild& bild, const QString& titel) {
    Dokument d;
    d.exportName = QStringLiteral("KO ") + titel;
    d.papier = QPageSize::A4;
    const bool quer = bild.breite > bild.hoehe;
    d.ausrichtung = quer ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QSizeF a4 = d.papierMm() * 10.0;
    const double faktor = std::min(a4.width() / bild.breite, a4.height() / bild.hoehe);
    for (const KoSeite& s : bild.seiten)
        d.seiten.push_back(abbilden(bild, s, faktor));
    return d;
}

} // namespace ralivo::KoZeichner
