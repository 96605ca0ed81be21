/*
 * Reads and edits playing systems (sy_systeme) and their rounds (sy_runden); when copying, it also
 * copies their matches (sy_spiel) and layouts (sy_visuell), and refusals are reported through the
 * Prompt. System lists all come from systeme(), which adds counts of rounds and matches to each
 * row. A write first validates and looks for blocking rows outside any transaction, so messages
 * and confirmations come early. It then opens a WriteScope, repeats the blocking checks there with
 * the scope's prompt, writes and commits. New keys come from TDM::max_ID_table under fixed caps.
 * Match numbers encode type, system, round and index, which is why a copy renumbers them and why
 * round numbers are bounded.
 */
#include "centraldata/Spielsysteme.h"

#include "core/Input.h"
#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>
#include <stdexcept>

namespace ralivo {

// Shared by aendern, loeschen and rundeAendern: once any al_systemfeld row uses a system, the
// system and its rounds can no longer be changed, and the system cannot be deleted.
const QString Spielsysteme::kInAuslosung =
    QStringLiteral("Spielsystem kann nicht gelöscht werden, da dieser noch in einer Auslosung benutzt wird!");

namespace {

// Field labels passed into the validation warnings, so the messages name the editor's fields.
const QString kBezeichnung = QStringLiteral("Bezeichnung");
const QString kFeldgroesse = QStringLiteral("Feldgrösse");
const QString kRundeNr = QStringLiteral("Runde Nr.");

// Upper limits handed to TDM when new sy_id, rd_id and sv_id keys are drawn; kopieren needs all
// three.
constexpr int kSystemDecke = 999;
constexpr int kRundenDecke = 9999;
constexpr int kLayoutDecke = 9999;

// Warns and returns false only when a required number was left empty; the value itself is not
// range-checked here.
bool pflicht(const std::optional<int>& wert, const QString& label, Prompt& prompt) {
    if (wert)
        return true;
    prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld ") + label + QStringLiteral(" erforderlich."));
    return false;
}

// Match references above 1000 point into the copy; start positions stay.
int kopierteQuelle(int wert, int typ, int sy_id) {
    // Keeps rd_nr*1000 + index from the old number and puts in type and new system. Example: typ
    // 2, new sy_id 30, old reference 209002001 keeps 2001 and becomes 203002001; a start position
    // such as 7 stays 7.
    return wert > 1000 ? typ * 100000000 + sy_id * 100000 + wert % 100000 : wert;
}

} // namespace

QString Spielsysteme::typText(int sy_typ) {
    return sy_typ == 2 ? QStringLiteral("KO-System") : QStringLiteral("Rangliste");
}

std::vector<int> Spielsysteme::feldgroessen(int sy_typ) {
    std::vector<int> out;
    // Knockout sizes double from 2 to 256 (8 values); round-robin sizes step by 2 from 2 to 16.
    // These are the same ranges Standardsysteme creates.
    if (sy_typ == 2)
        for (int s = 2; s <= 256; s *= 2)
            out.push_back(s);
    else
        for (int s = 2; s <= 16; s += 2)
            out.push_back(s);
    return out;
}

int Spielsysteme::koGroesse(int n) {
    // Doubles from 2 until n is reached: n = 5 gives 8, and n ≤ 2 gives 2. Anything above 256
    // stops at 256.
    int s = 2;
    while (s < n && s < 256)
        s *= 2;
    return s;
}

int Spielsysteme::standardFreilose(int sy_gr) {
    // frl ends as the exponent of the smallest power of two ≥ sy_gr: 32 gives 5, and 24 also gives
    // 5.
    int frl = 0;
    while ((1 << frl) < sy_gr)
        ++frl;
    // Sizes that are not a power of two (24, since 32 ≠ 24) and sizes ≤ 1 (frl 0) get no standard
    // table.
    if ((1 << frl) != sy_gr || frl == 0)
        return 0;
    // frl equals the frl_id Standardsysteme gives the bye table of that size, so the lookup only
    // confirms that row exists.
    return m_db.scalar(QStringLiteral("SELECT 1 FROM sy_freilose_typ WHERE frl_id = :f"),
                       {{QStringLiteral(":f"), frl}})
                   .isValid()
               ? frl
               : 0;
}

std::vector<SystemZeile> Spielsysteme::systeme(const QString& where,
                                               const std::vector<std::pair<QString, int>>& binds,
                                               const QString& order) {
    // where and order are spliced into the SQL text, while values enter only through the named int
    // binds. The two counts fill runden and spiele of SystemZeile in this column order.
    Query q = m_db.prepare(
        QStringLiteral(
            "SELECT s.sy_id, s.sy_bez, s.sy_gr, s.sy_typ, s.frl_id, "
            "(SELECT COUNT(*) FROM sy_runden r WHERE r.sy_id = s.sy_id), "
            "(SELECT COUNT(*) FROM sy_spiel p JOIN sy_runden r ON r.rd_id = p.rd_id WHERE r.sy_id = s.sy_id) "
            "FROM sy_systeme s ") +
        where + QStringLiteral(" ORDER BY ") + order);
    for (const auto& [name, wert] : binds)
        q.bind(name, wert);
    q.exec();
    std::vector<SystemZeile> out;
    while (q.next())
        out.push_back(
            {q.toInt(0), q.toString(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6)});
    return out;
}

std::vector<SystemZeile> Spielsysteme::liste() {
    return systeme(QString(), {}, QStringLiteral("s.sy_typ, s.sy_gr, s.sy_id"));
}

std::optional<SystemZeile> Spielsysteme::lesen(int sy_id) {
    // An unknown id yields an empty vector and so nullopt.
    auto v = systeme(QStringLiteral("WHERE s.sy_id = :s"), {{QStringLiteral(":s"), sy_id}},
                     QStringLiteral("s.sy_id"));
    if (v.empty())
        return std::nullopt;
    return v.front();
}

std::vector<SystemZeile> Spielsysteme::rgSysteme(int n) {
    // n + n % 2 rounds an odd group up: a group of 5 looks for size-6 round-robin systems.
    return systeme(QStringLiteral("WHERE s.sy_typ = 1 AND s.sy_gr = :g"), {{QStringLiteral(":g"), n + n % 2}},
                   QStringLiteral("s.sy_id"));
}

std::vector<SystemZeile> Spielsysteme::koSysteme(int n) {
    // The size is koGroesse(n), so 9 participants look for size-16 systems.
    return systeme(QStringLiteral("WHERE s.sy_typ = 2 AND s.sy_gr = :g"),
                   {{QStringLiteral(":g"), koGroesse(n)}}, QStringLiteral("s.sy_id"));
}

std::vector<FreiloseTypZeile> Spielsysteme::freiloseTypen() {
    // zeilen counts each table's rows in sy_freilose; a table without rows shows 0.
    Query q = m_db.prepare(QStringLiteral("SELECT t.frl_id, t.frl_bez, "
                                          "(SELECT COUNT(*) FROM sy_freilose f WHERE f.frl_id = t.frl_id) "
                                          "FROM sy_freilose_typ t ORDER BY t.frl_id"));
    q.exec();
    std::vector<FreiloseTypZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toInt(2)});
    return out;
}

