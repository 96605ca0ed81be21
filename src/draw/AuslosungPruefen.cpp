/*
 * Checks how participants sharing a criterion value are spread over a draw of sy_typ 1 or 2, and
 * stores the outcome as markers in al_starterfeld.auswahl. dialog builds the checkable items from
 * the tournament's criteria. pruefen validates the chosen items, rereads the draw inside one write
 * scope and writes the markers. For sy_typ 1, vereinsPruefung then layers club markers over the
 * values just written. aktivAnderswo separately lists players placed in draws of other classes of
 * the same tournament.
 */
#include "draw/AuslosungPruefen.h"

#include "core/Meldungen.h"
#include "core/NameOrder.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Platzierung.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");

// One placed participant: its field, that field's index in the draw, its position, its marker as
// read, and its participant data.
struct Eintrag {
    int syf_id = 0, einheit = 0, posnr = 0, marker = 0;
    const DrawTeilnehmer* t = nullptr;
};

// Rounded-up division, e.g. 7 and 2 give 4. A divisor of 0 or less gives 0.
int aufgerundet(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// Participants with the value x in slot s among the entries that pass; for pairs the
// rounded-up mean of the counts over first and over second players.
template <typename F> int anzahl(const std::vector<Eintrag>& e, bool einzel, size_t s, int x, F&& dabei) {
    // Example for pairs: 3 first and 2 second players with x give (5 + 1) / 2 = 3.
    int erste = 0, zweite = 0;
    for (const Eintrag& a : e) {
        if (!dabei(a))
            continue;
        if (!a.t->spieler.empty() && a.t->spieler[0][s] == x)
            ++erste;
        if (a.t->spieler.size() > 1 && a.t->spieler[1][s] == x)
            ++zweite;
    }
    return einzel ? erste : aufgerundet(erste + zweite, 2);
}

void markerSchreiben(Db& db, int syf_id, int posnr, int marker) {
    db.exec(
        QStringLiteral("UPDATE al_starterfeld SET auswahl = :m WHERE syf_id = :syf AND posnr = :p"),
        {{QStringLiteral(":m"), marker}, {QStringLiteral(":syf"), syf_id}, {QStringLiteral(":p"), posnr}});
}

// Slot of a checked item.
size_t slotVon(int punkt, bool neun) {
    // With nine slots, items 1 to 6 map to slots 3 to 8, and items 7, 8, 9 map to slots 2, 1, 0.
    // Otherwise items 1 to 6 keep their number and item 7 "Verein" uses slot 0.
    if (neun)
        return static_cast<size_t>(punkt <= 6 ? punkt + 2 : 9 - punkt);
    return static_cast<size_t>(punkt <= 6 ? punkt : 0);
}
} // namespace

QString AktivAnderswo::hinweis() const {
    QString h = vorname + QLatin1Char(' ') + name + QStringLiteral(" aktiv in ");
    for (const QString& a : auslosungen)
        h += QStringLiteral("\r\n- ") + a;
    return h + QStringLiteral("\r\n");
}

QString AktivLabels::starterlisteText() {
    return QStringLiteral("Spieler aus Starterliste in anderen Auslosungen aktiv!");
}

QString AktivLabels::auslosungText() {
    return QStringLiteral("Spieler in Auslosung in anderen Auslosungen aktiv!");
}

QString AuslosungPruefen::legendeNichtOptimal() {
    return QStringLiteral("Spieler/Doppel ggf.  nicht optimal gesetzt");
}

QString AuslosungPruefen::legendeGleicherVerein() {
    return QStringLiteral("Spieler/Doppel gleicher Verein (1.Spiel) !");
}

