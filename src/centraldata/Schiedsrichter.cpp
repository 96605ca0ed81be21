/*
 * Keeps the umpires registered for a tournament in am_sr, with their table and competition
 * restrictions stored as sb_optionen rows (opttyp 2 holds a ts_id, opttyp 3 a kn_id). liste and
 * lesen read umpire rows and attach their option keys. tischAuswahl and konkurrenzAuswahl list the
 * tournament's valid keys; dialogWerte uses them to filter stored options, and pruefen uses them
 * to reject input. neu and aendern run pruefen and then schreiben inside one WriteScope and commit
 * only after both succeed. loeschen refuses an umpire still named in sb_ergebnisse, checking both
 * before and after the confirmation question.
 */
#include "centraldata/Schiedsrichter.h"

#include "centraldata/Hallen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>
#include <set>

namespace ralivo {

namespace {
const QString kAlle = QStringLiteral("Alle");
const QString kBestimmte = QStringLiteral("Bestimmte");
const QString kImSpiel =
    QStringLiteral("Schiedsrichter kann nicht gelöscht werden, da bei Spiel eingesetzt!");
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");

// opttyp 2 reads ts_id and any other value reads kn_id. The column is spliced in with arg because
// a placeholder cannot name a column. DISTINCT with ORDER BY turns stored keys 7, 3, 7 into {3,
// 7}.
std::vector<int> optionen(Db& db, int sr_id, int opttyp) {
    const QString spalte = opttyp == 2 ? QStringLiteral("ts_id") : QStringLiteral("kn_id");
    Query q =
        db.prepare(QStringLiteral("SELECT DISTINCT %1 FROM sb_optionen WHERE sr_id = :s AND opttyp = :o "
                                  "ORDER BY %1")
                       .arg(spalte));
    q.bind(QStringLiteral(":s"), sr_id).bind(QStringLiteral(":o"), opttyp).exec();
    std::vector<int> out;
    while (q.next())
        out.push_back(q.toInt(0));
    return out;
}

// Duplicate keys collapse, and the set gives cheap membership tests for the checks in dialogWerte
// and pruefen.
std::set<int> ids(const std::vector<SchiedsrichterAuswahl>& a) {
    std::set<int> out;
    for (const SchiedsrichterAuswahl& e : a)
        out.insert(e.id);
    return out;
}

// Each key once, in the order given.
std::vector<int> einmal(const std::vector<int>& v) {
    // Keeps the first occurrence through a linear search per element, so {5, 2, 5, 9} becomes {5,
    // 2, 9}; the cost grows quadratically with the list length.
    std::vector<int> out;
    for (int x : v)
        if (std::find(out.begin(), out.end(), x) == out.end())
            out.push_back(x);
    return out;
}
} // namespace

QString SchiedsrichterZeile::tischeText() const {
    // Any nonzero srti shows "Bestimmte", which agrees with schreiben storing every nonzero flag
    // as 1.
    return srti == 0 ? kAlle : kBestimmte;
}
QString SchiedsrichterZeile::konkurrenzText() const {
    return srkn == 0 ? kAlle : kBestimmte;
}
QString SchiedsrichterZeile::statusText() const {
    return status == 0 ? QStringLiteral("deaktiv") : QStringLiteral("aktiv");
}

SchiedsrichterFarbe Schiedsrichter::farbe(int status, bool ausgewaehlt) {
    // Any nonzero status counts as active and draws green.
    const QColor c = status != 0 ? QColor(Qt::green) : QColor(Qt::red);
    if (ausgewaehlt)
        return {c, QColor(Qt::white)};
    return {std::nullopt, c};
}

// The main query is read completely before the options are fetched. Each umpire then costs two
// further queries, one per option kind. The LEFT JOIN keeps an umpire whose n_id has no name row,
// with empty name and first name.
std::vector<SchiedsrichterZeile> Schiedsrichter::liste(int t_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT s.sr_id, s.t_id, s.n_id, n.name, n.vorname, s.srti, s.srkn, s.status, s.erg_id "
        "FROM am_sr s LEFT JOIN name n ON n.n_id = s.n_id WHERE s.t_id = :t ORDER BY s.sr_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<SchiedsrichterZeile> out;
    while (q.next()) {
        SchiedsrichterZeile z;
        z.sr_id = q.toInt(0);
        z.t_id = q.toInt(1);
        z.n_id = q.toInt(2);
        z.name = q.toString(3);
        z.vorname = q.toString(4);
        z.srti = q.toInt(5);
        z.srkn = q.toInt(6);
        z.status = q.toInt(7);
        z.erg_id = q.toInt(8);
        out.push_back(std::move(z));
    }
    for (SchiedsrichterZeile& z : out) {
        z.tische = optionen(m_db, z.sr_id, 2);
        z.konkurrenzen = optionen(m_db, z.sr_id, 3);
    }
    return out;
}

std::optional<SchiedsrichterZeile> Schiedsrichter::lesen(int sr_id) {
    // liste filters by tournament, so the umpire's t_id is looked up first. An invalid QVariant
    // means no am_sr row exists.
    const QVariant t = m_db.scalar(QStringLiteral("SELECT t_id FROM am_sr WHERE sr_id = :s"),
                                   {{QStringLiteral(":s"), sr_id}});
    if (!t.isValid())
        return std::nullopt;
    // Loads the whole tournament list and moves out the matching row. nullopt results if the row
    // vanished between the two queries.
    for (SchiedsrichterZeile& z : liste(t.toInt()))
        if (z.sr_id == sr_id)
            return std::move(z);
    return std::nullopt;
}

std::vector<SchiedsrichterAuswahl> Schiedsrichter::tischAuswahl(int t_id) {
    const Dialect& d = m_db.dialect();
    // Each layout once, however often the tournament names it.
    Query q = m_db.prepare(
        QStringLiteral("SELECT ti.ts_id, ti.ti_nr, h.ha_lokal1, a.hab_bez FROM zd_tische ti "
                       "INNER JOIN zd_hallenaufbau a ON a.hab_id = ti.hab_id "
                       "INNER JOIN zd_halle h ON h.ha_id = a.ha_id "
                       "WHERE ti.hab_id IN (SELECT hab_id FROM tk_turnierhallen WHERE t_id = :t) "
                       "ORDER BY %1, h.ha_id, %2, a.hab_id, ti.ti_nr, ti.ts_id")
            .arg(d.orderByName(QStringLiteral("h.ha_lokal1")), d.orderByName(QStringLiteral("a.hab_bez"))));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<SchiedsrichterAuswahl> out;
    while (q.next())
        out.push_back({q.toInt(0), QString::number(q.toInt(1)) + QStringLiteral(" - ") + q.toString(2) +
                                       QStringLiteral(" - ") + q.toString(3)});
    return out;
}

std::vector<SchiedsrichterAuswahl> Schiedsrichter::konkurrenzAuswahl(int t_id) {
    // Competitions belong to the tournament only through their klassen row.
    Query q = m_db.prepare(QStringLiteral("SELECT k.kn_id, k.kn_bez FROM konkurrenz k "
                                          "INNER JOIN klassen kl ON kl.kl_id = k.kl_id WHERE kl.t_id = :t "
                                          "ORDER BY %1, k.kn_id")
                               .arg(m_db.dialect().orderByName(QStringLiteral("k.kn_bez"))));
    q.bind(QStringLiteral(":t"), t_id).exec();
    std::vector<SchiedsrichterAuswahl> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1)});
    return out;
}