std::optional<std::vector<FreilosZeile>> Spielsysteme::freilose(int frl_id) {
    // An unknown table is told apart from an existing empty one: the former gives nullopt after
    // the warning, the latter an empty vector.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM sy_freilose_typ WHERE frl_id = :f"),
                     {{QStringLiteral(":f"), frl_id}})
             .isValid()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Freilostabelle"), frl_id));
        return std::nullopt;
    }
    Query q = m_db.prepare(
        QStringLiteral("SELECT fr_sort, fr_nr FROM sy_freilose WHERE frl_id = :f ORDER BY fr_sort, fr_nr"));
    q.bind(QStringLiteral(":f"), frl_id).exec();
    std::vector<FreilosZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1)});
    return out;
}

bool Spielsysteme::verwendet(int sy_id) {
    // LIMIT 1 stops at the first system field found; only the existence of a row matters.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM al_systemfeld WHERE sy_id = :s LIMIT 1"),
                {{QStringLiteral(":s"), sy_id}})
        .isValid();
}

bool Spielsysteme::neuMoeglich() {
    // Checks before the editor opens, using the same cap kSystemDecke that neu later passes to
    // max_ID_table.
    return TDM(m_db, m_prompt)
        .schluesselFrei(QStringLiteral("sy_systeme"), QStringLiteral("sy_id"), kSystemDecke);
}

