#include "cli/Commands.h"

namespace ralivo::cli {

int cmdTournamentDelete(const QStringList&, QTextStream&) { throw Usage{}; }

} // namespace ralivo::cli
