/*
 * Manages the doubles and mixed pairs of one competition. Queries list the players still free to
 * pair, the pairs with their partners and draw state, and a sorted starter list, while static
 * helpers derive button states, colours and the pair rating. The three writing actions (new pair,
 * change a partner, delete a pair) share one pattern: checks and questions on the window's prompt,
 * then a WriteScope in which the same checks run again on the scope's prompt before anything is
 * written and committed. A pair lives in amdoppel, and each partner's amklasse row for the
 * competition points back to it through amd_id and, once linked by partnerSetzen, to the other
 * partner through am_id2. A row with amd_id above 0 drops out of the list of free players.
 */
#include "tournament/Doppel.h"

#include "centraldata/Vorgabewerte.h"
#include "core/NameOrder.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/KonkurrenzCheck.h"

#include <algorithm>

namespace ralivo {

namespace {

const QString kKn = QStringLiteral(":kn");
const QString kAmd = QStringLiteral(":amd");
const QString kCrlf = QStringLiteral("\r\n");

// Surrounding blanks are ignored, but a text with any other non-digit content such as "12a" gives
// 0 rather than 12, because toLongLong fails on the whole string.
qint64 wert(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QString spielerName(const QString& name, const QString& vorname) {
    return name + QStringLiteral(", ") + vorname;
}

} // namespace

// Example: ratings "1503" and "1400" give 1503 + 3 × 1400 = 5703, which is odd, so unten = 2851;
// that is odd too and becomes 2852. "1500" and "1400" give 5700, which is even, so the result is
// 2850. Argument order doesn't matter because max and min are taken first.
qint64 Doppel::paarQttr(const QString& r1, const QString& r2) {
    const qint64 a = wert(r1), b = wert(r2);
    const qint64 summe = std::max(a, b) + 3 * std::min(a, b);
    if (summe % 2 == 0)
        return summe / 2;
    const qint64 unten = (summe - 1) / 2;
    return unten % 2 == 0 ? unten : unten + 1;
}

std::vector<std::pair<int, QString>> Doppel::QDopMixKonkurrenzen(int t_id) {
    std::vector<std::pair<int, QString>> out;
    // typ = 2 is the same test doppelKonkurrenz uses to accept a competition; each result is
    // (kn_id, kn_bez).
    Query q = m_db.prepare(QStringLiteral("SELECT kn.kn_id, kn.kn_bez FROM konkurrenz kn JOIN klassen kl ON "
                                          "kl.kl_id = kn.kl_id WHERE kl.t_id = :t AND kn.typ = 2 "
                                          "ORDER BY kn.kl_id, kn.kn_id"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    while (q.next())
        out.emplace_back(q.toInt(0), q.toString(1));
    return out;
}

std::vector<DoppelSpieler> Doppel::QDoppelMixedSpieler(int kn_id) {
    const Dialect& d = m_db.dialect();
    // A registration is free when it belongs to the competition's tournament, is entered in some
    // competition of the same class, and has no amklasse row in this competition already linked to
    // a pair (amd_id > 0). Column 7 becomes dp, which is 1 only when the player is entered in this
    // competition itself; it decides whether pairing must add an entry. am_id comes last in the
    // sort, so equal names keep a fixed order.
    Query q = m_db.prepare(
        QStringLiteral(
            "SELECT am.am_id, sl.name, sl.vorname, sl.gebdatum, sl.ges_id, g.geschlecht, v.verein, "
            "CASE WHEN am.am_id IN (SELECT e.am_id FROM amklasse e WHERE e.kn_id = :kn1) "
            "THEN 1 ELSE 0 END, am.anwesend, am.qttr "
            "FROM anmeldung am LEFT JOIN spieler sl ON sl.sl_id = am.sl_id "
            "LEFT JOIN gtyp g ON g.ges_id = sl.ges_id LEFT JOIN verein v ON v.v_id = am.v_id "
            "WHERE am.t_id = (SELECT kl.t_id FROM konkurrenz k JOIN klassen kl ON kl.kl_id = k.kl_id "
            "WHERE k.kn_id = :kn2) "
            "AND am.am_id IN (SELECT e.am_id FROM amklasse e JOIN konkurrenz k ON k.kn_id = e.kn_id "
            "WHERE k.kl_id = (SELECT kl_id FROM konkurrenz WHERE kn_id = :kn3)) "
            "AND am.am_id NOT IN (SELECT e.am_id FROM amklasse e WHERE e.kn_id = :kn4 AND e.amd_id > 0) "
            "ORDER BY ") +
        d.orderByName(QStringLiteral("v.verein")) + QStringLiteral(", ") +
        d.orderByName(QStringLiteral("sl.name")) + QStringLiteral(", ") +
        d.orderByName(QStringLiteral("sl.vorname")) + QStringLiteral(", am.am_id"));
    // Each of the four uses of kn_id in the SQL has its own placeholder, all bound to the same
    // value.
    q.bind({{QStringLiteral(":kn1"), kn_id},
            {QStringLiteral(":kn2"), kn_id},
            {QStringLiteral(":kn3"), kn_id},
            {QStringLiteral(":kn4"), kn_id}})
        .exec();
    std::vector<DoppelSpieler> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3), q.toInt(4), q.toString(5),
                       q.toString(6), q.toInt(7), q.toInt(8), q.toString(9)});
    return out;
}

std::vector<DoppelPaar> Doppel::QDoppelMixedListe(int kn_id) {
    // The second partner is joined only when am_id2 > 0, so a half-made pair yields empty name2,
    // verein2 and so on; the handicap class is joined only when vg_klid > 0. The last column is 1
    // when the pair appears in a starter field of a draw configured for this same competition. It
    // becomes ausgelost and blocks changing or deleting the pair.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT amd.amd_id, amd.am_id1, s1.name, s1.vorname, v1.verein, a1.anwesend, a1.stnr, z1.zd_gebiet, "
        "amd.am_id2, s2.name, s2.vorname, v2.verein, a2.anwesend, a2.stnr, z2.zd_gebiet, amd.dqttr, "
        "amd.vg_klid, "
        "vk.klasse, kn.klstat, "
        "CASE WHEN EXISTS (SELECT 1 FROM al_starterfeld sf JOIN al_systemfeld syf ON syf.syf_id = sf.syf_id "
        "JOIN al_conf al ON al.al_id = syf.al_id WHERE al.kn_id = amd.kn_id AND sf.amkd_id = amd.amd_id) "
        "THEN 1 ELSE 0 END "
        "FROM amdoppel amd JOIN konkurrenz kn ON kn.kn_id = amd.kn_id "
        "LEFT JOIN anmeldung a1 ON a1.am_id = amd.am_id1 LEFT JOIN spieler s1 ON s1.sl_id = a1.sl_id "
        "LEFT JOIN verein v1 ON v1.v_id = a1.v_id LEFT JOIN zd_gebiete z1 ON z1.zdg_id = a1.zdg_id "
        "LEFT JOIN anmeldung a2 ON a2.am_id = amd.am_id2 AND amd.am_id2 > 0 "
        "LEFT JOIN spieler s2 ON s2.sl_id = a2.sl_id LEFT JOIN verein v2 ON v2.v_id = a2.v_id "
        "LEFT JOIN zd_gebiete z2 ON z2.zdg_id = a2.zdg_id "
        "LEFT JOIN vg_klasse vk ON vk.vg_klid = amd.vg_klid AND amd.vg_klid > 0 "
        "WHERE amd.kn_id = :kn ORDER BY amd.amd_id"));
    q.bind(kKn, kn_id).exec();
    std::vector<DoppelPaar> out;
    while (q.next()) {
        DoppelPaar p;
        p.amd_id = q.toInt(0);
        p.am_id1 = q.toInt(1);
        p.name1 = q.toString(2);
        p.vorname1 = q.toString(3);
        p.verein1 = q.toString(4);
        p.anwesend1 = q.toInt(5);
        p.stnr1 = q.toString(6);
        p.gebiet1 = q.toString(7);
        p.am_id2 = q.toInt(8);
        p.name2 = q.toString(9);
        p.vorname2 = q.toString(10);
        p.verein2 = q.toString(11);
        p.anwesend2 = q.toInt(12);
        p.stnr2 = q.toString(13);
        p.gebiet2 = q.toString(14);
        p.dqttr = q.toString(15);
        p.vg_klid = q.toInt(16);
        p.vorgabeKlasse = q.toString(17);
        p.klstat = q.toInt(18);
        p.ausgelost = q.toInt(19) != 0;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<DoppelPaar> Doppel::starterliste(int kn_id, int sort) {
    std::vector<DoppelPaar> out;
    // Half-made pairs (am_id2 0) never reach the starter list.
    for (DoppelPaar& p : QDoppelMixedListe(kn_id))
        if (p.am_id2 > 0)
            out.push_back(std::move(p));
    // Three-way comparison by the first partner's area, club, surname and first name, then by
    // amd_id. Because amd_id is unique, two different pairs never compare equal.
    const auto gleich = [](const DoppelPaar& a, const DoppelPaar& b) -> int {
        for (const auto& [x, y] : {std::pair{&a.gebiet1, &b.gebiet1}, std::pair{&a.verein1, &b.verein1},
                                   std::pair{&a.name1, &b.name1}, std::pair{&a.vorname1, &b.vorname1}})
            if (const int c = compareNames(*x, *y); c != 0)
                return c;
        return a.amd_id - b.amd_id;
    };
    std::stable_sort(out.begin(), out.end(), [&](const DoppelPaar& a, const DoppelPaar& b) {
        // Sort 2 puts higher pair ratings first and falls back to the area, club and name order on
        // equal ratings; an unreadable dqttr sorts like a rating of 0. Any other sort value, 1
        // included, uses the name order alone.
        if (sort == 2) {
            const qint64 wa = wert(a.dqttr), wb = wert(b.dqttr);
            if (wa != wb)
                return wa > wb;
        }
        return gleich(a, b) < 0;
    });
    return out;
}

// Example: spieler 1, paare 3 and an undrawn current pair give neu and keinPartner off (fewer than
// two free players) but loeschen, partner1 and partner2 on. With spieler 0 the partner buttons go
// off while loeschen stays on. With paare 0 every pair button stays off, whatever aktuell is.
DoppelKnoepfe Doppel::knoepfe(int spieler, int paare, const DoppelPaar* aktuell) {
    DoppelKnoepfe k;
    k.neu = k.keinPartner = spieler >= 2;
    if (paare > 0) {
        k.starterliste = true;
        const bool frei = aktuell == nullptr || !aktuell->ausgelost;
        k.loeschen = frei && aktuell != nullptr;
        k.partner1 = k.partner2 = k.loeschen && spieler > 0;
    }
    return k;
}

bool Doppel::vorgabeSpalte(int kn_id) {
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id "
                              "WHERE kn.kn_id = :kn AND kl.vg_id > 0"),
               {{kKn, kn_id}}) > 0;
}