std::optional<PruefDialog> AuslosungPruefen::dialog(int al_id) {
    Query a = m_db.prepare(QStringLiteral(
        "SELECT a.sy_typ, a.altyp, k.t_id FROM al_conf a LEFT JOIN konkurrenz n ON n.kn_id = a.kn_id LEFT "
        "JOIN klassen k ON k.kl_id = n.kl_id WHERE a.al_id = :al"));
    a.bind(kAl, al_id).exec();
    if (!a.next()) {
        m_prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return std::nullopt;
    }
    // sy_typ 2 with altyp above 0 adds items 8 and 9.
    const bool abhaengigKo = a.toInt(0) == 2 && a.toInt(1) > 0;
    const int t_id = a.toInt(2);
    a.finish();
    std::map<int, QString> kriterien;
    Query k = m_db.prepare(QStringLiteral(
        "SELECT stufe, kr_bez FROM kriterium WHERE t_id = :t AND stufe BETWEEN 1 AND 6 ORDER BY kr_id"));
    k.bind(QStringLiteral(":t"), t_id).exec();
    // emplace keeps the first criterion per stage in kr_id order; items for stages without one
    // show "---" and cannot be chosen.
    while (k.next())
        kriterien.emplace(k.toInt(0), k.toString(1));
    PruefDialog d;
    for (int stufe = 1; stufe <= 6; ++stufe) {
        const auto it = kriterien.find(stufe);
        d.punkte.push_back({stufe, it == kriterien.end() ? QStringLiteral("---") : it->second,
                            it != kriterien.end(), false});
    }
    // Item 7 is selectable and preselected. Item 9 is preselected but locked, so the caller cannot
    // drop it.
    d.punkte.push_back({7, QStringLiteral("Verein"), true, true});
    if (abhaengigKo) {
        d.punkte.push_back({8, QStringLiteral("Platz"), true, false});
        d.punkte.push_back({9, QStringLiteral("Gruppe"), false, true});
        d.hinweis = QStringLiteral("Rangliste in KO -> Gruppe ist Pflicht");
    }
    return d;
}

bool AuslosungPruefen::pruefen(int al_id, std::set<int> punkte) {
    const auto d = dialog(al_id);
    if (!d)
        return false;
    // An item is refused when it is unknown, or when it is neither selectable nor preselected.
    // Locked preselected items are then added.
    for (int p : punkte) {
        const auto it = std::find_if(d->punkte.begin(), d->punkte.end(),
                                     [p](const PruefPunkt& x) { return x.nummer == p; });
        if (it == d->punkte.end() || (!it->waehlbar && !it->gewaehlt)) {
            m_prompt.warning(QStringLiteral("Prüfkriterium nicht wählbar: %1").arg(p));
            return false;
        }
    }
    for (const PruefPunkt& p : d->punkte)
        if (!p.waehlbar && p.gewaehlt)
            punkte.insert(p.nummer);

    // The first read yields refusals before the write scope opens. The second read inside it gives
    // the state the markers are written against.
    auto s = drawLesen(m_db, al_id);
    if (s->sy_typ != 1 && s->sy_typ != 2) {
        m_prompt.warning(DrawMeldung::nurRgKo());
        return false;
    }
    if (s->felder.empty()) {
        m_prompt.warning(DrawMeldung::keinFeld());
        return false;
    }
    WriteScope tx(m_db, m_prompt);
    s = drawLesen(m_db, al_id);
    if (!s || s->felder.empty())
        return false;
    const bool neun = s->neunSlots();
    std::vector<Eintrag> eintraege;
    QHash<int, int> einheitVon; // syf_id -> group index
    for (size_t i = 0; i < s->felder.size(); ++i)
        einheitVon.insert(s->felder[i].syf_id, static_cast<int>(i));
    for (const DrawPosition& p : s->positionen)
        if (const DrawTeilnehmer* t = s->person(p.amkd_id))
            eintraege.push_back({p.syf_id, einheitVon.value(p.syf_id), p.posnr, p.auswahl, t});
    // With nobody placed, nothing is written, not even the group reset.
    if (eintraege.empty()) {
        tx.commit();
        return true;
    }

    // A participant fails when any of its players has a non-zero value x that occurs more often in
    // its unit than ceil(alle / k).
    auto besteht = [&](const Eintrag& e, size_t slot) {
        for (const Merkmale& m : e.t->spieler) {
            const int x = m[slot];
            if (x == 0)
                continue;
            const int alle = anzahl(eintraege, s->einzel, slot, x, [](const Eintrag&) { return true; });
            int k = 0, innen = 0;
            // Example for sy_typ 1: 4 fields and 6 players with x allow 2 per field, so a field
            // holding 3 fails.
            if (s->sy_typ == 1) {
                k = static_cast<int>(s->felder.size());
                innen = anzahl(eintraege, s->einzel, slot, x,
                               [&e](const Eintrag& a) { return a.einheit == e.einheit; });
            } else {
                // For sy_typ 2, k is the smallest power of two not below alle, capped at 256.
                // Example: granz 32 and alle 3 give k 4 and breite 8. Two players with x among
                // positions 1 to 8 of one field exceed ceil(3 / 4) = 1.
                k = 1;
                while (k < alle && k < 256)
                    k *= 2;
                const int breite = std::max(1, aufgerundet(s->felder.front().granz, k));
                innen = anzahl(eintraege, s->einzel, slot, x, [&e, breite](const Eintrag& a) {
                    return a.syf_id == e.syf_id && (a.posnr - 1) / breite == (e.posnr - 1) / breite;
                });
            }
            if (innen > aufgerundet(alle, k))
                return false;
        }
        return true;
    };
    // For sy_typ 1, all markers are cleared first and only failures are written. For sy_typ 2, a
    // marker is written only when it differs, so any other stored value becomes 0 or 2.
    if (s->sy_typ == 1)
        m_db.exec(QStringLiteral("UPDATE al_starterfeld SET auswahl = 0 WHERE syf_id IN (SELECT syf_id FROM "
                                 "al_systemfeld WHERE al_id = :al)"),
                  {{kAl, al_id}});
    for (const Eintrag& e : eintraege) {
        int marker = 0;
        for (int p : punkte)
            if (!besteht(e, slotVon(p, neun))) {
                marker = 2;
                break;
            }
        if (s->sy_typ == 1 ? marker != 0 : marker != e.marker)
            markerSchreiben(m_db, e.syf_id, e.posnr, marker);
    }
    if (s->sy_typ == 1)
        vereinsPruefung(al_id);
    tx.commit();
    return true;
}

