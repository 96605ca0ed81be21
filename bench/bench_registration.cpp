/*
 * Builds a shared SQLite fixture of generated central data plus one tournament, then times
 * registration through Anmeldungen, the registration and doubles lists read back afterwards, and
 * the same work done by the ralivo-cli binary. Turnierdaten, reached only through daten(), creates
 * two files once: leer holds the tournament with no registrations, and gemeldet holds 2,000
 * registrations and 200 doubles pairs. Benchmarks that write first copy leer to a new file and
 * delete it afterwards, so neither fixture file changes. The list benchmarks open gemeldet
 * directly.
 */
#include "BenchPrompt.h"
#include "centraldata/Generator.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "tournament/Anmeldungen.h"
#include "tournament/Doppel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace ralivo;

namespace {

// Registrations per run. It sets the loop count of anmelden, the divisor of msProAnmeldung and the
// line count that "entries" must print.
constexpr int kAnmeldungen = 2000;

// Central data of generate --regions 60 --clubs 1500 --players 100000 and a tournament with
// three criteria, one hall, ten competitions (eight singles 1-8, two doubles 9 and 10).
struct Turnierdaten {
    // Holds every database file of this benchmark, including the per-run copies. QTemporaryDir
    // removes it when the fixture is destroyed.
    QTemporaryDir dir;
    QString leer;     // before any registration
    QString gemeldet; // 2,000 registrations, 200 pairs in competition 9
    // Milliseconds per registration of the first run, measured while building gemeldet: total
    // nanoseconds / 1e6 / 2000.
    double msProAnmeldung = 0;

    Turnierdaten() {
        leer = dir.filePath(QStringLiteral("leer.sqlite"));
        // The template is copied, not created, and a missing template stops the whole run with an
        // exception.
        if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), leer))
            throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
        // The copy can keep a read-only mode from the template, so owner write is set before the
        // file is opened.
        QFile::setPermissions(leer, QFile::ReadOwner | QFile::WriteOwner);
        BenchPrompt prompt;
        {
            // This connection lives only in the inner block, so it is closed before leer is copied
            // to gemeldet.
            Db db;
            db.open(DbDescriptor::sqlite(leer));
            if (!Generator(db, prompt).erzeugen({60, 1500, 100000, 1}))
                throw std::runtime_error("generate refused");
            Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Bench')"));
            db.exec(
                QStringLiteral("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Land', 1), "
                               "(2, 1, 'Bezirk', 2), (3, 1, 'Kreis', 3)"));
            db.exec(QStringLiteral("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)"));
            db.exec(QStringLiteral(
                "INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren'), (2, 1, 'Damen')"));
            // Competitions 1-4 and 9 go to class 1 and the rest to class 2. Type is 1 up to 8 and
            // 2 for 9 and 10. For example, k=5 gives class 2, type 1; k=9 gives class 1, type 2;
            // k=10 gives class 2, type 2.
            for (int k = 1; k <= 10; ++k)
                db.exec(QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, stg, typ) VALUES "
                                       "(:k, :kl, 'Konkurrenz', '8,00', :typ)"),
                        {{QStringLiteral(":k"), k},
                         {QStringLiteral(":kl"), k <= 4 || k == 9 ? 1 : 2},
                         {QStringLiteral(":typ"), k <= 8 ? 1 : 2}});
            tx.commit();
        }
        gemeldet = dir.filePath(QStringLiteral("gemeldet.sqlite"));
        QFile::copy(leer, gemeldet);
        Db db;
        db.open(DbDescriptor::sqlite(gemeldet));
        QElapsedTimer uhr;
        uhr.start();
        // Only anmelden lies between start and nsecsElapsed, so the pairing below is not part of
        // msProAnmeldung.
        anmelden(db, prompt);
        msProAnmeldung = static_cast<double>(uhr.nsecsElapsed()) / 1e6 / kAnmeldungen;
        // 200 pairs of the 600 entries of competition 9.
        Transaction tx(db);
        // Takes the first 400 entries of competition 9 in amk_id order. Consecutive rows are
        // paired, so 400 rows make 200 pairs.
        Query q = db.prepare(
            QStringLiteral("SELECT am_id FROM amklasse WHERE kn_id = 9 ORDER BY amk_id LIMIT 400"));
        q.exec();
        std::vector<int> am;
        while (q.next())
            am.push_back(q.toInt(0));
        // The bound i + 1 < size skips an odd leftover row. For i=0 the pair gets amd 1 from am[0]
        // and am[1]; for i=2 it gets amd 2, and so on up to 200.
        for (size_t i = 0; i + 1 < am.size(); i += 2) {
            const int amd = static_cast<int>(i / 2 + 1);
            db.exec(QStringLiteral("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2, dqttr) VALUES "
                                   "(:amd, 9, :a, :b, '3000')"),
                    {{QStringLiteral(":amd"), amd},
                     {QStringLiteral(":a"), am[i]},
                     {QStringLiteral(":b"), am[i + 1]}});
            // Both entries of a pair are updated, each with the other partner in am_id2. This one
            // takes the first partner, and the next statement mirrors it for the second.
            db.exec(QStringLiteral(
                        "UPDATE amklasse SET amd_id = :amd, am_id2 = :b WHERE kn_id = 9 AND am_id = :a"),
                    {{QStringLiteral(":amd"), amd},
                     {QStringLiteral(":a"), am[i]},
                     {QStringLiteral(":b"), am[i + 1]}});
            db.exec(QStringLiteral(
                        "UPDATE amklasse SET amd_id = :amd, am_id2 = :b WHERE kn_id = 9 AND am_id = :a"),
                    {{QStringLiteral(":amd"), amd},
                     {QStringLiteral(":a"), am[i + 1]},
                     {QStringLiteral(":b"), am[i]}});
        }
        tx.commit();
    }

    // As the window's OK does it, one call per registration: every 50th player, each into three
    // competitions, so every competition gets 600 entries.
    static void anmelden(Db& db, Prompt& prompt) {
        // Player ids run 1, 51, … 99951, all inside the 100,000 generated players. Competitions
        // rotate by i: i=0 gives 1,2,3 and i=9 gives 10,1,2. Each competition appears three times
        // in every ten registrations, so 2,000 registrations give 600 entries each.
        for (int i = 0; i < kAnmeldungen; ++i) {
            // A new Anmeldungen per registration, as the window makes one per OK.
            Anmeldungen am(db, prompt);
            auto f = am.formularNeu(1, 1 + i * 50);
            if (!f)
                throw std::runtime_error("form refused");
            f->eingabe.konkurrenzen = {1 + i % 10, 1 + (i + 1) % 10, 1 + (i + 2) % 10};
            if (!am.neu(1, f->eingabe))
                throw std::runtime_error("registration refused");
        }
    }
};

