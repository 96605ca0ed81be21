/*
 * Builds the result rows (sb_ergebnisse) of a system field and carries knockout winners forward.
 * Ergebnisfeld_anlegen recreates the rows from the system's matches, or, with sy_id 0, as a
 * first-round pairing of the positions. For knockout it then calls Gewinner_KOFreilos_setzen,
 * which settles matches against byes and undoes stale ones before KO_folge_setzen rebuilds every
 * fed match from its feeders. A side value below kErsteSpielNummer is a start position, and a
 * larger one is a match number. The class takes db and prompt from a WriteScope; the free
 * functions at the end create positions and remove a field.
 */
#include "draw/Ergebnisfeld.h"

#include "db/BulkInserter.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "draw/Schluessel.h"

#include <QHash>
#include <map>
#include <vector>

namespace ralivo {

namespace {
const QString kSyf = QStringLiteral(":syf");

// A position number below this is a start position; above it a match number.
constexpr int kErsteSpielNummer = 1000;
} // namespace

Ergebnisfeld::Ergebnisfeld(WriteScope& scope) : m_db(scope.db()), m_prompt(scope.prompt()) {}

// Old rows are deleted first. An unknown syf_id therefore ends with no rows and returns true.
bool Ergebnisfeld::Ergebnisfeld_anlegen(int syf_id, int sy_id) {
    m_db.exec(QStringLiteral("DELETE FROM sb_ergebnisse WHERE syf_id = :syf"), {{kSyf, syf_id}});
    Query feld = m_db.prepare(QStringLiteral("SELECT f.granz, f.al_id, a.sy_typ FROM al_systemfeld f "
                                             "JOIN al_conf a ON a.al_id = f.al_id WHERE f.syf_id = :syf"));
    feld.bind(kSyf, syf_id).exec();
    if (!feld.next())
        return true;
    const int granz = feld.toInt(0), al_id = feld.toInt(1), typ = feld.toInt(2);

    struct Zeile {
        int sp_id, sp1, sp2;
    };
    std::vector<Zeile> zeilen;
    if (sy_id > 0) {
        Query q = m_db.prepare(QStringLiteral(
            "SELECT s.sp_id, s.sp_idgv1, s.sp_idgv2 FROM sy_spiel s JOIN sy_runden r ON r.rd_id = s.rd_id "
            "WHERE r.sy_id = :sy ORDER BY s.sp_id"));
        q.bind(QStringLiteral(":sy"), sy_id).exec();
        // A side fed by another match starts at 0 until a winner is carried in.
        auto seite = [](int v) { return v < kErsteSpielNummer ? v : 0; };
        while (q.next())
            zeilen.push_back({q.toInt(0), seite(q.toInt(1)), seite(q.toInt(2))});
    } else {
        // Position i+1 meets n−i, with n being granz rounded up to even. For odd granz the loop
        // starts at 1, so position 1 sits out. For example, granz 6 gives 1–6, 2–5, 3–4, and granz
        // 5 gives 2–5, 3–4.
        const int n = granz + granz % 2;
        for (int i = granz % 2; i < n / 2; ++i)
            zeilen.push_back({300101001 + static_cast<int>(zeilen.size()), i + 1, n - i});
    }

    if (!zeilen.empty()) {
        // The rows take consecutive erg_id values starting at the first key of the block; when no
        // key can be had, the method returns false.
        const auto erster =
            schluesselBlock(m_db, m_prompt, QStringLiteral("sb_ergebnisse"), QStringLiteral("erg_id"), 999999,
                            static_cast<int>(zeilen.size()));
        if (!erster)
            return false;
        BulkInserter ins(m_db, QStringLiteral("sb_ergebnisse"),
                         {QStringLiteral("erg_id"), QStringLiteral("syf_id"), QStringLiteral("sp_id"),
                          QStringLiteral("sp1"), QStringLiteral("sp2"), QStringLiteral("speak")});
        int erg = *erster;
        for (const Zeile& z : zeilen)
            ins.add(erg++, syf_id, z.sp_id, z.sp1, z.sp2, 0);
        ins.finish();
    }

    // An odd round robin uses granz+1 system positions, so every match against position granz+1 is
    // marked status 1. A knockout field has its byes settled.
    if (sy_id > 0) {
        if (typ == 1 && granz % 2 == 1)
            m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET status = 1 WHERE syf_id = :syf AND "
                                     "(sp1 = :leer OR sp2 = :leer)"),
                      {{kSyf, syf_id}, {QStringLiteral(":leer"), granz + 1}});
        else if (typ == 2)
            Gewinner_KOFreilos_setzen(al_id);
    }
    m_db.exec(QStringLiteral("DELETE FROM sb_spielsteuerung WHERE syf_id = :syf"), {{kSyf, syf_id}});
    return true;
}

