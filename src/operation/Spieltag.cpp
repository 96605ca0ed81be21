/*
 * Builds a complete test game day in one write scope. It checks the counts, finds a round-robin
 * system, has the Generator create the players, and reserves every key block. It then writes the
 * tournament, hall, tables, registrations, entries, draw and groups, and fills each group's
 * positions in registration order. Every nullopt return happens before tx.commit, so the scope's
 * writes are not committed. The counts in the result are read inside the same scope just before
 * the commit.
 */
#include "operation/Spieltag.h"

#include "centraldata/Generator.h"
#include "core/Prompt.h"
#include "db/BulkInserter.h"
#include "db/Db.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "draw/Ergebnisfeld.h"

#include <stdexcept>
#include <vector>

namespace ralivo {

namespace {

constexpr int kHoechstensTische = 999;
constexpr int kHoechstensGruppen = 9999;
// The cap applies to gruppen times groesse, which is the number of entries; for doubles, twice as
// many registrations are made.
constexpr int kHoechstensEintraege = 20000;

// First of n consecutive keys; nullopt after the ceiling message when they do not fit.
std::optional<int> schluessel(WriteScope& tx, const char* table, const char* column, int decke, int n = 1) {
    // A nullopt from TDM is passed on unchanged.
    const auto erster = TDM(tx).max_ID_table(QString::fromLatin1(table), QString::fromLatin1(column), decke);
    if (!erster)
        return std::nullopt;
    // The n keys occupy erster through erster + n - 1. Example: decke 9999, erster 9995 and n 10
    // give 10004, so the warning is shown and nullopt returned; with n 1 the check is simply
    // erster > decke.
    if (*erster + n - 1 > decke) {
        tx.prompt().warning(QStringLiteral("Max. Anzahl an ID für Tabelle:") + QString::fromLatin1(table) +
                            QStringLiteral(" erreicht!"));
        return std::nullopt;
    }
    return erster;
}

// A generated player's key, club and rating text, carried over into the registration rows.
struct Spieler {
    int sl_id, v_id;
    QString qttr;
};

} // namespace

std::optional<SpieltagErgebnis> Spieltag::erzeugen(const SpieltagAuftrag& a) {
    if (a.tische < 1 || a.tische > kHoechstensTische)
        throw std::invalid_argument("Die Anzahl der Tische muss zwischen 1 und 999 liegen.");
    if (a.groesse < 2 || a.groesse > 16)
        throw std::invalid_argument("Die Gruppengröße muss zwischen 2 und 16 liegen.");
    if (a.gruppen < 1 || a.gruppen > kHoechstensGruppen || a.gruppen * a.groesse > kHoechstensEintraege)
        throw std::invalid_argument("Zu viele oder zu wenige Gruppen.");

    const int eintraege = a.gruppen * a.groesse;
    const int personen = a.doppel ? 2 * eintraege : eintraege;
    // Systems are looked up by even size: a group of 5 uses a size-6 system and a group of 6 uses
    // size 6. The smallest matching sy_id is taken. With no match, MIN gives NULL, which reads as
    // 0.
    const int sy_id =
        m_db.scalar(QStringLiteral("SELECT MIN(sy_id) FROM sy_systeme WHERE sy_typ = 1 AND sy_gr = :g"),
                    {{QStringLiteral(":g"), a.groesse + a.groesse % 2}})
            .toInt();
    if (sy_id == 0)
        throw std::invalid_argument("Für diese Gruppengröße gibt es kein Gruppensystem.");

    // The new players are recognised as those with keys above this value, and the count check
    // after the read rejects any other outcome.
    const int vorher = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(sl_id), 0) FROM spieler")).toInt();
    GeneratorAuftrag g;
    g.gebiete = 1;
    // One club per twelve people, and at least one: 30 people give 2 clubs and 8 give 1.
    g.vereine = std::max(1, personen / 12);
    g.spieler = personen;
    g.seed = a.seed;
    if (!Generator(m_db, m_prompt).erzeugen(g))
        return std::nullopt;

    std::vector<Spieler> spieler;
    {
        Query q = m_db.prepare(
            QStringLiteral("SELECT sl_id, v_id, qttr FROM spieler WHERE sl_id > :s ORDER BY sl_id"));
        q.bind(QStringLiteral(":s"), vorher).exec();
        while (q.next())
            spieler.push_back({q.toInt(0), q.toInt(1), q.toString(2)});
    }
    if (static_cast<int>(spieler.size()) != personen)
        throw std::runtime_error("Die erzeugten Spieler fehlen.");

