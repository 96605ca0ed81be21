/*
 * Checks how paginieren lays bands onto pages and how listenDokument renders them. A detail row is
 * 5 mm high and a group header 8 mm; the body holds 247 mm, or 241 once a column heading exists.
 * The plan lists the placed bands per page, repeated headers included, and seiteVonBand gives each
 * band's first page. Group rules decide where headers go: keep together, start a new page, repeat
 * on continuation pages, and no header left last on a page. The last tests cover footer texts, an
 * empty list and case-insensitive search in a Dokument.
 */
#include "reports/Liste.h"

#include <gtest/gtest.h>

using namespace ralivo;

namespace {

// A detail band: art keeps its default, with one cell.
Band zeile() {
    Band b;
    b.zellen = {QStringLiteral("x")};
    return b;
}

Band kopf(int ebene, const QString& text = QStringLiteral("G")) {
    Band b;
    b.art = ebene == 1 ? BandArt::Gruppe1 : BandArt::Gruppe2;
    b.zellen = {text};
    return b;
}

std::vector<Band> details(int n) {
    return std::vector<Band>(static_cast<size_t>(n), zeile());
}

// One column of width 50; its heading costs 6 mm of body.
ListenDefinition mitSpalten() {
    ListenDefinition d;
    d.spalten = {ListenSpalte{QStringLiteral("Name"), 0, 50}};
    return d;
}

// Per page the number of placed bands, repeated headers included.
std::vector<size_t> belegung(const Seitenplan& p) {
    std::vector<size_t> out;
    for (const auto& s : p.seiten)
        out.push_back(s.size());
    return out;
}

} // namespace

TEST(Paginierung, BandHeightsFollowTheMeasures) {
    EXPECT_DOUBLE_EQ(zeile().hoeheMm(), 5);
    EXPECT_DOUBLE_EQ(kopf(1).hoeheMm(), 8);
    EXPECT_DOUBLE_EQ(kopf(2).hoeheMm(), 8);
    Band b = zeile();
    // An explicit hoehe overrides the default height.
    b.hoehe = 12;
    EXPECT_DOUBLE_EQ(b.hoeheMm(), 12);
    EXPECT_DOUBLE_EQ(mitSpalten().rumpf(), 241);
    EXPECT_DOUBLE_EQ(ListenDefinition().rumpf(), 247);
}

// With columns, 241 / 5 = 48.2, so 48 rows fit a page; without, 247 / 5 = 49.4 gives 49. No rows
// still yield one empty page.
TEST(Paginierung, PlainListsFillFortyEightRowsAPage) {
    struct Fall {
        int zeilen;
        bool spalten;
        std::vector<size_t> seiten;
    };
    const Fall faelle[] = {
        {0, true, {0}},       {1, true, {1}},          {48, true, {48}},  {49, true, {48, 1}},
        {96, true, {48, 48}}, {97, true, {48, 48, 1}}, {49, false, {49}}, {50, false, {49, 1}},
    };
    for (const Fall& f : faelle) {
        const ListenDefinition d = f.spalten ? mitSpalten() : ListenDefinition();
        const Seitenplan p = paginieren(d, details(f.zeilen));
        EXPECT_EQ(belegung(p), f.seiten) << f.zeilen << " rows";
        if (f.zeilen > 0) {
            // The last band lands on the last page.
            EXPECT_EQ(p.seiteVonBand.back(), static_cast<int>(f.seiten.size()) - 1);
        }
    }
}

