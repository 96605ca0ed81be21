/*
 * Changes the state of matches in sb_ergebnisse under the game-operation lock. Each public change
 * opens its own write scope, takes the lock through sperreNehmen, re-reads the match with spiel,
 * and makes its UPDATE conditional on the expected status. If another workstation has moved the
 * match meanwhile, the UPDATE changes no row and the method returns false before commit. The
 * status path runs 0 to 22 (ansetzen), 22 to 2 (durchfuehren), 2 back to 22 (zurueck) and 22 back
 * to 0 (stornieren); sperren sets 33 for result entry, which speichern or sperreAufheben end.
 * Table occupancy lives in sb_tischbelegung and umpire state in sb_srpool and am_sr. Knockout
 * results recompute the following matches through Ergebnisfeld, and players' finished flags are
 * refreshed through SpielerFStat_setzen. betriebEin and betriebAus switch a draw's operation and
 * notify the other workstations through job rows.
 */
#include "operation/Spielbetrieb.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"
#include "draw/FStat.h"
#include "operation/Jobs.h"
#include "operation/Spielstatus.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>
#include <vector>

namespace ralivo {

namespace {
// Key ceiling passed to max_ID_table for sb_srpool keys; kSteuerDecke is the same for
// sb_spielsteuerung keys.
constexpr int kPoolDecke = 999999;
constexpr int kSteuerDecke = 99999;

int geaendert(Db& db, const QString& sql, const Binds& binds) {
    Query q = db.prepare(sql);
    q.bind(binds).exec();
    // Callers use this as a compare-and-set: each requires exactly one changed row, and zero means
    // the status guard in the WHERE no longer matched.
    return q.numRowsAffected();
}

// One side of a match: its entry ids (am2 only for pairs) and the display name.
struct Seite {
    int am1 = 0, am2 = 0;
    QString name;
};

// "Name, Vorname"; in a pair "Name, V.".
QString spielerName(Db& db, int am_id, bool kurz) {
    Query q = db.prepare(
        QStringLiteral("SELECT s.name, s.vorname FROM anmeldung a JOIN spieler s ON s.sl_id = a.sl_id "
                       "WHERE a.am_id = :a"));
    q.bind(QStringLiteral(":a"), am_id).exec();
    // An unknown registration gives an empty name.
    if (!q.next())
        return QString();
    const QString vorname = q.toString(1).trimmed();
    return q.toString(0).trimmed() + QStringLiteral(", ") +
           (kurz ? (vorname.isEmpty() ? QString() : vorname.left(1) + QLatin1Char('.')) : vorname);
}

Seite seite(Db& db, int syf_id, int posnr, int typ) {
    Seite s;
    // Position 0 or below means the side is not yet known, so an empty Seite is returned.
    if (posnr <= 0)
        return s;
    const QVariant amkd =
        db.scalar(QStringLiteral("SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f AND posnr = :p"),
                  {{QStringLiteral(":f"), syf_id}, {QStringLiteral(":p"), posnr}});
    const int amkd_id = amkd.toInt();
    if (amkd_id == 0)
        return s;
    // A bye fills am1 with kFreilos; in a singles match am2 stays 0, in a pair both ids are
    // kFreilos. No name is set.
    if (amkd_id == kFreilos) {
        s.am1 = kFreilos;
        s.am2 = typ == 1 ? 0 : kFreilos;
        return s;
    }
    // Type 1 resolves the entry through amklasse to one registration. Every other type reads both
    // registrations of the pair from amdoppel.
    if (typ == 1) {
        s.am1 = db.scalar(QStringLiteral("SELECT am_id FROM amklasse WHERE amk_id = :k"),
                          {{QStringLiteral(":k"), amkd_id}})
                    .toInt();
        s.name = spielerName(db, s.am1, false);
        return s;
    }
    Query q = db.prepare(QStringLiteral("SELECT am_id1, am_id2 FROM amdoppel WHERE amd_id = :d"));
    q.bind(QStringLiteral(":d"), amkd_id).exec();
    if (q.next()) {
        s.am1 = q.toInt(0);
        s.am2 = q.toInt(1);
    }
    s.name = spielerName(db, s.am1, true);
    // The partner's name is added only when the pair has a second registration above zero.
    if (s.am2 > 0)
        s.name += QStringLiteral(" - ") + spielerName(db, s.am2, true);
    return s;
}

bool tischFrei(Db& db, int ts_id) {
    // A table counts as free only when its row has ti_sperre 0 and no match occupies it. An
    // unknown ts_id is never free.
    return db.count(QStringLiteral("SELECT COUNT(*) FROM zd_tische WHERE ts_id = :t AND ti_sperre = 0"),
                    {{QStringLiteral(":t"), ts_id}}) > 0 &&
           db.count(QStringLiteral("SELECT COUNT(*) FROM sb_tischbelegung WHERE ts_id = :t"),
                    {{QStringLiteral(":t"), ts_id}}) == 0;
}

// Used inside IN (...) clauses; every query that embeds it must bind :a to the draw's al_id.
const QString kFelderDerAuslosung = QStringLiteral("SELECT syf_id FROM al_systemfeld WHERE al_id = :a");

// Finished flags of the players of matches a progression changed.
void folgeFStat(Db& db, const std::vector<int>& erg_ids) {
    for (const int e : erg_ids) {
        Query q = db.prepare(QStringLiteral(
            "SELECT e.syf_id, e.sp1, e.sp2, a.kn_id, k.typ FROM sb_ergebnisse e JOIN al_systemfeld f ON "
            "f.syf_id = e.syf_id JOIN al_conf a ON a.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id "
            "WHERE e.erg_id = :e"));
        q.bind(QStringLiteral(":e"), e).exec();
        if (!q.next())
            continue;
        const int syf_id = q.toInt(0), sp1 = q.toInt(1), sp2 = q.toInt(2), kn_id = q.toInt(3),
                  typ = q.toInt(4);
        // The result is released before seite issues further queries on the same connection.
        q.finish();
        const Seite a = seite(db, syf_id, sp1, typ);
        const Seite b = seite(db, syf_id, sp2, typ);
        SpielerFStat_setzen(db, kn_id, a.am1, a.am2, b.am1, b.am2);
    }
}
} // namespace

int Spielbetrieb::blockierendesFolgespiel(Db& db, int syf_id, int sp_id) {
    // Finds the first match of the same field that names sp_id as one of its two predecessors and
    // whose status is neither 0 nor 1. It returns that match's erg_id, or 0 when there is none.
    Query q = db.prepare(QStringLiteral(
        "SELECT e.erg_id FROM sb_ergebnisse e JOIN sy_spiel s ON s.sp_id = e.sp_id "
        "WHERE e.syf_id = :f AND (s.sp_idgv1 = :sp1 OR s.sp_idgv2 = :sp2) AND e.status NOT IN (0, 1) "
        "ORDER BY e.sp_id"));
    q.bind({{QStringLiteral(":f"), syf_id}, {QStringLiteral(":sp1"), sp_id}, {QStringLiteral(":sp2"), sp_id}})
        .exec();
    return q.next() ? q.toInt(0) : 0;
}

Spielbetrieb::Spielbetrieb(Db& db, Prompt& prompt, const Clock& clock, int user_id)
    : m_db(db), m_prompt(prompt), m_clock(clock), m_user_id(user_id) {}

void Spielbetrieb::sperreNehmen(WriteScope&) {
    // The scope argument is not used; the lock is taken on m_db.
    m_db.dialect().lockGameOperation(m_db);
}

std::optional<BetriebSpiel> Spielbetrieb::spiel(int erg_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT e.erg_id, e.syf_id, e.sp_id, e.sp1, e.sp2, e.ts_idplan, e.ts_id, e.status, e.sr_id, "
        "e.sr_typ, "
        "e.user_id, e.sg, e.sv, e.gse, e.spielbeginn, e.spielzeit, f.al_id, a.kn_id, k.typ, a.sy_typ, "
        "a.turopt, "
        "a.gse, kl.t_id, f.grnr "
        "FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = e.syf_id JOIN al_conf a ON a.al_id = "
        "f.al_id "
        "JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE e.erg_id = :e"));
    q.bind(QStringLiteral(":e"), erg_id).exec();
    if (!q.next())
        return std::nullopt;
    BetriebSpiel s;
    int i = 0;
    // The order of these pointers must match result columns 0 to 13; the two strings take 14 and
    // 15, and the second list takes 16 to 23.
    for (int* f : {&s.erg_id, &s.syf_id, &s.sp_id, &s.sp1, &s.sp2, &s.ts_idplan, &s.ts_id, &s.status,
                   &s.sr_id, &s.sr_typ, &s.user_id, &s.sg, &s.sv, &s.gse})
        *f = q.toInt(i++);
    s.spielbeginn = q.toString(i++);
    s.spielzeit = q.toString(i++);
    for (int* f : {&s.al_id, &s.kn_id, &s.typ, &s.sy_typ, &s.turopt, &s.al_gse, &s.t_id, &s.grnr})
        *f = q.toInt(i++);
    const Seite a = seite(m_db, s.syf_id, s.sp1, s.typ);
    const Seite b = seite(m_db, s.syf_id, s.sp2, s.typ);
    // amid holds side 1's two ids, then side 2's. A singles side has 0 as its second id.
    s.amid = {a.am1, a.am2, b.am1, b.am2};
    s.spn1 = a.name;
    s.spn2 = b.name;
    return s;
}

