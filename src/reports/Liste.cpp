/*
 * Lays out banded lists on A4 portrait pages. paginieren walks the bands once, keeping a running y
 * inside the page body and the open group header per level, and decides from the group rules where
 * pages break. listenDokument turns that plan into pages: each page gets the title block, the
 * column header, the placed bands at their body offsets, and a footer that needs the final page
 * count. listenZeilen gives the same content as plain rows without layout. All measures come from
 * ListenMass in millimetres, and the body height depends on whether any column caption is set.
 */
#include "reports/Liste.h"

#include <algorithm>

namespace ralivo {

using namespace ListenMass;

// An explicit height wins. Otherwise both header kinds take 8 mm and every other kind (detail,
// child, group footer) takes 5 mm.
double Band::hoeheMm() const {
    if (hoehe > 0)
        return hoehe;
    return gruppe() ? kGruppe : kDetail;
}

bool ListenDefinition::spaltenkopf() const {
    return std::any_of(spalten.begin(), spalten.end(),
                       [](const ListenSpalte& s) { return !s.titel.isEmpty(); });
}

// With the fixed measures this is 297 − 10 − 10 − 22 − 8 = 247 mm, or 241 mm when a column header
// takes its 6 mm.
double ListenDefinition::rumpf() const {
    return kPapierHoehe - kRandOben - kRandUnten - kKopf - kFuss - (spaltenkopf() ? kSpaltenkopf : 0);
}

namespace {

// Any level other than 1 falls to the level-2 rule, including level 0 of a non-header band.
const GruppenRegel& regel(const ListenDefinition& d, int ebene) {
    return ebene == 1 ? d.gruppe1 : d.gruppe2;
}

// The bands of the group that starts at i: up to the next header of the same or a higher level.
double gruppenHoehe(const std::vector<Band>& b, size_t i) {
    // Stops at the first header of the same or a numerically lower level, so a level-1 group takes
    // its level-2 subgroups along. Example with default heights: level-1 header 8, level-2 header
    // 8, two details of 5, then another level-2 header. The first level-2 group is 18 mm, while
    // the level-1 group runs on past the second level-2 header.
    const int ebene = b[i].ebene();
    double h = b[i].hoeheMm();
    for (size_t j = i + 1; j < b.size(); ++j) {
        if (b[j].gruppe() && b[j].ebene() <= ebene)
            break;
        h += b[j].hoeheMm();
    }
    return h;
}

// What must stand on the page together with the header at i: its whole group when it is kept
// together and fits an empty page, else the header with the headers right after it and the first
// band they head, so that no header is the last band of a page.
double bedarf(const ListenDefinition& d, const std::vector<Band>& b, size_t i, double leer) {
    // leer is the room of an empty page after repeated headers, and each recursion step subtracts
    // this header's height from it. Example with default heights: a level-1 header followed by a
    // level-2 header and a detail band needs 8 + (8 + 5) = 21 mm, unless a kept-together group
    // fits. A header followed by one of the same or higher rank adds nothing for it, since that
    // header is measured on its own.
    const int ebene = b[i].ebene();
    if (regel(d, ebene).zusammenhalten && gruppenHoehe(b, i) <= leer)
        return gruppenHoehe(b, i);
    double h = b[i].hoeheMm();
    if (i + 1 < b.size()) {
        const Band& n = b[i + 1];
        h += n.gruppe() && n.ebene() > ebene ? bedarf(d, b, i + 1, leer - b[i].hoeheMm())
             : n.gruppe()                    ? 0
                                             : n.hoeheMm();
    }
    return h;
}

} // namespace

Seitenplan paginieren(const ListenDefinition& d, const std::vector<Band>& b) {
    Seitenplan plan;
    // Every band is placed exactly once below, so each entry is overwritten. Page indices are
    // 0-based.
    plan.seiteVonBand.assign(b.size(), 0);
    plan.seiten.emplace_back();
    const double rumpf = d.rumpf();
    double y = 0;
    bool belegt = false;         // the page holds a band of its own, not just repeated headers
    // Indexed by level 1 and 2, so slot 0 stays unused. Each slot holds a band index, or -1 when
    // no header of that level is open.
    int aktiv[3] = {-1, -1, -1}; // the current header per level

    // The height that the repeated headers of levels numbered below bisEbene take at the top of a
    // fresh page.
    auto wiederholteHoehe = [&](int bisEbene) {
        double h = 0;
        for (int e = 1; e < bisEbene && e <= 2; ++e)
            if (aktiv[e] >= 0 && regel(d, e).wiederholen)
                h += b[static_cast<size_t>(aktiv[e])].hoeheMm();
        return h;
    };
    // Starts a page and first places the repeated headers of the levels above bisEbene, marked as
    // repeated, moving y past them. A detail break passes 3 to repeat both levels, a level-2
    // header repeats only level 1, and a level-1 header repeats none.
    auto neueSeite = [&](int bisEbene) {
        plan.seiten.emplace_back();
        y = 0;
        belegt = false;
        for (int e = 1; e < bisEbene && e <= 2; ++e)
            if (aktiv[e] >= 0 && regel(d, e).wiederholen) {
                plan.seiten.back().push_back({aktiv[e], y, true});
                y += b[static_cast<size_t>(aktiv[e])].hoeheMm();
            }
    };

    for (size_t i = 0; i < b.size(); ++i) {
        const Band& band = b[i];
        const double h = band.hoeheMm();
        if (band.gruppe()) {
            const int ebene = band.ebene();
            const GruppenRegel& r = regel(d, ebene);
            // A header right under a higher one was placed with it.
            const bool unterKopf = i > 0 && b[i - 1].gruppe() && b[i - 1].ebene() < ebene;
            // Only a page that already holds a band of its own breaks, so the first page and a
            // page of only repeated headers keep the header even when it does not fit. The needed
            // room is measured against an empty page minus the headers that would be repeated
            // there.
            if (belegt && !unterKopf &&
                (r.neueSeite || y + bedarf(d, b, i, rumpf - wiederholteHoehe(ebene)) > rumpf))
                neueSeite(ebene);
            // Opening a level-1 group closes the level-2 one, so that one is not repeated under
            // the new level-1 header.
            aktiv[ebene] = static_cast<int>(i);
            if (ebene == 1)
                aktiv[2] = -1;
        } else if (belegt && y + h > rumpf) {
            neueSeite(3);
        }
        plan.seiten.back().push_back({static_cast<int>(i), y, false});
        plan.seiteVonBand[i] = static_cast<int>(plan.seiten.size()) - 1;
        y += h;
        belegt = true;
    }
    return plan;
}

// Example for page 2 of 5: FussArt::Seite gives "2", and the other kind gives "2 von 5".
QString fussText(FussArt art, int n, int m) {
    if (art == FussArt::Seite)
        return QString::number(n);
    return QStringLiteral("%1 von %2").arg(n).arg(m);
}

// Group rows carry only their first cell, an empty string when the header has none. Every
// non-header kind becomes a "zeile" row with all its cells.
std::vector<QStringList> listenZeilen(const Liste& liste) {
    const ListenDefinition& d = liste.definition;
    std::vector<QStringList> out;
    if (!d.turnier.isEmpty())
        out.push_back({QStringLiteral("titel"), d.turnier});
    for (const QString& t : d.titel)
        out.push_back({QStringLiteral("titel"), t});
    for (const auto& [label, wert] : d.zaehler)
        out.push_back({QStringLiteral("zaehler"), label, wert});
    if (d.anzahl >= 0)
        out.push_back({QStringLiteral("anzahl"), QString::number(d.anzahl)});
    if (d.spaltenkopf()) {
        QStringList z{QStringLiteral("spalten")};
        for (const ListenSpalte& s : d.spalten)
            z << s.titel;
        out.push_back(z);
    }
    for (const Band& b : liste.baender) {
        if (b.gruppe()) {
            out.push_back(
                {b.ebene() == 1 ? QStringLiteral("gruppe1") : QStringLiteral("gruppe2"), b.zellen.value(0)});
        } else {
            QStringList z{QStringLiteral("zeile")};
            z << b.zellen;
            out.push_back(z);
        }
    }
    return out;
}

namespace {

TextElement text(double x, double y, double w, double h, const QString& s, double punkt, bool fett = false,
                 Qt::Alignment a = Qt::AlignLeft) {
    TextElement t;
    t.box = QRectF(x, y, w, h);
    t.text = s;
    t.punkt = punkt;
    t.fett = fett;
    t.ausrichtung = a;
    return t;
}

void kopf(Seite& s, const ListenDefinition& d) {
    // The lines share the header's height; a long title block moves closer together.
    struct Zeile {
        QString text;
        double punkt;
        bool fett;
    };
    std::vector<Zeile> z;
    if (!d.turnier.isEmpty())
        z.push_back({d.turnier, 12, true});
    for (qsizetype i = 0; i < d.titel.size(); ++i)
        z.push_back({d.titel[i], i == 0 ? 11.0 : 10.0, i == 0});
    QStringList unten;
    for (const auto& [label, wert] : d.zaehler)
        unten << label + QLatin1Char(' ') + wert;
    if (d.anzahl >= 0)
        unten << QStringLiteral("Anzahl: ") + QString::number(d.anzahl);
    // The counter line takes the bottom 5 mm of the 22 mm header, and the title lines share the
    // rest at up to 6 mm each. Example: a tournament and three titles plus counters give 17 / 4 =
    // 4.25 mm per line, while two lines get the full 6 mm.
    const double platz = kKopf - (unten.isEmpty() ? 0 : 5);
    const double schritt = z.empty() ? 0 : std::min(6.0, platz / static_cast<double>(z.size()));
    double y = kRandOben;
    // Leaves room for the 45 mm right-aligned "Stand:" box at the top right, so titles do not run
    // into it.
    const double breite = kBreite - (d.stand.isEmpty() ? 0 : 45);
    for (const Zeile& l : z) {
        s.elemente.emplace_back(text(kRandLinks, y, breite, schritt, l.text, l.punkt, l.fett));
        y += schritt;
    }
    if (!unten.isEmpty())
        s.elemente.emplace_back(
            text(kRandLinks, kRandOben + kKopf - 5, kBreite, 5, unten.join(QStringLiteral("    ")), 9));
    if (!d.stand.isEmpty())
        s.elemente.emplace_back(text(kPapierBreite - kRandRechts - 45, kRandOben, 45, 5,
                                     QStringLiteral("Stand: ") + d.stand, 8, false, Qt::AlignRight));
}

void zellen(Seite& s, const std::vector<ListenSpalte>& spalten, const QStringList& werte, double y, double h,
            double punkt, bool fett) {
    // Draws as many cells as there are both columns and values. A taller band keeps its cells in
    // its top 5 mm.
    for (size_t c = 0; c < spalten.size() && c < static_cast<size_t>(werte.size()); ++c) {
        const ListenSpalte& sp = spalten[c];
        s.elemente.emplace_back(text(kRandLinks + sp.links, y, sp.breite, std::min(h, 5.0),
                                     werte[static_cast<qsizetype>(c)], punkt, fett, sp.ausrichtung));
    }
}

} // namespace

Dokument listenDokument(const Liste& liste) {
    const ListenDefinition& d = liste.definition;
    const Seitenplan plan = paginieren(d, liste.baender);
    Dokument dok;
    dok.exportName = d.exportName;
    // The page count is known before any drawing, so every footer can show "n von m".
    const int m = static_cast<int>(plan.seiten.size());
    // The column header starts right under the page header at 10 + 22 = 32 mm. The body follows at
    // 38 mm, or at 32 mm without a column header, and each placed band's y is added to this.
    const double spaltenY = kRandOben + kKopf;
    const double rumpfY = spaltenY + (d.spaltenkopf() ? kSpaltenkopf : 0);
    QStringList titel;
    for (const ListenSpalte& sp : d.spalten)
        titel << sp.titel;
    for (int n = 0; n < m; ++n) {
        Seite s;
        kopf(s, d);
        if (d.spaltenkopf()) {
            zellen(s, d.spalten, titel, spaltenY, kSpaltenkopf, 9, true);
            // A rule 0.5 mm above the body separates the captions from the bands.
            s.elemente.emplace_back(
                LinienElement{{kRandLinks, rumpfY - 0.5}, {kPapierBreite - kRandRechts, rumpfY - 0.5}, 0.3});
        }
        for (const Seitenplan::Platz& p : plan.seiten[static_cast<size_t>(n)]) {
            const Band& b = liste.baender[static_cast<size_t>(p.band)];
            const double y = rumpfY + p.y;
            if (b.gruppe()) {
                const double punkt = b.ebene() == 1 ? 10 : 9;
                // The header text sits in the bottom 6 mm of its band, so with the 8 mm default it
                // starts 2 mm below the band's top. Level 1 is set at 10 pt, level 2 at 9 pt.
                s.elemente.emplace_back(
                    text(kRandLinks, y + b.hoeheMm() - 6, kBreite, 6, b.zellen.value(0), punkt, true));
            } else {
                // When a band has its own columns, they replace the list's columns entirely.
                zellen(s, b.eigeneSpalten.empty() ? d.spalten : b.eigeneSpalten, b.zellen, y, b.hoeheMm(), 9,
                       b.fett);
            }
        }
        // The footer area begins at 297 − 10 − 8 = 279 mm. Its rule is at 280 mm, with the page
        // text right-aligned below it.
        const double fussY = kPapierHoehe - kRandUnten - kFuss;
        s.elemente.emplace_back(
            LinienElement{{kRandLinks, fussY + 1}, {kPapierBreite - kRandRechts, fussY + 1}, 0.3});
        s.elemente.emplace_back(
            text(kRandLinks, fussY + 2, kBreite, 5, fussText(d.fuss, n + 1, m), 8, false, Qt::AlignRight));
        dok.seiten.push_back(std::move(s));
    }
    return dok;
}

} // namespace ralivo
