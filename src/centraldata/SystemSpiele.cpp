/*
 * Reads, lists, validates and writes the matches of playing systems in sy_spiel, together with the
 * bracket layout rows that knockout systems keep in sy_visuell. Every read goes through one shared
 * SELECT and one row reader, so the column order is fixed in two places. neu, aendern and loeschen
 * follow the same order: look up the match and its round context, refuse if the system is used in
 * a draw, and validate the input. Only then do they open a WriteScope, repeat the draw check
 * inside it and commit after every write succeeded. Match numbers encode the system type, the
 * system, the round and a three-digit counter.
 */
#include "centraldata/SystemSpiele.h"

#include "centraldata/Spielsysteme.h"
#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QHash>

namespace ralivo {

namespace {

// Limit handed to TDM::max_ID_table when neu and aendern take a new sv_id for a layout row.
constexpr int kLayoutDecke = 9999;

// Shared head of every match query; callers append WHERE and ORDER BY. The LEFT JOIN picks only
// the layout row with the smallest sv_id, so each match brings at most one layout row and still
// appears, with NULL layout columns, when it has none. "row" and "column" are quoted because they
// are SQL keywords. Columns 16 and 17, the round number and name, are read only by ablauf.
const QString kSpielSelect = QStringLiteral(
    "SELECT p.sp_id, p.rd_id, p.sp_idgv1, p.gv1, p.sp_idgv2, p.gv2, p.platz, v.sv_id, v.page, v.page2, "
    "v.\"row\", v.\"column\", v.len, v.rand, v.sieger, v.hq, r.rd_nr, r.rd_bez FROM sy_spiel p "
    "JOIN sy_runden r ON r.rd_id = p.rd_id "
    "LEFT JOIN sy_visuell v ON v.sv_id = (SELECT MIN(v2.sv_id) FROM sy_visuell v2 WHERE v2.sp_id = "
    "p.sp_id) ");

// Reads by position: columns 0 to 6 must stay in the member order of SpielZeile, and 8 to 15 in
// that of LayoutDaten.
SpielZeile spielAus(const Query& q) {
    SpielZeile s{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3),
                 q.toInt(4), q.toInt(5), q.toInt(6), std::nullopt};
    // Column 7 is the joined sv_id. NULL means the LEFT JOIN found no layout row, and the layout
    // stays nullopt.
    if (!q.value(7).isNull())
        s.layout = LayoutDaten{q.toInt(8),  q.toInt(9),  q.toInt(10), q.toInt(11),
                               q.toInt(12), q.toInt(13), q.toInt(14), q.toInt(15)};
    return s;
}

// Shared "input required" check: returns true when the value is set, otherwise gives one warning
// naming the field and returns false. pruefen also feeds it a dummy optional, so that a missing
// player side gets the same message.
bool pflicht(const std::optional<int>& wert, const QString& label, Prompt& prompt) {
    if (wert)
        return true;
    prompt.warning(QStringLiteral("Es ist eine Eingabe im Feld ") + label + QStringLiteral(" erforderlich."));
    return false;
}

// Text for the invalid-entry message: what the user typed if there is any, otherwise a W or L
// prefix for winner or loser followed by the number, with 0 for no number. gv 1 with wert 7 gives
// "W7"; gv 0 with wert 3 gives "3".
QString quellText(const SpielQuelle& q) {
    if (!q.text.isEmpty())
        return q.text;
    const QString art = q.gv == 1 ? QStringLiteral("W") : q.gv == 2 ? QStringLiteral("L") : QString();
    return art + QString::number(q.wert.value_or(0));
}

} // namespace

std::vector<SpielZeile> SystemSpiele::liste(int rd_id) {
    Query q = m_db.prepare(kSpielSelect + QStringLiteral("WHERE p.rd_id = :r ORDER BY p.sp_id"));
    q.bind(QStringLiteral(":r"), rd_id).exec();
    std::vector<SpielZeile> out;
    while (q.next())
        out.push_back(spielAus(q));
    return out;
}

std::vector<SpielZeile> SystemSpiele::systemListe(int sy_id) {
    Query q = m_db.prepare(kSpielSelect + QStringLiteral("WHERE r.sy_id = :s ORDER BY p.sp_id"));
    q.bind(QStringLiteral(":s"), sy_id).exec();
    std::vector<SpielZeile> out;
    while (q.next())
        out.push_back(spielAus(q));
    return out;
}

