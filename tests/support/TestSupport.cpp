/*
 * Helpers shared by the tests: they build a throwaway program folder from the database template,
 * list a directory tree, run the command-line binary and give each test a database of its own.
 * TestDatabase either copies the template file into its temporary folder or, for PostgreSQL,
 * creates a randomly named schema on the server given in RALIVO_TEST_PG, builds tables and
 * reference data inside it, and drops it again in its destructor. BackendTest creates one
 * TestDatabase per parameter in SetUp and attaches the prompt watcher to it. TearDown detaches the
 * watcher before releasing the database, reversing that order.
 */
#include "support/TestSupport.h"

#include "centraldata/Standardsysteme.h"
#include "db/Template.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUuid>

namespace ralivo::test {

QString templatePath() {
    // The template location and the binary folder are compile-time macros, so the tests find them
    // without any runtime setting.
    return QStringLiteral(RALIVO_TEMPLATE);
}
QString binDir() {
    return QStringLiteral(RALIVO_BIN_DIR);
}
AppPaths installedProgram(const QTemporaryDir& root) {
    // mkpath creates "prog" and "prog/NeuDB" in one call; QFile::copy neither creates folders nor
    // overwrites an existing target, so the folder must exist first.
    QDir(root.path()).mkpath(QStringLiteral("prog/NeuDB"));
    if (!QFile::copy(templatePath(), root.filePath(QStringLiteral("prog/NeuDB/neu_rlv40db.sqlite"))))
        throw std::runtime_error("template missing");
    QFile urk(root.filePath(QStringLiteral("prog/NeuDB/qz_urk.xml")));
    // A failed open is not reported; only the template copy is mandatory and throws.
    if (urk.open(QIODevice::WriteOnly))
        urk.write("<Ralivo/>");
    // The per-user path is passed on but not created here.
    return AppPaths::at(root.filePath(QStringLiteral("prog")), root.filePath(QStringLiteral("user/qz50")));
}

QStringList filesBelow(const QString& root) {
    QStringList out;
    // Folders are listed as well, so an added empty directory also changes the result.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // QDirIterator order depends on the file system; sorting lets two snapshots be compared with
    // plain equality.
    out.sort();
    return out;
}

QString pgUrl() {
    // Empty when the variable is unset; BackendTest::SetUp relies on that to skip the PostgreSQL
    // cases.
    return qEnvironmentVariable("RALIVO_TEST_PG");
}

TestDatabase::TestDatabase(Backend backend, bool legacy) : m_backend(backend) {
    if (backend == Backend::Sqlite) {
        const QString path = m_dir.filePath(QStringLiteral("rlv40db.sqlite"));
        // With legacy, the schema and reference data are built from code instead of copying the
        // template file.
        if (legacy) {
            Db tmp;
            tmp.open(DbDescriptor::sqlite(path));
            Template::createSchema(tmp, true);
            Template::fillReferenceData(tmp, &Standardsysteme::anlegen);
        } else if (!QFile::copy(templatePath(), path)) {
            throw std::runtime_error("template missing: " + templatePath().toStdString());
        }
        // Both SQLite branches end here, so m_db always opens the file at path.
        m_descriptor = DbDescriptor::sqlite(path);
        m_db.open(m_descriptor);
        return;
    }
    // The parse result is checked before anything is created on the server, so a bad URL leaves
    // nothing behind.
    auto d = DbDescriptor::parse(pgUrl());
    if (!d)
        throw std::runtime_error("RALIVO_TEST_PG is not a postgresql:// URL");
    // The name is "t_" plus the first 16 hex digits of a new UUID, so parallel runs on one server
    // get separate schemas and the name needs no quoting in the SQL below.
    m_schema = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    {
        // The admin connection lives only in this block and is closed before m_db opens inside the
        // new schema.
        Db admin;
        admin.open(*d);
        admin.exec(QStringLiteral("CREATE SCHEMA ") + m_schema);
    }
    // Setting the schema on the descriptor makes m_db and any process given descriptor() or url()
    // work inside the new schema only.
    d->schema = m_schema;
    m_descriptor = *d;
    m_db.open(m_descriptor);
    // On PostgreSQL the schema is always built from code, with legacy passed through.
    Template::createSchema(m_db, legacy);
    Template::fillReferenceData(m_db, &Standardsysteme::anlegen);
}

TestDatabase::~TestDatabase() {
    // The test's own connection is closed first, so it cannot hold up the DROP below.
    m_db.close();
    // m_schema is only set on the PostgreSQL path; SQLite files go away with m_dir.
    if (!m_schema.isEmpty()) {
        // Errors are swallowed because an exception leaving a destructor would end the test run; a
        // leftover schema only stays on the server.
        try {
            auto d = DbDescriptor::parse(pgUrl());
            Db admin;
            admin.open(*d);
            admin.exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
        } catch (...) {
        }
    }
}

QString TestDatabase::url() const {
    if (m_backend == Backend::Sqlite)
        return m_descriptor.path;
    return m_descriptor.display();
}

void BackendTest::SetUp() {
    // GTEST_SKIP returns from SetUp, so no database is created and m_database stays null.
    if (GetParam() == TestDatabase::Backend::Postgres && pgUrl().isEmpty())
        GTEST_SKIP() << "RALIVO_TEST_PG not set";
    // legacy defaults to false here, so SQLite tests start from a copy of the template.
    m_database = std::make_unique<TestDatabase>(GetParam());
    prompt.watch(m_database->db());
}

void BackendTest::TearDown() {
    prompt.unwatch();
    m_database.reset();
}

std::string backendName(const ::testing::TestParamInfo<TestDatabase::Backend>& info) {
    // The result becomes the suffix of each parameterised test name, for example
    // "Backends/AnmeldungenTest.X/Sqlite".
    return info.param == TestDatabase::Backend::Sqlite ? "Sqlite" : "Postgres";
}

CliLauf ralivoCli(const QStringList& args) {
    QProcess p;
    p.start(binDir() + QStringLiteral("/ralivo-cli"), args);
    CliLauf r;
    // Waits at most 60000 ms; on timeout or a crash r keeps code -1 and empty texts.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    // Both streams are read only after the process has finished, so the full output is collected
    // at once.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace ralivo::test
