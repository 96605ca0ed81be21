/*
 * Derives status codes for system fields and competitions from counts of their matches per status,
 * plus a day code from a competition's start against the tournament clock. klassenStatusBerechnen
 * reads competitions, fields and match counts of one tournament in three queries, combines them in
 * memory, and inside one transaction writes back only the klstat values that changed.
 * StatusAuslosung counts the matches of a single field for the same rule.
 */
#include "tournament/TurnierStatus.h"

#include "db/Db.h"

#include <QList>

namespace ralivo {

namespace {
// True when any listed status has a positive count; a missing status counts as 0 through value().
bool any(const QHash<int, int>& byStatus, std::initializer_list<int> statuses) {
    for (int s : statuses)
        if (byStatus.value(s) > 0)
            return true;
    return false;
}

void addCounts(QHash<int, int>& into, const QHash<int, int>& from) {
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into[it.key()] += it.value();
}
} // namespace

// {0: 3} has open matches and none of 2, 3, 4, giving 20; {0: 1, 4: 2} gives 10; {4: 5} gives 30;
// an empty count gives 10.
int statusAusZaehlung(const QHash<int, int>& byStatus) {
    if (any(byStatus, {0, 2, 3}))
        return any(byStatus, {2, 3, 4}) ? 10 : 20;
    return any(byStatus, {4}) ? 30 : 10;
}

int StatusAuslosung(Db& db, int syf_id) {
    QHash<int, int> byStatus;
    Query q = db.prepare(
        QStringLiteral("SELECT status, COUNT(*) FROM sb_ergebnisse WHERE syf_id = :syf GROUP BY status"));
    q.bind(QStringLiteral(":syf"), syf_id).exec();
    while (q.next())
        byStatus.insert(q.toInt(0), q.toInt(1));
    return statusAusZaehlung(byStatus);
}

// Turns a "dd.mm.yyyy" start into a yyyy-mm-dd day and compares clockText with that day's first
// and last second as text, which follows time order only while both keep the zero-padded form.
int tagesCode(const QString& startdatetime, const QString& clockText, bool started) {
    // "dd.mm.yyyy hh:nn:ss" -> "yyyy-mm-dd"
    const QString s = startdatetime.trimmed();
    // Too short, or without dots at positions 2 and 5, counts as not on its day.
    if (s.size() < 10 || s.at(2) != QLatin1Char('.') || s.at(5) != QLatin1Char('.'))
        return 0;
    const QString day = s.mid(6, 4) + QLatin1Char('-') + s.mid(3, 2) + QLatin1Char('-') + s.mid(0, 2);
    const QString from = day + QStringLiteral(" 00:00:00");
    const QString to = day + QStringLiteral(" 23:59:59");
    if (clockText < from || clockText > to)
        return 0;
    return started ? 1 : 2;
}

StatusErgebnis klassenStatusBerechnen(Db& db, int t_id, const QString& clockText) {
    const Binds tid = {{QStringLiteral(":t"), t_id}};

    struct Kn {
        int kn_id;
        QString start;
        int klstat;
    };
    QList<Kn> competitions;
    {
        Query q = db.prepare(QStringLiteral("SELECT kn.kn_id, kn.startdatetime, kn.klstat FROM konkurrenz kn "
                                            "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t "
                                            "ORDER BY kn.kn_id"));
        q.bind(tid).exec();
        while (q.next())
            competitions.append({q.toInt(0), q.toString(1), q.toInt(2)});
    }

    QHash<int, QList<int>> fieldsOf; // kn_id -> syf_ids
    {
        Query q = db.prepare(QStringLiteral("SELECT syf.syf_id, al.kn_id FROM al_systemfeld syf "
                                            "JOIN al_conf al ON al.al_id = syf.al_id "
                                            "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                            "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t "
                                            "ORDER BY syf.syf_id"));
        q.bind(tid).exec();
        while (q.next())
            fieldsOf[q.toInt(1)].append(q.toInt(0));
    }

    QHash<int, QHash<int, int>> matchesOf; // syf_id -> status -> count
    {
        Query q = db.prepare(QStringLiteral("SELECT e.syf_id, e.status, COUNT(*) FROM sb_ergebnisse e "
                                            "JOIN al_systemfeld syf ON syf.syf_id = e.syf_id "
                                            "JOIN al_conf al ON al.al_id = syf.al_id "
                                            "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                            "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t "
                                            "GROUP BY e.syf_id, e.status"));
        q.bind(tid).exec();
        while (q.next())
            matchesOf[q.toInt(0)][q.toInt(1)] += q.toInt(2);
    }

    StatusErgebnis out;
    Transaction tx(db);
    for (const Kn& kn : competitions) {
        const QList<int> fields = fieldsOf.value(kn.kn_id);
        QHash<int, int> all;
        for (int syf : fields)
            addCounts(all, matchesOf.value(syf));

        // The started test also counts statuses 22 and 33.
        const int tag = tagesCode(kn.start, clockText, any(all, {2, 3, 4, 22, 33}));
        for (int syf : fields)
            out.feldstatus.insert(syf, statusAusZaehlung(matchesOf.value(syf)) + (tag > 0 ? 1 : 0));

        // Without fields the base stays 10. With fields it is 20 while any match is in 0, 2, 3, 22
        // or 33, otherwise 30, also when the fields hold no matches; all matches in 4 on the day
        // and started give 30 + 1 = 31.
        int base = 10;
        if (!fields.isEmpty())
            base = any(all, {0, 2, 3, 22, 33}) ? 20 : 30;
        const int klstat = base + tag;
        out.klstat.insert(kn.kn_id, klstat);
        // Only changed rows are written.
        if (klstat != kn.klstat)
            db.exec(QStringLiteral("UPDATE konkurrenz SET klstat = :s WHERE kn_id = :kn"),
                    {{QStringLiteral(":s"), klstat}, {QStringLiteral(":kn"), kn.kn_id}});
    }
    tx.commit();
    return out;
}

} // namespace ralivo
