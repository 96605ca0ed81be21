/*
 * Reads and changes the club table: SQLcode builds the club list for a set of regions, lesen loads
 * one club, and neu, aendern and loeschen carry out the commands. Every write runs inside a
 * WriteScope and is committed only at its end, so each early return leaves the transaction
 * uncommitted. pruefeFelder checks input before the scope opens. gespeichert then normalises it,
 * so the duplicate check and the stored row see the same texts. aendern first calls VereinTurnier,
 * which may copy the club to a new key, and then edits and checks that key instead of the
 * original.
 */
#include "centraldata/Vereine.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>

namespace ralivo {

namespace {
// Shown by aendern when the club was deleted between opening the window and saving.
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
// Passed to TDM::prf_del for the player check and the entry check in loeschen.
const QString kHatSpieler =
    QStringLiteral("Verein kann nicht gelöscht werden, da dieser noch Spieler besitzt");
const QString kHatAnmeldungen =
    QStringLiteral("Verein kann nicht gelöscht werden, da dieser noch bei Turnieren verwendet wird");

// Like the numeric value of a club number: leading digits count, anything else is 0.
double zahlwert(const QString& text) {
    const QString t = text.trimmed();
    // Counts the leading digits after trimming. For example, " 12b " gives 12, "A7" gives 0 and
    // "007" gives 7. A blank number gives 0, so such clubs rank first within their region.
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit())
        ++n;
    return n == 0 ? 0.0 : t.left(n).toDouble();
}

// The values as they are stored, and so as the duplicate check compares them.
VereinDaten gespeichert(const VereinDaten& w) {
    // All fields are copied, so g_id, n_id and rg_id pass unchanged. Only the three texts go
    // through Utils::feldText, verein_lg with the limit 80.
    VereinDaten s = w;
    s.vnr = Utils::feldText(w.vnr);
    s.verein = Utils::feldText(w.verein);
    s.verein_lg = Utils::feldText(w.verein_lg, 80);
    return s;
}
} // namespace

std::vector<VereinZeile> Vereine::SQLcode(const std::vector<int>& g_ids, int sort) {
    std::vector<VereinZeile> out;
    // An empty id list would make an empty IN (), so no query is run.
    if (g_ids.empty())
        return out;
    // The placeholders are numbered by the program; only the ids are bound.
    QStringList platz;
    Binds binds;
    for (size_t i = 0; i < g_ids.size(); ++i) {
        // Placeholders are :g0, :g1, … in the order of g_ids. For example, ids {4, 9} give "IN
        // (:g0, :g1)" with 4 and 9 bound.
        const QString p = QStringLiteral(":g%1").arg(i);
        platz << p;
        binds.emplace_back(p, g_ids[i]);
    }
    // The order is region name, then g_id, then club name, then v_id. This keeps the rows of one
    // g_id adjacent even when two regions share a name, which the sort 2 pass relies on. The
    // subquery counts the club's entry rows across all tournaments.
    Query q = m_db.prepare(
        QStringLiteral(
            "SELECT v.v_id, v.vnr, v.verein, g.gebiet, n.n_id, n.name, n.vorname, n.telpr, n.handy, "
            "n.email, v.rg_id, (SELECT COUNT(*) FROM anmeldung a WHERE a.v_id = v.v_id), v.verein_lg, "
            "v.g_id "
            "FROM verein v INNER JOIN gebiet g ON g.g_id = v.g_id "
            "LEFT JOIN name n ON n.n_id = v.n_id "
            "WHERE v.g_id IN (%1) ORDER BY %2, v.g_id, %3, v.v_id")
            .arg(platz.join(QStringLiteral(", ")), m_db.dialect().orderByName(QStringLiteral("g.gebiet")),
                 m_db.dialect().orderByName(QStringLiteral("v.verein"))));
    q.bind(binds).exec();
    while (q.next()) {
        VereinZeile z;
        z.v_id = q.toInt(0);
        z.vnr = q.toString(1);
        z.verein = q.toString(2);
        z.gebiet = q.toString(3);
        // The LEFT JOIN leaves n_id null when the club has no contact person, and then
        // ansprechpartner stays empty. Only n_id decides, so a contact without a phone still ends
        // in " - Tel. ".
        if (!q.value(4).isNull())
            z.ansprechpartner = q.toString(5) + QStringLiteral(", ") + q.toString(6) +
                                QStringLiteral(" - Tel. ") + q.toString(7);
        z.mobil = q.toString(8);
        z.email = q.toString(9);
        // Any rg_id above 0 shows JA; anything else shows NEIN.
        z.rgVorhanden = q.toInt(10) > 0 ? QStringLiteral("JA") : QStringLiteral("NEIN");
        z.anmeldungen = q.toInt(11);
        z.verein_lg = q.toString(12);
        z.g_id = q.toInt(13);
        out.push_back(std::move(z));
    }
    // Any sort value other than 2 keeps the SQL order by club name.
    if (sort == 2) {
        // The rows of one region are already together; order them by club number.
        auto anfang = out.begin();
        while (anfang != out.end()) {
            // ende is the first row with another g_id, so [anfang, ende) is one region's block.
            auto ende =
                std::find_if(anfang, out.end(), [&](const VereinZeile& z) { return z.g_id != anfang->g_id; });
            // stable_sort keeps the name order among equal numeric values. For example, "5" and
            // "5a" both rank 5 and stay in name order. Rows of different regions are never mixed.
            std::stable_sort(anfang, ende, [](const VereinZeile& a, const VereinZeile& b) {
                return zahlwert(a.vnr) < zahlwert(b.vnr);
            });
            anfang = ende;
        }
    }
    return out;
}