bool Spielsysteme::pruefeSystem(int sy_typ, const SystemEingabe& e) {
    // Checks run in order: name, presence of a size, size valid for the type, then the bye table.
    // The first failure warns and ends the check.
    if (!Utils::pruefeEingabe(e.sy_bez, kBezeichnung, m_prompt) || !pflicht(e.sy_gr, kFeldgroesse, m_prompt))
        return false;
    const std::vector<int> groessen = feldgroessen(sy_typ);
    // The size must be one that feldgroessen offers for this type, so 12 is valid for round robin
    // but not for knockout.
    if (std::find(groessen.begin(), groessen.end(), *e.sy_gr) == groessen.end()) {
        m_prompt.warning(Meldung::ungueltig(kFeldgroesse, QString::number(*e.sy_gr)));
        return false;
    }
    // Once the size checks pass, frl_id 0 always passes; any other value needs a knockout system
    // and an existing sy_freilose_typ row.
    if (e.frl_id == 0)
        return true;
    // Round robin has no bye table; the editor offers none.
    if (sy_typ != 2) {
        m_prompt.warning(Meldung::ungueltig(QStringLiteral("KO-System Freilose"), QString::number(e.frl_id)));
        return false;
    }
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM sy_freilose_typ WHERE frl_id = :f"),
                     {{QStringLiteral(":f"), e.frl_id}})
             .isValid()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Freilostabelle"), e.frl_id));
        return false;
    }
    return true;
}

std::optional<int> Spielsysteme::neu(int sy_typ, const SystemEingabe& e) {
    // Invalid input warns and returns nullopt, but a type other than 1 or 2 throws instead.
    if (sy_typ != 1 && sy_typ != 2)
        throw std::invalid_argument("sy_typ");
    // Validation runs before the WriteScope opens, so input that fails writes nothing.
    if (!pruefeSystem(sy_typ, e))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    // The key is drawn inside the scope; when max_ID_table gives none, the method returns before
    // commit.
    const std::optional<int> sy_id =
        TDM(tx).max_ID_table(QStringLiteral("sy_systeme"), QStringLiteral("sy_id"), kSystemDecke);
    if (!sy_id)
        return std::nullopt;
    m_db.exec(
        QStringLiteral(
            "INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ, frl_id) VALUES (:s, :b, :g, :t, :f)"),
        {{QStringLiteral(":s"), *sy_id},
         {QStringLiteral(":b"), Utils::feldText(e.sy_bez, 40)},
         {QStringLiteral(":g"), *e.sy_gr},
         {QStringLiteral(":t"), sy_typ},
         {QStringLiteral(":f"), e.frl_id}});
    tx.commit();
    return sy_id;
}

