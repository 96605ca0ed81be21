#pragma once

#include <QStringList>
#include <QTextStream>

namespace ralivo::cli {

// Runs one subcommand; returns the exit code. Output on out, messages on stderr.
int run(const QStringList& args, QTextStream& out);

} // namespace ralivo::cli
