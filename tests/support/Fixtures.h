#pragma once

#include <QString>

namespace ralivo {
class Db;
}

namespace ralivo::test {

// A small tournament that shows every node kind and status colour:
// tournament 1 "Stadtmeisterschaft" on day `tag` ("dd.mm.yyyy"):
//   class 1 "Herren": kn 1 "Herren A" (singles, on the day, 3 entries) with draw 1 "RG Vorrunde"
//     (field 1: matches 4,4,0 — in progress; field 2: matches 0,0 — not started) and draw 2 "KO Endrunde"
//     (field 3, system "KO 8er", no matches);
//     kn 2 "Herren Doppel" (doubles, on the day, 2 pairs) with draw 3 (field 4: matches 4,1 — finished);
//     kn 3 "Herren B" (singles, the day before, 1 entry) with draw 4 (field 5: match 0).
//   class 2 "Damen": kn 4 "Damen A" (singles, on the day, no entries, no draw).
//   4 registrations from 3 clubs; criteria, halls: none.
// tournament 2 "Vereinsmeisterschaft": class 3 "Jugend", kn 5 "Jungen" with 2 entries.
void fillTurnierFixture(Db& db, const QString& tag);

// Entries of competition kn_id: amklasse rows for registrations 1…players and, for a
// doubles competition, amdoppel rows for the pairs (1, 2), (3, 4) … Keys follow the
// largest present.
void fillEntries(Db& db, int kn_id, int players, int pairs = 0);

} // namespace ralivo::test