bool Spielbetrieb::Job_Spielstatus(int erg_id, int status) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE erg_id = :e AND status = :s"),
                      {{QStringLiteral(":e"), erg_id}, {QStringLiteral(":s"), status}}) > 0;
}

void Spielbetrieb::SRStatus(Db& db, int sr_id, int sr_typ, int erg_id, int status) {
    // Umpires with sr_typ other than 0 are linked to the match through am_sr.erg_id, and status is
    // ignored. Pool umpires (sr_typ 0) get status set by registration id, and erg_id is ignored.
    if (sr_typ != 0)
        db.exec(QStringLiteral("UPDATE am_sr SET erg_id = :e WHERE sr_id = :s"),
                {{QStringLiteral(":e"), erg_id}, {QStringLiteral(":s"), sr_id}});
    else
        db.exec(QStringLiteral("UPDATE sb_srpool SET status = :st WHERE am_id = :a"),
                {{QStringLiteral(":st"), status}, {QStringLiteral(":a"), sr_id}});
}

void Spielbetrieb::SRClear(Db& db, int erg_id) {
    db.exec(QStringLiteral("DELETE FROM sb_srpool WHERE erg_id = :e"), {{QStringLiteral(":e"), erg_id}});
}

int Spielbetrieb::abgeleiteterStatus(Db& db, int erg_id) {
    // The status is derived from the stored data. A winner gives Fertig; any won sets give
    // Teilergebnis; a match on a table gives Gerufen without a start time and Laeuft with one;
    // everything else gives Offen. A missing row also gives Offen.
    Query q = db.prepare(QStringLiteral("SELECT gsp, sg, sv, spielbeginn, (SELECT COUNT(*) FROM "
                                        "sb_tischbelegung b WHERE b.erg_id = e.erg_id) "
                                        "FROM sb_ergebnisse e WHERE erg_id = :e"));
    q.bind(QStringLiteral(":e"), erg_id).exec();
    if (!q.next())
        return Spielstatus::Offen;
    if (q.toInt(0) > 0)
        return Spielstatus::Fertig;
    if (q.toInt(1) + q.toInt(2) > 0)
        return Spielstatus::Teilergebnis;
    if (q.toInt(4) > 0)
        return q.toString(3).trimmed().isEmpty() ? Spielstatus::Gerufen : Spielstatus::Laeuft;
    return Spielstatus::Offen;
}

