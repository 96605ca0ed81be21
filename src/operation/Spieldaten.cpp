/*
 * Loads one match from its result row into a TSpiel, with its draw, competition, table, round and
 * the names on both sides, and keeps a Spielliste of such matches that mirrors the table
 * occupancy. Spieldaten runs one joined query for the match, then calls seite once per side, which
 * reads the starter position and then either the single entry or the pair. Tischbelegung_laden
 * fills the list from every occupancy row. TischUpdate then keeps it current per notification,
 * adding, replacing or dropping entries through eintragen and entfernen. FindSpiel's 1-based
 * position with 999 for "absent" is the convention that spiel and eintragen both decode.
 */
#include "operation/Spieldaten.h"

#include "db/Db.h"
#include "draw/Ergebnisfeld.h"
#include "operation/Spielstatus.h"

#include <algorithm>

namespace ralivo {

namespace {

// Returns "Name, Vorname", or with kurz only the first name's initial and a dot ("Name, V."), or
// "Name, " when there is no first name; an unknown registration gives an empty string.
QString name(Db& db, int am_id, bool kurz) {
    Query q = db.prepare(
        QStringLiteral("SELECT s.name, s.vorname FROM anmeldung a JOIN spieler s ON s.sl_id = a.sl_id "
                       "WHERE a.am_id = :a"));
    q.bind(QStringLiteral(":a"), am_id).exec();
    if (!q.next())
        return QString();
    const QString vorname = q.toString(1).trimmed();
    return q.toString(0).trimmed() + QStringLiteral(", ") +
           (kurz ? (vorname.isEmpty() ? QString() : vorname.left(1) + QLatin1Char('.')) : vorname);
}

// The players of a starter position and the side's name.
void seite(Db& db, int syf_id, int posnr, int typ, int& am1, int& am2, QString& text) {
    // Both seats start as kFreilos, and text is left as the caller passed it, so an empty position
    // or a missing row yields a side with nobody on it.
    am1 = am2 = kFreilos;
    if (posnr <= 0)
        return;
    const int amkd_id =
        db.scalar(QStringLiteral("SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f AND posnr = :p"),
                  {{QStringLiteral(":f"), syf_id}, {QStringLiteral(":p"), posnr}})
            .toInt();
    if (amkd_id <= 0 || amkd_id == kFreilos)
        return;
    // For singles the position's key is an amklasse row; for any other type it is an amdoppel row
    // that holds both partners.
    if (typ == 1) {
        am1 = db.scalar(QStringLiteral("SELECT am_id FROM amklasse WHERE amk_id = :k"),
                        {{QStringLiteral(":k"), amkd_id}})
                  .toInt();
        text = name(db, am1, false);
        return;
    }
    Query q = db.prepare(QStringLiteral("SELECT am_id1, am_id2 FROM amdoppel WHERE amd_id = :d"));
    q.bind(QStringLiteral(":d"), amkd_id).exec();
    if (!q.next())
        return;
    // A missing partner key (zero or less) becomes kFreilos, and the pair's text then shows only
    // the first player.
    am1 = q.toInt(0) > 0 ? q.toInt(0) : kFreilos;
    am2 = q.toInt(1) > 0 ? q.toInt(1) : kFreilos;
    text = name(db, am1, true);
    if (am2 != kFreilos)
        text += QStringLiteral(" - ") + name(db, am2, true);
}

// Any type other than 1 or 2, including 0, is shown as "[CH]".
QString systemText(int sy_typ) {
    return sy_typ == 1   ? QStringLiteral("[RG]")
           : sy_typ == 2 ? QStringLiteral("[KO]")
                         : QStringLiteral("[CH]");
}

} // namespace

std::optional<TSpiel> Spieldaten(Db& db, int erg_id, int modus) {
    Query q = db.prepare(QStringLiteral(
        "SELECT e.erg_id, e.syf_id, e.sp_id, e.sp1, e.sp2, e.ts_id, e.status, e.sr_id, e.sr_typ, e.sg, e.sv, "
        "e.gse, e.speak, e.spielzeit, e.spielbeginn, f.al_id, f.grnr, a.sy_typ, a.al_bez, a.gse, k.kn_id, "
        "k.kn_bez, k.typ, COALESCE(t.ti_nr, 0), COALESCE(t.ti_srz, 0), COALESCE(r.rd_nr, -1), "
        "COALESCE(r.rd_bez, '') "
        "FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = e.syf_id "
        "JOIN al_conf a ON a.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id "
        "LEFT JOIN zd_tische t ON t.ts_id = e.ts_id "
        "LEFT JOIN sy_spiel sp ON sp.sp_id = e.sp_id LEFT JOIN sy_runden r ON r.rd_id = sp.rd_id "
        "WHERE e.erg_id = :e"));
    q.bind(QStringLiteral(":e"), erg_id).exec();
    if (!q.next())
        return std::nullopt;
    TSpiel s;
    s.erg_id = q.toInt(0);
    s.syf_id = q.toInt(1);
    s.sp_id = q.toInt(2);
    const int sp1 = q.toInt(3), sp2 = q.toInt(4);
    s.ts_id = q.toInt(5);
    s.status = q.toInt(6);
    // The status filter runs right after reading the status, so in AmTisch mode a match outside 2,
    // 3, 22 and 33 returns nullopt before the rest is filled.
    if (modus == SpieldatenModus::AmTisch &&
        !(Spielstatus::amTisch(s.status) || s.status == Spielstatus::Erfassung))
        return std::nullopt;
    s.sr_id = q.toInt(7);
    s.sr_typ = q.toInt(8);
    s.sg = q.toInt(9);
    s.sv = q.toInt(10);
    s.speak = q.toInt(12);
    s.spielzeit = q.toString(13);
    s.spielbeginn = q.toString(14);
    s.al_id = q.toInt(15);
    s.gruppe = QString::number(q.toInt(16));
    s.sy_typ = q.toInt(17);
    const QString al_bez = q.toString(18).trimmed();
    s.optgse = q.toInt(19);
    // A positive group-set count on the match wins; zero or less falls back to the draw's setting.
    s.gse = q.toInt(11) > 0 ? q.toInt(11) : s.optgse;
    s.kn_id = q.toInt(20);
    s.konkurrenz = q.toString(21).trimmed();
    s.typ = q.toInt(22);
    s.ti_nr = q.toInt(23);
    s.score = q.toInt(24);
    s.auslosung = systemText(s.sy_typ) + (al_bez.isEmpty() ? QString() : QStringLiteral(" - ") + al_bez);
    // This branch is also taken when the LEFT JOIN found no round row, because COALESCE then gives
    // -1. Example: sp_id 3012 pads to "000003012", characters 4 and 5 are "03", so runde is "3"
    // and rd_bez "03.Runde".
    if (s.sy_typ == 3 || q.toInt(25) < 0) {
        // Swiss rounds have no system rows: the round stands in the match number.
        const QString nr = QString::number(s.sp_id).rightJustified(9, QLatin1Char('0'));
        s.runde = QString::number(nr.mid(4, 2).toInt());
        s.rd_bez = nr.mid(4, 2) + QStringLiteral(".Runde");
    } else {
        s.runde = QString::number(q.toInt(25));
        s.rd_bez = q.toString(26).trimmed();
    }
    // sp1 and sp2 are starter positions; side 1 fills amid[0] and amid[1], and side 2 fills
    // amid[2] and amid[3].
    seite(db, s.syf_id, sp1, s.typ, s.amid[0], s.amid[1], s.spn1);
    seite(db, s.syf_id, sp2, s.typ, s.amid[2], s.amid[3], s.spn2);
    return s;
}

void Spielliste::Tischbelegung_laden(Db& db) {
    m_spiele.clear();
    // The ids are all read and the query finished before Spieldaten issues its own queries on the
    // same Db. A match whose row no longer loads is skipped.
    std::vector<int> belegt;
    Query q = db.prepare(QStringLiteral("SELECT erg_id FROM sb_tischbelegung ORDER BY erg_id"));
    q.exec();
    while (q.next())
        belegt.push_back(q.toInt(0));
    for (const int e : belegt)
        if (std::optional<TSpiel> s = Spieldaten(db, e))
            eintragen(std::move(*s));
}

// Linear search. Positions start at 1, so 0 never means "found".
int Spielliste::FindSpiel(int erg_id) const {
    for (size_t i = 0; i < m_spiele.size(); ++i)
        if (m_spiele[i].erg_id == erg_id)
            return static_cast<int>(i) + 1;
    return 999;
}

const TSpiel* Spielliste::spiel(int erg_id) const {
    const int i = FindSpiel(erg_id);
    return i == 999 ? nullptr : &m_spiele[static_cast<size_t>(i - 1)];
}

// An existing entry is replaced in place, which keeps the list order; a new match is appended at
// the end.
void Spielliste::eintragen(TSpiel s) {
    const int i = FindSpiel(s.erg_id);
    if (i == 999)
        m_spiele.push_back(std::move(s));
    else
        m_spiele[static_cast<size_t>(i - 1)] = std::move(s);
}

// Removes every entry with this id; an absent id leaves the list unchanged.
void Spielliste::entfernen(int erg_id) {
    m_spiele.erase(std::remove_if(m_spiele.begin(), m_spiele.end(),
                                  [erg_id](const TSpiel& s) { return s.erg_id == erg_id; }),
                   m_spiele.end());
}

void Spielliste::TischUpdate(Db& db, int id, int modus) {
    switch (modus) {
    case Belegt:
        // Loads in mode Alle, so any status is kept; a match that no longer exists leaves the list
        // as it was.
        if (std::optional<TSpiel> s = Spieldaten(db, id))
            eintragen(std::move(*s));
        break;
    case Frei:
        entfernen(id);
        break;
    case Fremd: {
        std::optional<TSpiel> s = Spieldaten(db, id);
        // A match that was not found, or that has left the table and is not in entry, is dropped
        // from the list.
        if (s && (Spielstatus::amTisch(s->status) || s->status == Spielstatus::Erfassung))
            eintragen(std::move(*s));
        else
            entfernen(id);
        break;
    }
    case Tisch: {
        // The matches the list has at that table and those the table holds now.
        std::vector<int> spiele;
        // The ids are gathered before any TischUpdate call, because eintragen and entfernen change
        // m_spiele and must not run while it is being iterated. An id found both in the list and
        // at the table is handled twice, which has the same effect as handling it once.
        for (const TSpiel& s : m_spiele)
            if (s.ts_id == id)
                spiele.push_back(s.erg_id);
        Query q = db.prepare(QStringLiteral("SELECT erg_id FROM sb_tischbelegung WHERE ts_id = :t"));
        q.bind(QStringLiteral(":t"), id).exec();
        while (q.next())
            spiele.push_back(q.toInt(0));
        for (const int e : spiele)
            TischUpdate(db, e, Fremd);
        break;
    }
    default:
        break;
    }
}

} // namespace ralivo