// The tests look at the competition's klstat, not the player. A klstat of 30 or more is green for
// every partner. Otherwise a klstat ending in 1 (such as 1, 11 or 21) shows a present partner
// (anwesend 1) bold and any other red.
ZeilenFarbe Doppel::partnerFarbe(int klstat, int anwesend) {
    if (klstat >= 30)
        return ZeilenFarbe::Gruen;
    if (klstat % 10 == 1)
        return anwesend == 1 ? ZeilenFarbe::Fett : ZeilenFarbe::Rot;
    return ZeilenFarbe::Normal;
}

// Players with a nonzero dp get the default style; only those not yet entered in this competition
// are styled, the selected one differently from the rest.
ZellStil Doppel::spielerStil(int dp, bool ausgewaehlt) {
    if (dp != 0)
        return {};
    return ausgewaehlt ? ZellStil{Qt::white, Qt::gray, false} : ZellStil{Qt::gray, {}, false};
}

ZellStil Doppel::trennerStil() {
    return {Qt::white, Qt::gray, true};
}

// The warning goes to the prompt passed in, which inside a write is the scope's prompt.
bool Doppel::doppelKonkurrenz(int kn_id, Prompt& p) {
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM konkurrenz WHERE kn_id = :kn AND typ = 2"),
                   {{kKn, kn_id}}) == 0) {
        p.warning(QStringLiteral("Keine Doppel/Mixedkonkurrenz: ") + QString::number(kn_id));
        return false;
    }
    return true;
}

