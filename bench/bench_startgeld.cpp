/*
 * Builds one SQLite fixture of tournament fees and times the fee tab, the fee list of one club,
 * the draft and booking of an invoice, and ralivo-cli's invoice-all. Startgelddaten fills the
 * template copy once by direct SQL, giving 150 clubs, 3,000 registrations, 9,000 entries and 300
 * booked invoices. Club 1 gets no invoice, so its entries stay open for the booking benchmark.
 * That benchmark undoes each booking untimed, and the CLI benchmark works on a copy, so every
 * benchmark sees the same data.
 */
#include "BenchPrompt.h"
#include "db/Db.h"
#include "tournament/Belege.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

using namespace ralivo;

namespace {

// Club ids run 1..150. Club 1 takes the first 30 registrations and clubs 2..150 share the rest.
constexpr int kVereine = 150;
constexpr int kAnmeldungen = 3000;
// The invoice and line date as a yyyymmdd integer. It is the same day as the "15.01.2030" passed
// to the CLI.
constexpr int kDatum = 20300115;

// Tournament 1: 150 clubs, 3,000 registrations (club 1 with 30), each in the singles 1 and 2
// and the doubles 3 (9,000 entries, partners within the club); 300 invoices with kept lines
// over five players each, two per club 2…150 and a third for clubs 2 and 3.
struct Startgelddaten {
    QTemporaryDir dir;
    QString pfad;

