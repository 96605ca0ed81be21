#pragma once

#include "centraldata/Tische.h"

#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;

namespace ralivo {

// The layout picture: tables drawn to scale on a silver area.
namespace AufbauBild {

struct Tisch {
    int ti_nr = 0;
    bool laengs = false;
    QRect rechteck;        // left, top, width, height
    bool gesperrt = false; // grey with a red hatch instead of blue
    QPoint nummer;         // top-left corner of the number's text box
    bool online = false;   // number green instead of white
};

struct Masse {
    int breite = 500; // W
    int hoehe = 300;  // H
    int cw = 0;
    int ch = 0;
    int laenge = 0; // L
    int schmal = 0; // S
    int schrift = 8;
    std::vector<Tisch> tische;
};

// Rounds halves to the even neighbour, as every rounding of the picture does.
int runden(double wert);

// Pure: the numbers of the picture of a raster of ha_x columns and ha_y rows.
Masse berechnen(int ha_x, int ha_y, const std::vector<TischDaten>& tische);

// Paints the picture at (0, 0).
void zeichnen(QPainter& painter, const Masse& masse);

} // namespace AufbauBild
} // namespace ralivo
