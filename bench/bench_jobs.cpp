#include "BenchPrompt.h"
#include "SpieltagDb.h"

#include "core/Clock.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Jobs.h"
#include "operation/Jobsteuerung.h"
#include "operation/Spieldaten.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace ralivo;

namespace {

// Answers every question Yes and takes the first entry of every choice.
class JaPrompt : public BenchPrompt {
  public:
    JaPrompt() : BenchPrompt(true, true, false) {}
    int choice(const Auswahl& a) override { return a.eintraege.isEmpty() ? -1 : 0; }
};

// The full game day of a large tournament with 15 workstations, one match called to a table.
struct Betrieb {
    SpieltagDb sdb;
    JaPrompt prompt;
    Spielliste liste;
    SpieltagErgebnis tag;
    int erg = 0, ts = 0;

    explicit Betrieb(bool postgres) : sdb(postgres) {
        tag = sdb.tag(prompt, 90, 334, 6);
        sdb.arbeitsplaetze(15);
        erg = sdb.db.scalar(QStringLiteral("SELECT MIN(erg_id) FROM sb_ergebnisse WHERE status = 0")).toInt();
        ts = sdb.db.scalar(QStringLiteral("SELECT MIN(ts_id) FROM zd_tische")).toInt();
        // Called once, so that every move below has a match on a table to work on.
        posten(Aktion::SaManuell, erg);
        // The start question that follows the call is answered No and ends.
        for (const JobDaten& j : ausfuehrung().offeneAktionen())
            if (j.aktion_id == Aktion::DfManuell)
                nein().ausfuehren(j);
    }
    Jobausfuehrung ausfuehrung() {
        return Jobausfuehrung(sdb.db, prompt, systemClock(), tag.t_id, 1, Jobausfuehrung::Umgebung{liste});
    }
    Jobausfuehrung nein() {
        static BenchPrompt keiner(false, false, false);
        return Jobausfuehrung(sdb.db, keiner, systemClock(), tag.t_id, 1, Jobausfuehrung::Umgebung{liste});
    }
    // Job_anlegen with its fan-out, then claim, handler and completion.
    void posten(int aktion, int id) {
        const auto zeilen = Jobsteuerung(sdb.db, prompt, systemClock(), tag.t_id, 1).Job_anlegen(aktion, id);
        if (!zeilen || zeilen->empty())
            throw std::runtime_error("job refused");
        const JobZeile& eigen = zeilen->front();
        JobDaten d;
        d.job_id = eigen.job_id;
        d.user_id = 1;
        d.ip = QStringLiteral("127.0.0.11");
        d.aktion_id = aktion;
        d.erg_id = id;
        d.t_id = tag.t_id;
        const JobErgebnis r = ausfuehrung().ausfuehren(d);
        if (r.ausgang != Ausgang::Ausgefuehrt)
            throw std::runtime_error("job not executed: " + ausgangText(r.ausgang).toStdString());
    }
    // Update rows for the 14 others pile up; they are cleared outside the timing.
    void aufraeumen() { sdb.db.exec(QStringLiteral("DELETE FROM sb_jobsteuerung WHERE aktion_id > 300")); }
};

std::unique_ptr<Betrieb>& betrieb(bool postgres) {
    static std::unique_ptr<Betrieb> b[2];
    if (!b[postgres])
        b[postgres] = std::make_unique<Betrieb>(postgres);
    return b[postgres];
}

// Table lock and unlock in turn (51/52, fan-out 340 to 14 workstations).
void BM_JobTischSperre(benchmark::State& state) {
    const bool pg = state.range(0) == 1;
    if (pg && !SpieltagDb::postgresDa()) {
        state.SkipWithError("RALIVO_BENCH_PG not set");
        return;
    }
    Betrieb& b = *betrieb(pg);
    int n = 0;
    for (auto _ : state) {
        b.posten(n++ % 2 == 0 ? Aktion::TischSperren : Aktion::TischEntsperren, b.ts + 1);
        if (n % 200 == 0) {
            state.PauseTiming();
            b.aufraeumen();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_JobTischSperre)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// The called match moved to the next free table (action 5: dialog, move, 330 and 340).
void BM_JobTischVerlegen(benchmark::State& state) {
    const bool pg = state.range(0) == 1;
    if (pg && !SpieltagDb::postgresDa()) {
        state.SkipWithError("RALIVO_BENCH_PG not set");
        return;
    }
    Betrieb& b = *betrieb(pg);
    int n = 0;
    for (auto _ : state) {
        b.posten(Aktion::SaTisch, b.erg);
        if (++n % 200 == 0) {
            state.PauseTiming();
            b.aufraeumen();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_JobTischVerlegen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