std::vector<SchiedsrichterAuswahl> Schiedsrichter::anschriftAuswahl() {
    std::vector<SchiedsrichterAuswahl> out;
    // Takes the address list from Hallen and keeps its n_id as the key and its text as the label.
    for (const AnschriftEintrag& a : Hallen(m_db, m_prompt).anschriften())
        out.push_back({a.n_id, a.text});
    return out;
}

std::optional<SchiedsrichterDaten> Schiedsrichter::dialogWerte(int sr_id) {
    const std::optional<SchiedsrichterZeile> z = lesen(sr_id);
    if (!z)
        return std::nullopt;
    // srti, srkn and status are taken as stored. The two lists start empty and are filled below
    // with only those stored keys that the tournament still offers.
    SchiedsrichterDaten w{z->n_id, z->srti, z->srkn, z->status, {}, {}};
    const std::set<int> tische = ids(tischAuswahl(z->t_id));
    const std::set<int> konkurrenzen = ids(konkurrenzAuswahl(z->t_id));
    for (int ts : z->tische)
        if (tische.count(ts))
            w.tische.push_back(ts);
    for (int kn : z->konkurrenzen)
        if (konkurrenzen.count(kn))
            w.konkurrenzen.push_back(kn);
    return w;
}

// Checks run in this order: the name exists, the umpire is not a duplicate in the tournament,
// every table is valid, every competition is valid. The first failure warns through the given
// prompt and returns false.
bool Schiedsrichter::pruefen(int t_id, int sr_id, const SchiedsrichterDaten& w, Prompt& prompt) {
    Query a = m_db.prepare(QStringLiteral("SELECT name, vorname FROM name WHERE n_id = :n"));
    a.bind(QStringLiteral(":n"), w.n_id).exec();
    // A non-positive key and a key without a name row both count as missing input. After a.next()
    // the row is positioned, and the duplicate message below reads from it.
    if (w.n_id <= 0 || !a.next()) {
        prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld Schiedsrichter erforderlich."));
        return false;
    }
    // sr_id <> :s leaves out the row being edited. neu passes 0 here.
    if (m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM am_sr WHERE t_id = :t AND n_id = :n AND sr_id <> :s"),
            {{QStringLiteral(":t"), t_id}, {QStringLiteral(":n"), w.n_id}, {QStringLiteral(":s"), sr_id}}) >
        0) {
        prompt.warning(QStringLiteral("Schiedsrichter ") + a.toString(1) + QLatin1Char(' ') + a.toString(0) +
                       QStringLiteral(" ist bei diesem Turnier bereits vorhanden!"));
        return false;
    }
    const std::set<int> tische = ids(tischAuswahl(t_id));
    for (int ts : w.tische)
        if (!tische.count(ts)) {
            prompt.warning(QStringLiteral("Tisch %1 gehört zu keiner Sporthalle des Turniers!").arg(ts));
            return false;
        }
    const std::set<int> konkurrenzen = ids(konkurrenzAuswahl(t_id));
    for (int kn : w.konkurrenzen)
        if (!konkurrenzen.count(kn)) {
            prompt.warning(QStringLiteral("Konkurrenz %1 gehört nicht zum Turnier!").arg(kn));
            return false;
        }
    return true;
}

