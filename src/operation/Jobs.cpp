/*
 * Writes rows into sb_jobsteuerung inside a caller's WriteScope. rohAnlegen adds one pending row
 * for this workstation. Job_Aktuell_anlegen fans one pending row out to each target workstation.
 * Job_anlegen combines both, so an action job brings the update jobs its kind needs. Job ids come
 * from TDM::max_ID_table below kJobDecke, each written row is recorded in m_geschrieben, and
 * committing is left to the caller's scope.
 */
#include "operation/Jobs.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <vector>

namespace ralivo {

namespace {
// Upper bound on job ids, passed to max_ID_table.
constexpr int kJobDecke = 999999999;
}

// User id zero-padded to at least three digits plus a semicolon, the form searched for in
// tn_steuerung: 7 gives "007;", 1234 gives "1234;".
QString steuerungsEintrag(int user_id) {
    return QStringLiteral("%1;").arg(user_id, 3, 10, QLatin1Char('0'));
}

Jobs::Jobs(WriteScope& scope, const Clock& clock, int t_id, int user_id)
    : m_scope(scope), m_db(scope.db()), m_clock(clock), m_t_id(t_id), m_user_id(user_id) {}

// Targets are active users in user_id order. For SaAutom they are those whose entry appears in the
// tournament's tn_steuerung; for any other code, every active user except this one unless
// mitSelbst. No target means nothing to write and counts as success.
bool Jobs::Job_Aktuell_anlegen(int aktion_id, int erg_id, bool mitSelbst) {
    QString steuerung;
    if (aktion_id == Aktion::SaAutom)
        steuerung = m_db.scalar(QStringLiteral("SELECT tn_steuerung FROM turniere WHERE t_id = :t"),
                                {{QStringLiteral(":t"), m_t_id}})
                        .toString();
    std::vector<std::pair<int, QString>> ziele;
    Query q =
        m_db.prepare(QStringLiteral("SELECT user_id, ip FROM qz_user WHERE status = 1 ORDER BY user_id"));
    q.exec();
    while (q.next()) {
        const int user = q.toInt(0);
        const bool ziel = aktion_id == Aktion::SaAutom ? steuerung.contains(steuerungsEintrag(user))
                                                       : (mitSelbst || user != m_user_id);
        if (ziel)
            ziele.emplace_back(user, q.toString(1));
    }
    if (ziele.empty())
        return true;
    // Every row of the fan-out must fit below the ceiling.
    const std::optional<int> erster =
        TDM(m_scope).max_ID_table(QStringLiteral("sb_jobsteuerung"), QStringLiteral("job_id"),
                                  kJobDecke - static_cast<int>(ziele.size()) + 1);
    // The bound is lowered by the target count minus one: with 3 targets it is 999999997, so
    // erster, erster+1 and erster+2 stay within kJobDecke. Without an id nothing is inserted and
    // false is returned.
    if (!erster)
        return false;
    int job_id = *erster;
    const QString jetzt = m_clock.nowText();
    Query ins = m_db.prepare(
        QStringLiteral("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, "
                       "angelegt, start, ausgefuehrt, satzerg) "
                       "VALUES (:j, :u, :ip, :a, :e, :t, 0, :an, '', '', '')"));
    // Rows get consecutive job_ids and each target's own ip; status 0 and an empty start make them
    // pending and unclaimed for Job_frei.
    for (const auto& [user, ip] : ziele) {
        m_geschrieben.push_back({job_id, user, aktion_id, erg_id});
        ins.bind({{QStringLiteral(":j"), job_id++},
                  {QStringLiteral(":u"), user},
                  {QStringLiteral(":ip"), ip},
                  {QStringLiteral(":a"), aktion_id},
                  {QStringLiteral(":e"), erg_id},
                  {QStringLiteral(":t"), m_t_id},
                  {QStringLiteral(":an"), jetzt}})
            .exec();
    }
    return true;
}

// One pending row owned by this user, with this user's ip; satzerg is cut to its first 80
// characters.
bool Jobs::rohAnlegen(int aktion_id, int erg_id, const QString& satzerg) {
    const std::optional<int> job_id =
        TDM(m_scope).max_ID_table(QStringLiteral("sb_jobsteuerung"), QStringLiteral("job_id"), kJobDecke);
    if (!job_id)
        return false;
    const QString ip = m_db.scalar(QStringLiteral("SELECT ip FROM qz_user WHERE user_id = :u"),
                                   {{QStringLiteral(":u"), m_user_id}})
                           .toString();
    m_db.exec(
        QStringLiteral("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, "
                       "angelegt, start, ausgefuehrt, satzerg) "
                       "VALUES (:j, :u, :ip, :a, :e, :t, 0, :an, '', '', :s)"),
        {{QStringLiteral(":j"), *job_id},
         {QStringLiteral(":u"), m_user_id},
         {QStringLiteral(":ip"), ip},
         {QStringLiteral(":a"), aktion_id},
         {QStringLiteral(":e"), erg_id},
         {QStringLiteral(":t"), m_t_id},
         {QStringLiteral(":an"), m_clock.nowText()},
         {QStringLiteral(":s"), satzerg.left(80)}});
    m_geschrieben.push_back({*job_id, m_user_id, aktion_id, erg_id});
    return true;
}

// Returns false only when no job id can be had; the follow-up fan-out belongs to the same write.
bool Jobs::Job_anlegen(int aktion_id, int erg_id, const QString& satzerg) {
    if (aktion_id == Aktion::SaAutom) {
        // Under the operation lock: a search that runs now commits before this looks.
        const QString grenze =
            m_clock.now().addSecs(-kSuchjobGueltig).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A pending aktion_id 7 row of an active user, created within the last kSuchjobGueltig
        // seconds, makes a new search request unnecessary, and true is returned without writing.
        if (m_db.count(
                QStringLiteral("SELECT COUNT(*) FROM sb_jobsteuerung j WHERE j.status = 0 AND "
                               "j.aktion_id = 7 AND j.t_id = :t AND j.angelegt >= :g AND EXISTS "
                               "(SELECT 1 FROM qz_user u WHERE u.user_id = j.user_id AND u.status = 1)"),
                {{QStringLiteral(":t"), m_t_id}, {QStringLiteral(":g"), grenze}}) > 0)
            return true;
    }
    if (!rohAnlegen(aktion_id, erg_id, satzerg))
        return false;
    // When this workstation is not listed in tn_steuerung, the request is passed to the listed
    // workstations as SaAutom rows with erg_id 0.
    if (aktion_id == Aktion::SaAutom) {
        const QString steuerung =
            m_db.scalar(QStringLiteral("SELECT tn_steuerung FROM turniere WHERE t_id = :t"),
                        {{QStringLiteral(":t"), m_t_id}})
                .toString();
        if (!steuerung.contains(steuerungsEintrag(m_user_id)))
            return Job_Aktuell_anlegen(Aktion::SaAutom, 0);
        return true;
    }
    // Table codes pass erg_id on as the table of an UpdTisch row for the other workstations.
    if (aktion_id >= Aktion::TischSperren && aktion_id <= Aktion::TischScoreOff)
        return Job_Aktuell_anlegen(Aktion::UpdTisch, erg_id);
    // No update row here: Jobausfuehrung writes the update jobs for these two when it executes
    // them.
    if (aktion_id == Aktion::DfManuell || aktion_id == Aktion::SaTisch)
        return true;
    // Every other code tells the other active workstations to refresh the match.
    return Job_Aktuell_anlegen(Aktion::UpdSpiel, erg_id);
}

namespace Aktion {

// Jobausfuehrung::update uses this to choose between Aktualisiert and OhneWirkung.
bool bekannt(int a) {
    switch (a) {
    case SaManuell:
    case DfManuell:
    case SaStorno:
    case DfZurueck:
    case SaTisch:
    case SaSr:
    case SaAutom:
    case SimDfManuell:
    case QzbDfManuell:
    case QzbSaStorno:
    case QzbDfZurueck:
    case TischSperren:
    case TischEntsperren:
    case TischSperrenVormerken:
    case TischScoreOn:
    case TischScoreOff:
    case QzbSaTisch:
    case SimErfasst:
    case QzbErgebnis:
    case UpdAuslosung:
    case UpdBetriebEin:
    case UpdBetriebAus:
    case UpdSpiel:
    case UpdTisch:
        return true;
    default:
        return false;
    }
}

// Codes without a case, such as the Qzb and table codes, give an empty string.
QString label(int a) {
    switch (a) {
    case SaManuell:
        return QStringLiteral("SA Manuell");
    case DfManuell:
        return QStringLiteral("DF Manuell");
    case SaStorno:
        return QStringLiteral("SA Storno");
    case DfZurueck:
        return QStringLiteral("DF Zurueck");
    case SaTisch:
        return QStringLiteral("SA Tisch");
    case SaSr:
        return QStringLiteral("SA SR");
    case SaAutom:
        return QStringLiteral("SA autom.");
    case SimDfManuell:
        return QStringLiteral("SIM DF Manuell");
    case SimErfasst:
        return QStringLiteral("SIM Erfasst");
    case UpdAuslosung:
        return QStringLiteral("UPD Auslosung");
    case UpdBetriebEin:
        return QStringLiteral("UPD BT EIN");
    case UpdBetriebAus:
        return QStringLiteral("UPD BT AUS");
    case UpdSpiel:
        return QStringLiteral("UPD Spiel");
    case UpdTisch:
        return QStringLiteral("UPD Tisch");
    default:
        return QString();
    }
}

} // namespace Aktion

} // namespace ralivo
