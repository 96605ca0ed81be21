/*
 * Renders the list into an A4 PDF through a QPainter on a QPdfWriter at 300 dpi. Each column is
 * measured, all columns are scaled down together to fit the page width, and then the rows are
 * drawn. The title, page number and column titles repeat at the top of every page. A rule and the
 * closing line end the last page.
 */
#include "tournament/ui/ListenDruck.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ralivo {

bool ListenDruck::pdf(const QString& pfad) const {
    QPdfWriter writer(pfad);
    writer.setTitle(m_titel);
    writer.setResolution(300);
    // More than seven columns switches to landscape; for example, eight columns print across the
    // long side.
    const bool quer = m_kopf.size() > 7;
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     quer ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPainter p;
    // begin fails when the writer cannot open the file, and the method reports false.
    if (!p.begin(&writer))
        return false;
    // The paint rectangle is moved to the origin, so all drawing starts at 0,0 inside the 15 mm
    // margins.
    const QRect seite = writer.pageLayout()
                            .paintRectPixels(writer.resolution())
                            .translated(-writer.pageLayout().paintRectPixels(writer.resolution()).topLeft());
    QFont text(QStringLiteral("Liberation Sans"), 9);
    QFont titel(text);
    titel.setPointSize(14);
    titel.setBold(true);
    QFont kopf(text);
    kopf.setBold(true);

    // Column widths after the longest text of each column, shrunk to the page.
    const QFontMetrics fm(text, &writer);
    std::vector<double> breiten(static_cast<size_t>(m_kopf.size()), 0);
    for (int c = 0; c < m_kopf.size(); ++c) {
        double b = QFontMetrics(kopf, &writer).horizontalAdvance(m_kopf[c]);
        for (const QStringList& z : m_zeilen)
            if (c < z.size())
                b = std::max<double>(b, fm.horizontalAdvance(z[c]));
        // Every column gets two average character widths of padding beyond its widest text.
        breiten[static_cast<size_t>(c)] = b + fm.averageCharWidth() * 2;
    }
    double summe = 0;
    for (double b : breiten)
        summe += b;
    // Columns are only ever shrunk, by one common factor. For example, widths summing to 3000 px
    // on a 2000 px page are each scaled by 2/3.
    const double faktor = summe > seite.width() ? seite.width() / summe : 1.0;
    for (double& b : breiten)
        b *= faktor;

    // The row height is 1.3 times the font height, computed in integers.
    const int zeilenHoehe = fm.height() * 13 / 10;
    int y = 0;
    int seiteNr = 1;
    const auto kopfZeichnen = [&] {
        p.setFont(titel);
        const int th = QFontMetrics(titel, &writer).height();
        p.drawText(QRect(0, 0, seite.width(), th), Qt::AlignLeft | Qt::AlignVCenter, m_titel);
        p.setFont(text);
        p.drawText(QRect(0, 0, seite.width(), th), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Seite ") + QString::number(seiteNr));
        y = th + zeilenHoehe / 2;
        p.setFont(kopf);
        double x = 0;
        for (int c = 0; c < m_kopf.size(); ++c) {
            const double b = breiten[static_cast<size_t>(c)];
            p.drawText(QRectF(x, y, b, zeilenHoehe), Qt::AlignLeft | Qt::AlignVCenter, m_kopf[c]);
            x += b;
        }
        y += zeilenHoehe;
        p.drawLine(0, y, seite.width(), y);
        p.setFont(text);
    };
    kopfZeichnen();
    for (const QStringList& z : m_zeilen) {
        // The page breaks when this row plus one more row height would overflow. This keeps room
        // for the closing rule and footer after the last row.
        if (y + 2 * zeilenHoehe > seite.height()) {
            writer.newPage();
            ++seiteNr;
            kopfZeichnen();
        }
        double x = 0;
        for (int c = 0; c < m_kopf.size(); ++c) {
            const double b = breiten[static_cast<size_t>(c)];
            const QString t =
                c < z.size() ? fm.elidedText(z[c], Qt::ElideRight, static_cast<int>(b)) : QString();
            p.drawText(QRectF(x, y, b, zeilenHoehe), Qt::AlignLeft | Qt::AlignVCenter, t);
            x += b;
        }
        y += zeilenHoehe;
    }
    p.drawLine(0, y, seite.width(), y);
    p.drawText(QRect(0, y, seite.width(), zeilenHoehe), Qt::AlignLeft | Qt::AlignVCenter, m_fuss);
    // The result of end() is returned, so a failure while finishing the file also reports false.
    return p.end();
}

} // namespace ralivo
