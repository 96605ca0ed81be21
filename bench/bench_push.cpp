// From the commit of an action job on workstation 1 to workstation 2's executed update job
// for that match: workstation 2 is a `ralivo-cli job-run` process, this one is workstation 1.
// Prints the figures; not a Google benchmark because the other process sets the clock.
//
//   ralivo_bench_push [--samples N] [--no-push] [--postgres]
#include "BenchPrompt.h"
#include "SpieltagDb.h"

#include "core/Clock.h"
#include "network/Benachrichtigung.h"
#include "operation/Jobausfuehrung.h"
#include "operation/Jobs.h"
#include "operation/Jobsteuerung.h"
#include "operation/Spieldaten.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ralivo;

namespace {

// Calls are confirmed, the start question that follows is answered No.
class Antworten : public BenchPrompt {
  public:
    // true, true, false confirms questions, answers yesNoCancel with Yes and suppresses info
    // texts.
    Antworten() : BenchPrompt(true, true, false) {}
    // A question containing "durchgeführt" gets No; every other yes/no question gets Yes.
    bool yesNo(const QString& t) override { return !t.contains(QStringLiteral("durchgeführt")); }
    // Choices take the first entry, or -1 when the list is empty.
    int choice(const Auswahl& a) override { return a.eintraege.isEmpty() ? -1 : 0; }
};

// Runs the event loop until bis() holds or ms have passed.
bool warten(const std::function<bool()>& bis, int ms) {
    QElapsedTimer uhr;
    uhr.start();
    // `bis` is checked before any waiting, so a condition that already holds returns at once. Each
    // pass processes events for at most 2 ms, which lets the output slot of the child process run.
    while (!bis()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool push = !args.contains(QStringLiteral("--no-push"));
    const bool pg = args.contains(QStringLiteral("--postgres"));
    const qsizetype s = args.indexOf(QStringLiteral("--samples"));
    // Without "--samples" the count is 200; a value that is not a number gives 0.
    const int proben = s > 0 ? args.value(s + 1).toInt() : 200;

    SpieltagDb sdb(pg);
    Antworten prompt;
    const SpieltagErgebnis tag = sdb.tag(prompt, 90, 334, 6);
    sdb.arbeitsplaetze(2);
    // Both rows get port 51120 plus the process id mod 8000, a value between 51120 and 59119.
    sdb.db.exec(QStringLiteral("UPDATE qz_user SET tcp_port = :p"),
                {{QStringLiteral(":p"), 51120 + int(QCoreApplication::applicationPid() % 8000)}});

    // For SQLite the child gets the file path, for PostgreSQL the descriptor's display form.
    const QString url = pg ? sdb.descriptor.display() : sdb.descriptor.path;
    QProcess zwei;
    QStringList zweiArgs{QStringLiteral("job-run"), url,
                         QString::number(tag.t_id), QStringLiteral("--workstation"),
                         QStringLiteral("2"),       QStringLiteral("--for"),
                         QStringLiteral("3600")};
    if (!push)
        zweiArgs << QStringLiteral("--no-push");
    zwei.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // ralivo-cli is expected in the same folder as this executable.
    zwei.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ralivo-cli"), zweiArgs);
    QByteArray puffer;
    std::vector<QByteArray> spur;
    // Output arrives in chunks: each complete line moves to `spur`, and a trailing partial line
    // waits in `puffer` for the next read.
    QObject::connect(&zwei, &QProcess::readyReadStandardOutput, [&] {
        puffer += zwei.readAllStandardOutput();
        qsizetype i;
        while ((i = puffer.indexOf('\n')) >= 0) {
            spur.push_back(puffer.left(i));
            puffer.remove(0, i + 1);
        }
    });
    // The first output line is taken as the sign that job-run has started.
    if (!warten([&] { return !spur.empty(); }, 30000)) {
        std::fprintf(stderr, "job-run did not start\n");
        return 1;
    }
    Benachrichtigung::instanz().setAktiv(push);

    Spielliste liste;
    const int erg =
        sdb.db.scalar(QStringLiteral("SELECT MIN(erg_id) FROM sb_ergebnisse WHERE status = 0")).toInt();
    auto ausfuehren = [&](const JobDaten& d) {
        return Jobausfuehrung(sdb.db, prompt, systemClock(), tag.t_id, 1, Jobausfuehrung::Umgebung{liste})
            .ausfuehren(d);
    };
    std::vector<qint64> ms;
    for (int k = 0; k < proben; ++k) {
        // Even samples post `SaManuell` and odd samples `SaStorno`, both for the same match `erg`.
        const int aktion = k % 2 == 0 ? Aktion::SaManuell : Aktion::SaStorno;
        const auto zeilen = Jobsteuerung(sdb.db, prompt, systemClock(), tag.t_id, 1).Job_anlegen(aktion, erg);
        if (!zeilen || zeilen->empty())
            return 1;
        Benachrichtigung::nachCommit(sdb.db, tag.t_id, 1);
        JobDaten d;
        d.job_id = zeilen->front().job_id;
        d.user_id = 1;
        d.ip = QStringLiteral("127.0.0.11");
        d.aktion_id = aktion;
        d.erg_id = erg;
        d.t_id = tag.t_id;
        // `vorher` marks where this sample's output begins, so lines from earlier samples are
        // never matched.
        const size_t vorher = spur.size();
        ausfuehren(d);
        // The time is read once `ausfuehren` has returned, and later compared with the time the
        // child prints.
        const qint64 commit = QDateTime::currentMSecsSinceEpoch();
        Benachrichtigung::nachCommit(sdb.db, tag.t_id, 1);
        // The start question after a call ends with No.
        for (const JobDaten& j :
             Jobausfuehrung(sdb.db, prompt, systemClock(), tag.t_id, 1, Jobausfuehrung::Umgebung{liste})
                 .offeneAktionen())
            ausfuehren(j);
        qint64 gesehen = -1;
        const bool da = warten(
            [&] {
                for (size_t i = vorher; i < spur.size(); ++i) {
                    // Lines are tab-separated: field 0 holds the millisecond time, field 1 "job",
                    // field 3 the action and field 4 the match. Only action 330 for `erg` ends the
                    // wait.
                    const QList<QByteArray> f = spur[i].split('\t');
                    if (f.value(1) == "job" && f.value(3) == "330" && f.value(4).toInt() == erg) {
                        gesehen = f.value(0).toLongLong();
                        return true;
                    }
                }
                return false;
            },
            20000);
        if (!da) {
            std::fprintf(stderr, "sample %d: no update on workstation 2\n", k);
            return 1;
        }
        // A negative difference is clamped to 0.
        ms.push_back(std::max<qint64>(0, gesehen - commit));
    }
    zwei.terminate();
    zwei.waitForFinished(10000);

    std::sort(ms.begin(), ms.end());
    // The quantile is nearest-rank on the sorted list: with 200 samples the median is ms[100] and
    // p95 is ms[190].
    const auto quantil = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    double summe = 0;
    for (qint64 v : ms)
        summe += double(v);
    std::printf("%s, %s, %zu samples: mean %.1f ms, median %lld ms, p95 %lld ms, max %lld ms\n",
                pg ? "PostgreSQL" : "SQLite", push ? "push" : "no push", ms.size(), summe / double(ms.size()),
                static_cast<long long>(quantil(0.5)), static_cast<long long>(quantil(0.95)),
                static_cast<long long>(ms.back()));
    return 0;
}