// Finds the pair's competition first, then reads that whole pair list and picks the pair, so the
// result carries the same joined names and ausgelost flag as the list. Returns nullopt when no
// amdoppel row has this amd_id.
std::optional<DoppelPaar> Doppel::paar(int amd_id) {
    const QVariant kn =
        m_db.scalar(QStringLiteral("SELECT kn_id FROM amdoppel WHERE amd_id = :amd"), {{kAmd, amd_id}});
    if (!kn.isValid())
        return std::nullopt;
    for (DoppelPaar& p : QDoppelMixedListe(kn.toInt()))
        if (p.amd_id == amd_id)
            return std::move(p);
    return std::nullopt;
}

// Only players in the free list can be chosen. For any other am_id, the second query tells a
// missing registration apart from a player who exists but is already paired or outside the class,
// and each case gets its own warning.
std::optional<DoppelSpieler> Doppel::auswahl(int kn_id, int am_id, Prompt& p) {
    const std::vector<DoppelSpieler> liste = QDoppelMixedSpieler(kn_id);
    const auto it = std::find_if(liste.begin(), liste.end(),
                                 [am_id](const DoppelSpieler& s) { return s.am_id == am_id; });
    if (it != liste.end())
        return *it;
    Query q =
        m_db.prepare(QStringLiteral("SELECT sl.name, sl.vorname FROM anmeldung am LEFT JOIN spieler sl ON "
                                    "sl.sl_id = am.sl_id WHERE am.am_id = :am"));
    q.bind(QStringLiteral(":am"), am_id).exec();
    if (!q.next()) {
        p.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return std::nullopt;
    }
    const QString kn_bez =
        m_db.scalar(QStringLiteral("SELECT kn_bez FROM konkurrenz WHERE kn_id = :kn"), {{kKn, kn_id}})
            .toString();
    p.warning(QStringLiteral("Spieler ") + spielerName(q.toString(0), q.toString(1)) +
              QStringLiteral(" steht für ") + kn_bez + QStringLiteral(" nicht zur Auswahl!"));
    return std::nullopt;
}