std::optional<SpielZeile> SystemSpiele::lesen(int sp_id) {
    Query q = m_db.prepare(kSpielSelect + QStringLiteral("WHERE p.sp_id = :p"));
    q.bind(QStringLiteral(":p"), sp_id).exec();
    if (!q.next())
        return std::nullopt;
    return spielAus(q);
}

// Checks first that the system row exists, so an unknown sy_id gives a message and nullopt instead
// of an empty list that would look like a system without matches.
std::optional<std::vector<AblaufZeile>> SystemSpiele::ablauf(int sy_id) {
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM sy_systeme WHERE sy_id = :s"),
                     {{QStringLiteral(":s"), sy_id}})
             .isValid()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
        return std::nullopt;
    }
    // Round number comes first, so the listing runs round by round; sp_id orders the matches
    // within a round.
    Query q = m_db.prepare(kSpielSelect + QStringLiteral("WHERE r.sy_id = :s ORDER BY r.rd_nr, p.sp_id"));
    q.bind(QStringLiteral(":s"), sy_id).exec();
    std::vector<AblaufZeile> out;
    while (q.next())
        out.push_back({q.toInt(16), q.toString(17), spielAus(q), {}, {}});
    // The first match by sp_id that takes the winner (gv 1) or loser (gv 2): upper side first.
    QHash<int, int> ziel[2][2];
    // First pass: for every side of every match that takes a winner or loser, remember per source
    // match the consuming match with the smallest sp_id. Start positions (gv 0) and any other gv
    // value are skipped.
    for (const AblaufZeile& z : out) {
        const SpielZeile& s = z.spiel;
        for (int seite = 0; seite < 2; ++seite) {
            const int gv = seite == 0 ? s.gv1 : s.gv2;
            const int quelle = seite == 0 ? s.sp_idgv1 : s.sp_idgv2;
            if (gv != 1 && gv != 2)
                continue;
            // Index [gv - 1][seite]: row 0 collects winners and row 1 losers; column 0 is the
            // upper side and column 1 the lower side.
            auto& h = ziel[gv - 1][seite];
            const auto it = h.find(quelle);
            // insert replaces an existing entry, so only a smaller sp_id wins. If matches 105 and
            // 103 both take the winner of 100 on the upper side, 103 stays.
            if (it == h.end() || s.sp_id < *it)
                h.insert(quelle, s.sp_id);
        }
    }
    // Second pass: for each match, winner first and then loser, look in the upper-side map before
    // the lower one and write "target/1" or "target/2". If match 101 takes the winner of 100 as
    // its upper player, 100 gets "101/1". A match nobody takes keeps "-".
    for (AblaufZeile& z : out) {
        QString* nach[2] = {&z.gewinnerNach, &z.verliererNach};
        for (int art = 0; art < 2; ++art) {
            *nach[art] = QStringLiteral("-");
            for (int seite = 0; seite < 2; ++seite) {
                const auto it = ziel[art][seite].constFind(z.spiel.sp_id);
                if (it != ziel[art][seite].constEnd()) {
                    *nach[art] =
                        QString::number(*it) + (seite == 0 ? QStringLiteral("/1") : QStringLiteral("/2"));
                    break;
                }
            }
        }
    }
    return out;
}

// Gives the round together with its system's key, type and field size; nullopt when the round id
// is unknown. Every check and write that depends on the system type starts from this.
std::optional<SystemSpiele::Kontext> SystemSpiele::kontext(int rd_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT r.rd_id, r.rd_nr, s.sy_id, s.sy_typ, s.sy_gr FROM sy_runden r "
                                    "JOIN sy_systeme s ON s.sy_id = r.sy_id WHERE r.rd_id = :r"));
    q.bind(QStringLiteral(":r"), rd_id).exec();
    if (!q.next())
        return std::nullopt;
    return Kontext{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4)};
}

// Asks Spielsysteme whether the system is already used in a draw. neu, aendern and loeschen refuse
// in that case, both before their write and again inside it.
bool SystemSpiele::verwendet(int sy_id) {
    return Spielsysteme(m_db, m_prompt).verwendet(sy_id);
}