bool Spielbetrieb::ansetzen(int erg_id, int ts_id, int sr_id, int sr_typ) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    // Checked under the lock: the match must still be open and the target table free.
    if (!s || s->status != Spielstatus::Offen || !tischFrei(m_db, ts_id))
        return false;
    // kFreilos or a non-positive id means no umpire, stored as 0 and 0, and no umpire row is
    // marked.
    const bool keiner = sr_id == kFreilos || sr_id <= 0;
    if (geaendert(
            m_db,
            QStringLiteral("UPDATE sb_ergebnisse SET status = 22, ts_id = :t, sr_id = :sr, sr_typ = :st "
                           "WHERE erg_id = :e AND status = 0"),
            {{QStringLiteral(":t"), ts_id},
             {QStringLiteral(":sr"), keiner ? 0 : sr_id},
             {QStringLiteral(":st"), keiner ? 0 : sr_typ},
             {QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    // The occupancy row copies the side ids and names read by spiel, so the table view needs no
    // further joins.
    m_db.exec(QStringLiteral(
                  "INSERT INTO sb_tischbelegung (ts_id, erg_id, syf_id, kn_id, typ, amid11, amid12, "
                  "amid21, amid22, spn1, spn2) VALUES (:t, :e, :f, :k, :ty, :a1, :a2, :a3, :a4, :n1, :n2)"),
              {{QStringLiteral(":t"), ts_id},
               {QStringLiteral(":e"), erg_id},
               {QStringLiteral(":f"), s->syf_id},
               {QStringLiteral(":k"), s->kn_id},
               {QStringLiteral(":ty"), s->typ},
               {QStringLiteral(":a1"), s->amid[0]},
               {QStringLiteral(":a2"), s->amid[1]},
               {QStringLiteral(":a3"), s->amid[2]},
               {QStringLiteral(":a4"), s->amid[3]},
               {QStringLiteral(":n1"), s->spn1},
               {QStringLiteral(":n2"), s->spn2}});
    if (!keiner)
        SRStatus(m_db, sr_id, sr_typ, erg_id, 1);
    w.commit();
    return true;
}

bool Spielbetrieb::durchfuehren(int erg_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    if (!s)
        return false;
    // "Spiel Aufruf (Sprache) setzen" of the draw queues the call-out.
    const int speak = (s->turopt & 128) ? 1 : 0;
    // Only a match set to a table (22) starts. The start time is the clock's text form, which
    // speichern later parses back to compute the duration.
    if (geaendert(m_db,
                  QStringLiteral("UPDATE sb_ergebnisse SET status = 2, spielbeginn = :b, speak = :sp "
                                 "WHERE erg_id = :e AND status = 22"),
                  {{QStringLiteral(":b"), m_clock.nowText()},
                   {QStringLiteral(":sp"), speak},
                   {QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    w.commit();
    return true;
}

bool Spielbetrieb::zurueck(int erg_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    // Only a running match (2) goes back to 22. Its occupancy row stays, so the match keeps its
    // table; that table's ti_sperre is set back to 0.
    if (geaendert(m_db,
                  QStringLiteral(
                      "UPDATE sb_ergebnisse SET status = 22, speak = 0, spieldauer = 0, spielbeginn = '' "
                      "WHERE erg_id = :e AND status = 2"),
                  {{QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    m_db.exec(QStringLiteral("UPDATE zd_tische SET ti_sperre = 0 "
                             "WHERE ts_id = (SELECT ts_id FROM sb_ergebnisse WHERE erg_id = :e)"),
              {{QStringLiteral(":e"), erg_id}});
    w.commit();
    return true;
}

bool Spielbetrieb::stornieren(int erg_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    // s is read before the update because the update zeroes sr_id, and the umpire released below
    // must be the one stored before.
    if (!s || geaendert(m_db,
                        QStringLiteral(
                            "UPDATE sb_ergebnisse SET status = 0, sr_id = 0, sr_typ = 0, ts_id = ts_idplan "
                            "WHERE erg_id = :e AND status = 22"),
                        {{QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    if (s->sr_id > 0)
        SRStatus(m_db, s->sr_id, s->sr_typ, 0, 0);
    m_db.exec(QStringLiteral("DELETE FROM sb_tischbelegung WHERE erg_id = :e"),
              {{QStringLiteral(":e"), erg_id}});
    w.commit();
    return true;
}

bool Spielbetrieb::tischVerlegen(int erg_id, int ts_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    // A move needs a free target table and status 22. The occupancy row follows the match, which
    // frees the old table.
    if (!tischFrei(m_db, ts_id) ||
        geaendert(m_db,
                  QStringLiteral("UPDATE sb_ergebnisse SET ts_id = :t WHERE erg_id = :e AND status = 22"),
                  {{QStringLiteral(":t"), ts_id}, {QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    m_db.exec(QStringLiteral("UPDATE sb_tischbelegung SET ts_id = :t WHERE erg_id = :e"),
              {{QStringLiteral(":t"), ts_id}, {QStringLiteral(":e"), erg_id}});
    w.commit();
    return true;
}

bool Spielbetrieb::srAendern(int erg_id, int sr_id, int sr_typ) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const bool keiner = sr_id == kFreilos || sr_id <= 0;
    // Allowed in statuses 22, 2 and 3. Only the columns of the match change; no pool row or am_sr
    // row is touched here.
    if (geaendert(m_db,
                  QStringLiteral("UPDATE sb_ergebnisse SET sr_id = :sr, sr_typ = :st "
                                 "WHERE erg_id = :e AND status IN (22, 2, 3)"),
                  {{QStringLiteral(":sr"), keiner ? 0 : sr_id},
                   {QStringLiteral(":st"), keiner ? 0 : sr_typ},
                   {QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    w.commit();
    return true;
}

namespace {
// The SET list shared by the single and the bulk reset: the match goes back to its planned table,
// loses its result, sets, umpire and entering user, and is open again.
const QString kZurueckgesetzt = QStringLiteral(
    "ts_id = ts_idplan, spieldauer = 0, spielbeginn = '', sr_id = 0, sr_typ = 0, gsp = 0, vsp = 0, "
    "sg = 0, sv = 0, s1 = '', s2 = '', s3 = '', s4 = '', s5 = '', s6 = '', s7 = '', status = 0, "
    "user_id = 0, speak = 0");
}

bool Spielbetrieb::ergebnisZuruecksetzen(int erg_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    if (!s)
        return false;
    // Cleared first so a refused or failed reset leaves no stale list of changed matches.
    m_geaendert.clear();
    // A bye has nobody to play against; a match in entry belongs to the one entering it; a
    // knockout result that a following match already uses stays.
    if (s->status == Spielstatus::Freilos || s->status == Spielstatus::Erfassung ||
        (s->ko() && blockierendesFolgespiel(m_db, s->syf_id, s->sp_id) != 0)) {
        w.prompt().warning(
            QStringLiteral("Das Ergebnis von Spiel %1 kann nicht zurückgesetzt werden!").arg(erg_id));
        return false;
    }
    if (s->sr_id > 0)
        SRStatus(m_db, s->sr_id, s->sr_typ, 0, 0);
    SRClear(m_db, erg_id);
    m_db.exec(QStringLiteral("DELETE FROM sb_tischbelegung WHERE erg_id = :e"),
              {{QStringLiteral(":e"), erg_id}});
    // The status guard updates the row only while the match still has the status read above.
    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET ") + kZurueckgesetzt +
                  QStringLiteral(" WHERE erg_id = :e AND status = :s"),
              {{QStringLiteral(":e"), erg_id}, {QStringLiteral(":s"), s->status}});
    if (s->ko()) {
        // In a knockout the following matches are recomputed without this result. A failure
        // returns before commit.
        const Ergebnisfeld::Folge folge = Ergebnisfeld(w).KO_folge_setzen(s->syf_id);
        if (!folge.ok())
            return false;
        m_geaendert = folge.geaendert;
    }
    // The own players' finished flags are refreshed first, then those of the players in matches
    // the progression changed.
    SpielerFStat_setzen(m_db, s->kn_id, s->amid[0], s->amid[1], s->amid[2], s->amid[3]);
    folgeFStat(m_db, m_geaendert);
    w.commit();
    return true;
}

bool Spielbetrieb::alleErgebnisseZuruecksetzen(int syf_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    Query f = m_db.prepare(
        QStringLiteral("SELECT f.al_id, a.sy_typ, k.typ FROM al_systemfeld f "
                       "JOIN al_conf a ON a.al_id = f.al_id JOIN konkurrenz k ON k.kn_id = a.kn_id "
                       "WHERE f.syf_id = :f"));
    f.bind(QStringLiteral(":f"), syf_id).exec();
    if (!f.next())
        return false;
    // sy_typ 2 selects the progression branch below. typ chooses the flag column: amk_id for
    // singles (1), amd_id otherwise.
    const int al_id = f.toInt(0), sy_typ = f.toInt(1), typ = f.toInt(2);
    const Binds feld{{QStringLiteral(":f"), syf_id}};
    // Umpires first: the reset below forgets who they were.
    m_db.exec(
        QStringLiteral("UPDATE sb_srpool SET status = 0 WHERE am_id IN (SELECT sr_id FROM sb_ergebnisse "
                       "WHERE syf_id = :f AND status <> 1 AND sr_typ = 0 AND sr_id > 0)"),
        feld);
    // Every am_sr link to a match of this field is cleared, including links of matches in status
    // 1.
    m_db.exec(QStringLiteral("UPDATE am_sr SET erg_id = 0 WHERE erg_id > 0 AND erg_id IN "
                             "(SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f)"),
              feld);
    // Matches in status 1 are left untouched by the reset.
    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET ") + kZurueckgesetzt +
                  QStringLiteral(" WHERE syf_id = :f AND status <> 1"),
              feld);
    if (sy_typ == 2) {
        std::vector<int> spaeter;
        Query q = m_db.prepare(QStringLiteral("SELECT erg_id, sp_id FROM sb_ergebnisse WHERE syf_id = :f"));
        q.bind(feld).exec();
        // The two digits above the thousands of sp_id are read as the round. sp_id 2005 gives 2
        // and is emptied, while 1003 gives 1 and keeps its players.
        while (q.next())
            if ((q.toInt(1) / 1000) % 100 >= 2)
                spaeter.push_back(q.toInt(0));
        Query leeren =
            m_db.prepare(QStringLiteral("UPDATE sb_ergebnisse SET sp1 = 0, sp2 = 0 WHERE erg_id = :e"));
        for (const int e : spaeter)
            leeren.bind(QStringLiteral(":e"), e).exec();
        // With the later rounds emptied, the winners of byes are placed again.
        Ergebnisfeld(w).Gewinner_KOFreilos_setzen(al_id);
    }
    m_db.exec(QStringLiteral("UPDATE amklasse SET fstat = 0 WHERE %1 IN "
                             "(SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f AND amkd_id > 0)")
                  .arg(typ == 1 ? QStringLiteral("amk_id") : QStringLiteral("amd_id")),
              feld);
    // Pool rows and occupancy of the field are deleted outright, whatever their status.
    m_db.exec(QStringLiteral("DELETE FROM sb_srpool WHERE syf_id = :f"), feld);
    m_db.exec(QStringLiteral("DELETE FROM sb_tischbelegung WHERE syf_id = :f"), feld);
    w.commit();
    return true;
}

bool Spielbetrieb::betriebAus(int al_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const Binds al{{QStringLiteral(":a"), al_id}};
    const QString spieleDerAuslosung = QStringLiteral("SELECT erg_id FROM sb_ergebnisse WHERE syf_id IN (") +
                                       kFelderDerAuslosung + QLatin1Char(')');
    // Running, partly played or in-entry matches (2, 3, 33) keep the draw in operation, and the
    // method returns false.
    if (m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE status IN (2, 3, 33) AND syf_id IN (") +
                kFelderDerAuslosung + QLatin1Char(')'),
            al) > 0) {
        w.prompt().warning(QStringLiteral("Die Auslosung kann nicht aus dem Betrieb genommen werden, da noch "
                                          "begonnene Spiele vorhanden sind!"));
        return false;
    }
    const QVariant t_id =
        m_db.scalar(QStringLiteral("SELECT kl.t_id FROM al_conf a JOIN konkurrenz k ON k.kn_id = a.kn_id "
                                   "JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"),
                    al);
    // A draw that links to no tournament writes nothing more.
    if (!t_id.isValid())
        return false;
    // Matches set to a table but not started go back to open; the occupancy rows are deleted next.
    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET status = 0 WHERE status = 22 AND syf_id IN (") +
                  kFelderDerAuslosung + QLatin1Char(')'),
              al);
    m_db.exec(QStringLiteral("DELETE FROM sb_tischbelegung WHERE syf_id IN (") + kFelderDerAuslosung +
                  QLatin1Char(')'),
              al);
    // Control commands that point at a match of this draw are deleted; the rest of the draw's
    // commands are only deactivated.
    m_db.exec(
        QStringLiteral("DELETE FROM sb_spielsteuerung WHERE al_id = :a AND erg_id > 0 AND erg_id IN (") +
            spieleDerAuslosung + QLatin1Char(')'),
        al);
    m_db.exec(QStringLiteral("UPDATE sb_spielsteuerung SET aktiv = 0 WHERE al_id = :a"), al);
    const bool unfertig =
        m_db.count(
            QStringLiteral(
                "SELECT COUNT(*) FROM sb_ergebnisse WHERE status IN (0, 2, 3, 22, 33) AND syf_id IN (") +
                kFelderDerAuslosung + QLatin1Char(')'),
            al) > 0;
    // While any match is unfinished, pool rows are kept with status 1, which betriebEin sets back
    // to 0. Otherwise they are deleted.
    m_db.exec(unfertig ? QStringLiteral("UPDATE sb_srpool SET status = 1 WHERE syf_id IN (") +
                             kFelderDerAuslosung + QLatin1Char(')')
                       : QStringLiteral("DELETE FROM sb_srpool WHERE syf_id IN (") + kFelderDerAuslosung +
                             QLatin1Char(')'),
              al);
    m_db.exec(QStringLiteral("UPDATE al_conf SET al_betrieb = 0 WHERE al_id = :a"), al);
    // The job row goes to every other active workstation. If no key is left, the method returns
    // before commit.
    if (!Jobs(w, m_clock, t_id.toInt(), m_user_id).Job_Aktuell_anlegen(Aktion::UpdBetriebAus, 0))
        return false;
    w.commit();
    return true;
}

bool Spielbetrieb::betriebEin(int al_id) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    const Binds al{{QStringLiteral(":a"), al_id}};
    const QVariant t_id =
        m_db.scalar(QStringLiteral("SELECT kl.t_id FROM al_conf a JOIN konkurrenz k ON k.kn_id = a.kn_id "
                                   "JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"),
                    al);
    if (!t_id.isValid())
        return false;
    m_db.exec(QStringLiteral("UPDATE al_conf SET al_betrieb = 1 WHERE al_id = :a"), al);
    m_db.exec(QStringLiteral("UPDATE sb_srpool SET status = 0 WHERE syf_id IN (") + kFelderDerAuslosung +
                  QLatin1Char(')'),
              al);

    // Matches planned to a table or a time become active control commands, once each.
    struct Geplant {
        // One planned match awaiting a control command: its position in the sort order and the
        // values the command copies.
        int syf_id, rd_id, runde, erg_id, ts_idplan;
        QString spielzeit;
    };
    std::vector<Geplant> geplant;
    Query q = m_db.prepare(
        QStringLiteral(
            "SELECT e.syf_id, COALESCE(sp.rd_id, 0), COALESCE(r.rd_nr, -1), e.sp_id, e.erg_id, "
            "e.ts_idplan, e.spielzeit FROM sb_ergebnisse e "
            "LEFT JOIN sy_spiel sp ON sp.sp_id = e.sp_id LEFT JOIN sy_runden r ON r.rd_id = sp.rd_id "
            "WHERE e.syf_id IN (") +
        kFelderDerAuslosung +
        QStringLiteral(
            ") AND (e.ts_idplan > 0 OR e.spielzeit <> '') "
            "AND NOT EXISTS (SELECT 1 FROM sb_spielsteuerung c WHERE c.al_id = :a AND c.erg_id = e.erg_id)"));
    q.bind(al).exec();
    while (q.next()) {
        // Swiss rounds have no system rows: their round stands in the match number.
        const int runde = q.toInt(2) >= 0 ? q.toInt(2) : (q.toInt(3) / 1000) % 100;
        geplant.push_back({q.toInt(0), q.toInt(1), runde, q.toInt(4), q.toInt(5), q.toString(6)});
    }
    std::stable_sort(geplant.begin(), geplant.end(), [](const Geplant& a, const Geplant& b) {
        // Ordered by field, round, planned time as text, planned table and match. The insertion
        // order below follows this order.
        return std::tie(a.syf_id, a.runde, a.spielzeit, a.ts_idplan, a.erg_id) <
               std::tie(b.syf_id, b.runde, b.spielzeit, b.ts_idplan, b.erg_id);
    });
    Query ins = m_db.prepare(QStringLiteral(
        "INSERT INTO sb_spielsteuerung (tst_id, t_id, al_id, syf_id, rd_id, erg_id, ts_id, sort, aktiv, "
        "utst_id, utst_fertig, spielzeit) VALUES (:k, :t, :a, :f, :r, :e, :ts, :k2, 1, 0, 0, :z)"));
    for (const Geplant& g : geplant) {
        // A fresh key per command. When the ceiling is reached, the method returns before commit
        // and no command and no job are kept.
        const std::optional<int> key =
            TDM(w).max_ID_table(QStringLiteral("sb_spielsteuerung"), QStringLiteral("tst_id"), kSteuerDecke);
        if (!key)
            return false;
        // sort takes the same value as the key, so commands sort in the order they were inserted.
        ins.bind({{QStringLiteral(":k"), *key},
                  {QStringLiteral(":t"), t_id.toInt()},
                  {QStringLiteral(":a"), al_id},
                  {QStringLiteral(":f"), g.syf_id},
                  {QStringLiteral(":r"), g.rd_id},
                  {QStringLiteral(":e"), g.erg_id},
                  {QStringLiteral(":ts"), g.ts_idplan},
                  {QStringLiteral(":k2"), *key},
                  {QStringLiteral(":z"), g.spielzeit}})
            .exec();
    }
    if (!Jobs(w, m_clock, t_id.toInt(), m_user_id).Job_Aktuell_anlegen(Aktion::UpdBetriebEin, 0))
        return false;
    w.commit();
    return true;
}

std::optional<int> Spielbetrieb::sperren(int erg_id) {
    const std::optional<BetriebSpiel> vorher = spiel(erg_id);
    // Byes and invalid matches cannot be edited.
    if (!vorher || vorher->status == Spielstatus::Freilos || vorher->status == Spielstatus::Ungueltig)
        return std::nullopt;
    const bool uebernehmen = vorher->status == Spielstatus::Erfassung;
    // Asked before the write: the other workstations must not wait on the answer.
    if (uebernehmen &&
        !m_prompt.yesNo(QStringLiteral("Ergebnis wird derzeit von Anwender %1 bearbeitet!\r\n\r\n"
                                       "Soll das Ergebnis trotzdem bearbeitet werden ?")
                            .arg(vorher->user_id)))
        return std::nullopt;
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    // Read again under the lock, since the status may have changed while the question was open.
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    if (!s)
        return std::nullopt;
    int zurueck = s->status;
    if (s->status == Spielstatus::Erfassung) {
        if (!uebernehmen)
            return std::nullopt; // taken meanwhile by someone else: ask again
        // On a take-over the saved status is derived from the data, because the stored one is 33
        // and must not be restored.
        zurueck = abgeleiteterStatus(m_db, erg_id);
    } else if (s->status == Spielstatus::Freilos || s->status == Spielstatus::Ungueltig) {
        return std::nullopt;
    }
    // Marks the match as in entry by this workstation. The returned status is what sperreAufheben
    // or speichern's vorher later puts back.
    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET status = 33, user_id = :u WHERE erg_id = :e"),
              {{QStringLiteral(":u"), m_user_id}, {QStringLiteral(":e"), erg_id}});
    w.commit();
    return zurueck;
}

bool Spielbetrieb::sperreAufheben(int erg_id, int vorher) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    if (geaendert(m_db,
                  QStringLiteral(
                      "UPDATE sb_ergebnisse SET status = :s, user_id = 0 WHERE erg_id = :e AND status = 33"),
                  {{QStringLiteral(":s"), vorher}, {QStringLiteral(":e"), erg_id}}) != 1)
        return false;
    w.commit();
    return true;
}

std::optional<int> Spielbetrieb::speichern(int erg_id, int vorher, const Ergebnis& e) {
    WriteScope w(m_db, m_prompt);
    sperreNehmen(w);
    m_geaendert.clear();
    m_fehlendeSeite = 0;
    const std::optional<BetriebSpiel> s = spiel(erg_id);
    // Only a match still in entry can be saved; one released or taken over meanwhile returns
    // nullopt.
    if (!s || s->status != Spielstatus::Erfassung)
        return std::nullopt;
    // A result saved long after the match left its table must not touch that table.
    const bool tischGehalten =
        s->ts_id > 0 && m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_tischbelegung WHERE erg_id = :e "
                                                  "AND ts_id = :t"),
                                   {{QStringLiteral(":e"), erg_id}, {QStringLiteral(":t"), s->ts_id}}) > 0;
    const int gse = s->gewinnsaetze();
    int sieger = 0; // side
    int status = vorher;
    // With gse 3, 3:1 makes side 1 the winner; 1:1 gives Teilergebnis. In a knockout, 0:0 with
    // e.sieger 2 is a walkover for side 2. 0:0 otherwise keeps vorher, except that running, partly
    // played or finished falls back to Laeuft.
    if (e.sg >= gse || e.sv >= gse)
        sieger = e.sg > e.sv ? 1 : 2;
    else if (e.sg != 0 || e.sv != 0)
        status = Spielstatus::Teilergebnis;
    else if (s->ko() && (e.sieger == 1 || e.sieger == 2))
        sieger = e.sieger; // walkover
    else if (vorher == Spielstatus::Laeuft || vorher == Spielstatus::Teilergebnis ||
             vorher == Spielstatus::Fertig)
        status = Spielstatus::Laeuft;
    if (sieger)
        status = Spielstatus::Fertig;
    // gsp and vsp store the position numbers of winner and loser, or 0 without a winner.
    const int gsp = sieger == 1 ? s->sp1 : sieger == 2 ? s->sp2 : 0;
    const int vsp = sieger == 1 ? s->sp2 : sieger == 2 ? s->sp1 : 0;

    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET sg = :sg, sv = :sv, gsp = :g, vsp = :v, status = :st "
                             "WHERE erg_id = :e"),
              {{QStringLiteral(":sg"), e.sg},
               {QStringLiteral(":sv"), e.sv},
               {QStringLiteral(":g"), gsp},
               {QStringLiteral(":v"), vsp},
               {QStringLiteral(":st"), status},
               {QStringLiteral(":e"), erg_id}});
    if (e.saetze) {
        // Sets 6 and 7 exist only for four winning sets.
        const int felder = gse >= 4 ? 7 : 5;
        for (int i = 0; i < felder; ++i)
            m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET s%1 = :s WHERE erg_id = :e").arg(i + 1),
                      {{QStringLiteral(":s"), (*e.saetze)[static_cast<size_t>(i)]},
                       {QStringLiteral(":e"), erg_id}});
    }
    // A knockout match with an empty position gets no progression and a re-entry warning, but its
    // result is still committed.
    bool nochmal = s->ko() && (s->sp1 == 0 || s->sp2 == 0);
    // A re-save replaces the pool rows of the former result.
    if (vorher == Spielstatus::Fertig)
        SRClear(m_db, erg_id);
    if (status == Spielstatus::Fertig) {
        // The losing side is the other one: a win by side 1 sends side 2's players to the pool.
        umpirePoolNachSieg(w, *s, sieger == 1 ? 2 : 1);
        // The duration is set only when the match first finishes and has a start time. It is
        // counted in seconds from the parsed start to now, and a start that does not parse leaves
        // it unchanged.
        if (vorher != Spielstatus::Fertig && !s->spielbeginn.trimmed().isEmpty()) {
            const QDateTime beginn =
                QDateTime::fromString(s->spielbeginn.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (beginn.isValid())
                m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET spieldauer = :d WHERE erg_id = :e"),
                          {{QStringLiteral(":d"), static_cast<int>(beginn.secsTo(m_clock.now()))},
                           {QStringLiteral(":e"), erg_id}});
        }
        m_db.exec(QStringLiteral("DELETE FROM sb_tischbelegung WHERE erg_id = :e"),
                  {{QStringLiteral(":e"), erg_id}});
    }
    if (s->ko() && !nochmal) {
        const Ergebnisfeld::Folge folge = Ergebnisfeld(w).KO_folge_setzen(s->syf_id);
        if (!folge.ok()) {
            // Nothing of the result stays: a decided match whose winner reached no next match.
            m_fehlendeSeite = folge.fehlendeSeite;
            w.prompt().warning(QStringLiteral("Bitte geben Sie das Ergebnis noch mal ein, da die Daten nicht "
                                              "korrekt verarbeitet werden konnten!"));
            return std::nullopt;
        }
        m_geaendert = folge.geaendert;
    }
    // ti_sperre 2 on the held table becomes 1 only for a running or finished match.
    if (tischGehalten && (status == Spielstatus::Laeuft || status == Spielstatus::Fertig))
        m_db.exec(QStringLiteral("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = :t AND ti_sperre = 2"),
                  {{QStringLiteral(":t"), s->ts_id}});
    SpielerFStat_setzen(m_db, s->kn_id, s->amid[0], s->amid[1], s->amid[2], s->amid[3]);
    folgeFStat(m_db, m_geaendert);
    if (nochmal)
        w.prompt().warning(QStringLiteral("Bitte geben Sie das Ergebnis noch mal ein, da die Daten nicht "
                                          "korrekt verarbeitet werden konnten!"));
    w.commit();
    // The status stored by this save, for the caller to show.
    return status;
}

void Spielbetrieb::umpirePoolNachSieg(WriteScope& w, const BetriebSpiel& s, int verliererSeite) {
    // Index 0 starts side 1's ids in amid, and index 2 starts side 2's.
    const int erster = verliererSeite == 1 ? 0 : 2;
    std::vector<int> verlierer{s.amid[static_cast<size_t>(erster)]};
    // Both of a losing doubles pair; other pair kinds send their first player only.
    if (s.typ == 2)
        verlierer.push_back(s.amid[static_cast<size_t>(erster + 1)]);
    Query ins =
        m_db.prepare(QStringLiteral("INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) "
                                    "VALUES (:k, :a, :f, :kn, :e, 0)"));
    for (const int am_id : verlierer) {
        // Empty positions and byes add no pool row.
        if (am_id <= 0 || am_id == kFreilos)
            continue;
        const std::optional<int> key =
            TDM(w).max_ID_table(QStringLiteral("sb_srpool"), QStringLiteral("srp_id"), kPoolDecke);
        // At the key ceiling the loop stops; rows already inserted stay in the scope and are
        // committed with the result.
        if (!key)
            return;
        ins.bind({{QStringLiteral(":k"), *key},
                  {QStringLiteral(":a"), am_id},
                  {QStringLiteral(":f"), s.syf_id},
                  {QStringLiteral(":kn"), s.kn_id},
                  {QStringLiteral(":e"), s.erg_id}})
            .exec();
    }
}

} // namespace ralivo
