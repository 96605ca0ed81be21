#include "centraldata/Standardsysteme.h"
#include "reports/KoGeometrie.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ralivo;

namespace {

// A standard system straight from the built-in rows, as the loader would read it.
KoSystem standard(int sy_id) {
    const Standardsysteme::Daten d = Standardsysteme::daten();
    KoSystem s;
    std::map<int, QString> runden;
    for (const auto& y : d.systeme)
        if (y.sy_id == sy_id) {
            s.sy_bez = y.sy_bez;
            s.sy_gr = y.sy_gr;
        }
    for (const auto& r : d.runden)
        if (r.sy_id == sy_id) {
            runden[r.rd_id] = r.rd_bez;
            ++s.runden;
        }
    for (const auto& p : d.spiele) {
        if (!runden.contains(p.rd_id))
            continue;
        for (const auto& l : d.layouts)
            if (l.sp_id == p.sp_id)
                s.spiele.push_back({p.sp_id, runden[p.rd_id], p.sp_idgv1, p.gv1, p.sp_idgv2, p.gv2, l.page,
                                    l.page2, l.row, l.column, l.len, l.rand, l.sieger});
    }
    return s;
}

KoEingabe eingabe(KoSystem s, int linien, int breite = 3, bool quer = false) {
    KoEingabe e;
    e.system = std::move(s);
    e.einstellungen = {linien, breite, quer};
    e.datum = "01.02.2027 08:05";
    return e;
}

bool hatLinie(const KoSeite& s, KoLinie l) {
    return std::find(s.linien.begin(), s.linien.end(), l) != s.linien.end();
}

bool hatText(const KoSeite& s, int x, int y, int g, const QString& t) {
    return std::find(s.texte.begin(), s.texte.end(), KoText{x, y, g, t}) != s.texte.end();
}

QStringList texteAn(const KoSeite& s, int x, int y) {
    QStringList out;
    for (const KoText& t : s.texte)
        if (t.x == x && t.y == y)
            out << t.text;
    return out;
}

} // namespace

TEST(KoGeometrie, PageCountsAndLineSpacing) {
    const struct {
        int sy_id, linien, breite;
        bool quer;
        int px, py, prd, w, h;
    } faelle[] = {
        {12, 16, 3, false, 1, 1, 5, 32, 76},   // KO 16: 5 rounds fit a portrait page
        {14, 32, 3, false, 2, 2, 5, 64, 38},   // KO 64: two page rows
        {12, 64, 3, false, 1, 1, 5, 128, 18},  // more lines than players: one page row
        {15, 32, 10, true, 4, 4, 2, 64, 24},   // KO 128 landscape, 2 rounds per page
        {13, 24, 3, false, 1, 2, 5, 48, 50},   // KO 32 with 24 lines keeps its last grid lines
        {11, 8, 3, false, 1, 1, 5, 16, 152},   // KO 8
        {16, 256, 1, false, 1, 1, 17, 512, 4}, // too many lines still gives a positive spacing
    };
    for (const auto& f : faelle) {
        const KoBild b = koGeometrie(eingabe(standard(f.sy_id), f.linien, f.breite, f.quer));
        EXPECT_EQ(std::tie(b.px, b.py, b.prd, b.w, b.h), std::tie(f.px, f.py, f.prd, f.w, f.h))
            << f.sy_id << "/" << f.linien;
        EXPECT_EQ(b.seiten.size(), static_cast<size_t>(f.px * f.py));
        EXPECT_EQ(b.breite, f.quer ? 3000 : 2100);
    }
    // A system without rounds still has one page.
    KoSystem leer;
    leer.sy_gr = 8;
    EXPECT_EQ(koGeometrie(eingabe(leer, 8)).seiten.size(), 1u);
}

