/*
 * Loads one tournament's fee data in a single pass, then derives per-player, per-club, overall and
 * booking figures from it without touching the database again. StartgeldStand::laden fills the
 * plain vectors and maps, and the Startgeld functions only read that snapshot. Amounts stay as
 * stored text until a rule parses them through lesen, which throws StartgeldFehler naming the
 * broken amount. konkurrenz() and meldungenVon() binary-search their vectors, so the ORDER BY
 * clauses in laden are part of the contract. zeilenErgaenzen runs last in laden because it needs
 * competitions, registrations, entries and documents already present.
 */
#include "tournament/Startgeld.h"

#include "core/NameOrder.h"
#include "db/Db.h"

#include <algorithm>

namespace ralivo {

namespace {

// Used by queries that bind the tournament once; queries that need it several times bind separate
// :t1, :t2, :t3 names instead.
const QString kT = QStringLiteral(":t");

// Orders by surname, then first name via compareNames, and falls back to am_id, so two players
// with equal names still sort the same way every time.
bool anmeldungVor(const StgAnmeldung& a, const StgAnmeldung& b) {
    if (const int c = compareNames(a.name, b.name))
        return c < 0;
    if (const int c = compareNames(a.vorname, b.vorname))
        return c < 0;
    return a.am_id < b.am_id;
}

// Parses a stored amount; on failure the thrown StartgeldFehler carries both the text and the
// place it came from (wo), so the refusal says which amount is unreadable.
Geld lesen(const QString& text, const QString& wo) {
    if (const std::optional<Geld> g = Geld::gespeichert(text))
        return *g;
    throw StartgeldFehler(Meldung::betragGespeichertUngueltig(text, wo));
}

// The lines a document without kept lines is read as: per registration with entries on it,
// its capped fees and its late fee.
void zeilenErgaenzen(StartgeldStand& s) {
    // Example: document 12 without kept lines, one player with entries on it in competitions
    // costing 10.00 and 8.00, cap 15.00, nachmeld 0: one line for document 12 with both
    // abbreviations, stg 15.00 and a zero late fee.
    for (auto& [rech_id, b] : s.belege) {
        if (!b.ohneZeilen)
            continue;
        for (const StgAnmeldung& a : s.anmeldungen) {
            Geld summe;
            QStringList klassen;
            // Depends on meldungen being grouped by am_id, which meldungenVon needs for its binary
            // search.
            for (const StgMeldung* m : s.meldungenVon(a.am_id))
                if (m->rech_id == rech_id) {
                    summe += s.stg(m->kn_id);
                    klassen << s.konkurrenz(m->kn_id)->kn_abkz;
                }
            if (klassen.isEmpty())
                continue;
            // The late fee is the tournament's ng times the registration's nachmeld count, e.g.
            // 2.00 × 3 = 6.00; without late entries it stays zero and ng() is not parsed at all.
            const Geld ng = a.nachmeld > 0 ? s.ng() * a.nachmeld : Geld();
            // A document without its own club takes the club of the first registration (in name
            // order) that has entries on it.
            if (b.v_id == 0)
                b.v_id = a.v_id;
            // The rebuilt line gets an empty rechdatum.
            s.zeilen.push_back({rech_id, a.v_id, a.am_id, a.spieler(), klassen.join(QStringLiteral(", ")),
                                std::min(summe, s.stgmax()).text(), ng.text(), QString()});
        }
    }
}

} // namespace

// Each query sits in its own block so its Query is gone before the next is prepared. Documents are
// read before kept lines, because each kept line may hand its club to a document that has none
// yet.
StartgeldStand StartgeldStand::laden(Db& db, int t_id, AusloFilter filter) {
    StartgeldStand s;
    s.t_id = t_id;
    s.filter = filter;
    {
        Query q =
            db.prepare(QStringLiteral("SELECT tur_bez, stgmax, ng, wkz, v_id FROM turniere WHERE t_id = :t"));
        q.bind(kT, t_id).exec();
        // With no such tournament row the name, amount texts and organizer keep their defaults.
        if (q.next()) {
            s.tur_bez = q.toString(0);
            s.stgmaxText = q.toString(1);
            s.ngText = q.toString(2);
            s.wkz = q.toString(3);
            s.veranstalter = q.toInt(4);
        }
    }
    {
        // ORDER BY kn_id is required: konkurrenz() finds competitions by lower_bound.
        Query q = db.prepare(QStringLiteral("SELECT k.kn_id, k.kn_bez, k.kn_abkz, k.stg FROM konkurrenz k "
                                            "JOIN klassen kl ON kl.kl_id = k.kl_id WHERE kl.t_id = :t "
                                            "ORDER BY k.kn_id"));
        q.bind(kT, t_id).exec();
        while (q.next())
            s.konkurrenzen.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3)});
    }
    {
        // The LEFT JOIN keeps registrations that have no player row, so they still take part in
        // every fee rule.
        Query q = db.prepare(QStringLiteral("SELECT am.am_id, am.v_id, sl.name, sl.vorname, am.nachmeld "
                                            "FROM anmeldung am LEFT JOIN spieler sl ON sl.sl_id = am.sl_id "
                                            "WHERE am.t_id = :t"));
        q.bind(kT, t_id).exec();
        while (q.next())
            s.anmeldungen.push_back({q.toInt(0), q.toInt(1), q.toString(2), q.toString(3), q.toInt(4)});
        // Sorted in C++ with compareNames rather than in SQL, so the order matches the other name
        // comparisons in this code.
        std::sort(s.anmeldungen.begin(), s.anmeldungen.end(), anmeldungVor);
    }
    // Filled only when the draw filter is on; each pair is a competition and the starter id placed
    // in one of its released draws.
    std::set<std::pair<int, int>> platziert; // (kn_id, amk_id or amd_id)
    if (filter.auslosung) {
        Query q = db.prepare(
            QStringLiteral("SELECT al.kn_id, sf.amkd_id FROM al_starterfeld sf JOIN al_systemfeld syf ON "
                           "syf.syf_id = sf.syf_id "
                           "JOIN al_conf al ON al.al_id = syf.al_id JOIN konkurrenz k ON k.kn_id = al.kn_id "
                           "JOIN klassen kl ON kl.kl_id = k.kl_id "
                           "WHERE kl.t_id = :t AND al.al_freigabe = 1 AND sf.sperre < :grenze"));
        // The sperre limit is 2 when players ausser Konkurrenz are to be left out and 10
        // otherwise.
        q.bind(kT, t_id).bind(QStringLiteral(":grenze"), filter.ohneAusserKonkurrenz ? 2 : 10).exec();
        while (q.next())
            platziert.emplace(q.toInt(0), q.toInt(1));
    }
    {
        // The ORDER BY starting with am_id keeps each registration's entries contiguous, which
        // meldungenVon relies on.
        Query q = db.prepare(
            QStringLiteral("SELECT e.amk_id, e.am_id, e.kn_id, e.amd_id, e.rech_id FROM amklasse e "
                           "JOIN anmeldung am ON am.am_id = e.am_id JOIN konkurrenz k ON k.kn_id = e.kn_id "
                           "JOIN klassen kl ON kl.kl_id = k.kl_id WHERE am.t_id = :t1 AND kl.t_id = :t2 "
                           "ORDER BY e.am_id, e.kn_id, e.amk_id"));
        q.bind(QStringLiteral(":t1"), t_id).bind(QStringLiteral(":t2"), t_id).exec();
        while (q.next()) {
            StgMeldung m{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), true};
            // With the draw filter on, an entry counts only if its starter appears in a released
            // draw; the starter id is amd_id when that is nonzero, else amk_id. Without the filter
            // every entry counts.
            if (filter.auslosung)
                m.gezaehlt = platziert.count({m.kn_id, m.amd_id > 0 ? m.amd_id : m.amk_id}) > 0;
            s.meldungen.push_back(m);
        }
    }
    {
        // Documents are taken from two sources: those with kept lines for this tournament, and
        // those any entry of the tournament points to. The last column is 1 exactly when the
        // document has no kept line with user_id 0.
        Query q = db.prepare(QStringLiteral(
            "SELECT b.rech_id, b.sollsum, b.istsum, b.rabatt, b.gebuehr, b.rechdatum, b.buchdatum, b.status, "
            "b.typ, b.info, CASE WHEN EXISTS (SELECT 1 FROM rechdaten r WHERE r.rech_id = b.rech_id AND "
            "r.user_id = 0) THEN 0 ELSE 1 END FROM ambuchung b "
            "WHERE b.rech_id IN (SELECT r.rech_id FROM rechdaten r WHERE r.user_id = 0 AND r.t_id = :t1) "
            "OR b.rech_id IN (SELECT e.rech_id FROM amklasse e JOIN anmeldung am ON am.am_id = e.am_id "
            "WHERE am.t_id = :t2 AND e.rech_id <> 0) ORDER BY b.rech_id"));
        q.bind(QStringLiteral(":t1"), t_id).bind(QStringLiteral(":t2"), t_id).exec();
        while (q.next()) {
            StgBeleg b;
            b.rech_id = q.toInt(0);
            b.sollsum = q.toString(1);
            b.istsum = q.toString(2);
            b.rabatt = q.toString(3);
            b.gebuehr = q.toString(4);
            b.rechdatum = q.toInt(5);
            b.buchdatum = q.toInt(6);
            b.status = q.toInt(7);
            b.typ = q.toInt(8);
            b.info = q.toString(9);
            b.ohneZeilen = q.toInt(10) == 1;
            s.belege.emplace(b.rech_id, b);
        }
    }
    {
        Query q =
            db.prepare(QStringLiteral("SELECT rech_id, v_id, am_id, spieler, klassen, stg, ng, rechdatum "
                                      "FROM rechdaten WHERE user_id = 0 AND t_id = :t"));
        q.bind(kT, t_id).exec();
        while (q.next()) {
            StgZeile z{q.toInt(0),    q.toInt(1),    q.toInt(2),    q.toString(3),
                       q.toString(4), q.toString(5), q.toString(6), q.toString(7)};
            // Only the first kept line of a document sets its club; later lines leave it alone.
            if (auto b = s.belege.find(z.rech_id); b != s.belege.end() && b->second.v_id == 0)
                b->second.v_id = z.v_id;
            s.zeilen.push_back(z);
        }
    }
    {
        // Names are loaded for every club that can appear in a listing: registrations, kept lines,
        // and the organizer.
        Query q = db.prepare(QStringLiteral(
            "SELECT v.v_id, v.verein FROM verein v WHERE v.v_id IN (SELECT am.v_id FROM anmeldung am WHERE "
            "am.t_id = :t1) OR v.v_id IN (SELECT r.v_id FROM rechdaten r WHERE r.user_id = 0 AND r.t_id = "
            ":t2) "
            "OR v.v_id = (SELECT t.v_id FROM turniere t WHERE t.t_id = :t3)"));
        q.bind(QStringLiteral(":t1"), t_id)
            .bind(QStringLiteral(":t2"), t_id)
            .bind(QStringLiteral(":t3"), t_id);
        q.exec();
        while (q.next())
            s.vereine.emplace(q.toInt(0), q.toString(1));
    }
    // Appends the rebuilt lines; the sort below then merges them with the stored lines.
    zeilenErgaenzen(s);
    // Final line order: document number, then player text, then am_id. stable_sort keeps read
    // order for lines equal on all three.
    std::stable_sort(s.zeilen.begin(), s.zeilen.end(), [](const StgZeile& a, const StgZeile& b) {
        if (a.rech_id != b.rech_id)
            return a.rech_id < b.rech_id;
        if (const int c = compareNames(a.spieler, b.spieler))
            return c < 0;
        return a.am_id < b.am_id;
    });
    return s;
}

