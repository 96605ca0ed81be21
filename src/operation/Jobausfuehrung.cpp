/*
 * Runs one workstation's pending jobs from sb_jobsteuerung: action jobs (aktion_id below 300) one
 * at a time with their question or dialog, and update jobs (above 300) grouped by kind and
 * payload. An action asks first. Then schreiben claims the row under the game-operation lock, runs
 * the effect, records follow-up jobs through Jobs and marks the row executed, all in one committed
 * write. List refresh and protocol lines come only after that commit. Job_frei is checked at every
 * claim, so a job waits while an older pending job of an active workstation stands before it,
 * which keeps work across workstations in job_id order.
 */
#include "operation/Jobausfuehrung.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/WriteScope.h"
#include "operation/Ansetzung.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spieldaten.h"
#include "operation/Spielstatus.h"
#include "operation/TischSrWahl.h"

#include <algorithm>

namespace ralivo {

namespace {
// Runs a prepared statement and returns its affected row count; callers compare it with 1, so a
// conditional UPDATE doubles as the check whether its row matched.
int geaendert(Db& db, const QString& sql, const Binds& binds) {
    Query q = db.prepare(sql);
    q.bind(binds).exec();
    return q.numRowsAffected();
}

// SQL condition for job queries on alias j: only jobs whose owner has status 1 in qz_user count,
// so pending rows of inactive workstations never hold others back.
const QString kAktiverBesitzer =
    QStringLiteral("EXISTS (SELECT 1 FROM qz_user q WHERE q.user_id = j.user_id AND q.status = 1)");
} // namespace

QString ausgangText(Ausgang a) {
    switch (a) {
    case Ausgang::Ausgefuehrt:
        return QStringLiteral("ausgefuehrt");
    case Ausgang::Uebersprungen:
        return QStringLiteral("uebersprungen");
    case Ausgang::Abgelehnt:
        return QStringLiteral("abgelehnt");
    case Ausgang::Zurueckgestellt:
        return QStringLiteral("zurueckgestellt");
    case Ausgang::Aktualisiert:
        return QStringLiteral("aktualisiert");
    case Ausgang::OhneWirkung:
        return QStringLiteral("ohne-wirkung");
    // Offen falls through to the empty string, so only finished outcomes get a text.
    case Ausgang::Offen:
        break;
    }
    return QString();
}

// True only when no job blocks: blocking jobs are pending action rows of the tournament with a
// smaller job_id, an empty start (not claimed by a handler) and an active owner, except rows with
// aktion_id 7 owned by another user. Example: jobs 10 and 12 pending and unstarted with active
// owners; job 10 is free, job 12 is not until 10 is executed or started.
bool Job_frei(Db& db, int t_id, int user_id, int job_id) {
    return db.count(
               QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung j WHERE j.t_id = :t AND j.status = 0 AND "
                              "j.aktion_id < 300 AND j.job_id < :j AND COALESCE(j.start, '') = '' AND "
                              "NOT (j.aktion_id = 7 AND j.user_id <> :u) AND ") +
                   kAktiverBesitzer,
               {{QStringLiteral(":t"), t_id},
                {QStringLiteral(":j"), job_id},
                {QStringLiteral(":u"), user_id}}) == 0;
}

Jobausfuehrung::Jobausfuehrung(Db& db, Prompt& prompt, const Clock& clock, int t_id, int user_id,
                               Umgebung umgebung)
    : m_db(db), m_prompt(prompt), m_clock(clock), m_t_id(t_id), m_user_id(user_id), m_u(umgebung) {}

// Reads only action codes below 300, oldest first, the order Job_frei lets them run in; satzerg is
// carried along, unlike in updateGruppen.
std::vector<JobDaten> Jobausfuehrung::offeneAktionen() {
    std::vector<JobDaten> l;
    Query q =
        m_db.prepare(QStringLiteral("SELECT job_id, aktion_id, erg_id, satzerg FROM sb_jobsteuerung WHERE "
                                    "user_id = :u AND t_id = :t AND status = 0 AND aktion_id < 300 "
                                    "ORDER BY job_id"));
    q.bind({{QStringLiteral(":u"), m_user_id}, {QStringLiteral(":t"), m_t_id}}).exec();
    while (q.next()) {
        JobDaten j;
        j.job_id = q.toInt(0);
        j.user_id = m_user_id;
        j.aktion_id = q.toInt(1);
        j.erg_id = q.toInt(2);
        j.t_id = m_t_id;
        j.satzerg = q.toString(3);
        l.push_back(j);
    }
    return l;
}

