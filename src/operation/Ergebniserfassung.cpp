/*
 * Checks typed set results, decides whether a match result may be recorded, and saves it.
 * pruefeErgebnis works without the database: it normalises the input and returns either a message
 * with the field to focus, a question to confirm derived counts, or the accepted values. speichern
 * takes a write scope and the game-operation lock, checks the refusal rules again via
 * verweigerung, and leaves the save to Spielbetrieb. It commits only when the update job was
 * written, and otherwise releases the match lock with sperreAufheben. After a successful save it
 * writes the log, may report to the score service, and warns about matches whose sides are still
 * incomplete.
 */
#include "operation/Ergebniserfassung.h"

#include "centraldata/Vorgabewerte.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"
#include "operation/Jobs.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spieldaten.h"
#include "operation/Spielstatus.h"

namespace ralivo {

namespace {

// The result carries only text and the field index to focus; werte stays default.
ErgebnisPruefung meldung(QString text, int feld) {
    ErgebnisPruefung p;
    p.art = ErgebnisPruefung::Meldung;
    p.text = std::move(text);
    p.feld = feld;
    return p;
}

const QString kFehlen = QStringLiteral("Es fehlen Satzergebnisse in der Eingabe!");

// A start position that holds a participant (not free, not a bye).
bool teilnehmer(Db& db, int syf_id, int posnr) {
    if (posnr <= 0)
        return false;
    const int amkd_id =
        db.scalar(QStringLiteral("SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f AND posnr = :p"),
                  {{QStringLiteral(":f"), syf_id}, {QStringLiteral(":p"), posnr}})
            .toInt();
    return amkd_id > 0 && amkd_id != kFreilos;
}

} // namespace

// The checks run in order and the first failure is returned. gse is the number of winning sets,
// and the returned werte may be filled in: KO winner, cleared extra fields, normalised sets.
ErgebnisPruefung pruefeErgebnis(const ErgebnisEingabe& e, int gse, bool ko) {
    ErgebnisPruefung r;
    r.werte = e;
    // The message focuses the sg field when sg is out of range, otherwise sv.
    if (e.sg < 0 || e.sg > gse || e.sv < 0 || e.sv > gse)
        return meldung(QStringLiteral("Es sind nur maximal %1 Gewinnsätze erlaubt!").arg(gse),
                       e.sg < 0 || e.sg > gse ? ErgebnisPruefung::kFeldSg : ErgebnisPruefung::kFeldSv);
    if (e.sg == gse && e.sv == gse)
        return meldung(QStringLiteral("Das eingegebene Satzergebnis (%1:%2) darf nicht gleich sein.")
                           .arg(e.sg)
                           .arg(e.sv),
                       ErgebnisPruefung::kFeldSg);
    // vorn is the side ahead in the typed counts. A tie yields 2, but it is only used when sg
    // differs from sv.
    const int vorn = e.sg > e.sv ? 1 : 2;
    // In KO a chosen winner that contradicts the counts is refused. A winner of 0 is then replaced
    // by vorn.
    if (ko && e.sg != e.sv && e.sieger != 0 && e.sieger != vorn)
        return meldung(QStringLiteral("Es ist der falsche Sieger ausgewählt entsprechend dem Satzergebnis."),
                       ErgebnisPruefung::kFeldSieger);
    if (ko && e.sg != e.sv)
        r.werte.sieger = vorn;

    // With gse 4 or more, seven set fields are used; otherwise five, e.g. gse 3 gives five. Fields
    // beyond that are cleared.
    const int felder = gse >= 4 ? 7 : 5;
    int g = 0, links = 0, rechts = 0, entschieden = 0;
    for (int i = 0; i < 7; ++i) {
        QString& satz = r.werte.saetze[static_cast<size_t>(i)];
        if (i >= felder) {
            satz.clear();
            continue;
        }
        // A set that cannot be normalised is refused. So is one that normalises to empty although
        // something was typed; a blank field stays allowed.
        const std::optional<QString> n = Utils::satznorm(satz);
        if (!n || (n->isEmpty() && !satz.trimmed().isEmpty()))
            return meldung(
                QStringLiteral("Das Satzergebnis von Satz %1 ist nicht korrekt! (z.B. 11:8,oder 8 bzw. -8)")
                    .arg(i + 1),
                i);
        satz = *n;
        if (satz.isEmpty())
            continue;
        // g ends as the number of the last filled field. A leading '-' credits the set to the
        // right side. entschieden keeps the first set after which one side reached gse.
        g = i + 1;
        (satz.startsWith(QLatin1Char('-')) ? rechts : links)++;
        if (entschieden == 0 && (links == gse || rechts == gse))
            entschieden = i + 1;
    }
    if (g == 0)
        return r;
    // A gap among the filled fields makes g larger than the count. Example: sets 1, 2 and 4 filled
    // gives g 4 and count 3, and the scan focuses index 2, the third field.
    if (g != links + rechts) {
        int leer = 0;
        while (!r.werte.saetze[static_cast<size_t>(leer)].isEmpty())
            ++leer;
        return meldung(kFehlen, leer);
    }
    // Sets after the decisive one are refused. Example with gse 3: won, won, won, lost gives
    // entschieden 3 and g 4, and the focus goes to index 3, the fourth field.
    if (entschieden != 0 && entschieden < g)
        return meldung(
            QStringLiteral("Das Spiel war bereits nach dem %1. Satz entschieden!").arg(entschieden),
            entschieden);
    // With no counts typed, they are taken from the sets and returned as a question for the user
    // to confirm.
    if (e.sg == 0 && e.sv == 0) {
        r.werte.sg = links;
        r.werte.sv = rechts;
        if (ko && links != rechts)
            r.werte.sieger = links > rechts ? 1 : 2;
        r.art = ErgebnisPruefung::Frage;
        r.text = QStringLiteral("Stimmt das Satzergebnis von %1:%2 für das Spiel ?").arg(links).arg(rechts);
        return r;
    }
    if (e.sg == links && e.sv == rechts)
        return r;
    // More typed sets won than filled sets means sets are missing. Focus goes to the next empty
    // field, or to sg when all seven are filled.
    if (e.sg + e.sv > g)
        return meldung(kFehlen, g < 7 ? g : ErgebnisPruefung::kFeldSg);
    return meldung(QStringLiteral("Die eingegebene Sätze (%1:%2) stimmen nicht mit dem Satzergebnis (%3:%4) "
                                  "überein.")
                       .arg(links)
                       .arg(rechts)
                       .arg(e.sg)
                       .arg(e.sv),
                   ErgebnisPruefung::kFeldSg);
}

Ergebniserfassung::Ergebniserfassung(Db& db, Prompt& prompt, const Clock& clock, int user_id,
                                     Protokoll* protokoll)
    : m_db(db), m_prompt(prompt), m_clock(clock), m_user_id(user_id), m_protokoll(protokoll) {}

// Finds each side's start position from the preceding matches. gv 0 means sp_idgv is the position
// itself; values of 1000 and above give 0. gv 1 reads gsp and any other value reads vsp of match
// sp_idgv in the same field. An unknown erg_id gives both sides 0.
KOSeiten Ergebniserfassung::KOErgebnis(int erg_id) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT e.syf_id, s.sp_idgv1, s.sp_idgv2, s.gv1, s.gv2 FROM sb_ergebnisse e "
                       "JOIN sy_spiel s ON s.sp_id = e.sp_id WHERE e.erg_id = :e"));
    q.bind(QStringLiteral(":e"), erg_id).exec();
    KOSeiten k;
    if (!q.next())
        return k;
    const int syf_id = q.toInt(0);
    const int idgv[2] = {q.toInt(1), q.toInt(2)}, gv[2] = {q.toInt(3), q.toInt(4)};
    // The first query is finished before scalar runs further statements.
    q.finish();
    int seite[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (gv[i] == 0) {
            seite[i] = idgv[i] < 1000 ? idgv[i] : 0;
            continue;
        }
        seite[i] =
            m_db.scalar(QStringLiteral("SELECT %1 FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :sp")
                            .arg(gv[i] == 1 ? QStringLiteral("gsp") : QStringLiteral("vsp")),
                        {{QStringLiteral(":f"), syf_id}, {QStringLiteral(":sp"), idgv[i]}})
                .toInt();
    }
    k.sp1 = seite[0];
    k.sp2 = seite[1];
    return k;
}

