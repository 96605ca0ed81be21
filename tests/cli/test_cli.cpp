/*
 * Runs the built ralivo-cli executable as a child process against a fresh copy of the template
 * database and checks its exit status, exit code, stdout and stderr. Each TEST_F gets its own
 * CliTest fixture, whose temporary folder and database copy go away with it. cli() blocks until
 * the process ends and collects both streams as UTF-8. The first test walks a table of argument
 * lists and the second feeds every kind of bad file from the support helpers to each subcommand
 * that opens a database. Both compare file bytes before and after a run to show that nothing was
 * written.
 */
#include "support/BadFiles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Outcome of one run. The defaults CrashExit and -1 stay when the process does not finish in time,
// so a hang fails every check on status and code.
struct Result {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

Result cli(const QStringList& args) {
    QProcess p;
    p.start(binDir() + "/ralivo-cli", args);
    Result r;
    // Sixty seconds, in milliseconds. On timeout the streams are not read and the default Result
    // is returned.
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus();
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class CliTest : public ::testing::Test {
  protected:
    // Each test works on its own copy of the template in a fresh temporary folder. Permissions are
    // set to owner read and write so the copy can be written whatever the template's flags were.
    void SetUp() override {
        db = tmp.filePath("turnier.sqlite");
        ASSERT_TRUE(QFile::copy(templatePath(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir tmp;
    QString db;
};

} // namespace

// Every subcommand with missing, extra, non-numeric, negative and huge arguments: a plain
// German message, exit code 2 for wrong arguments and 1 for a refusal, never an abort, and
// the database untouched by wrong arguments.
TEST_F(CliTest, WrongArgumentsGetAPlainMessage) {
    // Option names are kept in variables so the cases below stay short.
    const QString regionen = "--regions", vereine = "--clubs", spieler = "--players";
    struct Case {
        QStringList args;
        int code;
        QString message; // first line of stderr
    };
    // Exit code 2 means the parser rejects the arguments, and 1 means a refusal after the value or
    // file was looked at. 2147483647 still parses as a number but names no tournament, while
    // 99999999999999999999, 1e99, -1 and 0 already fail as arguments. The database URL case must
    // echo the address without its password part.
    const Case cases[] = {
        {{}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"wuerfeln", db}, 2, "Unbekannter Befehl: wuerfeln"},
        {{"newdb"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"newdb", db, db}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"newdb", ""}, 2, "Keine Datenbank angegeben."},
        {{"newdb", db}, 1, "Die Datei „" + db + "“ ist bereits vorhanden."},
        {{"newdb", tmp.path()}, 1, "„" + tmp.path() + "“ ist ein Ordner."},
        {{"upgrade"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"upgrade", db, "1"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"upgrade", tmp.filePath("fehlt.sqlite")},
         1,
         "Die Datenbank „" + tmp.filePath("fehlt.sqlite") + "“ ist nicht vorhanden."},
        {{"upgrade", "postgresql://ich:secret@/turnier"},
         2,
         "Ungültige Datenbankadresse: postgresql://ich@/turnier"},
        {{"tree"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"tree", db, "x"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"header", db}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"header", db, "1", "2"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"header", db, "abc"}, 2, "Keine gültige Turnier-Nummer: abc"},
        {{"header", db, "-1"}, 2, "Keine gültige Turnier-Nummer: -1"},
        {{"header", db, "0"}, 2, "Keine gültige Turnier-Nummer: 0"},
        {{"header", db, "99999999999999999999"}, 2, "Keine gültige Turnier-Nummer: 99999999999999999999"},
        {{"header", db, "2147483647"}, 1, "Das Turnier mit der Nummer 2147483647 ist nicht vorhanden."},
        {{"tournament-delete", db}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"tournament-delete", db, "1", "1"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"tournament-delete", db, "eins"}, 2, "Keine gültige Turnier-Nummer: eins"},
        {{"tournament-delete", db, "-7"}, 2, "Keine gültige Turnier-Nummer: -7"},
        {{"tournament-delete", db, "1e99"}, 2, "Keine gültige Turnier-Nummer: 1e99"},
        {{"tournament-delete", db, "7"}, 1, "Das Turnier mit der Nummer 7 ist nicht vorhanden."},
        {{"generate"}, 2, "Aufruf: ralivo-cli BEFEHL ..."},
        {{"generate", db}, 2, "--regions, --clubs und --players sind alle anzugeben."},
        {{"generate", db, regionen}, 2, "Zu --regions fehlt der Wert."},
        {{"generate", db, regionen, "x", vereine, "1", spieler, "1"},
         2,
         "Keine gültige Anzahl für --regions: x"},
        {{"generate", db, regionen, "1", vereine, "-1", spieler, "1"},
         2,
         "Keine gültige Anzahl für --clubs: -1"},
        {{"generate", db, regionen, "1", vereine, "1", spieler, "99999999999"},
         2,
         "Keine gültige Anzahl für --players: 99999999999"},
        {{"generate", db, regionen, "2000000", vereine, "1", spieler, "1"},
         2,
         "Anzahl für --regions zu groß (höchstens 1000000): 2000000"},
        {{"generate", db, regionen, "1", vereine, "1", spieler, "1", "--seed", "-3"},
         2,
         "Kein gültiger Startwert für --seed: -3"},
        {{"generate", db, regionen, "1", regionen, "1"}, 2, "Unbekannte oder doppelte Angabe: --regions"},
        {{"generate", db, regionen, "0", vereine, "1", spieler, "0"},
         2,
         "Vereine brauchen mindestens ein Gebiet."},
        {{"generate", db, regionen, "1", vereine, "1000000", spieler, "0"},
         1,
         "Max. Anzahl an ID für Tabelle:verein erreicht!"},
    };
    // All cases share one database file. Only the code-2 cases are checked for unchanged bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QByteArray before = fileBytes(db);
        const Result r = cli(c.args);
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, c.code);
        // Only the first line of stderr is compared, because for code 2 the usage text may follow
        // it.
        EXPECT_EQ(r.err.section('\n', 0, 0), c.message) << r.err.toStdString();
        // Covers the URL case: the password given in the address must never reach stderr.
        EXPECT_FALSE(r.err.contains("secret"));
        EXPECT_EQ(r.out, "");
        if (c.code == 2) {
            EXPECT_TRUE(r.err.contains("Aufruf: ralivo-cli BEFEHL")) << r.err.toStdString();
            EXPECT_EQ(fileBytes(db), before);
        }
    }
}