// Searches side 1 first, then side 2, for the lowest match whose side takes the winner (gv 1) of
// sp_id. The result is that match and the side.
std::optional<std::pair<int, int>> Ergebnisfeld::gewinnerNachfolger(int sp_id) {
    for (int seite : {1, 2}) {
        const QVariant v = m_db.scalar(QStringLiteral("SELECT MIN(sp_id) FROM sy_spiel WHERE sp_idgv%1 = :sp "
                                                      "AND gv%1 = 1")
                                           .arg(seite),
                                       {{QStringLiteral(":sp"), sp_id}});
        if (!v.isNull() && v.isValid())
            return std::pair{v.toInt(), seite};
    }
    return std::nullopt;
}

// When there is no successor, the result is true only when this match's sy_spiel row carries platz
// 2.
bool Ergebnisfeld::paarung_erg(int syf_id, int sp_id, int gewinner) {
    const auto nach = gewinnerNachfolger(sp_id);
    if (!nach) {
        return m_db.count(QStringLiteral("SELECT COUNT(*) FROM sy_spiel WHERE sp_id = :sp AND platz = 2"),
                          {{QStringLiteral(":sp"), sp_id}}) > 0;
    }
    m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET sp%1 = :g WHERE syf_id = :syf AND sp_id = :sp")
                  .arg(nach->second),
              {{QStringLiteral(":g"), gewinner}, {kSyf, syf_id}, {QStringLiteral(":sp"), nach->first}});
    return true;
}

void Ergebnisfeld::Gewinner_KOFreilos_setzen(int al_id) {
    const QVariant erstes = m_db.scalar(
        QStringLiteral("SELECT syf_id FROM al_systemfeld WHERE al_id = :al ORDER BY grnr, syf_id LIMIT 1"),
        {{QStringLiteral(":al"), al_id}});
    // An invalid value means the draw has no field, and then nothing is changed.
    if (!erstes.isValid())
        return;
    const int syf_id = erstes.toInt();

    QHash<int, int> belegung; // posnr -> amkd_id
    {
        Query q =
            m_db.prepare(QStringLiteral("SELECT posnr, amkd_id FROM al_starterfeld WHERE syf_id = :syf"));
        q.bind(kSyf, syf_id).exec();
        while (q.next())
            belegung.insert(q.toInt(0), q.toInt(1));
    }
    // A position missing from al_starterfeld never counts as a bye.
    auto freilos = [&belegung](int pos) { return belegung.contains(pos) && belegung.value(pos) == kFreilos; };

    struct Spiel {
        int erg_id, sp1, sp2, status, gsp;
    };
    std::map<int, Spiel> spiele; // by sp_id
    {
        Query q = m_db.prepare(QStringLiteral(
            "SELECT sp_id, erg_id, sp1, sp2, status, gsp FROM sb_ergebnisse WHERE syf_id = :syf"));
        q.bind(kSyf, syf_id).exec();
        while (q.next())
            spiele[q.toInt(0)] = {q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5)};
    }
    // Successor lookups are cached, so each match costs at most one query.
    std::map<int, std::optional<std::pair<int, int>>> nachfolger;
    auto nachfolgerVon = [&](int sp_id) {
        auto it = nachfolger.find(sp_id);
        if (it == nachfolger.end())
            it = nachfolger.emplace(sp_id, gewinnerNachfolger(sp_id)).first;
        return it->second;
    };
    Query setzen = m_db.prepare(
        QStringLiteral("UPDATE sb_ergebnisse SET status = :st, gsp = :g, vsp = :v WHERE erg_id = :e"));
    auto schreiben = [&setzen](const Spiel& s, int status, int g, int v) {
        setzen.bind(QStringLiteral(":st"), status)
            .bind(QStringLiteral(":g"), g)
            .bind(QStringLiteral(":v"), v)
            .bind(QStringLiteral(":e"), s.erg_id)
            .exec();
    };

    // sp_id order is round order, so a winner carried forward is seen by its next match.
    for (auto& [sp_id, s] : spiele) {
        // Only open or settled matches (status 0 or 1) with a bye are settled, and the bye side
        // loses. For example, sp1 3 holding a bye against sp2 4 stores gsp 4 and vsp 3, and 4
        // moves to the successor.
        if (s.status > 1 || !(freilos(s.sp1) || freilos(s.sp2)))
            continue;
        const int verlierer = freilos(s.sp1) ? s.sp1 : s.sp2;
        const int sieger = verlierer == s.sp1 ? s.sp2 : s.sp1;
        schreiben(s, 1, sieger, verlierer);
        s.status = 1;
        s.gsp = sieger;
        paarung_erg(syf_id, sp_id, sieger);
        // The in-memory successor is updated only when it has a result row in this field.
        if (const auto n = nachfolgerVon(sp_id)) {
            auto it = spiele.find(n->first);
            if (it != spiele.end())
                (n->second == 1 ? it->second.sp1 : it->second.sp2) = sieger;
        }
    }

    // A settled match whose two sides are now real, bye-free positions is reopened. Its carried
    // winner is removed from the successor only where it still stands.
    for (auto& [sp_id, s] : spiele) {
        if (s.status != 1 || !belegung.contains(s.sp1) || !belegung.contains(s.sp2) || freilos(s.sp1) ||
            freilos(s.sp2))
            continue;
        schreiben(s, 0, 0, 0);
        // The winner it carried has not won anything now.
        if (const auto n = nachfolgerVon(sp_id); n && s.gsp != 0)
            m_db.exec(QStringLiteral("UPDATE sb_ergebnisse SET sp%1 = 0 WHERE syf_id = :syf AND sp_id = :sp "
                                     "AND sp%1 = :g")
                          .arg(n->second),
                      {{kSyf, syf_id}, {QStringLiteral(":sp"), n->first}, {QStringLiteral(":g"), s.gsp}});
        s.status = 0;
        s.gsp = 0;
    }
    KO_folge_setzen(syf_id);
}

