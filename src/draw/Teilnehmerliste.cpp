/*
 * Builds the list of a draw's entries, singles or doubles, that have no position in that draw yet,
 * and orders it. liste reads the draw's settings row first. When the draw depends on another, it
 * loads the group, place and marker each entry holds there. It then runs one query assembled from
 * join templates, turns each row into a TeilnehmerZeile, drops absent entries when presence
 * counts, and hands the result to sortieren. The sort choice lives in a process-wide value that
 * sitzungsSortierung exposes by reference for callers to read and write.
 */
#include "draw/Teilnehmerliste.h"

#include "core/NameOrder.h"
#include "db/Db.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace ralivo {

namespace {
// Bind name used for both al_id and altyp; each query binds it with the value it needs.
const QString kAl = QStringLiteral(":al");

// Group number, place and marker of one entry in the draw liste reads through altyp, keyed by
// amkd_id.
struct Stand {
    int grnr, platz, auswahl;
};

// Lowers both sides first, so the comparison ignores case, then leaves the order itself to
// compareNames.
int textVergleich(const QString& a, const QString& b) {
    return compareNames(a.toLower(), b.toLower());
}

// Empty values go last in either direction; a group or place of 0 is not known yet either.
int zahlVergleich(std::optional<int> a, std::optional<int> b, bool absteigend = false,
                  bool nullLeer = false) {
    // With nullLeer, 0 is turned into empty: grnr 0 against 3 then compares as empty against 3,
    // returns 1, and the 0 goes after.
    if (nullLeer) {
        if (a == 0)
            a.reset();
        if (b == 0)
            b.reset();
    }
    // When exactly one side is empty, the side with a value comes first (-1 when a has it),
    // whatever absteigend says.
    if (a.has_value() != b.has_value())
        return a.has_value() ? -1 : 1;
    // After the check above, !a means both are empty; that case and equal values give 0 so the
    // caller's tie-breakers decide.
    if (!a || *a == *b)
        return 0;
    // XOR with absteigend flips the order: a=1200, b=1500 gives -1 ascending but 1 descending, so
    // 1500 comes first.
    return (*a < *b) != absteigend ? -1 : 1;
}

// " 1450 " parses to 1450; empty or non-numeric text gives nullopt, which zahlVergleich puts last.
std::optional<int> zahl(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// An empty second value, or the same value twice, is shown once: ("TTC","TTC") gives "TTC",
// ("TTC","SV") gives "TTC - SV".
QString paar(const QString& a, const QString& b, const QString& trenner) {
    if (b.isEmpty() || a == b)
        return a;
    return a + trenner + b;
}
} // namespace

// Function-local static, so the choice outlives every Teilnehmerliste; it starts at 1 (name order)
// and callers assign through the returned reference.
int& Teilnehmerliste::sitzungsSortierung() {
    static int sortierung = 1;
    return sortierung;
}

void Teilnehmerliste::sortieren(std::vector<TeilnehmerZeile>& zeilen, int sortierung) {
    // Fixed tie-breakers, each case-insensitive: area, club, last name, then first name.
    auto rest = [](const TeilnehmerZeile& a, const TeilnehmerZeile& b) {
        for (int c : {textVergleich(a.gebiet, b.gebiet), textVergleich(a.verein, b.verein),
                      textVergleich(a.nachname, b.nachname), textVergleich(a.vorname, b.vorname)})
            if (c != 0)
                return c;
        return 0;
    };
    // The final fallback on amkd_id makes the order total, so rows equal in every text still come
    // out in a fixed order.
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](const TeilnehmerZeile& a, const TeilnehmerZeile& b) {
        int c = 0;
        // 1 and any unknown number fall through to the default name order.
        switch (sortierung) {
        case 2:
            c = textVergleich(a.verein, b.verein);
            break;
        case 3:
            // Q-TTR is stored as text and parsed on every comparison; highest first, unparsable
            // values last.
            c = zahlVergleich(zahl(a.qttr), zahl(b.qttr), true);
            break;
        case 4:
            // Group, then place, with 0 treated as not yet known and so put last.
            c = zahlVergleich(a.grnr, b.grnr, false, true);
            if (c == 0)
                c = zahlVergleich(a.platz, b.platz, false, true);
            break;
        case 5:
            c = zahlVergleich(a.platz, b.platz, false, true);
            if (c == 0)
                c = zahlVergleich(a.grnr, b.grnr, false, true);
            break;
        default:
            c = textVergleich(a.name, b.name);
            break;
        }
        if (c == 0)
            c = rest(a, b);
        // Turns the three-way result into less-than; on a full tie the lower amkd_id goes first.
        return c != 0 ? c < 0 : a.amkd_id < b.amkd_id;
    });
}

