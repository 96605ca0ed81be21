#pragma once

#include <QStringList>
#include <QTextStream>
#include <stdexcept>

namespace ralivo {
// Only a forward declaration, so this header can name Db& in openExisting and openCurrent without
// pulling in the database definition; any file that calls members of Db must include Db's own
// header.
class Db;
}

namespace ralivo::cli {

// Runs one subcommand; returns the exit code: 0 done, 1 refused or failed, 2 wrong
// arguments. Output on out, messages on stderr. No exception leaves it.
int run(const QStringList& args, QTextStream& out);

// Wrong arguments: the text (when there is one) and the usage go to stderr, exit code 2.
class ArgumentError : public std::runtime_error {
  public:
    // An empty message means the caller wants only the usage printed, since text goes to stderr
    // only when there is one; DrawArgs::erwarte and zentral::Optionen throw this form when the
    // positional count is wrong.
    ArgumentError() : std::runtime_error(std::string()) {}
    // The message is converted with toStdString, so what() returns UTF-8 bytes; whoever prints it
    // must decode them as UTF-8 to keep umlauts such as the ü in "Keine gültige Zahl" intact.
    explicit ArgumentError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// A refusal in plain words (a missing tournament, a file already there): exit code 1.
class Refusal : public std::runtime_error {
  public:
    // There is no default constructor, so every refusal carries a text to show the user; it goes
    // through the same UTF-8 conversion as ArgumentError.
    explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Opens an existing database of the program, a file or postgresql:// URL; a file that is not
// one is refused without a byte written to it. Throws ArgumentError, DbFileError or DbError.
void openExisting(Db& db, const QString& text);
// Opens it and brings its tables up to date, as the program does on every open.
void openCurrent(Db& db, const QString& text);
// A tournament number as an argument: a positive whole number, else ArgumentError.
int turnierNummer(const QString& text);

// Further subcommands live in files of their own (cmd_*.cpp). Each takes the arguments
// after its name, returns the exit code and may throw any of the errors above.
int cmdTournamentDelete(const QStringList& args, QTextStream& out);
// Like cmdTournamentDelete, each declaration from here to the end has exactly the type int(const
// QStringList&, QTextStream&), so all of them can be held as values of one function-pointer type;
// a new subcommand has to keep that signature and the 0/1/2 exit-code meaning of run.
int cmdFees(const QStringList& args, QTextStream& out);
int cmdFeeClubs(const QStringList& args, QTextStream& out);
int cmdFeeTotals(const QStringList& args, QTextStream& out);
int cmdFeeBox(const QStringList& args, QTextStream& out);
int cmdBookings(const QStringList& args, QTextStream& out);
int cmdBooking(const QStringList& args, QTextStream& out);
int cmdOpenItems(const QStringList& args, QTextStream& out);
int cmdInvoiceNumber(const QStringList& args, QTextStream& out);
int cmdInvoiceOptions(const QStringList& args, QTextStream& out);
int cmdInvoice(const QStringList& args, QTextStream& out);
int cmdInvoiceAll(const QStringList& args, QTextStream& out);
int cmdBookingStatus(const QStringList& args, QTextStream& out);
int cmdBookingCancel(const QStringList& args, QTextStream& out);
int cmdBookingCancelEntries(const QStringList& args, QTextStream& out);
int cmdFeeSet(const QStringList& args, QTextStream& out);
int cmdGenerate(const QStringList& args, QTextStream& out);
int cmdGenerateDay(const QStringList& args, QTextStream& out);
int cmdJobRun(const QStringList& args, QTextStream& out);
int cmdBracket(const QStringList& args, QTextStream& out);
int cmdSlips(const QStringList& args, QTextStream& out);
int cmdSystems(const QStringList& args, QTextStream& out);
int cmdSystem(const QStringList& args, QTextStream& out);
int cmdRounds(const QStringList& args, QTextStream& out);
int cmdByes(const QStringList& args, QTextStream& out);
int cmdSystemNew(const QStringList& args, QTextStream& out);
int cmdSystemChange(const QStringList& args, QTextStream& out);
int cmdSystemDelete(const QStringList& args, QTextStream& out);
int cmdSystemCopy(const QStringList& args, QTextStream& out);
int cmdRoundNew(const QStringList& args, QTextStream& out);
int cmdRoundChange(const QStringList& args, QTextStream& out);
int cmdRoundDelete(const QStringList& args, QTextStream& out);
int cmdMatchNew(const QStringList& args, QTextStream& out);
int cmdMatchChange(const QStringList& args, QTextStream& out);
int cmdMatchDelete(const QStringList& args, QTextStream& out);
int cmdDraws(const QStringList& args, QTextStream& out);
int cmdDrawNew(const QStringList& args, QTextStream& out);
int cmdDrawChange(const QStringList& args, QTextStream& out);
int cmdDrawDelete(const QStringList& args, QTextStream& out);
int cmdDrawActive(const QStringList& args, QTextStream& out);
int cmdDrawOptions(const QStringList& args, QTextStream& out);
int cmdDrawSystems(const QStringList& args, QTextStream& out);
int cmdGroupNew(const QStringList& args, QTextStream& out);
int cmdGroupAuto(const QStringList& args, QTextStream& out);
int cmdGroupChange(const QStringList& args, QTextStream& out);
int cmdGroupDelete(const QStringList& args, QTextStream& out);
int cmdKoField(const QStringList& args, QTextStream& out);
int cmdFields(const QStringList& args, QTextStream& out);
int cmdStandings(const QStringList& args, QTextStream& out);
int cmdStandingsGrid(const QStringList& args, QTextStream& out);
int cmdPositions(const QStringList& args, QTextStream& out);
int cmdMatches(const QStringList& args, QTextStream& out);
int cmdUnplaced(const QStringList& args, QTextStream& out);
int cmdDraw(const QStringList& args, QTextStream& out);
int cmdKoGroups(const QStringList& args, QTextStream& out);
int cmdPlace(const QStringList& args, QTextStream& out);
int cmdDrawClear(const QStringList& args, QTextStream& out);
int cmdDrawCheck(const QStringList& args, QTextStream& out);
int cmdRegister(const QStringList& args, QTextStream& out);
int cmdRegistrationChange(const QStringList& args, QTextStream& out);
int cmdUnregister(const QStringList& args, QTextStream& out);
int cmdPresence(const QStringList& args, QTextStream& out);
int cmdPresenceReset(const QStringList& args, QTextStream& out);
int cmdEntries(const QStringList& args, QTextStream& out);
int cmdRegistration(const QStringList& args, QTextStream& out);
int cmdCompetitionCheck(const QStringList& args, QTextStream& out);
int cmdEntryCheck(const QStringList& args, QTextStream& out);
int cmdList(const QStringList& args, QTextStream& out);
int cmdPairs(const QStringList& args, QTextStream& out);
int cmdPairCandidates(const QStringList& args, QTextStream& out);
int cmdPairNew(const QStringList& args, QTextStream& out);
int cmdPairSet(const QStringList& args, QTextStream& out);
int cmdPairDelete(const QStringList& args, QTextStream& out);
int cmdUmpires(const QStringList& args, QTextStream& out);
int cmdUmpireOptions(const QStringList& args, QTextStream& out);
int cmdUmpireAdd(const QStringList& args, QTextStream& out);
int cmdUmpireChange(const QStringList& args, QTextStream& out);
int cmdUmpireDelete(const QStringList& args, QTextStream& out);
int cmdUmpireActivate(const QStringList& args, QTextStream& out);
int cmdUmpireDeactivate(const QStringList& args, QTextStream& out);
int cmdHandicaps(const QStringList& args, QTextStream& out);
int cmdHandicapNew(const QStringList& args, QTextStream& out);
int cmdHandicapChange(const QStringList& args, QTextStream& out);
int cmdHandicapDelete(const QStringList& args, QTextStream& out);
int cmdHandicapLevelAdd(const QStringList& args, QTextStream& out);
int cmdHandicapLevelRename(const QStringList& args, QTextStream& out);
int cmdHandicapLevelDelete(const QStringList& args, QTextStream& out);
int cmdHandicapLevelMove(const QStringList& args, QTextStream& out);
int cmdHandicapSet(const QStringList& args, QTextStream& out);
int cmdHandicapShow(const QStringList& args, QTextStream& out);
int cmdHandicap(const QStringList& args, QTextStream& out);
int cmdHandicapApply(const QStringList& args, QTextStream& out);
int cmdHandicapPair(const QStringList& args, QTextStream& out);
int cmdHallAdd(const QStringList& args, QTextStream& out);
int cmdHallChange(const QStringList& args, QTextStream& out);
int cmdHallDelete(const QStringList& args, QTextStream& out);
int cmdLayoutAdd(const QStringList& args, QTextStream& out);
int cmdLayoutChange(const QStringList& args, QTextStream& out);
int cmdLayoutDelete(const QStringList& args, QTextStream& out);
int cmdTableSet(const QStringList& args, QTextStream& out);
int cmdTableDelete(const QStringList& args, QTextStream& out);
int cmdTableLock(const QStringList& args, QTextStream& out);
int cmdTableUnlock(const QStringList& args, QTextStream& out);
int cmdTableOnline(const QStringList& args, QTextStream& out);
int cmdHalls(const QStringList& args, QTextStream& out);
int cmdHallRaster(const QStringList& args, QTextStream& out);
int cmdHallPicture(const QStringList& args, QTextStream& out);
int cmdMatchStatus(const QStringList& args, QTextStream& out);
int cmdTableStatus(const QStringList& args, QTextStream& out);
int cmdUmpireStatus(const QStringList& args, QTextStream& out);
int cmdMatchCheck(const QStringList& args, QTextStream& out);
int cmdMatchOp(const QStringList& args, QTextStream& out);
int cmdResult(const QStringList& args, QTextStream& out);
int cmdKoMatches(const QStringList& args, QTextStream& out);
int cmdJobPost(const QStringList& args, QTextStream& out);
int cmdJobList(const QStringList& args, QTextStream& out);
int cmdHallExport(const QStringList& args, QTextStream& out);
int cmdHallImport(const QStringList& args, QTextStream& out);
int cmdReport(const QStringList& args, QTextStream& out);
int cmdWorkstationRegister(const QStringList& args, QTextStream& out);
int cmdWorkstationDeregister(const QStringList& args, QTextStream& out);
int cmdWorkstations(const QStringList& args, QTextStream& out);
int cmdTcpConfig(const QStringList& args, QTextStream& out);
int cmdProbe(const QStringList& args, QTextStream& out);
int cmdClientCheck(const QStringList& args, QTextStream& out);
int cmdDeactivate(const QStringList& args, QTextStream& out);

} // namespace ralivo::cli
