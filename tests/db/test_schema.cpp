/*
 * Checks the database schema on each backend that RALIVO_BACKENDS sets up: every table and column
 * the program uses, the rows of the reference tables, column defaults, the summing of decimal
 * texts and the storage of user text as typed. The CliNewdb tests run ralivo-cli newdb as a
 * separate process and check the result with the same expectFullSchema. They then expect a second
 * run on the same target to exit with code 1. The PostgreSQL case needs RALIVO_TEST_PG and works
 * in a schema created and dropped by an admin connection.
 */
#include "db/Dialect.h"
#include "db/Template.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Every table and column the program reads or writes, written out independently of
// the schema source so that a column dropped there is noticed here.
const std::vector<std::pair<const char*, const char*>> kExpected = {
    {"gebiet", "g_id gebiet abkz gu_id"},
    {"verein", "v_id vnr verein verein_lg g_id n_id rg_id"},
    {"name", "n_id name vorname strasse plz ort telpr teldi handy fax faxdi email bank blz konto"},
    {"spieler", "sl_id name vorname gebdatum spielnr cl_intnr qttr ges_id v_id turlz"},
    {"gtyp", "ges_id geschlecht"},
    {"zd_halle", "ha_id n_id ha_lokal1 ha_lokal2"},
    {"zd_hallenaufbau", "hab_id ha_id hab_bez ha_x ha_y ha_url"},
    {"zd_tische", "ts_id hab_id ti_nr ti_x ti_y ti_hq ti_sperre ti_srz ti_srz_user ti_srz_status"},
    {"sy_systeme", "sy_id sy_bez sy_gr sy_typ frl_id"},
    {"sy_freilose_typ", "frl_id frl_bez"},
    {"sy_freilose", "frl_id fr_nr fr_sort"},
    {"sy_runden", "rd_id sy_id rd_nr rd_bez"},
    {"sy_spiel", "sp_id rd_id sp_idgv1 sp_idgv2 gv1 gv2 platz"},
    {"sy_visuell", "sv_id sp_id page page2 row column len rand sieger hq"},
    {"vg_turnier", "vg_id vg_bez vg_typ"},
    {"vg_klasse", "vg_klid vg_id klasse stufe"},
    {"vg_punktwert", "vg_stid vg_klid1 vg_klid2 vg_wert"},
    {"turniere",
     "t_id tur_bez stgmax wkz ng v_id cl_tournament tn_abtisch tn_beginntisch tn_srz tn_spieldauer "
     "tn_jobclear tn_mkl tn_steuerung"},
    {"klassen", "kl_id t_id kl_bez vg_id"},
    {"konkurrenz",
     "kn_id kl_id kn_bez kn_abkz stg typ startdatetime cl_agegroup geschlecht b_stichtag e_stichtag "
     "b_ttr e_ttr klstat"},
    {"ktyp", "knz_id konku"},
    {"kriterium", "kr_id t_id kr_bez stufe"},
    {"tk_turnierhallen", "th_id t_id hab_id ra_x ra_y"},
    {"anmeldung", "am_id t_id v_id sl_id stnr qttr anwesend nachmeld zdg_id start"},
    {"amklasse", "amk_id am_id kn_id am_id2 amd_id vg_klid rech_id fstat"},
    {"amkriterium", "amr_id am_id stufe kr_wert"},
    {"zd_gebiete", "zdg_id zd_gebiet"},
    {"amdoppel", "amd_id kn_id am_id1 am_id2 vg_klid dqttr"},
    {"am_sr", "sr_id t_id n_id status srti srkn erg_id"},
    {"ambuchung", "rech_id sollsum istsum rabatt gebuehr rechdatum buchdatum status typ info"},
    {"rechklasse", "v_id user_id am_id kn_id list_id list_knid status"},
    {"rechdaten", "rech_id user_id v_id spieler klassen stg ng rechdatum t_id am_id"},
    {"al_conf",
     "al_id kn_id al_bez alanz sy_typ altyp al_anw al_freigabe al_betrieb turopt tiopt sropt kohoehe "
     "kobr kosicht sglopt sglep sgldp srzopt srzdr gse"},
    {"al_systemfeld", "syf_id al_id grnr granz sy_id ab_platz"},
    {"al_starterfeld", "stf_id syf_id posnr amkd_id sperre auswahl grnr platz"},
    {"sb_ergebnisse",
     "erg_id syf_id sp_id sp1 sp2 ts_idplan ts_id spielzeit spielbeginn spieldauer sr_id sr_typ "
     "status user_id speak sg sv s1 s2 s3 s4 s5 s6 s7 gsp vsp gse simulation vg_wert"},
    {"sb_tischbelegung", "ts_id erg_id syf_id kn_id typ amid11 amid12 amid21 amid22 spn1 spn2"},
    {"sb_srpool", "srp_id am_id syf_id kn_id erg_id status"},
    {"sb_jobsteuerung", "job_id user_id ip aktion_id erg_id t_id status angelegt start ausgefuehrt satzerg"},
    {"sb_spielsteuerung",
     "tst_id t_id al_id syf_id rd_id erg_id ts_id sort aktiv utst_id utst_fertig spielzeit"},
    {"sb_optionen", "al_id opttyp ts_id kn_id sr_id"},
    {"sb_tabellen",
     "tb_id syf_id al_id platz sort sperre starter verein gebiet stnr bg bv gw tg tv vl sg sv bhz fbhz"},
    {"qz_user", "user_id ip status aktturnier tcp_port tcp_server"},
};