TEST(KoGeometrie, EveryLineOfAnEightField) {
    const KoBild b = koGeometrie(eingabe(standard(11), 8));
    ASSERT_EQ(b.seiten.size(), 1u);
    const std::vector<KoLinie> erwartet{
        {250, 200, 2000, 200},    {250, 376, 550, 376},   {550, 376, 550, 680},    {550, 528, 850, 528},
        {850, 528, 850, 1136},    {250, 680, 550, 680},   {850, 832, 1150, 832},   {1150, 832, 1150, 2048},
        {250, 984, 550, 984},     {550, 984, 550, 1288},  {550, 1136, 850, 1136},  {250, 1288, 550, 1288},
        {1150, 1440, 1450, 1440}, {250, 1592, 550, 1592}, {550, 1592, 550, 1896},  {550, 1744, 850, 1744},
        {850, 1744, 850, 2352},   {250, 1896, 550, 1896}, {850, 2048, 1150, 2048}, {250, 2200, 550, 2200},
        {550, 2200, 550, 2504},   {550, 2352, 850, 2352}, {250, 2504, 550, 2504},  {250, 2850, 2000, 2850},
    };
    EXPECT_EQ(b.seiten[0].linien, erwartet);
    // Without a field: the placeholders, round names once per column, position numbers only.
    const KoSeite& s = b.seiten[0];
    EXPECT_TRUE(hatText(s, 250, 100, 12, "TURNIER:           _______________________"));
    EXPECT_TRUE(hatText(s, 250, 150, 12, "KONKURRENZ: _______________________"));
    EXPECT_TRUE(hatText(s, 1600, 100, 8, "Spielsystem: KO 8er"));
    EXPECT_TRUE(hatText(s, 1600, 135, 8, "Anz: 8"));
    EXPECT_TRUE(hatText(s, 1600, 170, 8, "01.02.2027 08:05"));
    EXPECT_TRUE(hatText(s, 550, 210, 8, "Halbfinale"));
    EXPECT_TRUE(hatText(s, 850, 2800, 8, "Finale"));
    EXPECT_TRUE(hatText(s, 250, 351, 9, "1"));
    EXPECT_TRUE(hatText(s, 250, 2479, 9, "8"));
    EXPECT_EQ(s.texte.size(), 5u + 2u * 3u + 8u);
}

TEST(KoGeometrie, LargeFieldsSplitOverPages) {
    // KO 64, lines 32: the final's lines lie on two page rows of page column 2.
    const KoBild b = koGeometrie(eingabe(standard(14), 32));
    ASSERT_EQ(b.seiten.size(), 4u);
    const KoSeite& oben = b.seiten[1];
    const KoSeite& unten = b.seiten[3];
    EXPECT_EQ(std::tie(oben.nummer, oben.spalte, oben.zeile), std::make_tuple(2, 2, 1));
    EXPECT_EQ(std::tie(unten.nummer, unten.spalte, unten.zeile), std::make_tuple(4, 2, 2));
    // Fragment with the upper line: connector down to the footer line; the winner line at the
    // middle line 64, which stands on this page row.
    EXPECT_TRUE(hatLinie(oben, {250, 1497, 550, 1497}));
    EXPECT_TRUE(hatLinie(oben, {550, 1497, 550, 2850}));
    EXPECT_TRUE(hatLinie(oben, {550, 2713, 850, 2713}));
    // Fragment with the lower line: from the bracket top; no winner line here.
    EXPECT_TRUE(hatLinie(unten, {550, 300, 550, 1497}));
    EXPECT_TRUE(hatLinie(unten, {250, 1497, 550, 1497}));
    EXPECT_FALSE(hatLinie(unten, {550, 2713, 850, 2713}));
    // Title only on page row 1 (the system texts on the last page column), footer only on the last.
    EXPECT_TRUE(hatText(oben, 1600, 100, 8, "Spielsystem: KO 64er"));
    EXPECT_FALSE(hatText(b.seiten[0], 1600, 100, 8, "Spielsystem: KO 64er"));
    EXPECT_FALSE(hatLinie(unten, {250, 200, 2000, 200}));
    EXPECT_TRUE(hatLinie(unten, {250, 2850, 2000, 2850}));
    EXPECT_FALSE(hatLinie(oben, {250, 2850, 2000, 2850}));
    // Page column 1, row 2: first-round position 33 at line 65 = line 1 of the page row.
    EXPECT_TRUE(hatText(b.seiten[2], 250, 300 + 38 - 19 - 25, 9, "33"));
    EXPECT_TRUE(hatText(b.seiten[2], 250, 210, 8, "1. Runde"));

    // KO 128 landscape: the first page holds rounds 1 and 2 of the first 32 players.
    const KoBild q = koGeometrie(eingabe(standard(15), 32, 3, true));
    EXPECT_EQ(std::tie(q.px, q.py, q.prd, q.w, q.h), std::make_tuple(1, 4, 8, 64, 24));
    EXPECT_TRUE(hatLinie(q.seiten[0], {250, 200, 2900, 200}));
    EXPECT_TRUE(hatLinie(q.seiten[0], {250, 312, 550, 312}));
    EXPECT_TRUE(hatText(q.seiten[0], 2500, 100, 8, "Spielsystem: KO 128er"));
    EXPECT_TRUE(hatLinie(q.seiten[3], {250, 1950, 2900, 1950}));
}

