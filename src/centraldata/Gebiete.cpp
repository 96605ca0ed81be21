/*
 * Manages the gebiet table, a tree of regions in which gu_id names each row's parent. GebietInit
 * and gidwert read the whole table once, group the rows by parent in memory and walk that grouping
 * with a visited set against loops. Tree entries carry the text "name [abbreviation]", and
 * gebiet_id turns such a text back into a key, which is why brackets are refused in input. Writes
 * check the fields, repeat the same-name or usage checks inside a WriteScope and call commit only
 * at the end.
 */
#include "centraldata/Gebiete.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace ralivo {

// Region texts always end in "]", so only the root node can equal this text.
const QString Gebiete::kWurzelText = QStringLiteral("Tischtennis Regionen");

namespace {

const QString kKlammerMeldung = QStringLiteral("Die Zeichen [ und ] sind in der Eingabe nicht erlaubt.");

// Entry limits of the region window.
QString gespeicherterName(const QString& gebiet) {
    // gleichgebietPruefen compares names in this stored form, not as typed.
    return Utils::feldText(gebiet, 40);
}
QString gespeicherteAbkz(const QString& abkz) {
    return Utils::feldText(abkz, 10);
}

struct Zeile {
    int g_id;
    int gu_id;
    QString text;
};

// All regions in table order (by key), read once: the tree and the subtree lists walk
// them in memory.
std::vector<Zeile> alleZeilen(Db& db) {
    std::vector<Zeile> out;
    Query q = db.prepare(QStringLiteral("SELECT g_id, gu_id, gebiet, abkz FROM gebiet ORDER BY g_id"));
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1), Gebiete::knotenText(q.toString(2), q.toString(3))});
    return out;
}

// The pointers point into zeilen, which has to outlive the hash; each caller keeps it as a local
// across the walk.
QHash<int, std::vector<const Zeile*>> nachEltern(const std::vector<Zeile>& zeilen) {
    QHash<int, std::vector<const Zeile*>> kinder;
    for (const Zeile& z : zeilen)
        kinder[z.gu_id].push_back(&z);
    return kinder;
}

// The visited set keeps a damaged table (a region that is its own ancestor) from
// recursing forever.
void Gebiete_einlesen(GebietKnoten& knoten, int eltern, const QHash<int, std::vector<const Zeile*>>& kinder,
                      QSet<int>& besucht) {
    const auto it = kinder.constFind(eltern);
    if (it == kinder.constEnd())
        return;
    for (const Zeile* z : *it) {
        if (besucht.contains(z->g_id))
            continue;
        // Marked before the descent, so a loop back to this region is cut at its second visit.
        besucht.insert(z->g_id);
        GebietKnoten kind{z->g_id, z->text, {}};
        Gebiete_einlesen(kind, z->g_id, kinder, besucht);
        // The child is appended once its own subtree is complete; siblings stay in key order.
        knoten.kinder.push_back(std::move(kind));
    }
}

// Post-order: every region below comes before g_id itself. Example: 1 with children 2 and 3, and 4
// under 2, gives [4, 2, 3, 1]; a key without children gives just [g_id].
void sammeln(int g_id, const QHash<int, std::vector<const Zeile*>>& kinder, QSet<int>& besucht,
             std::vector<int>& out) {
    besucht.insert(g_id);
    const auto it = kinder.constFind(g_id);
    if (it != kinder.constEnd())
        for (const Zeile* z : *it)
            if (!besucht.contains(z->g_id))
                sammeln(z->g_id, kinder, besucht, out);
    out.push_back(g_id);
}

} // namespace

GebietKnoten Gebiete::GebietInit() {
    GebietKnoten wurzel{0, kWurzelText, {}};
    const std::vector<Zeile> zeilen = alleZeilen(m_db);
    if (zeilen.empty())
        return wurzel;
    QSet<int> besucht;
    // The top level is the parent of the lowest-keyed row; rows not reachable from it do not
    // appear in the tree.
    Gebiete_einlesen(wurzel, zeilen.front().gu_id, nachEltern(zeilen), besucht);
    return wurzel;
}

std::vector<int> Gebiete::gidwert(int g_id) {
    // Reads the table anew on every call.
    const std::vector<Zeile> zeilen = alleZeilen(m_db);
    std::vector<int> out;
    QSet<int> besucht;
    sammeln(g_id, nachEltern(zeilen), besucht, out);
    return out;
}

QString Gebiete::gidListe(const std::vector<int>& ids) {
    QStringList teile;
    for (int id : ids)
        teile << QString::number(id);
    // [4, 2, 3, 1] gives "4,2,3,1"; an empty list gives an empty text.
    return teile.join(QLatin1Char(','));
}

QString Gebiete::knotenText(const QString& gebiet, const QString& abkz) {
    // ("Nord", "N") gives "Nord [N]".
    return gebiet + QStringLiteral(" [") + abkz + QLatin1Char(']');
}

bool Gebiete::prf_GebietAnf(const QString& knotenText) {
    return knotenText == kWurzelText;
}

std::optional<int> Gebiete::gebiet_id(const QString& knotenText) {
    if (prf_GebietAnf(knotenText))
        return std::nullopt;
    // Names hold no "[", so the last " [" separates name and abbreviation.
    const qsizetype pos = knotenText.lastIndexOf(QStringLiteral(" ["));
    // A text without " [" is taken whole as the name.
    const QString name = pos >= 0 ? knotenText.left(pos) : knotenText;
    // MIN picks the lowest key when names repeat and yields NULL when none matches, which becomes
    // nullopt.
    const QVariant id = m_db.scalar(QStringLiteral("SELECT MIN(g_id) FROM gebiet WHERE gebiet = :n"),
                                    {{QStringLiteral(":n"), name}});
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    return id.toInt();
}