// Names are lowercased, so a backend that reports columns in another case still matches the
// lowercase names in kExpected.
QStringList columnNames(Db& db, const QString& table) {
    QStringList out;
    for (const ColumnInfo& c : db.dialect().columns(db, table))
        out << c.name.toLower();
    return out;
}

// Every reference table with all its rows, as "key|text" in key order.
void expectReferenceRows(Db& db) {
    const std::pair<const char*, QStringList> tables[] = {
        {"SELECT ges_id, geschlecht FROM gtyp ORDER BY ges_id", {"0|männlich", "1|weiblich"}},
        {"SELECT knz_id, konku FROM ktyp ORDER BY knz_id", {"1|Einzel", "2|Doppel/Mixed"}},
    };
    for (const auto& [sql, want] : tables) {
        Query q = db.prepare(QString::fromUtf8(sql));
        q.exec();
        QStringList have;
        while (q.next())
            have << q.toString(0) + '|' + q.toString(1);
        // The rows are compared as joined strings, so a failure prints both full lists side by
        // side.
        EXPECT_EQ(have.join(", ").toStdString(), want.join(", ").toStdString()) << sql;
    }
}

void expectFullSchema(Db& db) {
    for (const auto& [table, cols] : kExpected) {
        const QStringList have = columnNames(db, QString::fromLatin1(table));
        const QStringList want = QString::fromLatin1(cols).split(QLatin1Char(' '));
        // The count is checked besides each name, so an extra column that kExpected doesn't list
        // also fails.
        EXPECT_EQ(have.size(), want.size()) << table;
        for (const QString& c : want)
            EXPECT_TRUE(have.contains(c)) << table << "." << c.toStdString();
    }
    expectReferenceRows(db);
}

class SchemaTest : public BackendTest {};
RALIVO_BACKENDS(SchemaTest);

} // namespace

TEST_P(SchemaTest, NewDatabaseHasEveryTableColumnAndReferenceRow) {
    expectFullSchema(db());
}