// Collapses update rows to one per aktion_id and erg_id, keeping the largest job_id; update then
// marks every pending row of that group up to this id at once. Example: UpdSpiel rows 20, 25 and
// 31 for the same match give one entry with job_id 31.
std::vector<JobDaten> Jobausfuehrung::updateGruppen() {
    std::vector<JobDaten> l;
    Query q = m_db.prepare(QStringLiteral("SELECT MAX(job_id), aktion_id, erg_id FROM sb_jobsteuerung WHERE "
                                          "user_id = :u AND t_id = :t AND status = 0 AND aktion_id > 300 "
                                          "GROUP BY aktion_id, erg_id ORDER BY MAX(job_id)"));
    q.bind({{QStringLiteral(":u"), m_user_id}, {QStringLiteral(":t"), m_t_id}}).exec();
    while (q.next()) {
        JobDaten j;
        j.job_id = q.toInt(0);
        j.user_id = m_user_id;
        j.aktion_id = q.toInt(1);
        j.erg_id = q.toInt(2);
        j.t_id = m_t_id;
        l.push_back(j);
    }
    return l;
}

// Aktion::istAktion picks the path: action codes go through questions and schreiben, all others
// through the grouped update.
JobErgebnis Jobausfuehrung::ausfuehren(const JobDaten& job) {
    return Aktion::istAktion(job.aktion_id) ? aktion(job) : update(job);
}

Ausgang Jobausfuehrung::schreiben(const JobDaten& job, Ausgang ausgang,
                                  const std::function<Wirkung(WriteScope&)>& wirkung, bool abschliessen) {
    // The lock is taken before any read, so Job_frei and the claim run under the same lock as
    // other workstations' writes.
    WriteScope w(m_db, m_prompt);
    m_db.dialect().lockGameOperation(m_db);
    const QString jetzt = m_clock.nowText();
    // The claim sets start on this user's pending row and must hit exactly one row; otherwise, or
    // when an older job now blocks, Offen is returned before the commit and the row stays pending.
    // start and ausgefuehrt later get the same timestamp.
    if (!Job_frei(m_db, m_t_id, m_user_id, job.job_id) ||
        geaendert(
            m_db,
            QStringLiteral("UPDATE sb_jobsteuerung SET start = :s WHERE job_id = :j AND user_id = :u AND "
                           "status = 0"),
            {{QStringLiteral(":s"), jetzt},
             {QStringLiteral(":j"), job.job_id},
             {QStringLiteral(":u"), m_user_id}}) != 1)
        return Ausgang::Offen;
    // A null wirkung only claims and completes, as nurAbschliessen does; Uebersprungen keeps the
    // row marked executed, while Abbruch returns before the commit.
    if (wirkung) {
        switch (wirkung(w)) {
        case Wirkung::Ok:
            break;
        case Wirkung::Uebersprungen:
            ausgang = Ausgang::Uebersprungen;
            break;
        case Wirkung::Abbruch:
            return Ausgang::Offen;
        }
    }
    // With abschliessen false the row keeps status 0 but has start set, so Job_frei no longer
    // counts it as blocking.
    if (abschliessen)
        m_db.exec(QStringLiteral("UPDATE sb_jobsteuerung SET status = 1, ausgefuehrt = :s WHERE job_id = :j"),
                  {{QStringLiteral(":s"), jetzt}, {QStringLiteral(":j"), job.job_id}});
    w.commit();
    return ausgang;
}

bool Jobausfuehrung::frage(const QString& was, const TSpiel& s) {
    // The yes/no text holds both side names, the table number and was as the verb, e.g.
    // "durchgeführt".
    return m_prompt.yesNo(QStringLiteral("Soll Spiel ") + s.spn1 + QStringLiteral(" - ") + s.spn2 +
                          QStringLiteral("\r\n\r\n an Tisch ") + QString::number(s.ti_nr) + u' ' + was +
                          QStringLiteral(" werden ?"));
}