// Returns the reason a result may not be recorded, or nullopt. An unknown match is not refused. KO
// matches take their sides from the preceding results instead of the stored sp1 and sp2, and they
// are also refused while a following match blocks them.
std::optional<QString> Ergebniserfassung::verweigerung(int erg_id) {
    const std::optional<BetriebSpiel> s = Spielbetrieb(m_db, m_prompt, m_clock, m_user_id).spiel(erg_id);
    if (!s)
        return std::nullopt;
    KOSeiten seiten{s->sp1, s->sp2};
    if (s->ko())
        seiten = KOErgebnis(erg_id);
    if (!teilnehmer(m_db, s->syf_id, seiten.sp1) || !teilnehmer(m_db, s->syf_id, seiten.sp2))
        return QStringLiteral("Für Spiel %1 kann kein Ergebnis erfasst werden, da nicht auf beiden Seiten "
                              "ein Teilnehmer "
                              "steht!")
            .arg(erg_id);
    if (s->ko()) {
        if (const int folge = Spielbetrieb::blockierendesFolgespiel(m_db, s->syf_id, s->sp_id))
            return QStringLiteral(
                       "Das Ergebnis von Spiel %1 kann nicht geändert werden, da das Folgespiel %2 "
                       "bereits angesetzt, begonnen oder entschieden ist!")
                .arg(erg_id)
                .arg(folge);
    }
    return std::nullopt;
}

