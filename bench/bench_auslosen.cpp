/*
 * Times draws on a generated singles competition in a SQLite copy of the template. In one
 * transaction, `Turnier` writes a tournament, a class, a competition, 150 clubs and n players.
 * Each player gets an entry, a class assignment and two criterion rows, one for district and one
 * for county. `auslosung()` then creates a draw over these entries. Each benchmark builds its draw
 * and field once before the loop, so only `Auslosen::auslosen` is timed, with a new seed on every
 * iteration.
 */
#include "BenchPrompt.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "draw/Auslosen.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace ralivo;

namespace {

// A tournament with n singles entries of 150 clubs, each with a district and a county.
struct Turnier {
    QTemporaryDir dir;
    Db db;
    // true, true confirms every question and answers yesNo with Yes.
    BenchPrompt prompt{true, true};
    explicit Turnier(int n) {
        const QString path = dir.filePath(QStringLiteral("auslosen.sqlite"));
        // A missing template makes the copy fail. Owner read/write is set afterwards because
        // `QFile::copy` carries over the template's permissions.
        if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), path))
            throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.open(DbDescriptor::sqlite(path));
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Bench')"));
        db.exec(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')"));
        db.exec(
            QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren', 1)"));
        for (int v = 1; v <= 150; ++v)
            db.exec(QStringLiteral("INSERT INTO verein (v_id, verein, g_id) VALUES (:v, :n, 0)"),
                    {{QStringLiteral(":v"), v}, {QStringLiteral(":n"), QStringLiteral("Verein %1").arg(v)}});
        Query sp =
            db.prepare(QStringLiteral("INSERT INTO spieler (sl_id, name, vorname) VALUES (:i, :n, 'Max')"));
        Query am = db.prepare(QStringLiteral("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, qttr, "
                                             "anwesend) VALUES (:i, 1, :v, :i, :q, 1)"));
        Query kl =
            db.prepare(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:i, :i, 1)"));
        Query kr = db.prepare(QStringLiteral(
            "INSERT INTO amkriterium (amr_id, am_id, stufe, kr_wert) VALUES (:r, :i, :s, :w)"));
        for (int i = 1; i <= n; ++i) {
            // Clubs step by 7 modulo 150: player 1 gets club 8, player 2 club 15, player 150 club
            // 1. Since 7 and 150 share no factor, each block of 150 players covers every club
            // once.
            const int verein = 1 + (i * 7) % 150;
            sp.bind(QStringLiteral(":i"), i)
                .bind(QStringLiteral(":n"), QStringLiteral("Spieler %1").arg(i))
                .exec();
            am.bind(QStringLiteral(":i"), i)
                .bind(QStringLiteral(":v"), verein)
                .bind(QStringLiteral(":q"), i % 11 == 0 ? QString() : QString::number(800 + (i * 37) % 1500))
                .exec();
            kl.bind(QStringLiteral(":i"), i).exec();
            // Each entry gets criterion ids 2i-1 and 2i. The district comes from club mod 10 and
            // the county from club mod 30, so players of one club always share both values.
            kr.bind(QStringLiteral(":r"), 2 * i - 1)
                .bind(QStringLiteral(":i"), i)
                .bind(QStringLiteral(":s"), 1)
                .bind(QStringLiteral(":w"), QStringLiteral("Bezirk %1").arg(verein % 10))
                .exec();
            kr.bind(QStringLiteral(":r"), 2 * i)
                .bind(QStringLiteral(":i"), i)
                .bind(QStringLiteral(":s"), 2)
                .bind(QStringLiteral(":w"), QStringLiteral("Kreis %1").arg(verein % 30))
                .exec();
        }
        tx.commit();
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

// Reading, seeding one per group, placing the rest, writing and the club check, in one write.
void BM_Gruppenauslosung_1000_in_250_Gruppen(benchmark::State& state) {
    Turnier t(1000);
    // The draw over 1000 entries and its split into 250 groups happen once, outside the timed
    // loop.
    const int al = t.auslosung(1, 1000);
    if (!Systemfelder(t.db, t.prompt).gruppenAutomatisch(al, 250))
        throw std::runtime_error("groups refused");
    quint32 seed = 0;
    // `++seed` gives the iterations seeds 1, 2, 3 and so on.
    for (auto _ : state) {
        // The seeding clears the draw first, so every run starts alike.
        if (!Auslosen(t.db, t.prompt).auslosen(al, 1, 2, ++seed))
            state.SkipWithError("draw refused");
    }
}
BENCHMARK(BM_Gruppenauslosung_1000_in_250_Gruppen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KoAuslosung_256_mit_16_Gesetzten(benchmark::State& state) {
    Turnier t(256);
    // The field is built before timing from the first knockout system `koSysteme` returns for this
    // draw.
    const int al = t.auslosung(2, 256);
    Systemfelder felder(t.db, t.prompt);
    const auto systeme = felder.koSysteme(al);
    // `front()` is reached only when `systeme` is not empty, because of the short-circuit.
    if (systeme.empty() || !felder.koFeld(al, systeme.front().sy_id))
        throw std::runtime_error("knockout field refused");
    quint32 seed = 0;
    for (auto _ : state) {
        if (!Auslosen(t.db, t.prompt).auslosen(al, 4, 2, ++seed))
            state.SkipWithError("draw refused");
    }
}
BENCHMARK(BM_KoAuslosung_256_mit_16_Gesetzten)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
