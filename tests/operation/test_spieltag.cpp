/*
 * Runs the command-line "generate-day" command against each database backend and checks what it
 * stores and prints. The fixture's cli helper puts the database URL right after the command name,
 * so every call lists the command first. belegung reads back one tournament's group placements so
 * two generated days can be compared. The tests cover the printed summary, row counts in the
 * result, field and tournament tables, repeatability for equal seeds, doubles with short groups,
 * and invalid arguments that must exit with code 2 and create nothing.
 */
#include "support/TestSupport.h"

#include "db/Db.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class SpieltagCliTest : public BackendTest {
  protected:
    CliLauf cli(QStringList args) {
        // The URL becomes the first argument after the command name, which is how ralivoCli
        // expects the database to be named.
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Players of a tournament's groups, group by group in position order.
    QStringList belegung(int t_id) {
        QStringList out;
        // Walks from each field position through group, draw, competition and class to the
        // registered player, limited to one tournament; a row in group 1, position 2 comes out as
        // "1/2 Name, Vorname", so equal lists mean equal draws.
        Query q =
            db().prepare("SELECT f.grnr, p.posnr, s.name, s.vorname FROM al_starterfeld p "
                         "JOIN al_systemfeld f ON f.syf_id = p.syf_id JOIN al_conf a ON a.al_id = f.al_id "
                         "JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id "
                         "JOIN amklasse m ON m.amk_id = p.amkd_id JOIN anmeldung an ON an.am_id = m.am_id "
                         "JOIN spieler s ON s.sl_id = an.sl_id WHERE kl.t_id = :t ORDER BY f.grnr, p.posnr");
        q.bind(":t", t_id).exec();
        while (q.next())
            out << QString("%1/%2 %3, %4").arg(q.toInt(0)).arg(q.toInt(1)).arg(q.toString(2), q.toString(3));
        return out;
    }
};

} // namespace

TEST_P(SpieltagCliTest, DayInOperationWithEveryMatchOpenAndTheSameSeedGivesTheSameDay) {
    CliLauf r = cli({"generate-day", "--tables", "12", "--groups", "3", "--size", "4", "--seed", "5"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Three groups of four give 12 placed players and 3 × 6 = 18 pairings, all stored as open
    // matches with both sides set.
    EXPECT_EQ(r.out, "1\t1\t18\t12\n");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE status = 0 AND sp1 > 0 AND sp2 > 0"), 18);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM al_starterfeld WHERE amkd_id > 0"), 12);
    EXPECT_EQ(db().scalar("SELECT al_freigabe + al_betrieb FROM al_conf WHERE al_id = 1").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT tn_srz FROM turniere WHERE t_id = 1").toInt(), 4);
    // One output line per table, so 12 tables give 12 lines.
    EXPECT_EQ(cli({"table-status", "1"}).out.count('\n'), 12);
    EXPECT_EQ(cli({"match-check", "1"}).code, 0);

    // These create tournaments 2 and 3 with only 2 tables; seed 5 must reproduce tournament 1's
    // placements despite the different table count, while seed 6 must give others.
    ASSERT_EQ(cli({"generate-day", "--tables", "2", "--groups", "3", "--size", "4", "--seed", "5"}).code, 0);
    ASSERT_EQ(cli({"generate-day", "--tables", "2", "--groups", "3", "--size", "4", "--seed", "6"}).code, 0);
    EXPECT_EQ(belegung(1), belegung(2));
    EXPECT_NE(belegung(1), belegung(3));
}

TEST_P(SpieltagCliTest, DoublesAndOddGroups) {
    CliLauf r = cli({"generate-day", "--tables", "4", "--groups", "2", "--size", "3", "--doubles"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Groups of three play the system of four: one match per round against nobody.
    EXPECT_EQ(r.out, "1\t1\t12\t4\n");
    // Two groups of three doubles give six pairs, and each pair has two class entries carrying
    // both partners, hence 12.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amdoppel"), 6);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amklasse WHERE amd_id > 0 AND am_id2 > 0"), 12);
    // Of the 2 × 6 = 12 matches, each group has three against its empty fourth position, leaving 6
    // open ones.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_ergebnisse WHERE status = 0"), 6);
}

TEST_P(SpieltagCliTest, WrongArgumentsChangeNothing) {
    // Each case is invalid in exactly one way: a group size of 17, zero tables, no size, a
    // non-numeric seed and an unknown option.
    const QStringList faelle[] = {
        {"--tables", "4", "--groups", "2", "--size", "17"},
        {"--tables", "0", "--groups", "2", "--size", "4"},
        {"--tables", "4", "--groups", "2"},
        {"--tables", "4", "--groups", "2", "--size", "4", "--seed", "x"},
        {"--tables", "4", "--groups", "2", "--size", "4", "--bogus", "1"},
    };
    for (const QStringList& f : faelle) {
        CliLauf r = cli(QStringList{"generate-day"} + f);
        EXPECT_EQ(r.code, 2) << f.join(' ').toStdString();
    }
    // Checked after all cases, so no rejected call may have left a tournament or player behind.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM turniere"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM spieler"), 0);
}

RALIVO_BACKENDS(SpieltagCliTest);
