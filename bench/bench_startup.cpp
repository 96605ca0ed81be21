/*
 * Fills a template copy with a large synthetic data set of 100 tournaments and times the work of
 * opening a file. That work covers the file examination, the open with change-table check, the
 * tournament tree and header, and the class status computation. fill() writes every table in one
 * transaction with prepared statements. Its running id counters tie registrations, classes,
 * competitions, groups, matches and entries together. The Fixture is built once, on the first
 * fixture() call, and all benchmarks read the same file. main creates a QCoreApplication before
 * the benchmark library runs.
 */
#include "db/Db.h"
#include "db/DbCheck.h"
#include "db/Upgrade.h"
#include "tournament/TurnierBaum.h"
#include "tournament/TurnierKopf.h"
#include "tournament/TurnierStatus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

using namespace ralivo;

namespace {

constexpr int kTurniere = 100;
constexpr int kKlassenJeTurnier = 10;
// With 10 classes per tournament this makes 5,000 competitions. Each has one round of 4 groups
// with 6 matches, giving 120,000 match rows.
constexpr int kKonkurrenzenJeKlasse = 5; // 4 singles, 1 doubles
constexpr int kSpieler = 50000;
constexpr int kVereine = 1500;
constexpr int kGebiete = 8;
constexpr int kAnmeldungenJeTurnier = 100;
constexpr int kDoppelJeTurnier = 20;
constexpr int kGruppen = 4;
constexpr int kSpieleJeGruppe = 6;

// The tournament whose date is the reference day. The header and status benchmarks read this one.
constexpr int kAktTurnier = 50;

int vereinVon(int sl_id) {
    // Spreads players over clubs in turn: players 1 and 1501 go to club 1, and player 1500 goes to
    // club 1500.
    return (sl_id - 1) % kVereine + 1;
}

// Players of one tournament: stride 7 is coprime to the player count, so ids are
// distinct inside a tournament and their clubs spread over the whole range.
int spielerVon(int t_id, int i) {
    const long long n = static_cast<long long>(t_id - 1) * kAnmeldungenJeTurnier + i;
    // n runs 0..9999 over all 100 tournaments and stays below 50,000, so the ids are distinct
    // across tournaments too. For example, t=1, i=1 gives 8, and t=2, i=0 gives 701.
    return static_cast<int>(n * 7 % kSpieler) + 1;
}

void fill(Db& db) {
    static const std::array<const char*, 8> nachnamen{"Müller", "Schmidt", "Schneider", "Fischer",
                                                      "Weber",  "Meyer",   "Wagner",    "Becker"};
    static const std::array<const char*, 8> vornamen{"Anna", "Ben",   "Clara", "David",
                                                     "Eva",  "Felix", "Greta", "Hans"};
    static const std::array<const char*, 10> klassen{"Herren A",    "Herren B",   "Herren C",  "Damen A",
                                                     "Damen B",     "Jungen 18",  "Jungen 15", "Mädchen 18",
                                                     "Senioren 40", "Senioren 60"};
    static const std::array<const char*, 4> einzel{"Einzel", "Einzel Trost", "Einzel Vorgabe", "Einzel Q"};

    Transaction tx(db);

    {
        Query q = db.prepare(
            QStringLiteral("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:id, :b, :a, 0)"));
        for (int g = 1; g <= kGebiete; ++g)
            q.bind(QStringLiteral(":id"), g)
                .bind(QStringLiteral(":b"), QStringLiteral("Bezirk %1").arg(g))
                .bind(QStringLiteral(":a"), QStringLiteral("BZ%1").arg(g))
                .exec();
    }
    {
        Query q = db.prepare(QStringLiteral(
            "INSERT INTO verein (v_id, vnr, verein, verein_lg, g_id) VALUES (:id, :nr, :v, :lg, :g)"));
        for (int v = 1; v <= kVereine; ++v) {
            const QString name = QStringLiteral("TTC Ort %1").arg(v);
            q.bind(QStringLiteral(":id"), v)
                .bind(QStringLiteral(":nr"), QString::number(100000 + v))
                .bind(QStringLiteral(":v"), name)
                .bind(QStringLiteral(":lg"), name + QStringLiteral(" e.V."))
                .bind(QStringLiteral(":g"), (v - 1) % kGebiete + 1)
                .exec();
        }
    }
    {
        Query q = db.prepare(QStringLiteral(
            "INSERT INTO spieler (sl_id, name, vorname, gebdatum, spielnr, cl_intnr, qttr, ges_id, v_id) "
            "VALUES (:id, :n, :vn, :geb, :nr, :cl, :q, :ges, :v)"));
        const QDate geb0(1960, 1, 1);
        // Names and other fields cycle from s: surname index s % 8 plus the number, first name (s
        // / 8) % 8, birth date up to 17,999 days after 1960-01-01, qttr 800 + s % 1500, and every
        // third player with ges_id 2.
        for (int s = 1; s <= kSpieler; ++s)
            q.bind(QStringLiteral(":id"), s)
                .bind(QStringLiteral(":n"),
                      QString::fromUtf8(nachnamen[s % nachnamen.size()]) + QString::number(s))
                .bind(QStringLiteral(":vn"), QString::fromUtf8(vornamen[(s / 8) % vornamen.size()]))
                .bind(QStringLiteral(":geb"), geb0.addDays(s % 18000).toString(QStringLiteral("dd.MM.yyyy")))
                .bind(QStringLiteral(":nr"), QString::number(1000000 + s))
                .bind(QStringLiteral(":cl"), QString::number(2000000 + s))
                .bind(QStringLiteral(":q"), QString::number(800 + s % 1500))
                .bind(QStringLiteral(":ges"), s % 3 == 0 ? 2 : 1)
                .bind(QStringLiteral(":v"), vereinVon(s))
                .exec();
    }

    Query qTur =
        db.prepare(QStringLiteral("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (:id, :b, :v)"));
    Query qKl = db.prepare(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (:id, :t, :b)"));
    Query qKn = db.prepare(
        QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, typ, startdatetime, klstat) "
                       "VALUES (:id, :kl, :b, :a, :typ, :start, 0)"));
    Query qAl = db.prepare(QStringLiteral(
        "INSERT INTO al_conf (al_id, kn_id, al_bez, alanz, sy_typ) VALUES (:id, :kn, :b, :anz, 1)"));
    Query qSyf = db.prepare(QStringLiteral(
        "INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (:id, :al, :nr, :anz, 0)"));
    Query qErg = db.prepare(QStringLiteral(
        "INSERT INTO sb_ergebnisse (erg_id, syf_id, sp1, sp2, status) VALUES (:id, :syf, :a, :b, :s)"));
    Query qAm = db.prepare(QStringLiteral("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, qttr, "
                                          "anwesend) VALUES (:id, :t, :v, :sl, :nr, :q, 1)"));
    Query qAmk = db.prepare(QStringLiteral(
        "INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id) VALUES (:id, :am, :kn, :am2, :amd)"));
    Query qAmd = db.prepare(
        QStringLiteral("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (:id, :kn, :a1, :a2)"));