    SpieltagErgebnis e;
    e.tische = a.tische;
    // Nothing below is committed until tx.commit at the end, so each early return leaves these
    // writes uncommitted.
    WriteScope tx(m_db, m_prompt);
    const auto t_id = TDM(tx).neuerSchluessel(QStringLiteral("turniere"), QStringLiteral("t_id"), 99999);
    const auto kl_id = TDM(tx).neuerSchluessel(QStringLiteral("klassen"), QStringLiteral("kl_id"), 99999);
    const auto kn_id = TDM(tx).neuerSchluessel(QStringLiteral("konkurrenz"), QStringLiteral("kn_id"), 99999);
    const auto ha_id = schluessel(tx, "zd_halle", "ha_id", 999);
    const auto hab_id = schluessel(tx, "zd_hallenaufbau", "hab_id", 999);
    const auto ts_id = schluessel(tx, "zd_tische", "ts_id", 9999, a.tische);
    const auto th_id = schluessel(tx, "tk_turnierhallen", "th_id", 999);
    const auto am_id = schluessel(tx, "anmeldung", "am_id", 99999, personen);
    const auto amk_id = schluessel(tx, "amklasse", "amk_id", 99999, personen);
    // Singles need no pair keys; an engaged 0 lets the combined check pass without reserving any.
    const auto amd_id =
        a.doppel ? schluessel(tx, "amdoppel", "amd_id", 99999, eintraege) : std::optional<int>(0);
    const auto al_id = schluessel(tx, "al_conf", "al_id", 9999);
    const auto syf_id = schluessel(tx, "al_systemfeld", "syf_id", 9999, a.gruppen);
    if (!t_id || !kl_id || !kn_id || !ha_id || !hab_id || !ts_id || !th_id || !am_id || !amk_id || !amd_id ||
        !al_id || !syf_id)
        return std::nullopt;

    // The seed makes the name, for example "Spieltag 7", and the same text also names the hall and
    // the layout.
    const QString bez = QStringLiteral("Spieltag %1").arg(a.seed);
    m_db.exec(QStringLiteral("INSERT INTO turniere (t_id, tur_bez, tn_srz) VALUES (:t, :b, 4)"),
              {{QStringLiteral(":t"), *t_id}, {QStringLiteral(":b"), bez}});
    m_db.exec(QStringLiteral("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (:k, :t, 'Offen')"),
              {{QStringLiteral(":k"), *kl_id}, {QStringLiteral(":t"), *t_id}});
    m_db.exec(QStringLiteral("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (:n, :k, :b, :typ)"),
              {{QStringLiteral(":n"), *kn_id},
               {QStringLiteral(":k"), *kl_id},
               {QStringLiteral(":b"), a.doppel ? QStringLiteral("Doppel") : QStringLiteral("Einzel")},
               {QStringLiteral(":typ"), a.doppel ? 2 : 1}});
    m_db.exec(QStringLiteral("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1) VALUES (:h, 0, :b)"),
              {{QStringLiteral(":h"), *ha_id}, {QStringLiteral(":b"), bez}});
    m_db.exec(QStringLiteral("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (:a, :h, :b)"),
              {{QStringLiteral(":a"), *hab_id}, {QStringLiteral(":h"), *ha_id}, {QStringLiteral(":b"), bez}});
    {
        // Table i + 1 gets key ts_id + i; for example, the 23rd table (i = 22) sits at x 2, y 2.
        BulkInserter ins(m_db, QStringLiteral("zd_tische"),
                         {QStringLiteral("ts_id"), QStringLiteral("hab_id"), QStringLiteral("ti_nr"),
                          QStringLiteral("ti_x"), QStringLiteral("ti_y"), QStringLiteral("ti_sperre"),
                          QStringLiteral("ti_srz")});
        // Rows of ten, as a hall is usually laid out.
        for (int i = 0; i < a.tische; ++i)
            ins.add(*ts_id + i, *hab_id, i + 1, i % 10, i / 10, 0, 0);
        ins.finish();
    }
    m_db.exec(
        QStringLiteral("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (:th, :t, :h)"),
        {{QStringLiteral(":th"), *th_id}, {QStringLiteral(":t"), *t_id}, {QStringLiteral(":h"), *hab_id}});
    {
        BulkInserter an(m_db, QStringLiteral("anmeldung"),
                        {QStringLiteral("am_id"), QStringLiteral("t_id"), QStringLiteral("v_id"),
                         QStringLiteral("sl_id"), QStringLiteral("qttr"), QStringLiteral("anwesend")});
        for (int i = 0; i < personen; ++i)
            an.add(*am_id + i, *t_id, spieler[i].v_id, spieler[i].sl_id, spieler[i].qttr, 1);
        an.finish();
    }
    {
        BulkInserter amk(m_db, QStringLiteral("amklasse"),
                         {QStringLiteral("amk_id"), QStringLiteral("am_id"), QStringLiteral("kn_id"),
                          QStringLiteral("am_id2"), QStringLiteral("amd_id")});
        BulkInserter amd(m_db, QStringLiteral("amdoppel"),
                         {QStringLiteral("amd_id"), QStringLiteral("kn_id"), QStringLiteral("am_id1"),
                          QStringLiteral("am_id2"), QStringLiteral("dqttr")});
        // In doubles, players 2k and 2k+1 form pair k: i = 4 gets partner 5 and pair 2, and i = 5
        // gets partner 4. Each pair's amdoppel row is written once, at the even index, with the
        // two ratings summed; a rating that is not numeric counts as 0.
        for (int i = 0; i < personen; ++i) {
            if (!a.doppel) {
                amk.add(*amk_id + i, *am_id + i, *kn_id, 0, 0);
                continue;
            }
            const int paar = i / 2, partner = i % 2 == 0 ? i + 1 : i - 1;
            amk.add(*amk_id + i, *am_id + i, *kn_id, *am_id + partner, *amd_id + paar);
            if (i % 2 == 0)
                amd.add(*amd_id + paar, *kn_id, *am_id + i, *am_id + i + 1,
                        QString::number(spieler[i].qttr.toInt() + spieler[i + 1].qttr.toInt()));
        }
        amk.finish();
        amd.finish();
    }
    // alanz is the number of entries, and sy_typ 1 marks the draw as round-robin.
    m_db.exec(
        QStringLiteral("INSERT INTO al_conf (al_id, kn_id, al_bez, alanz, sy_typ, al_freigabe, al_betrieb, "
                       "turopt, tiopt, sropt, gse) VALUES (:a, :k, :b, :n, 1, 1, 1, 0, 0, 1, 3)"),
        {{QStringLiteral(":a"), *al_id},
         {QStringLiteral(":k"), *kn_id},
         {QStringLiteral(":b"), QStringLiteral("Gruppen")},
         {QStringLiteral(":n"), eintraege}});

