/*
 * Loads from the database what a knockout bracket is drawn from. kopf reads a draw's competition,
 * tournament and stored layout, and picks its first system field. koSystem reads the system's
 * size, round count and one visual placement per match. auslosung and system turn these into
 * presets, while feld and ohneFeld assemble the KoEingabe handed to koGeometrie; feld also adds
 * the participants from positionen and the stored results. Each lookup checks that the object
 * exists and is of knockout type, and throws BerichtFehler otherwise.
 */
#include "reports/KoDaten.h"

#include "core/Meldungen.h"
#include "db/Db.h"
#include "reports/BerichtFehler.h"
#include "reports/BerichtTexte.h"

namespace ralivo {

namespace {

// The sy_typ value of knockout systems and draws, the same value BerichtTexte::konkurrenz tags as
// " [KO]".
constexpr int kKO = 2;
// Entries with amkd_id at or above this value are left out of the positions, as are those at or
// below 0.
constexpr int kFreilos = 111111;

} // namespace

// Each bit is one option: turopt 5 (bits 1 and 4) shows only club and start number.
KoOptionen KoDaten::optionen(int turopt) {
    KoOptionen o;
    o.verein = turopt & 1;
    o.gebiet = turopt & 2;
    o.startnummer = turopt & 4;
    o.zeitplandaten = turopt & 8;
    o.satzergebnisse = turopt & 16;
    return o;
}

std::map<int, KoTeilnehmer> KoDaten::positionen(Db& db, int syf_id, int typ) {
    std::map<int, KoTeilnehmer> out;
    // %1 is the alias suffix and %2 the registration id to join on, so the pair query joins the
    // same tables twice as m1… and m2…; the left joins turn missing rows into empty strings.
    const QString person = QStringLiteral(
        "LEFT JOIN anmeldung m%1 ON m%1.am_id = %2 LEFT JOIN spieler s%1 ON s%1.sl_id = m%1.sl_id "
        "LEFT JOIN verein v%1 ON v%1.v_id = m%1.v_id LEFT JOIN zd_gebiete g%1 ON g%1.zdg_id = m%1.zdg_id ");
    const QString felder = QStringLiteral("s%1.name, s%1.vorname, m%1.stnr, v%1.verein, g%1.zd_gebiet");
    QString sql;
    if (typ == 1)
        sql = QStringLiteral("SELECT p.posnr, ") + felder.arg(1) +
              QStringLiteral(" FROM al_starterfeld p JOIN amklasse k ON k.amk_id = p.amkd_id ") +
              person.arg(QStringLiteral("1"), QStringLiteral("k.am_id"));
    else
        sql = QStringLiteral("SELECT p.posnr, ") + felder.arg(1) + QStringLiteral(", ") + felder.arg(2) +
              QStringLiteral(", d.am_id2 FROM al_starterfeld p JOIN amdoppel d ON d.amd_id = p.amkd_id ") +
              person.arg(QStringLiteral("1"), QStringLiteral("d.am_id1")) +
              person.arg(QStringLiteral("2"), QStringLiteral("d.am_id2"));
    // sql already ends with a space from the last join, so WHERE can follow directly.
    sql += QStringLiteral("WHERE p.syf_id = :f AND p.amkd_id > 0 AND p.amkd_id < :frei");
    Query q = db.prepare(sql);
    q.bind(QStringLiteral(":f"), syf_id).bind(QStringLiteral(":frei"), kFreilos).exec();
    while (q.next()) {
        KoTeilnehmer t;
        const auto s = [&](int i) { return q.toString(i).trimmed(); };
        // Columns 1–5 are the first person, 6–10 the second and 11 am_id2. A pair whose second
        // registration is 0 or out of range prints like a single but with the short name; for
        // singles, column 11 is never read.
        if (typ == 1 || q.toInt(11) <= 0 || q.toInt(11) >= kFreilos) {
            t.name = typ == 1 ? BerichtTexte::einzel(s(1), s(2)) : BerichtTexte::kurz(s(1), s(2));
            t.stnr = s(3);
            t.verein = s(4);
            t.gebiet = s(5);
        } else {
            t.name = BerichtTexte::doppel(s(1), s(2), s(6), s(7));
            // Start numbers are joined only when one exists, so a pair may show "12/".
            if (!s(3).isEmpty() || !s(8).isEmpty())
                t.stnr = s(3) + QLatin1Char('/') + s(8);
            t.verein = BerichtTexte::paar(s(4), s(9), QStringLiteral("-"));
            t.gebiet = BerichtTexte::paar(s(5), s(10), QStringLiteral(":"));
        }
        // A later row with the same position number replaces the earlier one.
        out[q.toInt(0)] = t;
    }

    return out;
}

KoSystem KoDaten::koSystem(int sy_id) {
    Query q = m_db.prepare(QStringLiteral("SELECT sy_bez, sy_gr, sy_typ FROM sy_systeme WHERE sy_id = :s"));
    q.bind(QStringLiteral(":s"), sy_id).exec();
    if (!q.next())
        throw BerichtFehler(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
    KoSystem s;
    s.sy_bez = q.toString(0).trimmed();
    s.sy_gr = q.toInt(1);
    const int sy_typ = q.toInt(2);
    // Releases the result before the next query runs on the same connection.
    q.finish();
    if (sy_typ != kKO)
        throw BerichtFehler(QStringLiteral("Nur für KO-Spielsysteme möglich!"));
    s.runden = m_db.count(QStringLiteral("SELECT COUNT(*) FROM sy_runden WHERE sy_id = :s"),
                          {{QStringLiteral(":s"), sy_id}});
    // Takes one sy_visuell row per match, the one with the smallest sv_id; a match without any
    // visual row is dropped by the inner join.
    Query m = m_db.prepare(QStringLiteral(
        "SELECT p.sp_id, r.rd_bez, p.sp_idgv1, p.gv1, p.sp_idgv2, p.gv2, v.page, v.page2, v.\"row\", "
        "v.\"column\", v.len, v.rand, v.sieger FROM sy_spiel p JOIN sy_runden r ON r.rd_id = p.rd_id "
        "JOIN sy_visuell v ON v.sv_id = (SELECT MIN(v2.sv_id) FROM sy_visuell v2 WHERE v2.sp_id = p.sp_id) "
        "WHERE r.sy_id = :s ORDER BY p.sp_id"));
    m.bind(QStringLiteral(":s"), sy_id).exec();
    while (m.next())
        s.spiele.push_back({m.toInt(0), m.toString(1).trimmed(), m.toInt(2), m.toInt(3), m.toInt(4),
                            m.toInt(5), m.toInt(6), m.toInt(7), m.toInt(8), m.toInt(9), m.toInt(10),
                            m.toInt(11), m.toInt(12)});
    return s;
}

KoDaten::Kopf KoDaten::kopf(int al_id) {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT a.sy_typ, a.al_bez, k.kn_bez, k.typ, t.tur_bez, a.kohoehe, a.kobr, a.kosicht, a.turopt "
        "FROM al_conf a JOIN konkurrenz k ON k.kn_id = a.kn_id JOIN klassen l ON l.kl_id = k.kl_id "
        "JOIN turniere t ON t.t_id = l.t_id WHERE a.al_id = :a"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    if (!q.next())
        throw BerichtFehler(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
    Kopf k;
    const int sy_typ = q.toInt(0);
    k.konkurrenz = BerichtTexte::konkurrenz(q.toString(2).trimmed(), sy_typ, q.toString(1).trimmed());
    k.typ = q.toInt(3);
    k.turnier = q.toString(4).trimmed();
    k.kohoehe = q.toInt(5);
    k.kobr = q.toInt(6);
    k.kosicht = q.toInt(7);
    k.turopt = q.toInt(8);
    q.finish();
    if (sy_typ != kKO)
        throw BerichtFehler(QStringLiteral("Nur für KO-Auslosungen möglich!"));
    // Only the first system field is used, ordered by group number and then id.
    Query f = m_db.prepare(
        QStringLiteral("SELECT syf_id, sy_id FROM al_systemfeld WHERE al_id = :a ORDER BY grnr, syf_id"));
    f.bind(QStringLiteral(":a"), al_id).exec();
    if (!f.next())
        throw BerichtFehler(QStringLiteral("Die Auslosung hat noch keine Startfelder!"));
    k.syf_id = f.toInt(0);
    k.sy_id = f.toInt(1);
    return k;
}

KoDaten::Voreinstellung KoDaten::auslosung(int al_id) {
    const Kopf k = kopf(al_id);
    const int sy_gr = m_db.scalar(QStringLiteral("SELECT sy_gr FROM sy_systeme WHERE sy_id = :s"),
                                  {{QStringLiteral(":s"), k.sy_id}})
                          .toInt();
    Voreinstellung v;
    const KoEinstellungen p = KoWerte::vorschau(sy_gr);
    // A stored value outside its allowed set falls back to the preview preset: kohoehe 20 is not a
    // valid line count, so linien takes vorschau's value. For kosicht, only 0 or 1 counts.
    v.einstellungen.linien = KoWerte::linienErlaubt(k.kohoehe) ? k.kohoehe : p.linien;
    v.einstellungen.breite = KoWerte::breiteErlaubt(k.kobr) ? k.kobr : p.breite;
    v.einstellungen.quer = k.kosicht == 0 || k.kosicht == 1 ? k.kosicht == 1 : p.quer;
    v.optionen = optionen(k.turopt);
    v.titel = k.konkurrenz;
    return v;
}

KoDaten::Voreinstellung KoDaten::system(int sy_id) {
    const KoSystem s = koSystem(sy_id);
    Voreinstellung v;
    v.einstellungen = KoWerte::vorschau(s.sy_gr);
    v.titel = s.sy_bez;
    return v;
}

// The field stays unset, so the drawing shows blank title lines and position numbers only; the
// options keep their defaults.
KoEingabe KoDaten::ohneFeld(int sy_id, const KoEinstellungen& e, const QString& datum) {
    KoEingabe in;
    in.system = koSystem(sy_id);
    in.einstellungen = e;
    in.datum = datum;
    return in;
}

KoEingabe KoDaten::feld(int al_id, const KoEinstellungen& e, const KoOptionen& o, const QString& datum) {
    const Kopf k = kopf(al_id);
    KoEingabe in;
    in.system = koSystem(k.sy_id);
    in.einstellungen = e;
    in.optionen = o;
    in.turnier = k.turnier;
    in.konkurrenz = k.konkurrenz;
    in.datum = datum;
    KoFeld feld;

    feld.positionen = positionen(m_db, k.syf_id, k.typ);

    Query m =
        m_db.prepare(QStringLiteral("SELECT sp_id, gsp, vsp, spielzeit, sg, sv, s1, s2, s3, s4, s5, s6, s7 "
                                    "FROM sb_ergebnisse WHERE syf_id = :f"));
    m.bind(QStringLiteral(":f"), k.syf_id).exec();
    while (m.next()) {
        KoErgebnis r;
        r.gsp = m.toInt(1);
        r.vsp = m.toInt(2);
        r.spielzeit = m.toString(3).trimmed();
        r.sg = m.toInt(4);
        r.sv = m.toInt(5);
        // The set texts s1 to s7 are columns 6 to 12.
        for (int i = 0; i < 7; ++i)
            r.saetze[static_cast<size_t>(i)] = m.toString(6 + i).trimmed();
        // Results are keyed by match number; the drawing looks up winners and losers there.
        feld.spiele[m.toInt(0)] = r;
    }
    in.feld = std::move(feld);
    return in;
}

} // namespace ralivo