// By these cases the regel initialisers are keep together first and new page per group second.
TEST(Paginierung, GroupRulesDecideWhereAGroupStarts) {
    struct Fall {
        const char* name;
        GruppenRegel regel;
        std::vector<Band> baender;
        std::vector<int> seiteDerKoepfe; // page of each group header in order
    };
    // Builds a level-1 header followed by n rows for each size.
    auto gruppen = [](std::initializer_list<int> groessen) {
        std::vector<Band> out;
        for (int n : groessen) {
            out.push_back(kopf(1));
            for (int i = 0; i < n; ++i)
                out.push_back(zeile());
        }
        return out;
    };
    // Loose group: its header at 208 + 8 = 216 mm fits, and the rows split across pages. Kept
    // group that fits: 208 + 8 + 20 = 236 ≤ 241. No orphan: 8 + 45 × 5 = 233 mm, so a next header
    // would end at 241 with no row below it, and it opens page 1 instead.
    const Fall faelle[] = {
        // 8 + 40 × 5 = 208 mm used; the next group needs 58 of the 33 left.
        {"kept together moves", {true, false, false}, gruppen({40, 10}), {0, 1}},
        {"loose group stays", {false, false, false}, gruppen({40, 10}), {0, 0}},
        {"kept together fits", {true, false, false}, gruppen({40, 4}), {0, 0}},
        // Larger than an empty page: it starts where it is.
        {"too big to keep", {true, false, false}, gruppen({10, 60}), {0, 0}},
        {"new page per group", {false, true, false}, gruppen({2, 2, 2}), {0, 1, 2}},
        // 46 rows after the header fill 238 mm: the next header would stand last.
        {"no orphan header", {false, false, false}, gruppen({45, 3}), {0, 1}},
    };
    for (const Fall& f : faelle) {
        ListenDefinition d = mitSpalten();
        d.gruppe1 = f.regel;
        const Seitenplan p = paginieren(d, f.baender);
        std::vector<int> koepfe;
        for (size_t i = 0; i < f.baender.size(); ++i)
            if (f.baender[i].gruppe())
                koepfe.push_back(p.seiteVonBand[i]);
        EXPECT_EQ(koepfe, f.seiteDerKoepfe) << f.name;
    }
}

TEST(Paginierung, RepeatedHeadersOpenTheContinuationPage) {
    ListenDefinition d = mitSpalten();
    d.gruppe1.wiederholen = true;
    d.gruppe2.wiederholen = true;
    std::vector<Band> b{kopf(1, "A"), kopf(2, "A1")};
    for (int i = 0; i < 60; ++i)
        b.push_back(zeile());
    const Seitenplan p = paginieren(d, b);
    // 62 bands: 47 on page 0, the other 15 plus two repeated headers on page 1.
    ASSERT_EQ(p.seiten.size(), 2u);
    // 241 mm hold the two headers (16) and 45 rows.
    EXPECT_EQ(p.seiten[0].size(), 47u);
    const auto& zweite = p.seiten[1];
    ASSERT_GE(zweite.size(), 3u);
    // Repeats come first in level order at y 0 and 8; the first new row, band 47, follows at 16.
    EXPECT_EQ(zweite[0].band, 0);
    EXPECT_TRUE(zweite[0].wiederholt);
    EXPECT_DOUBLE_EQ(zweite[0].y, 0);
    EXPECT_EQ(zweite[1].band, 1);
    EXPECT_TRUE(zweite[1].wiederholt);
    EXPECT_DOUBLE_EQ(zweite[1].y, 8);
    EXPECT_EQ(zweite[2].band, 47);
    EXPECT_FALSE(zweite[2].wiederholt);
    EXPECT_DOUBLE_EQ(zweite[2].y, 16);
    // The headers stand on their first page only.
    EXPECT_EQ(p.seiteVonBand[0], 0);
    EXPECT_EQ(p.seiteVonBand[1], 0);
}

// neueSeite on level 2 pushes A2 to page 1. Only A is repeated there, since A1's group ended,
// giving A, A2 and its row.
TEST(Paginierung, ANewGroupOnAContinuationPageRepeatsOnlyTheHigherHeader) {
    ListenDefinition d = mitSpalten();
    d.gruppe1.wiederholen = true;
    d.gruppe2.wiederholen = true;
    d.gruppe2.neueSeite = true;
    std::vector<Band> b{kopf(1, "A"), kopf(2, "A1"), zeile(), kopf(2, "A2"), zeile()};
    const Seitenplan p = paginieren(d, b);
    ASSERT_EQ(p.seiten.size(), 2u);
    ASSERT_EQ(p.seiten[1].size(), 3u);
    EXPECT_EQ(p.seiten[1][0].band, 0);
    EXPECT_TRUE(p.seiten[1][0].wiederholt);
    EXPECT_EQ(p.seiten[1][1].band, 3);
    EXPECT_FALSE(p.seiten[1][1].wiederholt);
}

