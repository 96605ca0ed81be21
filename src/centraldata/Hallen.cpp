/*
 * Reads and changes sports halls and their setups. Every change first normalizes the input with
 * gespeichert, then opens a write scope and checks existence and fields inside it. This way the
 * check sees the stored form and anything another workstation wrote meanwhile. New keys come from
 * max_ID_table under kDecke. Deletes look for dependent rows once before asking the user and once
 * more inside the write scope.
 */
#include "centraldata/Hallen.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>
#include <tuple>

namespace ralivo {

namespace {
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
const QString kHatAufbauten =
    QStringLiteral("Halle kann nicht gelöscht werden, da diese noch Tischaufbauten besitzt");
const QString kHatTische =
    QStringLiteral("Hallenaufbau kann nicht gelöscht werden, da diese noch Tische aufgebaut sind");
const QString kBeiTurnieren =
    QStringLiteral("Hallenaufbau kann nicht gelöscht werden, da dieser noch bei Turnieren verwendet wird");

// halleAus reads these columns by position, so the two must change together. The LEFT JOIN keeps
// halls whose address row is missing.
const QString kHallenSpalten = QStringLiteral(
    "SELECT h.ha_id, h.ha_lokal1, h.ha_lokal2, h.n_id, n.name, n.vorname, n.strasse, n.plz, n.ort, n.telpr, "
    "n.handy FROM zd_halle h LEFT JOIN name n ON n.n_id = h.n_id ");

HalleZeile halleAus(Query& q) {
    HalleZeile z;
    z.ha_id = q.toInt(0);
    z.ha_lokal1 = q.toString(1);
    z.ha_lokal2 = q.toString(2);
    z.n_id = q.toInt(3);
    z.name = q.toString(4);
    z.vorname = q.toString(5);
    z.strasse = q.toString(6);
    z.plz = q.toString(7);
    z.ort = q.toString(8);
    z.telpr = q.toString(9);
    z.handy = q.toString(10);
    return z;
}

// The seventh column counts the tables placed in the setup. aufbauAus reads the columns by
// position.
const QString kAufbauSpalten =
    QStringLiteral("SELECT a.hab_id, a.ha_id, a.hab_bez, a.ha_x, a.ha_y, a.ha_url, "
                   "(SELECT COUNT(*) FROM zd_tische t WHERE t.hab_id = a.hab_id) FROM zd_hallenaufbau a ");

AufbauZeile aufbauAus(Query& q) {
    // The brace list relies on the member order of AufbauZeile.
    return {q.toInt(0), q.toInt(1), q.toString(2), q.toInt(3), q.toInt(4), q.toString(5), q.toInt(6)};
}

HalleDaten gespeichert(const HalleDaten& w) {
    // Normalizes the text fields, so the checks and the stored row see the same values.
    return {w.n_id, Utils::feldText(w.ha_lokal1), Utils::feldText(w.ha_lokal2)};
}

AufbauDaten gespeichert(const AufbauDaten& w) {
    return {Utils::feldText(w.hab_bez), w.ha_x, w.ha_y, Utils::feldText(w.ha_url)};
}
} // namespace

QString HalleZeile::ansprechpartner() const {
    // "Müller" and "Anna" give "Müller, Anna".
    return name + QStringLiteral(", ") + vorname;
}

bool Hallen::pruefeLaenge(const QString& text, const QString& feldname, int n, Prompt& prompt) {
    if (text.size() <= n)
        return true;
    prompt.warning(QStringLiteral("Die Eingabe im Feld ") + feldname + QStringLiteral(" darf höchstens ") +
                   QString::number(n) + QStringLiteral(" Zeichen lang sein!"));
    return false;
}

std::vector<HalleZeile> Hallen::liste(bool nachSchluessel) {
    const Dialect& d = m_db.dialect();
    // Orders by postcode, town, then hall name. COALESCE covers halls whose joined address is
    // missing, and ha_id keeps equal rows in a fixed order.
    const QString ordnung =
        nachSchluessel ? QStringLiteral("h.ha_id")
                       : d.orderByName(QStringLiteral("COALESCE(n.plz, '')")) + QStringLiteral(", ") +
                             d.orderByName(QStringLiteral("COALESCE(n.ort, '')")) + QStringLiteral(", ") +
                             d.orderByName(QStringLiteral("h.ha_lokal1")) + QStringLiteral(", h.ha_id");
    Query q = m_db.prepare(kHallenSpalten + QStringLiteral("ORDER BY ") + ordnung);
    q.exec();
    std::vector<HalleZeile> out;
    while (q.next())
        out.push_back(halleAus(q));
    return out;
}

std::optional<HalleZeile> Hallen::lesen(int ha_id) {
    Query q = m_db.prepare(kHallenSpalten + QStringLiteral("WHERE h.ha_id = :h"));
    q.bind(QStringLiteral(":h"), ha_id).exec();
    if (!q.next())
        return std::nullopt;
    return halleAus(q);
}

std::vector<AnschriftEintrag> Hallen::anschriften() {
    const Dialect& d = m_db.dialect();
    Query q =
        m_db.prepare(QStringLiteral("SELECT n_id, name, vorname, strasse, plz, ort FROM name ORDER BY ") +
                     d.orderByName(QStringLiteral("name")) + QStringLiteral(", ") +
                     d.orderByName(QStringLiteral("vorname")) + QStringLiteral(", n_id"));
    q.exec();
    std::vector<AnschriftEintrag> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1) + QStringLiteral(", ") + q.toString(2) +
                                       QStringLiteral(" - ") + q.toString(3) + QStringLiteral(", ") +
                                       q.toString(4) + QLatin1Char(' ') + q.toString(5)});
    return out;
}

