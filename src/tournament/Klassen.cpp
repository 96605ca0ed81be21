/*
 * Stores and edits the classes of a tournament in table klassen. Each class may be tied to a
 * handicap tournament through vg_id, where 0 means none. lesen and name read a row. neu and
 * aendern first validate through pruefen inside a WriteScope, then insert or update and commit.
 * loeschen refuses a class that competitions still point to, asks for confirmation, and checks
 * again inside the write scope. neuMoeglich asks TDM whether a key up to 99999 is still free, and
 * vorgabeturniere supplies the handicap tournament picker.
 */
#include "tournament/Klassen.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/Turniere.h"

namespace ralivo {

namespace {
const QString kKl = QStringLiteral(":kl");

// Stores a handicap tournament only while the checkbox is on; for example, vorgabe false with
// vg_id 7 writes 0.
int vorgabeId(const KlasseDaten& d) {
    return d.vorgabe ? d.vg_id : 0;
}
} // namespace

std::optional<KlasseDaten> Klassen::lesen(int kl_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT kl_bez, vg_id FROM klassen WHERE kl_id = :kl"));
    q.bind(kKl, kl_id).exec();
    if (!q.next())
        return std::nullopt;
    // Any vg_id below 1 reads as "no handicap tournament", with vorgabe false and vg_id 0, so
    // writing the data back unchanged stores 0.
    const int vg = q.toInt(1);
    return KlasseDaten{q.toString(0), vg >= 1, vg >= 1 ? vg : 0};
}

QString Klassen::name(int kl_id) {
    return m_db.scalar(QStringLiteral("SELECT kl_bez FROM klassen WHERE kl_id = :kl"), {{kKl, kl_id}})
        .toString();
}

bool Klassen::pruefen(const KlasseDaten& d, Prompt& prompt) {
    if (!Utils::pruefeEingabe(d.kl_bez, QStringLiteral("Bezeichnung"), prompt))
        return false;
    if (!d.vorgabe)
        return true;
    // The chosen handicap tournament must exist in vg_turnier; ids of 0 or less skip the query. If
    // it does not exist, an empty text is passed, so pruefeEingabe reports the field exactly as if
    // nothing had been chosen.
    const bool gibtEs =
        d.vg_id > 0 && m_db.count(QStringLiteral("SELECT COUNT(*) FROM vg_turnier WHERE vg_id = :vg"),
                                  {{QStringLiteral(":vg"), d.vg_id}}) > 0;
    return Utils::pruefeEingabe(gibtEs ? QString::number(d.vg_id) : QString(),
                                QStringLiteral("Vorgabeturnier"), prompt);
}

bool Klassen::neuMoeglich() {
    return TDM(m_db, m_prompt).neuerSchluesselFrei(QStringLiteral("klassen"), QStringLiteral("kl_id"), 99999);
}

std::optional<int> Klassen::neu(int t_id, const KlasseDaten& d) {
    // Validation, the tournament check, key allocation and the insert all run under this one
    // scope, and commit is reached only after every step succeeded.
    WriteScope tx(m_db, m_prompt);
    if (!pruefen(d, tx.prompt()))
        return std::nullopt;
    if (!Turniere(m_db, tx.prompt()).vorhanden(t_id)) {
        tx.prompt().warning(Turniere::nichtVorhanden(t_id));
        return std::nullopt;
    }
    // nullopt means TDM found no free key up to 99999; the method returns without writing
    // anything.
    const auto id = TDM(tx).neuerSchluessel(QStringLiteral("klassen"), QStringLiteral("kl_id"), 99999);
    if (!id)
        return std::nullopt;
    // The stored name goes through feldText with a limit of 80 characters, and vg_id through
    // vorgabeId.
    m_db.exec(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez, vg_id) VALUES (:kl, :t, :bez, :vg)"),
              {{kKl, *id},
               {QStringLiteral(":t"), t_id},
               {QStringLiteral(":bez"), Utils::feldText(d.kl_bez, 80)},
               {QStringLiteral(":vg"), vorgabeId(d)}});
    tx.commit();
    return id;
}

bool Klassen::aendern(int kl_id, const KlasseDaten& d) {
    WriteScope tx(m_db, m_prompt);
    if (!pruefen(d, tx.prompt()))
        return false;
    Query q = m_db.prepare(QStringLiteral("UPDATE klassen SET kl_bez = :bez, vg_id = :vg WHERE kl_id = :kl"));
    q.bind({{kKl, kl_id},
            {QStringLiteral(":bez"), Utils::feldText(d.kl_bez, 80)},
            {QStringLiteral(":vg"), vorgabeId(d)}})
        .exec();
    // No affected row means the class was deleted meanwhile; the method warns and returns without
    // commit.
    if (q.numRowsAffected() <= 0) {
        tx.prompt().warning(Turniere::nichtMehrVorhanden());
        return false;
    }
    tx.commit();
    return true;
}

bool Klassen::loeschen(int kl_id) {
    // lesen both confirms that the row exists and supplies the name used in the confirmation
    // question.
    const std::optional<KlasseDaten> d = lesen(kl_id);
    if (!d)
        return false;
    auto hatKonkurrenzen = [this, kl_id] {
        return m_db.count(QStringLiteral("SELECT COUNT(*) FROM konkurrenz WHERE kl_id = :kl"),
                          {{kKl, kl_id}}) > 0;
    };
    // Checked before asking, so no question appears for a class that cannot be deleted; the
    // refusal is silent.
    if (hatKonkurrenzen())
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Turnierklasse ") + d->kl_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Another workstation may have added a competition while the question was open.
    if (hatKonkurrenzen())
        return false;
    m_db.exec(QStringLiteral("DELETE FROM klassen WHERE kl_id = :kl"), {{kKl, kl_id}});
    tx.commit();
    return true;
}

std::vector<VorgabeturnierEintrag> Klassen::vorgabeturniere() {
    std::vector<VorgabeturnierEintrag> out;
    // Sorted by the dialect's name ordering of vg_bez, then by vg_id, so equal names still come
    // out in a fixed order.
    Query q = m_db.prepare(QStringLiteral("SELECT vg_id, vg_bez FROM vg_turnier ORDER BY %1, vg_id")
                               .arg(m_db.dialect().orderByName(QStringLiteral("vg_bez"))));
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1)});
    return out;
}

} // namespace ralivo
