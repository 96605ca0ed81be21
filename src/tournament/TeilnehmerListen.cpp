/*
 * Loads and orders the rows of the registration lists, the club lists and the competition check.
 * starterliste and teilnehmerliste share one column list and the row reader lesen, differing only
 * in their WHERE clause, and both order their rows in memory through sortieren. The two club lists
 * run their own grouped queries and sort in memory. konkurrenzCheck runs every entry of every
 * tournament through Konkurrenz_Check and keeps only the failures.
 */
#include "tournament/TeilnehmerListen.h"

#include "core/NameOrder.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "tournament/KonkurrenzCheck.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace ralivo::TeilnehmerListen {

namespace {

// The text ends with a space so callers can append a WHERE clause directly. lesen reads the
// columns by position, so their order here must match it.
const QString kSpalten =
    QStringLiteral("SELECT am.am_id, am.stnr, sl.name, sl.vorname, sl.gebdatum, g.geschlecht, v.verein, "
                   "zg.zd_gebiet, am.qttr, "
                   "am.anwesend FROM anmeldung am LEFT JOIN spieler sl ON sl.sl_id = am.sl_id "
                   "LEFT JOIN gtyp g ON g.ges_id = sl.ges_id LEFT JOIN verein v ON v.v_id = am.v_id "
                   "LEFT JOIN zd_gebiete zg ON zg.zdg_id = am.zdg_id ");

bool nurZiffern(const QString& s) {
    static const QRegularExpression muster(QStringLiteral("^[0-9]+$"));
    return muster.match(s).hasMatch();
}

// The text is trimmed and must be digits only: "", "n/a" and "-5" give nullopt, and " 0815 " gives
// 815.
std::optional<qint64> zahl(const QString& s) {
    const QString t = s.trimmed();
    if (!nurZiffern(t))
        return std::nullopt;
    return t.toLongLong();
}

std::vector<TeilnehmerListenZeile> lesen(Db& db, const QString& sql, const Binds& b) {
    Query q = db.prepare(sql);
    q.bind(b).exec();
    std::vector<TeilnehmerListenZeile> out;
    while (q.next()) {
        // The rating is normalised: "01850" becomes "1850", and anything that is not all digits
        // becomes empty.
        const auto r = zahl(q.toString(8));
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3), q.toString(4), q.toString(5),
                       q.toString(6), q.toString(7), r ? QString::number(*r) : QString(), q.toInt(9)});
    }
    return out;
}

// Compares field by field and returns the first difference. Both lists must have the same length,
// as every caller builds them in matching pairs.
int vergleich(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < a.size(); ++i)
        if (const int c = compareNames(a[i], b[i]); c != 0)
            return c;
    return 0;
}

void sortieren(std::vector<TeilnehmerListenZeile>& z, Sortierung s) {
    // Any tie left after the chosen keys is decided by am_id, so the order is total and does not
    // depend on the order of the query's rows.
    std::stable_sort(z.begin(), z.end(), [s](const TeilnehmerListenZeile& a, const TeilnehmerListenZeile& b) {
        int c = 0;
        switch (s) {
        case Sortierung::Startnummer: {
            const auto na = zahl(a.stnr), nb = zahl(b.stnr);
            // Numeric start numbers come first, in ascending value, and the rest follow in text
            // order. For "12", "7", "A3" and "" the order is 7, 12, "", "A3".
            if (na.has_value() != nb.has_value())
                c = na ? -1 : 1;
            else if (na && *na != *nb)
                c = *na < *nb ? -1 : 1;
            else if (!na)
                c = a.stnr.compare(b.stnr);
            // Equal start numbers, such as a duplicate or two empty ones, are ordered by club,
            // name and first name.
            if (c == 0)
                c = vergleich({a.verein, a.name, a.vorname}, {b.verein, b.name, b.vorname});
            break;
        }
        case Sortierung::VereinGebiet:
            c = vergleich({a.gebiet, a.verein, a.name, a.vorname}, {b.gebiet, b.verein, b.name, b.vorname});
            break;
        case Sortierung::Qttr: {
            const auto ra = zahl(a.qttr), rb = zahl(b.qttr);
            // Rated rows come before unrated ones, with higher ratings first. Equal ratings and
            // two unrated rows fall through to the player order below.
            if (ra.has_value() != rb.has_value())
                c = ra ? -1 : 1;
            else if (ra && *ra != *rb)
                c = *ra > *rb ? -1 : 1;
            if (c != 0)
                break;
            [[fallthrough]];
        }
        case Sortierung::Spieler:
            c = vergleich({a.name, a.vorname, a.gebiet, a.verein}, {b.name, b.vorname, b.gebiet, b.verein});
            break;
        }
        return c != 0 ? c < 0 : a.am_id < b.am_id;
    });
}

} // namespace

std::vector<TeilnehmerListenZeile> starterliste(Db& db, int kn_id, Sortierung s) {
    auto z =
        lesen(db,
              kSpalten + QStringLiteral("WHERE EXISTS (SELECT 1 FROM amklasse amk WHERE amk.am_id = am.am_id "
                                        "AND amk.kn_id = :kn)"),
              {{QStringLiteral(":kn"), kn_id}});
    // Startnummer is replaced by club/area order here because the starter list does not offer it.
    sortieren(z, s == Sortierung::Startnummer ? Sortierung::VereinGebiet : s);
    return z;
}

