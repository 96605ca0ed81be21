/*
 * Provides the command-line tools for watching and driving match operation in a tournament: status
 * listings of matches, tables and umpires, a consistency check, and operator actions on single
 * matches. The listing commands query the database directly and print with ausgabe, each after
 * turnierPruefen has confirmed the tournament exists. cmdMatchOp checks every argument before
 * opening the database and then checks that the workstation user is active. It then works through
 * Spielbetrieb, Ergebniserfassung and, after actions that change state, Jobsteuerung. An exit code
 * of 1 means that an action failed or that the check found problems.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "operation/Betriebspruefung.h"
#include "operation/Ergebniserfassung.h"
#include "operation/Jobsteuerung.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spielstatus.h"
#include "tournament/Turniere.h"

#include <algorithm>

namespace ralivo::cli {

namespace {

// Throws Refusal with the text from Turniere when the tournament does not exist. It uses its own
// CliPrompt, so callers need no prompt at this point.
void turnierPruefen(Db& db, int t_id) {
    CliPrompt prompt;
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
}

// Only non-negative integers pass: "-1" or "x" throw ArgumentError naming the argument given in
// was.
int ganzeZahl(const QString& text, const QString& was) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0)
        throw ArgumentError(QStringLiteral("Keine gültige Zahl für %1: %2").arg(was, text));
    return v;
}

// Occupancy of one match or one table, "-" when none.
QString belegung(Db& db, const QString& sql, int id) {
    // The query must bind :i and nothing else. The first column of each row is collected, so
    // matches on tables 3 and 7 give "3,7".
    Query q = db.prepare(sql);
    q.bind(QStringLiteral(":i"), id).exec();
    QStringList t;
    while (q.next())
        t << q.toString(0);
    return t.isEmpty() ? QStringLiteral("-") : t.join(QLatin1Char(','));
}

// This WHERE fragment picks the matches of tournament :t along the chain systemfeld, draw,
// konkurrenz, class. The IN subquery is left open so that a caller can add conditions on alias a
// before appending the closing parenthesis.
const QString kSpieleDesTurniers = QStringLiteral(
    "e.syf_id IN (SELECT f.syf_id FROM al_systemfeld f JOIN al_conf a ON a.al_id = f.al_id "
    "JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE kl.t_id = :t");

} // namespace

int cmdMatchStatus(const QStringList& args, QTextStream& out) {
    // --kn restricts the listing to one konkurrenz.
    const Argumente a = zerlegen(args, {QStringLiteral("--kn")});
    if (a.positional.size() < 2)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    std::vector<int> ergs;
    // Any positional after T_ID is an ERG_ID to show. With none, every match is listed.
    for (qsizetype i = 2; i < a.positional.size(); ++i)
        ergs.push_back(nummer(a.positional[i], QStringLiteral("ERG_ID")));
    // 0 means no konkurrenz filter.
    const int kn =
        a.hat(QStringLiteral("--kn")) ? nummer(a.wert(QStringLiteral("--kn")), QStringLiteral("KN_ID")) : 0;
    Db db;
    openCurrent(db, a.positional[0]);
    turnierPruefen(db, t_id);
    QString sql =
        QStringLiteral("SELECT e.erg_id, e.status, e.ts_idplan, e.ts_id, COALESCE(t.ti_nr, 0), e.sr_id, "
                       "e.sr_typ, e.spielbeginn, e.spieldauer, e.user_id, e.speak, e.sg, e.sv, e.gsp, e.vsp "
                       "FROM sb_ergebnisse e LEFT JOIN zd_tische t ON t.ts_id = e.ts_id WHERE ") +
        kSpieleDesTurniers;
    Binds binds{{QStringLiteral(":t"), t_id}};
    // The filter goes inside the still-open subquery because alias a exists only there.
    if (kn > 0) {
        sql += QStringLiteral(" AND a.kn_id = :kn");
        binds.emplace_back(QStringLiteral(":kn"), kn);
    }
    // Closes the subquery opened in kSpieleDesTurniers.
    sql += QStringLiteral(") ORDER BY e.erg_id");
    Query q = db.prepare(sql);
    q.bind(binds).exec();
    while (q.next()) {
        const int erg = q.toInt(0);
        // The ERG_ID filter runs on the client, after the query, against the collected list.
        if (!ergs.empty() && std::find(ergs.begin(), ergs.end(), erg) == ergs.end())
            continue;
        QStringList f;
        // Copies all 15 selected columns in SELECT order, with ti_nr as 0 when the match has no
        // table.
        for (int i = 0; i < 15; ++i)
            f << q.toString(i);
        // A 16th field lists the tables occupying the match from sb_tischbelegung, or "-" when
        // there are none.
        f << belegung(
            db, QStringLiteral("SELECT ts_id FROM sb_tischbelegung WHERE erg_id = :i ORDER BY ts_id"), erg);
        ausgabe(out, f);
    }
    return 0;
}

int cmdTableStatus(const QStringList& args, QTextStream& out) {
    // Exactly DB and T_ID are allowed, with no options.
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    // Lists the tables of every hall assigned to the tournament in tk_turnierhallen, ordered by
    // hall and table number.
    Query q =
        db.prepare(QStringLiteral("SELECT t.ts_id, t.ti_nr, t.hab_id, t.ti_sperre, t.ti_srz FROM zd_tische t "
                                  "WHERE t.hab_id IN (SELECT hab_id FROM tk_turnierhallen WHERE t_id = :t) "
                                  "ORDER BY t.hab_id, t.ti_nr, t.ts_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    // Each table line ends with the ERG_IDs of the matches occupying it.
    while (q.next())
        ausgabe(
            out,
            {q.toString(0), q.toString(1), q.toString(2), q.toString(3), q.toString(4),
             belegung(db,
                      QStringLiteral("SELECT erg_id FROM sb_tischbelegung WHERE ts_id = :i ORDER BY erg_id"),
                      q.toInt(0))});
    return 0;
}

int cmdUmpireStatus(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    // Umpire rows from am_sr are printed first and tagged "R".
    Query r =
        db.prepare(QStringLiteral("SELECT sr_id, status, erg_id FROM am_sr WHERE t_id = :t ORDER BY sr_id"));
    r.bind(QStringLiteral(":t"), t_id).exec();
    while (r.next())
        ausgabe(out, {QStringLiteral("R"), r.toString(0), r.toString(1), r.toString(2)});
    // Pool rows are tagged "P". They belong to the tournament through their registration in
    // anmeldung, because sb_srpool is joined on am_id.
    Query p = db.prepare(
        QStringLiteral("SELECT p.srp_id, p.am_id, p.syf_id, p.erg_id, p.status FROM sb_srpool p "
                       "JOIN anmeldung a ON a.am_id = p.am_id WHERE a.t_id = :t ORDER BY p.srp_id"));
    p.bind(QStringLiteral(":t"), t_id).exec();
    while (p.next())
        ausgabe(out, {QStringLiteral("P"), p.toString(0), p.toString(1), p.toString(2), p.toString(3),
                      p.toString(4)});
    return 0;
}

int cmdMatchCheck(const QStringList& args, QTextStream& out) {
    // One or two args: without T_ID, betriebPruefen receives nullopt.
    if (args.isEmpty() || args.size() > 2)
        throw ArgumentError();
    std::optional<int> t_id;
    if (args.size() == 2)
        t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    const QStringList zeilen = betriebPruefen(db, t_id);
    for (const QString& z : zeilen)
        out << z << '\n';
    // Each problem line is printed, and the exit status alone shows whether any were found.
    return zeilen.isEmpty() ? 0 : 1;
}

int cmdMatchOp(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {QStringLiteral("--workstation"), QStringLiteral("--winner")},
                                 {QStringLiteral("--yes")});
    const QStringList& p = a.positional;
    // DB, T_ID, the action and at least one id are required, and so is --workstation.
    if (p.size() < 4 || !a.hat(QStringLiteral("--workstation")))
        throw ArgumentError();
    const int t_id = turnierNummer(p[1]);
    const int user = nummer(a.wert(QStringLiteral("--workstation")), QStringLiteral("--workstation"));
    const QString op = p[2];
    const QStringList rest = p.mid(3);
    // Requires an exact number of arguments after the action; a wrong count throws ArgumentError.
    auto anzahl = [&rest](qsizetype n) {
        if (rest.size() != n)
            throw ArgumentError();
    };
    int sieger = 0;
    // --winner is parsed with ganzeZahl and must then be 1 or 2.
    if (a.hat(QStringLiteral("--winner"))) {
        sieger = ganzeZahl(a.wert(QStringLiteral("--winner")), QStringLiteral("--winner"));
        if (sieger != 1 && sieger != 2)
            throw ArgumentError(QStringLiteral("--winner erwartet 1 oder 2."));
    }
    const QStringList ops = {QStringLiteral("reset"),        QStringLiteral("reset-field"),
                             QStringLiteral("betrieb-ein"),  QStringLiteral("betrieb-aus"),
                             QStringLiteral("lock"),         QStringLiteral("result"),
                             QStringLiteral("result-cancel")};
    if (!ops.contains(op))
        throw ArgumentError(QStringLiteral("Unbekannte Aktion: ") + op);
    // result takes ERG_ID, SG and SV; every other action takes a single id.
    anzahl(op == QStringLiteral("result") ? 3 : 1);
    // The id's label follows the action: reset-field takes a SYF_ID, betrieb-ein and betrieb-aus
    // take an AL_ID, and the rest take an ERG_ID.
    const int id = nummer(rest[0], op == QStringLiteral("reset-field")        ? QStringLiteral("SYF_ID")
                                   : op.startsWith(QStringLiteral("betrieb")) ? QStringLiteral("AL_ID")
                                                                              : QStringLiteral("ERG_ID"));
    Ergebnis ergebnis;
    if (op == QStringLiteral("result")) {
        ergebnis.sg = ganzeZahl(rest[1], QStringLiteral("SG"));
        ergebnis.sv = ganzeZahl(rest[2], QStringLiteral("SV"));
        ergebnis.sieger = sieger;
    }

    Db db;
    openCurrent(db, p[0]);
    turnierPruefen(db, t_id);
    // The workstation must be an active user (status 1) in qz_user, or the command is refused
    // before any change.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM qz_user WHERE user_id = :u AND status = 1"),
                 {{QStringLiteral(":u"), user}}) == 0)
        throw Refusal(QStringLiteral("Anwender %1 ist nicht aktiv!").arg(user));
    // --yes decides how CliJaNein answers the questions raised during the action.
    CliJaNein prompt(a.hat(QStringLiteral("--yes")));
    Spielbetrieb betrieb(db, prompt, systemClock(), user);

    // "Erfassen Nr.": a match of a draw in operation of this tournament, not a bye or void.
    auto inBetrieb = [&]() {
        // The al_id count runs only when s is present, because && stops at the first false term.
        const std::optional<BetriebSpiel> s = betrieb.spiel(id);
        const bool ok =
            s && s->t_id == t_id && s->status != Spielstatus::Freilos &&
            s->status != Spielstatus::Ungueltig &&
            db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :a AND al_betrieb = 1"),
                     {{QStringLiteral(":a"), s->al_id}}) > 0;
        if (!ok)
            throw Refusal(QStringLiteral("Kein Spiel in Betrieb für die Ergebnisnr. %1 vorhanden!").arg(id));
    };
    bool erledigt = false;
    // The first four actions call Spielbetrieb directly, without the in-operation check or a lock.
    if (op == QStringLiteral("reset")) {
        erledigt = betrieb.ergebnisZuruecksetzen(id);
    } else if (op == QStringLiteral("reset-field")) {
        erledigt = betrieb.alleErgebnisseZuruecksetzen(id);
    } else if (op == QStringLiteral("betrieb-ein")) {
        erledigt = betrieb.betriebEin(id);
    } else if (op == QStringLiteral("betrieb-aus")) {
        erledigt = betrieb.betriebAus(id);
    } else {
        // Only lock, result and result-cancel reach this branch, and each first requires a match
        // in operation.
        inBetrieb();
        ErgebnisEingabe eingabe;
        if (op == QStringLiteral("result")) {
            // The checks and refusals of result entry, before the lock.
            Ergebniserfassung erfassung(db, prompt, systemClock(), user);
            if (const std::optional<QString> nein = erfassung.verweigerung(id))
                throw Refusal(*nein);
            eingabe.sg = ergebnis.sg;
            eingabe.sv = ergebnis.sv;
            eingabe.sieger = ergebnis.sieger;
            const std::optional<BetriebSpiel> s = betrieb.spiel(id);
            // s is dereferenced without a test because inBetrieb has already thrown if the match
            // was missing.
            const ErgebnisPruefung p = pruefeErgebnis(eingabe, s->gewinnsaetze(), s->ko());
            if (p.art == ErgebnisPruefung::Meldung)
                throw Refusal(p.text);
            // From here on the values come from pruefeErgebnis and not from the raw SG and SV.
            eingabe = p.werte;
            // In a KO match with level sets, the winner given by --winner replaces the one in the
            // checked values.
            if (s->ko() && eingabe.sg == eingabe.sv)
                eingabe.sieger = ergebnis.sieger;
        }
        // sperren returns the previous lock value, and an empty result means the lock failed. That
        // previous value is needed again when the lock is released or the result saved.
        const std::optional<int> vorher = betrieb.sperren(id);
        erledigt = vorher.has_value();
        // lock prints the previous value and keeps the match locked.
        if (erledigt && op == QStringLiteral("lock"))
            out << *vorher << '\n';
        else if (erledigt && op == QStringLiteral("result"))
            erledigt = Ergebniserfassung(db, prompt, systemClock(), user)
                           .speichern(id, *vorher, eingabe)
                           .has_value();
        else if (erledigt)
            erledigt = betrieb.sperreAufheben(id, *vorher);
    }
    // As the operation window: a new search is requested where the state changed for it.
    const bool sucheAnfragen = op == QStringLiteral("reset") || op == QStringLiteral("reset-field") ||
                               op == QStringLiteral("betrieb-ein") || op == QStringLiteral("result");
    // The automatic job runs only after a successful reset, reset-field, betrieb-ein or result,
    // and it uses the tournament's current control status.
    if (erledigt && sucheAnfragen) {
        Jobsteuerung jobs(db, prompt, systemClock(), t_id, user);
        jobs.Job_automatisch(jobs.TurniersteuerungStatus());
    }
    return erledigt ? 0 : 1;
}

} // namespace ralivo::cli