bool Spielsysteme::aendern(int sy_id, const SystemEingabe& e) {
    // The stored type, not the input, decides which sizes and bye tables pruefeSystem accepts.
    const std::optional<SystemZeile> alt = lesen(sy_id);
    if (!alt) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
        return false;
    }
    // A system used by a draw is refused before validation, so the user gets this message rather
    // than input errors.
    if (verwendet(sy_id)) {
        m_prompt.warning(kInAuslosung);
        return false;
    }
    if (!pruefeSystem(alt->sy_typ, e))
        return false;
    WriteScope tx(m_db, m_prompt);
    // A draw may have taken it up meanwhile.
    if (verwendet(sy_id)) {
        tx.prompt().warning(kInAuslosung);
        return false;
    }
    // sy_typ is left out of the SET list, so a system keeps the type it was created with.
    m_db.exec(QStringLiteral("UPDATE sy_systeme SET sy_bez = :b, sy_gr = :g, frl_id = :f WHERE sy_id = :s"),
              {{QStringLiteral(":b"), Utils::feldText(e.sy_bez, 40)},
               {QStringLiteral(":g"), *e.sy_gr},
               {QStringLiteral(":f"), e.frl_id},
               {QStringLiteral(":s"), sy_id}});
    tx.commit();
    return true;
}