// Builds the display label of a start position. It is empty for no position, no row, an empty
// position or an unknown player, and a fixed text for a bye. Competition type 1 gives "Name,
// Vorname". Otherwise it is the pair from amdoppel with initials, "Name, V. - Name, W.", or only
// the first player when am_id2 is not positive.
QString Ergebniserfassung::seitenName(int syf_id, int posnr) {
    if (posnr <= 0)
        return {};
    Query q = m_db.prepare(QStringLiteral(
        "SELECT st.amkd_id, k.typ FROM al_starterfeld st JOIN al_systemfeld f ON f.syf_id = st.syf_id "
        "JOIN al_conf a ON a.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id "
        "WHERE st.syf_id = :f AND st.posnr = :p"));
    q.bind({{QStringLiteral(":f"), syf_id}, {QStringLiteral(":p"), posnr}}).exec();
    if (!q.next())
        return {};
    const int amkd_id = q.toInt(0), typ = q.toInt(1);
    q.finish();
    if (amkd_id == kFreilos)
        return QStringLiteral("-------Freilos-------");
    if (amkd_id <= 0)
        return {};
    // kurz shortens the first name to its initial and a dot; a blank first name leaves just "Name,
    // ".
    auto name = [this](int am_id, bool kurz) {
        Query n = m_db.prepare(QStringLiteral("SELECT s.name, s.vorname FROM anmeldung a JOIN spieler s ON "
                                              "s.sl_id = a.sl_id WHERE a.am_id = :a"));
        n.bind(QStringLiteral(":a"), am_id).exec();
        if (!n.next())
            return QString();
        const QString vorname = n.toString(1).trimmed();
        return n.toString(0).trimmed() + QStringLiteral(", ") +
               (kurz ? (vorname.isEmpty() ? QString() : vorname.left(1) + QLatin1Char('.')) : vorname);
    };
    if (typ == 1)
        return name(m_db.scalar(QStringLiteral("SELECT am_id FROM amklasse WHERE amk_id = :k"),
                                {{QStringLiteral(":k"), amkd_id}})
                        .toInt(),
                    false);
    Query d = m_db.prepare(QStringLiteral("SELECT am_id1, am_id2 FROM amdoppel WHERE amd_id = :d"));
    d.bind(QStringLiteral(":d"), amkd_id).exec();
    if (!d.next())
        return {};
    const int a1 = d.toInt(0), a2 = d.toInt(1);
    d.finish();
    return a2 > 0 ? name(a1, true) + QStringLiteral(" - ") + name(a2, true) : name(a1, true);
}

