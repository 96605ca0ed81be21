#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Generator.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <set>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class GeneratorTest : public BackendTest {
  protected:
    std::optional<GeneratorErgebnis> erzeugen(int gebiete, int vereine, int spieler, quint32 seed = 5) {
        return Generator(db(), prompt).erzeugen({gebiete, vereine, spieler, seed});
    }
    int anzahl(const char* tabelle) { return db().count(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle); }
};
RALIVO_BACKENDS(GeneratorTest);

// Every generated row, for comparing two runs.
QStringList inhalt(Db& db) {
    QStringList out;
    const char* const abfragen[] = {
        "SELECT g_id, gebiet, abkz, gu_id FROM gebiet ORDER BY g_id",
        "SELECT v_id, vnr, verein, verein_lg, g_id, n_id, rg_id FROM verein ORDER BY v_id",
        "SELECT n_id, name, vorname, strasse, plz, ort, telpr, handy, email, bank, blz, konto FROM name "
        "ORDER BY n_id",
        "SELECT sl_id, name, vorname, gebdatum, spielnr, cl_intnr, qttr, ges_id, v_id FROM spieler ORDER BY "
        "sl_id",
    };
    for (const char* sql : abfragen) {
        Query q = db.prepare(sql);
        q.exec();
        while (q.next()) {
            QStringList zeile;
            for (int i = 0; i < q.raw().record().count(); ++i)
                zeile << q.toString(i);
            out << zeile.join('|');
        }
    }
    return out;
}

} // namespace

TEST_P(GeneratorTest, PopulationFollowsTheRulesOfTheCentralData) {
    const auto e = erzeugen(25, 40, 3000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->gebiete, 25);
    EXPECT_EQ(e->vereine, 40);
    EXPECT_EQ(e->spieler, 3000);
    EXPECT_EQ(anzahl("gebiet"), 25);
    EXPECT_EQ(anzahl("verein"), 40);
    EXPECT_EQ(anzahl("spieler"), 3000);
    EXPECT_EQ(anzahl("name"), e->anschriften);
    EXPECT_GT(e->anschriften, 40);

    // Region 1 on top, several levels, every club below it and listed on the root.
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE g_id = 1"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM gebiet WHERE gu_id = 0"), 1);
    Gebiete g(db(), prompt);
    const GebietKnoten baum = g.GebietInit();
    int ebenen = 0; // below the root, along the last children
    for (const GebietKnoten* k = &baum; !k->kinder.empty(); k = &k->kinder.back())
        ++ebenen;
    EXPECT_GE(ebenen, 3);
    EXPECT_EQ(Vereine(db(), prompt).SQLcode(g.gidwert(1)).size(), 40u);
    EXPECT_EQ(
        db().count("SELECT COUNT(*) FROM (SELECT gebiet FROM gebiet GROUP BY gebiet HAVING COUNT(*) > 1) x"),
        0);

    // Contact address for every club, invoice address for some; both exist.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM verein v INNER JOIN name n ON n.n_id = v.n_id"), 40);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM verein v INNER JOIN name n ON n.n_id = v.rg_id"),
              db().count("SELECT COUNT(*) FROM verein WHERE rg_id > 0"));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM (SELECT g_id, verein FROM verein GROUP BY g_id, verein "
                         "HAVING COUNT(*) > 1) x"),
              0);

    // Players: in existing clubs, no duplicates inside a club, valid values.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM spieler s INNER JOIN verein v ON v.v_id = s.v_id"), 3000);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM (SELECT v_id, name, vorname, gebdatum FROM spieler "
                         "GROUP BY v_id, name, vorname, gebdatum HAVING COUNT(*) > 1) x"),
              0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM spieler WHERE ges_id NOT IN (0, 1)"), 0);
    EXPECT_GT(db().count("SELECT COUNT(*) FROM spieler WHERE ges_id = 1"), 0);
    Query q = db().prepare("SELECT qttr, gebdatum, name, vorname FROM spieler");
    q.exec();
    QString fremd;
    while (q.next()) {
        bool ok = false;
        const int qttr = q.toString(0).toInt(&ok);
        const QString datum = q.toString(1);
        if (!ok || qttr < 600 || qttr > 2400 || !QDate::fromString(datum, "dd.MM.yyyy").isValid() ||
            q.toString(2).isEmpty() || q.toString(3).isEmpty())
            fremd = q.toString(0) + " " + datum;
    }
    EXPECT_EQ(fremd, "");
}

TEST_P(GeneratorTest, SameSeedSameDataOtherSeedOtherData) {
    ASSERT_TRUE(erzeugen(6, 10, 200, 42));
    const QStringList erste = inhalt(db());
    db().exec("DELETE FROM spieler");
    db().exec("DELETE FROM verein");
    db().exec("DELETE FROM name");
    db().exec("DELETE FROM gebiet");
    ASSERT_TRUE(erzeugen(6, 10, 200, 42));
    EXPECT_EQ(inhalt(db()), erste);
    db().exec("DELETE FROM spieler");
    db().exec("DELETE FROM verein");
    db().exec("DELETE FROM name");
    db().exec("DELETE FROM gebiet");
    ASSERT_TRUE(erzeugen(6, 10, 200, 43));
    EXPECT_NE(inhalt(db()), erste);
}