Geld StartgeldStand::stgmax() const {
    return lesen(stgmaxText, QStringLiteral("Max. Startgeld des Turniers"));
}

Geld StartgeldStand::ng() const {
    return lesen(ngText, QStringLiteral("Nachmeldegebühr des Turniers"));
}

// An unknown competition costs zero and parses nothing; a known one throws when its fee text is
// unreadable.
Geld StartgeldStand::stg(int kn_id) const {
    const StgKonkurrenz* k = konkurrenz(kn_id);
    return k ? lesen(k->stg, QStringLiteral("Startgeld der Konkurrenz ") + k->kn_bez) : Geld();
}

// Binary search over konkurrenzen, valid only because laden reads them ordered by kn_id.
const StgKonkurrenz* StartgeldStand::konkurrenz(int kn_id) const {
    const auto it = std::lower_bound(konkurrenzen.begin(), konkurrenzen.end(), kn_id,
                                     [](const StgKonkurrenz& k, int id) { return k.kn_id < id; });
    return it != konkurrenzen.end() && it->kn_id == kn_id ? &*it : nullptr;
}

// Linear search, because anmeldungen is ordered by name, not by am_id.
const StgAnmeldung* StartgeldStand::anmeldung(int am_id) const {
    for (const StgAnmeldung& a : anmeldungen)
        if (a.am_id == am_id)
            return &a;
    return nullptr;
}

