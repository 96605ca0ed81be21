/*
 * Provides result entry from the command line and a listing of a KO draw's matches. cmdResult
 * parses its own argument form and checks the tournament, the active workstation user, the match
 * state, the refusal rules and the result itself. It then locks the match, saves the result
 * through Ergebniserfassung with a Protokoll, and prints the match together with every match the
 * save changed. cmdKoMatches reads the first field of a KO draw and adds, for each match, the
 * sides, a check flag and the side names from Ergebniserfassung.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Saetze.h"
#include "db/Db.h"
#include "operation/Ergebniserfassung.h"
#include "operation/Jobsteuerung.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spielstatus.h"
#include "tournament/Turniere.h"

#include <memory>

namespace ralivo::cli {

namespace {

// Holds the raw strings, where an empty string means the option was not given. ja comes from
// --yes.
struct ErgebnisArgumente {
    QStringList positional;
    QString workstation, saetze, winner;
    bool ja = false;
};

// SETS may begin with "-": whatever is not a known option is positional; "--" ends the
// options.
ErgebnisArgumente ergebnisArgumente(const QStringList& args) {
    ErgebnisArgumente a;
    bool optionen = true;
    // Only tokens beginning with "--" are treated as options. A set such as "-11" stays positional
    // without help, and "--" is needed only for a positional that itself begins with "--".
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& t = args[i];
        if (optionen && t == QStringLiteral("--")) {
            optionen = false;
        } else if (optionen && t == QStringLiteral("--yes")) {
            a.ja = true;
        } else if (optionen && (t == QStringLiteral("--workstation") || t == QStringLiteral("--saetze") ||
                                t == QStringLiteral("--winner"))) {
            // A value option given as the last token, with nothing after it, throws ArgumentError.
            if (i + 1 >= args.size())
                throw ArgumentError();
            // The next token is taken as the value even if it looks like an option. If an option
            // is repeated, the last value wins.
            const QString& v = args[++i];
            (t == QStringLiteral("--workstation") ? a.workstation
             : t == QStringLiteral("--saetze")    ? a.saetze
                                                  : a.winner) = v;
        } else if (optionen && t.startsWith(QStringLiteral("--"))) {
            throw ArgumentError(QStringLiteral("Unbekannte Option: ") + t);
        } else {
            a.positional << t;
        }
    }
    return a;
}

// Refuses a tournament that does not exist, using its own CliPrompt.
void pruefeTurnier(Db& db, int t_id) {
    CliPrompt prompt;
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
}

// erg_id sp_id status sp1 sp2 gsp vsp sg sv s1 … s7 satzliste
void spielZeile(Db& db, QTextStream& out, int erg_id) {
    Query q =
        db.prepare(QStringLiteral("SELECT erg_id, sp_id, status, sp1, sp2, gsp, vsp, sg, sv, s1, s2, s3, "
                                  "s4, s5, s6, s7 FROM sb_ergebnisse WHERE erg_id = :e"));
    q.bind(QStringLiteral(":e"), erg_id).exec();
    // An unknown erg_id prints nothing at all.
    if (!q.next())
        return;
    QStringList f;
    Utils::SiebenSaetze saetze;
    for (int i = 0; i < 16; ++i)
        f << q.toString(i);
    // Columns 9 to 15 are s1 to s7. Together with sg and sv they give the set summary in the last
    // field.
    for (int i = 0; i < 7; ++i)
        saetze[static_cast<size_t>(i)] = q.toString(9 + i);
    f << Utils::satzausgabe(q.toInt(7), q.toInt(8), saetze);
    ausgabe(out, f);
}

} // namespace

int cmdResult(const QStringList& args, QTextStream& out) {
    const ErgebnisArgumente a = ergebnisArgumente(args);
    // Three or four positionals are allowed, SETS is optional, and --workstation is required.
    if (a.positional.size() < 3 || a.positional.size() > 4 || a.workstation.isEmpty())
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    const int erg_id = nummer(a.positional[2], QStringLiteral("ERG_ID"));
    const int user = nummer(a.workstation, QStringLiteral("--workstation"));
    // SETS is one positional split on spaces: "11:9 _ 11:7" gives three sets, with "_" standing
    // for an empty set.
    const QStringList token = a.positional.size() == 4
                                  ? a.positional[3].split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                  : QStringList();
    if (token.size() > 7)
        throw ArgumentError(QStringLiteral("Höchstens 7 Sätze."));
    ErgebnisEingabe eingabe;
    for (qsizetype i = 0; i < token.size(); ++i)
        eingabe.saetze[static_cast<size_t>(i)] = token[i] == QStringLiteral("_") ? QString() : token[i];
    // --saetze must be exactly one digit, a colon and one digit, such as "3:1"; "10:2" or "3" are
    // refused.
    if (!a.saetze.isEmpty()) {
        const QStringList lr = a.saetze.split(QLatin1Char(':'));
        auto ziffer = [](const QString& t) { return t.size() == 1 && t[0].isDigit(); };
        if (lr.size() != 2 || !ziffer(lr[0]) || !ziffer(lr[1]))
            throw ArgumentError(QStringLiteral("--saetze erwartet L:R mit je einer Ziffer."));
        eingabe.sg = lr[0].toInt();
        eingabe.sv = lr[1].toInt();
    }
    int sieger = 0;
    if (!a.winner.isEmpty()) {
        if (a.winner != QStringLiteral("1") && a.winner != QStringLiteral("2"))
            throw ArgumentError(QStringLiteral("--winner erwartet 1 oder 2."));
        sieger = a.winner.toInt();
    }

    Db db;
    openCurrent(db, a.positional[0]);
    pruefeTurnier(db, t_id);
    // Only an active user (status 1) in qz_user may enter results.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM qz_user WHERE user_id = :u AND status = 1"),
                 {{QStringLiteral(":u"), user}}) == 0)
        throw Refusal(QStringLiteral("Anwender %1 ist nicht aktiv!").arg(user));
    CliJaNein prompt(a.ja);
    Spielbetrieb betrieb(db, prompt, systemClock(), user);
    const std::optional<BetriebSpiel> s = betrieb.spiel(erg_id);
    // The al_id count runs only when s is present, because || stops at the first true term.
    if (!s || s->t_id != t_id || s->status == Spielstatus::Freilos || s->status == Spielstatus::Ungueltig ||
        db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :a AND al_betrieb = 1"),
                 {{QStringLiteral(":a"), s->al_id}}) == 0)
        throw Refusal(QStringLiteral("Kein Spiel in Betrieb für die Ergebnisnr. %1 vorhanden!").arg(erg_id));
    // The value is read from turniere and passed to Protokoll; a missing value converts to 0.
    const int tn_srz = db.scalar(QStringLiteral("SELECT tn_srz FROM turniere WHERE t_id = :t"),
                                 {{QStringLiteral(":t"), t_id}})
                           .toInt();
    Protokoll protokoll(Protokoll::ordner(db.descriptor(), AppPaths::standard()), systemClock(), t_id,
                        tn_srz);
    Ergebniserfassung erfassung(db, prompt, systemClock(), user, &protokoll);
    // Refusals are checked before the lock, so a refused entry leaves the match unlocked.
    if (const std::optional<QString> nein = erfassung.verweigerung(erg_id))
        throw Refusal(*nein);
    const int gse = s->gewinnsaetze();
    // With fewer than 4 winning sets, the sixth and seventh set fields (indices 5 and 6) must stay
    // empty.
    if (gse < 4)
        for (size_t i = 5; i < 7; ++i)
            if (!eingabe.saetze[i].isEmpty())
                throw Refusal(QStringLiteral("Es sind höchstens 5 Sätze möglich!"));
    // --winner is refused outside KO matches.
    if (sieger != 0 && !s->ko())
        throw Refusal(QStringLiteral("Die Siegerauswahl gibt es nur bei KO-Feldern."));
    eingabe.sieger = sieger;
    ErgebnisPruefung p = pruefeErgebnis(eingabe, gse, s->ko());
    if (p.art == ErgebnisPruefung::Meldung)
        throw Refusal(p.text);
    // The question of the fill is answered by giving the sets.
    ErgebnisEingabe werte = p.werte;
    if (s->ko()) {
        // A KO match with no sets on either side cannot pick a winner from the score, so --winner
        // is required.
        if (werte.sg == 0 && werte.sv == 0 && sieger == 0)
            throw Refusal(QStringLiteral(
                "Bei einem KO-Spiel ohne Sätze muss der Sieger angegeben werden (--winner 1|2)."));
        // When the sets differ, --winner must agree with them: sg 3 and sv 1 with --winner 2 is
        // refused.
        if (sieger != 0 && werte.sg != werte.sv && sieger != (werte.sg > werte.sv ? 1 : 2))
            throw Refusal(
                QStringLiteral("Es ist der falsche Sieger ausgewählt entsprechend dem Satzergebnis."));
        // When the sets are level, the winner given by --winner decides.
        if (werte.sg == werte.sv)
            werte.sieger = sieger;
    }
    // An empty result from sperren means the lock failed and returns 1. The previous value is
    // handed on to speichern.
    const std::optional<int> vorher = betrieb.sperren(erg_id);
    if (!vorher)
        return 1;
    if (!erfassung.speichern(erg_id, *vorher, werte))
        return 1;
    spielZeile(db, out, erg_id);
    // Matches changed by the save are printed as well.
    for (const int e : erfassung.geaenderteSpiele())
        spielZeile(db, out, e);
    return 0;
}

int cmdKoMatches(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {QStringLiteral("--workstation")});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int al_id = nummer(a.positional[1], QStringLiteral("AL_ID"));
    // Without --workstation the user is 0, so jobOffen below is false.
    const int user = a.hat(QStringLiteral("--workstation"))
                         ? nummer(a.wert(QStringLiteral("--workstation")), QStringLiteral("--workstation"))
                         : 0;
    Db db;
    openCurrent(db, a.positional[0]);
    Query al =
        db.prepare(QStringLiteral("SELECT a.sy_typ, kl.t_id FROM al_conf a JOIN konkurrenz k ON k.kn_id = "
                                  "a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"));
    al.bind(QStringLiteral(":a"), al_id).exec();
    if (!al.next())
        throw Refusal(QStringLiteral("Auslosung nicht vorhanden: %1").arg(al_id));
    const int sy_typ = al.toInt(0), t_id = al.toInt(1);
    // The draw query is closed before the next statement is run.
    al.finish();
    if (sy_typ != 2)
        throw Refusal(QStringLiteral("Nur für KO-Auslosungen möglich!"));
    // The first field of the draw is the one with the lowest grnr, then the lowest syf_id.
    const QVariant syf = db.scalar(
        QStringLiteral("SELECT syf_id FROM al_systemfeld WHERE al_id = :a ORDER BY grnr, syf_id LIMIT 1"),
        {{QStringLiteral(":a"), al_id}});
    // An invalid or null result means the draw has no field yet.
    if (!syf.isValid() || syf.isNull())
        throw Refusal(QStringLiteral("Die Auslosung hat noch keine Startfelder!"));
    const int syf_id = syf.toInt();
    CliPrompt prompt;
    Ergebniserfassung erfassung(db, prompt, systemClock(), user);
    const bool jobOffen = user > 0 && Jobsteuerung(db, prompt, systemClock(), t_id, user).jobuser();
    struct Zeile {
        int sp_id, erg_id, rd_nr, status, sp1, sp2, gsp, vsp, sg, sv;
    };
    // All rows are collected and q is finished before Ergebniserfassung is called for each row, so
    // no result set is still open during those calls.
    std::vector<Zeile> zeilen;
    Query q = db.prepare(QStringLiteral(
        "SELECT e.sp_id, e.erg_id, COALESCE(r.rd_nr, 0), e.status, e.sp1, e.sp2, e.gsp, e.vsp, e.sg, e.sv "
        "FROM sb_ergebnisse e LEFT JOIN sy_spiel s ON s.sp_id = e.sp_id LEFT JOIN sy_runden r ON r.rd_id = "
        "s.rd_id WHERE e.syf_id = :f ORDER BY e.sp_id"));
    q.bind(QStringLiteral(":f"), syf_id).exec();
    while (q.next())
        zeilen.push_back({q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6),
                          q.toInt(7), q.toInt(8), q.toInt(9)});
    q.finish();
    for (const Zeile& z : zeilen) {
        const KOSeiten k = erfassung.KOErgebnis(z.erg_id);
        QStringList f;
        // Field order: sp_id, erg_id, round, status, the KO sides from KOErgebnis, then the stored
        // sides, game and set values.
        for (const int v :
             {z.sp_id, z.erg_id, z.rd_nr, z.status, k.sp1, k.sp2, z.sp1, z.sp2, z.gsp, z.vsp, z.sg, z.sv})
            f << QString::number(v);
        // The KOErgebnisCheck result is printed as 1 or 0 and depends on jobOffen. The side names
        // for both KO sides follow.
        f << (erfassung.KOErgebnisCheck(z.erg_id, jobOffen) ? QStringLiteral("1") : QStringLiteral("0"));
        f << erfassung.seitenName(syf_id, k.sp1) << erfassung.seitenName(syf_id, k.sp2);
        ausgabe(out, f);
    }
    return 0;
}

} // namespace ralivo::cli