// For each match fed by other matches (gv not 0 and idgv ≥ kErsteSpielNummer), each side should
// hold the feeder's winner (gv 1) or loser (otherwise). fehlendeSeite records side 1 or 2 of the
// first fed match that has no result row although a value is due. geaendert lists each erg_id
// rewritten.
Ergebnisfeld::Folge Ergebnisfeld::KO_folge_setzen(int syf_id) {
    Folge folge;
    QHash<int, bool> freilos; // posnr -> holds a bye
    {
        Query q =
            m_db.prepare(QStringLiteral("SELECT posnr, amkd_id FROM al_starterfeld WHERE syf_id = :syf"));
        q.bind(kSyf, syf_id).exec();
        while (q.next())
            freilos.insert(q.toInt(0), q.toInt(1) == kFreilos);
    }
    struct Spiel {
        int erg_id = 0, sp1 = 0, sp2 = 0, status = 0, gsp = 0, vsp = 0;
        int idgv[2] = {0, 0}, gv[2] = {0, 0};
        bool zeile = false;
    };
    std::map<int, Spiel> spiele; // by sp_id: round order
    {
        Query q = m_db.prepare(QStringLiteral(
            "SELECT s.sp_id, s.sp_idgv1, s.sp_idgv2, s.gv1, s.gv2, e.erg_id, e.sp1, e.sp2, e.status, e.gsp, "
            "e.vsp FROM al_systemfeld f JOIN sy_runden r ON r.sy_id = f.sy_id "
            "JOIN sy_spiel s ON s.rd_id = r.rd_id "
            "LEFT JOIN sb_ergebnisse e ON e.syf_id = f.syf_id AND e.sp_id = s.sp_id WHERE f.syf_id = :syf"));
        q.bind(kSyf, syf_id).exec();
        while (q.next()) {
            Spiel s;
            s.idgv[0] = q.toInt(1);
            s.idgv[1] = q.toInt(2);
            s.gv[0] = q.toInt(3);
            s.gv[1] = q.toInt(4);
            // zeile is false when the LEFT JOIN found no result row for the match.
            s.zeile = !q.value(5).isNull();
            s.erg_id = q.toInt(5);
            s.sp1 = q.toInt(6);
            s.sp2 = q.toInt(7);
            s.status = q.toInt(8);
            s.gsp = q.toInt(9);
            s.vsp = q.toInt(10);
            spiele[q.toInt(0)] = s;
        }
    }
    Query schreiben = m_db.prepare(QStringLiteral(
        "UPDATE sb_ergebnisse SET sp1 = :a, sp2 = :b, status = :st, gsp = :g, vsp = :v WHERE erg_id = :e"));
    for (auto& [sp_id, s] : spiele) {
        int soll[2] = {s.sp1, s.sp2};
        bool gefuettert = false;
        for (int k = 0; k < 2; ++k) {
            if (s.gv[k] == 0 || s.idgv[k] < kErsteSpielNummer)
                continue;
            gefuettert = true;
            const auto it = spiele.find(s.idgv[k]);
            soll[k] = it == spiele.end() ? 0 : (s.gv[k] == 1 ? it->second.gsp : it->second.vsp);
            if (!s.zeile && soll[k] != 0 && folge.fehlendeSeite == 0)
                folge.fehlendeSeite = k + 1;
        }
        if (!gefuettert || !s.zeile)
            continue;
        const bool anders = soll[0] != s.sp1 || soll[1] != s.sp2;
        const Spiel vorher = s;
        // A settled match whose sides no longer match its feeders is reopened. Unchanged settled
        // matches and any status above 1 are left alone.
        if (s.status == 1 && anders) {
            s.status = 0;
            s.gsp = s.vsp = 0;
        }
        if (s.status != 0)
            continue;
        s.sp1 = soll[0];
        s.sp2 = soll[1];
        const bool f1 = freilos.value(s.sp1), f2 = freilos.value(s.sp2);
        // When both sides are filled and one holds a bye, the other side wins.
        if (s.sp1 > 0 && s.sp2 > 0 && (f1 || f2)) {
            // Two byes: side 1 loses.
            s.status = 1;
            s.gsp = f1 ? s.sp2 : s.sp1;
            s.vsp = f1 ? s.sp1 : s.sp2;
        }
        // Only rows that really changed are written and listed.
        if (s.sp1 == vorher.sp1 && s.sp2 == vorher.sp2 && s.status == vorher.status && s.gsp == vorher.gsp &&
            s.vsp == vorher.vsp)
            continue;
        schreiben.bind(QStringLiteral(":a"), s.sp1)
            .bind(QStringLiteral(":b"), s.sp2)
            .bind(QStringLiteral(":st"), s.status)
            .bind(QStringLiteral(":g"), s.gsp)
            .bind(QStringLiteral(":v"), s.vsp)
            .bind(QStringLiteral(":e"), s.erg_id)
            .exec();
        folge.geaendert.push_back(s.erg_id);
    }
    return folge;
}