// Unknown clubs give an empty name.
QString StartgeldStand::verein(int v_id) const {
    const auto it = vereine.find(v_id);
    return it == vereine.end() ? QString() : it->second;
}

// An entry whose document is loaded is Bezahlt when the document has status 3, else Gebucht. An
// entry without a document, or pointing at one not loaded, is Offen or NichtGezaehlt depending on
// the draw filter.
MeldungZustand StartgeldStand::zustand(const StgMeldung& m) const {
    const auto b = belege.find(m.rech_id);
    if (m.rech_id != 0 && b != belege.end())
        return b->second.bezahlt() ? MeldungZustand::Bezahlt : MeldungZustand::Gebucht;
    return m.gezaehlt ? MeldungZustand::Offen : MeldungZustand::NichtGezaehlt;
}

// Returns pointers into meldungen, so they stay valid only while the snapshot is unchanged.
std::vector<const StgMeldung*> StartgeldStand::meldungenVon(int am_id) const {
    std::vector<const StgMeldung*> out;
    const auto von = std::lower_bound(meldungen.begin(), meldungen.end(), am_id,
                                      [](const StgMeldung& m, int id) { return m.am_id < id; });
    for (auto it = von; it != meldungen.end() && it->am_id == am_id; ++it)
        out.push_back(&*it);
    return out;
}