// Example: system type 2, system 5 and round 3 with no matches yet give 2*100000000 + 5*100000 +
// 3*1000 + 1 = 200503001, and the next match gets 200503002. An unknown round returns nullopt
// without a message.
std::optional<int> SystemSpiele::naechsteNummer(int rd_id, Prompt& prompt) {
    const std::optional<Kontext> k = kontext(rd_id);
    if (!k)
        return std::nullopt;
    const QVariant max = m_db.scalar(QStringLiteral("SELECT MAX(sp_id) FROM sy_spiel WHERE rd_id = :r"),
                                     {{QStringLiteral(":r"), rd_id}});
    // Either no value or a NULL maximum means the round has no match yet, and its counter starts
    // at 1.
    if (!max.isValid() || max.isNull())
        return k->sy_typ * 100000000 + k->sy_id * 100000 + k->rd_nr * 1000 + 1;
    // Three digits for the match in the round: one more would change the round digits.
    if (max.toLongLong() % 1000 >= 999) {
        prompt.warning(QStringLiteral("Max. Anzahl an ID für Tabelle:sy_spiel erreicht!"));
        return std::nullopt;
    }
    // Continues from the highest number, so gaps left by deleted matches are not filled: with
    // 200503001 and 200503004 present, the next one is 200503005.
    return max.toInt() + 1;
}

// The layout fields stay nullopt when the match has no layout row, so a knockout match without one
// fails pruefen until they are filled in. text stays empty, so messages show the number.
SpielEingabe SystemSpiele::eingabe(const SpielZeile& s) {
    SpielEingabe e;
    e.oben = {s.gv1, s.sp_idgv1, {}};
    e.unten = {s.gv2, s.sp_idgv2, {}};
    e.platz = s.platz;
    if (s.layout) {
        e.seite = s.layout->page;
        e.zeile = s.layout->row;
        e.spalte = s.layout->column;
        e.laenge = s.layout->len;
        e.bisSeite = s.layout->page2;
        e.rand = s.layout->rand;
        e.sieger = s.layout->sieger;
        e.hq = s.layout->hq;
    }
    return e;
}

// Validates one side against the round's system. A start position (gv 0) from 1 to sy_gr is
// accepted in every system type. Winners and losers of earlier matches are accepted only in type
// 2, and only when the named match belongs to the same system. Dereferencing wert relies on
// pruefen having rejected gv 1 or 2 without a number. Anything else, including gv -1, ends in the
// invalid-entry warning with the range 1 to sy_gr.
bool SystemSpiele::pruefeQuelle(const Kontext& k, const SpielQuelle& q, const QString& label) {
    if (q.gv == 0 && q.wert && *q.wert >= 1 && *q.wert <= k.sy_gr)
        return true;
    if (k.sy_typ == 2 && (q.gv == 1 || q.gv == 2)) {
        const QVariant hit =
            m_db.scalar(QStringLiteral("SELECT 1 FROM sy_spiel p JOIN sy_runden r ON r.rd_id = p.rd_id "
                                       "WHERE p.sp_id = :p AND r.sy_id = :s"),
                        {{QStringLiteral(":p"), *q.wert}, {QStringLiteral(":s"), k.sy_id}});
        if (hit.isValid())
            return true;
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spiel"), *q.wert));
        return false;
    }
    // A position outside the field, or a source the kind of system does not take.
    const QString wert = q.gv == 0 && q.wert && q.text.isEmpty() ? QString::number(*q.wert) : quellText(q);
    m_prompt.warning(Meldung::ungueltig(label, wert, 1, k.sy_gr));
    return false;
}

