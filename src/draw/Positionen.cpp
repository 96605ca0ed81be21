/*
 * Manual edits of a draw's start positions: listing them, placing, removing and swapping
 * participants, clearing groups or the whole draw, byes, locks, out-of-competition and the
 * knockout marker. Most operations load the draw through draw() and the target through position(),
 * which warn through the given Prompt and return empty on refusal. Operations that write more than
 * once or ask a question run their check twice: first on m_prompt before the question, then again
 * inside a WriteScope with its prompt, so the write acts on what the transaction sees. Locking
 * also rewrites match statuses and recomputes fstat through statusSetzen.
 */
#include "draw/Positionen.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"
#include "draw/FStat.h"
#include "draw/Platzierung.h"

#include <set>

namespace ralivo {

namespace {
// Bind names shared by the queries below, so each statement and its bindings use the same
// spelling.
const QString kAl = QStringLiteral(":al");
const QString kSyf = QStringLiteral(":syf");
const QString kPos = QStringLiteral(":p");

// Refusal text shared by zuordnen and koAuswahl when the participant is unknown, already placed or
// not eligible.
QString nichtInListe(int amkd_id) {
    return QStringLiteral("Teilnehmer steht nicht in der Liste der nicht gesetzten Teilnehmer: %1")
        .arg(amkd_id);
}

// Writes amkd_id into the one position keyed by syf_id and posnr; callers pass 0 to free it,
// kFreilos for a bye, or a participant id.
void amkdSetzen(Db& db, const DrawPosition& p, int amkd_id) {
    db.exec(QStringLiteral("UPDATE al_starterfeld SET amkd_id = :a WHERE syf_id = :syf AND posnr = :p"),
            {{QStringLiteral(":a"), amkd_id}, {kSyf, p.syf_id}, {kPos, p.posnr}});
}
} // namespace

// Returns an empty list when the draw cannot be read, without a warning.
std::vector<AuslosungsZeile> Positionen::liste(int al_id) {
    std::vector<AuslosungsZeile> out;
    const auto s = drawLesen(m_db, al_id);
    if (!s)
        return out;
    for (const DrawPosition& p : s->positionen) {
        AuslosungsZeile z{p.syf_id, p.grnr, p.posnr, p.amkd_id, p.sperre, p.auswahl, {}, {}, {}};
        // Ids at or above kFreilos show as a bye; an id with no participant (a free position, 0)
        // leaves name, club and rating empty.
        if (p.amkd_id >= kFreilos) {
            z.teilnehmer = freilosText();
        } else if (const DrawTeilnehmer* t = s->person(p.amkd_id)) {
            z.teilnehmer = t->name;
            // The club column holds numeric ids; for a pair draw with a complete pair both are
            // shown, e.g. v_id1 12 and v_id2 40 give "12/40".
            z.verein = QString::number(t->v_id1);
            if (!s->einzel && t->vollstaendig)
                z.verein += QLatin1Char('/') + QString::number(t->v_id2);
            z.wertung = t->qttr;
        }
        out.push_back(z);
    }
    return out;
}

PositionsKnoepfe Positionen::knoepfe(int sperre, bool nachRueckgaengig) {
    // Order is sperren, entsperren, ausserKonkurrenz, inKonkurrenz, entfernen. Example sperre 2:
    // lock offered, unlock not, out-of-competition not, back-in offered; entfernen is false only
    // right after an undo.
    return {sperre != 1, sperre == 1, sperre != 2, sperre == 2, !nachRueckgaengig};
}

bool Positionen::gruppeInKoMoeglich(int al_id, int amkd_id) {
    // Counts positions with auswahl 1 in the field of the draw named by altyp that also holds the
    // participant; only a knockout draw (sy_typ 2) with altyp > 0 can match.
    return m_db.count(
               QStringLiteral(
                   "SELECT COUNT(*) FROM al_conf a JOIN al_systemfeld g ON g.al_id = a.altyp JOIN "
                   "al_starterfeld s ON s.syf_id = g.syf_id WHERE a.al_id = :al AND a.sy_typ = 2 AND "
                   "a.altyp > 0 AND s.auswahl = 1 AND g.syf_id IN (SELECT x.syf_id FROM al_starterfeld x "
                   "JOIN al_systemfeld y ON y.syf_id = x.syf_id WHERE y.al_id = a.altyp AND x.amkd_id = :k)"),
               {{kAl, al_id}, {QStringLiteral(":k"), amkd_id}}) > 0;
}

std::optional<DrawStand> Positionen::draw(Prompt& p, int al_id, int arten, bool aktivErlaubt) {
    auto s = drawLesen(m_db, al_id);
    if (!s) {
        p.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return std::nullopt;
    }
    // sy_typ 1 maps to Rg, 2 to Ko, every other value to Ch; arten is a bitmask of the allowed
    // kinds.
    const int art = s->sy_typ == 1 ? Rg : s->sy_typ == 2 ? Ko : Ch;
    // The refusal text is picked by the exact mask: Rg, Ko, Rg|Ko, and any other mask gets the
    // Rg/Ch text.
    if (!(arten & art)) {
        p.warning(arten == Rg          ? DrawMeldung::nurRg()
                  : arten == Ko        ? DrawMeldung::nurKo()
                  : arten == (Rg | Ko) ? DrawMeldung::nurRgKo()
                                       : DrawMeldung::nurRgCh());
        return std::nullopt;
    }
    if (s->felder.empty()) {
        p.warning(DrawMeldung::keinFeld());
        return std::nullopt;
    }
    // A released draw (al_freigabe 1) is refused unless the caller allows active draws.
    if (!aktivErlaubt && s->al_freigabe == 1) {
        p.warning(DrawMeldung::aktiv());
        return std::nullopt;
    }
    return s;
}

// Linear search on grnr and posnr; the returned pointer points into s.positionen and is valid only
// while s lives.
const DrawPosition* Positionen::position(Prompt& p, const DrawStand& s, int grnr, int posnr) {
    for (const DrawPosition& x : s.positionen)
        if (x.grnr == grnr && x.posnr == posnr)
            return &x;
    p.warning(QStringLiteral("Startfeld nicht vorhanden: Gruppe %1, Position %2").arg(grnr).arg(posnr));
    return nullptr;
}

bool Positionen::zuordnen(int al_id, int grnr, int posnr, int amkd_id) {
    // The participant must belong to the draw and stand on no position yet; when al_anw is 1 they
    // must also be marked anwesend.
    auto pruefen = [&](Prompt& p) -> std::optional<DrawPosition> {
        const auto s = draw(p, al_id, Rg | Ko | Ch, true);
        if (!s)
            return std::nullopt;
        const DrawPosition* pos = position(p, *s, grnr, posnr);
        if (!pos)
            return std::nullopt;
        const DrawTeilnehmer* t = s->person(amkd_id);
        bool platziert = false;
        for (const DrawPosition& x : s->positionen)
            platziert = platziert || x.amkd_id == amkd_id;
        if (!t || platziert || (s->al_anw == 1 && !t->anwesend)) {
            p.warning(nichtInListe(amkd_id));
            return std::nullopt;
        }
        // Overwriting a placed participant of an active draw would hand his results on.
        if (s->al_freigabe == 1 && pos->amkd_id != 0) {
            p.warning(
                QStringLiteral("Die Auslosung ist aktiv, es kann nur ein freies Startfeld besetzt werden!"));
            return std::nullopt;
        }
        // Returned by value because the pointer refers into the local draw s, which ends with the
        // lambda.
        return *pos;
    };
    // The first pass refuses before any transaction is opened; the second pass repeats every check
    // under the transaction, since the state may have changed.
    if (!pruefen(m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    const auto pos = pruefen(tx.prompt());
    if (!pos)
        return false;
    amkdSetzen(m_db, *pos, amkd_id);
    tx.commit();
    return true;
}

bool Positionen::entfernen(int al_id, int grnr, int posnr) {
    // Active draws are refused, and the single update runs without a WriteScope.
    const auto s = draw(m_prompt, al_id, Rg | Ko | Ch, false);
    const DrawPosition* pos = s ? position(m_prompt, *s, grnr, posnr) : nullptr;
    if (!pos)
        return false;
    amkdSetzen(m_db, *pos, 0);
    return true;
}

std::optional<QString> Positionen::tauschAnzeige(int al_id, int grnr, int posnr) {
    const auto s = draw(m_prompt, al_id, Rg | Ko | Ch, false);
    const DrawPosition* pos = s ? position(m_prompt, *s, grnr, posnr) : nullptr;
    if (!pos)
        return std::nullopt;
    const DrawTeilnehmer* t = s->person(pos->amkd_id);
    // A bye shows the bye text, a free position an empty name; e.g. group 2 with a bye gives "Gr.
    // 2 -------Freilos-------".
    const QString name = pos->amkd_id >= kFreilos ? freilosText() : t ? t->name : QString();
    return QStringLiteral("Gr. %1 ").arg(grnr) + name;
}

bool Positionen::tauschen(int al_id, int grnr, int posnr, int grnr2, int posnr2) {
    auto pruefen = [&](Prompt& p) -> std::optional<std::pair<DrawPosition, DrawPosition>> {
        const auto s = draw(p, al_id, Rg | Ko | Ch, false);
        const DrawPosition* a = s ? position(p, *s, grnr, posnr) : nullptr;
        // The second position is looked up only when the first exists, so at most one warning is
        // shown.
        const DrawPosition* b = a ? position(p, *s, grnr2, posnr2) : nullptr;
        if (!b)
            return std::nullopt;
        return std::pair{*a, *b};
    };
    if (!pruefen(m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    const auto ab = pruefen(tx.prompt());
    if (!ab)
        return false;
    // Both updates use the ids copied before either write, so no temporary is needed; sperre and
    // auswahl stay with their positions.
    amkdSetzen(m_db, ab->first, ab->second.amkd_id);
    amkdSetzen(m_db, ab->second, ab->first.amkd_id);
    tx.commit();
    return true;
}

bool Positionen::gruppeLeeren(int al_id, int grnr) {
    auto pruefen = [&](Prompt& p) -> std::optional<int> {
        // Only round robin and Swiss draws, and not while active; the group number is resolved to
        // its field's syf_id.
        const auto s = draw(p, al_id, Rg | Ch, false);
        if (!s)
            return std::nullopt;
        for (const DrawFeld& f : s->felder)
            if (f.grnr == grnr)
                return f.syf_id;
        p.warning(Meldung::nichtVorhanden(QStringLiteral("Gruppe"), grnr));
        return std::nullopt;
    };
    if (!pruefen(m_prompt) ||
        !m_prompt.yesNo(
            QStringLiteral("Sollen alle Spieler der Gruppe %1 in Auslosung gelöscht werden ?").arg(grnr)))
        return false;
    WriteScope tx(m_db, m_prompt);
    const auto syf = pruefen(tx.prompt());
    if (!syf)
        return false;
    // Frees every position of the field and also clears its lock; auswahl is kept.
    m_db.exec(QStringLiteral("UPDATE al_starterfeld SET amkd_id = 0, sperre = 0 WHERE syf_id = :syf"),
              {{kSyf, *syf}});
    tx.commit();
    return true;
}

bool Positionen::alleLeeren(int al_id) {
    if (!draw(m_prompt, al_id, Rg | Ko | Ch, false) ||
        !m_prompt.yesNo(QStringLiteral("Sollen alle Spieler in Auslosung gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (!draw(tx.prompt(), al_id, Rg | Ko | Ch, false))
        return false;
    // Covers every field of the draw, but only ids strictly between 0 and 111111; positions
    // holding 0 or a larger id keep their value.
    m_db.exec(
        QStringLiteral("UPDATE al_starterfeld SET amkd_id = 0, sperre = 0 WHERE amkd_id > 0 AND amkd_id < "
                       "111111 AND syf_id IN (SELECT syf_id FROM al_systemfeld WHERE al_id = :al)"),
        {{kAl, al_id}});
    tx.commit();
    return true;
}

bool Positionen::freilos(int al_id, int grnr, int posnr, bool setzen) {
    // Only knockout draws that are not active; clearing writes 0 whether or not a bye stood there.
    const auto s = draw(m_prompt, al_id, Ko, false);
    const DrawPosition* pos = s ? position(m_prompt, *s, grnr, posnr) : nullptr;
    if (!pos)
        return false;
    amkdSetzen(m_db, *pos, setzen ? kFreilos : 0);
    return true;
}

bool Positionen::imEinsatz(const DrawPosition& pos) {
    // Matches name players by position number (sp1/sp2 = posnr), not by participant id, so the
    // field and posnr identify the player's matches.
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse WHERE syf_id = :syf AND (sp1 = :p OR "
                              "sp2 = :p) AND status IN (2, 3, 22, 33)"),
               {{kSyf, pos.syf_id}, {kPos, pos.posnr}}) > 0;
}

namespace {
// The position for a lock change: a participant stands there and the lock state fits.
struct SperrPruefung {
    // Empty pos means the check refused; name is used for the yes/no question.
    std::optional<DrawPosition> pos;
    QString name;
};
} // namespace

bool Positionen::sperren(int al_id, int grnr, int posnr, bool sperren) {
    const QString imEinsatzText =
        QStringLiteral("Die Spieler\\in kann nicht gesperrt werden, da noch aktiv im Einsatz!");
    auto pruefen = [&](Prompt& p) -> SperrPruefung {
        const auto s = draw(p, al_id, Rg | Ch, true);
        const DrawPosition* pos = s ? position(p, *s, grnr, posnr) : nullptr;
        if (!pos)
            return {};
        const DrawTeilnehmer* t = s->person(pos->amkd_id);
        if (!t) {
            p.warning(QStringLiteral("Auf dem Startfeld steht kein Spieler!"));
            return {};
        }
        // Locking needs sperre other than 1, unlocking needs sperre exactly 1, so an
        // out-of-competition position (2) cannot be unlocked here.
        if (sperren ? pos->sperre == 1 : pos->sperre != 1) {
            p.warning(sperren ? QStringLiteral("Der Spieler ist bereits gesperrt!")
                              : QStringLiteral("Der Spieler ist nicht gesperrt!"));
            return {};
        }
        // Only locking is blocked by running matches; unlocking is always allowed once the state
        // fits.
        if (sperren && imEinsatz(*pos)) {
            p.warning(imEinsatzText);
            return {};
        }
        return {*pos, t->name};
    };
    const SperrPruefung vorab = pruefen(m_prompt);
    if (!vorab.pos || !m_prompt.yesNo(QStringLiteral("Soll Spieler ") + vorab.name +
                                      (sperren ? QStringLiteral(" gesperrt werden ?")
                                               : QStringLiteral(" wieder aktiviert werden ?"))))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Match statuses change: the same lock as every other change of game operation.
    m_db.dialect().lockGameOperation(m_db);
    const SperrPruefung jetzt = pruefen(tx.prompt());
    if (!jetzt.pos)
        return false;
    // The draw is read again inside the transaction so statusSetzen maps match sides to the
    // participants standing there now.
    statusSetzen(*drawLesen(m_db, al_id), *jetzt.pos, sperren);
    tx.commit();
    return true;
}

// Rewrites the statuses of the position's matches, stores the lock on the position and recomputes
// fstat for every player touched.
void Positionen::statusSetzen(const DrawStand& s, const DrawPosition& pos, bool sperren) {
    struct Spiel {
        int erg_id, sp1, sp2;
    };
    std::vector<Spiel> spiele;
    Query q = m_db.prepare(QStringLiteral("SELECT erg_id, sp1, sp2, status, sg, sv FROM sb_ergebnisse WHERE "
                                          "syf_id = :syf AND (sp1 = :p OR sp2 = :p) ORDER BY erg_id"));
    q.bind(kSyf, pos.syf_id).bind(kPos, pos.posnr).exec();
    Query setzen = m_db.prepare(QStringLiteral("UPDATE sb_ergebnisse SET status = :st WHERE erg_id = :e"));
    std::vector<std::pair<int, int>> neu; // erg_id, status
    while (q.next()) {
        const int status = q.toInt(3);
        // Locking moves every match not in status 1 to 5. Unlocking moves status 5 back to 4 when
        // sg or sv is above 0, else to 0; e.g. status 5 with sg 2, sv 0 becomes 4. Other rows are
        // neither changed nor collected.
        if (sperren && status != 1)
            neu.emplace_back(q.toInt(0), 5);
        else if (!sperren && status == 5)
            neu.emplace_back(q.toInt(0), q.toInt(4) > 0 || q.toInt(5) > 0 ? 4 : 0);
        else
            continue;
        spiele.push_back({q.toInt(0), q.toInt(1), q.toInt(2)});
    }
    // The reading query is finished before the updates on the same table run.
    q.finish();
    for (const auto& [erg, status] : neu)
        setzen.bind(QStringLiteral(":st"), status).bind(QStringLiteral(":e"), erg).exec();
    m_db.exec(QStringLiteral("UPDATE al_starterfeld SET sperre = :s WHERE syf_id = :syf AND posnr = :p"),
              {{QStringLiteral(":s"), sperren ? 1 : 0}, {kSyf, pos.syf_id}, {kPos, pos.posnr}});
    // The players of every changed match, each recomputed once.
    std::set<int> spieler;
    // Each match side is a posnr in the same field; it is mapped back to the participant to
    // collect both registration ids.
    for (const Spiel& sp : spiele)
        for (int seite : {sp.sp1, sp.sp2})
            for (const DrawPosition& x : s.positionen)
                if (x.syf_id == pos.syf_id && x.posnr == seite)
                    if (const DrawTeilnehmer* t = s.person(x.amkd_id)) {
                        spieler.insert(t->am_id1);
                        spieler.insert(t->am_id2);
                    }
    // The set keeps each id once; ids of 0 or less are skipped.
    for (int am : spieler)
        if (am > 0)
            FStat_setzen(m_db, s.kn_id, am);
}

bool Positionen::ausserKonkurrenz(int al_id, int grnr, int posnr, bool ausser) {
    auto pruefen = [&](Prompt& p) -> SperrPruefung {
        // Only round robin draws; unlike locking, no match status or fstat is touched.
        const auto s = draw(p, al_id, Rg, true);
        const DrawPosition* pos = s ? position(p, *s, grnr, posnr) : nullptr;
        if (!pos)
            return {};
        const DrawTeilnehmer* t = s->person(pos->amkd_id);
        if (!t) {
            p.warning(QStringLiteral("Auf dem Startfeld steht kein Spieler!"));
            return {};
        }
        // Setting needs sperre 0 and bringing back needs sperre 2, so a locked position (1) can do
        // neither.
        if (ausser ? pos->sperre != 0 : pos->sperre != 2) {
            p.warning(ausser ? QStringLiteral("Der Spieler ist nicht in Konkurrenz!")
                             : QStringLiteral("Der Spieler ist nicht außer Konkurrenz!"));
            return {};
        }
        if (ausser && imEinsatz(*pos)) {
            p.warning(QStringLiteral(
                "Die Spieler\\in kann nicht in außer Konkurrenz gesetzt werden, da noch aktiv im Einsatz!"));
            return {};
        }
        return {*pos, t->name};
    };
    const SperrPruefung vorab = pruefen(m_prompt);
    if (!vorab.pos || !m_prompt.yesNo(QStringLiteral("Soll Spieler ") + vorab.name +
                                      (ausser ? QStringLiteral(" außer Konkurrenz gesetzt werden ?")
                                              : QStringLiteral(" wieder aktiviert werden ?"))))
        return false;
    WriteScope tx(m_db, m_prompt);
    m_db.dialect().lockGameOperation(m_db);
    const SperrPruefung jetzt = pruefen(tx.prompt());
    if (!jetzt.pos)
        return false;
    m_db.exec(QStringLiteral("UPDATE al_starterfeld SET sperre = :s WHERE syf_id = :syf AND posnr = :p"),
              {{QStringLiteral(":s"), ausser ? 2 : 0}, {kSyf, jetzt.pos->syf_id}, {kPos, jetzt.pos->posnr}});
    tx.commit();
    return true;
}

bool Positionen::koAuswahl(int al_id, int amkd_id, bool setzen) {
    // Knockout draws only, active ones included, and only when they depend on another draw (altyp
    // > 0).
    const auto s = draw(m_prompt, al_id, Ko, true);
    if (!s)
        return false;
    if (s->altyp <= 0) {
        m_prompt.warning(QStringLiteral("Die Auslosung hängt von keiner anderen Auslosung ab!"));
        return false;
    }
    const DrawTeilnehmer* t = s->person(amkd_id);
    bool platziert = false;
    for (const DrawPosition& x : s->positionen)
        platziert = platziert || x.amkd_id == amkd_id;
    // The participant must be in this draw, not placed in it, and have inG set.
    if (!t || platziert || !t->inG) {
        m_prompt.warning(nichtInListe(amkd_id));
        return false;
    }
    // Sets the marker on every position of this participant in all fields of the draw named by
    // altyp, not in this draw.
    m_db.exec(
        QStringLiteral("UPDATE al_starterfeld SET auswahl = :m WHERE amkd_id = :a AND syf_id IN (SELECT "
                       "syf_id FROM al_systemfeld WHERE al_id = :al)"),
        {{QStringLiteral(":m"), setzen ? 1 : 0}, {QStringLiteral(":a"), amkd_id}, {kAl, s->altyp}});
    return true;
}

} // namespace ralivo