// The missing count is the system size sy_gr minus alanz. The first positions of list frl_id in
// fr_sort order become byes. For example, sy_gr 16 with alanz 13 marks three positions. An unknown
// system, or nothing missing, changes nothing.
void Ergebnisfeld::freiloseSetzen(int syf_id, int sy_id, int alanz) {
    Query sys = m_db.prepare(QStringLiteral("SELECT sy_gr, frl_id FROM sy_systeme WHERE sy_id = :sy"));
    sys.bind(QStringLiteral(":sy"), sy_id).exec();
    if (!sys.next())
        return;
    const int fehlend = sys.toInt(0) - alanz, frl_id = sys.toInt(1);
    if (fehlend <= 0)
        return;
    Query q =
        m_db.prepare(QStringLiteral("SELECT fr_nr FROM sy_freilose WHERE frl_id = :frl ORDER BY fr_sort"));
    q.bind(QStringLiteral(":frl"), frl_id).exec();
    std::vector<int> positionen;
    while (static_cast<int>(positionen.size()) < fehlend && q.next())
        positionen.push_back(q.toInt(0));
    q.finish();
    Query setzen = m_db.prepare(
        QStringLiteral("UPDATE al_starterfeld SET amkd_id = :fl WHERE syf_id = :syf AND posnr = :pos"));
    for (int pos : positionen)
        setzen.bind(QStringLiteral(":fl"), kFreilos)
            .bind(kSyf, syf_id)
            .bind(QStringLiteral(":pos"), pos)
            .exec();
}

// Dependent rows go first, and the field row itself last.
void systemfeldEntfernen(Db& db, int syf_id) {
    for (const char* tabelle : {"sb_ergebnisse", "al_starterfeld", "sb_spielsteuerung", "al_systemfeld"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE syf_id = :syf").arg(QString::fromLatin1(tabelle)),
                {{kSyf, syf_id}});
}

// Creates positions von..bis inclusive with consecutive stf_id values; for example, 6..8 adds
// three rows. An empty range returns true without writing, and a failed key block returns false.
bool positionenAnlegen(Db& db, Prompt& prompt, int syf_id, int von, int bis) {
    if (bis < von)
        return true;
    const auto erster = schluesselBlock(db, prompt, QStringLiteral("al_starterfeld"),
                                        QStringLiteral("stf_id"), 99999, bis - von + 1);
    if (!erster)
        return false;
    BulkInserter ins(db, QStringLiteral("al_starterfeld"),
                     {QStringLiteral("stf_id"), QStringLiteral("syf_id"), QStringLiteral("posnr")});
    int stf = *erster;
    for (int p = von; p <= bis; ++p)
        ins.add(stf++, syf_id, p);
    ins.finish();
    return true;
}

} // namespace ralivo
