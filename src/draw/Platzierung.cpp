/*
 * Reads a draw's fields, positions and participants and spreads unplaced participants over
 * round-robin groups or knockout blocks, so that players sharing a club or criterion value land
 * apart. drawLesen reads the whole DrawStand once per run, and the sort functions fix the
 * candidate order. platzGruppen turns the stand into PlatzGruppe slot lists with their current
 * occupation. platzieren then fills free slots one candidate at a time by comparing the keys from
 * konfliktSchluessel. Because platzieren edits the groups in place, each placement feeds the
 * counters the next candidate sees.
 */
#include "draw/Platzierung.h"

#include "core/NameOrder.h"
#include "core/Random.h"
#include "db/Db.h"
#include "draw/Ergebnisfeld.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");
const QString kKn = QStringLiteral(":kn");

// A participant key, not free and not a bye.
bool belegt(int amkd_id) {
    // A value of 0 marks a free position, and kFreilos or above marks a bye. Neither counts as a
    // participant in clash counting.
    return amkd_id > 0 && amkd_id < kFreilos;
}

// Player data before it is laid out for the draw: club and criterion levels 1…8.
struct Grund {
    // A value of 0 means no club.
    int v_id = 0;
    // Index 0…7 holds levels 1…8 as per-level numbers from drawLesen, with 0 meaning no value.
    std::array<int, 8> stufen{};
};

Merkmale auslegen(const Grund& g, const DrawTeilnehmer& t, bool neun) {
    Merkmale m{};
    // A knockout draw fed by another draw puts that draw's group and place in slots 0 and 1. Only
    // criterion levels 1…6 then fit, so levels 7 and 8 are dropped.
    if (neun) {
        m[0] = t.gruppeG;
        m[1] = t.platzG;
        m[2] = g.v_id;
        for (int i = 0; i < 6; ++i)
            m[static_cast<size_t>(3 + i)] = g.stufen[static_cast<size_t>(i)];
    } else {
        m[0] = g.v_id;
        for (int i = 0; i < 8; ++i)
            m[static_cast<size_t>(1 + i)] = g.stufen[static_cast<size_t>(i)];
    }
    return m;
}
} // namespace

