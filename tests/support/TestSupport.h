#pragma once

#include "core/AppPaths.h"
#include "db/Db.h"
#include "support/ScriptPrompt.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ralivo::test {

QString templatePath();
QString binDir();

// A program folder "prog/" with the template (and a certificate layout) beside it and a
// per-user folder "user/qz50/" (not created), both inside root.
AppPaths installedProgram(const QTemporaryDir& root);
// Every file and folder below root, sorted: to show that nothing was touched.
QStringList filesBelow(const QString& root);

// One run of ralivo-cli to its end: the exit code (-1 when it crashed or hung), stdout and
// stderr.
struct CliLauf {
    int code = -1;
    QString out;
    QString err;
};
CliLauf ralivoCli(const QStringList& args);

// The PostgreSQL server of the test run, or empty when none was given.
QString pgUrl();

// A fresh database for one test: a copy of the template in a temporary folder, or a
// schema of its own on the test server. Dropped again at the end.
class TestDatabase {
  public:
    enum class Backend { Sqlite, Postgres };
    explicit TestDatabase(Backend backend, bool legacy = false);
    ~TestDatabase();

    Db& db() { return m_db; }
    // Descriptor other processes can open (same file or same schema).
    DbDescriptor descriptor() const { return m_descriptor; }
    QString url() const; // for ralivo-cli: file path or postgresql:// URL with schema
    QString dir() const { return m_dir.path(); }

  private:
    Backend m_backend;
    QTemporaryDir m_dir;
    DbDescriptor m_descriptor;
    QString m_schema;
    Db m_db;
};

// Runs a test body on SQLite and, when a server is given, on PostgreSQL.
class BackendTest : public ::testing::TestWithParam<TestDatabase::Backend> {
  protected:
    void SetUp() override;
    void TearDown() override;
    Db& db() { return m_database->db(); }
    TestDatabase& database() { return *m_database; }
    bool isPg() const { return GetParam() == TestDatabase::Backend::Postgres; }

    // Watches db(): a message while a transaction is open fails the test.
    ScriptPrompt prompt;

  private:
    std::unique_ptr<TestDatabase> m_database;
};

std::string backendName(const ::testing::TestParamInfo<TestDatabase::Backend>& info);

#define RALIVO_BACKENDS(Fixture)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture,                                                              \
                             ::testing::Values(::ralivo::test::TestDatabase::Backend::Sqlite,                \
                                               ::ralivo::test::TestDatabase::Backend::Postgres),             \
                             ::ralivo::test::backendName)

// The refusal of a malformed amount, as the services word it.
inline QString betragFalsch(const QString& feld, const QString& text) {
    return "Ungültiger Betrag für " + feld + ": " + text +
           " (erlaubt 0,00 bis 99999,99 mit höchstens zwei Nachkommastellen)";
}

} // namespace ralivo::test
