/*
 * Writes and reads the job queue of one workstation on one tournament. Each of the three writers
 * opens its own write scope, takes the game-operation lock, lets a Jobs object do the chosen write
 * and commits only when that write reports success; it then hands back a copy of the rows written.
 * The readers count pending rows in sb_jobsteuerung, derive the two scheduling flags from the
 * tournament's tn_steuerung string, and list the tournament's jobs. Turniersteuerung_ausschalten
 * edits that string in a write of its own and then clears the caller's flags.
 */
#include "operation/Jobsteuerung.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/WriteScope.h"

#include <functional>

namespace ralivo {

namespace {
// The lock is taken right after the scope opens and before Jobs is built, so every
// active-workstation read inside `was` happens under it.
std::optional<std::vector<JobZeile>> schreiben(Db& db, Prompt& prompt, const Clock& clock, int t_id,
                                               int user_id, const std::function<bool(Jobs&)>& was) {
    WriteScope w(db, prompt);
    db.dialect().lockGameOperation(db);
    Jobs jobs(w, clock, t_id, user_id);
    // A refused write returns before commit, so the caller gets nullopt and nothing of this call
    // is committed.
    if (!was(jobs))
        return std::nullopt;
    w.commit();
    // geschrieben() returns a reference into the local Jobs object, so the optional is built from
    // a copy before that object is destroyed.
    return jobs.geschrieben();
}
} // namespace

Jobsteuerung::Jobsteuerung(Db& db, Prompt& prompt, const Clock& clock, int t_id, int user_id)
    : m_db(db), m_prompt(prompt), m_clock(clock), m_t_id(t_id), m_user_id(user_id) {}

std::optional<std::vector<JobZeile>> Jobsteuerung::Job_anlegen(int aktion_id, int erg_id,
                                                               const QString& satzerg) {
    // The lambda captures by reference; this is sound because schreiben calls it before returning.
    return schreiben(m_db, m_prompt, m_clock, m_t_id, m_user_id,
                     [&](Jobs& j) { return j.Job_anlegen(aktion_id, erg_id, satzerg); });
}

std::optional<std::vector<JobZeile>> Jobsteuerung::Job_Aktuell_anlegen(int aktion_id, int erg_id,
                                                                       bool mitSelbst) {
    return schreiben(m_db, m_prompt, m_clock, m_t_id, m_user_id,
                     [&](Jobs& j) { return j.Job_Aktuell_anlegen(aktion_id, erg_id, mitSelbst); });
}

std::optional<std::vector<JobZeile>> Jobsteuerung::rohAnlegen(int aktion_id, int erg_id,
                                                              const QString& satzerg) {
    return schreiben(m_db, m_prompt, m_clock, m_t_id, m_user_id,
                     [&](Jobs& j) { return j.rohAnlegen(aktion_id, erg_id, satzerg); });
}

bool Jobsteuerung::jobuser() {
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung WHERE status = 0 AND t_id = :t AND "
                              "user_id = :u"),
               {{QStringLiteral(":t"), m_t_id}, {QStringLiteral(":u"), m_user_id}}) > 0;
}

// There is no t_id filter, so a pending search job (action 7) of any tournament makes this true.
bool Jobsteuerung::JobStatusAutomatisch() {
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung WHERE status = 0 AND aktion_id = 7")) > 0;
}

bool Jobsteuerung::Job_automatisch(const Steuerungsflags& flags) {
    // With scheduling off nothing is written and false is returned. Otherwise the result is true
    // whenever the write was committed.
    if (!flags.jsa_steuerung)
        return false;
    return Job_anlegen(Aktion::SaAutom, 0).has_value();
}