std::vector<const StgZeile*> StartgeldStand::zeilenVon(int rech_id) const {
    std::vector<const StgZeile*> out;
    for (const StgZeile& z : zeilen)
        if (z.rech_id == rech_id)
            out.push_back(&z);
    return out;
}

// An unreadable value is reported with document and column, e.g. "Beleg 12 (istsum)".
Geld StartgeldStand::betrag(int rech_id, const QString& spalte, const QString& text) {
    return lesen(text,
                 QStringLiteral("Beleg ") + QString::number(rech_id) + QStringLiteral(" (") + spalte + u')');
}

namespace Startgeld {

namespace {

// What the kept lines charged per am_id: entry fees and late fees.
using Berechnet = std::map<int, std::pair<Geld, Geld>>;

// Sums the stg and ng columns of all kept lines per am_id; the first use of an am_id via
// operator[] starts both sums at zero.
Berechnet berechnet(const StartgeldStand& s) {
    Berechnet out;
    for (const StgZeile& z : s.zeilen) {
        auto& [stg, ng] = out[z.am_id];
        stg += StartgeldStand::betrag(z.rech_id, QStringLiteral("stg"), z.stg);
        ng += StartgeldStand::betrag(z.rech_id, QStringLiteral("ng"), z.ng);
    }
    return out;
}

// Example: two counted entries at 10.00 and 8.00 with cap 15.00 give soll 15.00. With no counted
// entry, soll stays zero and stgmax is never parsed. ng needs late entries and at least one entry,
// counted or not. ist and ngBerechnet come from the kept lines.
SpielerStartgeld berechnen(const StartgeldStand& s, const StgAnmeldung& a, const Berechnet& bisher) {
    SpielerStartgeld p;
    p.am_id = a.am_id;
    p.v_id = a.v_id;
    p.spieler = a.spieler();
    p.nachmeld = a.nachmeld;
    Geld summe;
    bool gezaehlt = false;
    for (const StgMeldung* m : s.meldungenVon(a.am_id)) {
        ++p.meldungen;
        if (m->gezaehlt) {
            summe += s.stg(m->kn_id);
            gezaehlt = true;
        }
    }
    if (gezaehlt)
        p.soll = std::min(summe, s.stgmax());
    if (a.nachmeld > 0 && p.meldungen > 0)
        p.ng = s.ng() * a.nachmeld;
    if (const auto it = bisher.find(a.am_id); it != bisher.end()) {
        p.ist = it->second.first;
        p.ngBerechnet = it->second.second;
    }
    return p;
}

// Recomputes the kept-line totals over all lines; callers that loop over players pass a shared map
// instead.
SpielerStartgeld berechnen(const StartgeldStand& s, const StgAnmeldung& a) {
    return berechnen(s, a, berechnet(s));
}

// Registrations that no longer exist but whose kept lines still charge something: they keep
// counting under the club and text of their lines.
std::vector<SpielerStartgeld> geloeschte(const StartgeldStand& s, const Berechnet& bisher) {
    std::set<int> vorhanden;
    for (const StgAnmeldung& a : s.anmeldungen)
        vorhanden.insert(a.am_id);
    std::vector<SpielerStartgeld> out;
    std::set<int> gesehen;
    for (const StgZeile& z : s.zeilen) {
        // Skips registrations that still exist, and handles every deleted am_id only once even
        // when it has several lines.
        if (vorhanden.count(z.am_id) || !gesehen.insert(z.am_id).second)
            continue;
        // at() finds the id because bisher is built from these same lines.
        const auto& [stg, ng] = bisher.at(z.am_id);
        if (stg.cents() == 0 && ng.cents() == 0)
            continue;
        SpielerStartgeld p;
        p.am_id = z.am_id;
        p.v_id = z.v_id;
        p.spieler = z.spieler;
        p.geloescht = true;
        p.ist = stg;
        p.ngBerechnet = ng;
        out.push_back(p);
    }
    return out;
}

// Unpaid documents are blue; paid ones are red when istsum is below sollsum and green otherwise.
// Only paid documents have their amounts parsed.
BelegFarbe farbe(const StgBeleg& b) {
    if (!b.bezahlt())
        return BelegFarbe::Blau;
    return StartgeldStand::betrag(b.rech_id, QStringLiteral("istsum"), b.istsum) <
                   StartgeldStand::betrag(b.rech_id, QStringLiteral("sollsum"), b.sollsum)
               ? BelegFarbe::Rot
               : BelegFarbe::Gruen;
}

} // namespace

// Existing registrations come first in name order, followed by deleted ones with charged lines in
// line order.
std::vector<SpielerStartgeld> spieler(const StartgeldStand& s) {
    const Berechnet bisher = berechnet(s);
    std::vector<SpielerStartgeld> out;
    for (const StgAnmeldung& a : s.anmeldungen)
        out.push_back(berechnen(s, a, bisher));
    for (const SpielerStartgeld& p : geloeschte(s, bisher))
        out.push_back(p);
    return out;
}

// Only existing registrations are found; a deleted or unknown am_id gives a default
// SpielerStartgeld.
SpielerStartgeld stg_spieler(const StartgeldStand& s, int am_id) {
    if (const StgAnmeldung* a = s.anmeldung(am_id))
        return berechnen(s, *a);
    return {};
}

// Club ids come from registrations, from deleted charged registrations and from documents that
// have a club. The set removes duplicates before sorting by name, then by v_id.
std::vector<std::pair<int, QString>> vereinsReihenfolge(const StartgeldStand& s) {
    std::set<int> ids;
    for (const StgAnmeldung& a : s.anmeldungen)
        ids.insert(a.v_id);
    for (const SpielerStartgeld& p : geloeschte(s, berechnet(s)))
        ids.insert(p.v_id);
    for (const auto& [rech_id, b] : s.belege)
        if (b.v_id != 0)
            ids.insert(b.v_id);
    std::vector<std::pair<int, QString>> out;
    for (int v_id : ids)
        out.emplace_back(v_id, s.verein(v_id));
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (const int c = compareNames(a.second, b.second))
            return c < 0;
        return a.first < b.first;
    });
    return out;
}