TEST_P(GeneratorTest, KeysContinueAfterExistingRowsAndTheTopHangsBelowRegion1) {
    zentral::regionen(db());
    zentral::anschrift(db(), 70, "Alt", "Anna", "Bonn");
    zentral::verein(db(), 30, "1", "Alt", 2, 70);
    zentral::spieler(db(), 500, 30, "Alt", "Anna", "01.01.1970");
    ASSERT_TRUE(erzeugen(3, 4, 50));
    EXPECT_EQ(db().count("SELECT MIN(g_id) FROM gebiet WHERE g_id > 5"), 6);
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE g_id = 6"), 1);
    EXPECT_EQ(db().count("SELECT MIN(v_id) FROM verein WHERE v_id > 30"), 31);
    EXPECT_EQ(db().count("SELECT MIN(n_id) FROM name WHERE n_id > 70"), 71);
    EXPECT_EQ(db().count("SELECT MIN(sl_id) FROM spieler WHERE sl_id > 500"), 501);
    EXPECT_EQ(db().count("SELECT MAX(sl_id) FROM spieler"), 550);
    EXPECT_EQ(anzahl("gebiet"), 8);
}

TEST_P(GeneratorTest, AFullTableWritesNothing) {
    zentral::regionen(db());
    zentral::verein(db(), 9990, "1", "Fast voll", 2);
    EXPECT_FALSE(erzeugen(2, 10, 5));
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:verein erreicht!");
    EXPECT_EQ(anzahl("gebiet"), 5);
    EXPECT_EQ(anzahl("verein"), 1);
    EXPECT_EQ(anzahl("spieler"), 0);
    EXPECT_TRUE(erzeugen(2, 9, 5));
    EXPECT_EQ(anzahl("verein"), 10);
}

// ralivo-cli: summary on stderr, nothing on stdout; wrong arguments print the usage.
TEST(GeneratorCli, GenerateSubcommand) {
    QTemporaryDir tmp;
    const QString db = tmp.filePath("g.sqlite");
    ASSERT_TRUE(QFile::copy(templatePath(), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    auto run = [&](const QStringList& args, QString& out, QString& err) {
        QProcess p;
        p.start(binDir() + "/ralivo-cli", args);
        p.waitForFinished(60000);
        out = QString::fromUtf8(p.readAllStandardOutput());
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString out, err;
    EXPECT_EQ(
        run({"generate", db, "--regions", "4", "--clubs", "6", "--players", "80", "--seed", "3"}, out, err),
        0);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(err.startsWith("Stammdaten erzeugt: 4 Gebiete, 6 Vereine, ")) << err.toStdString();
    EXPECT_TRUE(err.contains(", 80 Spieler in ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
    {
        Db d;
        d.open(DbDescriptor::sqlite(db));
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM spieler"), 80);
    }
    const QStringList falsch[] = {
        {"generate", db},
        {"generate", db, "--regions", "4", "--clubs", "6"},
        {"generate", db, "--regions", "x", "--clubs", "6", "--players", "1"},
        {"generate", db, "--regions", "-1", "--clubs", "6", "--players", "1"},
        {"generate", db, "--regions", "0", "--clubs", "6", "--players", "1"},
        {"generate", db, "--regions", "1", "--clubs", "0", "--players", "1"},
        {"generate", db, "--regions", "1", "--clubs", "1", "--players", "1", "--seed"},
        {"generate", db, "--regions", "1", "--clubs", "1", "--players", "1", "--farben", "3"},
    };
    for (const QStringList& a : falsch) {
        EXPECT_EQ(run(a, out, err), 2) << a.join(' ').toStdString();
        EXPECT_TRUE(err.contains("Aufruf: ralivo-cli")) << err.toStdString();
    }
}

TEST_P(GeneratorTest, PlayerSearchFindsEveryMuellerAcrossTheClubs) {
    ASSERT_TRUE(erzeugen(10, 40, 800));
    // Every player whose name or first name holds "müller", counted without SQL.
    std::set<int> erwartet;
    std::set<int> vereine;
    Query q = db().prepare("SELECT sl_id, v_id, name, vorname FROM spieler");
    q.exec();
    while (q.next())
        if (q.toString(2).contains("müller", Qt::CaseInsensitive) ||
            q.toString(3).contains("müller", Qt::CaseInsensitive)) {
            erwartet.insert(q.toInt(0));
            vereine.insert(q.toInt(1));
        }
    ASSERT_GT(vereine.size(), 1u) << "the generated names hold Müllers in several clubs";
    Spieler s(db(), prompt);
    std::set<int> gefunden;
    for (const SpielerTreffer& t : s.suche("Müller", 1000))
        gefunden.insert(t.sl_id);
    EXPECT_EQ(gefunden, erwartet);
    EXPECT_EQ(s.suche("müller", 5).size(), std::min<size_t>(5, erwartet.size()));
}

TEST_P(GeneratorTest, PlayerSearchShowsTheFirstHitsByNameHoweverManyMatch) {
    // More players than the search reads by the name index first, so that dense texts take
    // that way and sparse ones the full one; both must pick the same players.
    ASSERT_TRUE(erzeugen(10, 40, 5000));
    std::vector<std::tuple<int, QString, QString, QString>> alle;
    Query q = db().prepare("SELECT sl_id, name, vorname, spielnr FROM spieler ORDER BY name, vorname, sl_id");
    q.exec();
    while (q.next())
        alle.emplace_back(q.toInt(0), q.toString(1), q.toString(2), q.toString(3));
    Spieler s(db(), prompt);
    for (const char* text : {"e", "M", "an", "z", "sch", "xq"})
        for (const int grenze : {1, 50, 201}) {
            std::set<int> erwartet;
            for (const auto& [id, name, vorname, nr] : alle)
                if (static_cast<int>(erwartet.size()) < grenze &&
                    (name.contains(text, Qt::CaseInsensitive) ||
                     vorname.contains(text, Qt::CaseInsensitive) || nr.contains(text, Qt::CaseInsensitive)))
                    erwartet.insert(id);
            std::set<int> gefunden;
            for (const SpielerTreffer& t : s.suche(text, grenze))
                gefunden.insert(t.sl_id);
            EXPECT_EQ(gefunden, erwartet) << text << " " << grenze;
        }
}