    Startgelddaten() {
        pfad = dir.filePath(QStringLiteral("startgeld.sqlite"));
        if (!QFile::copy(QStringLiteral(RALIVO_TEMPLATE), pfad))
            throw std::runtime_error("template missing: " RALIVO_TEMPLATE);
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
        Db db;
        db.open(DbDescriptor::sqlite(pfad));
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO turniere (t_id, tur_bez, stgmax, ng, wkz) VALUES "
                               "(1, 'Bench', '30,00', '2,50', 'EUR')"));
        db.exec(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Offen')"));
        db.exec(QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ) VALUES "
                               "(1, 1, 'Einzel A', 'EA', '8,00', 1), (2, 1, 'Einzel B', 'EB', '6,00', 1), "
                               "(3, 1, 'Doppel', 'D', '10,00', 2)"));
        Query verein = db.prepare(QStringLiteral("INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) "
                                                 "VALUES (:v, :nr, :name, 0, 0)"));
        // Club numbers run 1001..1150 and names are zero-padded, e.g. "Verein 007".
        for (int v = 1; v <= kVereine; ++v)
            verein.bind(QStringLiteral(":v"), v)
                .bind(QStringLiteral(":nr"), QString::number(1000 + v))
                .bind(QStringLiteral(":name"), QStringLiteral("Verein %1").arg(v, 3, 10, QLatin1Char('0')))
                .exec();
        Query spieler = db.prepare(
            QStringLiteral("INSERT INTO spieler (sl_id, name, vorname, v_id) VALUES (:s, :name, 'Max', :v)"));
        Query anmeldung = db.prepare(QStringLiteral(
            "INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (:a, 1, :v, :a, :ng)"));
        Query meldung =
            db.prepare(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id) "
                                      "VALUES (:k, :a, :kn, :p, :d)"));
        Query doppel = db.prepare(
            QStringLiteral("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (:d, 3, :a, :b)"));
        // Registrations per club in ascending id order. The entries and invoices below walk these
        // lists by index.
        std::map<int, std::vector<int>> proVerein;
        for (int a = 1; a <= kAnmeldungen; ++a) {
            // Players 1-30 go to club 1, and then clubs 2..150 rotate: a=31 → 2, a=179 → 150,
            // a=180 → 2 again. The 2,970 players split so clubs 2..140 get 20 and clubs 141..150
            // get 19.
            const int v = a <= 30 ? 1 : 2 + (a - 31) % (kVereine - 1);
            proVerein[v].push_back(a);
            // Player id and registration id are the same number a. Every tenth registration is
            // marked as a late registration.
            spieler.bind(QStringLiteral(":s"), a)
                .bind(QStringLiteral(":name"), QStringLiteral("SPIELER%1").arg(a, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral(":v"), v)
                .exec();
            anmeldung.bind(QStringLiteral(":a"), a)
                .bind(QStringLiteral(":v"), v)
                .bind(QStringLiteral(":ng"), a % 10 == 0 ? 1 : 0)
                .exec();
        }
        int amk = 0, amd = 0;
        // The map iterates clubs in ascending order, and each club's list is already sorted. So
        // amk and amd ids grow in that order.
        for (const auto& [v, liste] : proVerein)
            for (size_t i = 0; i < liste.size(); ++i) {
                const int a = liste[i];
                for (int kn : {1, 2})
                    meldung.bind(QStringLiteral(":k"), ++amk)
                        .bind(QStringLiteral(":a"), a)
                        .bind(QStringLiteral(":kn"), kn)
                        .bind(QStringLiteral(":p"), 0)
                        .bind(QStringLiteral(":d"), 0)
                        .exec();
                // Neighbours at even/odd indices form a pair. A last player at an even index has
                // no partner and is entered in the doubles with partner 0 and amd 0, which happens
                // in the 19-player clubs.
                const bool paar = i % 2 == 0 && i + 1 < liste.size();
                const bool zweiter = i % 2 == 1;
                // The pair row is written before its first entry. The second partner's entry at
                // the next index reuses the amd value incremented here, so this order must stay.
                if (paar)
                    doppel.bind(QStringLiteral(":d"), ++amd)
                        .bind(QStringLiteral(":a"), a)
                        .bind(QStringLiteral(":b"), liste[i + 1])
                        .exec();
                // Each entry names its partner's registration. The first partner names liste[i +
                // 1] and the second names liste[i - 1].
                meldung.bind(QStringLiteral(":k"), ++amk)
                    .bind(QStringLiteral(":a"), a)
                    .bind(QStringLiteral(":kn"), 3)
                    .bind(QStringLiteral(":p"), paar      ? liste[i + 1]
                                                : zweiter ? liste[i - 1]
                                                          : 0)
                    .bind(QStringLiteral(":d"), paar || zweiter ? amd : 0)
                    .exec();
            }
        Query beleg =
            db.prepare(QStringLiteral("INSERT INTO ambuchung (rech_id, sollsum, istsum, rabatt, gebuehr, "
                                      "rechdatum, buchdatum, status, typ, "
                                      "info) VALUES (:r, '40,00', '0,00', '0,00', '0,00', :d, 0, 2, 0, '')"));
        Query zeile = db.prepare(QStringLiteral(
            "INSERT INTO rechdaten (rech_id, user_id, t_id, v_id, am_id, spieler, klassen, stg, ng, "
            "rechdatum) VALUES (:r, 0, 1, :v, :a, :sp, 'EA', '8,00', '0,00', :d)"));
        Query gebucht =
            db.prepare(QStringLiteral("UPDATE amklasse SET rech_id = :r WHERE am_id = :a AND kn_id = 1"));
        // The first invoice number is 2030001001. Clubs 2..150 get two invoices each, and clubs 2
        // and 3 a third, giving 298 + 2 = 300.
        qint64 nummer = 2030001000;
        for (int v = 2; v <= kVereine; ++v)
            for (int d = 0; d < (v <= 3 ? 3 : 2); ++d) {
                const qint64 r = ++nummer;
                beleg.bind(QStringLiteral(":r"), r).bind(QStringLiteral(":d"), kDatum).exec();
                // Invoice d covers list indices d*5 .. d*5+4. The third invoice of clubs 2 and 3
                // reaches index 14, well below every club's 19 or 20 players.
                for (int i = d * 5; i < d * 5 + 5; ++i) {
                    const int a = proVerein[v][static_cast<size_t>(i)];
                    zeile.bind(QStringLiteral(":r"), r)
                        .bind(QStringLiteral(":v"), v)
                        .bind(QStringLiteral(":a"), a)
                        .bind(QStringLiteral(":sp"),
                              QStringLiteral("SPIELER%1, Max").arg(a, 4, 10, QLatin1Char('0')))
                        .bind(QStringLiteral(":d"), kDatum)
                        .exec();
                    // Only the singles 1 entry is marked as invoiced, matching the one 'EA' line
                    // at '8,00'. Five lines make the '40,00' target sum.
                    gebucht.bind(QStringLiteral(":r"), r).bind(QStringLiteral(":a"), a).exec();
                }
            }
        tx.commit();
    }
};

