#include "operation/Jobs.h"

#include "core/Clock.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <vector>

namespace ralivo {

namespace {
constexpr int kJobDecke = 999999999;
}

QString steuerungsEintrag(int user_id) {
    return QStringLiteral("%1;").arg(user_id, 3, 10, QLatin1Char('0'));
}

Jobs::Jobs(WriteScope& scope, const Clock& clock, int t_id, int user_id)
    : m_scope(scope), m_db(scope.db()), m_clock(clock), m_t_id(t_id), m_user_id(user_id) {}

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
    if (!erster)
        return false;
    int job_id = *erster;
    const QString jetzt = m_clock.nowText();
    Query ins = m_db.prepare(
        QStringLiteral("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, "
                       "angelegt, start, ausgefuehrt, satzerg) "
                       "VALUES (:j, :u, :ip, :a, :e, :t, 0, :an, '', '', '')"));
    for (const auto& [user, ip] : ziele)
        ins.bind({{QStringLiteral(":j"), job_id++},
                  {QStringLiteral(":u"), user},
                  {QStringLiteral(":ip"), ip},
                  {QStringLiteral(":a"), aktion_id},
                  {QStringLiteral(":e"), erg_id},
                  {QStringLiteral(":t"), m_t_id},
                  {QStringLiteral(":an"), jetzt}})
            .exec();
    return true;
}

} // namespace ralivo
