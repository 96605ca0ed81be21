#pragma once

#include <QStringList>
#include <optional>

namespace ralivo {

class Db;

// What must hold between matches and tables at every moment, read in one statement so
// that a check during play sees one state. One TSV line per violation:
//   tisch-mehrfach ts_id erg_ids · spiel-mehrfach erg_id ts_ids ·
//   belegung-ohne-spiel ts_id erg_id · gerufen-ohne-belegung erg_id ·
//   tisch-abweichend erg_id ts_id belegung_ts_id · spieler-mehrfach am_id erg_ids
QStringList betriebPruefen(Db& db, std::optional<int> t_id);

} // namespace ralivo