    Ergebnisfeld felder(tx);
    // The positions hold pair keys for doubles and amklasse keys for singles, which is how seite
    // in Spieldaten reads them by competition type.
    const int erster = a.doppel ? *amd_id : *amk_id;
    for (int gr = 0; gr < a.gruppen; ++gr) {
        const int syf = *syf_id + gr;
        m_db.exec(QStringLiteral("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) "
                                 "VALUES (:f, :a, :g, :n, :s, 1)"),
                  {{QStringLiteral(":f"), syf},
                   {QStringLiteral(":a"), *al_id},
                   {QStringLiteral(":g"), gr + 1},
                   {QStringLiteral(":n"), a.groesse},
                   {QStringLiteral(":s"), sy_id}});
        // If either step fails, the method returns without committing.
        if (!positionenAnlegen(m_db, tx.prompt(), syf, 1, a.groesse) ||
            !felder.Ergebnisfeld_anlegen(syf, sy_id))
            return std::nullopt;
        // Group gr, position p gets entry erster + gr * groesse + p - 1; with groesse 4, group
        // index 2 starts at erster + 8.
        for (int p = 1; p <= a.groesse; ++p)
            m_db.exec(
                QStringLiteral("UPDATE al_starterfeld SET amkd_id = :e WHERE syf_id = :f AND posnr = :p"),
                {{QStringLiteral(":e"), erster + gr * a.groesse + p - 1},
                 {QStringLiteral(":f"), syf},
                 {QStringLiteral(":p"), p}});
    }
    e.t_id = *t_id;
    e.al_id = *al_id;
    // The count covers the result rows of all groups in this draw and is read inside the
    // still-open scope.
    e.spiele = m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_ergebnisse e JOIN al_systemfeld f "
                                         "ON f.syf_id = e.syf_id WHERE f.al_id = :a"),
                          {{QStringLiteral(":a"), *al_id}});
    tx.commit();
    return e;
}

} // namespace ralivo
