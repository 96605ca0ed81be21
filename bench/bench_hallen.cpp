/*
 * Times exporting and importing hall layouts between SQLite copies of the template. `Hallen90` is
 * built once per process and makes a source and a target file, each holding 50,000 addresses. Only
 * the source also gets 90 halls, each with one layout of 100 tables, and it is exported once to
 * hallen.xml. The export benchmark writes the same halls to a file of its own. The import
 * benchmark copies the target fresh outside the timing and times parsing hallen.xml plus importing
 * it.
 */
#include "BenchPrompt.h"
#include "centraldata/HallenAustausch.h"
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

QString kopie(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    // The old file is removed first because `QFile::copy` does not overwrite.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
        throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void anschriften(Db& db, int anzahl) {
    // Fields cycle by modulo. For example, i = 12345 gives Vorname26, Weg 45, postcode 14345 and
    // Ort345.
    BulkInserter b(db, QStringLiteral("name"),
                   {QStringLiteral("n_id"), QStringLiteral("name"), QStringLiteral("vorname"),
                    QStringLiteral("strasse"), QStringLiteral("plz"), QStringLiteral("ort")});
    for (int i = 1; i <= anzahl; ++i)
        b.add(i, QStringLiteral("Name%1").arg(i), QStringLiteral("Vorname%1").arg(i % 97),
              QStringLiteral("Weg %1").arg(i % 300), QString::number(10000 + i % 8000),
              QStringLiteral("Ort%1").arg(i % 500));
    b.finish();
}

// 50,000 addresses; 90 halls with one layout of 100 tables each.
struct Hallen90 {
    QTemporaryDir dir;
    QString quelle;
    QString ziel;
    QString datei;
    std::vector<int> schluessel;
    Hallen90() {
        quelle = kopie(dir, QStringLiteral("quelle.sqlite"));
        ziel = kopie(dir, QStringLiteral("ziel.sqlite"));
        datei = dir.filePath(QStringLiteral("hallen.xml"));
        // Both files get the same addresses, each in its own transaction; halls are written only
        // when the path is the source.
        for (const QString& pfad : {quelle, ziel}) {
            Db db;
            db.open(DbDescriptor::sqlite(pfad));
            Transaction tx(db);
            anschriften(db, 50000);
            if (pfad == quelle) {
                BulkInserter h(
                    db, QStringLiteral("zd_halle"),
                    {QStringLiteral("ha_id"), QStringLiteral("n_id"), QStringLiteral("ha_lokal1")});
                BulkInserter a(db, QStringLiteral("zd_hallenaufbau"),
                               {QStringLiteral("hab_id"), QStringLiteral("ha_id"), QStringLiteral("hab_bez"),
                                QStringLiteral("ha_x"), QStringLiteral("ha_y")});
                BulkInserter t(db, QStringLiteral("zd_tische"),
                               {QStringLiteral("ts_id"), QStringLiteral("hab_id"), QStringLiteral("ti_nr"),
                                QStringLiteral("ti_x"), QStringLiteral("ti_y")});
                int ts = 0;
                for (int k = 1; k <= 90; ++k) {
                    // Hall k points at address k*500, so hall 90 uses address 45000, within the
                    // 50,000 written.
                    h.add(k, k * 500, QStringLiteral("Halle %1").arg(k));
                    a.add(k, k, QStringLiteral("Aufbau %1").arg(k), 10, 10);
                    for (int nr = 1; nr <= 100; ++nr)
                        t.add(++ts, k, nr, (nr - 1) % 10, (nr - 1) / 10);
                    // `schluessel` holds hall ids 1 to 90 and serves as the key list for both
                    // export and import.
                    schluessel.push_back(k);
                }
                h.finish();
                a.finish();
                t.finish();
            }
            tx.commit();
        }
        Db db;
        db.open(DbDescriptor::sqlite(quelle));
        BenchPrompt p{false, false, false};
        // The file written here is the input of the import benchmark.
        if (!HallenAustausch(db, p).exportieren(datei, schluessel))
            throw std::runtime_error("export failed");
    }
};

Hallen90& hallen90() {
    static Hallen90 h;
    return h;
}

void BM_HallExport_90x100(benchmark::State& state) {
    Hallen90& h = hallen90();
    Db db;
    db.open(DbDescriptor::sqlite(h.quelle));
    BenchPrompt p{false, false, false};
    // The export benchmark writes export.xml, so hallen.xml stays as the import input.
    const QString ziel = h.dir.filePath(QStringLiteral("export.xml"));
    for (auto _ : state)
        if (!HallenAustausch(db, p).exportieren(ziel, h.schluessel))
            state.SkipWithError("export failed");
}
BENCHMARK(BM_HallExport_90x100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HallImport_90x100_Into50000Addresses(benchmark::State& state) {
    Hallen90& h = hallen90();
    BenchPrompt p{false, false, false};
    int lauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString pfad = h.dir.filePath(QStringLiteral("imp%1.sqlite").arg(lauf++));
        // A fresh target copy per iteration means every import starts from the same 50,000
        // addresses and no halls; `lauf` gives each copy its own name.
        QFile::copy(h.ziel, pfad);
        {
            Db db;
            db.open(DbDescriptor::sqlite(pfad));
            state.ResumeTiming();
            // Parsing is timed too; `importieren` runs only if `laden` set `ok`.
            const HallenDatei datei = HallenAustausch::laden(h.datei);
            const bool ok = datei.ok && HallenAustausch(db, p).importieren(datei, h.schluessel).has_value();
            state.PauseTiming();
            if (!ok)
                state.SkipWithError("import failed");
        }
        QFile::remove(pfad);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HallImport_90x100_Into50000Addresses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
