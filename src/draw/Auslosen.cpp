/*
 * Fills the positions of a draw with entries, for group systems (sy_typ 1) and knockout fields
 * (sy_typ 2). auslosen and gruppeInKo both check the draw twice with zulaessig. The first check
 * uses the caller's prompt, before any lock is taken. The second runs inside a WriteScope, since
 * another workstation may have changed the draw. Each may seed the strongest entries first;
 * platzieren then places the rest with a Random built from a seed that is returned, so a run can
 * be repeated. All settings are written together by schreiben before the commit. rueckgaengig
 * clears the positions a set of place groups marks as empty before the run.
 */
#include "draw/Auslosen.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "core/Random.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "draw/AuslosungPruefen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Teilnehmerliste.h"

#include <algorithm>

namespace ralivo {

namespace {
const QString kAl = QStringLiteral(":al");

// Zero means an empty position; only values above zero and below kFreilos count as an entry.
bool belegt(int amkd_id) {
    return amkd_id > 0 && amkd_id < kFreilos;
}

// Writes the seeds and placements of a run.
void schreiben(Db& db, const std::vector<Setzung>& setzungen) {
    // One prepared UPDATE is rebound and run once per setting.
    Query q = db.prepare(
        QStringLiteral("UPDATE al_starterfeld SET amkd_id = :a WHERE syf_id = :syf AND posnr = :p"));
    for (const Setzung& s : setzungen)
        q.bind(QStringLiteral(":a"), s.amkd_id)
            .bind(QStringLiteral(":syf"), s.syf_id)
            .bind(QStringLiteral(":p"), s.posnr)
            .exec();
}

// Returns nullptr when the field has no position with that number.
DrawPosition* position(DrawStand& s, int syf_id, int posnr) {
    for (DrawPosition& p : s.positionen)
        if (p.syf_id == syf_id && p.posnr == posnr)
            return &p;
    return nullptr;
}

// Positions of the knockout field by number, for the seed rule.
std::vector<int> koBelegung(const DrawStand& s) {
    const DrawFeld& f = s.felder.front();
    std::vector<int> b(static_cast<size_t>(std::max(f.granz, 0)), kFreilos);
    for (const DrawPosition& p : s.positionen)
        if (p.syf_id == f.syf_id && p.posnr >= 1 && p.posnr <= f.granz)
            b[static_cast<size_t>(p.posnr - 1)] = p.amkd_id;
    return b;
}
} // namespace

QStringList Auslosen::setzenAuswahl(int sy_typ) {
    if (sy_typ == 1)
        return {QStringLiteral("weiter ohne Setzen"), QStringLiteral("1. jeder Gruppe setzen"),
                QStringLiteral("1. + 2. jeder Gruppe setzen"), QStringLiteral("1. - 3. jeder Gruppe setzen")};
    return {QStringLiteral("weiter ohne Setzen"), QStringLiteral("2 Spieler"),  QStringLiteral("4 Spieler"),
            QStringLiteral("8 Spieler"),          QStringLiteral("16 Spieler"), QStringLiteral("32 Spieler")};
}

QStringList Auslosen::gruppenSiegerAuswahl() {
    return {QStringLiteral("Platz 1  nach Gruppe Nummerierung"), QStringLiteral("Platz 1 nach Q-TTR")};
}

// Takes each bye number in table order and looks at its partner position: odd n pairs with n + 1,
// even n with n - 1. It returns the first partner that lies in the field and is still empty. For
// byes {1, 8}: position 2 if empty, else 7 if empty, else nullopt.
std::optional<int> Auslosen::setzPosition(const std::vector<int>& freilose,
                                          const std::vector<int>& belegung) {
    for (int fr_nr : freilose) {
        const int pos = fr_nr % 2 == 1 ? fr_nr + 1 : fr_nr - 1;
        if (pos >= 1 && pos <= static_cast<int>(belegung.size()) &&
            belegung[static_cast<size_t>(pos - 1)] == 0)
            return pos;
    }
    return std::nullopt;
}

// Bye numbers come sorted by fr_sort, then fr_nr; a system without a bye table (frl_id not above
// 0) gives an empty list, so setzPosition finds nothing.
std::vector<int> Auslosen::freilosTabelle(int sy_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT fr.fr_nr FROM sy_freilose fr JOIN sy_systeme sy ON sy.frl_id = fr.frl_id WHERE "
        "sy.sy_id = :sy AND sy.frl_id > 0 ORDER BY fr.fr_sort, fr.fr_nr"));
    q.bind(QStringLiteral(":sy"), sy_id).exec();
    std::vector<int> out;
    while (q.next())
        out.push_back(q.toInt(0));
    return out;
}