bool Hallen::pruefeHalle(const HalleDaten& w, Prompt& prompt) {
    if (!Utils::pruefeEingabe(w.ha_lokal1, QStringLiteral("Bezeichnung Sporthalle"), prompt))
        return false;
    // The address must be set and its row must still exist; a key of 0 or less counts as unset.
    const bool anschriftDa =
        w.n_id > 0 && m_db.count(QStringLiteral("SELECT COUNT(*) FROM name WHERE n_id = :n"),
                                 {{QStringLiteral(":n"), w.n_id}}) > 0;
    // A placeholder text stands for an existing address, so the required-field check reports
    // "Anschrift" when the address is missing.
    if (!Utils::pruefeEingabe(anschriftDa ? QStringLiteral("x") : QString(), QStringLiteral("Anschrift"),
                              prompt))
        return false;
    // Both names share the length limit, and the first failure stops the check with its message.
    return pruefeLaenge(w.ha_lokal1, QStringLiteral("Bezeichnung Sporthalle"), kLaenge, prompt) &&
           pruefeLaenge(w.ha_lokal2, QStringLiteral("weitere Bezeichnung"), kLaenge, prompt);
}

std::optional<int> Hallen::neu(const HalleDaten& eingabe) {
    const HalleDaten w = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    // Checked inside: the address may go while the editor is open.
    if (!pruefeHalle(w, tx.prompt()))
        return std::nullopt;
    const std::optional<int> ha_id =
        TDM(tx).max_ID_table(QStringLiteral("zd_halle"), QStringLiteral("ha_id"), kDecke);
    if (!ha_id)
        return std::nullopt;
    m_db.exec(
        QStringLiteral("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (:h, :n, :l1, :l2)"),
        {{QStringLiteral(":h"), *ha_id},
         {QStringLiteral(":n"), w.n_id},
         {QStringLiteral(":l1"), sqlText(w.ha_lokal1)},
         {QStringLiteral(":l2"), sqlText(w.ha_lokal2)}});
    tx.commit();
    return ha_id;
}