bool Spielsysteme::loeschen(int sy_id) {
    const std::optional<SystemZeile> s = lesen(sy_id);
    if (!s) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
        return false;
    }
    // Runs before the question and again inside the WriteScope, each time with the prompt valid at
    // that point. Rounds are tested before draw use, so a system with both reports its rounds.
    auto abgelehnt = [this, sy_id](Prompt& prompt) {
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM sy_runden WHERE sy_id = :s LIMIT 1"),
                        {{QStringLiteral(":s"), sy_id}})
                .isValid()) {
            prompt.warning(
                QStringLiteral("Spielsystem kann nicht gelöscht werden, da dieser noch Runden besitzt!"));
            return true;
        }
        if (verwendet(sy_id)) {
            prompt.warning(kInAuslosung);
            return true;
        }
        return false;
    };
    if (abgelehnt(m_prompt))
        return false;
    // The question comes before the WriteScope opens, so no write scope is held while the user
    // answers.
    if (!m_prompt.confirm(QStringLiteral("Soll Spielsystem ") + s->sy_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (abgelehnt(tx.prompt()))
        return false;
    // The test inside the scope found no rounds, so only the system row itself is deleted.
    m_db.exec(QStringLiteral("DELETE FROM sy_systeme WHERE sy_id = :s"), {{QStringLiteral(":s"), sy_id}});
    tx.commit();
    return true;
}

std::optional<int> Spielsysteme::kopieren(int sy_id) {
    const std::optional<SystemZeile> s = lesen(sy_id);
    if (!s) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
        return std::nullopt;
    }
    // Declared outside the block so the id outlives the WriteScope; the block closes the scope
    // before the info message, which is only reached after commit.
    std::optional<int> neu;
    {
        WriteScope tx(m_db, m_prompt);
        TDM tdm(tx);
        // Every early return inside this block skips commit, so a copy that runs out of sy_id,
        // rd_id or sv_id keys is never committed.
        neu = tdm.max_ID_table(QStringLiteral("sy_systeme"), QStringLiteral("sy_id"), kSystemDecke);
        if (!neu)
            return std::nullopt;
        // Size, type and bye table are taken over unchanged; the name gets the prefix "Kopie ".
        m_db.exec(
            QStringLiteral(
                "INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ, frl_id) VALUES (:s, :b, :g, :t, :f)"),
            {{QStringLiteral(":s"), *neu},
             {QStringLiteral(":b"), QStringLiteral("Kopie ") + s->sy_bez},
             {QStringLiteral(":g"), s->sy_gr},
             {QStringLiteral(":t"), s->sy_typ},
             {QStringLiteral(":f"), s->frl_id}});
        const int typ = s->sy_typ;
        // Rounds come from runden in rd_nr order and keep their rd_nr and name; only rd_id and
        // sy_id are new.
        for (const RundeZeile& r : runden(sy_id)) {
            const std::optional<int> rd_id =
                tdm.max_ID_table(QStringLiteral("sy_runden"), QStringLiteral("rd_id"), kRundenDecke);
            if (!rd_id)
                return std::nullopt;
            m_db.exec(
                QStringLiteral("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (:r, :s, :n, :b)"),
                {{QStringLiteral(":r"), *rd_id},
                 {QStringLiteral(":s"), *neu},
                 {QStringLiteral(":n"), r.rd_nr},
                 {QStringLiteral(":b"), r.rd_bez}});
            // One Alt per result row: a match with several layout rows appears several times, and
            // one without any appears once with layout false, because the LEFT JOIN gives a NULL
            // sv_id.
            struct Alt {
                int sp_id, gv1v, gv2v, gv1, gv2, platz;
                bool layout;
                int page, page2, row, column, len, rand, sieger, hq;
            };
            std::vector<Alt> spiele;
            {
                // All rows of the round are read into spiele, and this block ends the Query before
                // any insert runs.
                Query q = m_db.prepare(
                    QStringLiteral("SELECT p.sp_id, p.sp_idgv1, p.sp_idgv2, p.gv1, p.gv2, p.platz, v.sv_id, "
                                   "v.page, v.page2, "
                                   "v.\"row\", v.\"column\", v.len, v.rand, v.sieger, v.hq FROM sy_spiel p "
                                   "LEFT JOIN sy_visuell v ON v.sp_id = p.sp_id WHERE p.rd_id = :r ORDER BY "
                                   "p.sp_id, v.sv_id"));
                q.bind(QStringLiteral(":r"), r.rd_id).exec();
                while (q.next())
                    spiele.push_back({q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5),
                                      !q.value(6).isNull(), q.toInt(7), q.toInt(8), q.toInt(9), q.toInt(10),
                                      q.toInt(11), q.toInt(12), q.toInt(13), q.toInt(14)});
            }
            int vorige = 0;
            for (const Alt& a : spiele) {
                // Same numbering as Standardsysteme: type, new system, round number and the last
                // three digits of the old number. Example: typ 2, new sy_id 30, rd_nr 3, old
                // 209003004 gives 203003004.
                const int sp_id = typ * 100000000 + *neu * 100000 + r.rd_nr * 1000 + a.sp_id % 1000;
                // ORDER BY p.sp_id keeps the rows of one match together, so comparing with the
                // previous sp_id inserts each match once while still copying each of its layout
                // rows.
                if (a.sp_id != vorige)
                    m_db.exec(QStringLiteral(
                                  "INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, sp_idgv2, gv1, gv2, platz) "
                                  "VALUES (:p, :r, :a, :b, :g1, :g2, :pl)"),
                              {{QStringLiteral(":p"), sp_id},
                               {QStringLiteral(":r"), *rd_id},
                               {QStringLiteral(":a"), kopierteQuelle(a.gv1v, typ, *neu)},
                               {QStringLiteral(":b"), kopierteQuelle(a.gv2v, typ, *neu)},
                               {QStringLiteral(":g1"), a.gv1},
                               {QStringLiteral(":g2"), a.gv2},
                               {QStringLiteral(":pl"), a.platz}});
                vorige = a.sp_id;
                if (!a.layout)
                    continue;
                const std::optional<int> sv_id =
                    tdm.max_ID_table(QStringLiteral("sy_visuell"), QStringLiteral("sv_id"), kLayoutDecke);
                if (!sv_id)
                    return std::nullopt;
                // Each layout gets a fresh sv_id and points at the new match number; all placement
                // values are copied as they are.
                m_db.exec(QStringLiteral(
                              "INSERT INTO sy_visuell (sv_id, sp_id, page, page2, \"row\", \"column\", len, "
                              "rand, sieger, hq) VALUES (:v, :p, :pg, :pg2, :rw, :c, :l, :rd, :s, :h)"),
                          {{QStringLiteral(":v"), *sv_id},
                           {QStringLiteral(":p"), sp_id},
                           {QStringLiteral(":pg"), a.page},
                           {QStringLiteral(":pg2"), a.page2},
                           {QStringLiteral(":rw"), a.row},
                           {QStringLiteral(":c"), a.column},
                           {QStringLiteral(":l"), a.len},
                           {QStringLiteral(":rd"), a.rand},
                           {QStringLiteral(":s"), a.sieger},
                           {QStringLiteral(":h"), a.hq}});
            }
        }
        tx.commit();
    }
    // Reached only after commit; the failures above return nullopt without this message.
    m_prompt.info(QStringLiteral("Für das Spielsystem") + s->sy_bez +
                  QStringLiteral(" wurde eine Kopie angelegt!"));
    return neu;
}