// A player already entered in the competition (nonzero dp) is accepted without questions.
// Otherwise the user must confirm once to use the player at all, and again if Konkurrenz_Check
// returns a text other than "OK"; a nullopt from the check counts as passed. NeueMeldung tells the
// caller to create an amklasse entry inside the write.
Doppel::Zulassung Doppel::DoppelpartnerKlasse(int kn_id, const DoppelSpieler& s) {
    if (s.dp != 0)
        return Zulassung::Gemeldet;
    if (!m_prompt.yesNo(QStringLiteral("Spieler ") + spielerName(s.name, s.vorname) +
                        QStringLiteral(" ist nicht für Doppel/Mixedklasse vorgesehen!") + kCrlf +
                        QStringLiteral("Soll dieser trotzdem für Doppel/Mixedklasse eingesetzt werden?")))
        return Zulassung::Abgelehnt;
    const auto text = Konkurrenz_Check(m_db, m_prompt, kn_id, s.ges_id + 1, s.qttr, s.gebdatum);
    if (text && *text != QStringLiteral("OK") &&
        !m_prompt.yesNo(QStringLiteral("Soll Spieler ") + s.vorname + QLatin1Char(' ') + s.name +
                        QStringLiteral(" in folgender Konkurrenz ") + kCrlf + *text + kCrlf + kCrlf +
                        QStringLiteral("wirklich eingesetzt werden ?")))
        return Zulassung::Abgelehnt;
    return Zulassung::NeueMeldung;
}

// Takes the next amk_id from TDM with kDecke as the limit and returns false when none is given, so
// the caller returns before its commit. The new row gets no amd_id or am_id2 here; the caller
// links it.
bool Doppel::meldungAnlegen(WriteScope& scope, int kn_id, int am_id) {
    const auto amk = TDM(scope).max_ID_table(QStringLiteral("amklasse"), QStringLiteral("amk_id"), kDecke);
    if (!amk)
        return false;
    m_db.exec(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:id, :am, :kn)"),
              {{QStringLiteral(":id"), *amk}, {QStringLiteral(":am"), am_id}, {kKn, kn_id}});
    return true;
}