// Returns the stored columns in the field order of VereinDaten. It gives nullopt when the key no
// longer exists, which aendern and loeschen treat as a deleted club.
std::optional<VereinDaten> Vereine::lesen(int v_id) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT vnr, verein, verein_lg, g_id, n_id, rg_id FROM verein WHERE v_id = :v"));
    q.bind(QStringLiteral(":v"), v_id).exec();
    if (!q.next())
        return std::nullopt;
    return VereinDaten{q.toString(0), q.toString(1), q.toString(2), q.toInt(3), q.toInt(4), q.toInt(5)};
}

bool Vereine::neuMoeglich() {
    // Asks TDM whether a free v_id is left below kDecke (999); neu requests its key against the
    // same ceiling.
    return TDM(m_db, m_prompt).schluesselFrei(QStringLiteral("verein"), QStringLiteral("v_id"), kDecke);
}

bool Vereine::pruefeFelder(const VereinDaten& w) {
    // Stops at the first failing field, so at most one message is shown. A region of 0 or less is
    // passed as an empty text, so it counts as not entered.
    return Utils::pruefeEingabe(w.vnr, QStringLiteral("Vereinsnr."), m_prompt) &&
           Utils::pruefeEingabe(w.verein, QStringLiteral("Verein"), m_prompt) &&
           Utils::pruefeEingabe(w.verein_lg, QStringLiteral("Verein (kompletter Name)"), m_prompt) &&
           Utils::pruefeEingabe(w.g_id > 0 ? QString::number(w.g_id) : QString(), QStringLiteral("Region"),
                                m_prompt);
}

void Vereine::schreiben(int v_id, const VereinDaten& w) {
    // Overwrites all six columns of an existing row and does not commit; neu and aendern call it
    // inside their WriteScope.
    m_db.exec(
        QStringLiteral("UPDATE verein SET vnr = :nr, verein = :v, verein_lg = :lg, g_id = :g, n_id = :n, "
                       "rg_id = :rg WHERE v_id = :id"),
        {{QStringLiteral(":nr"), sqlText(w.vnr)},
         {QStringLiteral(":v"), sqlText(w.verein)},
         {QStringLiteral(":lg"), sqlText(w.verein_lg)},
         {QStringLiteral(":g"), w.g_id},
         {QStringLiteral(":n"), w.n_id},
         {QStringLiteral(":rg"), w.rg_id},
         {QStringLiteral(":id"), v_id}});
}

std::optional<int> Vereine::neu(const VereinDaten& eingabe) {
    // Fields are checked before the transaction opens, so a rejected input never starts a write.
    if (!pruefeFelder(eingabe))
        return std::nullopt;
    const VereinDaten werte = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    // With v_id 0, dublette always takes the name-and-region branch, so any club of the same name
    // in the same region blocks the new one.
    if (dublette(werte, 0, {}, 0, tx.prompt()))
        return std::nullopt;
    // When no key is left, this returns before anything is inserted and the scope stays
    // uncommitted.
    const std::optional<int> v_id =
        TDM(tx).max_ID_table(QStringLiteral("verein"), QStringLiteral("v_id"), kDecke);
    if (!v_id)
        return std::nullopt;
    // The row is created with its key alone and then filled by schreiben, the same UPDATE that
    // aendern uses.
    m_db.exec(QStringLiteral("INSERT INTO verein (v_id) VALUES (:id)"), {{QStringLiteral(":id"), *v_id}});
    schreiben(*v_id, werte);
    tx.commit();
    return v_id;
}

std::optional<int> Vereine::aendern(int v_id, const VereinDaten& eingabe) {
    if (!pruefeFelder(eingabe))
        return std::nullopt;
    const VereinDaten werte = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    // Read again inside the transaction. alt supplies the name and region the duplicate check
    // compares against.
    const std::optional<VereinDaten> alt = lesen(v_id);
    if (!alt) {
        tx.prompt().warning(kNichtMehrDa);
        return std::nullopt;
    }
    // A copy is made when the club has entries in two or more tournaments. nullopt here means no
    // copy key was free, and the change is dropped.
    const std::optional<int> kopie = VereinTurnier(tx, v_id);
    if (!kopie)
        return std::nullopt;
    // For example, club 17 with entries in three tournaments gets a copy key k. The new values go
    // to k, while 17 keeps its old values.
    const int bearbeitet = *kopie > 0 ? *kopie : v_id;
    // If a copy was made and the values are unchanged, the original still holds them and is
    // reported, so nothing is saved.
    if (dublette(werte, bearbeitet, alt->verein, alt->g_id, tx.prompt()))
        return std::nullopt;
    schreiben(bearbeitet, werte);
    tx.commit();
    return bearbeitet;
}