std::vector<RundeZeile> Spielsysteme::runden(int sy_id) {
    // spiele counts the round's rows in sy_spiel; rounds with equal rd_nr fall back to rd_id
    // order.
    Query q = m_db.prepare(QStringLiteral("SELECT r.rd_id, r.sy_id, r.rd_nr, r.rd_bez, "
                                          "(SELECT COUNT(*) FROM sy_spiel p WHERE p.rd_id = r.rd_id) "
                                          "FROM sy_runden r WHERE r.sy_id = :s ORDER BY r.rd_nr, r.rd_id"));
    q.bind(QStringLiteral(":s"), sy_id).exec();
    std::vector<RundeZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1), q.toInt(2), q.toString(3), q.toInt(4)});
    return out;
}

std::optional<RundeZeile> Spielsysteme::runde(int rd_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT r.rd_id, r.sy_id, r.rd_nr, r.rd_bez, "
                                          "(SELECT COUNT(*) FROM sy_spiel p WHERE p.rd_id = r.rd_id) "
                                          "FROM sy_runden r WHERE r.rd_id = :r"));
    q.bind(QStringLiteral(":r"), rd_id).exec();
    if (!q.next())
        return std::nullopt;
    return RundeZeile{q.toInt(0), q.toInt(1), q.toInt(2), q.toString(3), q.toInt(4)};
}

bool Spielsysteme::rundeNrVergeben(int sy_id, int rd_nr, int ausser_rd_id) {
    // ausser_rd_id excludes the round being edited, so keeping its own number is no conflict;
    // pruefeRunde passes 0 for a new round.
    return m_db
        .scalar(
            QStringLiteral("SELECT 1 FROM sy_runden WHERE sy_id = :s AND rd_nr = :n AND rd_id <> :r LIMIT 1"),
            {{QStringLiteral(":s"), sy_id},
             {QStringLiteral(":n"), rd_nr},
             {QStringLiteral(":r"), ausser_rd_id}})
        .isValid();
}

// alt: the round being changed, null for a new one.
bool Spielsysteme::pruefeRunde(const RundeZeile* alt, int sy_id, const RundeEingabe& e, Prompt& prompt) {
    // Its match numbers carry the round number.
    if (alt && alt->spiele > 0 && e.rd_nr && *e.rd_nr != alt->rd_nr) {
        prompt.warning(
            QStringLiteral("Runde Nr. kann nicht geändert werden, da die Runde noch Spiele besitzt!"));
        return false;
    }
    // An empty rd_nr slips past the first check and is reported here.
    if (!pflicht(e.rd_nr, kRundeNr, prompt) || !Utils::pruefeEingabe(e.rd_bez, kBezeichnung, prompt))
        return false;
    // The bound fits the match numbering: rd_nr*1000 + index must stay below 100000, the step of
    // sy_id. Round 99, match 999 gives 99999.
    if (*e.rd_nr < 1 || *e.rd_nr > 99) {
        prompt.warning(Meldung::ungueltig(kRundeNr, QString::number(*e.rd_nr), 1, 99));
        return false;
    }
    // The prompt parameter lets these checks warn through m_prompt before the scope and through
    // tx.prompt() inside it.
    if (rundeNrVergeben(sy_id, *e.rd_nr, alt ? alt->rd_id : 0)) {
        prompt.warning(
            QStringLiteral("Runde Nr. %1 ist in diesem Spielsystem bereits vorhanden!").arg(*e.rd_nr));
        return false;
    }
    return true;
}