// Type 2 (knockout) first requires every layout field, in the order seite, zeile, spalte, länge,
// bis Seite, platz, and then both sides; the first missing one stops with one message. Other types
// require only the two sides. After that the sources are checked, and for knockout rand, sieger
// and hq must each be 0 or 1.
bool SystemSpiele::pruefen(const Kontext& k, const SpielEingabe& e) {
    // A side counts as missing when it has no number, except with gv -1, which pruefeQuelle then
    // rejects as invalid and shows with the typed text.
    auto fehlt = [](const SpielQuelle& q) { return !q.wert && q.gv != -1; };
    if (k.sy_typ != 2) {
        const QString a = QStringLiteral("Spieler A"), b = QStringLiteral("Spieler B");
        // The ternary turns "missing side" into an empty optional, so pflicht can give its usual
        // message.
        if (!pflicht(fehlt(e.oben) ? std::nullopt : std::optional<int>(0), a, m_prompt) ||
            !pflicht(fehlt(e.unten) ? std::nullopt : std::optional<int>(0), b, m_prompt))
            return false;
        return pruefeQuelle(k, e.oben, a) && pruefeQuelle(k, e.unten, b);
    }
    const QString oben = QStringLiteral("Spieler oben"), unten = QStringLiteral("Spieler unten");
    if (!pflicht(e.seite, QStringLiteral("Seite"), m_prompt) ||
        !pflicht(e.zeile, QStringLiteral("Zeile"), m_prompt) ||
        !pflicht(e.spalte, QStringLiteral("Spalte"), m_prompt) ||
        !pflicht(e.laenge, QStringLiteral("Länge"), m_prompt) ||
        !pflicht(e.bisSeite, QStringLiteral("Bis Seite"), m_prompt) ||
        !pflicht(e.platz, QStringLiteral("Verlierer Platz (Standard=0)"), m_prompt) ||
        !pflicht(fehlt(e.oben) ? std::nullopt : std::optional<int>(0), oben, m_prompt) ||
        !pflicht(fehlt(e.unten) ? std::nullopt : std::optional<int>(0), unten, m_prompt))
        return false;
    if (!pruefeQuelle(k, e.oben, oben) || !pruefeQuelle(k, e.unten, unten))
        return false;
    const std::pair<int, const char*> auswahl[] = {{e.rand, "Rand"}, {e.sieger, "Sieger"}, {e.hq, "Format"}};
    for (const auto& [wert, label] : auswahl)
        if (wert != 0 && wert != 1) {
            m_prompt.warning(Meldung::ungueltig(QString::fromUtf8(label), QString::number(wert)));
            return false;
        }
    return true;
}

// Writes the layout of a match from the editor values. The dereferenced fields are set because
// pruefen required them for type 2. Without sv_id it updates every sy_visuell row of the match;
// with sv_id it inserts a new row under that key.
void SystemSpiele::schreibeLayout(int sp_id, const SpielEingabe& e, std::optional<int> sv_id) {
    Binds b = {{QStringLiteral(":p"), sp_id},         {QStringLiteral(":pg"), *e.seite},
               {QStringLiteral(":pg2"), *e.bisSeite}, {QStringLiteral(":rw"), *e.zeile},
               {QStringLiteral(":c"), *e.spalte},     {QStringLiteral(":l"), *e.laenge},
               {QStringLiteral(":rd"), e.rand},       {QStringLiteral(":s"), e.sieger},
               {QStringLiteral(":h"), e.hq}};
    if (!sv_id) {
        m_db.exec(
            QStringLiteral("UPDATE sy_visuell SET page = :pg, page2 = :pg2, \"row\" = :rw, \"column\" = :c, "
                           "len = :l, rand = :rd, sieger = :s, hq = :h WHERE sp_id = :p"),
            b);
        return;
    }
    b.push_back({QStringLiteral(":v"), *sv_id});
    m_db.exec(
        QStringLiteral("INSERT INTO sy_visuell (sv_id, sp_id, page, page2, \"row\", \"column\", len, rand, "
                       "sieger, hq) VALUES (:v, :p, :pg, :pg2, :rw, :c, :l, :rd, :s, :h)"),
        b);
}

// Refuses for an unknown round or for a system in a draw, then validates the input before any
// write opens.
std::optional<int> SystemSpiele::neu(int rd_id, const SpielEingabe& e) {
    const std::optional<Kontext> k = kontext(rd_id);
    if (!k) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Runde"), rd_id));
        return std::nullopt;
    }
    // A draw would look up a match its field has no row for.
    if (verwendet(k->sy_id)) {
        m_prompt.warning(Spielsysteme::kInAuslosung);
        return std::nullopt;
    }
    if (!pruefen(*k, e))
        return std::nullopt;
    // The draw check is repeated inside the write, so it holds for the state that the inserts see.
    WriteScope tx(m_db, m_prompt);
    if (verwendet(k->sy_id)) {
        tx.prompt().warning(Spielsysteme::kInAuslosung);
        return std::nullopt;
    }
    // The number is taken inside the write and reports through the write's prompt; a full round
    // returns before commit.
    const std::optional<int> sp_id = naechsteNummer(rd_id, tx.prompt());
    if (!sp_id)
        return std::nullopt;
    // Both wert values are set at this point, because pruefen rejected a missing number and gv -1.
    // An empty platz is stored as 0.
    m_db.exec(QStringLiteral("INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, sp_idgv2, gv1, gv2, platz) "
                             "VALUES (:p, :r, :a, :b, :g1, :g2, :pl)"),
              {{QStringLiteral(":p"), *sp_id},
               {QStringLiteral(":r"), rd_id},
               {QStringLiteral(":a"), *e.oben.wert},
               {QStringLiteral(":b"), *e.unten.wert},
               {QStringLiteral(":g1"), e.oben.gv},
               {QStringLiteral(":g2"), e.unten.gv},
               {QStringLiteral(":pl"), e.platz.value_or(0)}});
    // Only knockout systems get a layout row. When no sv_id can be taken, the function returns
    // before commit.
    if (k->sy_typ == 2) {
        const std::optional<int> sv_id =
            TDM(tx).max_ID_table(QStringLiteral("sy_visuell"), QStringLiteral("sv_id"), kLayoutDecke);
        if (!sv_id)
            return std::nullopt;
        schreibeLayout(*sp_id, e, sv_id);
    }
    tx.commit();
    return sp_id;
}

