/*
 * Reads, checks, creates, changes and deletes tournament rows and decides which tournament menu
 * entries are enabled. neu and aendern run pruefen on a copy of the input, which may rewrite the
 * amounts, and bind the same six values through werte. Writes go through a WriteScope that is
 * committed only at the end, so an early return writes nothing. The simple delete removes only a
 * tournament without criteria, halls or classes, and checks that again inside the write.
 */
#include "tournament/Turniere.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

namespace ralivo {

namespace {
const QString kT = QStringLiteral(":t");

// Entry limits of the window; a longer text cannot be typed there.
Binds werte(const TurnierDaten& d) {
    // A negative v_id is stored as 0.
    return {{QStringLiteral(":bez"), Utils::feldText(d.tur_bez, 80)},
            {QStringLiteral(":stgmax"), Utils::feldText(d.stgmax, 8)},
            {QStringLiteral(":wkz"), Utils::feldText(d.wkz, 5)},
            {QStringLiteral(":ng"), Utils::feldText(d.ng, 8)},
            {QStringLiteral(":v"), qMax(0, d.v_id)},
            {QStringLiteral(":cl"), Utils::feldText(d.cl_tournament, 50)}};
}
} // namespace

QString Turniere::nichtVorhanden(int t_id) {
    return QStringLiteral("Das Turnier mit der Nummer %1 ist nicht vorhanden.").arg(t_id);
}

QString Turniere::nichtMehrVorhanden() {
    return QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
}

// nullopt when no row has this t_id.
std::optional<TurnierDaten> Turniere::lesen(int t_id) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT tur_bez, stgmax, wkz, ng, v_id, cl_tournament FROM turniere WHERE t_id = :t"));
    q.bind(kT, t_id).exec();
    if (!q.next())
        return std::nullopt;
    return TurnierDaten{q.toString(0), q.toString(1), q.toString(2),
                        q.toString(3), q.toInt(4),    q.toString(5)};
}

QString Turniere::name(int t_id) {
    return m_db.scalar(QStringLiteral("SELECT tur_bez FROM turniere WHERE t_id = :t"), {{kT, t_id}})
        .toString();
}

bool Turniere::vorhanden(int t_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM turniere WHERE t_id = :t"), {{kT, t_id}}) > 0;
}

// The checks stop at the first failure, so only one message shows: required fields first, then the
// amount format, which may rewrite stgmax and ng.
bool Turniere::pruefen(TurnierDaten& d) {
    return Utils::pruefeEingabe(d.tur_bez, QStringLiteral("Bezeichnung"), m_prompt) &&
           Utils::pruefeEingabe(d.stgmax, QStringLiteral("Max. Startgeld"), m_prompt) &&
           Utils::pruefeEingabe(d.wkz, QStringLiteral("Währung (EUR)"), m_prompt) &&
           Utils::pruefeEingabe(d.ng, QStringLiteral("Nachmeldegebühr"), m_prompt) &&
           Utils::pruefeBetrag(d.stgmax, QStringLiteral("Max. Startgeld"), m_prompt) &&
           Utils::pruefeBetrag(d.ng, QStringLiteral("Nachmeldegebühr"), m_prompt);
}

// Uses the same ceiling of 99999 as neu.
bool Turniere::neuMoeglich() {
    return TDM(m_db, m_prompt).neuerSchluesselFrei(QStringLiteral("turniere"), QStringLiteral("t_id"), 99999);
}

std::optional<int> Turniere::neu(const TurnierDaten& eingabe) {
    // Copied because pruefen may rewrite the amounts.
    TurnierDaten d = eingabe;
    if (!pruefen(d))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    const auto id = TDM(tx).neuerSchluessel(QStringLiteral("turniere"), QStringLiteral("t_id"), 99999);
    // No free key: returns with the scope uncommitted, so nothing is written.
    if (!id)
        return std::nullopt;
    Binds b = werte(d);
    b.emplace_back(kT, *id);
    // The tn_ columns start with fixed control defaults, e.g. tn_spieldauer 3600.
    m_db.exec(QStringLiteral(
                  "INSERT INTO turniere (t_id, tur_bez, stgmax, wkz, ng, v_id, cl_tournament, "
                  "tn_abtisch, tn_beginntisch, tn_srz, tn_spieldauer, tn_jobclear, tn_mkl, tn_steuerung) "
                  "VALUES (:t, :bez, :stgmax, :wkz, :ng, :v, :cl, 1, 1, 0, 3600, 30, 0, '')"),
              b);
    tx.commit();
    return id;
}