std::optional<int> Vereine::VereinTurnier(WriteScope& tx, int v_id) {
    // Counts distinct tournaments, because grouping by t_id collapses several entries of one
    // tournament into one row.
    const int turniere =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT t_id FROM anmeldung WHERE v_id = :v "
                                  "GROUP BY t_id, v_id) x"),
                   {{QStringLiteral(":v"), v_id}});
    // With zero or one tournament, the club is changed in place.
    if (turniere < 2)
        return 0;
    // Copies take their key against the larger ceiling kDeckeKopie (9999).
    const std::optional<int> neu =
        TDM(tx).max_ID_table(QStringLiteral("verein"), QStringLiteral("v_id"), kDeckeKopie);
    if (!neu)
        return std::nullopt;
    // The copy takes every column of the current row; aendern then overwrites it with the new
    // values.
    m_db.exec(
        QStringLiteral("INSERT INTO verein (v_id, vnr, verein, verein_lg, g_id, n_id, rg_id) "
                       "SELECT :neu, vnr, verein, verein_lg, g_id, n_id, rg_id FROM verein WHERE v_id = :v"),
        {{QStringLiteral(":neu"), *neu}, {QStringLiteral(":v"), v_id}});
    return *neu;
}

bool Vereine::Dublette_Verein(const VereinDaten& werte, int v_id, const QString& geoeffnetVerein,
                              int geoeffnetGId) {
    // Works outside any transaction. It normalises the values and the opened name the same way neu
    // and aendern do, and reports through m_prompt.
    return dublette(gespeichert(werte), v_id, Utils::feldText(geoeffnetVerein), geoeffnetGId, m_prompt);
}

bool Vereine::dublette(const VereinDaten& w, int v_id, const QString& geoeffnetVerein, int geoeffnetGId,
                       Prompt& prompt) {
    QVariant gefunden;
    // Only a club being edited (v_id above 0) with unchanged name and region uses the full
    // comparison. A rename or a move falls to the name-and-region check.
    if (v_id > 0 && w.verein == geoeffnetVerein && w.g_id == geoeffnetGId) {
        // Neither renamed nor moved: only a club equal in every value is a duplicate. The
        // row being edited is not its own duplicate; the original of a copy is.
        gefunden = m_db.scalar(
            QStringLiteral("SELECT verein FROM verein WHERE vnr = :nr AND verein = :v AND g_id = :g AND "
                           "verein_lg = :lg AND n_id = :n AND rg_id = :rg AND v_id <> :id ORDER BY v_id"),
            {{QStringLiteral(":nr"), sqlText(w.vnr)},
             {QStringLiteral(":v"), sqlText(w.verein)},
             {QStringLiteral(":g"), w.g_id},
             {QStringLiteral(":lg"), sqlText(w.verein_lg)},
             {QStringLiteral(":n"), w.n_id},
             {QStringLiteral(":rg"), w.rg_id},
             {QStringLiteral(":id"), v_id}});
    } else {
        // For example, renaming club 12 to a name club 30 already has in the same region finds
        // club 30 and blocks the change.
        gefunden = m_db.scalar(
            QStringLiteral(
                "SELECT verein FROM verein WHERE verein = :v AND g_id = :g AND v_id <> :id ORDER BY v_id"),
            {{QStringLiteral(":v"), sqlText(w.verein)},
             {QStringLiteral(":g"), w.g_id},
             {QStringLiteral(":id"), v_id}});
    }
    // An invalid value means no row matched. With several matches, ORDER BY v_id makes the lowest
    // key's name the one shown.
    if (!gefunden.isValid())
        return false;
    prompt.warning(QStringLiteral("Es existiert schon ein Verein ") + gefunden.toString() + QLatin1Char('!'));
    return true;
}

bool Vereine::loeschen(int v_id) {
    // A club that is already gone returns false without a message.
    const std::optional<VereinDaten> v = lesen(v_id);
    if (!v)
        return false;
    // Players are checked before entries, and || stops at the first use, so only one message is
    // shown.
    auto verwendet = [v_id](TDM&& tdm) {
        return tdm.prf_del(QStringLiteral("spieler"), QStringLiteral("v_id"), kHatSpieler, v_id) ||
               tdm.prf_del(QStringLiteral("anmeldung"), QStringLiteral("v_id"), kHatAnmeldungen, v_id);
    };
    // Checked before asking, so no confirmation is requested for a club that cannot be deleted.
    if (verwendet(TDM(m_db, m_prompt)))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Verein ") + v->vnr + QLatin1Char(' ') + v->verein +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    // The check is repeated inside the transaction, because the club may have gained players or
    // entries while the question was open.
    WriteScope tx(m_db, m_prompt);
    // Checked again: another workstation may have used the club meanwhile.
    if (verwendet(TDM(tx)))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM verein WHERE v_id = :v"), {{QStringLiteral(":v"), v_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
