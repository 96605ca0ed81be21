/*
 * Builds the editable selection for one club's new fee document from a StartgeldStand snapshot:
 * one AuswahlZeile per registration of that club with entries, one AuswahlMeldung per entry. Open
 * entries can be chosen or dropped; booked or paid ones can only be marked for cancellation.
 * belegZeilen and zusammenstellung read the current marks to work out what the document would
 * charge. markierteZeilen and gewaehlteMeldungen capture the marks, and auswahlUebernehmen puts
 * them back onto a freshly built selection, reporting whether every chosen entry is still open.
 */
#include "tournament/StartgeldAuswahl.h"

#include <QStringList>
#include <algorithm>

namespace ralivo {

QString AuswahlMeldung::zelle() const {
    QString text;
    switch (zustand) {
    case MeldungZustand::Offen:
    case MeldungZustand::NichtGezaehlt:
        text = stg.text();
        break;
    case MeldungZustand::Gebucht:
        text = QStringLiteral("gebucht");
        break;
    case MeldungZustand::Bezahlt:
        text = QStringLiteral("bezahlt");
        break;
    }
    // Brackets mean "not part of the document": an open entry not chosen, an entry that does not
    // count, or a booked or paid entry marked for cancellation.
    const bool gewaehlt = zustand == MeldungZustand::Offen           ? this->gewaehlt
                          : zustand == MeldungZustand::NichtGezaehlt ? false
                                                                     : !storniert;
    return gewaehlt ? text : u'[' + text + u']';
}

// Counts chosen open entries plus booked or paid ones that are neither cancelled nor filtered out,
// capped at stgmax. Example: booked 10.00 plus chosen 8.00 with cap 15.00 gives 15.00. With
// nothing counted the result is zero.
Geld AuswahlZeile::soll() const {
    Geld summe;
    bool etwas = false;
    for (const AuswahlMeldung& m : meldungen) {
        const bool zaehlt = m.zustand == MeldungZustand::Offen           ? m.gewaehlt
                            : m.zustand == MeldungZustand::NichtGezaehlt ? false
                                                                         : !m.storniert && m.gezaehlt;
        if (zaehlt) {
            summe += m.stg;
            etwas = true;
        }
    }
    return etwas ? std::min(summe, stgmax) : Geld();
}

const AuswahlMeldung* AuswahlZeile::meldung(int kn_id) const {
    for (const AuswahlMeldung& m : meldungen)
        if (m.kn_id == kn_id)
            return &m;
    return nullptr;
}

// tag < 1 marks every row; otherwise only the row whose am_id equals tag. Each row parses stgmax,
// so an unreadable cap throws StartgeldFehler here.
StartgeldAuswahl::StartgeldAuswahl(const StartgeldStand& stand, int v_id, int tag)
    : m_v_id(v_id), m_konkurrenzen(stand.konkurrenzen) {
    for (const SpielerStartgeld& p : Startgeld::QSTGSpielerListe(stand)) {
        if (p.v_id != v_id)
            continue;
        AuswahlZeile z;
        z.am_id = p.am_id;
        z.spieler = p.spieler;
        z.markiert = tag < 1 || tag == p.am_id;
        z.ist = p.ist;
        // The late fee not yet charged by kept lines; it can be negative when more was charged
        // than is now due.
        z.ngOffen = p.ng - p.ngBerechnet;
        z.stgmax = stand.stgmax();
        for (const StgMeldung* m : stand.meldungenVon(p.am_id)) {
            AuswahlMeldung a;
            a.kn_id = m->kn_id;
            a.rech_id = m->rech_id;
            a.zustand = stand.zustand(*m);
            a.stg = stand.stg(m->kn_id);
            // Open entries start chosen, so a freshly built selection charges everything still
            // open.
            a.gewaehlt = a.zustand == MeldungZustand::Offen;
            // Entries on documents count towards the cap only when the draw filter counts them.
            a.gezaehlt = m->gezaehlt;
            z.meldungen.push_back(a);
        }
        m_zeilen.push_back(z);
    }
}

const AuswahlZeile* StartgeldAuswahl::zeile(int am_id) const {
    for (const AuswahlZeile& z : m_zeilen)
        if (z.am_id == am_id)
            return &z;
    return nullptr;
}

AuswahlZeile* StartgeldAuswahl::zeileZu(int am_id) {
    return const_cast<AuswahlZeile*>(std::as_const(*this).zeile(am_id));
}

// Marking or unmarking a row chooses or drops all its open entries; booked and paid entries keep
// their cancel marks.
void StartgeldAuswahl::zeileMarkieren(int am_id, bool an) {
    AuswahlZeile* z = zeileZu(am_id);
    if (!z)
        return;
    z->markiert = an;
    for (AuswahlMeldung& m : z->meldungen)
        if (m.zustand == MeldungZustand::Offen)
            m.gewaehlt = an;
}

// Returns false for an unknown row or competition and for an entry that does not count. For booked
// or paid entries, unticking marks them for cancellation.
bool StartgeldAuswahl::meldungWaehlen(int am_id, int kn_id, bool an) {
    AuswahlZeile* z = zeileZu(am_id);
    if (!z)
        return false;
    for (AuswahlMeldung& m : z->meldungen) {
        if (m.kn_id != kn_id)
            continue;
        switch (m.zustand) {
        case MeldungZustand::NichtGezaehlt:
            return false;
        case MeldungZustand::Offen:
            m.gewaehlt = an;
            return true;
        case MeldungZustand::Gebucht:
        case MeldungZustand::Bezahlt:
            m.storniert = !an;
            return true;
        }
    }
    return false;
}

std::vector<BelegZeile> StartgeldAuswahl::belegZeilen() const {
    std::vector<BelegZeile> out;
    for (const AuswahlZeile& z : m_zeilen) {
        if (!z.markiert)
            continue;
        BelegZeile b;
        b.am_id = z.am_id;
        b.spieler = z.spieler;
        QStringList klassen;
        for (const AuswahlMeldung& m : z.meldungen)
            if (m.zustand == MeldungZustand::Offen && m.gewaehlt) {
                b.kn_ids.push_back(m.kn_id);
                for (const StgKonkurrenz& k : m_konkurrenzen)
                    if (k.kn_id == m.kn_id)
                        klassen << k.kn_abkz;
            }
        b.klassen = klassen.join(QStringLiteral(", "));
        // The new document charges only what the kept lines have not: soll 15.00 with ist 10.00
        // gives 5.00. Both amounts are floored at zero.
        b.stg = std::max(Geld(), z.soll() - z.ist);
        b.ng = std::max(Geld(), z.ngOffen);
        // A marked row is left out when it adds no entry and charges nothing.
        if (!b.kn_ids.empty() || b.stg > Geld() || b.ng > Geld())
            out.push_back(b);
    }
    return out;
}

Zusammenstellung StartgeldAuswahl::zusammenstellung(Geld rabatt, Geld gebuehr) const {
    Zusammenstellung s;
    for (const AuswahlZeile& z : m_zeilen)
        if (z.markiert) {
            s.soll += z.soll();
            s.ng += z.ngOffen;
            s.ist += z.ist;
        }
    // startgeld sums the unfloored figures, while zuZahlen sums the floored amounts of
    // belegZeilen. The two can differ when a row was overcharged.
    s.startgeld = s.soll + s.ng;
    for (const BelegZeile& b : belegZeilen())
        s.zuZahlen += b.stg + b.ng;
    s.rabatt = rabatt;
    s.gebuehr = gebuehr;
    s.endsumme = s.zuZahlen + gebuehr - rabatt;
    return s;
}

bool StartgeldAuswahl::stornoMarkiert() const {
    return !stornoMeldungen().empty();
}

// Collects cancel marks from all rows, marked or not.
std::vector<std::pair<int, int>> StartgeldAuswahl::stornoMeldungen() const {
    std::vector<std::pair<int, int>> out;
    for (const AuswahlZeile& z : m_zeilen)
        for (const AuswahlMeldung& m : z.meldungen)
            if (m.storniert)
                out.emplace_back(z.am_id, m.kn_id);
    return out;
}

std::set<int> StartgeldAuswahl::markierteZeilen() const {
    std::set<int> out;
    for (const AuswahlZeile& z : m_zeilen)
        if (z.markiert)
            out.insert(z.am_id);
    return out;
}

std::set<std::pair<int, int>> StartgeldAuswahl::gewaehlteMeldungen() const {
    std::set<std::pair<int, int>> out;
    for (const AuswahlZeile& z : m_zeilen)
        for (const AuswahlMeldung& m : z.meldungen)
            if (m.zustand == MeldungZustand::Offen && m.gewaehlt)
                out.emplace(z.am_id, m.kn_id);
    return out;
}

// Clears every cancel mark, sets row marks from zeilen, and chooses only the pairs that are still
// open entries. Returns false when some chosen pair no longer names an open entry, for example
// because it was booked in the meantime.
bool StartgeldAuswahl::auswahlUebernehmen(const std::set<int>& zeilen,
                                          const std::set<std::pair<int, int>>& gewaehlt) {
    std::set<std::pair<int, int>> offen;
    for (AuswahlZeile& z : m_zeilen) {
        z.markiert = zeilen.count(z.am_id) > 0;
        for (AuswahlMeldung& m : z.meldungen) {
            m.storniert = false;
            if (m.zustand == MeldungZustand::Offen) {
                m.gewaehlt = gewaehlt.count({z.am_id, m.kn_id}) > 0;
                if (m.gewaehlt)
                    offen.emplace(z.am_id, m.kn_id);
            }
        }
    }
    return offen == gewaehlt;
}

} // namespace ralivo
