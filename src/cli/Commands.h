#pragma once

#include <QStringList>
#include <QTextStream>

namespace ralivo {
class Db;
}

namespace ralivo::cli {

// Runs one subcommand; returns the exit code. Output on out, messages on stderr.
int run(const QStringList& args, QTextStream& out);

// Thrown by a subcommand whose arguments are wrong: the usage text is printed, exit code 2.
struct Usage {};

// Opens an existing database file or postgresql:// URL; throws DbError with a German text.
void openExisting(Db& db, const QString& text);
// Opens it and brings its tables up to date, as the program does on every open.
void openCurrent(Db& db, const QString& text);
int intArg(const QString& text);

// Further subcommands live in files of their own (cmd_*.cpp). Each takes the arguments
// after its name, returns the exit code and may throw DbError (exit 1) or Usage.
int cmdTournamentDelete(const QStringList& args, QTextStream& out);
int cmdGenerate(const QStringList& args, QTextStream& out);

} // namespace ralivo::cli