std::optional<int> Doppel::neuesPaar(int kn_id, int am_id) {
    // The checks run twice: before the questions on the window's prompt, and again inside the
    // WriteScope, because the free-player list and the competition may have changed while the user
    // answered. The second result, not the first, decides whether an entry is created.
    const auto pruefen = [&](Prompt& p) -> std::optional<DoppelSpieler> {
        if (!doppelKonkurrenz(kn_id, p))
            return std::nullopt;
        // A new pair needs the chosen player plus at least one more free player, so fewer than two
        // refuses.
        if (QDoppelMixedSpieler(kn_id).size() < 2) {
            p.warning(QStringLiteral(
                "Für ein neues Doppel/Mixed sind mindestens zwei Spieler ohne Partner nötig!"));
            return std::nullopt;
        }
        return auswahl(kn_id, am_id, p);
    };
    const auto s = pruefen(m_prompt);
    if (!s)
        return std::nullopt;
    const Zulassung z = DoppelpartnerKlasse(kn_id, *s);
    if (z == Zulassung::Abgelehnt)
        return std::nullopt;
    WriteScope scope(m_db, m_prompt);
    const auto jetzt = pruefen(scope.prompt());
    if (!jetzt)
        return std::nullopt;
    const auto amd = TDM(scope).max_ID_table(QStringLiteral("amdoppel"), QStringLiteral("amd_id"), kDecke);
    if (!amd)
        return std::nullopt;
    // Every return before scope.commit leaves the write uncommitted.
    if (jetzt->dp == 0 && !meldungAnlegen(scope, kn_id, am_id))
        return std::nullopt;
    m_db.exec(
        QStringLiteral("INSERT INTO amdoppel (amd_id, am_id1, am_id2, kn_id) VALUES (:amd, :am, 0, :kn)"),
        {{kAmd, *amd}, {QStringLiteral(":am"), am_id}, {kKn, kn_id}});
    // Setting amd_id removes the player from QDoppelMixedSpieler's free list for this competition.
    // The pair starts with only its first partner and am_id2 0.
    m_db.exec(QStringLiteral("UPDATE amklasse SET amd_id = :amd WHERE kn_id = :kn AND am_id = :am"),
              {{kAmd, *amd}, {kKn, kn_id}, {QStringLiteral(":am"), am_id}});
    scope.commit();
    return amd;
}

bool Doppel::partnerSetzen(int amd_id, int partner, int am_id) {
    if (partner != 1 && partner != 2)
        return false;
    // These are the same twice-run checks as in neuesPaar: the pair must exist and be undrawn, and
    // the new partner must be free in the pair's competition.
    const auto pruefen = [&](Prompt& p) -> std::optional<std::pair<DoppelPaar, DoppelSpieler>> {
        const auto pa = paar(amd_id);
        if (!pa) {
            p.warning(QStringLiteral("Doppel/Mixed nicht vorhanden: ") + QString::number(amd_id));
            return std::nullopt;
        }
        if (pa->ausgelost) {
            p.warning(QStringLiteral("Doppel/Mixed ist bereits ausgelost und kann nicht geändert werden!"));
            return std::nullopt;
        }
        const QVariant kn =
            m_db.scalar(QStringLiteral("SELECT kn_id FROM amdoppel WHERE amd_id = :amd"), {{kAmd, amd_id}});
        const auto s = auswahl(kn.toInt(), am_id, p);
        if (!s)
            return std::nullopt;
        return std::pair{*pa, *s};
    };
    const auto vorher = pruefen(m_prompt);
    if (!vorher)
        return false;
    const int kn_id =
        m_db.scalar(QStringLiteral("SELECT kn_id FROM amdoppel WHERE amd_id = :amd"), {{kAmd, amd_id}})
            .toInt();
    if (DoppelpartnerKlasse(kn_id, vorher->second) == Zulassung::Abgelehnt)
        return false;
    WriteScope scope(m_db, m_prompt);
    const auto jetzt = pruefen(scope.prompt());
    if (!jetzt)
        return false;
    const DoppelPaar& pa = jetzt->first;
    if (jetzt->second.dp == 0 && !meldungAnlegen(scope, kn_id, am_id))
        return false;
    // Only the chosen slot changes; the other keeps its partner, which may still be 0.
    const int p1 = partner == 1 ? am_id : pa.am_id1;
    const int p2 = partner == 2 ? am_id : pa.am_id2;
    // The pair rating is computed only when both slots are filled; otherwise an empty dqttr is
    // written. Example: ratings "1650" and "" give 1650 + 3 × 0 = 1650, which is even, so 825.
    QString dqttr;
    if (p1 > 0 && p2 > 0) {
        const auto qttr = [this](int am) {
            return m_db
                .scalar(QStringLiteral("SELECT qttr FROM anmeldung WHERE am_id = :am"),
                        {{QStringLiteral(":am"), am}})
                .toString();
        };
        dqttr = QString::number(paarQttr(qttr(p1), qttr(p2)));
    }
    m_db.exec(
        QStringLiteral("UPDATE amdoppel SET dqttr = :d, am_id1 = :p1, am_id2 = :p2 WHERE amd_id = :amd"),
        {{QStringLiteral(":d"), dqttr},
         {QStringLiteral(":p1"), p1},
         {QStringLiteral(":p2"), p2},
         {kAmd, amd_id}});
    // All links to this pair are cleared first, so a replaced partner becomes free again. Then
    // each current partner's row in this competition is linked to the pair and to the other
    // partner, which is 0 while the other slot is empty.
    m_db.exec(QStringLiteral("UPDATE amklasse SET am_id2 = 0, amd_id = 0 WHERE amd_id = :amd"),
              {{kAmd, amd_id}});
    const auto verbinden = [&](int am, int anderer) {
        if (am > 0)
            m_db.exec(
                QStringLiteral(
                    "UPDATE amklasse SET am_id2 = :other, amd_id = :amd WHERE kn_id = :kn AND am_id = :am"),
                {{QStringLiteral(":other"), anderer},
                 {kAmd, amd_id},
                 {kKn, kn_id},
                 {QStringLiteral(":am"), am}});
    };
    verbinden(p2, p1);
    verbinden(p1, p2);
    // Recomputes the pair's handicap class from the new partners inside the same write, using the
    // scope's prompt.
    VorgabeturnierDoppel(m_db, scope.prompt(), amd_id);
    scope.commit();
    return true;
}