// Freilos, Ungueltig and Erfassung matches are never eligible. Any other status also needs no
// refusal and no open job.
bool Ergebniserfassung::KOErgebnisCheck(int erg_id, bool jobOffen) {
    const int status = m_db.scalar(QStringLiteral("SELECT status FROM sb_ergebnisse WHERE erg_id = :e"),
                                   {{QStringLiteral(":e"), erg_id}})
                           .toInt();
    if (status == Spielstatus::Freilos || status == Spielstatus::Ungueltig ||
        status == Spielstatus::Erfassung)
        return false;
    return !verweigerung(erg_id) && !jobOffen;
}

std::optional<int> Ergebniserfassung::speichern(int erg_id, int vorher, const ErgebnisEingabe& werte) {
    // The list of changed matches is cleared first, so a failed save never shows the previous
    // call's list.
    m_geaendert.clear();
    std::optional<int> status;
    int fehlendeSeite = 0;
    bool tischGehalten = false;
    std::optional<BetriebSpiel> s;
    {
        WriteScope w(m_db, m_prompt);
        // The lock is taken before the match is read, so the status check and refusal see the
        // locked state.
        m_db.dialect().lockGameOperation(m_db);
        Spielbetrieb betrieb(m_db, w.prompt(), m_clock, m_user_id);
        s = betrieb.spiel(erg_id);
        // Only a match in status Erfassung is saved; any other ends here with nullopt.
        if (!s || s->status != Spielstatus::Erfassung)
            return std::nullopt;
        // Another workstation may have called the following match meanwhile.
        if (const std::optional<QString> nein = verweigerung(erg_id)) {
            // The refusal goes through the scope's prompt and status stays empty, so the unlock
            // path below runs.
            w.prompt().warning(*nein);
        } else {
            // Records, before saving, whether this match's occupancy row at its table still
            // exists; the score report below needs it.
            tischGehalten =
                s->ts_id > 0 &&
                m_db.count(
                    QStringLiteral("SELECT COUNT(*) FROM sb_tischbelegung WHERE erg_id = :e AND ts_id = :t"),
                    {{QStringLiteral(":e"), erg_id}, {QStringLiteral(":t"), s->ts_id}}) > 0;
            Ergebnis e;
            e.sg = werte.sg;
            e.sv = werte.sv;
            e.sieger = s->ko() ? werte.sieger : 0;
            e.saetze = werte.saetze;
            status = betrieb.speichern(erg_id, vorher, e);
            fehlendeSeite = betrieb.fehlendeSeite();
            if (status) {
                m_geaendert = betrieb.geaenderteSpiele();
                if (s->ko())
                    Vorgabewerte(m_db, w.prompt()).VG_wert_setzen(s->al_id);
                // If the update job cannot be written, status is reset, so nothing is committed
                // and the save counts as failed.
                if (!Jobs(w, m_clock, s->t_id, m_user_id).Job_Aktuell_anlegen(Aktion::UpdSpiel, erg_id))
                    status.reset();
                else
                    w.commit();
            }
        }
    }
    // The scope has ended here, so unlocking uses a new Spielbetrieb on the outer prompt. When
    // Spielbetrieb reported a missing side, its number is logged first.
    if (!status) {
        if (m_protokoll && fehlendeSeite != 0)
            if (const std::optional<TSpiel> t = Spieldaten(m_db, erg_id))
                m_protokoll->protokoll(8, *t, QStringLiteral("Fehler: Spiel (sp%1=0)").arg(fehlendeSeite));
        Spielbetrieb(m_db, m_prompt, m_clock, m_user_id).sperreAufheben(erg_id, vorher);
        return std::nullopt;
    }
    // The log reads back the stored counts and sets, so it shows what the save actually wrote.
    if (m_protokoll) {
        if (const std::optional<TSpiel> t = Spieldaten(m_db, erg_id)) {
            Query q = m_db.prepare(QStringLiteral(
                "SELECT sg, sv, s1, s2, s3, s4, s5, s6, s7 FROM sb_ergebnisse WHERE erg_id = :e"));
            q.bind(QStringLiteral(":e"), erg_id).exec();
            if (q.next()) {
                Utils::SiebenSaetze saetze;
                for (int i = 0; i < 7; ++i)
                    saetze[static_cast<size_t>(i)] = q.toString(2 + i);
                m_protokoll->protokoll(8, *t,
                                       QStringLiteral("%1:%2 ").arg(q.toInt(0)).arg(q.toInt(1)) +
                                           Utils::satzausgabe(q.toInt(0), q.toInt(1), saetze));
            }
        }
    }
    // A report to the score service happens only for a finished match whose table was still held,
    // when that table has a nonzero ti_srz and m_score returns true.
    if (*status == Spielstatus::Fertig && tischGehalten &&
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM zd_tische WHERE ts_id = :t AND ti_srz <> 0"),
                   {{QStringLiteral(":t"), s->ts_id}}) > 0 &&
        m_score(erg_id, s->ts_id))
        m_prompt.info(QStringLiteral("Spiel wurde an QZSCORE gemeldet!"));
    nichtErfassteSpiele(s->t_id);
    return status;
}

