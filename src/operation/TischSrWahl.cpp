/*
 * Builds what the table and umpire dialog offers for one match and turns the user's choice back
 * into a record. It first reads the draw's options, tiopt and sropt, together with the tournament
 * key. freieTische then picks unlocked, unoccupied tables. schiedsrichter merges registered
 * umpires and pooled players according to sropt and sorts them by name. anfrage builds the dialog
 * request, and the two choosing functions map the returned index back to a list entry.
 */
#include "operation/TischSrWahl.h"

#include "core/NameOrder.h"
#include "db/Db.h"
#include "operation/Ansetzung.h"
#include "operation/Spieldaten.h"

#include <algorithm>

namespace ralivo {

namespace {
// Fills the three seats other than the candidate's when a pooled player's availability is checked.
constexpr int kKeiner = 111111;
} // namespace

std::vector<TischSrWahl::Tisch> TischSrWahl::freieTische(const TSpiel& s) {
    Query d = m_db.prepare(
        QStringLiteral("SELECT a.tiopt, kl.t_id FROM al_conf a JOIN konkurrenz k ON "
                       "k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"));
    d.bind(QStringLiteral(":a"), s.al_id).exec();
    if (!d.next())
        return {};
    // With tiopt 1 only the tables the draw lists under option type 0 are offered; otherwise every
    // table of the tournament's halls is.
    const bool eigene = d.toInt(0) == 1;
    const int t_id = d.toInt(1);
    const QString auswahl =
        eigene ? QStringLiteral("t.ts_id IN (SELECT ts_id FROM sb_optionen WHERE al_id = :a AND opttyp = 0)")
               : QStringLiteral("t.hab_id IN (SELECT hab_id FROM tk_turnierhallen WHERE t_id = :t)");
    Query q =
        m_db.prepare(QStringLiteral("SELECT t.ts_id, t.ti_nr, h.hab_bez FROM zd_tische t "
                                    "JOIN zd_hallenaufbau h ON h.hab_id = t.hab_id WHERE ") +
                     auswahl +
                     QStringLiteral(" AND t.ti_sperre = 0 AND NOT EXISTS (SELECT 1 FROM sb_tischbelegung b "
                                    "WHERE b.ts_id = t.ts_id) ORDER BY t.hab_id, t.ti_nr, t.ts_id"));
    // Only the parameter that the chosen clause contains is bound.
    q.bind(eigene ? Binds{{QStringLiteral(":a"), s.al_id}} : Binds{{QStringLiteral(":t"), t_id}}).exec();
    std::vector<Tisch> l;
    while (q.next())
        l.push_back(
            {q.toInt(0), q.toInt(1), q.toString(1) + QStringLiteral(" - ") + q.toString(2).trimmed()});
    return l;
}

std::vector<TischSrWahl::Schiedsrichter> TischSrWahl::schiedsrichter(const TSpiel& s) {
    Query d = m_db.prepare(
        QStringLiteral("SELECT a.sropt, kl.t_id FROM al_conf a JOIN konkurrenz k ON "
                       "k.kn_id = a.kn_id JOIN klassen kl ON kl.kl_id = k.kl_id WHERE a.al_id = :a"));
    d.bind(QStringLiteral(":a"), s.al_id).exec();
    if (!d.next())
        return {};
    const int sropt = d.toInt(0), t_id = d.toInt(1);
    std::vector<Schiedsrichter> l;
    // Registered umpires are offered for sropt 0, 2, 3 and 4. Anyone already umpiring a match in
    // status 2, 3, 22 or 33 is left out.
    if (sropt == 0 || sropt == 2 || sropt == 3 || sropt == 4) {
        Query q = m_db.prepare(QStringLiteral("SELECT s.sr_id, s.srti, s.srkn, n.name, n.vorname FROM am_sr "
                                              "s LEFT JOIN name n ON n.n_id = s.n_id "
                                              "WHERE s.t_id = :t AND s.status = 1 AND NOT EXISTS (SELECT 1 "
                                              "FROM sb_ergebnisse e WHERE e.sr_typ = 1 "
                                              "AND e.sr_id = s.sr_id AND e.status IN (2, 3, 22, 33))"));
        q.bind(QStringLiteral(":t"), t_id).exec();
        while (q.next()) {
            const int sr = q.toInt(0);
            // An umpire flagged with srti is offered only if option type 2 lists the match's
            // current table. One flagged with srkn is offered only if option type 3 lists the
            // competition.
            if (q.toInt(1) == 1 &&
                m_db.count(
                    QStringLiteral("SELECT COUNT(*) FROM sb_optionen WHERE sr_id = :s AND opttyp = 2 AND "
                                   "ts_id = :t"),
                    {{QStringLiteral(":s"), sr}, {QStringLiteral(":t"), s.ts_id}}) == 0)
                continue;
            if (q.toInt(2) == 1 &&
                m_db.count(
                    QStringLiteral("SELECT COUNT(*) FROM sb_optionen WHERE sr_id = :s AND opttyp = 3 AND "
                                   "kn_id = :k"),
                    {{QStringLiteral(":s"), sr}, {QStringLiteral(":k"), s.kn_id}}) == 0)
                continue;
            l.push_back({sr, 1, q.toString(3).trimmed() + QStringLiteral(", ") + q.toString(4).trimmed()});
        }
    }
    // For sropt 5, the player pool counts only if option type 1 lists this competition for the
    // draw; for every other sropt this is true.
    const bool klasse =
        sropt != 5 ||
        m_db.count(
            QStringLiteral("SELECT COUNT(*) FROM sb_optionen WHERE al_id = :a AND opttyp = 1 AND kn_id = :k"),
            {{QStringLiteral(":a"), s.al_id}, {QStringLiteral(":k"), s.kn_id}}) > 0;
    // Pooled players are offered for sropt 0, 2 and 5. So sropt 3 and 4 offer registered umpires
    // only, 5 offers players only, and 1 or any other value gives an empty list.
    if ((sropt == 0 || sropt == 2 || sropt == 5) && klasse) {
        Query q = m_db.prepare(QStringLiteral(
            "SELECT DISTINCT p.am_id, sp.name, sp.vorname, COALESCE(v.verein, '') FROM sb_srpool p "
            "JOIN anmeldung a ON a.am_id = p.am_id JOIN spieler sp ON sp.sl_id = a.sl_id "
            "LEFT JOIN verein v ON v.v_id = a.v_id WHERE p.status = 0 AND a.t_id = :t"));
        q.bind(QStringLiteral(":t"), t_id).exec();
        std::vector<Schiedsrichter> pool;
        while (q.next()) {
            const QString verein = q.toString(3).trimmed();
            pool.push_back({q.toInt(0), 0,
                            q.toString(1).trimmed() + QStringLiteral(", ") + q.toString(2).trimmed() +
                                (verein.isEmpty() ? QString() : QStringLiteral("  ") + verein)});
        }
        Ansetzung pruefung(m_db, m_prompt);
        // A pooled player is dropped if they play in this match or if CheckSpielerEinsatz, with
        // them in the first seat, rejects them. sr_id here holds the registration key, with sr_typ
        // 0.
        for (const Schiedsrichter& p : pool)
            if (std::find(s.amid.begin(), s.amid.end(), p.sr_id) == s.amid.end() &&
                pruefung.CheckSpielerEinsatz(0, {p.sr_id, kKeiner, kKeiner, kKeiner}))
                l.push_back(p);
    }
    // Both kinds are mixed and sorted by their display text; the stable sort keeps query order
    // among equal names.
    std::stable_sort(l.begin(), l.end(), [](const Schiedsrichter& a, const Schiedsrichter& b) {
        return nameLess(a.text, b.text);
    });
    return l;
}

Auswahl TischSrWahl::anfrage(const TSpiel& s, const QString& feld, const QStringList& eintraege) {
    Auswahl a;
    // Any field text other than "Neuer Tisch:" titles the dialog as an umpire change.
    a.titel =
        feld == QStringLiteral("Neuer Tisch:") ? QStringLiteral("Tisch ändern") : QStringLiteral("SR ändern");
    a.angaben = {
        {QStringLiteral("Klasse:"), s.konkurrenz},
        {QStringLiteral("Runde:"),
         s.sy_typ == 2 ? s.rd_bez : QStringLiteral("Gruppe ") + s.gruppe + u' ' + s.rd_bez},
        {QStringLiteral("Tisch:"), QString::number(s.ti_nr)},
        {QStringLiteral("Spielzeit:"), s.spielzeit},
        {QStringLiteral("Spieler/Doppel:"), s.spn1},
        {QStringLiteral("Spieler/Doppel:"), s.spn2},
    };
    a.feld = feld;
    a.eintraege = eintraege;
    return a;
}

std::optional<TischSrWahl::Tisch> TischSrWahl::tischWaehlen(Prompt& prompt, const TSpiel& s,
                                                            const std::vector<Tisch>& tische, bool& leer) {
    // leer is set on every call, so the caller can tell an empty offer apart from a Cancel.
    leer = tische.empty();
    if (leer) {
        prompt.warning(QStringLiteral("Es ist kein freier Tisch vorhanden!"));
        return std::nullopt;
    }
    QStringList texte;
    for (const Tisch& t : tische)
        texte << t.text;
    const int i = prompt.choice(anfrage(s, QStringLiteral("Neuer Tisch:"), texte));
    // Any index outside the list, such as -1 for Cancel, gives nullopt.
    if (i < 0 || i >= static_cast<int>(tische.size()))
        return std::nullopt;
    return tische[static_cast<size_t>(i)];
}

std::optional<TischSrWahl::Schiedsrichter> TischSrWahl::srWaehlen(Prompt& prompt, const TSpiel& s,
                                                                  const std::vector<Schiedsrichter>& liste,
                                                                  bool& leer) {
    leer = liste.empty();
    if (leer) {
        prompt.warning(QStringLiteral("Es ist kein Schiedsrichter für Spiel vorhanden!"));
        return std::nullopt;
    }
    QStringList texte;
    for (const Schiedsrichter& r : liste)
        texte << r.text;
    const int i = prompt.choice(anfrage(s, QStringLiteral("Neuer SR:"), texte));
    if (i < 0 || i >= static_cast<int>(liste.size()))
        return std::nullopt;
    return liste[static_cast<size_t>(i)];
}

} // namespace ralivo