bool Hallen::aendern(int ha_id, const HalleDaten& eingabe) {
    const HalleDaten w = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    // Reread inside the write scope, so a hall deleted meanwhile is reported instead of updated.
    if (!lesen(ha_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    if (!pruefeHalle(w, tx.prompt()))
        return false;
    m_db.exec(
        QStringLiteral("UPDATE zd_halle SET n_id = :n, ha_lokal1 = :l1, ha_lokal2 = :l2 WHERE ha_id = :h"),
        {{QStringLiteral(":h"), ha_id},
         {QStringLiteral(":n"), w.n_id},
         {QStringLiteral(":l1"), sqlText(w.ha_lokal1)},
         {QStringLiteral(":l2"), sqlText(w.ha_lokal2)}});
    tx.commit();
    return true;
}

bool Hallen::loeschen(int ha_id) {
    const std::optional<HalleZeile> h = lesen(ha_id);
    // A hall that is already gone returns false without a message.
    if (!h)
        return false;
    // Checked once before confirming, so the user is not asked in vain, and again inside the write
    // scope for setups added meanwhile.
    auto verwendet = [ha_id](TDM&& tdm) {
        return tdm.prf_del(QStringLiteral("zd_hallenaufbau"), QStringLiteral("ha_id"), kHatAufbauten, ha_id);
    };
    if (verwendet(TDM(m_db, m_prompt)))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Halle ") + h->ha_lokal1 +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(TDM(tx)))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM zd_halle WHERE ha_id = :h"), {{QStringLiteral(":h"), ha_id}});
    tx.commit();
    return true;
}

std::vector<AufbauZeile> Hallen::aufbauten(int ha_id, bool nachSchluessel) {
    const QString ordnung = nachSchluessel ? QStringLiteral("a.hab_id")
                                           : m_db.dialect().orderByName(QStringLiteral("a.hab_bez")) +
                                                 QStringLiteral(", a.hab_id");
    Query q = m_db.prepare(kAufbauSpalten + QStringLiteral("WHERE a.ha_id = :h ORDER BY ") + ordnung);
    q.bind(QStringLiteral(":h"), ha_id).exec();
    std::vector<AufbauZeile> out;
    while (q.next())
        out.push_back(aufbauAus(q));
    return out;
}

std::optional<AufbauZeile> Hallen::aufbau(int hab_id) {
    Query q = m_db.prepare(kAufbauSpalten + QStringLiteral("WHERE a.hab_id = :a"));
    q.bind(QStringLiteral(":a"), hab_id).exec();
    if (!q.next())
        return std::nullopt;
    return aufbauAus(q);
}

Hallen::Mindestraster Hallen::mindestraster(int hab_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT MAX(ti_x), MAX(ti_y + ti_hq) FROM zd_tische WHERE hab_id = :a"));
    q.bind(QStringLiteral(":a"), hab_id).exec();
    Mindestraster m;
    // With no tables MAX is NULL, and the defaults of Mindestraster stay in place.
    if (q.next() && !q.value(0).isNull()) {
        // Tables at ti_x 4 and ti_y 6 with ti_hq 1 give x 5 and y 8, both capped at kRasterMax.
        m.x = std::min(kRasterMax, q.toInt(0) + 1);
        // The lower half of a "längs" table counts.
        m.y = std::min(kRasterMax, q.toInt(1) + 1);
    }
    return m;
}

