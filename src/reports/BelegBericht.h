#pragma once

#include "reports/Seite.h"
#include "tournament/Belege.h"

namespace ralivo {

// Documents of the entry fees as report pages: an invoice, receipt or debit note of one club,
// and the overview of all clubs with the tournament totals.
namespace BelegBericht {

// Page footers "n von m"; rows continue on further pages below repeated column heads.
Dokument beleg(const BelegInhalt& b);

// "Übersicht Startgeld": the club grid and the totals.
Dokument uebersicht(const StartgeldStand& stand);

// The PDF name of a document: number + "_" + club name through the file-name guard, control
// characters and ":" also replaced, cut to 120 characters, + ".pdf".
QString dateiname(const BelegInhalt& b);

} // namespace BelegBericht

} // namespace ralivo
