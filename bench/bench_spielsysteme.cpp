#include "BenchPrompt.h"
#include "centraldata/Standardsysteme.h"
#include "centraldata/SystemSpiele.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Template.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace ralivo;

namespace {

// A message would mean a broken run.
// The standard systems and bye tables into an empty database (tables only).
void BM_StandardsystemeAnlegen(benchmark::State& state) {
    QTemporaryDir dir;
    int lauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("leer%1.sqlite").arg(lauf++));
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            Template::createSchema(db);
            state.ResumeTiming();
            Standardsysteme::anlegen(db);
            state.PauseTiming();
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StandardsystemeAnlegen)->Unit(benchmark::kMillisecond);

// The knockout system of 256 as "ralivo-cli system" lists it: matches, layout and where
// winners and losers go.
void BM_SystemKO256Lesen(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorlage.sqlite"));
    if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
        throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Db db;
    db.open(DbDescriptor::sqlite(path));
    BenchPrompt prompt;
    SystemSpiele spiele(db, prompt);
    size_t anzahl = 0;
    for (auto _ : state) {
        const auto ablauf = spiele.ablauf(16);
        anzahl = ablauf ? ablauf->size() : 0;
        benchmark::DoNotOptimize(ablauf);
    }
    state.counters["spiele"] = static_cast<double>(anzahl);
}
BENCHMARK(BM_SystemKO256Lesen)->Unit(benchmark::kMillisecond);

} // namespace