bool Doppel::paarLoeschen(int amd_id) {
    const auto pruefen = [&](Prompt& p) -> std::optional<DoppelPaar> {
        const auto pa = paar(amd_id);
        if (!pa) {
            p.warning(QStringLiteral("Doppel/Mixed nicht vorhanden: ") + QString::number(amd_id));
            return std::nullopt;
        }
        if (pa->ausgelost) {
            p.warning(QStringLiteral("Doppel/Mixed ist bereits ausgelost und kann nicht gelöscht werden!"));
            return std::nullopt;
        }
        return pa;
    };
    const auto pa = pruefen(m_prompt);
    if (!pa)
        return false;
    // The question names both partners, or the first alone while the pair is half-made.
    QString frage = QStringLiteral("Soll Doppel/Mixed ") + spielerName(pa->name1, pa->vorname1);
    if (pa->am_id2 > 0)
        frage += QStringLiteral(" / ") + spielerName(pa->name2, pa->vorname2);
    if (!m_prompt.yesNo(frage + QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope scope(m_db, m_prompt);
    if (!pruefen(scope.prompt()))
        return false;
    // Links are cleared before the pair row is deleted. The partners' amklasse entries stay, so
    // they remain entered in the competition and reappear as free players.
    m_db.exec(QStringLiteral("UPDATE amklasse SET am_id2 = 0, amd_id = 0 WHERE amd_id = :amd"),
              {{kAmd, amd_id}});
    m_db.exec(QStringLiteral("DELETE FROM amdoppel WHERE amd_id = :amd"), {{kAmd, amd_id}});
    scope.commit();
    return true;
}

// Reads both partners and the competition of the pair and hands them to Vorgabewerte in the order
// (kn_id, am_id1, amd_id, am_id2). Returns 0 without calling Vorgabewerte when the pair does not
// exist.
int Doppel::VorgabeturnierDoppel(Db& db, Prompt& prompt, int amd_id) {
    Query q = db.prepare(QStringLiteral("SELECT am_id1, am_id2, kn_id FROM amdoppel WHERE amd_id = :amd"));
    q.bind(kAmd, amd_id).exec();
    if (!q.next())
        return 0;
    return Vorgabewerte(db, prompt).VorgabeturnierDoppel(q.toInt(2), q.toInt(0), amd_id, q.toInt(1));
}

} // namespace ralivo
