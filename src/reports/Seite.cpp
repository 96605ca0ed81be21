/*
 * Helpers of the page model: collecting a page's texts, giving the paper size in millimetres, and
 * searching text across pages with wrap-around.
 */
#include "reports/Seite.h"

namespace ralivo {

QStringList Seite::texte() const {
    QStringList out;
    for (const Element& e : elemente)
        if (const auto* t = std::get_if<TextElement>(&e))
            out << t->text;
    return out;
}

QSizeF Dokument::papierMm() const {
    const QSizeF s = QPageSize(papier).size(QPageSize::Millimeter);
    return ausrichtung == QPageLayout::Landscape ? s.transposed() : s;
}

int Dokument::suchen(const QString& text, int start) const {
    const int n = static_cast<int>(seiten.size());
    if (text.isEmpty() || n == 0)
        return -1;
    for (int k = 0; k < n; ++k) {
        // Brings any start, negative ones too, into 0..n−1. With three pages, start −1 searches
        // page 2, then 0, then 1.
        const int i = ((start % n) + n + k) % n;
        for (const QString& t : seiten[static_cast<size_t>(i)].texte())
            if (t.contains(text, Qt::CaseInsensitive))
                return i;
    }
    return -1;
}

} // namespace ralivo
