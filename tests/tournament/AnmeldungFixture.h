#pragma once

#include "db/Db.h"

namespace ralivo::test {

// A tournament ready for registration, on top of a fresh database:
// regions 1 "Bayern" (BY) > 2 "Unterfranken" (UFR) > 3 "Haßberge" (HAS), 4 and 5 pointing at each other;
// clubs 1 "TTC Zeil" (region 3), 2 "TSV Bamberg" (region 2), 3 "SC Ohne" (no region), 4 "DJK Kreis" (region
// 4); players 1 MÜLLER Hans (m, 01.01.1990, 1500, club 1), 2 BERG Anna (f, 05.05.2009, blank, club 1),
//   3 ÖZDEMIR Ali (m, 01.01.2000, 1200, club 2), 4 KLEIN Eva (f, 02.02.1995, 1400, club 2),
//   5 MAIER Max (m, 03.03.1985, 1600, club 3), 6 BERG_MANN Udo (m, 00.00.0000, 1000, club 4),
//   7 BERGMANN Ute (f, 07.07.1970, 1100, club 4), 8 BERG%X Ida (f, 08.08.2008, 900, club 1);
// tournament 1 "Stadtmeisterschaft": criteria "Bezirk" 1, "Kreis" 2, "Ort" 3; one hall;
//   class 1 "Herren": kn 1 "Herren A" (singles, male), kn 2 "Herren Doppel" (doubles);
//   class 2 "Damen": kn 3 "Damen A" (singles, female, rating 1000-1500), kn 4 "Jugend" (singles,
//   born 01.01.2008-31.12.2010), kn 6 "Mixed" (doubles);
//   class 3 "Vorgabe" with handicap tournament 1 (levels 11 "A" stufe 1, 12 "B" stufe 2): kn 5 "Vorgabe
//   Einzel";
// tournament 2 "Pokal": criterion, hall, class 4 with kn 7 (on its day).
void fillAnmeldungFixture(Db& db);

} // namespace ralivo::test