bool Hallen::pruefeAufbau(int hab_id, const AufbauDaten& w, Prompt& prompt) {
    const QString feld = QStringLiteral("Bezeichnung Sporthalle Aufbau");
    if (!Utils::pruefeEingabe(w.hab_bez, feld, prompt) || !pruefeLaenge(w.hab_bez, feld, kLaenge, prompt))
        return false;
    // Y is checked before X, so Y's message comes first when both are out of range.
    for (const auto& [wert, achse] :
         {std::pair{w.ha_y, QStringLiteral("Y")}, std::pair{w.ha_x, QStringLiteral("X")}})
        if (wert < 1 || wert > kRasterMax) {
            prompt.warning(QStringLiteral("Raster ") + achse +
                           QStringLiteral(" muss zwischen 1 und 100 liegen!"));
            return false;
        }
    // A new setup passes 0 and has no tables, so the table limits are skipped.
    if (hab_id > 0) {
        const Mindestraster m = mindestraster(hab_id);
        for (const auto& [wert, min, achse] :
             {std::tuple{w.ha_y, m.y, QStringLiteral("Y")}, std::tuple{w.ha_x, m.x, QStringLiteral("X")}})
            if (wert < min) {
                prompt.warning(QStringLiteral("Raster ") + achse +
                               QStringLiteral(" kann nicht kleiner als ") + QString::number(min) +
                               QStringLiteral(" sein, da dort noch Tische stehen!"));
                return false;
            }
    }
    return pruefeLaenge(w.ha_url, QStringLiteral("URL Ergebniseingabe ONLINE"), kLaenge, prompt);
}

std::optional<int> Hallen::aufbauNeu(int ha_id, const AufbauDaten& eingabe) {
    const AufbauDaten w = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    if (!lesen(ha_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return std::nullopt;
    }
    // The hall is checked inside the write scope before the setup is validated and keyed.
    if (!pruefeAufbau(0, w, tx.prompt()))
        return std::nullopt;
    const std::optional<int> hab_id =
        TDM(tx).max_ID_table(QStringLiteral("zd_hallenaufbau"), QStringLiteral("hab_id"), kDecke);
    if (!hab_id)
        return std::nullopt;
    m_db.exec(QStringLiteral("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
                             "VALUES (:a, :h, :b, :x, :y, :u)"),
              {{QStringLiteral(":a"), *hab_id},
               {QStringLiteral(":h"), ha_id},
               {QStringLiteral(":b"), sqlText(w.hab_bez)},
               {QStringLiteral(":x"), w.ha_x},
               {QStringLiteral(":y"), w.ha_y},
               {QStringLiteral(":u"), sqlText(w.ha_url)}});
    tx.commit();
    return hab_id;
}

bool Hallen::aufbauAendern(int hab_id, const AufbauDaten& eingabe) {
    const AufbauDaten w = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    if (!aufbau(hab_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    // Inside the write: a table set meanwhile on another workstation counts.
    if (!pruefeAufbau(hab_id, w, tx.prompt()))
        return false;
    m_db.exec(QStringLiteral("UPDATE zd_hallenaufbau SET hab_bez = :b, ha_x = :x, ha_y = :y, ha_url = :u "
                             "WHERE hab_id = :a"),
              {{QStringLiteral(":a"), hab_id},
               {QStringLiteral(":b"), sqlText(w.hab_bez)},
               {QStringLiteral(":x"), w.ha_x},
               {QStringLiteral(":y"), w.ha_y},
               {QStringLiteral(":u"), sqlText(w.ha_url)}});
    tx.commit();
    return true;
}

bool Hallen::aufbauLoeschen(int hab_id) {
    const std::optional<AufbauZeile> a = aufbau(hab_id);
    if (!a)
        return false;
    auto verwendet = [hab_id](TDM&& tdm) {
        // The || stops at the first dependency found, so only its message is shown: placed tables
        // before tournament use.
        return tdm.prf_del(QStringLiteral("zd_tische"), QStringLiteral("hab_id"), kHatTische, hab_id) ||
               tdm.prf_del(QStringLiteral("tk_turnierhallen"), QStringLiteral("hab_id"), kBeiTurnieren,
                           hab_id);
    };
    if (verwendet(TDM(m_db, m_prompt)))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Hallenaufbau ") + a->hab_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(TDM(tx)))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM zd_hallenaufbau WHERE hab_id = :a"),
              {{QStringLiteral(":a"), hab_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
