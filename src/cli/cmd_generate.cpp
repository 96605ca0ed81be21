#include "cli/Commands.h"

namespace ralivo::cli {

int cmdGenerate(const QStringList&, QTextStream&) { throw Usage{}; }

} // namespace ralivo::cli