TEST(KoGeometrie, ThirdPlaceMatchAndCustomLayouts) {
    // KO 8 with third place: its own column right of the final, fed by the semifinal losers.
    const KoBild p = koGeometrie(eingabe(standard(18), 8));
    const KoSeite& s = p.seiten[0];
    EXPECT_TRUE(hatLinie(s, {1150, 1744, 1450, 1744}));
    EXPECT_TRUE(hatLinie(s, {1150, 2048, 1450, 2048}));
    EXPECT_TRUE(hatLinie(s, {1450, 1744, 1450, 2048}));
    EXPECT_TRUE(hatLinie(s, {1450, 1896, 1750, 1896}));
    EXPECT_TRUE(hatText(s, 1150, 210, 8, "Spiel um Platz 3"));
    EXPECT_TRUE(hatText(s, 850, 210, 8, "Finale"));

    // Two sheets (sheet 1's largest row 2 puts sheet 2 five lines lower), a match across
    // both, and a mirrored match with its connector on the left edge.
    KoSystem k;
    k.sy_bez = "Eigen";
    k.sy_gr = 4;
    k.runden = 3;
    k.spiele = {
        {201001001, "R1", 1, 0, 2, 0, 1, 1, 1, 1, 2, 1, 1},
        {201002001, "R2", 3, 0, 4, 0, 2, 2, 1, 2, 2, 0, 1},
        {201003001, "R3", 201001001, 1, 201002001, 1, 1, 2, 2, 3, 1, 1, 0},
    };
    const KoBild b = koGeometrie(eingabe(k, 4));
    ASSERT_EQ(b.seiten.size(), 1u);
    const KoSeite& e = b.seiten[0];
    EXPECT_EQ(b.h, 300);
    EXPECT_TRUE(hatLinie(e, {550, 450, 550, 1050}));   // rand 1: connector at the right edge
    EXPECT_TRUE(hatLinie(e, {550, 750, 850, 750}));    // and its winner line to the right
    EXPECT_TRUE(hatLinie(e, {550, 1950, 850, 1950}));  // sheet 2, line 1 = absolute line 6
    EXPECT_TRUE(hatLinie(e, {550, 1950, 550, 2550}));  // rand 0: connector at the left edge
    EXPECT_TRUE(hatLinie(e, {250, 2250, 550, 2250}));  // winner line to the left
    EXPECT_TRUE(hatLinie(e, {1150, 750, 1150, 1950})); // from sheet 1 line 2 to sheet 2 line 1
    EXPECT_FALSE(hatLinie(e, {1150, 1350, 1450, 1350}));
    EXPECT_TRUE(hatText(e, 550, 1925, 9, "3"));
}

