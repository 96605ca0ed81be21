#include "app/Startup.h"
#include "core/Settings.h"
#include "db/Dialect.h"
#include "support/BadFiles.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        paths = installedProgram(tmp);
        settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
        prompt.watch(db);
    }
    QStringList allFiles() const { return filesBelow(tmp.path()); }
    Startup startup() { return Startup(paths, *settings, prompt); }

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    ScriptPrompt prompt;
    Db db;
};

} // namespace

TEST_F(StartupTest, FirstStartCopiesTemplateAndOpensWithoutQuestion) {
    Startup s = startup();
    s.ensureUserFolder();
    EXPECT_TRUE(QFile::exists(paths.defaultDb()));
    EXPECT_EQ(s.DBConnect(db), Startup::Outcome::Connected);
    EXPECT_TRUE(prompt.empty());
    EXPECT_EQ(s.dbpath(), paths.defaultDb());
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(db.dialect().tableExists(db, "turniere"));
}

TEST_F(StartupTest, BlankOrNoRegisteredPathMeansTheDefault) {
    for (const QString& reg : {QStringLiteral("no"), QStringLiteral("   "), QString()}) {
        settings->setDbpath(reg);
        EXPECT_EQ(startup().registeredPath(), paths.defaultDb()) << reg.toStdString();
    }
    settings->setDbpath("/x/y.sqlite");
    EXPECT_EQ(startup().registeredPath(), "/x/y.sqlite");
}

TEST_F(StartupTest, MissingDatabaseCancelTouchesNoFile) {
    QDir().mkpath(paths.databaseDir()); // user folder exists, database does not
    const QStringList before = allFiles();
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_EQ(startup().DBConnect(db), Startup::Outcome::Abort);
    ASSERT_EQ(prompt.log().size(), 1u);
    EXPECT_EQ(prompt.lastText(),
              "Es ist keine Turnier-Datenbank im Verzeichnis \r\n\r\n" + paths.defaultDb() +
                  "\r\n\r\nvorhanden. Soll eine neue Datenbank (JA) erstellt oder eine vorhandene "
                  "Turnier-Datenbank ausgewählt (NEIN) werden?");
    EXPECT_EQ(allFiles(), before);
    EXPECT_FALSE(db.isOpen());
}

TEST_F(StartupTest, MissingDatabaseYesCreatesFromTemplateAndRegistersIt) {
    QDir().mkpath(paths.databaseDir());
    const QString chosen = tmp.filePath("elsewhere/turnier.sqlite");
    QDir().mkpath(tmp.filePath("elsewhere"));
    prompt.answer(Prompt::Answer::Yes);
    prompt.answerFile(chosen);
    Startup s = startup();
    EXPECT_EQ(s.DBConnect(db), Startup::Outcome::Connected);
    EXPECT_EQ(s.dbpath(), chosen);
    EXPECT_EQ(settings->dbpath(), chosen);
    EXPECT_TRUE(QFile::exists(tmp.filePath("elsewhere/qz_urk.xml")));
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM ktyp"), 2);
}

TEST_F(StartupTest, MissingDatabaseYesButCancelledOrNoTemplateEnds) {
    QDir().mkpath(paths.databaseDir());
    prompt.answer(Prompt::Answer::Yes); // save dialog cancelled
    EXPECT_EQ(startup().DBConnect(db), Startup::Outcome::Abort);

    QFile::remove(paths.templateDb());
    prompt.answer(Prompt::Answer::Yes);
    prompt.answerFile(tmp.filePath("neu.sqlite"));
    EXPECT_EQ(startup().DBConnect(db), Startup::Outcome::Abort);
    EXPECT_FALSE(QFile::exists(tmp.filePath("neu.sqlite")));
    EXPECT_EQ(settings->dbpath(), "no");
}

TEST_F(StartupTest, MissingDatabaseNoOpensTheChosenFile) {
    QDir().mkpath(paths.databaseDir());
    const QString other = tmp.filePath("other.sqlite");
    ASSERT_TRUE(QFile::copy(templatePath(), other));
    prompt.answer(Prompt::Answer::No);
    prompt.answerFile(other);
    Startup s = startup();
    EXPECT_EQ(s.DBConnect(db), Startup::Outcome::Connected);
    EXPECT_EQ(s.dbpath(), other);

    settings->setDbpath(tmp.filePath("gone.sqlite"));
    prompt.answer(Prompt::Answer::No); // file dialog cancelled
    EXPECT_EQ(startup().DBConnect(db), Startup::Outcome::Abort);
}