std::optional<int> wertungAus(const QString& text) {
    const QString t = text.trimmed();
    // Some examples: " 1850 " gives 1850, while "1850a", "-5" and "" give none. At most 9 digits
    // fit within int, since 999999999 is below INT_MAX.
    if (t.isEmpty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

const DrawTeilnehmer* DrawStand::person(int amkd_id) const {
    const auto it = teilnehmer.find(amkd_id);
    return it == teilnehmer.end() ? nullptr : &it->second;
}

std::vector<int> DrawStand::unplatziert() const {
    std::set<int> platziert;
    // Every key standing at any position of any field counts as placed, in whatever field it
    // stands.
    for (const DrawPosition& p : positionen)
        platziert.insert(p.amkd_id);
    std::vector<int> out;
    for (const auto& [id, t] : teilnehmer)
        if (!platziert.count(id) && t.vollstaendig && (al_anw != 1 || t.anwesend))
            out.push_back(id);
    return out;
}

std::optional<DrawStand> drawLesen(Db& db, int al_id) {
    Query a = db.prepare(
        QStringLiteral("SELECT a.kn_id, a.sy_typ, a.altyp, a.al_anw, a.al_freigabe, n.typ FROM al_conf a "
                       "LEFT JOIN konkurrenz n ON n.kn_id = a.kn_id WHERE a.al_id = :al"));
    a.bind(kAl, al_id).exec();
    if (!a.next())
        return std::nullopt;
    DrawStand s;
    s.al_id = al_id;
    s.kn_id = a.toInt(0);
    s.sy_typ = a.toInt(1);
    s.altyp = a.toInt(2);
    s.al_anw = a.toInt(3);
    s.al_freigabe = a.toInt(4);
    // An unmatched competition row makes the draw be read as doubles, unless typ is exactly 1.
    s.einzel = a.toInt(5) == 1;
    a.finish();

    Query f = db.prepare(QStringLiteral(
        "SELECT syf_id, grnr, granz, sy_id FROM al_systemfeld WHERE al_id = :al ORDER BY grnr, syf_id"));
    f.bind(kAl, al_id).exec();
    while (f.next())
        s.felder.push_back({f.toInt(0), f.toInt(1), f.toInt(2), f.toInt(3)});
    Query p = db.prepare(QStringLiteral(
        "SELECT s.syf_id, f.grnr, s.posnr, s.amkd_id, s.sperre, s.auswahl FROM al_starterfeld s JOIN "
        "al_systemfeld f ON f.syf_id = s.syf_id WHERE f.al_id = :al ORDER BY f.grnr, f.syf_id, s.posnr"));
    p.bind(kAl, al_id).exec();
    while (p.next())
        s.positionen.push_back({p.toInt(0), p.toInt(1), p.toInt(2), p.toInt(3), p.toInt(4), p.toInt(5)});

    // Players: club, name and the club's region.
    const QString person = QStringLiteral(
        "LEFT JOIN anmeldung m%1 ON m%1.am_id = %2 LEFT JOIN spieler s%1 ON s%1.sl_id = m%1.sl_id "
        "LEFT JOIN verein v%1 ON v%1.v_id = m%1.v_id LEFT JOIN gebiet g%1 ON g%1.g_id = v%1.g_id ");
    const QString felder =
        QStringLiteral("m%1.v_id, m%1.anwesend, s%1.name, s%1.vorname, v%1.verein, g%1.gebiet");
    QString sql;
    // Column layout: 0 key, 1 and 2 am_ids, 3 rating text, 4…9 first player (club, present, name,
    // first name, club name, region), 10…15 second player. Singles select a literal 0 as am_id2.
    if (s.einzel)
        sql = QStringLiteral("SELECT k.amk_id, k.am_id, 0, m1.qttr, ") + felder.arg(1) +
              QStringLiteral(" FROM amklasse k ") +
              person.arg(QStringLiteral("1"), QStringLiteral("k.am_id")) +
              QStringLiteral("WHERE k.kn_id = :kn");
    else
        sql = QStringLiteral("SELECT d.amd_id, d.am_id1, d.am_id2, d.dqttr, ") + felder.arg(1) +
              QStringLiteral(", ") + felder.arg(2) + QStringLiteral(" FROM amdoppel d ") +
              person.arg(QStringLiteral("1"), QStringLiteral("d.am_id1")) +
              person.arg(QStringLiteral("2"), QStringLiteral("d.am_id2")) +
              QStringLiteral("WHERE d.kn_id = :kn");
    Query t = db.prepare(sql);
    t.bind(kKn, s.kn_id).exec();
    while (t.next()) {
        DrawTeilnehmer d;
        d.amkd_id = t.toInt(0);
        d.am_id1 = t.toInt(1);
        d.am_id2 = t.toInt(2);
        d.qttr = t.toString(3);
        d.wertung = wertungAus(d.qttr);
        d.v_id1 = t.toInt(4);
        d.anwesend = t.toInt(5) == 1;
        d.nachname = t.toString(6);
        d.vorname = t.toString(7);
        d.verein = t.toString(8);
        d.gebiet = t.toString(9);
        d.name = d.nachname + QStringLiteral(", ") + d.vorname;
        if (!s.einzel) {
            // The second player's club and presence are taken only for complete pairs. The
            // displayed name then becomes "Name, Vorname - Name2, Vorname2".
            d.vollstaendig = d.am_id2 > 0;
            d.v_id2 = d.vollstaendig ? t.toInt(10) : 0;
            d.anwesend = d.anwesend && d.vollstaendig && t.toInt(11) == 1;
            if (d.vollstaendig)
                d.name += QStringLiteral(" - ") + t.toString(12) + QStringLiteral(", ") + t.toString(13);
        }
        s.teilnehmer.emplace(d.amkd_id, d);
    }
    t.finish();

    // Criterion values become numbers per level, so equal texts compare as equal numbers.
    QHash<int, Grund> grund;
    // This keys data by player, not by participant, so a player in two pairs gets one Grund. An
    // incomplete pair adds no entry for am_id2 = 0.
    for (const auto& [id, d] : s.teilnehmer) {
        grund[d.am_id1].v_id = d.v_id1;
        if (d.am_id2 > 0)
            grund[d.am_id2].v_id = d.v_id2;
    }
    Query k = db.prepare(QStringLiteral(
        "SELECT c.am_id, c.stufe, c.kr_wert FROM amkriterium c WHERE c.stufe BETWEEN 1 AND 8 AND c.am_id IN "
        "(SELECT am_id FROM amklasse WHERE kn_id = :kn UNION SELECT am_id1 FROM amdoppel WHERE kn_id = :kn "
        "UNION SELECT am_id2 FROM amdoppel WHERE kn_id = :kn) ORDER BY c.am_id, c.stufe, c.amr_id"));
    k.bind(kKn, s.kn_id).exec();
    std::array<QHash<QString, int>, 8> werte;
    while (k.next()) {
        const QString wert = k.toString(2).trimmed();
        const auto stufe = static_cast<size_t>(k.toInt(1) - 1);
        if (wert.isEmpty() || !grund.contains(k.toInt(0)))
            continue;
        auto& nummern = werte[stufe];
        // Each level numbers its distinct texts in order of first appearance. For example, level 1
        // texts "A", "B", "A" get 1, 2, 1. If a player has several values at one level, the last
        // row in amr_id order wins.
        const int nr = nummern.value(wert, static_cast<int>(nummern.size()) + 1);
        nummern.insert(wert, nr);
        grund[k.toInt(0)].stufen[stufe] = nr;
    }
    k.finish();

    // altyp holds the al_id of the draw this one takes its players from, as the bind to :al shows.
    if (s.altyp > 0) {
        Query g = db.prepare(
            QStringLiteral("SELECT s.amkd_id, s.grnr, s.platz, s.auswahl FROM al_starterfeld s JOIN "
                           "al_systemfeld f ON f.syf_id = s.syf_id WHERE f.al_id = :al AND s.amkd_id > 0 AND "
                           "s.amkd_id < 111111 ORDER BY f.grnr, s.posnr"));
        g.bind(kAl, s.altyp).exec();
        while (g.next()) {
            const auto it = s.teilnehmer.find(g.toInt(0));
            // Rows are ordered by grnr and posnr, so only a participant's first position in that
            // draw is kept.
            if (it == s.teilnehmer.end() || it->second.inG)
                continue;
            it->second.inG = true;
            it->second.gruppeG = g.toInt(1);
            it->second.platzG = g.toInt(2);
            it->second.auswahlG = g.toInt(3);
        }
    }
    // This runs only after the group data above is set, because auslegen reads gruppeG and platzG.
    // A player without a Grund gets all zeros.
    for (auto& [id, d] : s.teilnehmer) {
        d.spieler.push_back(auslegen(grund.value(d.am_id1), d, s.neunSlots()));
        if (d.am_id2 > 0)
            d.spieler.push_back(auslegen(grund.value(d.am_id2), d, s.neunSlots()));
    }
    return s;
}

void nachWertungSortieren(const DrawStand& s, std::vector<int>& ids) {
    auto text = [](const QString& a, const QString& b) { return compareNames(a, b); };
    std::stable_sort(ids.begin(), ids.end(), [&](int x, int y) {
        const DrawTeilnehmer* a = s.person(x);
        const DrawTeilnehmer* b = s.person(y);
        // Unknown keys sort last. Rated participants come before unrated ones, and higher ratings
        // come first.
        if (!a || !b)
            return a && !b;
        if (a->wertung.has_value() != b->wertung.has_value())
            return a->wertung.has_value();
        if (a->wertung && *a->wertung != *b->wertung)
            return *a->wertung > *b->wertung;
        for (int c : {text(a->gebiet, b->gebiet), text(a->verein, b->verein), text(a->nachname, b->nachname),
                      text(a->vorname, b->vorname)})
            if (c != 0)
                return c < 0;
        // The key as the final tiebreak makes the order total, so equal names still come out in a
        // fixed order.
        return x < y;
    });
}

Platzliste platzGruppen(const DrawStand& s, int raster) {
    Platzliste out;
    auto besetzen = [&s](PlatzGruppe& g, int grnr) {
        // vorher is true for any nonzero entry, byes included. Positions outside the group's range
        // or field are ignored.
        g.belegung.assign(static_cast<size_t>(g.groesse), 0);
        g.vorher.assign(static_cast<size_t>(g.groesse), false);
        for (const DrawPosition& p : s.positionen) {
            const int i = p.posnr - g.erstePosition;
            if (p.syf_id != g.syf_id || p.grnr != grnr || i < 0 || i >= g.groesse)
                continue;
            g.belegung[static_cast<size_t>(i)] = p.amkd_id;
            g.vorher[static_cast<size_t>(i)] = p.amkd_id != 0;
        }
    };
    if (s.sy_typ == 2) {
        if (s.felder.empty())
            return out;
        const DrawFeld& f = s.felder.front();
        // The block size is clamped to 1…granz, so a raster of 0 gives blocks of 1. Only the first
        // field is split. Integer division drops a remainder: granz 30 with raster 8 gives 3
        // blocks starting at positions 1, 9 and 17.
        const int r = std::max(1, std::min(raster, f.granz));
        for (int b = 0; b < f.granz / r; ++b) {
            PlatzGruppe g{b + 1, r, f.syf_id, b * r + 1, {}, {}};
            besetzen(g, f.grnr);
            out.push_back(g);
        }
        return out;
    }
    // Other system types get one group per field, numbered by grnr and covering positions 1…granz.
    for (const DrawFeld& f : s.felder) {
        PlatzGruppe g{f.grnr, f.granz, f.syf_id, 1, {}, {}};
        besetzen(g, f.grnr);
        out.push_back(g);
    }
    return out;
}

std::vector<int> nachVereinSortieren(const DrawStand& s, std::vector<int> kandidaten) {
    QHash<int, int> jeVerein;
    auto verein = [&s](int id) {
        const DrawTeilnehmer* t = s.person(id);
        return t ? t->v_id1 : 0;
    };
    for (int id : kandidaten)
        if (verein(id) > 0)
            ++jeVerein[verein(id)];
    std::stable_sort(kandidaten.begin(), kandidaten.end(), [&](int a, int b) {
        const int va = verein(a), vb = verein(b);
        const int na = jeVerein.value(va), nb = jeVerein.value(vb);
        // Example: club 4 with three candidates and club 2 with one gives club 4's three first,
        // then club 2. Equal counts go by lower v_id, then by key.
        if (na != nb)
            return na > nb;
        if (va != vb)
            return va < vb;
        return a < b;
    });
    return kandidaten;
}

namespace {
// Clash counters of one group: pairs of players with an equal, non-empty slot.
std::vector<int> zaehler(const DrawStand& s, const PlatzGruppe& g, const DrawTeilnehmer& k) {
    // Plain draws compare slots 0…6 only, which are the club and levels 1…6. The nine-slot layout
    // compares all nine.
    const auto n = static_cast<size_t>(s.slotAnzahl());
    std::vector<int> c(n, 0);
    for (int id : g.belegung) {
        if (!belegt(id))
            continue;
        const DrawTeilnehmer* m = s.person(id);
        if (!m)
            continue;
        // Both the occupant and the candidate may be pairs, so up to 2×2 player comparisons add to
        // each counter.
        for (const Merkmale& a : m->spieler)
            for (const Merkmale& b : k.spieler)
                for (size_t i = 0; i < n; ++i)
                    if (a[i] != 0 && a[i] == b[i])
                        ++c[i];
    }
    return c;
}

bool voll(const PlatzGruppe& g) {
    // A group is full when none of its entries is 0. Byes fill a position.
    return std::none_of(g.belegung.begin(), g.belegung.end(), [](int id) { return id == 0; });
}
} // namespace

std::vector<std::vector<int>> konfliktSchluessel(const DrawStand& s, const Platzliste& gruppen,
                                                 const DrawTeilnehmer& kandidat) {
    std::vector<std::vector<int>> eigen;
    eigen.reserve(gruppen.size());
    for (const PlatzGruppe& g : gruppen)
        eigen.push_back(zaehler(s, g, kandidat));
    const int bloecke = static_cast<int>(gruppen.size());
    // Round-robin groups and knockout fields of fewer than 4 blocks compare only their own
    // counters.
    if (s.sy_typ != 2 || bloecke < 4)
        return eigen;
    int ebenen = 0;
    // ebenen is the floor of log2 of the block count. For 8 blocks it is 3, giving spans of 4 and
    // then 2 blocks. For 6 blocks it is 2, giving spans of 2 only.
    while ((2 << ebenen) <= bloecke)
        ++ebenen;
    // Spans of 2^q blocks, the widest (half the field) first; they sum the first seven
    // counters only.
    std::vector<std::vector<int>> out(eigen.size());
    // Each block's key is the span sums from widest to narrowest, followed by its own counters.
    // Vector comparison therefore lets a clash in the wider span decide first. For 8 blocks, a
    // block's key is its half's 7 sums, then its pair's 7 sums, then its own 7 or 9 counters.
    for (int q = ebenen - 1; q >= 1; --q) {
        const int breite = 1 << q;
        for (int start = 0; start < bloecke; start += breite) {
            std::vector<int> summe(7, 0);
            for (int b = start; b < std::min(start + breite, bloecke); ++b)
                for (size_t i = 0; i < 7; ++i)
                    summe[i] += eigen[static_cast<size_t>(b)][i];
            for (int b = start; b < std::min(start + breite, bloecke); ++b)
                out[static_cast<size_t>(b)].insert(out[static_cast<size_t>(b)].end(), summe.begin(),
                                                   summe.end());
        }
    }
    for (size_t b = 0; b < out.size(); ++b)
        out[b].insert(out[b].end(), eigen[b].begin(), eigen[b].end());
    return out;
}

std::vector<Setzung> platzieren(const DrawStand& s, Platzliste& gruppen, const std::vector<int>& kandidaten,
                                Random& zufall, const std::function<void(int)>& fortschritt) {
    int frei = 0;
    for (const PlatzGruppe& g : gruppen)
        frei += static_cast<int>(std::count(g.belegung.begin(), g.belegung.end(), 0));
    std::vector<Setzung> out;
    // The placement count is capped at the free positions present at the start. With none free,
    // the loop stops before the first placement, so the division by r is never reached.
    const int r = frei;
    for (int id : kandidaten) {
        if (static_cast<int>(out.size()) >= r)
            break;
        const DrawTeilnehmer* k = s.person(id);
        if (!k)
            continue;
        const auto schluessel = konfliktSchluessel(s, gruppen, *k);
        const std::vector<int>* kleinster = nullptr;
        for (size_t i = 0; i < gruppen.size(); ++i)
            if (!voll(gruppen[i]) && (!kleinster || schluessel[i] < *kleinster))
                kleinster = &schluessel[i];
        // No group with a free position is left.
        if (!kleinster)
            break;
        std::vector<size_t> wahl; // in ascending group or block number
        for (size_t i = 0; i < gruppen.size(); ++i)
            if (!voll(gruppen[i]) && schluessel[i] == *kleinster)
                wahl.push_back(i);
        std::stable_sort(wahl.begin(), wahl.end(),
                         [&gruppen](size_t a, size_t b) { return gruppen[a].nummer < gruppen[b].nummer; });
        // The tied groups are ordered by group or block number, and zufall.below picks one index
        // among them. The candidate then takes the group's lowest free entry.
        PlatzGruppe& g = gruppen[wahl[static_cast<size_t>(zufall.below(static_cast<int>(wahl.size())))]];
        const auto pos = std::find(g.belegung.begin(), g.belegung.end(), 0);
        *pos = id;
        out.push_back({g.syf_id, g.erstePosition + static_cast<int>(pos - g.belegung.begin()), id});
        if (fortschritt)
            fortschritt(static_cast<int>(out.size()) * 100 / r);
    }
    return out;
}

} // namespace ralivo