// A function-local static, so the expensive fixture is built on the first call only.
// BM_Anmeldung2000 makes that call with timing paused.
const Turnierdaten& daten() {
    static const Turnierdaten d;
    return d;
}

void BM_Anmeldung2000(benchmark::State& state) {
    BenchPrompt prompt;
    int lauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = daten().dir.filePath(QStringLiteral("lauf%1.sqlite").arg(lauf++));
        // Each run registers into a fresh copy of leer, so every run starts from the same empty
        // state.
        QFile::copy(daten().leer, path);
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            // Timing resumes only after the copy and the open, so it covers just the 2,000
            // registrations.
            state.ResumeTiming();
            Turnierdaten::anmelden(db, prompt);
            state.PauseTiming();
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
    // With an iteration-invariant rate of 2,000, inverted, the counter reports the time per
    // registration instead of registrations per second.
    state.counters["pro_Anmeldung"] =
        benchmark::Counter(static_cast<double>(kAnmeldungen),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ms_pro_Anmeldung_erster_Lauf"] = daten().msProAnmeldung;
}
BENCHMARK(BM_Anmeldung2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AnmeldeListe(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(daten().gemeldet));
    BenchPrompt prompt;
    Anmeldungen am(db, prompt);
    size_t zeilen = 0;
    for (auto _ : state)
        zeilen = am.SQLAnmeldungListe(1, 1, static_cast<int>(state.range(0))).size();
    state.SetLabel(state.range(0) == 0 ? "Alle" : "Nach Klasse");
    state.counters["zeilen"] = static_cast<double>(zeilen);
}
BENCHMARK(BM_AnmeldeListe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DoppelListen(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(daten().gemeldet));
    BenchPrompt prompt;
    Doppel dp(db, prompt);
    size_t spieler = 0, paare = 0;
    for (auto _ : state) {
        // Range 0 times the player list and 1 the pair list. Both use competition 9, where the
        // fixture made its 200 pairs.
        if (state.range(0) == 0)
            spieler = dp.QDoppelMixedSpieler(9).size();
        else
            paare = dp.QDoppelMixedListe(9).size();
    }
    state.SetLabel(state.range(0) == 0 ? "Spielerliste" : "Paarliste");
    state.counters["zeilen"] = static_cast<double>(state.range(0) == 0 ? spieler : paare);
}
BENCHMARK(BM_DoppelListen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// End to end: ten "ralivo-cli register" calls of 200 players each, then "ralivo-cli entries"
// over the 2,000 registrations.
QString cli() {
    // The binary is looked up one level above the template's folder.
    return QFileInfo(QStringLiteral(RALIVO_TEMPLATE)).dir().filePath(QStringLiteral("../ralivo-cli"));
}

void BM_CliRegister10x200(benchmark::State& state) {
    int lauf = 0;
    double entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = daten().dir.filePath(QStringLiteral("cli%1.sqlite").arg(lauf++));
        QFile::copy(daten().leer, path);
        state.ResumeTiming();
        for (int c = 0; c < 10; ++c) {
            QStringList args{QStringLiteral("register"), path, QStringLiteral("1")};
            for (int i = 0; i < 200; ++i)
                args << QString::number(1 + (c * 200 + i) * 50);
            // Competitions rotate per call of 200, not per player. c=0 gives 1,2,3 and c=9 gives
            // 10,1,2, so each competition again gets three batches, 600 entries.
            args << QStringLiteral("--competition") << QString::number(1 + c % 10)
                 << QStringLiteral("--competition") << QString::number(1 + (c + 1) % 10)
                 << QStringLiteral("--competition") << QString::number(1 + (c + 2) % 10);
            QProcess p;
            p.start(cli(), args);
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                state.SkipWithError("register failed");
        }
        // The "entries" call runs with benchmark timing paused and is measured by its own timer
        // instead. Its output must have one line per registration.
        state.PauseTiming();
        QElapsedTimer uhr;
        uhr.start();
        QProcess p;
        p.start(cli(), {QStringLiteral("entries"), path, QStringLiteral("1")});
        if (!p.waitForFinished(60000) || p.readAllStandardOutput().count('\n') != kAnmeldungen)
            state.SkipWithError("entries failed");
        entries = static_cast<double>(uhr.elapsed());
        QFile::remove(path);
        state.ResumeTiming();
    }
    // Reports the entries time of the last iteration in milliseconds.
    state.counters["entries_ms"] = entries;
}
BENCHMARK(BM_CliRegister10x200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
