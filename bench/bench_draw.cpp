/*
 * Times building a knockout field and automatic groups on a hand-written system catalogue. In one
 * transaction, `systeme()` writes a 256-place knockout system with rounds, matches and a bye
 * order, a 4-player round robin, and a competition with 256 class entries. `Datenbank` copies the
 * template and runs `systeme()` once per benchmark. Each iteration creates a new draw outside the
 * timing, then times only the `Systemfelder` call on that draw.
 */
#include "BenchPrompt.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace ralivo;

namespace {

// Systems under ids of their own: a knockout of 256 with its bye table, a round robin of 4.
constexpr int kKo256 = 956, kRg4 = 904;

// Match ids pack type, system, round and match number. For example, `nummer(2, 956, 1, 3)` =
// 200000000 + 95600000 + 1000 + 3 = 295601003. The parts stay apart only while k < 1000 and r <
// 100.
int nummer(int typ, int sy, int r, int k) {
    return typ * 100000000 + sy * 100000 + r * 1000 + k;
}

void systeme(Db& db) {
    Transaction tx(db);
    // Round ids count up from 901 and continue through the round-robin rounds, so they never
    // repeat.
    int rd = 900;
    db.exec(QStringLiteral(
                "INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ, frl_id) VALUES (:s, 'KO', 256, 2, "
                ":s)"),
            {{QStringLiteral(":s"), kKo256}});
    // Round r has n = 128, 64, … 1 matches, which makes eight rounds and 255 matches.
    for (int r = 1, n = 128; n >= 1; ++r, n /= 2) {
        db.exec(QStringLiteral("INSERT INTO sy_runden (rd_id, sy_id, rd_nr) VALUES (:rd, :s, :r)"),
                {{QStringLiteral(":rd"), ++rd}, {QStringLiteral(":s"), kKo256}, {QStringLiteral(":r"), r}});
        for (int k = 1; k <= n; ++k) {
            const bool erste = r == 1;
            // In round 1 the slots are positions 2k-1 and 2k with g = 0. Later rounds point at
            // matches 2k-1 and 2k of the previous round with g = 1; for example, round 2 match 1
            // takes round-1 matches 1 and 2. `platz` is n + 1, so 129 in round 1 and 2 in the
            // final.
            db.exec(QStringLiteral(
                        "INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, gv1, sp_idgv2, gv2, platz) VALUES "
                        "(:sp, :rd, :a, :g, :b, :g, :p)"),
                    {{QStringLiteral(":sp"), nummer(2, kKo256, r, k)},
                     {QStringLiteral(":rd"), rd},
                     {QStringLiteral(":a"), erste ? 2 * k - 1 : nummer(2, kKo256, r - 1, 2 * k - 1)},
                     {QStringLiteral(":b"), erste ? 2 * k : nummer(2, kKo256, r - 1, 2 * k)},
                     {QStringLiteral(":g"), erste ? 0 : 1},
                     {QStringLiteral(":p"), n + 1}});
        }
    }
    // Seed order, then each bye row beside the next best seed.
    std::vector<int> l = {1, 2};
    // Each pass doubles the order by pairing every seed x with 2m+1-x and alternating which one
    // comes first. {1,2} becomes {1,4,3,2}, then {1,8,5,4,3,6,7,2}.
    while (l.size() < 256) {
        const int m = static_cast<int>(l.size());
        std::vector<int> n;
        for (int i = 0; i < m; ++i) {
            const int x = l[i], y = 2 * m + 1 - x;
            n.push_back(i % 2 == 0 ? x : y);
            n.push_back(i % 2 == 0 ? y : x);
        }
        l = n;
    }
    // After the last pass every adjacent pair sums to 257, so seed 257-s sits beside seed s.
    // `fr_nr` is that 1-based position, and bye s goes there.
    for (int s = 1; s <= 128; ++s)
        for (int p = 0; p < 256; ++p)
            if (l[p] == 257 - s)
                db.exec(
                    QStringLiteral("INSERT INTO sy_freilose (frl_id, fr_nr, fr_sort) VALUES (:f, :n, :s)"),
                    {{QStringLiteral(":f"), kKo256},
                     {QStringLiteral(":n"), p + 1},
                     {QStringLiteral(":s"), s}});
    db.exec(QStringLiteral("INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ) VALUES (:s, 'RG', 4, 1)"),
            {{QStringLiteral(":s"), kRg4}});
    // Over three rounds all four players meet once: 1-4 and 2-3, then 1-3 and 2-4, then 1-2 and
    // 3-4.
    const int paare[3][2][2] = {{{1, 4}, {2, 3}}, {{1, 3}, {2, 4}}, {{1, 2}, {3, 4}}};
    for (int r = 1; r <= 3; ++r) {
        db.exec(QStringLiteral("INSERT INTO sy_runden (rd_id, sy_id, rd_nr) VALUES (:rd, :s, :r)"),
                {{QStringLiteral(":rd"), ++rd}, {QStringLiteral(":s"), kRg4}, {QStringLiteral(":r"), r}});
        for (int k = 1; k <= 2; ++k)
            db.exec(QStringLiteral(
                        "INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, sp_idgv2) VALUES (:sp, :rd, :a, :b)"),
                    {{QStringLiteral(":sp"), nummer(1, kRg4, r, k)},
                     {QStringLiteral(":rd"), rd},
                     {QStringLiteral(":a"), paare[r - 1][k - 1][0]},
                     {QStringLiteral(":b"), paare[r - 1][k - 1][1]}});
    }
    // One competition with 256 entries.
    db.exec(QStringLiteral("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Bench')"));
    db.exec(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')"));
    db.exec(
        QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1)"));
    // The 256 class entries use `am_id` equal to `amk_id`.
    for (int i = 1; i <= 256; ++i)
        db.exec(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:i, :i, 1)"),
                {{QStringLiteral(":i"), i}});
    tx.commit();
}

struct Datenbank {
    QTemporaryDir dir;
    Db db;
    // true, false confirms questions but answers yesNo with No.
    BenchPrompt prompt{true, false};
    Datenbank() {
        const QString path = dir.filePath(QStringLiteral("draw.sqlite"));
        if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
            throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.open(DbDescriptor::sqlite(path));
        systeme(db);
    }
    int auslosung(int typ, int anzahl) {
        AuslosungDaten d;
        d.kn_id = 1;
        d.sy_typ = typ;
        d.alanz = anzahl;
        const auto al = Auslosungen(db, prompt).neu(d);
        if (!al)
            throw std::runtime_error("draw refused");
        return *al;
    }
};

// Positions, 56 byes, 255 matches and the byes decided.
void BM_KoFeld_256_fuer_200(benchmark::State& state) {
    Datenbank d;
    for (auto _ : state) {
        state.PauseTiming();
        // A new draw is created on each iteration before timing resumes, so every field is built
        // on an untouched draw; the draws accumulate in the same database.
        const int al = d.auslosung(2, 200);
        state.ResumeTiming();
        if (!Systemfelder(d.db, d.prompt).koFeld(al, kKo256))
            state.SkipWithError("knockout field refused");
    }
}
BENCHMARK(BM_KoFeld_256_fuer_200)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AutomatischeGruppen_256_in_64(benchmark::State& state) {
    Datenbank d;
    for (auto _ : state) {
        state.PauseTiming();
        const int al = d.auslosung(1, 256);
        state.ResumeTiming();
        if (!Systemfelder(d.db, d.prompt).gruppenAutomatisch(al, 64))
            state.SkipWithError("automatic groups refused");
    }
}
BENCHMARK(BM_AutomatischeGruppen_256_in_64)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
