#pragma once

namespace ralivo {

class Db;

// amklasse.fstat of a player in a competition: 0 while his entry (singles) or pair still
// has an open match in a released draw of the competition, 1 otherwise. Runs inside the
// caller's write.
void FStat_setzen(Db& db, int kn_id, int am_id);
// The same for each of the four players of a match that is greater than 0.
void SpielerFStat_setzen(Db& db, int kn_id, int am_id11, int am_id12, int am_id21, int am_id22);

} // namespace ralivo
