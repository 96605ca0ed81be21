/*
 * Reads, adds and removes the hall layouts assigned to a tournament in tk_turnierhallen, joining
 * each row to zd_hallenaufbau and zd_halle for its display names. liste and aufbauten are plain
 * reads. neu and loeschen write inside a WriteScope and call commit() only after every check has
 * passed, so each early return leaves the scope uncommitted. neuMoeglich and neu pass the same
 * kDecke to TDM, so the check offered before adding agrees with the key allocation. loeschen asks
 * the user before opening the write scope and repeats its in-use check inside it.
 */
#include "tournament/Turnierhallen.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/Turniere.h"

namespace ralivo {

namespace {
// Passed as the third argument to both TDM key calls on th_id. A change here moves the
// availability check and the allocation together.
constexpr int kDecke = 999;
} // namespace

std::vector<TurnierhalleZeile> Turnierhallen::liste(int t_id) {
    std::vector<TurnierhalleZeile> out;
    // The LEFT JOINs keep an assignment row even when no matching layout or hall row exists. Rows
    // come back in key order.
    Query q =
        m_db.prepare(QStringLiteral("SELECT th.th_id, th.hab_id, ha.ha_lokal1, ha.ha_lokal2, hab.hab_bez "
                                    "FROM tk_turnierhallen th "
                                    "LEFT JOIN zd_hallenaufbau hab ON hab.hab_id = th.hab_id "
                                    "LEFT JOIN zd_halle ha ON ha.ha_id = hab.ha_id "
                                    "WHERE th.t_id = :t ORDER BY th.th_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1), q.toString(2), q.toString(3), q.toString(4)});
    return out;
}

std::vector<HallenaufbauEintrag> Turnierhallen::aufbauten() {
    std::vector<HallenaufbauEintrag> out;
    // The inner JOIN leaves out layouts without a hall. Both name columns are sorted through the
    // dialect's orderByName, and hab_id breaks ties so layouts with equal names keep a fixed
    // order.
    Query q =
        m_db.prepare(QStringLiteral("SELECT hab.hab_id, ha.ha_lokal1, hab.hab_bez FROM zd_hallenaufbau hab "
                                    "JOIN zd_halle ha ON ha.ha_id = hab.ha_id "
                                    "ORDER BY %1, %2, hab.hab_id")
                         .arg(m_db.dialect().orderByName(QStringLiteral("ha.ha_lokal1")),
                              m_db.dialect().orderByName(QStringLiteral("hab.hab_bez"))));
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1) + QStringLiteral(" - ") + q.toString(2)});
    return out;
}

bool Turnierhallen::neuMoeglich() {
    return TDM(m_db, m_prompt)
        .neuerSchluesselFrei(QStringLiteral("tk_turnierhallen"), QStringLiteral("th_id"), kDecke);
}

std::optional<int> Turnierhallen::neu(int t_id, int hab_id) {
    // The scope is opened first so that the checks, the key allocation and the insert all run in
    // one scope and report through its prompt.
    WriteScope tx(m_db, m_prompt);
    // A hab_id of zero or less skips the query. Otherwise the layout counts only if it exists and
    // its hall exists too.
    const bool gibtEs = hab_id > 0 && m_db.count(QStringLiteral("SELECT COUNT(*) FROM zd_hallenaufbau hab "
                                                                "JOIN zd_halle ha ON ha.ha_id = hab.ha_id "
                                                                "WHERE hab.hab_id = :hab"),
                                                 {{QStringLiteral(":hab"), hab_id}}) > 0;
    // An unknown layout is handed to pruefeEingabe as an empty string, so the required-field check
    // for "Bezeichnung" fails and reports. A known layout passes its number and succeeds.
    if (!Utils::pruefeEingabe(gibtEs ? QString::number(hab_id) : QString(), QStringLiteral("Bezeichnung"),
                              tx.prompt()))
        return std::nullopt;
    if (!Turniere(m_db, tx.prompt()).vorhanden(t_id)) {
        tx.prompt().warning(Turniere::nichtVorhanden(t_id));
        return std::nullopt;
    }
    // If no key is free, nullopt comes back and nothing is inserted.
    const auto id =
        TDM(tx).neuerSchluessel(QStringLiteral("tk_turnierhallen"), QStringLiteral("th_id"), kDecke);
    if (!id)
        return std::nullopt;
    // Every new assignment starts with ra_x and ra_y set to 4.
    m_db.exec(QStringLiteral("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id, ra_x, ra_y) "
                             "VALUES (:th, :t, :hab, 4, 4)"),
              {{QStringLiteral(":th"), *id}, {QStringLiteral(":t"), t_id}, {QStringLiteral(":hab"), hab_id}});
    tx.commit();
    return id;
}

bool Turnierhallen::loeschen(int th_id) {
    // Fetches the tournament, the layout and the hall name for the confirmation text. If no row is
    // found, the method returns false without asking anything.
    Query q =
        m_db.prepare(QStringLiteral("SELECT th.t_id, th.hab_id, ha.ha_lokal1 FROM tk_turnierhallen th "
                                    "LEFT JOIN zd_hallenaufbau hab ON hab.hab_id = th.hab_id "
                                    "LEFT JOIN zd_halle ha ON ha.ha_id = hab.ha_id WHERE th.th_id = :th"));
    q.bind(QStringLiteral(":th"), th_id).exec();
    if (!q.next())
        return false;
    const int t_id = q.toInt(0), hab_id = q.toInt(1);
    const QString halle = q.toString(2);
    // Releases this query before the lambda runs its own counting query on the same database.
    q.finish();
    // Counts the results whose table lies in this layout and whose competition belongs to this
    // tournament. The chain runs from the result through the system field, al_conf and konkurrenz
    // to klassen. When any such result exists, it warns through the given prompt and reports the
    // layout as in use.
    auto belegt = [this, t_id, hab_id](Prompt& prompt) {
        const int spiele = m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse erg "
                                                     "JOIN zd_tische ti ON ti.ts_id = erg.ts_id "
                                                     "JOIN al_systemfeld syf ON syf.syf_id = erg.syf_id "
                                                     "JOIN al_conf al ON al.al_id = syf.al_id "
                                                     "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                                     "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                                     "WHERE ti.hab_id = :hab AND kl.t_id = :t"),
                                      {{QStringLiteral(":hab"), hab_id}, {QStringLiteral(":t"), t_id}});
        if (spiele == 0)
            return false;
        prompt.warning(QStringLiteral(
            "Sporthalle kann nicht gelöscht werden, da diese beim Turnier noch verwendet wird!"));
        return true;
    };
    // The first check runs before the confirmation, so the user is never asked about a layout that
    // cannot be removed.
    if (belegt(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Sporthalle ") + halle +
                          QStringLiteral(" bei Turnier wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // A match may have been put on one of its tables while the question was open.
    if (belegt(tx.prompt()))
        return false;
    // Only the assignment row is deleted; the layout and the hall in the central data stay
    // untouched.
    m_db.exec(QStringLiteral("DELETE FROM tk_turnierhallen WHERE th_id = :th"),
              {{QStringLiteral(":th"), th_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
