/*
 * Manages handicap tournaments, their levels and the square head-start grid of point values
 * between the levels. Reads are plain queries ordered by key or by stufe. Each change opens a
 * WriteScope, re-reads what it touches, writes and commits at the end; changes to a tournament's
 * name or type, its levels or its grid call Vorgabewerte::neuBerechnen for the tournament before
 * the commit. Level keys lie in a block of 100 per tournament, given by ersterSchluessel. Each
 * level owns value rows in vg_punktwert for every pair it forms; klasseNeu creates them and
 * klasseLoeschen removes them. Deletions are checked for use once before the confirmation and
 * again inside the transaction.
 */
#include "centraldata/Vorgabeturniere.h"

#include "centraldata/Vorgabewerte.h"
#include "core/Input.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <map>

namespace ralivo {

namespace {
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
const QString kFeldBez = QStringLiteral("Bezeichnung Vorgabeturnier");
const QString kFeldKlasse = QStringLiteral("Bezeichnung Klasse");
const QString kHatKlassen =
    QStringLiteral("Vorgabeturnier kann nicht gelöscht werden, da es noch Klassen besitzt!");
const QString kBeiKlassen = QStringLiteral(
    "Vorgabeturnier kann nicht gelöscht werden, da es noch bei Turnierklassen verwendet wird!");
const QString kBeiAnmeldungen = QStringLiteral(
    "Vorgabeturnier Klasse kann nicht gelöscht werden, da diese noch bei Anmeldungen verwendet wird!");

// Maps a row in the column order vg_klid, vg_id, klasse, stufe, which klassen and klasseLesen both
// select.
VorgabeKlasse klasseAus(Query& q) {
    return {q.toInt(0), q.toInt(1), q.toString(2), q.toInt(3)};
}
} // namespace

QString VorgabeturnierZeile::doppelText() const {
    // Any vg_typ above 0 reads as Mittelwert; neu and aendern store only 0 or 1.
    return vg_typ > 0 ? QStringLiteral("Mittelwert") : QStringLiteral("Höchster Spieler");
}

std::vector<VorgabeturnierZeile> Vorgabeturniere::liste() {
    Query q = m_db.prepare(QStringLiteral("SELECT vg_id, vg_bez, vg_typ FROM vg_turnier ORDER BY vg_id"));
    q.exec();
    std::vector<VorgabeturnierZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toInt(2)});
    return out;
}

std::optional<VorgabeturnierZeile> Vorgabeturniere::lesen(int vg_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT vg_id, vg_bez, vg_typ FROM vg_turnier WHERE vg_id = :v"));
    q.bind(QStringLiteral(":v"), vg_id).exec();
    if (!q.next())
        return std::nullopt;
    return VorgabeturnierZeile{q.toInt(0), q.toString(1), q.toInt(2)};
}

std::vector<VorgabeKlasse> Vorgabeturniere::klassen(int vg_id) {
    // Ordered by stufe, with vg_klid breaking ties. This is the grid's row and column order and
    // the order nachbar walks.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT vg_klid, vg_id, klasse, stufe FROM vg_klasse WHERE vg_id = :v ORDER BY stufe, vg_klid"));
    q.bind(QStringLiteral(":v"), vg_id).exec();
    std::vector<VorgabeKlasse> out;
    while (q.next())
        out.push_back(klasseAus(q));
    return out;
}

std::optional<VorgabeKlasse> Vorgabeturniere::klasseLesen(int vg_klid) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT vg_klid, vg_id, klasse, stufe FROM vg_klasse WHERE vg_klid = :k"));
    q.bind(QStringLiteral(":k"), vg_klid).exec();
    if (!q.next())
        return std::nullopt;
    return klasseAus(q);
}