bool Gebiete::Gleichgebiet(const QString& name) {
    return gleichgebietPruefen(name, m_prompt);
}

bool Gebiete::gleichgebietPruefen(const QString& name, Prompt& prompt) {
    const QVariant hit = m_db.scalar(QStringLiteral("SELECT 1 FROM gebiet WHERE gebiet = :n LIMIT 1"),
                                     {{QStringLiteral(":n"), gespeicherterName(name)}});
    // An invalid result means no row matched.
    if (!hit.isValid())
        return false;
    prompt.warning(QStringLiteral("Das gleiche Gebiet existiert schon."));
    return true;
}

std::optional<GebietDaten> Gebiete::lesen(int g_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT g_id, gebiet, abkz, gu_id FROM gebiet WHERE g_id = :g"));
    q.bind(QStringLiteral(":g"), g_id).exec();
    if (!q.next())
        return std::nullopt;
    return GebietDaten{q.toInt(0), q.toString(1), q.toString(2), q.toInt(3)};
}

std::vector<GebietDaten> Gebiete::alle() {
    std::vector<GebietDaten> out;
    // Ordered by the dialect's name order, then by key for equal names.
    Query q = m_db.prepare(QStringLiteral("SELECT g_id, gebiet, abkz, gu_id FROM gebiet ORDER BY %1, g_id")
                               .arg(m_db.dialect().orderByName(QStringLiteral("gebiet"))));
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toInt(3)});
    return out;
}

bool Gebiete::hatVereine(int g_id) {
    // A valid result means at least one club row names this region.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM verein WHERE g_id = :g LIMIT 1"),
                {{QStringLiteral(":g"), g_id}})
        .isValid();
}

// Brackets are refused because gebiet_id splits tree texts at the last " [".
bool Gebiete::eingabeErlaubt(const QString& text) {
    if (!text.contains(QLatin1Char('[')) && !text.contains(QLatin1Char(']')))
        return true;
    m_prompt.warning(kKlammerMeldung);
    return false;
}

bool Gebiete::pruefeFelder(const QString& gebiet, const QString& abkz) {
    // Stops at the first failing check, so only one warning shows.
    return Utils::pruefeEingabe(gebiet, QStringLiteral("Region"), m_prompt) &&
           Utils::pruefeEingabe(abkz, QStringLiteral("Abkürzung"), m_prompt) && eingabeErlaubt(gebiet) &&
           eingabeErlaubt(abkz);
}

std::optional<int> Gebiete::neu(int gu_id, const QString& gebiet, const QString& abkz) {
    if (!pruefeFelder(gebiet, abkz))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    // A taken name ends the command before a key is reserved.
    if (gleichgebietPruefen(gebiet, tx.prompt()))
        return std::nullopt;
    // Regions have no ceiling of their own: the last key + 1.
    const std::optional<int> g_id = TDM(tx).max_ID_table(QStringLiteral("gebiet"), QStringLiteral("g_id"),
                                                         std::numeric_limits<int>::max());
    if (!g_id)
        return std::nullopt;
    m_db.exec(QStringLiteral("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:g, :n, :a, :u)"),
              {{QStringLiteral(":g"), *g_id},
               {QStringLiteral(":n"), gespeicherterName(gebiet)},
               {QStringLiteral(":a"), gespeicherteAbkz(abkz)},
               {QStringLiteral(":u"), gu_id}});
    tx.commit();
    return g_id;
}

bool Gebiete::aendern(int g_id, const QString& gebiet, const QString& abkz) {
    if (!pruefeFelder(gebiet, abkz))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Also the region's own unchanged name counts as taken.
    if (gleichgebietPruefen(gebiet, tx.prompt()))
        return false;
    Query q = m_db.prepare(QStringLiteral("UPDATE gebiet SET gebiet = :n, abkz = :a WHERE g_id = :g"));
    q.bind({{QStringLiteral(":n"), gespeicherterName(gebiet)},
            {QStringLiteral(":a"), gespeicherteAbkz(abkz)},
            {QStringLiteral(":g"), g_id}})
        .exec();
    // No changed row means the region is gone; the scope is left without commit.
    if (q.numRowsAffected() <= 0) {
        tx.prompt().warning(QStringLiteral("Der Datensatz ist nicht mehr vorhanden."));
        return false;
    }
    tx.commit();
    return true;
}

bool Gebiete::loeschen(int g_id) {
    const std::optional<GebietDaten> g = lesen(g_id);
    if (!g)
        return false;
    // The window disables the command for regions with clubs; the check here keeps
    // the clubs from losing their region whoever calls.
    auto verwendet = [this, g_id, &g](Prompt& prompt) {
        // g_id <> :g2 keeps a region that names itself as parent from blocking its own deletion.
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM gebiet WHERE gu_id = :g AND g_id <> :g2 LIMIT 1"),
                        {{QStringLiteral(":g"), g_id}, {QStringLiteral(":g2"), g_id}})
                .isValid()) {
            prompt.warning(
                QStringLiteral("Das Gebiet kann nicht gelöscht werden, da noch noch Gebiete unter ") +
                g->gebiet + QStringLiteral(" existieren."));
            return true;
        }
        if (hatVereine(g_id)) {
            prompt.warning(QStringLiteral("Das Gebiet kann nicht gelöscht werden, da noch Vereine zu ") +
                           g->gebiet + QStringLiteral(" existieren."));
            return true;
        }
        return false;
    };
    // Checked before the question, so a region in use is refused without asking.
    if (verwendet(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Gebiet ") + g->gebiet +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Another workstation may have added below it while the question was open.
    if (verwendet(tx.prompt()))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM gebiet WHERE g_id = :g"), {{QStringLiteral(":g"), g_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