std::vector<TeilnehmerZeile> Teilnehmerliste::liste(int al_id, int sortierung) {
    Query a = m_db.prepare(
        QStringLiteral("SELECT a.kn_id, a.al_anw, a.altyp, n.typ FROM al_conf a JOIN konkurrenz n "
                       "ON n.kn_id = a.kn_id WHERE a.al_id = :al"));
    a.bind(kAl, al_id).exec();
    // A draw with no settings row, or no matching competition, yields an empty list.
    if (!a.next())
        return {};
    // typ 1 reads singles from amklasse, any other value reads pairs from amdoppel; altyp > 0
    // names the draw the positions below come from.
    const int kn_id = a.toInt(0), al_anw = a.toInt(1), altyp = a.toInt(2), typ = a.toInt(3);
    // Releases the first query before the next ones are prepared on the same connection.
    a.finish();

    QHash<int, Stand> stand;
    // Only when the draw depends on another; the amkd_id range filter keeps only keys above 0 and
    // below 111111.
    if (altyp > 0) {
        Query q = m_db.prepare(
            QStringLiteral("SELECT s.amkd_id, s.grnr, s.platz, s.auswahl FROM al_starterfeld s JOIN "
                           "al_systemfeld f ON f.syf_id = s.syf_id WHERE f.al_id = :al AND "
                           "s.amkd_id > 0 AND s.amkd_id < 111111"));
        // Binds altyp, not al_id, so the positions come from the draw depended on.
        q.bind(kAl, altyp).exec();
        while (q.next())
            stand.insert(q.toInt(0), {q.toInt(1), q.toInt(2), q.toInt(3)});
    }

    // %1 is the alias suffix and %2 the registration column, so one template joins the single
    // player or either partner of a pair.
    const QString person = QStringLiteral(
        "LEFT JOIN anmeldung m%1 ON m%1.am_id = %2 LEFT JOIN spieler s%1 ON s%1.sl_id = m%1.sl_id "
        "LEFT JOIN verein v%1 ON v%1.v_id = m%1.v_id LEFT JOIN zd_gebiete g%1 ON g%1.zdg_id = m%1.zdg_id ");
    // Six columns per person: suffix 1 lands in result columns 2–7, suffix 2 in columns 8–13.
    const QString felder =
        QStringLiteral("s%1.name, s%1.vorname, v%1.verein, g%1.zd_gebiet, m%1.anwesend, m%1.am_id");
    // Excludes entries already placed in this draw; the subquery's :al is bound to al_id below.
    const QString platziert =
        QStringLiteral("NOT IN (SELECT s.amkd_id FROM al_starterfeld s JOIN al_systemfeld f ON "
                       "f.syf_id = s.syf_id WHERE f.al_id = :al)");
    QString sql;
    // Singles give column 0 = entry id and 1 = Q-TTR; pairs give the pair id, the pair's Q-TTR,
    // then both partners' blocks.
    if (typ == 1)
        sql = QStringLiteral("SELECT k.amk_id, m1.qttr, ") + felder.arg(1) +
              QStringLiteral(" FROM amklasse k ") +
              person.arg(QStringLiteral("1"), QStringLiteral("k.am_id")) +
              QStringLiteral("WHERE k.kn_id = :kn AND k.amk_id ") + platziert;
    else
        sql = QStringLiteral("SELECT d.amd_id, d.dqttr, ") + felder.arg(1) + QStringLiteral(", ") +
              felder.arg(2) + QStringLiteral(" FROM amdoppel d ") +
              person.arg(QStringLiteral("1"), QStringLiteral("d.am_id1")) +
              person.arg(QStringLiteral("2"), QStringLiteral("d.am_id2")) +
              QStringLiteral("WHERE d.kn_id = :kn AND d.amd_id ") + platziert;
    Query q = m_db.prepare(sql);
    q.bind(QStringLiteral(":kn"), kn_id).bind(kAl, al_id).exec();
    std::vector<TeilnehmerZeile> out;
    while (q.next()) {
        TeilnehmerZeile z;
        z.amkd_id = q.toInt(0);
        z.qttr = q.toString(1);
        z.nachname = q.toString(2);
        z.vorname = q.toString(3);
        // Shown as "Nachname, Vorname" of the first player; the separate parts stay for
        // tie-breaking.
        z.name = z.nachname + QStringLiteral(", ") + z.vorname;
        z.verein = q.toString(4);
        z.gebiet = q.toString(5);
        // Only a stored 1 counts as present; null or any other value gives 0.
        z.anwesend = q.toInt(6) == 1 ? 1 : 0;
        if (typ != 1) {
            // Column 13 is the second partner's am_id from the left join; null or a value up to 0
            // means there is no second partner.
            const bool zweiter = !q.value(13).isNull() && q.toInt(13) > 0;
            if (zweiter)
                z.name += QStringLiteral(" - ") + q.toString(8) + QStringLiteral(", ") + q.toString(9);
            z.verein = paar(z.verein, q.toString(10), QStringLiteral(" - "));
            z.gebiet = paar(z.gebiet, q.toString(11), QStringLiteral(":"));
            // A pair is present only when both partners are; a pair without a second partner
            // counts as absent.
            z.anwesend = z.anwesend == 1 && zweiter && q.toInt(12) == 1 ? 1 : 0;
        }
        // With presence required (al_anw 1), absent entries are skipped before any further work.
        if (al_anw == 1 && z.anwesend != 1)
            continue;
        // Entries with no position in the draw depended on keep grnr, platz and auswahl empty,
        // which sorts 4 and 5 put last.
        if (stand.contains(z.amkd_id)) {
            const Stand s = stand.value(z.amkd_id);
            z.grnr = s.grnr;
            z.platz = s.platz;
            z.auswahl = s.auswahl;
        }
        out.push_back(z);
    }
    sortieren(out, sortierung);
    return out;
}

} // namespace ralivo
