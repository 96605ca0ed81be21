#pragma once

#include <QStringList>
#include <QTextStream>

namespace ralivo::cli {

// Runs one subcommand; returns the exit code. Output on out, messages on stderr.
int run(const QStringList& args, QTextStream& out);

// Thrown by a subcommand whose arguments are wrong: the usage text is printed, exit code 2.
struct Usage {};

// Further subcommands live in files of their own (cmd_*.cpp). Each takes the arguments
// after its name, returns the exit code and may throw DbError (exit 1) or Usage.
int cmdTournamentDelete(const QStringList& args, QTextStream& out);
int cmdGenerate(const QStringList& args, QTextStream& out);

} // namespace ralivo::cli