VorgabeRaster Vorgabeturniere::raster(int vg_id) {
    VorgabeRaster r;
    r.klassen = klassen(vg_id);
    // Maps each level key to its position in stufe order. For example, key 70302 with stufe 1 and
    // key 70301 with stufe 2 give 70302 → 0 and 70301 → 1.
    std::map<int, size_t> index;
    for (size_t i = 0; i < r.klassen.size(); ++i)
        index[r.klassen[i].vg_klid] = i;
    // Starts as an n × n grid of nullopt, so cells without a value row stay empty.
    r.werte.assign(r.klassen.size(), std::vector<std::optional<int>>(r.klassen.size()));
    // Rows are selected by the tournament of their first level. A second level outside the
    // tournament is not in index and is skipped below. With vg_stid descending, a pair stored
    // twice ends with the row of the lowest vg_stid, which wins.
    Query q =
        m_db.prepare(QStringLiteral("SELECT p.vg_klid1, p.vg_klid2, p.vg_wert FROM vg_punktwert p "
                                    "INNER JOIN vg_klasse k ON k.vg_klid = p.vg_klid1 WHERE k.vg_id = :v "
                                    "ORDER BY p.vg_stid DESC"));
    q.bind(QStringLiteral(":v"), vg_id).exec();
    while (q.next()) {
        const auto a = index.find(q.toInt(0));
        const auto b = index.find(q.toInt(1));
        if (a != index.end() && b != index.end())
            r.werte[a->second][b->second] = q.toInt(2);
    }
    return r;
}

bool Vorgabeturniere::pruefeText(const QString& text, const QString& feld, int laenge, Prompt& prompt) {
    // pruefeEingabe reports missing input. The length is measured after trimming, as stored: 82
    // characters ending in two blanks pass the limit of 80.
    if (!Utils::pruefeEingabe(text, feld, prompt))
        return false;
    if (text.trimmed().size() <= laenge)
        return true;
    prompt.warning(
        QStringLiteral("Die Eingabe im Feld %1 darf höchstens %2 Zeichen lang sein!").arg(feld).arg(laenge));
    return false;
}

std::optional<int> Vorgabeturniere::neu(const QString& bez, int vg_typ) {
    if (!pruefeText(bez, kFeldBez, kLaengeBez, m_prompt))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    // The key comes from TDM against kDecke (999); without one nothing is inserted or committed.
    const std::optional<int> vg_id =
        TDM(tx).max_ID_table(QStringLiteral("vg_turnier"), QStringLiteral("vg_id"), kDecke);
    if (!vg_id)
        return std::nullopt;
    // vg_typ is stored as 1 for any value above 0, else 0.
    m_db.exec(QStringLiteral("INSERT INTO vg_turnier (vg_id, vg_bez, vg_typ) VALUES (:v, :b, :t)"),
              {{QStringLiteral(":v"), *vg_id},
               {QStringLiteral(":b"), bez.trimmed()},
               {QStringLiteral(":t"), vg_typ > 0 ? 1 : 0}});
    tx.commit();
    return vg_id;
}