std::vector<VereinStartgeld> QVereinStartgeld(const StartgeldStand& s) {
    std::map<int, VereinStartgeld> je;
    for (const auto& [v_id, name] : vereinsReihenfolge(s))
        je[v_id] = VereinStartgeld{v_id, name, 0, {}, {}, {}, {}, {}};
    for (const SpielerStartgeld& p : spieler(s)) {
        VereinStartgeld& v = je[p.v_id];
        if (!p.geloescht)
            ++v.tnAnzahl;
        v.soll += p.soll;
        v.ng += p.ng;
    }
    for (const auto& [rech_id, b] : s.belege) {
        // A document whose club is not in vereinsReihenfolge gets an entry in je, but the output
        // loop below never reads it.
        VereinStartgeld& v = je[b.v_id];
        v.gebuehr += StartgeldStand::betrag(rech_id, QStringLiteral("gebuehr"), b.gebuehr);
        v.rabatt += StartgeldStand::betrag(rech_id, QStringLiteral("rabatt"), b.rabatt);
        v.ist += StartgeldStand::betrag(rech_id, QStringLiteral("istsum"), b.istsum);
    }
    std::vector<VereinStartgeld> out;
    for (const auto& [v_id, name] : vereinsReihenfolge(s))
        out.push_back(je[v_id]);
    return out;
}