// The round comes from the stored match, so a change never moves a match to another round and
// sp_id stays the same. A round that can no longer be found returns false without a message.
bool SystemSpiele::aendern(int sp_id, const SpielEingabe& e) {
    const std::optional<SpielZeile> alt = lesen(sp_id);
    if (!alt) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spiel"), sp_id));
        return false;
    }
    const std::optional<Kontext> k = kontext(alt->rd_id);
    if (!k)
        return false;
    if (verwendet(k->sy_id)) {
        m_prompt.warning(Spielsysteme::kInAuslosung);
        return false;
    }
    if (!pruefen(*k, e))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(k->sy_id)) {
        tx.prompt().warning(Spielsysteme::kInAuslosung);
        return false;
    }
    m_db.exec(
        QStringLiteral("UPDATE sy_spiel SET sp_idgv1 = :a, sp_idgv2 = :b, gv1 = :g1, gv2 = :g2, platz = :pl "
                       "WHERE sp_id = :p"),
        {{QStringLiteral(":a"), *e.oben.wert},
         {QStringLiteral(":b"), *e.unten.wert},
         {QStringLiteral(":g1"), e.oben.gv},
         {QStringLiteral(":g2"), e.unten.gv},
         {QStringLiteral(":pl"), e.platz.value_or(0)},
         {QStringLiteral(":p"), sp_id}});
    if (k->sy_typ == 2) {
        // hatLayout decides between updating the match's existing layout rows and inserting a
        // first row under a new sv_id.
        const bool hatLayout =
            m_db.scalar(QStringLiteral("SELECT 1 FROM sy_visuell WHERE sp_id = :p LIMIT 1"),
                        {{QStringLiteral(":p"), sp_id}})
                .isValid();
        std::optional<int> sv_id;
        if (!hatLayout) {
            sv_id = TDM(tx).max_ID_table(QStringLiteral("sy_visuell"), QStringLiteral("sv_id"), kLayoutDecke);
            if (!sv_id)
                return false;
        }
        schreibeLayout(sp_id, e, sv_id);
    }
    tx.commit();
    return true;
}

// If the round cannot be found, sy_id 0 goes to the draw check. The confirmation is asked before
// the write opens, and the draw check is repeated inside the write.
bool SystemSpiele::loeschen(int sp_id) {
    const std::optional<SpielZeile> s = lesen(sp_id);
    if (!s) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Spiel"), sp_id));
        return false;
    }
    const std::optional<Kontext> k = kontext(s->rd_id);
    const int sy_id = k ? k->sy_id : 0;
    if (verwendet(sy_id)) {
        m_prompt.warning(Spielsysteme::kInAuslosung);
        return false;
    }
    if (!m_prompt.confirm(QStringLiteral("Soll Spiel ") + QString::number(sp_id) +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    if (verwendet(sy_id)) {
        tx.prompt().warning(Spielsysteme::kInAuslosung);
        return false;
    }
    // Layout rows go first and then the match, in the same write, so no sy_visuell row is left
    // with the removed sp_id.
    m_db.exec(QStringLiteral("DELETE FROM sy_visuell WHERE sp_id = :p"), {{QStringLiteral(":p"), sp_id}});
    m_db.exec(QStringLiteral("DELETE FROM sy_spiel WHERE sp_id = :p"), {{QStringLiteral(":p"), sp_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