TEST_P(SchemaTest, KeysAreUniqueAndUnwrittenColumnsReadAsNone) {
    db().exec("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id, sp1, sp2) VALUES (1, 2, 3, 4, 5)");
    // The second insert reuses erg_id 1 and must throw, which shows the key is unique.
    EXPECT_THROW(db().exec("INSERT INTO sb_ergebnisse (erg_id) VALUES (1)"), DbError);
    Query q =
        db().prepare("SELECT status, sg, s1, spielbeginn, simulation FROM sb_ergebnisse WHERE erg_id = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    // Columns left unwritten read as 0 for status and sg, s1 is not NULL, and spielbeginn reads as
    // an empty string. Further down, ab_platz starts at 1 and tn_jobclear at 30.
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_FALSE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toString(), QString());
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    EXPECT_EQ(db().scalar("SELECT ab_platz FROM al_systemfeld").toInt(), 1);
    db().exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'x')");
    EXPECT_EQ(db().scalar("SELECT tn_jobclear FROM turniere").toInt(), 30);
}

TEST_P(SchemaTest, DecimalTextsSumAsNumbers) {
    // Amounts are stored as comma texts. decimalToNumber gives this backend's SQL expression that
    // turns them into numbers, and the empty text adds nothing: 12.50 + 7.25 + 3 = 22.75.
    for (auto [id, stg] : {std::pair{1, "12,50"}, {2, "7,25"}, {3, ""}, {4, "3"}})
        db().exec("INSERT INTO konkurrenz (kn_id, stg) VALUES (:id, :s)", {{":id", id}, {":s", stg}});
    const double sum =
        db().scalar("SELECT SUM(" + db().dialect().decimalToNumber("stg") + ") FROM konkurrenz").toDouble();
    EXPECT_DOUBLE_EQ(sum, 22.75);
}

TEST_P(SchemaTest, UserTextIsStoredAsTyped) {
    // Bound as a parameter, the quotes, semicolons and comment marks come back unchanged.
    const QString tricky = QStringLiteral("O'Neill'; DROP TABLE gebiet; --");
    db().exec("INSERT INTO gebiet (g_id, gebiet) VALUES (1, :g)", {{":g", tricky}});
    EXPECT_EQ(db().scalar("SELECT gebiet FROM gebiet WHERE g_id = 1").toString(), tricky);
}

TEST(CliNewdb, SqliteFileFromTemplateAndRefusesToOverwrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.sqlite");
    QProcess p;
    // The child gets 30 seconds. Exit code 0 means the database was created, and its stderr is
    // printed on failure.
    p.start(binDir() + "/ralivo-cli", {"newdb", path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    {
        Db db;
        db.open(DbDescriptor::sqlite(path));
        expectFullSchema(db);
    }
    // A second run on the now existing file must refuse with exit code 1.
    p.start(binDir() + "/ralivo-cli", {"newdb", path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
}

TEST(CliNewdb, PostgresCreatesSchemaInEmptyDatabaseOnly) {
    if (pgUrl().isEmpty())
        GTEST_SKIP() << "RALIVO_TEST_PG not set";
    auto d = DbDescriptor::parse(pgUrl());
    ASSERT_TRUE(d);
    // The process id in the schema name keeps concurrent runs from dropping each other's schema.
    d->schema = "cli_newdb_" + QString::number(QCoreApplication::applicationPid());
    {
        Db admin;
        admin.open(*DbDescriptor::parse(pgUrl()));
        admin.exec("DROP SCHEMA IF EXISTS " + d->schema + " CASCADE");
        admin.exec("CREATE SCHEMA " + d->schema);
    }
    QProcess p;
    // The target is passed in the form display() gives, the same form the refusal message later
    // quotes.
    p.start(binDir() + "/ralivo-cli", {"newdb", d->display()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    {
        Db db;
        db.open(*d);
        expectFullSchema(db);
    }
    p.start(binDir() + "/ralivo-cli", {"newdb", d->display()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    // The refusal text says that the target is not empty ("nicht leer").
    EXPECT_TRUE(p.readAllStandardError().contains("nicht leer"));
    Db admin;
    admin.open(*DbDescriptor::parse(pgUrl()));
    admin.exec("DROP SCHEMA " + d->schema + " CASCADE");
}