bool Turniere::aendern(int t_id, const TurnierDaten& eingabe) {
    TurnierDaten d = eingabe;
    if (!pruefen(d))
        return false;
    Binds b = werte(d);
    b.emplace_back(kT, t_id);
    WriteScope tx(m_db, m_prompt);
    Query q = m_db.prepare(QStringLiteral("UPDATE turniere SET tur_bez = :bez, stgmax = :stgmax, wkz = :wkz, "
                                          "ng = :ng, v_id = :v, cl_tournament = :cl WHERE t_id = :t"));
    q.bind(b).exec();
    // No row changed means the tournament is gone; the warning shows and nothing is committed.
    if (q.numRowsAffected() <= 0) {
        tx.prompt().warning(nichtVorhanden(t_id));
        return false;
    }
    tx.commit();
    return true;
}

bool Turniere::istLeer(int t_id) {
    const Binds b = {{kT, t_id}};
    // Stops at the first table that has rows of the tournament.
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM kriterium WHERE t_id = :t"), b) == 0 &&
           m_db.count(QStringLiteral("SELECT COUNT(*) FROM tk_turnierhallen WHERE t_id = :t"), b) == 0 &&
           m_db.count(QStringLiteral("SELECT COUNT(*) FROM klassen WHERE t_id = :t"), b) == 0;
}

// For t_id 0 or a missing tournament only the two create entries are on; delete is on only for an
// empty tournament.
TurnierMenuZustand Turniere::menuZustand(int t_id) {
    TurnierMenuZustand z;
    z.neu = true;
    z.neuClickTT = true;
    if (t_id > 0 && vorhanden(t_id)) {
        z.aendern = true;
        z.loeschen = istLeer(t_id);
        z.komplettLoeschen = true;
        z.exportieren = true;
    }
    return z;
}

// A tournament that is not empty returns false without a message.
bool Turniere::loeschen(int t_id) {
    const std::optional<TurnierDaten> d = lesen(t_id);
    if (!d) {
        m_prompt.warning(nichtVorhanden(t_id));
        return false;
    }
    // Only an empty tournament; everything else goes through the complete deletion.
    if (!istLeer(t_id))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Turnier ") + d->tur_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Another workstation may have added something while the question was open.
    if (!istLeer(t_id))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM turniere WHERE t_id = :t"), {{kT, t_id}});
    // No workstation keeps a deleted tournament as its current one.
    m_db.exec(QStringLiteral("UPDATE qz_user SET aktturnier = 0 WHERE aktturnier = :t"), {{kT, t_id}});
    tx.commit();
    return true;
}

// Sorted by the dialect's name ordering, with v_id deciding ties; the left join keeps clubs
// without a region, which get their name alone as the label.
std::vector<VereinEintrag> Turniere::vereine() {
    std::vector<VereinEintrag> out;
    Query q = m_db.prepare(QStringLiteral("SELECT v.v_id, v.verein, g.gebiet FROM verein v "
                                          "LEFT JOIN gebiet g ON g.g_id = v.g_id ORDER BY %1, v.v_id")
                               .arg(m_db.dialect().orderByName(QStringLiteral("v.verein"))));
    q.exec();
    while (q.next()) {
        const QString gebiet = q.toString(2).trimmed();
        QString vav = q.toString(1).trimmed();
        if (!gebiet.isEmpty())
            vav += QStringLiteral(" - ") + gebiet;
        out.push_back({q.toInt(0), vav});
    }
    return out;
}

} // namespace ralivo
