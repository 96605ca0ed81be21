/*
 * Works out what the draw tab shows and allows, and the number ranges of the group dialogs. It
 * reads the draw through Auslosungen and lists its groups through Systemfelder. zustand turns the
 * kind (sy_typ) and the release and operation flags into show and enable flags. gruppenBereiche
 * computes the limits for a new group (no grnr) or for changing an existing one. Both return
 * nullopt when the draw cannot be read, and neither writes to the database.
 */
#include "draw/AuslosungTab.h"

#include "db/Db.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"

#include <algorithm>

namespace ralivo {

// Returns an empty string when the draw has no row joined to a competition. For example, al_id 12
// in competition "Herren A" gives " 12 Auslosung Herren A".
QString AuslosungTab::abhaengigCaption(int al_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT n.kn_bez FROM al_conf a JOIN konkurrenz n ON n.kn_id = a.kn_id WHERE a.al_id = :al"));
    q.bind(QStringLiteral(":al"), al_id).exec();
    if (!q.next())
        return {};
    return QLatin1Char(' ') + QString::number(al_id) + QStringLiteral(" Auslosung ") + q.toString(0);
}

std::optional<AuslosungTabZustand> AuslosungTab::zustand(int al_id) {
    Auslosungen auslosungen(m_db, m_prompt);
    const auto a = auslosungen.lesen(al_id);
    if (!a)
        return std::nullopt;
    AuslosungTabZustand z;
    // Kinds by sy_typ: 1 round robin, 2 knockout, 3 Swiss. Any other value leaves every kind flag
    // false.
    const bool rg = a->sy_typ == 1, ko = a->sy_typ == 2, ch = a->sy_typ == 3;
    z.gruppenkonfiguration = rg;
    z.koFeldKonfiguration = z.freilosSetzen = ko;
    z.gruppeSpielerLoeschen = z.spielerSperren = rg || ch;
    z.spielerAusserKonkurrenz = rg;
    z.chNaechsteRunde = z.chSpielpaarungen = ch;
    z.auslosenGruppeInRg = rg && a->altyp > 0;
    z.auslosenGruppeInKo = ko && a->altyp > 0;
    z.aktiv = a->al_freigabe == 1;
    // The knockout field can only be configured while the draw is not released.
    z.koFeldKonfigurationAktiv = ko && !z.aktiv;
    // loeschSperre returns the refusal text, so deleting is enabled exactly when it returns
    // nullopt.
    z.loeschen = !auslosungen.loeschSperre(al_id);
    z.mitFeld = auslosungen.hatFelder(al_id);
    z.bearbeiten = z.mitFeld && !z.aktiv;
    // The activation switch is locked while the draw is in operation (al_betrieb 1).
    z.aktivSchalter = a->al_betrieb != 1;
    z.betrieb = a->al_betrieb == 1 ? QStringLiteral("IN BETRIEB") : QStringLiteral("AUSSER BETRIEB");
    if (rg && z.aktiv) {
        z.platzierungUebernehmen = true;
        const int typ = m_db.scalar(QStringLiteral("SELECT typ FROM konkurrenz WHERE kn_id = :kn"),
                                    {{QStringLiteral(":kn"), a->kn_id}})
                            .toInt();
        // Results can be taken over only for a competition of typ 1 that has at least two
        // round-robin draws.
        z.ergebnisseUebernehmen =
            typ == 1 &&
            m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf WHERE kn_id = :kn AND sy_typ = 1"),
                       {{QStringLiteral(":kn"), a->kn_id}}) > 1;
    }
    // There is one tab per group, in the order Systemfelder::liste returns the groups.
    for (const SystemfeldZeile& f : Systemfelder(m_db, m_prompt).liste(al_id))
        z.tabs << QStringLiteral("Gr. ") + QString::number(f.grnr);
    // altyp holds the al_id of the draw this one depends on; 0 means none.
    if (a->altyp > 0)
        z.abhaengig = abhaengigCaption(a->altyp);
    return z;
}

std::optional<GruppenBereiche> AuslosungTab::gruppenBereiche(int al_id, std::optional<int> grnr) {
    const auto a = Auslosungen(m_db, m_prompt).lesen(al_id);
    if (!a || a->sy_typ != 1)
        return std::nullopt;
    Systemfelder felder(m_db, m_prompt);
    const auto gruppen = felder.liste(al_id);
    GruppenBereiche b;
    b.nichtVerplant = a->nichtVerplant.value_or(0);
    b.nichtVerplantText = QStringLiteral("Nicht verplante Teilnehmer: ") + QString::number(b.nichtVerplant);
    b.neuMoeglich = b.nichtVerplant >= 2;
    // For example, alanz 10 gives 20, and alanz 0 still gives 1.
    b.abPlatzMax = std::max(1, 2 * a->alanz);
    // Automatic groups hold between 2 and 16 members each. For example, 37 unplaced participants
    // allow 3 to 18 groups.
    b.gruppenMin = (b.nichtVerplant + 15) / 16;
    b.gruppenMax = b.nichtVerplant / 2;
    const int n = b.nichtVerplant;
    // A new group may take the number after the existing ones and hold from 2 up to min(n, 16)
    // members. For example, n 5 allows 2 to 5.
    if (!grnr) {
        b.nrMax = static_cast<int>(gruppen.size()) + 1;
        b.anzahlMin = 2;
        b.anzahlMax = std::min(n, 16);
        return b;
    }
    const auto it = std::find_if(gruppen.begin(), gruppen.end(),
                                 [&grnr](const SystemfeldZeile& g) { return g.grnr == *grnr; });
    if (it == gruppen.end())
        return std::nullopt;
    b.nrMax = static_cast<int>(gruppen.size());
    // A group with results keeps its size, except that an odd group may grow by one while someone
    // is unplaced. For example, granz 5 with n ≥ 1 allows 5 to 6.
    if (felder.feldHatErgebnisse(it->syf_id)) {
        b.systemFest = true;
        b.anzahlMin = it->granz;
        b.anzahlMax = it->granz % 2 == 1 && n >= 1 ? it->granz + 1 : it->granz;
    } else {
        // This is the highest position number that holds a participant (amkd_id not 0), or 0 when
        // none does.
        const int besetzt =
            m_db.count(QStringLiteral("SELECT COALESCE(MAX(posnr), 0) FROM al_starterfeld WHERE "
                                      "syf_id = :syf AND amkd_id <> 0"),
                       {{QStringLiteral(":syf"), it->syf_id}});
        // The group cannot shrink below its highest occupied position or below 2, and it may grow
        // by the unplaced count up to 16. Neither bound ever excludes the current size. For
        // example, granz 6, besetzt 4 and n 20 allow 4 to 16, while granz 18 keeps a maximum of
        // 18.
        b.anzahlMin = std::min(std::max(besetzt, 2), it->granz);
        b.anzahlMax = std::max(std::min(it->granz + n, 16), it->granz);
    }
    return b;
}

} // namespace ralivo