std::optional<int> Spielsysteme::rundeNeu(int sy_id, const RundeEingabe& e) {
    if (!lesen(sy_id)) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
        return std::nullopt;
    }
    // The checks run outside the scope for early messages and again inside it, so a number taken
    // meanwhile is still refused.
    if (!pruefeRunde(nullptr, sy_id, e, m_prompt))
        return std::nullopt;
    WriteScope tx(m_db, m_prompt);
    if (!pruefeRunde(nullptr, sy_id, e, tx.prompt()))
        return std::nullopt;
    const std::optional<int> rd_id =
        TDM(tx).max_ID_table(QStringLiteral("sy_runden"), QStringLiteral("rd_id"), kRundenDecke);
    if (!rd_id)
        return std::nullopt;
    m_db.exec(QStringLiteral("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (:r, :s, :n, :b)"),
              {{QStringLiteral(":r"), *rd_id},
               {QStringLiteral(":s"), sy_id},
               {QStringLiteral(":n"), *e.rd_nr},
               {QStringLiteral(":b"), Utils::feldText(e.rd_bez)}});
    tx.commit();
    return rd_id;
}

bool Spielsysteme::rundeAendern(int rd_id, const RundeEingabe& e) {
    const std::optional<RundeZeile> alt = runde(rd_id);
    if (!alt) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Runde"), rd_id));
        return false;
    }
    // Rounds of a system used by a draw are locked, just like the system itself.
    if (verwendet(alt->sy_id)) {
        m_prompt.warning(kInAuslosung);
        return false;
    }
    if (!pruefeRunde(&*alt, alt->sy_id, e, m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Read again inside the scope so pruefeRunde sees the current number and match count. A round
    // deleted meanwhile ends the call with false and no message.
    const std::optional<RundeZeile> jetzt = runde(rd_id);
    if (!jetzt)
        return false;
    if (verwendet(alt->sy_id)) {
        tx.prompt().warning(kInAuslosung);
        return false;
    }
    if (!pruefeRunde(&*jetzt, alt->sy_id, e, tx.prompt()))
        return false;
    m_db.exec(QStringLiteral("UPDATE sy_runden SET rd_nr = :n, rd_bez = :b WHERE rd_id = :r"),
              {{QStringLiteral(":n"), *e.rd_nr},
               {QStringLiteral(":b"), Utils::feldText(e.rd_bez)},
               {QStringLiteral(":r"), rd_id}});
    tx.commit();
    return true;
}

bool Spielsysteme::rundeLoeschen(int rd_id) {
    const std::optional<RundeZeile> r = runde(rd_id);
    if (!r) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Runde"), rd_id));
        return false;
    }
    // Same pattern as loeschen: tested before the question and again inside the WriteScope.
    auto hatSpiele = [this, rd_id](Prompt& prompt) {
        if (!m_db.scalar(QStringLiteral("SELECT 1 FROM sy_spiel WHERE rd_id = :r LIMIT 1"),
                         {{QStringLiteral(":r"), rd_id}})
                 .isValid())
            return false;
        prompt.warning(
            QStringLiteral("Runde kann nicht gelöscht werden, da diese noch bei ein Spiel besitzt!"));
        return true;
    };
    if (hatSpiele(m_prompt))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Runde ") + r->rd_bez +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (hatSpiele(tx.prompt()))
        return false;
    // The test inside the scope found no matches, so only the round row is removed.
    m_db.exec(QStringLiteral("DELETE FROM sy_runden WHERE rd_id = :r"), {{QStringLiteral(":r"), rd_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