TEST_F(StartupTest, UnwritableFolderGivesTheMessageAndEnds) {
    // /proc takes no new files, not even from root.
    settings->setDbpath("/proc/version");
    EXPECT_EQ(startup().DBConnect(db), Startup::Outcome::Abort);
    EXPECT_EQ(prompt.lastText(),
              "Bitte überprüfen Sie, ob Sie schreibende Rechte im Verzeichnis \r\n\r\n/proc/version"
              "\r\n\r\nhaben. Diese sind unbedingt notwendig zum Betrieb der Anwendung!");
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(Startup::IsDirWritable(tmp.path()));
    EXPECT_FALSE(QFile::exists(tmp.filePath("qzdummy.dat")));
}

// A registered file that is not a database of the program: its message, the start ends, and
// neither the file nor its folder changed.
TEST_F(StartupTest, FileThatIsNotADatabaseEndsTheStartUntouched) {
    for (BadFile kind : allBadFiles()) {
        SCOPED_TRACE(badFileName(kind));
        QTemporaryDir dir;
        const QString path = makeBadFile(dir.path(), kind);
        const QByteArray before = fileBytes(path);
        const QStringList files = filesBelow(dir.path());
        settings->setDbpath(path);
        ScriptPrompt p;
        Startup s(paths, *settings, p);
        Db d;
        EXPECT_EQ(s.DBConnect(d), Startup::Outcome::Abort);
        ASSERT_EQ(p.log().size(), 1u);
        EXPECT_EQ(p.log()[0].kind, "error");
        EXPECT_EQ(p.lastText(), badFileMessage(path, kind));
        EXPECT_FALSE(d.isOpen());
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(filesBelow(dir.path()), files);
    }
}

TEST_F(StartupTest, PostgresPathOpensWithoutQuestion) {
    if (pgUrl().isEmpty())
        GTEST_SKIP() << "RALIVO_TEST_PG not set";
    TestDatabase pg(TestDatabase::Backend::Postgres);
    settings->setDbpath(pg.url());
    Startup s = startup();
    ASSERT_EQ(s.DBConnect(db), Startup::Outcome::Connected) << prompt.texts().join('|').toStdString();
    EXPECT_TRUE(prompt.empty());
    EXPECT_EQ(s.dbpath(), pg.url());
    EXPECT_TRUE(db.isPostgres());
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM ktyp"), 2);
}

// A password written into a postgresql:// path (by hand, or kept by an older version) is
// dropped from the settings at the next start and shows up in no message and no log line.
TEST_F(StartupTest, PasswordOfAPostgresPathIsNeitherShownNorStoredNorLogged) {
    LogCapture log;
    settings->setValue("dbpath", "postgresql://turnier:secret@127.0.0.1:1/ralivo");
    settings->sync();
    Startup s = startup();
    EXPECT_EQ(s.DBConnect(db), Startup::Outcome::Abort); // nobody listens on port 1
    const QString ohne = "postgresql://turnier@127.0.0.1:1/ralivo";
    EXPECT_EQ(s.dbpath(), ohne);
    EXPECT_EQ(settings->dbpath(), ohne);
    QFile ini(tmp.filePath("settings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("secret"));
    ASSERT_EQ(prompt.log().size(), 1u);
    EXPECT_TRUE(
        prompt.lastText().startsWith("Die Turnier-Datenbank „" + ohne + "“ kann nicht geöffnet werden:\n"))
        << prompt.lastText().toStdString();
    EXPECT_FALSE(prompt.lastText().contains("secret"));
    EXPECT_TRUE(log.all().contains(ohne)) << log.all().toStdString(); // the failed connection is logged
    EXPECT_FALSE(log.all().contains("secret"));

    const std::pair<QString, QString> stored[] = {
        {"postgresql://a:geheim@h:5433/db", "postgresql://a@h:5433/db"},
        {"POSTGRES://a:ge/h@im@h/db?schema=s", "POSTGRES://a@h/db?schema=s"},
        {"postgresql://a@h:5433/db", "postgresql://a@h:5433/db"},
        {"postgresql://h:5433/db", "postgresql://h:5433/db"},
        {"postgresql://a:geheim@", "postgresql://a@"},
        {"/daten/a:b@c.sqlite", "/daten/a:b@c.sqlite"},
    };
    for (const auto& [typed, kept] : stored) {
        settings->setDbpath(typed);
        EXPECT_EQ(settings->dbpath(), kept) << typed.toStdString();
    }
}

TEST_F(StartupTest, VersionText) {
    EXPECT_EQ(paths.versionText(), "4.0");
    QFile ini(paths.programDir + "rlv50.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Rlv50]\nanders=1\n");
    ini.close();
    EXPECT_EQ(paths.versionText(), "4.000");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Rlv50]\nversion=5.0.1\n");
    ini.close();
    EXPECT_EQ(paths.versionText(), "5.0.1");
}