void Jobausfuehrung::protokoll(int code, const TSpiel& s, const QString& satz) {
    // A failed protocol write only warns; it runs after the commit, so the job outcome is not
    // changed.
    if (m_u.protokoll && !m_u.protokoll->protokoll(code, s, satz))
        m_prompt.warning(QStringLiteral("Die Datei ") + m_u.protokoll->datei() +
                         QStringLiteral(" kann nicht geschrieben werden!"));
}

// Returns Offen with n 0, asking nothing, when the row is no longer pending for this user or an
// older job blocks it; this check runs without the lock, so schreiben repeats it at the claim.
JobErgebnis Jobausfuehrung::aktion(const JobDaten& job) {
    JobErgebnis r{Ausgang::Offen, job.job_id, job.aktion_id, job.erg_id, 0};
    // Nothing is asked for a job that may not run now.
    if (m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung WHERE job_id = :j AND user_id = :u AND "
                           "status = 0"),
            {{QStringLiteral(":j"), job.job_id}, {QStringLiteral(":u"), m_user_id}}) == 0 ||
        !Job_frei(m_db, m_t_id, m_user_id, job.job_id))
        return r;
    // Every return goes through ende, which sets n to 1 for outcomes that marked the row and to 0
    // for Offen and Zurueckgestellt.
    auto ende = [&r](Ausgang a) {
        r.ausgang = a;
        r.n = (a == Ausgang::Offen || a == Ausgang::Zurueckgestellt) ? 0 : 1;
        return r;
    };
    auto nurAbschliessen = [&](Ausgang a) { return ende(schreiben(job, a, {})); };
    const int e = job.erg_id;
    Spielbetrieb betrieb(m_db, m_prompt, m_clock, m_user_id);
    // The match as it stands now, read from the database: the list may not know it yet.
    const std::optional<TSpiel> s = Spieldaten(m_db, e);
    // False when the match no longer exists, so every case that passes imStatus can dereference s.
    auto imStatus = [&](std::initializer_list<int> erlaubt) {
        return s && std::find(erlaubt.begin(), erlaubt.end(), s->status) != erlaubt.end();
    };

    switch (job.aktion_id) {
    // Each step runs inside the write: the match must still be Offen, then a table and an umpire
    // are searched and the match is set; a failed step skips the job but still marks it executed.
    // If the DfManuell row for the start question cannot be written, Abbruch leaves the whole
    // claim uncommitted.
    case Aktion::SaManuell: {
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            const std::optional<TSpiel> jetzt = Spieldaten(m_db, e);
            if (!jetzt || jetzt->status != Spielstatus::Offen)
                return Wirkung::Uebersprungen;
            Ansetzung suche(m_db, w.prompt());
            if (!suche.CheckEinsatz(jetzt->al_id, jetzt->status, jetzt->amid, jetzt->typ))
                return Wirkung::Uebersprungen;
            int ti_nr = 0;
            const int ts = suche.TischSuchen(jetzt->al_id, jetzt->typ, ti_nr, true);
            if (ts == 0)
                return Wirkung::Uebersprungen;
            Ansetzung lauf(m_db, w.prompt(), {Kandidat{e, ts, jetzt->typ, jetzt->amid}});
            const Schiedsrichterwahl sr = lauf.SRSuchen(jetzt->al_id, jetzt->kn_id, true, e, ts);
            if (sr.sr_id == 0)
                return Wirkung::Uebersprungen;
            if (!Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).ansetzen(e, ts, sr.sr_id, sr.sr_typ))
                return Wirkung::Uebersprungen;
            // The start question follows at once.
            return Jobs(w, m_clock, m_t_id, m_user_id).Job_anlegen(Aktion::DfManuell, e) ? Wirkung::Ok
                                                                                         : Wirkung::Abbruch;
        });
        // List refresh and protocol code 1 use the match as reread after the commit, now with its
        // table and umpire.
        if (a == Ausgang::Ausgefuehrt) {
            m_u.liste.TischUpdate(m_db, e, Spielliste::Belegt);
            if (const std::optional<TSpiel> neu = Spieldaten(m_db, e))
                protokoll(1, *neu);
        }
        return ende(a);
    }
    case Aktion::DfManuell: {
        // The question and the online notice come before the claim, so no lock is held while the
        // user answers; a No or a failed notice still marks the job executed.
        if (!imStatus({Spielstatus::Gerufen}))
            return nurAbschliessen(Ausgang::Uebersprungen);
        if (!frage(QStringLiteral("durchgeführt"), *s))
            return nurAbschliessen(Ausgang::Abgelehnt);
        if (m_u.online && !m_u.online->spielStart(*s))
            return nurAbschliessen(Ausgang::Uebersprungen);
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            if (!Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).durchfuehren(e))
                return Wirkung::Uebersprungen;
            return Jobs(w, m_clock, m_t_id, m_user_id).Job_Aktuell_anlegen(Aktion::UpdSpiel, e)
                       ? Wirkung::Ok
                       : Wirkung::Abbruch;
        });
        if (a == Ausgang::Ausgefuehrt) {
            const std::optional<TSpiel> neu = Spieldaten(m_db, e);
            const int tn_srz = m_db.scalar(QStringLiteral("SELECT tn_srz FROM turniere WHERE t_id = :t"),
                                           {{QStringLiteral(":t"), m_t_id}})
                                   .toInt();
            // The slip is printed only when the reread match has score 0, the tournament's tn_srz
            // is below 2 and a printer object is set; a failed print does not change the outcome.
            if (neu && neu->score == 0 && tn_srz < 2 && m_u.zettel)
                m_u.zettel->drucken(
                    {1, neu->al_id, neu->sy_typ, neu->runde.toInt(), e, neu->syf_id, true, m_u.drucker});
            m_u.liste.TischUpdate(m_db, e, Spielliste::Belegt);
            if (neu)
                protokoll(2, *neu);
        }
        return ende(a);
    }
    case Aktion::SaStorno: {
        // Same order as DfManuell; afterwards the table shows free, and the protocol uses s as
        // read before the cancel.
        if (!imStatus({Spielstatus::Gerufen}))
            return nurAbschliessen(Ausgang::Uebersprungen);
        if (!frage(QStringLiteral("storniert"), *s))
            return nurAbschliessen(Ausgang::Abgelehnt);
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            // Read before stornieren changes the match, so the UpdTisch job carries the table the
            // match held; a vanished match gives the ts_id of a default TSpiel.
            const int ts = Spieldaten(m_db, e).value_or(TSpiel{}).ts_id;
            if (!Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).stornieren(e))
                return Wirkung::Uebersprungen;
            return Jobs(w, m_clock, m_t_id, m_user_id).Job_Aktuell_anlegen(Aktion::UpdTisch, ts)
                       ? Wirkung::Ok
                       : Wirkung::Abbruch;
        });
        if (a == Ausgang::Ausgefuehrt) {
            m_u.liste.TischUpdate(m_db, e, Spielliste::Frei);
            protokoll(3, *s);
        }
        return ende(a);
    }
    case Aktion::DfZurueck: {
        if (!imStatus({Spielstatus::Laeuft}))
            return nurAbschliessen(Ausgang::Uebersprungen);
        if (!frage(QStringLiteral("zurück genommen"), *s))
            return nurAbschliessen(Ausgang::Abgelehnt);
        // The online notice must succeed before the write; otherwise the job is marked executed as
        // skipped and the match stays running.
        if (m_u.online && !m_u.online->spielZurueck(*s))
            return nurAbschliessen(Ausgang::Uebersprungen);
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            if (!Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).zurueck(e))
                return Wirkung::Uebersprungen;
            return Jobs(w, m_clock, m_t_id, m_user_id).Job_Aktuell_anlegen(Aktion::UpdSpiel, e)
                       ? Wirkung::Ok
                       : Wirkung::Abbruch;
        });
        if (a == Ausgang::Ausgefuehrt) {
            // Reloaded: the long-match flags start afresh.
            m_u.liste.TischUpdate(m_db, e, Spielliste::Belegt);
            if (const std::optional<TSpiel> neu = Spieldaten(m_db, e))
                protokoll(4, *neu);
        }
        return ende(a);
    }
    case Aktion::SaTisch: {
        if (!imStatus({Spielstatus::Gerufen}))
            return nurAbschliessen(Ausgang::Uebersprungen);
        bool leer = false;
        // The table dialog runs before the claim; when no table is offered (leer) the job is
        // skipped, a cancel counts as declined.
        const std::optional<TischSrWahl::Tisch> t =
            TischSrWahl::tischWaehlen(m_prompt, *s, TischSrWahl(m_db, m_prompt).freieTische(*s), leer);
        if (!t)
            return nurAbschliessen(leer ? Ausgang::Uebersprungen : Ausgang::Abgelehnt);
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            // Read before tischVerlegen so the UpdTisch job refreshes the table that was left,
            // while UpdSpiel covers the match; both rows must be written or the claim is aborted.
            const int alt = Spieldaten(m_db, e).value_or(TSpiel{}).ts_id;
            if (!Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).tischVerlegen(e, t->ts_id))
                return Wirkung::Uebersprungen;
            Jobs jobs(w, m_clock, m_t_id, m_user_id);
            return jobs.Job_Aktuell_anlegen(Aktion::UpdSpiel, e) &&
                           jobs.Job_Aktuell_anlegen(Aktion::UpdTisch, alt)
                       ? Wirkung::Ok
                       : Wirkung::Abbruch;
        });
        if (a == Ausgang::Ausgefuehrt) {
            m_u.liste.TischUpdate(m_db, e, Spielliste::Belegt);
            protokoll(5, *s, QStringLiteral(" -> ") + QString::number(t->ti_nr));
        }
        return ende(a);
    }
    case Aktion::SaSr: {
        // An umpire may change while the match is called, running or has a partial result; the
        // list row is then refreshed as Fremd.
        if (!imStatus({Spielstatus::Gerufen, Spielstatus::Laeuft, Spielstatus::Teilergebnis}))
            return nurAbschliessen(Ausgang::Uebersprungen);
        bool leer = false;
        const std::optional<TischSrWahl::Schiedsrichter> sr =
            TischSrWahl::srWaehlen(m_prompt, *s, TischSrWahl(m_db, m_prompt).schiedsrichter(*s), leer);
        if (!sr)
            return nurAbschliessen(leer ? Ausgang::Uebersprungen : Ausgang::Abgelehnt);
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope& w) {
            return Spielbetrieb(m_db, w.prompt(), m_clock, m_user_id).srAendern(e, sr->sr_id, sr->sr_typ)
                       ? Wirkung::Ok
                       : Wirkung::Uebersprungen;
        });
        if (a == Ausgang::Ausgefuehrt) {
            m_u.liste.TischUpdate(m_db, e, Spielliste::Fremd);
            if (const std::optional<TSpiel> neu = Spieldaten(m_db, e))
                protokoll(6, *neu);
        }
        return ende(a);
    }
    case Aktion::TischSperren:
    case Aktion::TischEntsperren:
    case Aktion::TischSperrenVormerken:
    case Aktion::TischScoreOn:
    case Aktion::TischScoreOff: {
        // For these codes erg_id carries a ts_id. Setting ti_sperre 1 needs no row in
        // sb_tischbelegung, setting 2 needs exactly one, the other three are unconditional. An
        // UPDATE that hits no row skips the job: locking an occupied table changes 0 rows, so it
        // ends Uebersprungen with n 1.
        const Binds tisch{{QStringLiteral(":t"), e}};
        const QString belegung =
            QStringLiteral("(SELECT COUNT(*) FROM sb_tischbelegung b WHERE b.ts_id = :t)");
        QString sql;
        switch (job.aktion_id) {
        case Aktion::TischSperren:
            sql = QStringLiteral("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = :t AND ") + belegung +
                  QStringLiteral(" = 0");
            break;
        case Aktion::TischEntsperren:
            sql = QStringLiteral("UPDATE zd_tische SET ti_sperre = 0 WHERE ts_id = :t");
            break;
        case Aktion::TischSperrenVormerken:
            sql = QStringLiteral("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = :t AND ") + belegung +
                  QStringLiteral(" = 1");
            break;
        case Aktion::TischScoreOn:
            sql = QStringLiteral("UPDATE zd_tische SET ti_srz = 1 WHERE ts_id = :t");
            break;
        default:
            sql = QStringLiteral("UPDATE zd_tische SET ti_srz = 0 WHERE ts_id = :t");
        }
        const Ausgang a = schreiben(job, Ausgang::Ausgefuehrt, [&](WriteScope&) {
            return geaendert(m_db, sql, tisch) == 1 ? Wirkung::Ok : Wirkung::Uebersprungen;
        });
        if (a == Ausgang::Ausgefuehrt)
            m_u.liste.TischUpdate(m_db, e, Spielliste::Tisch);
        return ende(a);
    }
    default:
        // Search runs, simulation and the scoring board come later.
        return nurAbschliessen(Ausgang::OhneWirkung);
    }
}