// Every nonzero flag is stored as 1. The opttyp 2 and 3 rows are replaced wholesale, and other
// opttyp values stay untouched. A table row writes kn_id 0, a competition row writes ts_id 0, and
// al_id is always 0.
void Schiedsrichter::schreiben(int sr_id, const SchiedsrichterDaten& w) {
    m_db.exec(
        QStringLiteral("UPDATE am_sr SET n_id = :n, srti = :ti, srkn = :kn, status = :st WHERE sr_id = :s"),
        {{QStringLiteral(":n"), w.n_id},
         {QStringLiteral(":ti"), w.srti != 0 ? 1 : 0},
         {QStringLiteral(":kn"), w.srkn != 0 ? 1 : 0},
         {QStringLiteral(":st"), w.status != 0 ? 1 : 0},
         {QStringLiteral(":s"), sr_id}});
    m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE sr_id = :s AND opttyp IN (2, 3)"),
              {{QStringLiteral(":s"), sr_id}});
    Query ein = m_db.prepare(QStringLiteral(
        "INSERT INTO sb_optionen (sr_id, opttyp, ts_id, kn_id, al_id) VALUES (:s, :o, :ts, :kn, 0)"));
    // einmal keeps a key repeated in the dialog list from producing a second identical option row.
    for (int ts : einmal(w.tische))
        ein.bind(QStringLiteral(":s"), sr_id)
            .bind(QStringLiteral(":o"), 2)
            .bind(QStringLiteral(":ts"), ts)
            .bind(QStringLiteral(":kn"), 0)
            .exec();
    for (int kn : einmal(w.konkurrenzen))
        ein.bind(QStringLiteral(":s"), sr_id)
            .bind(QStringLiteral(":o"), 3)
            .bind(QStringLiteral(":ts"), 0)
            .bind(QStringLiteral(":kn"), kn)
            .exec();
}