void AuslosungPruefen::vereinsPruefung(int al_id) {
    const auto s = drawLesen(m_db, al_id);
    if (!s || s->sy_typ != 1)
        return;
    // First-round games are read once per sy_id and stored in both orders, so a position pair is
    // found whichever side each position is on.
    QHash<int, std::set<std::pair<int, int>>> ersteRunde; // sy_id -> position pairs
    auto paare = [&](int sy_id) -> const std::set<std::pair<int, int>>& {
        if (!ersteRunde.contains(sy_id)) {
            std::set<std::pair<int, int>> p;
            Query q = m_db.prepare(QStringLiteral(
                "SELECT s.sp_idgv1, s.sp_idgv2 FROM sy_spiel s JOIN sy_runden r ON r.rd_id = s.rd_id WHERE "
                "r.sy_id = :sy AND r.rd_nr = 1"));
            q.bind(QStringLiteral(":sy"), sy_id).exec();
            while (q.next()) {
                p.insert({q.toInt(0), q.toInt(1)});
                p.insert({q.toInt(1), q.toInt(0)});
            }
            ersteRunde.insert(sy_id, p);
        }
        return ersteRunde[sy_id];
    };
    for (const DrawFeld& f : s->felder) {
        std::vector<const DrawPosition*> mitglieder;
        for (const DrawPosition& p : s->positionen)
            if (p.syf_id == f.syf_id && s->person(p.amkd_id) && s->person(p.amkd_id)->v_id1 > 0)
                mitglieder.push_back(&p);
        std::set<const DrawPosition*> markiert;
        // Two field members with the same club id above 0 are both marked unless their positions
        // form a first-round game. A participant is marked only once.
        for (size_t i = 0; i < mitglieder.size(); ++i)
            for (size_t j = i + 1; j < mitglieder.size(); ++j) {
                const DrawPosition* a = mitglieder[i];
                const DrawPosition* b = mitglieder[j];
                if (s->person(a->amkd_id)->v_id1 != s->person(b->amkd_id)->v_id1 ||
                    paare(f.sy_id).count({a->posnr, b->posnr}))
                    continue;
                markiert.insert(a);
                markiert.insert(b);
            }
        for (const DrawPosition* p : markiert) {
            // 0 or 3 becomes 3, 2 or 5 becomes 5, and any other value becomes 0. Nothing is
            // written when the value stays the same.
            const int neu = p->auswahl == 0 || p->auswahl == 3   ? 3
                            : p->auswahl == 2 || p->auswahl == 5 ? 5
                                                                 : 0;
            if (neu != p->auswahl)
                markerSchreiben(m_db, p->syf_id, p->posnr, neu);
        }
    }
}