TEST(KoGeometrie, ParticipantWinnerAndResultTexts) {
    KoEingabe e = eingabe(standard(10), 4); // KO 4: h 300, lines 450 / 1050 / 1350 / 1950
    e.turnier = "Stadtmeisterschaft";
    e.konkurrenz = "Herren A [KO]";
    KoFeld f;
    f.positionen[1] = {"Meier, Hans", "12", "TTC Zeil", "UFR"};
    f.positionen[3] = {"Kurz, E. - Lang, F.", "3/4", "", "OFR"};
    f.positionen[4] = {"Öz, Ümit", "", "TSV", ""};
    f.spiele[201001001] = {1, 2, "", 3, 1, {"8", "-9", "5", "12", "", "", ""}};
    f.spiele[201001002] = {0, 0, "2027-02-01 10:00", 0, 0, {}};
    e.feld = f;

    const struct {
        const char* optionen;
        QStringList oben1;     // position 1 at y 402 / 425
        QStringList ergebnis;  // match 1 at y 725
        QStringList ergebnis2; // match 2 at y 1925
    } faelle[] = {
        {"", {"Meier, Hans"}, {}, {}},
        {"s", {"[12] Meier, Hans"}, {}, {}},
        {"g", {"Meier, Hans [UFR]"}, {}, {}},
        {"v", {"Meier, Hans", "TTC Zeil"}, {}, {}},
        {"svg", {"[12] Meier, Hans [UFR]", "TTC Zeil"}, {}, {}},
        {"z", {"Meier, Hans"}, {"3 : 1"}, {"2027-02-01 10:00"}},
        {"e", {"Meier, Hans"}, {"3 : 1 [11:8;9:11;11:5;14:12]"}, {}},
        {"ze", {"Meier, Hans"}, {"3 : 1 [11:8;9:11;11:5;14:12]"}, {"2027-02-01 10:00"}},
    };
    for (const auto& fall : faelle) {
        const QString o = fall.optionen;
        e.optionen = {o.contains('s'), o.contains('g'), o.contains('v'), o.contains('z'), o.contains('e')};
        const KoSeite s = koGeometrie(e).seiten[0];
        QStringList oben = texteAn(s, 280, 402) + texteAn(s, 280, 425);
        EXPECT_EQ(oben, fall.oben1) << fall.optionen;
        EXPECT_EQ(texteAn(s, 280, 725), fall.ergebnis) << fall.optionen;
        EXPECT_EQ(texteAn(s, 280, 1925), fall.ergebnis2) << fall.optionen;
        // The winner of match 1 reappears as the final's upper participant.
        EXPECT_EQ(texteAn(s, 580, 702) + texteAn(s, 580, 725), fall.oben1) << fall.optionen;
        // Titles of a field.
        EXPECT_TRUE(hatText(s, 250, 100, 12, "Stadtmeisterschaft"));
        EXPECT_TRUE(hatText(s, 250, 150, 12, "Herren A [KO]"));
    }
    e.optionen = {true, true, true, false, false};
    const KoSeite s = koGeometrie(e).seiten[0];
    // A bye keeps its number only; pairs show both start numbers; no winner yet in match 2.
    EXPECT_EQ(texteAn(s, 250, 1025), QStringList{"2"});
    EXPECT_TRUE(texteAn(s, 280, 1025).isEmpty());
    EXPECT_TRUE(texteAn(s, 280, 1602).isEmpty());
    EXPECT_EQ(texteAn(s, 280, 1625), QStringList{"[3/4] Kurz, E. - Lang, F. [OFR]"});
    EXPECT_EQ(texteAn(s, 280, 2202) + texteAn(s, 280, 2225), (QStringList{"Öz, Ümit", "TSV"}));
    EXPECT_TRUE(texteAn(s, 580, 1902).isEmpty() && texteAn(s, 580, 1925).isEmpty());
    EXPECT_TRUE(texteAn(s, 880, 1302).isEmpty() && texteAn(s, 880, 1325).isEmpty());
    // The final's winner is written on its winner line.
    e.feld->spiele[201002001] = {3, 1, "", 3, 0, {"5", "5", "5", "", "", "", ""}};
    const KoSeite t = koGeometrie(e).seiten[0];
    EXPECT_EQ(texteAn(t, 880, 1302) + texteAn(t, 880, 1325), QStringList{"[3/4] Kurz, E. - Lang, F. [OFR]"});
}