// The KO-only check comes before the general type check, so a group draw asked for as KO gets the
// KO message.
std::optional<DrawStand> Auslosen::zulaessig(Prompt& prompt, int al_id, bool nurKo) {
    auto s = drawLesen(m_db, al_id);
    if (!s) {
        prompt.warning(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
        return std::nullopt;
    }
    if (nurKo && s->sy_typ != 2) {
        prompt.warning(DrawMeldung::nurKo());
        return std::nullopt;
    }
    if (s->sy_typ != 1 && s->sy_typ != 2) {
        prompt.warning(DrawMeldung::nurRgKo());
        return std::nullopt;
    }
    if (s->felder.empty()) {
        prompt.warning(DrawMeldung::keinFeld());
        return std::nullopt;
    }
    if (s->al_freigabe == 1) {
        prompt.warning(DrawMeldung::aktiv());
        return std::nullopt;
    }
    return s;
}

bool Auslosen::pruefeRaster(int raster) {
    if (raster == 2 || raster == 4)
        return true;
    m_prompt.warning(Meldung::ungueltig(QStringLiteral("Rasterzahl KO Auslosung"), QString::number(raster)));
    return false;
}

std::optional<AuslosungsLauf> Auslosen::auslosen(int al_id, int setzen, int raster,
                                                 std::optional<quint32> startwert) {
    const auto vorab = zulaessig(m_prompt, al_id, false);
    if (!vorab)
        return std::nullopt;
    // setzen is an index into setzenAuswahl: 0 to 3 for groups and 0 to 5 for KO, where 0 means no
    // seeding.
    const int maxSetzen = vorab->sy_typ == 1 ? 3 : 5;
    if (setzen < 0 || setzen > maxSetzen) {
        m_prompt.warning(Meldung::ungueltig(QStringLiteral("Setzen nach Q-TTR"), setzen, 0, maxSetzen));
        return std::nullopt;
    }
    if (vorab->sy_typ == 2 && !pruefeRaster(raster))
        return std::nullopt;

    WriteScope tx(m_db, m_prompt);
    // Read again inside the write: another workstation may have changed the draw.
    auto s = zulaessig(tx.prompt(), al_id, false);
    if (!s)
        return std::nullopt;
    // A given start value repeats an earlier draw; it is returned in lauf either way.
    const quint32 seed = startwert ? *startwert : Random::freshSeed();
    Random zufall(seed);
    AuslosungsLauf lauf;
    lauf.seed = seed;
    std::vector<Setzung> setzungen;

    if (setzen > 0) {
        const bool rg = s->sy_typ == 1;
        // Clears the occupied positions in every field of this draw in the database; auswahl is
        // reset only for group systems.
        m_db.exec(QStringLiteral("UPDATE al_starterfeld SET amkd_id = 0, sperre = 0") +
                      (rg ? QStringLiteral(", auswahl = 0") : QString()) +
                      QStringLiteral(" WHERE amkd_id > 0 AND amkd_id < 111111 AND syf_id IN (SELECT syf_id "
                                     "FROM al_systemfeld WHERE al_id = :al)"),
                  {{kAl, al_id}});
        // The same clearing is done in s, so the later seeding and placement work on the cleared
        // state.
        for (DrawPosition& p : s->positionen)
            if (belegt(p.amkd_id)) {
                p.amkd_id = 0;
                p.sperre = 0;
                if (rg)
                    p.auswahl = 0;
            }
        // Unplaced entries sorted by rating; seeds are taken from the front of this list in order.
        std::vector<int> rangfolge = s->unplatziert();
        nachWertungSortieren(*s, rangfolge);
        Teilnehmerliste::sitzungsSortierung() = 3;
        size_t naechster = 0;
        // Puts the next ranked entry on the position in s, records the setting for writing and
        // keeps its seed rank.
        auto setze = [&](int syf_id, int posnr, int rang) {
            const int id = rangfolge[naechster++];
            position(*s, syf_id, posnr)->amkd_id = id;
            setzungen.push_back({syf_id, posnr, id});
            lauf.gesetzt[id] = rang;
        };
        if (rg) {
            int rang = 0;
            // Level ebene seeds position ebene of each group, in snake order. With 3 groups and
            // setzen 2, level 1 goes G1, G2, G3 (ranks 1 to 3) and level 2 goes G3, G2, G1 (ranks
            // 4 to 6).
            for (int ebene = 1; ebene <= setzen; ++ebene) {
                std::vector<DrawFeld> reihe = s->felder;
                if (ebene % 2 == 0)
                    std::reverse(reihe.begin(), reihe.end());
                for (const DrawFeld& f : reihe) {
                    const DrawPosition* p = position(*s, f.syf_id, ebene);
                    // Groups smaller than the level, or whose position is missing or already
                    // filled, are passed over without using up an entry or a rank.
                    if (naechster >= rangfolge.size() || f.granz < ebene || !p || p->amkd_id != 0)
                        continue;
                    setze(f.syf_id, ebene, ++rang);
                }
            }
        } else {
            const std::vector<int> freilose = freilosTabelle(s->felder.front().sy_id);
            // KO seeds 2^setzen entries: setzen 3 seeds 8, matching the label "8 Spieler".
            const int anzahl = 1 << setzen;
            for (int rang = 1; rang <= anzahl && naechster < rangfolge.size(); ++rang) {
                // The occupancy is rebuilt for every rank, because the previous seed has filled a
                // position.
                const auto pos = setzPosition(freilose, koBelegung(*s));
                if (!pos) {
                    // The entry is skipped without a seed but its rank number is used up, so fewer
                    // than anzahl entries may end up seeded.
                    ++naechster; // left for the automatic placement
                    continue;
                }
                setze(s->felder.front().syf_id, *pos, rang);
            }
        }
    }

    // The remaining entries, ordered by nachVereinSortieren, are placed by platzieren with the
    // seeded random; seeds and placements are written together.
    lauf.gruppen = platzGruppen(*s, raster);
    const auto platziert =
        platzieren(*s, lauf.gruppen, nachVereinSortieren(*s, s->unplatziert()), zufall, fortschritt);
    setzungen.insert(setzungen.end(), platziert.begin(), platziert.end());
    schreiben(m_db, setzungen);
    if (s->sy_typ == 1)
        AuslosungPruefen(m_db, tx.prompt()).vereinsPruefung(al_id);
    tx.commit();
    return lauf;
}

std::optional<AuslosungsLauf> Auslosen::gruppeInKo(int al_id, bool nachWertung, int raster,
                                                   std::optional<quint32> startwert) {
    const auto vorab = zulaessig(m_prompt, al_id, true);
    if (!vorab)
        return std::nullopt;
    // A KO field fed from groups needs a draw it depends on; altyp of 0 or less means none.
    if (vorab->altyp <= 0) {
        m_prompt.warning(QStringLiteral("Die Auslosung hängt von keiner anderen Auslosung ab!"));
        return std::nullopt;
    }
    if (!pruefeRaster(raster))
        return std::nullopt;

    WriteScope tx(m_db, m_prompt);
    auto s = zulaessig(tx.prompt(), al_id, true);
    if (!s || s->altyp <= 0)
        return std::nullopt;
    const quint32 seed = startwert ? *startwert : Random::freshSeed();
    Random zufall(seed);
    AuslosungsLauf lauf;
    lauf.seed = seed;
    std::vector<Setzung> setzungen;

    // Winners already standing in the field are not placed a second time.
    const std::vector<int> frei = s->unplatziert();
    std::vector<int> sieger, kandidaten;
    for (int id : frei) {
        const DrawTeilnehmer& t = s->teilnehmer.at(id);
        // Only entries from the groups with auswahlG 1 are taken; group winners (platzG 1) are
        // seeded first.
        if (!t.inG || t.auswahlG != 1)
            continue;
        kandidaten.push_back(id);
        if (t.platzG == 1)
            sieger.push_back(id);
    }
    // With nachWertung, rated winners come before unrated ones, and higher ratings come first.
    // Otherwise, and on ties, the order is by group, then id. Winners A (group 2, 1700), B (group
    // 1, none) and C (group 3, 1800) give C, A, B with nachWertung and B, A, C without.
    std::stable_sort(sieger.begin(), sieger.end(), [&](int a, int b) {
        const DrawTeilnehmer& x = s->teilnehmer.at(a);
        const DrawTeilnehmer& y = s->teilnehmer.at(b);
        if (nachWertung && x.wertung.has_value() != y.wertung.has_value())
            return x.wertung.has_value();
        if (nachWertung && x.wertung && *x.wertung != *y.wertung)
            return *x.wertung > *y.wertung;
        return x.gruppeG != y.gruppeG ? x.gruppeG < y.gruppeG : a < b;
    });
    const std::vector<int> freilose = freilosTabelle(s->felder.front().sy_id);
    int rang = 0;
    for (int id : sieger) {
        const auto pos = setzPosition(freilose, koBelegung(*s));
        // A winner without a free bye partner gets no seed and stays among the candidates for
        // platzieren.
        if (!pos)
            continue; // left for the automatic placement
        position(*s, s->felder.front().syf_id, *pos)->amkd_id = id;
        setzungen.push_back({s->felder.front().syf_id, *pos, id});
        lauf.gesetzt[id] = ++rang;
    }
    // Seeded winners are removed so platzieren never places them a second time.
    kandidaten.erase(std::remove_if(kandidaten.begin(), kandidaten.end(),
                                    [&lauf](int id) { return lauf.gesetzt.count(id) > 0; }),
                     kandidaten.end());
    // All group seconds come before all thirds, and so on; each place is ordered by group, then
    // id.
    std::stable_sort(kandidaten.begin(), kandidaten.end(), [&](int a, int b) {
        const DrawTeilnehmer& x = s->teilnehmer.at(a);
        const DrawTeilnehmer& y = s->teilnehmer.at(b);
        if (x.platzG != y.platzG)
            return x.platzG < y.platzG;
        return x.gruppeG != y.gruppeG ? x.gruppeG < y.gruppeG : a < b;
    });
    lauf.gruppen = platzGruppen(*s, raster);
    const auto platziert = platzieren(*s, lauf.gruppen, kandidaten, zufall, fortschritt);
    setzungen.insert(setzungen.end(), platziert.begin(), platziert.end());
    schreiben(m_db, setzungen);
    tx.commit();
    return lauf;
}

bool Auslosen::rueckgaengig(const Platzliste& gruppen) {
    if (gruppen.empty())
        return false;
    // The draw is found through the first group's field; an unknown field returns false with
    // nothing changed.
    const QVariant al = m_db.scalar(QStringLiteral("SELECT al_id FROM al_systemfeld WHERE syf_id = :syf"),
                                    {{QStringLiteral(":syf"), gruppen.front().syf_id}});
    if (!al.isValid())
        return false;
    // The draw counts as released when any al_conf row for it has al_freigabe 1; that blocks the
    // undo with a message.
    const auto pruefen = [&](Prompt& p) {
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE al_id = :al AND al_freigabe = 1"),
                       {{kAl, al.toInt()}}) == 0)
            return true;
        p.warning(DrawMeldung::aktiv());
        return false;
    };
    if (!pruefen(m_prompt))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Checked again inside the write, since the draw may have been released in the meantime.
    if (!pruefen(tx.prompt()))
        return false;
    Query q = m_db.prepare(
        QStringLiteral("UPDATE al_starterfeld SET amkd_id = 0 WHERE syf_id = :syf AND posnr = :p"));
    // Only positions flagged false in vorher are cleared, at erstePosition + i. Positions already
    // filled before the run keep their entries.
    for (const PlatzGruppe& g : gruppen)
        for (size_t i = 0; i < g.vorher.size(); ++i)
            if (!g.vorher[i])
                q.bind(QStringLiteral(":syf"), g.syf_id)
                    .bind(QStringLiteral(":p"), g.erstePosition + static_cast<int>(i))
                    .exec();
    tx.commit();
    return true;
}

} // namespace ralivo
