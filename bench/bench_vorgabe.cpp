/*
 * Builds a writable copy of the template database, fills it with one handicap tournament of 20
 * classes and 20000 open matches, then times how long one handicap change takes on that data.
 * fuellen writes the central rows through Vorgabeturniere and the bulk rows through BulkInserter
 * inside one transaction. The benchmark loop only measures vorgabeSetzen; copying the template and
 * filling the database happen before it.
 */
#include "BenchPrompt.h"
#include "centraldata/Vorgabeturniere.h"
#include "core/Prompt.h"
#include "db/BulkInserter.h"
#include "db/Db.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace ralivo;

namespace {

constexpr int kKlassen = 20, kSpieleJeKlasse = 1000, kStarter = 64, kStufen = 5;

// A handicap tournament of five levels bound to 20 classes, each with a singles draw of
// 64 entries and 1000 open matches.
void fuellen(Db& db, Prompt& prompt) {
    Vorgabeturniere v(db, prompt);
    v.neu(QStringLiteral("Bench"), 0);
    for (int s = 0; s < kStufen; ++s)
        v.klasseNeu(1, QStringLiteral("S%1").arg(s));
    for (int a = 0; a < kStufen; ++a)
        for (int b = a; b < kStufen; ++b)
            v.vorgabeSetzen(70101 + a, 70101 + b, b - a);
    // All bulk rows below are written in this one transaction, which is committed only after every
    // inserter has been finished.
    Transaction tx(db);
    BulkInserter klassen(db, QStringLiteral("klassen"), {"kl_id", "t_id", "vg_id"});
    BulkInserter konkurrenz(db, QStringLiteral("konkurrenz"), {"kn_id", "kl_id", "typ"});
    BulkInserter conf(db, QStringLiteral("al_conf"), {"al_id", "kn_id"});
    BulkInserter feld(db, QStringLiteral("al_systemfeld"), {"syf_id", "al_id"});
    BulkInserter amk(db, QStringLiteral("amklasse"), {"amk_id", "am_id", "kn_id", "vg_klid"});
    BulkInserter stf(db, QStringLiteral("al_starterfeld"), {"stf_id", "syf_id", "posnr", "amkd_id"});
    BulkInserter erg(db, QStringLiteral("sb_ergebnisse"), {"erg_id", "syf_id", "sp1", "sp2", "status"});
    int amk_id = 0, stf_id = 0, erg_id = 0;
    for (int k = 1; k <= kKlassen; ++k) {
        klassen.add(k, 1, 1);
        konkurrenz.add(k, k, 1);
        conf.add(k, k);
        feld.add(k, k);
        for (int p = 1; p <= kStarter; ++p) {
            // The level cycles with the entry number: p=1..4 use offsets 1..4, p=5 uses offset 0,
            // and so on.
            amk.add(++amk_id, amk_id, k, 70101 + p % kStufen);
            stf.add(++stf_id, k, p, amk_id);
        }
        for (int s = 0; s < kSpieleJeKlasse; ++s)
            erg.add(++erg_id, k, 1 + s % kStarter, 1 + (s * 7 + 3) % kStarter, 0);
    }
    // finish is called on every inserter before the commit, so their rows belong to the
    // transaction.
    for (BulkInserter* b : {&klassen, &konkurrenz, &conf, &feld, &amk, &stf, &erg})
        b->finish();
    tx.commit();
}

void BM_VorgabeSetzen_20Klassen_20000Spiele(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vg.sqlite"));
    // The benchmark cannot run without the template and stops with an exception.
    if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
        throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
    // Makes the copy readable and writable by the owner, whatever permissions it came with.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Db db;
    db.open(DbDescriptor::sqlite(path));
    BenchPrompt prompt;
    fuellen(db, prompt);
    Vorgabeturniere v(db, prompt);
    int punkte = 0;
    for (auto _ : state) {
        // Every change of the value turns over a share of the matches.
        punkte = punkte == 3 ? 5 : 3;
        v.vorgabeSetzen(70101, 70103, punkte);
    }
}
// Reported in milliseconds.
BENCHMARK(BM_VorgabeSetzen_20Klassen_20000Spiele)->Unit(benchmark::kMillisecond);

} // namespace