Steuerungsflags Jobsteuerung::TurniersteuerungStatus() {
    Steuerungsflags f;
    const QString steuerung = m_db.scalar(QStringLiteral("SELECT tn_steuerung FROM turniere WHERE t_id = :t"),
                                          {{QStringLiteral(":t"), m_t_id}})
                                  .toString();
    // steuerungsEintrag gives the "012;" form, so a string of "003;012;" sets tn_steuerung for
    // user 12. If user 3 or user 12 is active (status 1) in qz_user, jsa_steuerung is set too. A
    // missing tournament row reads as an empty string and leaves both flags false.
    f.tn_steuerung = steuerung.contains(steuerungsEintrag(m_user_id));
    Query q = m_db.prepare(QStringLiteral("SELECT user_id FROM qz_user WHERE status = 1"));
    q.exec();
    while (q.next())
        if (steuerung.contains(steuerungsEintrag(q.toInt(0))))
            f.jsa_steuerung = true;
    return f;
}

QString Jobsteuerung::statuszeile(const Steuerungsflags& f) {
    // Own control plus some active controller gives the long "aktiv" text, and own control alone
    // gives "Turniersteuerung aktiv". With no own control, a controller elsewhere gives an empty
    // line; with none at all, the line reads "deaktiv".
    if (f.tn_steuerung)
        return f.jsa_steuerung ? QStringLiteral("Tur.-Steuerung u. Spielansetzung aktiv")
                               : QStringLiteral("Turniersteuerung aktiv");
    return f.jsa_steuerung ? QString() : QStringLiteral("Tur.-Steuerung u. Spielansetzung deaktiv");
}

void Jobsteuerung::Turniersteuerung_ausschalten(Steuerungsflags& flags) {
    {
        // The scope lives only in this block, so it is closed before the pending-job check and the
        // message below.
        WriteScope w(m_db, m_prompt);
        const QVariant alt = m_db.scalar(QStringLiteral("SELECT tn_steuerung FROM turniere WHERE t_id = :t"),
                                         {{QStringLiteral(":t"), m_t_id}});
        // With no tournament row the method returns before commit and leaves the caller's flags as
        // they were.
        if (!alt.isValid())
            return;
        QString wert = alt.toString();
        const QString eintrag = steuerungsEintrag(m_user_id);
        const qsizetype pos = wert.indexOf(eintrag);
        if (pos >= 0) {
            wert.remove(pos, eintrag.size());
            // Fewer than four characters cannot hold a complete "nnn;" entry, so the remainder is
            // stored empty. For example, "012;" minus the entry for 12 leaves "".
            if (wert.size() < 4)
                wert.clear();
            m_db.exec(QStringLiteral("UPDATE turniere SET tn_steuerung = :s WHERE t_id = :t"),
                      {{QStringLiteral(":s"), wert}, {QStringLiteral(":t"), m_t_id}});
        }
        w.commit();
    }
    // Both flags are cleared even when this workstation had no entry to remove.
    flags = {};
    if (JobStatusAutomatisch())
        m_prompt.info(
            QStringLiteral("Die Turniersteuerung wird nach Bearbeitung der Jobs für die automatische "
                           "Turniersteuerung ausgeschaltet!"));
}

std::vector<JobDaten> Jobsteuerung::liste(bool nurOffen) {
    std::vector<JobDaten> l;
    // The column order matches the field order of JobDaten. With nurOffen only status 0 rows are
    // listed.
    Query q = m_db.prepare(
        QStringLiteral("SELECT job_id, user_id, ip, aktion_id, erg_id, t_id, status, angelegt, "
                       "start, ausgefuehrt, satzerg FROM sb_jobsteuerung WHERE t_id = :t") +
        (nurOffen ? QStringLiteral(" AND status = 0") : QString()) + QStringLiteral(" ORDER BY job_id"));
    q.bind(QStringLiteral(":t"), m_t_id).exec();
    while (q.next())
        l.push_back({q.toInt(0), q.toInt(1), q.toString(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6),
                     q.toString(7), q.toString(8), q.toString(9), q.toString(10)});
    return l;
}

} // namespace ralivo