// Builds all club rows and picks one; a club without a row still gets a zeroed row with its name.
VereinStartgeld stg_verein(const StartgeldStand& s, int v_id) {
    for (const VereinStartgeld& v : QVereinStartgeld(s))
        if (v.v_id == v_id)
            return v;
    return VereinStartgeld{v_id, s.verein(v_id), 0, {}, {}, {}, {}, {}};
}

GesamtStartgeld stg_gesamt(const StartgeldStand& s) {
    GesamtStartgeld g;
    for (const SpielerStartgeld& p : spieler(s)) {
        g.soll += p.soll;
        g.ng += p.ng;
        // nichtBerechnet adds each player's soll + ng − ist − ngBerechnet. Overpaid players reduce
        // the total.
        g.nichtBerechnet += p.startgeld();
    }
    for (const auto& [rech_id, b] : s.belege) {
        g.gebuehr += StartgeldStand::betrag(rech_id, QStringLiteral("gebuehr"), b.gebuehr);
        g.rabatt += StartgeldStand::betrag(rech_id, QStringLiteral("rabatt"), b.rabatt);
        g.belegeSoll += StartgeldStand::betrag(rech_id, QStringLiteral("sollsum"), b.sollsum);
        g.ist += StartgeldStand::betrag(rech_id, QStringLiteral("istsum"), b.istsum);
    }
    return g;
}

std::vector<BuchungZeile> QBuchungen(const StartgeldStand& s, int v_id) {
    std::vector<BuchungZeile> out;
    // Documents are grouped by club in club order; within a club the map yields ascending rech_id.
    // v_id 0 means all clubs.
    for (const auto& [verein, name] : vereinsReihenfolge(s)) {
        if (v_id > 0 && verein != v_id)
            continue;
        for (const auto& [rech_id, b] : s.belege) {
            if (b.v_id != verein)
                continue;
            BuchungZeile z;
            z.rech_id = rech_id;
            z.v_id = verein;
            z.verein = name;
            z.typ = b.typ;
            z.status = b.status;
            z.sollsum = StartgeldStand::betrag(rech_id, QStringLiteral("sollsum"), b.sollsum);
            z.rabatt = StartgeldStand::betrag(rech_id, QStringLiteral("rabatt"), b.rabatt);
            z.gebuehr = StartgeldStand::betrag(rech_id, QStringLiteral("gebuehr"), b.gebuehr);
            z.istsum = StartgeldStand::betrag(rech_id, QStringLiteral("istsum"), b.istsum);
            z.rechdatum = b.rechdatum;
            z.buchdatum = b.buchdatum;
            z.info = b.info;
            z.farbe = farbe(b);
            out.push_back(z);
        }
    }
    return out;
}

// Without the registration only wkz is set. The club's due is soll + ng + gebuehr − rabatt, set
// against what its documents took in.
StartgeldBox stg_anmeldung_zeigen(const StartgeldStand& s, int am_id) {
    StartgeldBox box;
    box.wkz = s.wkz;
    const StgAnmeldung* a = s.anmeldung(am_id);
    if (!a)
        return box;
    const SpielerStartgeld p = berechnen(s, *a);
    box.spielerSoll = p.soll + p.ng;
    box.spielerIst = p.ist + p.ngBerechnet;
    const VereinStartgeld v = stg_verein(s, a->v_id);
    box.vereinTitel = QStringLiteral("Verein - ") + v.verein + u'.';
    box.vereinSoll = v.soll + v.ng + v.gebuehr - v.rabatt;
    box.vereinIst = v.ist;
    return box;
}

// Unlike spieler, leaves out registrations without entries and deleted registrations.
std::vector<SpielerStartgeld> QSTGSpielerListe(const StartgeldStand& s) {
    const Berechnet bisher = berechnet(s);
    std::vector<SpielerStartgeld> out;
    for (const StgAnmeldung& a : s.anmeldungen)
        if (!s.meldungenVon(a.am_id).empty())
            out.push_back(berechnen(s, a, bisher));
    return out;
}

} // namespace Startgeld

} // namespace ralivo