bool Vorgabeturniere::aendern(int vg_id, const QString& bez, int vg_typ) {
    if (!pruefeText(bez, kFeldBez, kLaengeBez, m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Re-read inside the transaction, so a tournament deleted meanwhile gets a message instead of
    // an update that matches nothing.
    if (!lesen(vg_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    m_db.exec(QStringLiteral("UPDATE vg_turnier SET vg_bez = :b, vg_typ = :t WHERE vg_id = :v"),
              {{QStringLiteral(":v"), vg_id},
               {QStringLiteral(":b"), bez.trimmed()},
               {QStringLiteral(":t"), vg_typ > 0 ? 1 : 0}});
    // The doubles rule decides the pairs' levels.
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(vg_id);
    tx.commit();
    return true;
}

QStringList Vorgabeturniere::vorgabeMenue() {
    QStringList r;
    // Nine entries for 0 through kMaxPunkte (8), so an entry's index equals its points; only 1
    // takes the singular.
    for (int n = 0; n <= kMaxPunkte; ++n)
        r << QString::number(n) + (n == 1 ? QStringLiteral(" Punkt vor") : QStringLiteral(" Punkte vor"));
    return r;
}

bool Vorgabeturniere::loeschbar(int vg_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM vg_klasse WHERE vg_id = :v"),
                      {{QStringLiteral(":v"), vg_id}}) == 0;
}

bool Vorgabeturniere::loeschen(int vg_id) {
    const std::optional<VorgabeturnierZeile> v = lesen(vg_id);
    if (!v)
        return false;
    // Levels are checked before references from klassen. Either one blocks the deletion with its
    // own message, and the check stops at the first.
    auto verwendet = [this, vg_id](Prompt& prompt) {
        if (!loeschbar(vg_id)) {
            prompt.warning(kHatKlassen);
            return true;
        }
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM klassen WHERE vg_id = :v"),
                       {{QStringLiteral(":v"), vg_id}}) > 0) {
            prompt.warning(kBeiKlassen);
            return true;
        }
        return false;
    };
    // Checked before asking and again inside the transaction, since the state may change while the
    // question is open.
    if (verwendet(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Vorgabeturnier ") + v->vg_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(tx.prompt()))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM vg_turnier WHERE vg_id = :v"), {{QStringLiteral(":v"), vg_id}});
    tx.commit();
    return true;
}

std::optional<int> Vorgabeturniere::klasseNeu(int vg_id, const QString& name) {
    if (!pruefeText(name, kFeldKlasse, kLaengeKlasse, m_prompt))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    // The tournament must still exist, or the new level would point at no tournament.
    if (!lesen(vg_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return std::nullopt;
    }
    // Returns one aggregate row: the highest key, the highest stufe and the count. With no levels,
    // the MAX values are null and the count decides.
    Query q = m_db.prepare(
        QStringLiteral("SELECT MAX(vg_klid), MAX(stufe), COUNT(*) FROM vg_klasse WHERE vg_id = :v"));
    q.bind(QStringLiteral(":v"), vg_id).exec();
    q.next();
    const int vorhanden = q.toInt(2);
    // The first level takes the block's first key, and later ones take the highest key + 1. For
    // example, vg_id 3 gives 70301, then 70302, … up to 70400.
    const qint64 klid = vorhanden == 0 ? ersterSchluessel(vg_id) : q.value(0).toLongLong() + 1;
    // A new level goes below all others, one stufe past the highest.
    const int stufe = q.toInt(1) + 1;
    // Releases the aggregate query before further statements run.
    q.finish();
    // A key beyond the tournament's range would belong to the next tournament.
    if (klid < ersterSchluessel(vg_id) || klid > ersterSchluessel(vg_id) + 99 ||
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM vg_klasse WHERE vg_klid = :k"),
                   {{QStringLiteral(":k"), klid}}) > 0) {
        // Also reached when the next key is already taken. For example, a highest key of 70400
        // gives 70401, beyond the block of vg_id 3.
        tx.prompt().warning(QStringLiteral("Max. Anzahl an ID für Tabelle:vg_klasse erreicht!"));
        return std::nullopt;
    }
    // Its 2n + 1 value rows: with the others in both directions, and its own diagonal.
    const std::vector<VorgabeKlasse> andere = klassen(vg_id);
    // For example, three existing levels give 7 rows: three pairs in each direction plus the
    // diagonal.
    const int zeilen = 2 * int(andere.size()) + 1;
    // Only the first value key is requested. The rows use it and the following keys, and the check
    // below keeps the last one within kDeckeWerte (9999).
    const std::optional<int> erste =
        TDM(tx).max_ID_table(QStringLiteral("vg_punktwert"), QStringLiteral("vg_stid"), kDeckeWerte);
    if (!erste)
        return std::nullopt;
    if (*erste + zeilen - 1 > kDeckeWerte) {
        tx.prompt().warning(QStringLiteral("Max. Anzahl an ID für Tabelle:vg_punktwert erreicht!"));
        return std::nullopt;
    }
    // The first level's stufe equals its key, e.g. 70301; later levels continue from the highest
    // stufe.
    m_db.exec(QStringLiteral("INSERT INTO vg_klasse (vg_klid, vg_id, klasse, stufe) VALUES (:k, :v, :n, :s)"),
              {{QStringLiteral(":k"), klid},
               {QStringLiteral(":v"), vg_id},
               {QStringLiteral(":n"), name.trimmed()},
               {QStringLiteral(":s"), vorhanden == 0 ? klid : qint64(stufe)}});
    // One prepared insert is reused for every row, and all values start at 0 points.
    Query ein = m_db.prepare(QStringLiteral(
        "INSERT INTO vg_punktwert (vg_stid, vg_klid1, vg_klid2, vg_wert) VALUES (:id, :a, :b, 0)"));
    int stid = *erste;
    // Each call binds the next consecutive vg_stid and advances stid by one.
    auto zeile = [&](qint64 a, qint64 b) {
        ein.bind(QStringLiteral(":id"), stid++)
            .bind(QStringLiteral(":a"), a)
            .bind(QStringLiteral(":b"), b)
            .exec();
    };
    for (const VorgabeKlasse& k : andere) {
        zeile(klid, k.vg_klid);
        zeile(k.vg_klid, klid);
    }
    zeile(klid, klid);
    // The recompute sees the new zero rows before the commit.
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(vg_id);
    tx.commit();
    return int(klid);
}

bool Vorgabeturniere::klasseAendern(int vg_klid, const QString& name) {
    if (!pruefeText(name, kFeldKlasse, kLaengeKlasse, m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    const std::optional<VorgabeKlasse> k = klasseLesen(vg_klid);
    if (!k) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    m_db.exec(QStringLiteral("UPDATE vg_klasse SET klasse = :n WHERE vg_klid = :k"),
              {{QStringLiteral(":n"), name.trimmed()}, {QStringLiteral(":k"), vg_klid}});
    // The tournament comes from the stored level, since the caller passes only the level key.
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(k->vg_id);
    tx.commit();
    return true;
}

bool Vorgabeturniere::klasseLoeschbar(int vg_klid) {
    // A level counts as in use when an amklasse row refers to it; only that table is checked.
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM amklasse WHERE vg_klid = :k"),
                      {{QStringLiteral(":k"), vg_klid}}) == 0;
}

bool Vorgabeturniere::klasseLoeschen(int vg_klid) {
    const std::optional<VorgabeKlasse> k = klasseLesen(vg_klid);
    if (!k)
        return false;
    auto verwendet = [this, vg_klid](Prompt& prompt) {
        if (klasseLoeschbar(vg_klid))
            return false;
        prompt.warning(kBeiAnmeldungen);
        return true;
    };
    // Asked only after the use check passes; the check is repeated inside the transaction.
    if (verwendet(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Vorgabeturnier Klasse ") + k->klasse +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(tx.prompt()))
        return false;
    // Value rows in both directions are removed first, then the level itself, so no value row is
    // left referring to a deleted level.
    m_db.exec(QStringLiteral("DELETE FROM vg_punktwert WHERE vg_klid1 = :a OR vg_klid2 = :b"),
              {{QStringLiteral(":a"), vg_klid}, {QStringLiteral(":b"), vg_klid}});
    m_db.exec(QStringLiteral("DELETE FROM vg_klasse WHERE vg_klid = :k"), {{QStringLiteral(":k"), vg_klid}});
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(k->vg_id);
    tx.commit();
    return true;
}

std::optional<VorgabeKlasse> Vorgabeturniere::nachbar(const VorgabeKlasse& k, bool hoeher) {
    // Walks the stufe-ordered list: hoeher means the previous entry, otherwise the next. The
    // result is nullopt at either end or when k is no longer in the list.
    const std::vector<VorgabeKlasse> alle = klassen(k.vg_id);
    for (size_t i = 0; i < alle.size(); ++i) {
        if (alle[i].vg_klid != k.vg_klid)
            continue;
        if (hoeher && i > 0)
            return alle[i - 1];
        if (!hoeher && i + 1 < alle.size())
            return alle[i + 1];
    }
    return std::nullopt;
}

bool Vorgabeturniere::verschiebbar(int vg_klid, bool hoeher) {
    const std::optional<VorgabeKlasse> k = klasseLesen(vg_klid);
    // Reads fresh from the database. It is false for a vanished level or one already at the end in
    // that direction.
    return k && nachbar(*k, hoeher);
}

bool Vorgabeturniere::klasseVerschieben(int vg_klid, bool hoeher) {
    WriteScope tx(m_db, m_prompt);
    // Re-read inside the transaction, so the swap uses the current stufe values.
    const std::optional<VorgabeKlasse> k = klasseLesen(vg_klid);
    if (!k) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    const std::optional<VorgabeKlasse> n = nachbar(*k, hoeher);
    if (!n) {
        tx.prompt().warning(hoeher ? QStringLiteral("Klasse kann nicht höher gestuft werden!")
                                   : QStringLiteral("Klasse kann nicht tiefer gestuft werden!"));
        return false;
    }
    // One prepared update runs twice with new binds. The level takes its neighbour's stufe, then
    // the neighbour takes the level's old one; e.g. stufen 3 and 2 become 2 and 3.
    Query u = m_db.prepare(QStringLiteral("UPDATE vg_klasse SET stufe = :s WHERE vg_klid = :k"));
    u.bind(QStringLiteral(":s"), n->stufe).bind(QStringLiteral(":k"), k->vg_klid).exec();
    u.bind(QStringLiteral(":s"), k->stufe).bind(QStringLiteral(":k"), n->vg_klid).exec();
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(k->vg_id);
    tx.commit();
    return true;
}

bool Vorgabeturniere::vorgabeSetzen(int vg_klid_r, int vg_klid_c, int punkte) {
    // Checked before any transaction opens; the range 0 to kMaxPunkte matches the pop-up menu's
    // entries.
    if (punkte < 0 || punkte > kMaxPunkte) {
        m_prompt.warning(QStringLiteral("Die Vorgabe muss zwischen 0 und 8 Punkten liegen!"));
        return false;
    }
    WriteScope tx(m_db, m_prompt);
    const std::optional<VorgabeKlasse> r = klasseLesen(vg_klid_r);
    const std::optional<VorgabeKlasse> c = klasseLesen(vg_klid_c);
    // Both levels must exist and belong to one tournament; every other case gets the same
    // vanished-record message.
    if (!r || !c || r->vg_id != c->vg_id) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    // Updates the cell. When no row matched, the pair had no value row yet, so one is inserted
    // with a fresh key; the lambda returns false only when no key is left.
    auto setze = [&](int a, int b) -> bool {
        Query u = m_db.prepare(
            QStringLiteral("UPDATE vg_punktwert SET vg_wert = :w WHERE vg_klid1 = :a AND vg_klid2 = :b"));
        u.bind(QStringLiteral(":w"), punkte)
            .bind(QStringLiteral(":a"), a)
            .bind(QStringLiteral(":b"), b)
            .exec();
        if (u.numRowsAffected() > 0)
            return true;
        const std::optional<int> stid =
            TDM(tx).max_ID_table(QStringLiteral("vg_punktwert"), QStringLiteral("vg_stid"), kDeckeWerte);
        if (!stid)
            return false;
        m_db.exec(
            QStringLiteral(
                "INSERT INTO vg_punktwert (vg_stid, vg_klid1, vg_klid2, vg_wert) VALUES (:id, :a, :b, :w)"),
            {{QStringLiteral(":id"), *stid},
             {QStringLiteral(":a"), a},
             {QStringLiteral(":b"), b},
             {QStringLiteral(":w"), punkte}});
        return true;
    };
    // Keeps the grid symmetric: (r, c) and (c, r) get the same points, and a diagonal cell is set
    // once. For example, r 70301, c 70302 and 3 points set both cells to 3. A failure returns
    // before the commit.
    if (!setze(vg_klid_r, vg_klid_c) || (vg_klid_r != vg_klid_c && !setze(vg_klid_c, vg_klid_r)))
        return false;
    Vorgabewerte(m_db, tx.prompt()).neuBerechnen(r->vg_id);
    tx.commit();
    return true;
}

} // namespace ralivo