// Every subcommand that opens a database refuses a file that is not one, names it and leaves
// it (and its folder) as it was.
TEST_F(CliTest, FilesThatAreNotDatabasesAreRefusedUntouched) {
    // Each bad-file kind gets its own folder so the list of files below it can be compared before
    // and after. Any file a command created beside the bad one would change that list.
    for (BadFile kind : allBadFiles()) {
        QTemporaryDir dir;
        const QString path = makeBadFile(dir.path(), kind);
        const QByteArray before = fileBytes(path);
        const QStringList files = filesBelow(dir.path());
        const QStringList commands[] = {
            {"upgrade", path},
            {"tree", path},
            {"header", path, "1"},
            {"tournament-delete", path, "1"},
            {"generate", path, "--regions", "1", "--clubs", "1", "--players", "1"},
            {"systems", path},
            {"system-copy", path, "1"},
            {"round-new", path, "1", "--nr", "5", "--bez", "X"},
            {"match-delete", path, "100101001"},
        };
        for (const QStringList& args : commands) {
            SCOPED_TRACE(std::string(badFileName(kind)) + ": " + args.join(' ').toStdString());
            const Result r = cli(args);
            EXPECT_EQ(r.status, QProcess::NormalExit);
            EXPECT_EQ(r.code, 1);
            // The whole of stderr must be the helper's message for that kind plus a newline, with
            // no usage text.
            EXPECT_EQ(r.err, badFileMessage(path, kind) + '\n');
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(fileBytes(path), before);
            EXPECT_EQ(filesBelow(dir.path()), files);
        }
    }
}
