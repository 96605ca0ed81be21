#include "centraldata/AufbauBild.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ralivo;

namespace {
TischDaten tisch(int nr, int x, int y, int hq, int sperre = 0, int srz = 0) {
    TischDaten t;
    t.ti_nr = nr;
    t.ti_x = x;
    t.ti_y = y;
    t.ti_hq = hq;
    t.ti_sperre = sperre;
    t.ti_srz = srz;
    return t;
}
} // namespace

TEST(AufbauBildTest, RoundingTakesTheEvenNeighbourOnHalves) {
    struct Fall {
        double wert;
        int erwartet;
    };
    for (const Fall& f : std::vector<Fall>{{62.5, 62},
                                           {63.5, 64},
                                           {0.5, 0},
                                           {1.5, 2},
                                           {2.4999, 2},
                                           {2.5001, 3},
                                           {-0.5, 0},
                                           {-1.5, -2},
                                           {7.0, 7}})
        EXPECT_EQ(AufbauBild::runden(f.wert), f.erwartet) << f.wert;
}

TEST(AufbauBildTest, SizesOfTheKnownRasters) {
    struct Fall {
        int x, y;
        int w, h, cw, ch, l, s, schrift;
    };
    const std::vector<Fall> faelle = {
        {10, 5, 500, 300, 50, 60, 14, 8, 8},    {10, 12, 500, 300, 29, 25, 8, 4, 8},
        {1, 1, 500, 300, 500, 300, 140, 75, 8}, {10, 20, 500, 500, 29, 25, 8, 4, 8},
        {100, 100, 500, 2500, 5, 25, 1, 1, 8},  {1, 14, 500, 300, 8, 21, 2, 1, 7},
        {1, 15, 500, 375, 29, 25, 8, 4, 8},
    };
    for (const Fall& f : faelle) {
        const AufbauBild::Masse m = AufbauBild::berechnen(f.x, f.y, {});
        EXPECT_EQ((std::vector<int>{m.breite, m.hoehe, m.cw, m.ch, m.laenge, m.schmal, m.schrift}),
                  (std::vector<int>{f.w, f.h, f.cw, f.ch, f.l, f.s, f.schrift}))
            << f.x << " x " << f.y;
        // The loop's condition holds for the result.
        EXPECT_LT((m.schmal + 20) * f.y, m.hoehe);
    }
    const AufbauBild::Masse leer = AufbauBild::berechnen(0, 0, {});
    EXPECT_EQ(leer.breite, 500);
    EXPECT_EQ(leer.hoehe, 300);
}

TEST(AufbauBildTest, TableRectanglesAndNumbers) {
    const AufbauBild::Masse m =
        AufbauBild::berechnen(10, 5, {tisch(1, 0, 0, 0), tisch(2, 3, 1, 1, 1), tisch(3, 7, 4, 0, 2, 1)});
    ASSERT_EQ(m.tische.size(), 3u);
    // normal: (0 + round(36 / 2), 0 + round(52 / 2)) = (18, 26), 14 × 8
    EXPECT_EQ(m.tische[0].rechteck, QRect(18, 26, 14, 8));
    EXPECT_EQ(m.tische[0].nummer, QPoint(23, 13));
    EXPECT_FALSE(m.tische[0].gesperrt);
    // längs: (150 + round(42 / 2), 60 + round(106 / 2)) = (171, 113), 8 × 14
    EXPECT_EQ(m.tische[1].rechteck, QRect(171, 113, 8, 14));
    EXPECT_TRUE(m.tische[1].gesperrt);
    EXPECT_TRUE(m.tische[2].gesperrt);
    EXPECT_TRUE(m.tische[2].online);
    EXPECT_EQ(m.tische[2].rechteck, QRect(368, 266, 14, 8));
}

TEST(AufbauBildTest, PaintedPixels) {
    const AufbauBild::Masse m = AufbauBild::berechnen(1, 1, {tisch(1, 0, 0, 0)});
    QImage bild(m.breite, m.hoehe, QImage::Format_RGB32);
    {
        QPainter p(&bild);
        AufbauBild::zeichnen(p, m);
    }
    const QRect r = m.tische[0].rechteck; // (180, 113), 140 × 75
    EXPECT_EQ(QColor(bild.pixel(2, 2)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QColor(bild.pixel(r.left() + 20, r.top() + 60)), QColor(0, 0, 0xFF));
    // The net across the middle of the length, past the table's edge.
    EXPECT_EQ(QColor(bild.pixel(r.left() + 70, r.top() - 1)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(bild.pixel(r.left() + 70, r.top() + 60)), QColor(0xFF, 0xFF, 0xFF));

    const AufbauBild::Masse g = AufbauBild::berechnen(1, 1, {tisch(1, 0, 0, 0, 1)});
    QImage grau(g.breite, g.hoehe, QImage::Format_RGB32);
    {
        QPainter p(&grau);
        AufbauBild::zeichnen(p, g);
    }
    int grauePunkte = 0, rotePunkte = 0;
    for (int x = r.left() + 10; x < r.left() + 60; ++x)
        for (int y = r.top() + 45; y < r.top() + 70; ++y) {
            const QColor c(grau.pixel(x, y));
            grauePunkte += c == QColor(0x80, 0x80, 0x80);
            rotePunkte += c == QColor(0xFF, 0, 0);
        }
    EXPECT_GT(grauePunkte, 0);
    EXPECT_GT(rotePunkte, 0);
}