TEST(Paginierung, FooterCountsThePages) {
    EXPECT_EQ(fussText(FussArt::SeiteVonSeiten, 2, 3), "2 von 3");
    EXPECT_EQ(fussText(FussArt::Seite, 2, 3), "2");

    Liste l;
    l.definition = mitSpalten();
    l.definition.exportName = "Liste";
    l.baender = details(49);
    // 49 rows with columns exceed 48 and need two pages, so the default footer reads 'n von 2'.
    const Dokument dok = listenDokument(l);
    ASSERT_EQ(dok.seiten.size(), 2u);
    EXPECT_TRUE(dok.seiten[0].texte().contains("1 von 2"));
    EXPECT_TRUE(dok.seiten[1].texte().contains("2 von 2"));
    l.definition.fuss = FussArt::Seite;
    // FussArt::Seite prints the page number alone.
    EXPECT_TRUE(listenDokument(l).seiten[1].texte().contains("2"));
    EXPECT_FALSE(listenDokument(l).seiten[1].texte().contains("2 von 2"));
}

// Even with no rows, the page carries tournament, title, count, stand, column heading and footer.
TEST(Paginierung, AnEmptyListHasOnePageWithItsHeaders) {
    Liste l;
    l.definition = mitSpalten();
    l.definition.turnier = "Pokal";
    l.definition.titel = {"Teilnehmerliste"};
    l.definition.anzahl = 0;
    l.definition.stand = "14.12.2026 09:30";
    const Dokument dok = listenDokument(l);
    ASSERT_EQ(dok.seiten.size(), 1u);
    const QStringList t = dok.seiten[0].texte();
    for (const char* s :
         {"Pokal", "Teilnehmerliste", "Anzahl: 0", "Stand: 14.12.2026 09:30", "Name", "1 von 1"})
        EXPECT_TRUE(t.contains(s)) << s;
}

TEST(Paginierung, SearchFindsTheNextPageWithTheText) {
    Dokument d;
    d.seiten.resize(3);
    d.seiten[0].elemente.emplace_back(TextElement{QRectF(), "Müller"});
    d.seiten[2].elemente.emplace_back(TextElement{QRectF(), "MÜLLER, Hans"});
    // Matching ignores case and starts at the given page, so 'müller' from page 1 finds page 2.
    EXPECT_EQ(d.suchen("müller", 0), 0);
    EXPECT_EQ(d.suchen("müller", 1), 2);
    // A start past the last page wraps to page 0; no match or an empty text gives -1.
    EXPECT_EQ(d.suchen("Müller", 3), 0);
    EXPECT_EQ(d.suchen("Meier", 0), -1);
    EXPECT_EQ(d.suchen("", 0), -1);
}

TEST(Paginierung, AHeaderMovesWithTheKeptGroupBelowIt) {
    ListenDefinition d = mitSpalten();
    d.gruppe2.zusammenhalten = true;
    // 8 + 44 × 5 = 228 mm; the next level-1 header would fit, its kept subgroup (23 mm) would not.
    std::vector<Band> b{kopf(1, "A")};
    for (int i = 0; i < 44; ++i)
        b.push_back(zeile());
    b.push_back(kopf(1, "B"));
    b.push_back(kopf(2, "B1"));
    for (int i = 0; i < 3; ++i)
        b.push_back(zeile());
    const Seitenplan p = paginieren(d, b);
    ASSERT_EQ(p.seiten.size(), 2u);
    // Band 45 is header B and band 46 its kept subgroup B1; B leaves page 0 with it and opens page
    // 1 at y 0.
    EXPECT_EQ(p.seiteVonBand[45], 1);
    EXPECT_EQ(p.seiteVonBand[46], 1);
    EXPECT_DOUBLE_EQ(p.seiten[1][0].y, 0);
}
