/*
 * Cancels single entries from booked fee documents in one write. The requested entries are checked
 * against the tournament's fee state, grouped by document, and each document's player lines,
 * totals and info log are rewritten while the entries are released from it. The state loaded by
 * StartgeldStand is copied into a working list that changes as documents are processed, so a later
 * document sees the entries already taken off earlier ones. Any refusal stops the work, leaves the
 * writes uncommitted and is shown as one warning after the write scope has closed.
 */
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "tournament/Belege.h"

#include <algorithm>
#include <map>

namespace ralivo {

namespace {

// Line break used in the document's info log.
const QString kCrlf = QStringLiteral("\r\n");

// Working copy of one entry: rech_id is the document it stands on, or 0 when it stands on none or
// its document is not among the loaded documents.
struct Meldungsstand {
    int am_id = 0;
    int kn_id = 0;
    int rech_id = 0;
};

} // namespace

// Cancelling entries on documents. A player's reduction follows the player's whole charge,
// so capped fees spread over several documents never drive one of them below what it charged.
std::optional<std::vector<StornoErgebnis>>
Belege::meldungenStornieren(const std::vector<std::pair<int, int>>& meldungen) {
    // Nothing to cancel: an empty result, without opening a write scope or asking anything.
    if (meldungen.empty())
        return std::vector<StornoErgebnis>{};
    std::vector<StornoErgebnis> ergebnisse;
    QString fehler;
    {
        WriteScope scope(m_db, m_prompt);
        // The tournament is taken from the first entry's registration only; entries of another
        // tournament are not in the loaded state and are refused below as not present.
        const int t_id = m_db.scalar(QStringLiteral("SELECT t_id FROM anmeldung WHERE am_id = :a"),
                                     {{QStringLiteral(":a"), meldungen.front().first}})
                             .toInt();
        const StartgeldStand stand = StartgeldStand::laden(m_db, t_id);
        // Where each entry of the tournament stands while documents are worked through.
        std::vector<Meldungsstand> stehen;
        for (const StgMeldung& m : stand.meldungen) {
            // An entry whose rech_id points to a document missing from the state counts as
            // standing on no document.
            const bool aufBeleg = m.rech_id != 0 && stand.belege.count(m.rech_id);
            stehen.push_back({m.am_id, m.kn_id, aufBeleg ? m.rech_id : 0});
        }
        // Keyed by document, so documents are handled in ascending rech_id; the set drops an entry
        // named twice.
        std::map<int, std::set<std::pair<int, int>>> jeBeleg;
        for (const auto& [am_id, kn_id] : meldungen) {
            const auto it = std::find_if(stehen.begin(), stehen.end(), [&](const Meldungsstand& m) {
                return m.am_id == am_id && m.kn_id == kn_id;
            });
            const QString name = QString::number(am_id) + u':' + QString::number(kn_id);
            // The first unknown or unbilled entry ends the checks; the try block then writes
            // nothing, because its loop stops as soon as fehler is set.
            if (it == stehen.end()) {
                fehler = QStringLiteral("Meldung nicht vorhanden: ") + name;
                break;
            }
            if (it->rech_id == 0) {
                fehler = QStringLiteral("Die Meldung ") + name + QStringLiteral(" steht auf keinem Beleg!");
                break;
            }
            jeBeleg[it->rech_id].emplace(am_id, kn_id);
        }
        try {
            const Geld stgmax = fehler.isEmpty() ? stand.stgmax() : Geld();
            const QDateTime jetzt = m_clock.now();
            const QString kopf =
                jetzt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" STORNO") + kCrlf;
            // Capped sum of a player's entries on documents, leaving out some.
            auto gedeckelt = [&](int am_id, const std::set<std::pair<int, int>>& ohne) {
                // Example with a cap of 20: two entries of 12 on documents give min(24, 20) = 20,
                // and leaving one out gives 12. Entries already set to rech_id 0 in stehen never
                // count.
                Geld summe;
                for (const Meldungsstand& m : stehen)
                    if (m.am_id == am_id && m.rech_id != 0 && !ohne.count({m.am_id, m.kn_id}))
                        summe += stand.stg(m.kn_id);
                return std::min(summe, stgmax);
            };
            for (const auto& [rech_id, markiert] : jeBeleg) {
                if (!fehler.isEmpty())
                    break;
                const StgBeleg& beleg = stand.belege.at(rech_id);
                const std::vector<const StgZeile*> zeilen = stand.zeilenVon(rech_id);
                // A document whose lines are not stored in rechdaten gets them written first from
                // the state, so the UPDATE of its player lines below has rows to change.
                if (beleg.ohneZeilen)
                    for (const StgZeile* z : zeilen)
                        m_db.exec(QStringLiteral(
                                      "INSERT INTO rechdaten (rech_id, user_id, t_id, v_id, am_id, spieler, "
                                      "klassen, stg, ng, rechdatum) VALUES (:r, 0, :t, :v, :a, :sp, :kl, "
                                      ":stg, :ng, '')"),
                                  {{QStringLiteral(":r"), rech_id},
                                   {QStringLiteral(":t"), t_id},
                                   {QStringLiteral(":v"), z->v_id},
                                   {QStringLiteral(":a"), z->am_id},
                                   {QStringLiteral(":sp"), z->spieler},
                                   {QStringLiteral(":kl"), z->klassen},
                                   {QStringLiteral(":stg"), z->stg},
                                   {QStringLiteral(":ng"), z->ng}});
                Geld r;
                QString log;
                // Each registration of the tournament is looked at, but only those with marked
                // entries on this document are changed.
                for (const StgAnmeldung& a : stand.anmeldungen) {
                    std::set<std::pair<int, int>> weg;
                    for (const auto& m : markiert)
                        if (m.first == a.am_id)
                            weg.insert(m);
                    if (weg.empty())
                        continue;
                    // The player's line on this document; with several lines the last one wins,
                    // and without a line stg and ng count as zero.
                    const StgZeile* zeile = nullptr;
                    for (const StgZeile* z : zeilen)
                        if (z->am_id == a.am_id)
                            zeile = z;
                    const Geld stg =
                        zeile ? StartgeldStand::betrag(rech_id, QStringLiteral("stg"), zeile->stg) : Geld();
                    const Geld ng =
                        zeile ? StartgeldStand::betrag(rech_id, QStringLiteral("ng"), zeile->ng) : Geld();
                    // Abbreviations of the player's entries that stay on this document; they
                    // become the line's new klassen text.
                    QStringList bleiben;
                    for (const Meldungsstand& m : stehen)
                        if (m.am_id == a.am_id && m.rech_id == rech_id && !weg.count({m.am_id, m.kn_id}))
                            bleiben << stand.konkurrenz(m.kn_id)->kn_abkz;
                    Geld reduktion;
                    Geld neuStg = stg, neuNg = ng;
                    // Nothing stays on this document: the whole line, fee and late fee, comes off.
                    if (bleiben.isEmpty()) {
                        reduktion = stg + ng;
                        neuStg = Geld();
                        neuNg = Geld();
                    } else {
                        // Otherwise only the drop in the capped charge comes off, never more than
                        // the line's fee, and the late fee stays. Example, cap 20, entries of 12
                        // and 12 on this document, line fee 20: cancelling one gives 20 - 12 = 8,
                        // so the line keeps 12.
                        reduktion =
                            std::min(stg, std::max(Geld(), gedeckelt(a.am_id, {}) - gedeckelt(a.am_id, weg)));
                        neuStg = stg - reduktion;
                    }
                    // Released in the working copy before the next player or document is handled,
                    // so gedeckelt no longer counts them.
                    for (Meldungsstand& m : stehen)
                        if (weg.count({m.am_id, m.kn_id}))
                            m.rech_id = 0;
                    r += reduktion;
                    log += a.spieler() + u' ' + reduktion.text() + kCrlf;
                    m_db.exec(QStringLiteral("UPDATE rechdaten SET stg = :stg, ng = :ng, klassen = :kl WHERE "
                                             "rech_id = :r AND user_id = 0 AND am_id = :a"),
                              {{QStringLiteral(":stg"), neuStg.text()},
                               {QStringLiteral(":ng"), neuNg.text()},
                               {QStringLiteral(":kl"), bleiben.join(QStringLiteral(", "))},
                               {QStringLiteral(":r"), rech_id},
                               {QStringLiteral(":a"), a.am_id}});
                    // The entries also leave the document in the database.
                    for (const auto& [am_id, kn_id] : weg)
                        m_db.exec(
                            QStringLiteral("UPDATE amklasse SET rech_id = 0 WHERE am_id = :a AND kn_id = :k"),
                            {{QStringLiteral(":a"), am_id}, {QStringLiteral(":k"), kn_id}});
                }
                const Geld soll = StartgeldStand::betrag(rech_id, QStringLiteral("sollsum"), beleg.sollsum);
                const Geld ist = StartgeldStand::betrag(rech_id, QStringLiteral("istsum"), beleg.istsum);
                const Geld neuSoll = soll - r;
                // A negative target sum aborts the whole call: no document of it is committed.
                if (neuSoll < Geld()) {
                    fehler = QStringLiteral("Stornierung nicht möglich: Der Betrag von Beleg ") +
                             QString::number(rech_id) +
                             QStringLiteral(" würde negativ. Bitte den ganzen Beleg stornieren.");
                    break;
                }
                Geld neuIst = ist;
                QString info = beleg.info + kopf + log;
                // On a paid document the paid sum only drops by what would now be overpaid, at
                // most the reduction. Example: target 50, paid 50, reduction 8 gives target 42 and
                // paid 42; with 30 paid it stays 30, since 30 - 42 is below zero.
                if (beleg.bezahlt()) {
                    neuIst = ist - std::min(r, std::max(Geld(), ist - neuSoll));
                    info += QStringLiteral("SOLL: ") + soll.text() + QStringLiteral(" -> neu SOLL: ") +
                            neuSoll.text() + kCrlf + QStringLiteral("IST: ") + ist.text() +
                            QStringLiteral(" -> neu IST: ") + neuIst.text() + kCrlf;
                } else {
                    info += QStringLiteral("Soll: ") + soll.text() + QStringLiteral(" -> neu Soll: ") +
                            neuSoll.text() + kCrlf;
                }
                info += QStringLiteral("--------------------") + kCrlf;
                // An unpaid document keeps its stored paid text unchanged.
                m_db.exec(
                    QStringLiteral("UPDATE ambuchung SET sollsum = :soll, istsum = :ist, info = :info WHERE "
                                   "rech_id = :r"),
                    {{QStringLiteral(":soll"), neuSoll.text()},
                     {QStringLiteral(":ist"), beleg.bezahlt() ? neuIst.text() : beleg.istsum},
                     {QStringLiteral(":info"), info},
                     {QStringLiteral(":r"), rech_id}});
                ergebnisse.push_back({rech_id, r, neuSoll, neuIst});
            }
        } catch (const StartgeldFehler& e) {
            // A failure reading a stored amount ends in the same single warning.
            fehler = e.text();
        }
        // Only a run without any refusal is committed; results of documents handled before a
        // refusal are dropped along with the nullopt.
        if (fehler.isEmpty())
            scope.commit();
    }
    if (!fehler.isEmpty()) {
        m_prompt.warning(fehler);
        return std::nullopt;
    }
    return ergebnisse;
}

} // namespace ralivo