// Runs the refresh callback and then picks the follow-up job. An unsaved result only gets an
// update job. For a tafel with a search running, sucheNochmal is set and false returned, so the
// caller repeats the search instead of the automatic jobs.
bool Ergebniserfassung::nachErfassung(int t_id, const Folgeaktionen& f, bool& sucheNochmal) {
    if (f.aktualisieren)
        f.aktualisieren();
    Jobsteuerung jobs(m_db, m_prompt, m_clock, t_id, m_user_id);
    if (!f.gespeichert) {
        jobs.Job_Aktuell_anlegen(Aktion::UpdSpiel, f.erg_id);
        return false;
    }
    // The save wrote its update job already.
    if (f.tafel && !f.flags.tn_steuerung)
        jobs.Job_Aktuell_anlegen(Aktion::SaAutom, 0);
    if (f.tafel && f.sucheLaeuft) {
        sucheNochmal = true;
        return false;
    }
    return jobs.Job_automatisch(f.flags);
}

// Finds the tournament's matches in draws with sy_typ 2 and al_betrieb 1 where a side is still 0
// although the preceding match already holds the gsp or vsp that side comes from. Rows are
// collected and the query finished before spiel() runs its own queries; each match gets one
// warning.
void Ergebniserfassung::nichtErfassteSpiele(int t_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT e.erg_id, k.kn_bez, a.al_bez FROM sb_ergebnisse e JOIN sy_spiel s ON s.sp_id = e.sp_id "
        "JOIN al_systemfeld f ON f.syf_id = e.syf_id JOIN al_conf a ON a.al_id = f.al_id "
        "JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id "
        "WHERE kl.t_id = :t AND a.sy_typ = 2 AND a.al_betrieb = 1 AND ("
        "(e.sp1 = 0 AND s.gv1 > 0 AND EXISTS (SELECT 1 FROM sb_ergebnisse v WHERE v.syf_id = e.syf_id AND "
        "v.sp_id = s.sp_idgv1 AND ((s.gv1 = 1 AND v.gsp > 0) OR (s.gv1 = 2 AND v.vsp > 0)))) OR "
        "(e.sp2 = 0 AND s.gv2 > 0 AND EXISTS (SELECT 1 FROM sb_ergebnisse v WHERE v.syf_id = e.syf_id AND "
        "v.sp_id = s.sp_idgv2 AND ((s.gv2 = 1 AND v.gsp > 0) OR (s.gv2 = 2 AND v.vsp > 0))))) "
        "ORDER BY e.erg_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    struct Fund {
        int erg_id;
        QString kn_bez, al_bez;
    };
    std::vector<Fund> funde;
    while (q.next())
        funde.push_back({q.toInt(0), q.toString(1), q.toString(2)});
    q.finish();
    Spielbetrieb betrieb(m_db, m_prompt, m_clock, m_user_id);
    for (const Fund& f : funde) {
        const std::optional<BetriebSpiel> s = betrieb.spiel(f.erg_id);
        m_prompt.warning(QStringLiteral("Folgendes Spiel konnte nicht komplett erfasst werden!\r\n\r\n") +
                         f.kn_bez + QLatin1Char(' ') + f.al_bez + QStringLiteral("\r\n") +
                         (s ? s->spn1 : QString()) + QStringLiteral(" - ") + (s ? s->spn2 : QString()) +
                         QStringLiteral("\r\n\r\nBitte erfassen/bestätigen Sie dieses noch nochmal unter "
                                        "Turnierlisten!"));
    }
}

} // namespace ralivo