AktivLabels AuslosungPruefen::aktivAnderswo(int al_id) {
    AktivLabels out;
    const auto s = drawLesen(m_db, al_id);
    if (!s)
        return out;
    const QVariant kl = m_db.scalar(QStringLiteral("SELECT kl_id FROM konkurrenz WHERE kn_id = :kn"),
                                    {{QStringLiteral(":kn"), s->kn_id}});
    const QVariant t_id = m_db.scalar(QStringLiteral("SELECT t_id FROM klassen WHERE kl_id = :kl"),
                                      {{QStringLiteral(":kl"), kl}});
    struct Fund {
        QString name, vorname, kn_bez, al_bez;
        int al_id, am_id;
    };
    QHash<int, std::vector<Fund>> funde; // am_id -> draws where active
    // Finds registrations with fstat 0 placed in draws of other classes of the draw's tournament:
    // singles through amk_id, doubles through any pair containing the registration.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT DISTINCT k.am_id, sp.name, sp.vorname, n.kn_bez, a.al_bez, a.al_id FROM amklasse k JOIN "
        "konkurrenz n ON n.kn_id = k.kn_id JOIN klassen kl ON kl.kl_id = n.kl_id JOIN al_conf a ON a.kn_id = "
        "n.kn_id JOIN al_systemfeld f ON f.al_id = a.al_id JOIN al_starterfeld s ON s.syf_id = f.syf_id JOIN "
        "anmeldung m ON m.am_id = k.am_id LEFT JOIN spieler sp ON sp.sl_id = m.sl_id WHERE kl.t_id = :t AND "
        "n.kl_id <> :kl AND k.fstat = 0 AND ((n.typ = 1 AND s.amkd_id = k.amk_id) OR (n.typ <> 1 AND "
        "s.amkd_id IN (SELECT d.amd_id FROM amdoppel d WHERE d.kn_id = n.kn_id AND (d.am_id1 = k.am_id OR "
        "d.am_id2 = k.am_id))))"));
    q.bind(QStringLiteral(":t"), t_id).bind(QStringLiteral(":kl"), kl).exec();
    while (q.next())
        funde[q.toInt(0)].push_back(
            {q.toString(1), q.toString(2), q.toString(3), q.toString(4), q.toInt(5), q.toInt(0)});

    // Ids of 0 or below and repeated ids are skipped. Sorting by name, first name and then am_id
    // keeps each person's draws together, so a new entry starts whenever am_id changes.
    auto sammeln = [&](const std::vector<int>& am_ids) {
        std::vector<Fund> alle;
        std::set<int> gesehen;
        for (int am : am_ids)
            if (am > 0 && gesehen.insert(am).second)
                for (const Fund& f : funde.value(am))
                    alle.push_back(f);
        std::sort(alle.begin(), alle.end(), [](const Fund& a, const Fund& b) {
            for (int c : {compareNames(a.name, b.name), compareNames(a.vorname, b.vorname), a.am_id - b.am_id,
                          compareNames(a.kn_bez, b.kn_bez), compareNames(a.al_bez, b.al_bez)})
                if (c != 0)
                    return c < 0;
            return std::tie(a.am_id, a.al_id) < std::tie(b.am_id, b.al_id);
        });
        std::vector<AktivAnderswo> liste;
        int letzter = 0;
        for (const Fund& f : alle) {
            if (liste.empty() || f.am_id != letzter)
                liste.push_back({f.name, f.vorname, {}});
            letzter = f.am_id;
            liste.back().auslosungen << f.kn_bez + QLatin1Char(' ') + f.al_bez;
        }
        return liste;
    };
    std::set<int> platziert;
    for (const DrawPosition& p : s->positionen)
        platziert.insert(p.amkd_id);
    std::vector<int> offen, drin;
    for (const auto& [id, t] : s->teilnehmer) {
        if (!platziert.count(id)) {
            // Collects both partners of unplaced participants, only present ones when al_anw is 1.
            // Placed participants are collected only in singles.
            if (s->al_anw != 1 || t.anwesend) {
                offen.push_back(t.am_id1);
                offen.push_back(t.am_id2);
            }
        } else if (s->einzel) {
            drin.push_back(t.am_id1);
        }
    }
    out.ausStarterliste = sammeln(offen);
    out.inAuslosung = sammeln(drin);
    return out;
}

} // namespace ralivo