// Marks the whole update group in one write and refreshes the list only after the commit.
JobErgebnis Jobausfuehrung::update(const JobDaten& job) {
    JobErgebnis r{Ausgang::Offen, job.job_id, job.aktion_id, job.erg_id, 0};
    // Only UpdSpiel and UpdTisch groups are limited to their erg_id; other kinds mark every
    // pending row of that aktion_id up to job_id.
    const bool mitId = job.aktion_id == Aktion::UpdSpiel || job.aktion_id == Aktion::UpdTisch;
    bool gibtEs = true;
    {
        WriteScope w(m_db, m_prompt);
        m_db.dialect().lockGameOperation(m_db);
        if (job.aktion_id == Aktion::UpdSpiel) {
            // The refresh waits for what another workstation is about to do to the match.
            if (m_db.count(QStringLiteral(
                               "SELECT COUNT(*) FROM sb_jobsteuerung j WHERE j.t_id = :t AND j.status = 0 "
                               "AND j.aktion_id < 300 AND j.erg_id = :e AND j.user_id <> :u AND "
                               "j.job_id < :j AND ") +
                               kAktiverBesitzer,
                           {{QStringLiteral(":t"), m_t_id},
                            {QStringLiteral(":e"), job.erg_id},
                            {QStringLiteral(":u"), m_user_id},
                            {QStringLiteral(":j"), job.job_id}}) > 0)
                return r;
            // Checked in the same write: when the match row is gone, the list shows it free
            // instead of refreshing it.
            gibtEs = m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE erg_id = :e"),
                                {{QStringLiteral(":e"), job.erg_id}}) > 0;
        }
        const QString jetzt = m_clock.nowText();
        Binds b{{QStringLiteral(":s"), jetzt},
                {QStringLiteral(":u"), m_user_id},
                {QStringLiteral(":t"), m_t_id},
                {QStringLiteral(":a"), job.aktion_id},
                {QStringLiteral(":j"), job.job_id}};
        if (mitId)
            b.emplace_back(QStringLiteral(":e"), job.erg_id);
        // Marks every pending row of the group with a job_id up to the given one; r.n is that
        // count. Zero means none is pending any more, and Offen is returned without commit.
        r.n = geaendert(
            m_db,
            QStringLiteral("UPDATE sb_jobsteuerung SET status = 1, start = :s, ausgefuehrt = :s WHERE "
                           "user_id = :u AND t_id = :t AND aktion_id = :a AND status = 0 AND "
                           "job_id <= :j") +
                (mitId ? QStringLiteral(" AND erg_id = :e") : QString()),
            b);
        if (r.n == 0)
            return r;
        w.commit();
    }
    // Known codes report Aktualisiert, others OhneWirkung, although both had their rows marked.
    r.ausgang = Aktion::bekannt(job.aktion_id) ? Ausgang::Aktualisiert : Ausgang::OhneWirkung;
    switch (job.aktion_id) {
    case Aktion::UpdSpiel:
        m_u.liste.TischUpdate(m_db, job.erg_id, gibtEs ? Spielliste::Fremd : Spielliste::Frei);
        break;
    case Aktion::UpdTisch:
        m_u.liste.TischUpdate(m_db, job.erg_id, Spielliste::Tisch);
        break;
    case Aktion::UpdBetriebAus:
        m_u.liste.Tischbelegung_laden(m_db);
        break;
    case Aktion::UpdBetriebEin:
        // Without a flags object no automatic job is started.
        if (m_u.flags)
            Jobsteuerung(m_db, m_prompt, m_clock, m_t_id, m_user_id).Job_automatisch(*m_u.flags);
        break;
    default:
        break;
    }
    return r;
}

} // namespace ralivo
