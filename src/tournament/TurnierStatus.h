#pragma once

#include <QHash>
#include <QString>

namespace ralivo {

class Db;

struct StatusErgebnis {
    QHash<int, int> klstat;     // kn_id -> competition status (10/20/30 + day code)
    QHash<int, int> feldstatus; // syf_id -> field status (10/20/30, +1 on the competition's day)
};

// Status of one system field from its matches: 10 in progress (or no matches),
// 20 not started, 30 finished.
int StatusAuslosung(Db& db, int syf_id);
int statusAusZaehlung(const QHash<int, int>& matchesByStatus);

// Day code of a competition: 0 not on its day, 1 on its day and started, 2 on its day
// and not started. clockText is the tournament clock "yyyy-mm-dd hh:nn:ss".
int tagesCode(const QString& startdatetime, const QString& clockText, bool started);

// Recomputes and stores the status of every competition of a tournament (one
// transaction) and returns it together with the field statuses for the tree.
StatusErgebnis klassenStatusBerechnen(Db& db, int t_id, const QString& clockText);

} // namespace ralivo
