/*
 * Times the central-data generator and the Daten-Center reads on SQLite copies of the template.
 * The generator benchmark makes a fresh copy on each iteration and times only
 * `Generator::erzeugen`. The read benchmarks share one file, which `bevoelkert()` fills once on
 * first use, and each opens its own connection to it. Every generation uses the same order,
 * `kAuftrag`.
 */
#include "BenchPrompt.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Generator.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"
#include "core/Prompt.h"
#include "db/Db.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace ralivo;

namespace {

// The timed generation and the shared read database use this one order, so both work on the same
// data volume.
constexpr GeneratorAuftrag kAuftrag{60, 1500, 100000, 1};

// Nobody to ask in a benchmark; a message would mean a broken run.
QString frischeKopie(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    // The old file is removed first because `QFile::copy` does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
        throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
    // The copy keeps the template's permissions, so owner read/write is set here.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void BM_Generate_60_1500_100000(benchmark::State& state) {
    QTemporaryDir dir;
    BenchPrompt prompt;
    int lauf = 0;
    for (auto _ : state) {
        // The template copy is kept out of the timing; `lauf` gives each iteration its own file
        // name.
        state.PauseTiming();
        const QString path = frischeKopie(dir, QStringLiteral("gen%1.sqlite").arg(lauf++));
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            state.ResumeTiming();
            const auto e = Generator(db, prompt).erzeugen(kAuftrag);
            // Timing pauses before the check, so closing the Db at the end of the block and
            // removing the file are not counted.
            state.PauseTiming();
            if (!e)
                state.SkipWithError("generate refused");
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Generate_60_1500_100000)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Bevoelkert {
    QTemporaryDir dir;
    QString path;
    Bevoelkert() {
        path = frischeKopie(dir, QStringLiteral("zentral.sqlite"));
        Db db;
        db.open(DbDescriptor::sqlite(path));
        BenchPrompt prompt;
        if (!Generator(db, prompt).erzeugen(kAuftrag))
            throw std::runtime_error("generate refused");
    }
};

const Bevoelkert& bevoelkert() {
    // A function-local static builds the populated file once, for the first benchmark that asks,
    // and keeps it for the rest of the process.
    static const Bevoelkert b;
    return b;
}

// What the Daten-Center reads when it opens: the region tree and the clubs of the subtree
// of region 1 (players only for the current club).
void BM_DatenCenterRegion1(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(bevoelkert().path));
    BenchPrompt prompt;
    Gebiete gebiete(db, prompt);
    Vereine vereine(db, prompt);
    size_t vereinAnzahl = 0;
    for (auto _ : state) {
        // Only the last iteration's club count survives, and it is reported as the "vereine"
        // counter.
        GebietKnoten baum = gebiete.GebietInit();
        const std::vector<VereinZeile> liste = vereine.SQLcode(gebiete.gidwert(1), 1);
        vereinAnzahl = liste.size();
        // `DoNotOptimize` stops the compiler from discarding the unused tree.
        benchmark::DoNotOptimize(baum);
    }
    state.counters["vereine"] = static_cast<double>(vereinAnzahl);
}
BENCHMARK(BM_DatenCenterRegion1)->Unit(benchmark::kMillisecond);

// The player search of the Daten-Center, one keystroke after the other, across all
// 100,000 players; the last texts find nothing, so every row is read.
const char* const kSuchtexte[] = {"M", "Mü", "Mül", "Müll", "Mülle", "Müller", "Müller H", "xq", "4711-99"};

void BM_SpielerSuche(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(bevoelkert().path));
    BenchPrompt prompt;
    Spieler spieler(db, prompt);
    // `state.range(0)` indexes `kSuchtexte`; the `DenseRange` below registers one run per text,
    // indices 0 to 8.
    const QString text = QString::fromUtf8(kSuchtexte[state.range(0)]);
    state.SetLabel(kSuchtexte[state.range(0)]);
    size_t treffer = 0;
    for (auto _ : state)
        treffer = spieler.suche(text, 201).size();
    state.counters["treffer"] = static_cast<double>(treffer);
}
BENCHMARK(BM_SpielerSuche)->DenseRange(0, std::size(kSuchtexte) - 1)->Unit(benchmark::kMillisecond);

} // namespace