std::optional<int> Schiedsrichter::neu(int t_id, const SchiedsrichterDaten& werte) {
    WriteScope tx(m_db, m_prompt);
    // Validates with sr_id 0 inside the write scope. Every early return skips tx.commit().
    if (!pruefen(t_id, 0, werte, tx.prompt()))
        return std::nullopt;
    const std::optional<int> sr_id =
        TDM(tx).max_ID_table(QStringLiteral("am_sr"), QStringLiteral("sr_id"), kDecke);
    if (!sr_id)
        return std::nullopt;
    // Only the key, the tournament and erg_id 0 are inserted here. schreiben's UPDATE fills the
    // remaining columns within the same transaction.
    m_db.exec(QStringLiteral("INSERT INTO am_sr (sr_id, t_id, erg_id) VALUES (:s, :t, 0)"),
              {{QStringLiteral(":s"), *sr_id}, {QStringLiteral(":t"), t_id}});
    schreiben(*sr_id, werte);
    tx.commit();
    return sr_id;
}

bool Schiedsrichter::aendern(int sr_id, const SchiedsrichterDaten& werte) {
    WriteScope tx(m_db, m_prompt);
    // t_id is read inside the write scope, so an umpire deleted after the dialog opened is
    // reported rather than updated.
    const QVariant t = m_db.scalar(QStringLiteral("SELECT t_id FROM am_sr WHERE sr_id = :s"),
                                   {{QStringLiteral(":s"), sr_id}});
    if (!t.isValid()) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    if (!pruefen(t.toInt(), sr_id, werte, tx.prompt()))
        return false;
    schreiben(sr_id, werte);
    tx.commit();
    return true;
}

bool Schiedsrichter::loeschen(int sr_id) {
    const std::optional<SchiedsrichterZeile> z = lesen(sr_id);
    if (!z)
        return false;
    auto imSpiel = [this, sr_id](Prompt& prompt) {
        // Whatever the match's status: a finished match still names him.
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE sr_id = :s AND sr_typ = 1"),
                       {{QStringLiteral(":s"), sr_id}}) == 0)
            return false;
        prompt.warning(kImSpiel);
        return true;
    };
    // The first check avoids asking a pointless question. The second check, inside the write
    // scope, catches a match assignment made while the question was open.
    if (imSpiel(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Schiedsrichter ") + z->vorname + QLatin1Char(' ') + z->name +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (imSpiel(tx.prompt()))
        return false;
    // Option rows are removed before the umpire row itself.
    m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE sr_id = :s AND opttyp IN (2, 3)"),
              {{QStringLiteral(":s"), sr_id}});
    m_db.exec(QStringLiteral("DELETE FROM am_sr WHERE sr_id = :s"), {{QStringLiteral(":s"), sr_id}});
    tx.commit();
    return true;
}

// One prepared UPDATE runs per key, with the status normalised to 0 or 1. An unknown sr_id changes
// nothing. All updates are committed together.
void Schiedsrichter::statusSetzen(const std::vector<int>& sr_ids, int status) {
    WriteScope tx(m_db, m_prompt);
    Query q = m_db.prepare(QStringLiteral("UPDATE am_sr SET status = :st WHERE sr_id = :s"));
    for (int sr_id : sr_ids)
        q.bind(QStringLiteral(":st"), status != 0 ? 1 : 0).bind(QStringLiteral(":s"), sr_id).exec();
    tx.commit();
}

} // namespace ralivo
