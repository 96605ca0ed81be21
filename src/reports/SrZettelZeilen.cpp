/*
 * Collects the slip rows for a selection of matches of one draw. zeilen reads the draw's header
 * once, checks the request through pruefen, loads every match of the draw, keeps the selected ones
 * with an open status, resolves both sides from KoDaten positions per system field, sorts them and
 * finally looks up each umpire. auslosung and schiedsrichter are small lookups that also serve on
 * their own. Every failure, including an empty result, is raised as BerichtFehler.
 */
#include "reports/SrZettelZeilen.h"

#include "core/Meldungen.h"
#include "db/Db.h"
#include "reports/BerichtFehler.h"
#include "reports/KoDaten.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ralivo {

namespace {

// Upper bound for umpire ids: schiedsrichter treats this value and anything above it like an id
// below 1.
constexpr int kFreilos = 111111;

// Thrown when no match survives selection, status and side checks.
const QString kKeine = QStringLiteral("Es sind keine offenen Spiele für Schiedsrichterzettel vorhanden!");

} // namespace

SrZettelZeilen::Auslosung SrZettelZeilen::auslosung(int al_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT sy_typ, srzopt, srzdr FROM al_conf WHERE al_id = :a"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    // A draw id without a row in al_conf is reported by name and id rather than returning zeros.
    if (!q.next())
        throw BerichtFehler(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
    return {q.toInt(0), q.toInt(1), q.toInt(2)};
}

QString SrZettelZeilen::schiedsrichter(int sr_id, int sr_typ) {
    // Out-of-range ids return an empty name without touching the database.
    if (sr_id < 1 || sr_id >= kFreilos)
        return {};
    // sr_typ picks the source: any non-zero value joins am_sr to name by sr_id, zero joins
    // anmeldung to spieler with sr_id used as am_id.
    Query q = m_db.prepare(
        sr_typ != 0
            ? QStringLiteral("SELECT n.name, n.vorname FROM am_sr s JOIN name n ON n.n_id = s.n_id "
                             "WHERE s.sr_id = :s")
            : QStringLiteral("SELECT p.name, p.vorname FROM anmeldung a JOIN spieler p ON p.sl_id = a.sl_id "
                             "WHERE a.am_id = :s"));
    q.bind(QStringLiteral(":s"), sr_id).exec();
    if (!q.next())
        return {};
    // Both parts are trimmed, e.g. "Meier  " and " Hans" give "Meier, Hans".
    return q.toString(0).trimmed() + QStringLiteral(", ") + q.toString(1).trimmed();
}

void SrZettelZeilen::pruefen(int al_id, SrAuswahl auswahl, int erg_id, int grnr) {
    // A missing draw already throws inside auslosung, before any other check.
    const bool ko = auslosung(al_id).sy_typ == 2;
    if (auswahl == SrAuswahl::Spiel) {
        const QVariant al =
            m_db.scalar(QStringLiteral("SELECT f.al_id FROM sb_ergebnisse e JOIN al_systemfeld f "
                                       "ON f.syf_id = e.syf_id WHERE e.erg_id = :e"),
                        {{QStringLiteral(":e"), erg_id}});
        // An invalid value means the match has no row; a different al_id means it belongs to
        // another draw.
        if (!al.isValid() || al.toInt() != al_id)
            throw BerichtFehler(QStringLiteral("Spiel ") + QString::number(erg_id) +
                                QStringLiteral(" gehört nicht zur Auslosung ") + QString::number(al_id) +
                                QStringLiteral("!"));
    } else if (ko && auswahl != SrAuswahl::Runde) {
        // For a knockout draw every choice except Spiel and Runde is refused here.
        throw BerichtFehler(QStringLiteral("Für KO-Auslosungen ist nur Spiel oder Runde möglich!"));
    }
    if (auswahl == SrAuswahl::Runde || auswahl == SrAuswahl::Gruppe) {
        // The group counts as existing when at least one system field of the draw carries that
        // grnr.
        if (!m_db.scalar(QStringLiteral("SELECT 1 FROM al_systemfeld WHERE al_id = :a AND grnr = :g"),
                         {{QStringLiteral(":a"), al_id}, {QStringLiteral(":g"), grnr}})
                 .isValid())
            throw BerichtFehler(Meldung::nichtVorhanden(QStringLiteral("Gruppe"), grnr));
    }
}

std::vector<SrZettelDaten> SrZettelZeilen::zeilen(int al_id, SrAuswahl auswahl, int erg_id, int grnr,
                                                  int rd_nr) {
    // Header data shared by every slip of the draw: system type, draw and competition names,
    // handicap tournament and tournament name.
    Query k = m_db.prepare(
        QStringLiteral("SELECT a.sy_typ, a.al_bez, a.gse, n.kn_bez, n.typ, l.vg_id, t.tur_bez FROM al_conf a "
                       "JOIN konkurrenz n ON n.kn_id = a.kn_id JOIN klassen l ON l.kl_id = n.kl_id "
                       "JOIN turniere t ON t.t_id = l.t_id WHERE a.al_id = :a"));
    k.bind(QStringLiteral(":a"), al_id).exec();
    if (!k.next())
        throw BerichtFehler(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
    SrZettelDaten kopf;
    kopf.sy_typ = k.toInt(0);
    kopf.al_bez = k.toString(1).trimmed();
    kopf.gseAl = k.toInt(2);
    kopf.kn_bez = k.toString(3).trimmed();
    const int typ = k.toInt(4);
    kopf.vg_id = k.toInt(5);
    kopf.turnier = k.toString(6).trimmed();
    // Released before pruefen and the match query run on the same connection.
    k.finish();
    const bool ko = kopf.sy_typ == 2;

    // Runs after the header read, so an unknown draw is reported by the header query first.
    pruefen(al_id, auswahl, erg_id, grnr);

    // Every match of the draw, with what decides the selection and the sides.
    struct Spiel {
        SrZettelDaten d;
        int syf_id = 0, sp1 = 0, sp2 = 0, status = 0, gsp = 0, vsp = 0, rd = 0;
        int sr_id = 0, sr_typ = 0;
        int sp_idgv1 = 0, gv1 = 0, sp_idgv2 = 0, gv2 = 0;
    };
    // LEFT JOINs with COALESCE keep matches without a table, game or round, giving 0 or an empty
    // text in those columns.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT e.erg_id, e.syf_id, e.sp_id, e.sp1, e.sp2, e.status, e.gsp, e.vsp, e.spielzeit, "
        "e.spielbeginn, "
        "COALESCE(t.ti_nr, 0), e.vg_wert, e.gse, e.sr_id, e.sr_typ, f.grnr, COALESCE(r.rd_bez, ''), "
        "COALESCE(p.sp_idgv1, 0), COALESCE(p.gv1, 0), COALESCE(p.sp_idgv2, 0), COALESCE(p.gv2, 0) "
        "FROM sb_ergebnisse e JOIN al_systemfeld f ON f.syf_id = e.syf_id "
        "LEFT JOIN zd_tische t ON t.ts_id = e.ts_id LEFT JOIN sy_spiel p ON p.sp_id = e.sp_id "
        "LEFT JOIN sy_runden r ON r.rd_id = p.rd_id WHERE f.al_id = :a"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    std::vector<Spiel> alle;
    while (q.next()) {
        Spiel s;
        // Each match starts as a copy of the header and then gets its own fields.
        s.d = kopf;
        s.d.erg_id = q.toInt(0);
        s.syf_id = q.toInt(1);
        s.d.sp_id = q.toInt(2);
        s.sp1 = q.toInt(3);
        s.sp2 = q.toInt(4);
        s.status = q.toInt(5);
        s.gsp = q.toInt(6);
        s.vsp = q.toInt(7);
        s.d.spielzeit = q.toString(8).trimmed();
        s.d.spielbeginn = q.toString(9).trimmed();
        s.d.ti_nr = q.toInt(10);
        s.d.vg_wert = q.toInt(11);
        s.d.gse = q.toInt(12);
        s.sr_id = q.toInt(13);
        s.sr_typ = q.toInt(14);
        s.d.grnr = q.toInt(15);
        s.d.rd_bez = q.toString(16).trimmed();
        s.sp_idgv1 = q.toInt(17);
        s.gv1 = q.toInt(18);
        s.sp_idgv2 = q.toInt(19);
        s.gv2 = q.toInt(20);
        // The round number is taken from the game id, e.g. sp_id 21005 gives 21005 / 1000 = 21,
        // then 21 % 100 = 21.
        s.rd = (s.d.sp_id / 1000) % 100;
        alle.push_back(std::move(s));
    }
    q.finish();

    // A loser slot of a knockout match takes the feeding match's loser.
    std::map<std::pair<int, int>, const Spiel*> nachSpiel;
    // Keyed by system field and game id; the pointers stay valid because alle is not changed after
    // this point.
    for (const Spiel& s : alle)
        nachSpiel[{s.syf_id, s.d.sp_id}] = &s;
    // A known position (above 0), a non-knockout draw or a link kind other than 2 keeps sp as it
    // is; otherwise the slot takes vsp of the feeding game in the same system field, e.g. sp1 0,
    // gv1 2, sp_idgv1 21003 takes vsp of game 21003, or 0 when that game is not found.
    const auto position = [&](const Spiel& s, int sp, int gv, int quelle) {
        if (sp > 0 || !ko || gv != 2)
            return sp;
        const auto it = nachSpiel.find({s.syf_id, quelle});
        return it == nachSpiel.end() ? 0 : it->second->vsp;
    };

    // Positions are read once per system field and reused for its other matches.
    std::map<int, std::map<int, KoTeilnehmer>> felder;
    std::vector<Spiel*> auswahlListe;
    for (Spiel& s : alle) {
        // AlleGruppen and AlleGruppenNachRunde take every match of the draw.
        const bool passt = auswahl == SrAuswahl::Spiel    ? s.d.erg_id == erg_id
                           : auswahl == SrAuswahl::Runde  ? s.d.grnr == grnr && s.rd == rd_nr
                           : auswahl == SrAuswahl::Gruppe ? s.d.grnr == grnr
                                                          : true;
        static const int offen[] = {0, 2, 3, 33, 22};
        // Only matches with one of these status values get a slip.
        if (!passt || std::find(std::begin(offen), std::end(offen), s.status) == std::end(offen))
            continue;
        if (!felder.contains(s.syf_id))
            felder[s.syf_id] = KoDaten::positionen(m_db, s.syf_id, typ);
        const auto& pos = felder[s.syf_id];
        const auto a = pos.find(position(s, s.sp1, s.gv1, s.sp_idgv1));
        const auto b = pos.find(position(s, s.sp2, s.gv2, s.sp_idgv2));
        // A side whose position is unknown, such as 0 from an unresolved loser slot, drops the
        // match instead of printing half a slip.
        if (a == pos.end() || b == pos.end())
            continue;
        s.d.a = {a->second.stnr, a->second.name, a->second.verein, a->second.gebiet};
        s.d.b = {b->second.stnr, b->second.name, b->second.verein, b->second.gebiet};
        auswahlListe.push_back(&s);
    }
    if (auswahlListe.empty())
        throw BerichtFehler(kKeine);
    const bool nachRunde = auswahl == SrAuswahl::AlleGruppenNachRunde;
    // Group before round, or round before group for AlleGruppenNachRunde; sp_id and erg_id break
    // ties so the order is fixed.
    std::sort(auswahlListe.begin(), auswahlListe.end(), [&](const Spiel* x, const Spiel* y) {
        return nachRunde ? std::tie(x->rd, x->d.grnr, x->d.sp_id, x->d.erg_id) <
                               std::tie(y->rd, y->d.grnr, y->d.sp_id, y->d.erg_id)
                         : std::tie(x->d.grnr, x->rd, x->d.sp_id, x->d.erg_id) <
                               std::tie(y->d.grnr, y->rd, y->d.sp_id, y->d.erg_id);
    });
    std::vector<SrZettelDaten> out;
    for (Spiel* s : auswahlListe) {
        // The umpire is looked up only for the matches that are printed, one query each.
        s->d.schiedsrichter = schiedsrichter(s->sr_id, s->sr_typ);
        out.push_back(s->d);
    }
    return out;
}

} // namespace ralivo
