/*
 * Computes the pages of a knockout bracket in page units: 2100 by 3000 upright, swapped when quer.
 * koGeometrie first sizes the grid: prd match columns per page, px pages across, py pages down, w
 * lines per page row and h spacing between lines. It then stacks the system's sheets into one
 * absolute line numbering and sorts the matches by number. A Zeichnung draws each page in
 * row-major order from all matches, keeping only that page's columns and the line parts in its
 * row. Each page's lines and texts end sorted, with duplicates removed.
 */
#include "reports/KoGeometrie.h"

#include <QSet>
#include <algorithm>
#include <tuple>

namespace ralivo {

namespace KoWerte {

const std::vector<int>& linien() {
    static const std::vector<int> l{2, 4, 8, 16, 24, 32, 48, 64};
    return l;
}

bool linienErlaubt(int n) {
    return std::find(linien().begin(), linien().end(), n) != linien().end();
}

bool breiteErlaubt(int n) {
    return n >= 1 && n <= 10;
}

KoEinstellungen vorschau(int sy_gr) {
    KoEinstellungen e;
    e.breite = 3;
    // Preview: width 3 and at most 32 lines per page for systems of 64 or more (e.g. 16 gives 16,
    // 128 gives 32); from 128 on the page lies across.
    e.linien = sy_gr < 64 ? sy_gr : 32;
    e.quer = sy_gr >= 128;
    return e;
}

} // namespace KoWerte

namespace {

constexpr int kX0 = 250;
constexpr int kTop = 300;

// Half-way values go to the even neighbour.
int rundenGerade(int zaehler, int nenner) {
    int q = zaehler / nenner;
    const int r = zaehler % nenner;
    // Example: 5/2 stays 2, 7/2 becomes 4; a remainder above half always rounds up.
    if (2 * r > nenner || (2 * r == nenner && q % 2 != 0))
        ++q;
    return q;
}

struct Seitenlage {
    int zeile = 0; // page row
    int j = 0;     // line on that page row
};

// A match with its absolute upper and lower grid lines.
struct Lage {
    const KoSpiel* spiel = nullptr;
    int oben = 0;
    int unten = 0;
};

class Zeichnung {
  public:
    Zeichnung(const KoEingabe& e, KoBild& bild) : m_e(e), m_b(bild) {}

    void seite(KoSeite& s, const std::vector<Lage>& spiele);

  private:
    Seitenlage lage(int linie) const {
        const int w = m_b.w;
        return {linie / w + (linie % w > 0 ? 1 : 0), linie % w > 0 ? linie % w : w};
    }
    int y(int j) const { return kTop + m_b.h * j - m_b.h / 2; }
    int fuss() const { return m_b.hoehe - 150; }

    void linie(int x1, int y1, int x2, int y2) { m_s->linien.push_back({x1, y1, x2, y2}); }
    // Empty texts are never stored, so callers can pass blank values.
    void text(int x, int y, int groesse, const QString& t) {
        if (!t.isEmpty())
            m_s->texte.push_back({x, y, groesse, t});
    }

    void titel();
    void spiel(const Lage& l);
    // The two participant lines of a source: gv 0 a start position, 1 the winner, 2 the loser
    // of match wert.
    std::pair<QString, QString> teilnehmer(int gv, int wert) const;
    std::pair<QString, QString> zeilen(const KoTeilnehmer& t) const;
    QString ergebnis(int sp_id) const;
    void seiteText(int gv, int wert, int xl, int y);

