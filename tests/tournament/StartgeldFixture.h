#pragma once

#include "db/Db.h"

namespace ralivo::test {

// Tournament 3 "Vereinsmeisterschaft" (stgmax 25,00, late fee 2,50, WKZ EUR), organised by club 1
// "TTC Zeil" (contact address 1 Hauptstr. 1, 97475 Zeil with an IBAN; no invoice address);
// club 2 "TSV Bamberg" (contact 2 with an old account, invoice address 3 "Kasse Kurt");
// club 3 "SC Ohne" (no address).
// Competitions (class 1): 31 "Herren A" HA 10,00, 32 "Herren B" HB 10,00, 33 "Herren C" HC 10,00,
// 34 "Doppel" D 6,00 (doubles).
// Registrations: 1 MÜLLER Hans (club 1) in 31, 32, 33; 2 BERG Anna (club 1, late) in 31;
// 3 KLEIN Eva (club 2) in 31 and 34 with 4 ÖZDEMIR Ali (club 2, pair 1); 5 MAIER Max (club 3),
// no entry.
void fillStartgeldFixture(Db& db);

// Every total rule at once; empty when all hold, else what broke.
QString startgeldBilanz(Db& db, int t_id);

} // namespace ralivo::test