    // Group kinds: finished, running, not started, finished.
    static const std::array<std::array<int, kSpieleJeGruppe>, 4> statusMuster{{
        {4, 4, 4, 4, 4, 4},
        {4, 4, 3, 2, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {4, 4, 4, 4, 4, 4},
    }};

    // These counters run on across tournaments, so each id is unique in its table. kl_id and kn_id
    // stay in step, with kn_id = (kl_id - 1) * 5 + j + 1.
    int kl_id = 0, kn_id = 0, al_id = 0, syf_id = 0, erg_id = 0, am_id = 0, amk_id = 0, amd_id = 0;
    const QDate akt(2026, 12, 13);
    for (int t = 1; t <= kTurniere; ++t) {
        qTur.bind(QStringLiteral(":id"), t)
            .bind(QStringLiteral(":b"), QStringLiteral("Turnier %1").arg(t))
            .bind(QStringLiteral(":v"), vereinVon(t * 13))
            .exec();
        // Tournaments lie a week apart around the reference day. t=1 is 49 weeks before it, t=50
        // falls on it and t=100 is 50 weeks after it.
        const QDate tag = akt.addDays((t - kAktTurnier) * 7);

        // The first registration id of this tournament. Matches and entries below refer only to
        // am0..am0+99.
        const int am0 = am_id + 1;
        for (int i = 0; i < kAnmeldungenJeTurnier; ++i) {
            const int sl = spielerVon(t, i);
            qAm.bind(QStringLiteral(":id"), ++am_id)
                .bind(QStringLiteral(":t"), t)
                .bind(QStringLiteral(":v"), vereinVon(sl))
                .bind(QStringLiteral(":sl"), sl)
                .bind(QStringLiteral(":nr"), QString::number(i + 1))
                .bind(QStringLiteral(":q"), QString::number(800 + sl % 1500))
                .exec();
        }

        const int kl0 = kl_id + 1;
        for (int k = 0; k < kKlassenJeTurnier; ++k) {
            qKl.bind(QStringLiteral(":id"), ++kl_id)
                .bind(QStringLiteral(":t"), t)
                .bind(QStringLiteral(":b"), QString::fromUtf8(klassen[k]))
                .exec();
            for (int j = 0; j < kKonkurrenzenJeKlasse; ++j) {
                const bool doppel = j == kKonkurrenzenJeKlasse - 1;
                const QString bez = QString::fromUtf8(klassen[k]) + QLatin1Char(' ') +
                                    (doppel ? QStringLiteral("Doppel") : QString::fromUtf8(einzel[j]));
                // Classes start between 9:00 and 16:00 by k % 8. Even j starts on the hour and odd
                // j at half past.
                const QString start = QDateTime(tag, QTime(9 + k % 8, 30 * (j % 2)))
                                          .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
                ++kn_id;
                qKn.bind(QStringLiteral(":id"), kn_id)
                    .bind(QStringLiteral(":kl"), kl_id)
                    .bind(QStringLiteral(":b"), bez)
                    .bind(QStringLiteral(":a"), QStringLiteral("K%1").arg(kn_id))
                    .bind(QStringLiteral(":typ"), doppel ? 2 : 1)
                    .bind(QStringLiteral(":start"), start)
                    .exec();

                qAl.bind(QStringLiteral(":id"), ++al_id)
                    .bind(QStringLiteral(":kn"), kn_id)
                    .bind(QStringLiteral(":b"), QStringLiteral("Vorrunde"))
                    .bind(QStringLiteral(":anz"), kGruppen)
                    .exec();
                for (int g = 1; g <= kGruppen; ++g) {
                    qSyf.bind(QStringLiteral(":id"), ++syf_id)
                        .bind(QStringLiteral(":al"), al_id)
                        .bind(QStringLiteral(":nr"), g)
                        .bind(QStringLiteral(":anz"), 4)
                        .exec();
                    // The pattern is chosen by syf_id % 4. The four consecutive groups of a
                    // competition therefore get one of each pattern, though the pattern that falls
                    // on group 1 shifts with the running id.
                    const auto& muster = statusMuster[syf_id % statusMuster.size()];
                    for (int m = 0; m < kSpieleJeGruppe; ++m)
                        qErg.bind(QStringLiteral(":id"), ++erg_id)
                            .bind(QStringLiteral(":syf"), syf_id)
                            .bind(QStringLiteral(":a"), am0 + (syf_id + m) % kAnmeldungenJeTurnier)
                            .bind(QStringLiteral(":b"), am0 + (syf_id + m + 1) % kAnmeldungenJeTurnier)
                            .bind(QStringLiteral(":s"), muster[m])
                            .exec();
                }
            }
        }

        // Two singles entries per registration, in one class of the tournament.
        for (int i = 0; i < kAnmeldungenJeTurnier; ++i) {
            // The last kn_id before class kl0 + i % 10, so adding (i + e) % 4 + 1 picks one of its
            // four singles. For t=1, i=3 this is class 4, base 15, and the singles 19 and 16.
            const int knBasis = (kl0 + i % kKlassenJeTurnier - 1) * kKonkurrenzenJeKlasse;
            for (int e = 0; e < 2; ++e)
                qAmk.bind(QStringLiteral(":id"), ++amk_id)
                    .bind(QStringLiteral(":am"), am0 + i)
                    .bind(QStringLiteral(":kn"), knBasis + (i + e) % 4 + 1)
                    .bind(QStringLiteral(":am2"), 0)
                    .bind(QStringLiteral(":amd"), 0)
                    .exec();
        }

        // Doubles pairs: the pair row plus one entry per partner.
        for (int p = 0; p < kDoppelJeTurnier; ++p) {
            const int a1 = am0 + 2 * p, a2 = am0 + 2 * p + 1;
            // The fifth competition of class kl0 + p % 10, the doubles. For t=1, p=0 it is kn 5.
            // The pairs use the first 40 registrations, which also have singles entries.
            const int knDoppel = (kl0 + p % kKlassenJeTurnier) * kKonkurrenzenJeKlasse;
            qAmd.bind(QStringLiteral(":id"), ++amd_id)
                .bind(QStringLiteral(":kn"), knDoppel)
                .bind(QStringLiteral(":a1"), a1)
                .bind(QStringLiteral(":a2"), a2)
                .exec();
            // Each partner gets an entry that names the other and the pair row just written.
            for (const auto& [a, b] : {std::pair{a1, a2}, std::pair{a2, a1}})
                qAmk.bind(QStringLiteral(":id"), ++amk_id)
                    .bind(QStringLiteral(":am"), a)
                    .bind(QStringLiteral(":kn"), knDoppel)
                    .bind(QStringLiteral(":am2"), b)
                    .bind(QStringLiteral(":amd"), amd_id)
                    .exec();
        }
    }

    tx.commit();
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    double buildMs = 0;

    Fixture() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        path = dir.filePath(QStringLiteral("rlv40db.sqlite"));
        QElapsedTimer timer;
        timer.start();
        if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
            throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
        // The copy keeps the template's mode, which may be read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            fill(db);
        } // closing the last connection checkpoints the WAL into the file
        // The build time covers the template copy and fill, and is reported as a counter by
        // BM_OpenTreeHeader.
        buildMs = timer.nsecsElapsed() / 1e6;
        std::fprintf(stderr, "fixture: %s built in %.0f ms\n", qPrintable(path), buildMs);
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_OpenTreeHeader(benchmark::State& state) {
    // Calling fixture() before the loop keeps the one-time build out of the timing.
    const QString path = fixture().path;
    for (auto _ : state) {
        Db db;
        // A new connection per iteration, so each iteration pays the full open, as start-up does,
        // before the change-table check, tree and header.
        openExistingDatabase(db, DbDescriptor::sqlite(path)); // as start-up does: examined first
        benchmark::DoNotOptimize(Tabellen_Aenderung(db));
        TreeNode root = turnierBaumLesen(db);
        Kopfdaten k = kopfdatenLesen(db, kAktTurnier);
        benchmark::DoNotOptimize(root);
        benchmark::DoNotOptimize(k);
    }
    state.counters["fixture_ms"] = fixture().buildMs;
}
BENCHMARK(BM_OpenTreeHeader)->Unit(benchmark::kMillisecond);

// The examination alone that every open of a file runs before SQLite may write to it.
void BM_CheckDatabaseFile(benchmark::State& state) {
    const QString path = fixture().path;
    for (auto _ : state)
        benchmark::DoNotOptimize(sqliteFileProblem(path));
}
BENCHMARK(BM_CheckDatabaseFile)->Unit(benchmark::kMillisecond);

void BM_KlasseStatus(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(fixture().path));
    for (auto _ : state) {
        // The time lies on tournament 50's day. Its class 0 competitions start at 9:00 and 9:30,
        // before it, while classes 2-7 start from 11:00, after it.
        StatusErgebnis s = klassenStatusBerechnen(db, kAktTurnier, QStringLiteral("2026-12-13 10:00:00"));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_KlasseStatus)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the program with exit code 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