    const KoEingabe& m_e;
    KoBild& m_b;
    KoSeite* m_s = nullptr;
};

std::pair<QString, QString> Zeichnung::zeilen(const KoTeilnehmer& t) const {
    const KoOptionen& o = m_e.optionen;
    QString name;
    if (o.startnummer && !t.stnr.trimmed().isEmpty())
        name = QLatin1Char('[') + t.stnr + QStringLiteral("] ");
    name += t.name;
    if (o.gebiet && !t.gebiet.isEmpty())
        name += QStringLiteral(" [") + t.gebiet + QLatin1Char(']');
    // With a club shown, the name goes on the upper line and the club below it. Otherwise the
    // upper line is empty and the name sits on the lower one, just over the drawn line.
    const QString verein = o.verein ? t.verein : QString();
    if (!verein.isEmpty())
        return {name, verein};
    return {QString(), name};
}

std::pair<QString, QString> Zeichnung::teilnehmer(int gv, int wert) const {
    const KoFeld& f = *m_e.feld;
    int pos = 0;
    if (gv == 0) {
        pos = wert;
    } else {
        const auto it = f.spiele.find(wert);
        if (it == f.spiele.end())
            return {};
        // An unplayed match or another gv gives no position, and an empty position gives two empty
        // lines.
        pos = gv == 1 ? it->second.gsp : gv == 2 ? it->second.vsp : 0;
    }
    const auto t = f.positionen.find(pos);
    if (pos <= 0 || t == f.positionen.end())
        return {};
    return zeilen(t->second);
}

QString Zeichnung::ergebnis(int sp_id) const {
    const auto it = m_e.feld->spiele.find(sp_id);
    if (it == m_e.feld->spiele.end())
        return {};
    const KoErgebnis& r = it->second;
    const QString stand = QString::number(r.sg) + QStringLiteral(" : ") + QString::number(r.sv);
    // A 0 : 0 result counts as not played.
    const bool gespielt = r.sg > 0 || r.sv > 0;
    QString t;
    // With schedule data, an unplayed match shows its time; set results replace this with score
    // and sets once played. With neither option there is no text.
    if (m_e.optionen.zeitplandaten)
        t = gespielt ? stand : r.spielzeit;
    if (m_e.optionen.satzergebnisse && gespielt)
        t = stand + QLatin1Char(' ') + Utils::satzausgabe(r.sg, r.sv, r.saetze);
    return t;
}

void Zeichnung::titel() {
    const int b = m_b.breite;
    linie(kX0, 200, b - 100, 200);
    // Titles go on page row 1 only, since seite checks that: names on the first page column,
    // system data on the last. With px 1 both land on one page.
    if (m_s->spalte == 1) {
        if (m_e.feld) {
            text(kX0, 100, 12, m_e.turnier);
            text(kX0, 150, 12, m_e.konkurrenz);
        } else {
            text(kX0, 100, 12, QStringLiteral("TURNIER:           _______________________"));
            text(kX0, 150, 12, QStringLiteral("KONKURRENZ: _______________________"));
        }
    }
    if (m_s->spalte == m_b.px) {
        text(b - 500, 100, 8, QStringLiteral("Spielsystem: ") + m_e.system.sy_bez);
        text(b - 500, 135, 8, QStringLiteral("Anz: ") + QString::number(m_e.system.sy_gr));
        text(b - 500, 170, 8, m_e.datum);
    }
}

void Zeichnung::seiteText(int gv, int wert, int xl, int yy) {
    // Position numbers print even without a field; names stand 48 and 25 above the line.
    if (gv == 0)
        text(xl, yy - 25, 9, QString::number(wert));
    if (!m_e.feld)
        return;
    const auto [z1, z2] = teilnehmer(gv, wert);
    text(xl + 30, yy - 48, 8, z1);
    text(xl + 30, yy - 25, 8, z2);
}

void Zeichnung::spiel(const Lage& l) {
    const KoSpiel& sp = *l.spiel;
    const int c = m_s->spalte, r = m_s->zeile;
    const int bb = m_e.einstellungen.breite * 100;
    // u is the match column within this page: prd 5, page column 2 and column 7 give u 2, so with
    // breite 3 xl is 550 and xr 850.
    const int u = sp.column - m_b.prd * (c - 1);
    const int xl = kX0 + bb * (u - 1), xr = kX0 + bb * u, xn = kX0 + bb * (u + 1), xp = kX0 + bb * (u - 2);
    // With rand 1 the connector and winner line sit at the right edge, toward the next column;
    // otherwise they sit at the left edge, toward the column to the left.
    const int xk = sp.rand == 1 ? xr : xl;
    const bool feld = m_e.feld.has_value();

    const Seitenlage o = lage(l.oben), un = lage(l.unten);
    const int yu = y(o.j), yl = y(un.j);

    const auto sieger = [&](int ym) {
        if (sp.sieger != 1)
            return;
        linie(xk, ym, sp.rand == 1 ? xn : xp, ym);
        if (!feld)
            return;
        const auto [z1, z2] = teilnehmer(1, sp.sp_id);
        const int xt = sp.rand == 1 ? xr + 30 : xp;
        text(xt, ym - 48, 8, z1);
        text(xt, ym - 25, 8, z2);
    };

    // Both ends are on this page row, so the whole match is drawn, with its result midway between
    // the lines.
    if (o.zeile == r && un.zeile == r) {
        seiteText(sp.gv1, sp.sp_idgv1, xl, yu);
        seiteText(sp.gv2, sp.sp_idgv2, xl, yl);
        linie(xl, yu, xr, yu);
        linie(xr, yl, xl, yl);
        if (feld)
            text(xl + 30, kTop + m_b.h * (o.j + un.j) / 2 - m_b.h / 2 - 25, 8, ergebnis(sp.sp_id));
        linie(xk, yu, xk, yl);
        sieger(yu + (m_b.h * (l.unten - l.oben)) / 2);
        return;
    }
    // Otherwise only the part on this row is drawn. An upper end here runs down to the footer, and
    // a lower end here comes down from kTop. A row between both ends gets just the vertical, and a
    // match wholly on another row draws nothing.
    if (o.zeile == r && un.zeile > r) {
        linie(xl, yu, xr, yu);
        linie(xk, yu, xk, fuss());
    } else if (o.zeile < r && un.zeile == r) {
        linie(xk, kTop, xk, yl);
        linie(xr, yl, xl, yl);
    } else if (o.zeile < r && un.zeile > r) {
        linie(xk, kTop, xk, fuss());
    } else {
        return;
    }
    // A split match writes its winner where the middle line lies.
    const int mitte = l.oben + (l.unten - l.oben) / 2;
    const Seitenlage m = lage(mitte);
    if (m.zeile == r)
        sieger(y(m.j));
}

void Zeichnung::seite(KoSeite& s, const std::vector<Lage>& spiele) {
    m_s = &s;
    if (s.zeile == 1)
        titel();
    QSet<int> spalten;
    for (const Lage& l : spiele) {
        const int c = l.spiel->column;
        // Keeps only this page's columns: prd 5 on page column 2 keeps columns 6 to 10.
        if (c < m_b.prd * (s.spalte - 1) + 1 || c > m_b.prd * s.spalte)
            continue;
        // The round name stands once per column and page, from the column's first match.
        if (!spalten.contains(c)) {
            spalten.insert(c);
            const int xl = kX0 + m_e.einstellungen.breite * 100 * (c - m_b.prd * (s.spalte - 1) - 1);
            text(xl, 210, 8, l.spiel->rd_bez);
            text(xl, m_b.hoehe - 200, 8, l.spiel->rd_bez);
        }
        spiel(l);
    }
    // The closing rule goes on the last page row only.
    if (s.zeile == m_b.py)
        linie(kX0, fuss(), m_b.breite - 100, fuss());

    // Endpoints are ordered so a line drawn from either end compares equal; the sort then makes
    // duplicates adjacent for unique.
    for (KoLinie& l : s.linien)
        if (l.x1 > l.x2 || (l.x1 == l.x2 && l.y1 > l.y2)) {
            std::swap(l.x1, l.x2);
            std::swap(l.y1, l.y2);
        }
    std::sort(s.linien.begin(), s.linien.end(), [](const KoLinie& a, const KoLinie& b) {
        return std::tie(a.y1, a.x1, a.y2, a.x2) < std::tie(b.y1, b.x1, b.y2, b.x2);
    });
    s.linien.erase(std::unique(s.linien.begin(), s.linien.end()), s.linien.end());
    // Texts are sorted by position too, and identical ones at the same place are kept once.
    std::sort(s.texte.begin(), s.texte.end(), [](const KoText& a, const KoText& b) {
        return std::tie(a.y, a.x, a.text, a.groesse) < std::tie(b.y, b.x, b.text, b.groesse);
    });
    s.texte.erase(std::unique(s.texte.begin(), s.texte.end()), s.texte.end());
}

} // namespace

KoBild koGeometrie(const KoEingabe& e) {
    KoBild b;
    const KoEinstellungen& k = e.einstellungen;
    const int lines = std::max(1, k.linien);
    const int bb = std::max(1, k.breite) * 100;
    b.breite = k.quer ? 3000 : 2100;
    b.hoehe = k.quer ? 2100 : 3000;
    // Upright with breite 3 this gives (2100 − 350) / 300 = 5 columns per page; 7 rounds then need
    // px 2.
    b.prd = std::max(1, (b.breite - 350) / bb);
    const int runden = e.system.runden;
    b.px = std::max(1, runden / b.prd + (runden % b.prd > 0 ? 1 : 0));
    // e.g. sy_gr 64 with 32 lines needs 2 page rows; more lines than the system size gives one.
    b.py = lines > e.system.sy_gr ? 1 : e.system.sy_gr / lines;
    b.w = 2 * lines;
    // Upright with 32 lines: w is 64 and 2450 / 64 rounds to 38, already even; h is never above
    // 300.
    b.h = rundenGerade(b.hoehe - 550, b.w);
    if (b.h % 2 != 0)
        --b.h;
    b.h = std::min(b.h, 300);

    // Sheets are stacked: each adds its largest row + 3.
    int blaetter = 0;
    std::map<int, int> groessteZeile;
    for (const KoSpiel& s : e.system.spiele) {
        blaetter = std::max({blaetter, s.page, s.page2});
        int& g = groessteZeile[s.page];
        g = std::max(g, s.row);
    }
    std::vector<int> pagemax(static_cast<size_t>(std::max(blaetter, 0)) + 1, 0);
    for (int p = 1; p <= blaetter; ++p)
        pagemax[static_cast<size_t>(p)] = pagemax[static_cast<size_t>(p - 1)] + groessteZeile[p] + 3;
    const auto versatz = [&](int page) {
        return page >= 1 && page <= blaetter ? pagemax[static_cast<size_t>(page - 1)] : 0;
    };

    std::vector<Lage> spiele;
    int groessteLinie = 0;
    for (const KoSpiel& s : e.system.spiele) {
        Lage l;
        l.spiel = &s;
        l.oben = s.row + versatz(s.page);
        // When the lower end lies on a later sheet, len is taken as the row on that sheet instead
        // of as a length.
        l.unten = s.page >= s.page2 ? s.row + s.len + versatz(s.page2) : s.len + versatz(s.page2);
        groessteLinie = std::max({groessteLinie, l.oben, l.unten});
        spiele.push_back(l);
    }
    // Stable, so matches with equal numbers keep their order from the system.
    std::stable_sort(spiele.begin(), spiele.end(),
                     [](const Lage& a, const Lage& b) { return a.spiel->sp_id < b.spiel->sp_id; });
    // No grid line may fall below the last printed page row.
    b.py = std::max(b.py, groessteLinie / b.w + (groessteLinie % b.w > 0 ? 1 : 0));

    Zeichnung z(e, b);
    // Page numbers run row by row: with px 2, row 2 column 1 is page 3.
    for (int r = 1; r <= b.py; ++r)
        for (int c = 1; c <= b.px; ++c) {
            KoSeite s;
            s.nummer = (r - 1) * b.px + c;
            s.spalte = c;
            s.zeile = r;
            z.seite(s, spiele);
            b.seiten.push_back(std::move(s));
        }
    return b;
}

} // namespace ralivo