// Built on the first call, so each benchmark pays the setup in the open before its timed loop.
Startgelddaten& daten() {
    static Startgelddaten d;
    return d;
}

// The fee tab: the club grid and the tournament totals.
void BM_VereinsGitterUndSummen(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(daten().pfad));
    // The fee state is reloaded every iteration, so its load is timed together with the grid and
    // the totals.
    for (auto _ : state) {
        const StartgeldStand s = StartgeldStand::laden(db, 1);
        benchmark::DoNotOptimize(Startgeld::QVereinStartgeld(s));
        benchmark::DoNotOptimize(Startgeld::stg_gesamt(s));
    }
}
BENCHMARK(BM_VereinsGitterUndSummen)->Unit(benchmark::kMillisecond);

// The fee window's list of the 30 players of club 1.
void BM_StartgeldListe30(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(daten().pfad));
    for (auto _ : state) {
        const StartgeldStand s = StartgeldStand::laden(db, 1);
        const StartgeldAuswahl a(s, 1, 0);
        benchmark::DoNotOptimize(a.belegZeilen());
    }
}
BENCHMARK(BM_StartgeldListe30)->Unit(benchmark::kMillisecond);

// Draft and booking of club 1's invoice, without printing; the booking is undone untimed.
void BM_EntwurfUndBuchung30(benchmark::State& state) {
    Db db;
    db.open(DbDescriptor::sqlite(daten().pfad));
    BenchPrompt prompt;
    Belege belege(db, prompt);
    // Each iteration reloads the state, builds the selection and books one invoice for club 1 from
    // its marked lines and chosen entries.
    for (auto _ : state) {
        const StartgeldStand s = StartgeldStand::laden(db, 1);
        const StartgeldAuswahl w(s, 1, 0);
        const BelegAuftrag auftrag{
            1,      1,     BelegArt::Rechnung, {}, w.markierteZeilen(), w.gewaehlteMeldungen(), Geld(),
            Geld(), kDatum};
        const std::optional<BelegInhalt> b = belege.entwurf(auftrag);
        // On failure the error is recorded and break leaves the loop, because the cleanup below
        // needs a booked invoice.
        if (!b || belege.buchen(auftrag, *b, false) != Belege::Buchung::Gebucht) {
            state.SkipWithError("booking failed");
            break;
        }
        // The cleanup reverses the booking untimed: it clears rech_id on the entries, then deletes
        // the lines and the invoice. This leaves club 1 unbilled again for the next iteration.
        state.PauseTiming();
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE amklasse SET rech_id = 0 WHERE rech_id = :r"),
                {{QStringLiteral(":r"), b->rech_id}});
        db.exec(QStringLiteral("DELETE FROM rechdaten WHERE rech_id = :r"),
                {{QStringLiteral(":r"), b->rech_id}});
        db.exec(QStringLiteral("DELETE FROM ambuchung WHERE rech_id = :r"),
                {{QStringLiteral(":r"), b->rech_id}});
        tx.commit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EntwurfUndBuchung30)->Unit(benchmark::kMillisecond);

// End to end: "ralivo-cli invoice-all" for every club with a PDF each, on a copy.
void BM_CliInvoiceAllPdf(benchmark::State& state) {
    int lauf = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new temporary folder per iteration holds the copy and the PDFs, and it is removed when
        // the iteration ends.
        QTemporaryDir ziel;
        const QString kopie = ziel.filePath(QStringLiteral("kopie%1.sqlite").arg(lauf++));
        QFile::copy(daten().pfad, kopie);
        state.ResumeTiming();
        QProcess p;
        p.start(QFileInfo(QStringLiteral(RALIVO_TEMPLATE)).dir().filePath(QStringLiteral("../ralivo-cli")),
                {QStringLiteral("invoice-all"), kopie, QStringLiteral("1"), QStringLiteral("--date"),
                 QStringLiteral("15.01.2030"), QStringLiteral("--pdf-dir"),
                 ziel.filePath(QStringLiteral("pdf"))});
        // Allows up to ten minutes for invoicing every club.
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            state.SkipWithError("invoice-all failed");
        state.PauseTiming();
        // QDir's default count includes "." and "..", hence the minus two.
        state.counters["PDFs"] = static_cast<double>(QDir(ziel.filePath(QStringLiteral("pdf"))).count() - 2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CliInvoiceAllPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
