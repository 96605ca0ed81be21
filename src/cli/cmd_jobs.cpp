/*
 * Posts job requests for a workstation and lists the jobs of a tournament. job-post checks the
 * tournament, the workstation and every request with pruefen before anything is written, reading
 * one request from the arguments or one per stdin line. It then writes the requests through
 * Jobsteuerung, one per event-loop turn, and prints the rows created. After the last request or
 * the first failure it waits for outgoing notifications before returning. job-list prints every
 * job, or only the pending ones, with ten tab-separated fields each.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "network/Benachrichtigung.h"
#include "operation/Jobs.h"
#include "operation/Jobsteuerung.h"
#include "tournament/Turniere.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <functional>

namespace ralivo::cli {

namespace {

// id is 0 when the code takes no number; satzerg is passed through unchecked.
struct Anfrage {
    int aktion = 0, id = 0;
    QString satzerg;
};

// A code that neither names a table nor goes without an id; pruefen checks its id as a match
// (erg_id) of the tournament.
bool spielcode(int a) {
    return !Aktion::mitTisch(a) && !Aktion::ohneId(a);
}

// Codes a workstation posts itself; with --raw every code of the table.
bool erlaubt(int a, bool roh) {
    // With --raw every code the table knows is accepted; otherwise only the two ranges and the
    // five listed update codes.
    if (roh)
        return Aktion::bekannt(a);
    return (a >= Aktion::SaManuell && a <= Aktion::SaAutom) ||
           (a >= Aktion::TischSperren && a <= Aktion::TischScoreOff) || a == Aktion::UpdAuslosung ||
           a == Aktion::UpdBetriebEin || a == Aktion::UpdBetriebAus || a == Aktion::UpdSpiel ||
           a == Aktion::UpdTisch;
}

// One request from its texts; the refusal names what is wrong, prefixed for stdin lines.
Anfrage pruefen(Db& db, int t_id, bool roh, const QString& code, const QString& id, const QString& satzerg,
                const QString& vorsatz) {
    // Checks in this order: the code parses and is allowed, then the id. An empty id is accepted
    // only for codes without a number. A given id must be a non-negative integer; it must be 0 for
    // those codes, a table in one of the tournament's halls for table codes, or a match whose
    // class belongs to the tournament. Example: code "12x" gives "Unbekannte Aktion: 12x".
    Anfrage r;
    bool ok = false;
    r.aktion = code.trimmed().toInt(&ok);
    if (!ok || !erlaubt(r.aktion, roh))
        throw Refusal(vorsatz + QStringLiteral("Unbekannte Aktion: ") + code.trimmed());
    r.satzerg = satzerg;
    const QString t = id.trimmed();
    if (t.isEmpty()) {
        if (!Aktion::ohneId(r.aktion))
            throw ArgumentError(vorsatz + QStringLiteral("Aktion %1 braucht eine Nummer.").arg(r.aktion));
        return r;
    }
    r.id = t.toInt(&ok);
    if (!ok || r.id < 0)
        throw ArgumentError(vorsatz + QStringLiteral("Keine gültige Zahl für ID: ") + t);
    if (Aktion::ohneId(r.aktion)) {
        if (r.id != 0)
            throw ArgumentError(vorsatz + QStringLiteral("Aktion %1 nimmt keine Nummer.").arg(r.aktion));
    } else if (Aktion::mitTisch(r.aktion)) {
        if (db.count(QStringLiteral("SELECT COUNT(*) FROM zd_tische WHERE ts_id = :i AND hab_id IN "
                                    "(SELECT hab_id FROM tk_turnierhallen WHERE t_id = :t)"),
                     {{QStringLiteral(":i"), r.id}, {QStringLiteral(":t"), t_id}}) == 0)
            throw Refusal(vorsatz +
                          QStringLiteral("Tisch %1 gehört nicht zum Turnier %2!").arg(r.id).arg(t_id));
    } else if (spielcode(r.aktion)) {
        if (db.count(
                QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = "
                               "e.syf_id JOIN al_conf a ON a.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = "
                               "a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE e.erg_id = :i AND "
                               "kl.t_id = :t"),
                {{QStringLiteral(":i"), r.id}, {QStringLiteral(":t"), t_id}}) == 0)
            throw Refusal(vorsatz +
                          QStringLiteral("Spiel %1 gehört nicht zum Turnier %2!").arg(r.id).arg(t_id));
    }
    return r;
}

void turnierPruefen(Db& db, int t_id) {
    CliPrompt prompt;
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
}

} // namespace

int cmdJobPost(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {QStringLiteral("--workstation"), QStringLiteral("--satzerg")},
                                 {QStringLiteral("--raw")});
    const QStringList& p = a.positional;
    // Forms: DB T_ID CODE [ID], or DB T_ID - to read stdin, which allows neither ID nor --satzerg.
    if (p.size() < 3 || p.size() > 4 || !a.hat(QStringLiteral("--workstation")))
        throw ArgumentError();
    const bool ausStdin = p[2] == QStringLiteral("-");
    if (ausStdin && (p.size() != 3 || a.hat(QStringLiteral("--satzerg"))))
        throw ArgumentError();
    const int t_id = turnierNummer(p[1]);
    const int user = nummer(a.wert(QStringLiteral("--workstation")), QStringLiteral("--workstation"));
    const bool roh = a.hat(QStringLiteral("--raw"));

    Db db;
    openCurrent(db, p[0]);
    turnierPruefen(db, t_id);
    // Jobs are posted only for a workstation whose status is 1.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM qz_user WHERE user_id = :u AND status = 1"),
                 {{QStringLiteral(":u"), user}}) == 0)
        throw Refusal(QStringLiteral("Anwender %1 ist nicht aktiv!").arg(user));

    // Every line is checked before the first is posted.
    std::vector<Anfrage> anfragen;
    if (ausStdin) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
            throw Refusal(QStringLiteral("Die Standardeingabe kann nicht gelesen werden!"));
        int n = 0;
        while (!in.atEnd()) {
            // Blank lines still count, so the "Zeile n: " prefix matches the line number of the
            // input. Fields are code, id and the rest; tabs inside the rest are kept as part of
            // satzerg.
            const QString zeile =
                QString::fromUtf8(in.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            ++n;
            if (zeile.trimmed().isEmpty())
                continue;
            const QStringList f = zeile.split(QLatin1Char('\t'));
            anfragen.push_back(pruefen(db, t_id, roh, f.value(0), f.value(1),
                                       f.mid(2).join(QLatin1Char('\t')),
                                       QStringLiteral("Zeile %1: ").arg(n)));
        }
    } else {
        anfragen.push_back(
            pruefen(db, t_id, roh, p[2], p.value(3), a.wert(QStringLiteral("--satzerg")), QString()));
    }

    CliPrompt prompt;
    Jobsteuerung jobs(db, prompt, systemClock(), t_id, user);
    // One request per turn of the event loop, so that each commit's notifications go out
    // while the next is written; at the end the last ones are waited for, within their limits.
    int code = 0;
    size_t naechste = 0;
    std::exception_ptr fehler;
    QTimer warten;
    // Captures everything by reference, which holds because exec below does not return before the
    // last step. When all requests are done or one failed, it stops scheduling itself and exits
    // either after a fixed limit of 2·kVerbindenMs+kAntwortMs or as soon as Benachrichtigung
    // reports quiet, checked every 5 ms.
    std::function<void()> schritt = [&] {
        if (naechste == anfragen.size() || code != 0) {
            QTimer::singleShot(2 * Benachrichtigung::kVerbindenMs + Benachrichtigung::kAntwortMs,
                               QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
            QObject::connect(&warten, &QTimer::timeout, [] {
                if (Benachrichtigung::instanz().ruhig())
                    QCoreApplication::exit(0);
            });
            warten.start(5);
            return;
        }
        // naechste is advanced before the attempt, so a failed request is not tried again.
        const Anfrage& r = anfragen[naechste++];
        try {
            std::optional<std::vector<JobZeile>> zeilen;
            // --raw writes the row as given, action codes go through Job_anlegen, and update codes
            // through Job_Aktuell_anlegen, whose flag is set only for UpdAuslosung.
            if (roh)
                zeilen = jobs.rohAnlegen(r.aktion, r.id, r.satzerg);
            else if (Aktion::istAktion(r.aktion))
                zeilen = jobs.Job_anlegen(r.aktion, r.id, r.satzerg);
            else
                zeilen = jobs.Job_Aktuell_anlegen(r.aktion, r.id, r.aktion == Aktion::UpdAuslosung);
            if (!zeilen) {
                // Refused: requests already posted stay posted, and the next step only ends the
                // run.
                code = 1;
            } else {
                for (const JobZeile& z : *zeilen)
                    ausgabe(out, {QString::number(z.job_id), QString::number(z.user_id),
                                  QString::number(z.aktion_id), QString::number(z.erg_id)});
                out.flush();
                // The workstation posted for is another process: it is told too.
                Benachrichtigung::nachCommit(db, t_id, user, true);
            }
        } catch (...) {
            // The exception is kept and rethrown after the event loop has ended, so notifications
            // already sent can still finish.
            fehler = std::current_exception();
            code = 1;
        }
        // Scheduled after a failure too, so that the ending branch runs.
        QTimer::singleShot(0, QCoreApplication::instance(), schritt);
    };
    QTimer::singleShot(0, QCoreApplication::instance(), schritt);
    QCoreApplication::exec();
    if (fehler)
        std::rethrow_exception(fehler);
    return code;
}

int cmdJobList(const QStringList& args, QTextStream& out) {
    // Prints the tournament's jobs; user 0 is passed because listing belongs to no workstation.
    const Argumente a = zerlegen(args, {}, {QStringLiteral("--pending")});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    CliPrompt prompt;
    for (const JobDaten& j :
         Jobsteuerung(db, prompt, systemClock(), t_id, 0).liste(a.hat(QStringLiteral("--pending"))))
        ausgabe(out, {QString::number(j.job_id), QString::number(j.user_id), j.ip,
                      QString::number(j.aktion_id), QString::number(j.erg_id), QString::number(j.status),
                      j.angelegt, j.start, j.ausgefuehrt, j.satzerg});
    return 0;
}

} // namespace ralivo::cli