std::vector<TeilnehmerListenZeile> teilnehmerliste(Db& db, int t_id, Sortierung s) {
    auto z = lesen(db, kSpalten + QStringLiteral("WHERE am.t_id = :t"), {{QStringLiteral(":t"), t_id}});
    sortieren(z, s);
    return z;
}

std::vector<VereinListenZeile> QGesamtvereine(Db& db, int t_id) {
    // The contact join applies only when the club has a contact id above zero. Registrations
    // without a matching club row are not counted, because of the inner join.
    Query q = db.prepare(QStringLiteral(
        "SELECT v.v_id, v.verein, n.email, g.abkz, COUNT(*) FROM anmeldung am JOIN verein v ON v.v_id = "
        "am.v_id "
        "LEFT JOIN name n ON n.n_id = v.n_id AND v.n_id > 0 LEFT JOIN gebiet g ON g.g_id = v.g_id "
        "WHERE am.t_id = :t GROUP BY v.v_id, v.verein, n.email, g.abkz"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<VereinListenZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3), q.toInt(4)});
    // Clubs with the most registrations come first, then the order goes by area abbreviation and
    // club name, and finally by id.
    std::stable_sort(out.begin(), out.end(), [](const VereinListenZeile& a, const VereinListenZeile& b) {
        if (a.anzahl != b.anzahl)
            return a.anzahl > b.anzahl;
        if (const int c = vergleich({a.abkz, a.verein}, {b.abkz, b.verein}); c != 0)
            return c < 0;
        return a.v_id < b.v_id;
    });
    return out;
}

std::vector<VereinKonkurrenzZeile> QVereineKonkurrenz(Db& db, int t_id) {
    // Produces one row per competition and club, with the number of distinct registrations.
    Query q = db.prepare(QStringLiteral(
        "SELECT kn.kn_id, kn.kn_bez, v.v_id, v.verein, COUNT(DISTINCT am.am_id), kn.kl_id FROM amklasse amk "
        "JOIN anmeldung am ON am.am_id = amk.am_id JOIN konkurrenz kn ON kn.kn_id = amk.kn_id "
        "JOIN verein v ON v.v_id = am.v_id WHERE am.t_id = :t "
        "GROUP BY kn.kl_id, kn.kn_id, kn.kn_bez, v.v_id, v.verein"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    // kl_id is carried only to sort by class and is dropped from the result.
    struct Roh {
        VereinKonkurrenzZeile z;
        int kl_id;
    };
    std::vector<Roh> roh;
    while (q.next())
        roh.push_back({{q.toInt(0), q.toString(1), q.toInt(2), q.toString(3), q.toInt(4)}, q.toInt(5)});
    std::stable_sort(roh.begin(), roh.end(), [](const Roh& a, const Roh& b) {
        if (a.kl_id != b.kl_id)
            return a.kl_id < b.kl_id;
        if (a.z.kn_id != b.z.kn_id)
            return a.z.kn_id < b.z.kn_id;
        if (const int c = compareNames(a.z.verein, b.z.verein); c != 0)
            return c < 0;
        return a.z.v_id < b.z.v_id;
    });
    std::vector<VereinKonkurrenzZeile> out;
    for (Roh& r : roh)
        out.push_back(std::move(r.z));
    return out;
}

std::vector<CheckZeile> konkurrenzCheck(Db& db) {
    const Dialect& d = db.dialect();
    // Covers all tournaments in the database. Rows are ordered by tournament, then by name and
    // first name in the dialect's name order, then by ids, so the failures of one player stay
    // together.
    Query q = db.prepare(
        QStringLiteral(
            "SELECT am.t_id, am.am_id, amk.kn_id, sl.name, sl.vorname, v.verein, sl.ges_id, am.qttr, "
            "sl.gebdatum, kn.kn_bez, kn.geschlecht, kn.b_stichtag, kn.e_stichtag, kn.b_ttr, kn.e_ttr "
            "FROM amklasse amk JOIN anmeldung am ON am.am_id = amk.am_id "
            "JOIN konkurrenz kn ON kn.kn_id = amk.kn_id "
            "LEFT JOIN spieler sl ON sl.sl_id = am.sl_id LEFT JOIN verein v ON v.v_id = am.v_id "
            "ORDER BY am.t_id, ") +
        d.orderByName(QStringLiteral("sl.name")) + QStringLiteral(", ") +
        d.orderByName(QStringLiteral("sl.vorname")) +
        QStringLiteral(", am.am_id, kn.kl_id, kn.kn_id, amk.amk_id"));
    q.exec();
    std::vector<CheckZeile> out;
    while (q.next()) {
        const KonkurrenzBedingung k{q.toString(9),  q.toInt(10), q.toString(11),
                                    q.toString(12), q.toInt(13), q.toInt(14)};
        QString ttr = q.toString(7).trimmed();
        if (!nurZiffern(ttr))
            ttr = QString(); // an imported rating that is no number counts as none
        const CheckErgebnis e = Konkurrenz_Check(k, q.toInt(6) + 1, ttr, q.toString(8));
        // Passing entries are dropped. A failure keeps the player label with the check text
        // appended, plus the date conversion messages.
        if (e.ok())
            continue;
        out.push_back({q.toInt(0), q.toInt(1), q.toInt(2),
                       q.toString(3) + QStringLiteral(", ") + q.toString(4) + QStringLiteral(" - ") +
                           q.toString(5) + e.text,
                       e.meldungen});
    }
    return out;
}

} // namespace ralivo::TeilnehmerListen
