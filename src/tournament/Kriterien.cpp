/*
 * Manages the criteria of a tournament. Each criterion sits on a level from 1 to 6 that no other
 * criterion of the same tournament uses. stufeFrei holds that rule. freieStufen and
 * stufenZurAuswahl build the level picker from it. pruefen applies it again inside the write scope
 * of neu and aendern, just before writing.
 */
#include "tournament/Kriterien.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/Turniere.h"

namespace ralivo {

namespace {
const QString kKr = QStringLiteral(":kr");
constexpr int kStufen = 6;
} // namespace

std::vector<KriteriumZeile> Kriterien::liste(int t_id) {
    std::vector<KriteriumZeile> out;
    Query q = m_db.prepare(
        QStringLiteral("SELECT kr_id, kr_bez, stufe FROM kriterium WHERE t_id = :t ORDER BY stufe, kr_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toInt(2)});
    return out;
}

std::optional<KriteriumZeile> Kriterien::lesen(int kr_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT kr_id, kr_bez, stufe FROM kriterium WHERE kr_id = :kr"));
    q.bind(kKr, kr_id).exec();
    if (!q.next())
        return std::nullopt;
    return KriteriumZeile{q.toInt(0), q.toString(1), q.toInt(2)};
}

// kr_id is excluded from the count so an edited criterion may keep its own level; neu and
// freieStufen pass 0.
bool Kriterien::stufeFrei(int t_id, int stufe, int kr_id) {
    // A level outside 1 to 6 is never free, so pruefen reports it as no level chosen.
    if (stufe < 1 || stufe > kStufen)
        return false;
    return m_db.count(QStringLiteral(
                          "SELECT COUNT(*) FROM kriterium WHERE stufe = :s AND t_id = :t AND kr_id <> :kr"),
                      {{QStringLiteral(":s"), stufe}, {QStringLiteral(":t"), t_id}, {kKr, kr_id}}) == 0;
}

std::vector<int> Kriterien::freieStufen(int t_id) {
    std::vector<int> out;
    for (int s = 1; s <= kStufen; ++s)
        if (stufeFrei(t_id, s, 0))
            out.push_back(s);
    return out;
}

// The criterion's own level is appended after the free ones, so the list is not sorted; for
// example, free levels 2 and 5 with own level 3 give 2, 5, 3.
std::vector<int> Kriterien::stufenZurAuswahl(int kr_id) {
    const int t_id =
        m_db.scalar(QStringLiteral("SELECT t_id FROM kriterium WHERE kr_id = :kr"), {{kKr, kr_id}}).toInt();
    std::vector<int> out = freieStufen(t_id);
    if (const auto k = lesen(kr_id))
        out.push_back(k->stufe);
    return out;
}

bool Kriterien::pruefen(int t_id, int kr_id, const KriteriumDaten& d, Prompt& prompt) {
    if (!Utils::pruefeEingabe(d.kr_bez, QStringLiteral("Bezeichnung"), prompt))
        return false;
    // A level taken meanwhile by another workstation counts as none chosen.
    const bool frei = stufeFrei(t_id, d.stufe, kr_id);
    return Utils::pruefeEingabe(frei ? QString::number(d.stufe) : QString(), QStringLiteral("Stufe Gebiet"),
                                prompt);
}

bool Kriterien::neuMoeglich() {
    return TDM(m_db, m_prompt)
        .neuerSchluesselFrei(QStringLiteral("kriterium"), QStringLiteral("kr_id"), 99999);
}

std::optional<int> Kriterien::neu(int t_id, const KriteriumDaten& d) {
    WriteScope tx(m_db, m_prompt);
    if (!pruefen(t_id, 0, d, tx.prompt()))
        return std::nullopt;
    if (!Turniere(m_db, tx.prompt()).vorhanden(t_id)) {
        tx.prompt().warning(Turniere::nichtVorhanden(t_id));
        return std::nullopt;
    }
    const auto id = TDM(tx).neuerSchluessel(QStringLiteral("kriterium"), QStringLiteral("kr_id"), 99999);
    if (!id)
        return std::nullopt;
    // The new row gets the key allocated above together with the checked name and level, and is
    // committed only after every check passed.
    m_db.exec(QStringLiteral("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (:kr, :t, :bez, :s)"),
              {{kKr, *id},
               {QStringLiteral(":t"), t_id},
               {QStringLiteral(":bez"), Utils::feldText(d.kr_bez)},
               {QStringLiteral(":s"), d.stufe}});
    tx.commit();
    return id;
}

bool Kriterien::aendern(int kr_id, const KriteriumDaten& d) {
    WriteScope tx(m_db, m_prompt);
    // The tournament is looked up inside the write scope. An invalid value means the row is gone,
    // so the method warns and returns.
    const QVariant t_id =
        m_db.scalar(QStringLiteral("SELECT t_id FROM kriterium WHERE kr_id = :kr"), {{kKr, kr_id}});
    if (!t_id.isValid()) {
        tx.prompt().warning(Turniere::nichtMehrVorhanden());
        return false;
    }
    // Validation needs the row's own tournament and kr_id so that its current level stays allowed.
    if (!pruefen(t_id.toInt(), kr_id, d, tx.prompt()))
        return false;
    m_db.exec(
        QStringLiteral("UPDATE kriterium SET kr_bez = :bez, stufe = :s WHERE kr_id = :kr"),
        {{kKr, kr_id}, {QStringLiteral(":bez"), Utils::feldText(d.kr_bez)}, {QStringLiteral(":s"), d.stufe}});
    tx.commit();
    return true;
}

bool Kriterien::loeschen(int kr_id) {
    // lesen confirms that the row exists and supplies the name for the confirmation question.
    // Unlike classes and competitions, no dependent rows are checked before deleting.
    const auto k = lesen(kr_id);
    if (!k)
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Kriterium ") + k->kr_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    m_db.exec(QStringLiteral("DELETE FROM kriterium WHERE kr_id = :kr"), {{kKr, kr_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
