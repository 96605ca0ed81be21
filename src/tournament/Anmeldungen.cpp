/*
 * Reads and writes tournament registrations: the grid rows, each registration's entries in
 * competitions, the criteria values and the handicap classes. It also builds the edit form, checks
 * input, deletes registrations, toggles presence and searches. Data about the tournament is held
 * in m_aufbau, one Aufbau for the last tournament asked for, which is rebuilt when another t_id
 * comes. The public writers neu, aendern and loeschen first check with m_prompt, where the user
 * may be asked questions. They then open a WriteScope, run the checks again inside it with
 * scope.prompt(), write, and commit only if every step succeeded. New keys come from
 * TDM::max_ID_table, and Schluessel counts on from the key it returns.
 */
#include "tournament/Anmeldungen.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/TDM.h"
#include "db/WriteScope.h"
#include "tournament/Doppel.h"
#include "tournament/KonkurrenzCheck.h"

#include <QSet>
#include <algorithm>
#include <set>

namespace ralivo {

namespace {

// Bind names shared by many statements below.
const QString kAm = QStringLiteral(":am");
const QString kT = QStringLiteral(":t");
const QString kKn = QStringLiteral(":kn");

// The player behind a registration or a form.
struct SpielerInfo {
    QString name;
    QString vorname;
    QString gebdatum;
    QString qttr;
    int ges_id = 0;
    int v_id = 0;
};

// Returns nullopt when no player row exists. The values are read in the order of the SELECT.
std::optional<SpielerInfo> spielerInfo(Db& db, int sl_id) {
    Query q = db.prepare(
        QStringLiteral("SELECT name, vorname, gebdatum, qttr, ges_id, v_id FROM spieler WHERE sl_id = :s"));
    q.bind(QStringLiteral(":s"), sl_id).exec();
    if (!q.next())
        return std::nullopt;
    return SpielerInfo{q.toString(0), q.toString(1), q.toString(2), q.toString(3), q.toInt(4), q.toInt(5)};
}

// An invalid scalar result is taken to mean that no such club exists, which callers use both for
// the name and for checking that the club exists.
std::optional<QString> vereinName(Db& db, int v_id) {
    const QVariant v = db.scalar(QStringLiteral("SELECT verein FROM verein WHERE v_id = :v"),
                                 {{QStringLiteral(":v"), v_id}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

struct AnmeldungKopf {
    int t_id = 0;
    int sl_id = 0;
    int v_id = 0;
    QString stnr;
    QString qttr;
    int anwesend = 0;
    int nachmeld = 0;
};

// Returns nullopt for an unknown registration. Most writers start with this lookup, both to get
// t_id and to reject missing ids.
std::optional<AnmeldungKopf> anmeldungKopf(Db& db, int am_id) {
    Query q = db.prepare(QStringLiteral(
        "SELECT t_id, sl_id, v_id, stnr, qttr, anwesend, nachmeld FROM anmeldung WHERE am_id = :am"));
    q.bind(kAm, am_id).exec();
    if (!q.next())
        return std::nullopt;
    return AnmeldungKopf{q.toInt(0),    q.toInt(1), q.toInt(2), q.toString(3),
                         q.toString(4), q.toInt(5), q.toInt(6)};
}

// Competitions of a tournament in competition order.
struct KonkurrenzInfo {
    int kn_id = 0;
    int kl_id = 0;
    int typ = 0;
    QString kn_bez;
    QString stg;
    QString start;
};

// Competitions are found through their class's t_id and ordered by class, then competition id.
// This "competition order" is also the order into which pruefeGemeinsam sorts the chosen entries.
std::vector<KonkurrenzInfo> konkurrenzenDesTurniers(Db& db, int t_id) {
    std::vector<KonkurrenzInfo> out;
    Query q =
        db.prepare(QStringLiteral("SELECT kn.kn_id, kn.kl_id, kn.typ, kn.kn_bez, kn.stg, kn.startdatetime "
                                  "FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                  "WHERE kl.t_id = :t ORDER BY kn.kl_id, kn.kn_id"));
    q.bind(kT, t_id).exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toInt(1), q.toInt(2), q.toString(3), q.toString(4), q.toString(5)});
    return out;
}

struct KriteriumInfo {
    int stufe = 0;
    QString kr_bez;
};

// Ordered by stufe. Kriterium_holen maps each stufe to a level of the club's region chain.
std::vector<KriteriumInfo> kriterienDesTurniers(Db& db, int t_id) {
    std::vector<KriteriumInfo> out;
    Query q = db.prepare(
        QStringLiteral("SELECT stufe, kr_bez FROM kriterium WHERE t_id = :t ORDER BY stufe, kr_id"));
    q.bind(kT, t_id).exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1)});
    return out;
}

// 1 when the entry (aliases amk, kn) is placed in a draw of its competition.
const QString kAusgelost = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM al_starterfeld sf JOIN al_systemfeld syf ON syf.syf_id = sf.syf_id "
    "JOIN al_conf al ON al.al_id = syf.al_id WHERE al.kn_id = amk.kn_id AND sf.amkd_id > 0 AND "
    "sf.amkd_id = CASE WHEN kn.typ = 2 THEN amk.amd_id ELSE amk.amk_id END) THEN 1 ELSE 0 END");

// Keys of one table within one write: the first from the table, the next ones counted on,
// which is the same while the write holds the table's key lock.
class Schluessel {
  public:
    // decke is passed on as the upper limit for keys given to max_ID_table.
    Schluessel(TDM& tdm, const char* table, const char* column, int decke)
        : m_tdm(tdm), m_table(QLatin1String(table)), m_column(QLatin1String(column)), m_decke(decke) {}
    std::optional<int> naechster() {
        // After the first key, each later one counts on locally. For example, if TDM gives 41, the
        // next calls return 42 and 43 without a query. Once decke is reached, TDM is asked again.
        // If TDM fails, m_letzter stays 0, so the next call asks TDM once more.
        if (m_letzter > 0 && m_letzter < m_decke)
            return ++m_letzter;
        const auto id = m_tdm.max_ID_table(m_table, m_column, m_decke);
        if (id)
            m_letzter = *id;
        return id;
    }

  private:
    TDM& m_tdm;
    QString m_table;
    QString m_column;
    int m_decke;
    int m_letzter = 0;
};

QString spielerText(const QString& vorname, const QString& name) {
    return QStringLiteral("Spieler ") + vorname + QLatin1Char(' ') + name;
}

} // namespace

// The per-tournament cache built by aufbau(). ketten and bedingungen fill lazily as clubs and
// competitions are asked for.
struct Anmeldungen::Aufbau {
    int t_id = 0;
    QString nichtNutzbar;
    std::vector<KonkurrenzInfo> konkurrenzen;
    std::vector<KriteriumInfo> kriterien;
    std::vector<VorgabeKlassenWahl> vorgabeKlassen; // without a registration's choice
    std::map<int, QStringList> ketten;              // club -> region abbreviations, own region first
    std::map<int, std::optional<KonkurrenzBedingung>> bedingungen;
};

// --- the grid ---------------------------------------------------------------------------

std::vector<AnmeldungZeile> Anmeldungen::SQLAnmeldungListe(int t_id, int sort, int kn_id) {
    // Builds the grid. The st subquery gives, per registration, the smallest klstat of its entries
    // and the largest klstat % 10, and h counts its distinct classes; zeilenFarbe uses these
    // values to colour the row. With kn_id > 0, st only counts entries in that competition. sort 2
    // orders by club first, and any other value orders by name.
    const Dialect& d = m_db.dialect();
    const QString nurKn = kn_id > 0 ? QStringLiteral(" AND x.kn_id = :kn1") : QString();
    QString sql =
        QStringLiteral(
            "SELECT am.am_id, am.sl_id, am.stnr, am.anwesend, am.qttr, am.nachmeld, sl.name, sl.vorname, "
            "sl.gebdatum, sl.qttr, g.geschlecht, am.v_id, v.vnr, v.verein, zg.zd_gebiet, "
            "COALESCE(st.minklstat, 0), COALESCE(st.maxaktiv, 0), COALESCE(h.klanz, 0) "
            "FROM anmeldung am "
            "LEFT JOIN spieler sl ON sl.sl_id = am.sl_id "
            "LEFT JOIN gtyp g ON g.ges_id = sl.ges_id "
            "LEFT JOIN verein v ON v.v_id = am.v_id "
            "LEFT JOIN zd_gebiete zg ON zg.zdg_id = am.zdg_id "
            "%1 JOIN (SELECT x.am_id, MIN(k.klstat) AS minklstat, MAX(k.klstat % 10) AS maxaktiv "
            "FROM amklasse x JOIN konkurrenz k ON k.kn_id = x.kn_id JOIN anmeldung a ON a.am_id = x.am_id "
            "WHERE a.t_id = :t1") +
        nurKn +
        QStringLiteral(" GROUP BY x.am_id) st ON st.am_id = am.am_id "
                       "LEFT JOIN (SELECT x.am_id, COUNT(DISTINCT k.kl_id) AS klanz FROM amklasse x "
                       "JOIN konkurrenz k ON k.kn_id = x.kn_id JOIN anmeldung a ON a.am_id = x.am_id "
                       "WHERE a.t_id = :t2 GROUP BY x.am_id) h ON h.am_id = am.am_id "
                       "WHERE am.t_id = :t3");
    // "Nach Klasse": the inner join keeps only the registrations with an entry in the competition.
    sql = sql.arg(kn_id > 0 ? QStringLiteral("INNER") : QStringLiteral("LEFT"));
    // :kn1 is bound only when the SQL contains it.
    Binds b{{QStringLiteral(":t1"), t_id}, {QStringLiteral(":t2"), t_id}, {QStringLiteral(":t3"), t_id}};
    if (kn_id > 0)
        b.emplace_back(QStringLiteral(":kn1"), kn_id);
    const QString name = d.orderByName(QStringLiteral("sl.name")) + QStringLiteral(", ") +
                         d.orderByName(QStringLiteral("sl.vorname"));
    sql += QStringLiteral(" ORDER BY ") +
           (sort == 2 ? d.orderByName(QStringLiteral("v.verein")) + QStringLiteral(", ") : QString()) + name +
           QStringLiteral(", am.am_id");
    Query q = m_db.prepare(sql);
    // The rows are read once, front to back, so forward-only is enough.
    q.raw().setForwardOnly(true); // read once, row by row
    q.bind(b).exec();
    std::vector<AnmeldungZeile> out;
    while (q.next()) {
        AnmeldungZeile z;
        z.am_id = q.toInt(0);
        z.sl_id = q.toInt(1);
        z.stnr = q.toString(2);
        z.anwesend = q.toInt(3);
        z.amqttr = q.toString(4);
        z.nachmeld = q.toInt(5);
        // The "NG" column shows "J" for any late registration, whatever the count.
        z.ng = z.nachmeld > 0 ? QStringLiteral("J") : QStringLiteral(" ");
        z.name = q.toString(6);
        z.vorname = q.toString(7);
        z.gebdatum = q.toString(8);
        z.slqttr = q.toString(9);
        z.geschlecht = q.toString(10);
        z.v_id = q.toInt(11);
        z.vnr = q.toString(12);
        z.verein = q.toString(13);
        z.zd_gebiet = q.toString(14);
        z.minklstat = q.toInt(15);
        z.maxaktiv = q.toInt(16);
        z.klanz = q.toInt(17);
        out.push_back(std::move(z));
    }
    return out;
}

ZeilenFarbe Anmeldungen::zeilenFarbe(int minklstat, int maxaktiv, int anwesend) {
    // The order of the tests matters. For example, minklstat 30 is green even if an entry is
    // active and the player is absent. maxaktiv 1 with anwesend 0 is red, and with anwesend 1 the
    // row is bold. A registration with no entries has minklstat and maxaktiv 0, which gives
    // Normal.
    if (minklstat >= 30)
        return ZeilenFarbe::Gruen;
    if (maxaktiv > 0 && anwesend != 1)
        return ZeilenFarbe::Rot;
    if (maxaktiv > 0)
        return ZeilenFarbe::Fett;
    return ZeilenFarbe::Normal;
}

ZellStil Anmeldungen::zeilenStil(ZeilenFarbe farbe, bool ausgewaehlt) {
    // A selected row gets its own style for each colour. Normal rows return the default style.
    switch (farbe) {
    case ZeilenFarbe::Gruen:
        return ausgewaehlt ? ZellStil{Qt::white, Qt::darkGreen, false} : ZellStil{Qt::darkGreen, {}, false};
    case ZeilenFarbe::Rot:
        return ausgewaehlt ? ZellStil{Qt::white, Qt::red, false} : ZellStil{Qt::red, {}, false};
    case ZeilenFarbe::Fett:
        return ausgewaehlt ? ZellStil{{}, QColor(100, 149, 237), true} : ZellStil{{}, {}, true};
    case ZeilenFarbe::Normal:
        break;
    }
    return {};
}

NgFarbe Anmeldungen::ngFarbe(int nachmeld) {
    // One late registration is yellow, more than one is green, and 0 or negative counts are white.
    if (nachmeld == 1)
        return NgFarbe::Gelb;
    if (nachmeld > 1)
        return NgFarbe::Gruen;
    return NgFarbe::Weiss;
}

ZellStil Anmeldungen::meldungStil(int fstat, int typ, int spalte, bool ausgewaehlt) {
    // An fstat above 0 shows dark green, otherwise blue. Without selection, only singles entries
    // (typ 1) get a light grey background, and only in columns after the first.
    const QColor farbe = fstat > 0 ? QColor(Qt::darkGreen) : QColor(Qt::blue);
    if (ausgewaehlt)
        return {Qt::white, farbe, false};
    return {farbe, typ == 1 && spalte > 0 ? QColor(Qt::lightGray) : QColor(), false};
}

TeilnehmerKnoepfe Anmeldungen::knoepfe(int zeilen, int ausgewaehlt, bool hatMeldungen, bool aktivHeute) {
    TeilnehmerKnoepfe k;
    // With no rows, every button stays off. "Anwesend" follows aktivHeute whatever the selection
    // count. Change and start fee need at most one selected row, so 0 also counts. Delete also
    // needs the registration to have no entries.
    if (zeilen <= 0)
        return k;
    k.anwesend = aktivHeute;
    if (ausgewaehlt <= 1) {
        k.aendern = true;
        k.startgeld = true;
        k.loeschen = !hatMeldungen;
    }
    return k;
}

bool Anmeldungen::aktivHeute(int am_id) {
    // A registration is active today when one of its entries, in its own tournament, has klstat %
    // 10 above 0.
    return m_db.count(QStringLiteral(
                          "SELECT COUNT(*) FROM amklasse amk JOIN konkurrenz kn ON kn.kn_id = amk.kn_id "
                          "JOIN klassen kl ON kl.kl_id = kn.kl_id JOIN anmeldung am ON am.am_id = amk.am_id "
                          "WHERE amk.am_id = :am AND kl.t_id = am.t_id AND kn.klstat % 10 > 0"),
                      {{kAm, am_id}}) > 0;
}

std::vector<MeldungZeile> Anmeldungen::meldungen(int am_id) {
    // The partner columns come only from am_id2 > 0, and the handicap class only from vg_klid > 0.
    // ausgelost compares the draw slot with amd_id for doubles (typ 2) and with amk_id otherwise.
    Query q = m_db.prepare(
        QStringLiteral(
            "SELECT amk.amk_id, amk.kn_id, kn.kl_id, kn.kn_bez, kn.typ, amk.am_id2, sl2.name, sl2.vorname, "
            "v2.verein, amk.amd_id, amk.vg_klid, vk.klasse, amk.fstat, amk.rech_id, ") +
        kAusgelost +
        QStringLiteral(" FROM amklasse amk JOIN konkurrenz kn ON kn.kn_id = amk.kn_id "
                       "LEFT JOIN anmeldung am2 ON am2.am_id = amk.am_id2 AND amk.am_id2 > 0 "
                       "LEFT JOIN spieler sl2 ON sl2.sl_id = am2.sl_id "
                       "LEFT JOIN verein v2 ON v2.v_id = am2.v_id "
                       "LEFT JOIN vg_klasse vk ON vk.vg_klid = amk.vg_klid AND amk.vg_klid > 0 "
                       "WHERE amk.am_id = :am ORDER BY kn.kl_id, kn.kn_id, amk.amk_id"));
    q.bind(kAm, am_id).exec();
    std::vector<MeldungZeile> out;
    while (q.next()) {
        MeldungZeile m;
        m.amk_id = q.toInt(0);
        m.kn_id = q.toInt(1);
        m.kl_id = q.toInt(2);
        m.kn_bez = q.toString(3);
        m.typ = q.toInt(4);
        m.am_id2 = q.toInt(5);
        // partner stays empty when no partner player row was joined. The club is read either way
        // and is then empty as well.
        if (!q.value(6).isNull())
            m.partner = q.toString(6) + QStringLiteral(", ") + q.toString(7);
        m.partnerVerein = q.toString(8);
        m.amd_id = q.toInt(9);
        m.vg_klid = q.toInt(10);
        m.vorgabeKlasse = q.toString(11);
        m.fstat = q.toInt(12);
        m.rech_id = q.toInt(13);
        m.ausgelost = q.toInt(14) != 0;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<KriteriumFeld> Anmeldungen::kriterien(int am_id) {
    // A stored value is matched to the tournament's criterion by stufe, which also supplies its
    // label.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT amr.stufe, kr.kr_bez, amr.kr_wert FROM amkriterium amr JOIN anmeldung am ON am.am_id = "
        "amr.am_id "
        "JOIN kriterium kr ON kr.t_id = am.t_id AND kr.stufe = amr.stufe WHERE amr.am_id = :am "
        "ORDER BY amr.stufe, amr.amr_id"));
    q.bind(kAm, am_id).exec();
    std::vector<KriteriumFeld> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2)});
    return out;
}

std::vector<std::pair<int, QString>> Anmeldungen::einzelKonkurrenzen(int t_id) {
    std::vector<std::pair<int, QString>> out;
    // The loop walks a copy of the cached list, so it does not depend on m_aufbau staying the same
    // object during the loop.
    for (const KonkurrenzInfo& k : std::vector<KonkurrenzInfo>(aufbau(t_id).konkurrenzen))
        if (k.typ == 1)
            out.emplace_back(k.kn_id, k.kn_bez);
    return out;
}

// --- the window -------------------------------------------------------------------------

std::vector<KriteriumFeld> Anmeldungen::Kriterium_holen(int t_id, int v_id) {
    Aufbau& a = aufbau(t_id);
    // The club's region chain is built once per club and cached. It starts at the club's g_id and
    // follows gu_id until 0, a missing row or a region seen before. The gesehen set stops cycles
    // in the parent links.
    if (!a.ketten.count(v_id)) {
        QStringList kette;
        QVariant g = m_db.scalar(QStringLiteral("SELECT g_id FROM verein WHERE v_id = :v"),
                                 {{QStringLiteral(":v"), v_id}});
        QSet<int> gesehen;
        int id = g.isValid() ? g.toInt() : 0;
        while (id != 0 && !gesehen.contains(id)) {
            gesehen.insert(id);
            Query q = m_db.prepare(QStringLiteral("SELECT abkz, gu_id FROM gebiet WHERE g_id = :g"));
            q.bind(QStringLiteral(":g"), id).exec();
            if (!q.next())
                break;
            kette << q.toString(0);
            id = q.toInt(1);
        }
        a.ketten[v_id] = kette;
    }
    const QStringList kette = a.ketten[v_id];
    std::vector<KriteriumFeld> out;
    for (const KriteriumInfo& k : std::vector<KriteriumInfo>(aufbau(t_id).kriterien)) {
        QString wert;
        if (!kette.isEmpty())
            wert = k.stufe >= 1 && k.stufe <= kette.size() ? kette[kette.size() - k.stufe] : kette.first();
        out.push_back({k.stufe, k.kr_bez, wert});
    }
    return out;
}

std::vector<KonkurrenzWahl> Anmeldungen::konkurrenzWahl(int t_id, int am_id) {
    struct Meldung {
        int rech_id;
        bool ausgelost;
    };
    // With am_id 0 no entries are loaded, so every competition starts unchosen and changeable.
    std::map<int, Meldung> gemeldet;
    if (am_id > 0)
        for (const MeldungZeile& m : meldungen(am_id))
            gemeldet[m.kn_id] = {m.rech_id, m.ausgelost};
    std::vector<KonkurrenzWahl> out;
    for (const KonkurrenzInfo& k : std::vector<KonkurrenzInfo>(aufbau(t_id).konkurrenzen)) {
        KonkurrenzWahl w{k.kn_id, k.kl_id,
                         k.typ,   k.kn_bez + QStringLiteral(" [") + k.stg + QStringLiteral("] ") + k.start,
                         false,   true};
        if (const auto it = gemeldet.find(k.kn_id); it != gemeldet.end()) {
            w.gewaehlt = true;
            // A paid entry (rech_id > 0) or one already placed in a draw is shown as chosen but
            // locked, so the form cannot remove it.
            if (it->second.rech_id > 0) {
                w.text += QStringLiteral(" - STG bezahlt");
                w.aenderbar = false;
            }
            if (it->second.ausgelost)
                w.aenderbar = false;
        }
        out.push_back(std::move(w));
    }
    return out;
}

Anmeldungen::Aufbau& Anmeldungen::aufbau(int t_id) {
    // Cache hit by t_id. Even when the tournament cannot be used, its lists are still loaded.
    // nichtNutzbar holds the message that callers show instead of opening a form.
    if (m_aufbau && m_aufbau->t_id == t_id)
        return *m_aufbau;
    auto a = std::make_shared<Aufbau>();
    a->t_id = t_id;
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM turniere WHERE t_id = :t"), {{kT, t_id}}) == 0) {
        a->nichtNutzbar = QStringLiteral("Turnier nicht vorhanden: ") + QString::number(t_id);
    } else {
        const Binds b{{kT, t_id}};
        // Registering needs at least one criterion, one hall and one competition. The first
        // missing one sets the message.
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM kriterium WHERE t_id = :t"), b) == 0 ||
            m_db.count(QStringLiteral("SELECT COUNT(*) FROM tk_turnierhallen WHERE t_id = :t"), b) == 0 ||
            m_db.count(
                QStringLiteral("SELECT COUNT(*) FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id "
                               "WHERE kl.t_id = :t"),
                b) == 0)
            a->nichtNutzbar = QStringLiteral("Anmeldung nicht möglich: Das Turnier braucht mindestens ein "
                                             "Kriterium, eine Sporthalle und eine Konkurrenz!");
    }
    a->konkurrenzen = konkurrenzenDesTurniers(m_db, t_id);
    a->kriterien = kriterienDesTurniers(m_db, t_id);
    {
        Query q = m_db.prepare(QStringLiteral(
            "SELECT kl_id, kl_bez, vg_id FROM klassen WHERE t_id = :t AND vg_id > 0 ORDER BY kl_id"));
        q.bind(kT, t_id).exec();
        std::vector<int> vg;
        // Only the first four classes with a handicap system are kept, in kl_id order. vg[i] keeps
        // each class's vg_id at the same index, for the stufen query below.
        while (q.next() && a->vorgabeKlassen.size() < 4) {
            a->vorgabeKlassen.push_back({q.toInt(0), q.toString(1), {}, 0});
            vg.push_back(q.toInt(2));
        }
        for (size_t i = 0; i < a->vorgabeKlassen.size(); ++i) {
            Query s = m_db.prepare(QStringLiteral(
                "SELECT vg_klid, klasse FROM vg_klasse WHERE vg_id = :vg ORDER BY stufe, vg_klid"));
            s.bind(QStringLiteral(":vg"), vg[i]).exec();
            while (s.next())
                a->vorgabeKlassen[i].stufen.emplace_back(s.toInt(0), s.toString(1));
        }
    }
    // The cache is replaced only after it has been fully built.
    m_aufbau = std::move(a);
    return *m_aufbau;
}

std::vector<VorgabeKlassenWahl> Anmeldungen::vorgabeKlassen(int t_id, int am_id) {
    std::vector<VorgabeKlassenWahl> out = aufbau(t_id).vorgabeKlassen;
    // For each handicap class, the registration's choice is taken from its first entry in that
    // class, lowest kn_id and then amk_id. The choice is 0 when the registration has no entry
    // there.
    if (am_id > 0)
        for (VorgabeKlassenWahl& v : out) {
            const QVariant x = m_db.scalar(
                QStringLiteral(
                    "SELECT amk.vg_klid FROM amklasse amk JOIN konkurrenz kn ON kn.kn_id = amk.kn_id "
                    "WHERE amk.am_id = :am AND kn.kl_id = :kl ORDER BY kn.kn_id, amk.amk_id LIMIT 1"),
                {{kAm, am_id}, {QStringLiteral(":kl"), v.kl_id}});
            v.vg_klid = x.isValid() ? x.toInt() : 0;
        }
    return out;
}

std::optional<AnmeldungFormular> Anmeldungen::formularNeu(int t_id, int sl_id, int v_id) {
    // The form is refused for a tournament that cannot be used or a player that does not exist.
    // The club is the given one, or else the player's own, and vereinWaehlen derives the criteria
    // from it.
    if (const QString nein = nichtNutzbar(t_id); !nein.isEmpty()) {
        m_prompt.warning(nein);
        return std::nullopt;
    }
    const auto s = spielerInfo(m_db, sl_id);
    if (!s) {
        m_prompt.warning(QStringLiteral("Spieler nicht vorhanden: ") + QString::number(sl_id));
        return std::nullopt;
    }
    AnmeldungFormular f;
    f.t_id = t_id;
    f.name = s->name;
    f.vorname = s->vorname;
    f.gebdatum = s->gebdatum;
    f.ges_id = s->ges_id;
    f.eingabe.sl_id = sl_id;
    f.eingabe.qttr = s->qttr;
    f.konkurrenzen = konkurrenzWahl(t_id, 0);
    f.vorgabeKlassen = vorgabeKlassen(t_id, 0);
    vereinWaehlen(f, v_id > 0 ? v_id : s->v_id);
    return f;
}

std::optional<AnmeldungFormular> Anmeldungen::FormShow(int am_id) {
    const auto a = anmeldungKopf(m_db, am_id);
    if (!a) {
        m_prompt.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return std::nullopt;
    }
    AnmeldungFormular f;
    f.am_id = am_id;
    f.t_id = a->t_id;
    const auto s = spielerInfo(m_db, a->sl_id);
    // A registration whose player row is gone still opens, with the name fields left empty.
    if (s) {
        f.name = s->name;
        f.vorname = s->vorname;
        f.gebdatum = s->gebdatum;
        f.ges_id = s->ges_id;
    }
    AnmeldungEingabe& e = f.eingabe;
    e.sl_id = a->sl_id;
    e.v_id = a->v_id;
    f.verein = vereinName(m_db, a->v_id).value_or(QString());
    e.stnr = a->stnr;
    // The && binds tighter than ?:, so the player's Q-TTR is used only when the stored one is
    // blank and the player exists. For example, stored "  " and player "1520" give "1520".
    e.qttr = a->qttr.trimmed().isEmpty() && s ? s->qttr : a->qttr;
    e.anwesend = a->anwesend == 1;
    e.nachmeldung = a->nachmeld > 0;
    f.konkurrenzen = konkurrenzWahl(a->t_id, am_id);
    for (const KonkurrenzWahl& w : f.konkurrenzen)
        if (w.gewaehlt)
            e.konkurrenzen.push_back(w.kn_id);
    std::map<int, QString> gespeichert;
    for (const KriteriumFeld& k : kriterien(am_id))
        gespeichert[k.stufe] = k.wert;
    // Every criterion of the tournament appears, with its stored value or empty, so the form
    // always has one field per stufe.
    for (const KriteriumInfo& k : std::vector<KriteriumInfo>(aufbau(a->t_id).kriterien)) {
        const QString wert = gespeichert.count(k.stufe) ? gespeichert[k.stufe] : QString();
        f.kriterien.push_back({k.stufe, k.kr_bez, wert});
        e.kriterien[k.stufe] = wert;
    }
    f.vorgabeKlassen = vorgabeKlassen(a->t_id, am_id);
    for (const VorgabeKlassenWahl& v : f.vorgabeKlassen)
        e.vorgabe[v.kl_id] = v.vg_klid;
    return f;
}

void Anmeldungen::vereinWaehlen(AnmeldungFormular& f, int v_id) {
    // Choosing a club replaces all criteria values with those derived from that club, and values
    // typed before are dropped.
    f.eingabe.v_id = v_id;
    f.verein = vereinName(m_db, v_id).value_or(QString());
    f.kriterien = Kriterium_holen(f.t_id, v_id);
    f.eingabe.kriterien.clear();
    for (const KriteriumFeld& k : f.kriterien)
        f.eingabe.kriterien[k.stufe] = k.wert;
}

bool Anmeldungen::andererSpieler(AnmeldungFormular& f, int sl_id) {
    const auto neu = spielerInfo(m_db, sl_id);
    if (!neu) {
        m_prompt.warning(QStringLiteral("Spieler nicht vorhanden: ") + QString::number(sl_id));
        return false;
    }
    const QString neuerVerein = vereinName(m_db, neu->v_id).value_or(QString());
    // The literal is used as line breaks inside the question text.
    const QString lf = QStringLiteral("\n\r\n\r");
    if (!m_prompt.yesNo(QStringLiteral("Soll vorhandener Spieler ") + lf + f.name + QLatin1Char(',') +
                        f.vorname + QStringLiteral(" [") + f.verein + QStringLiteral("] ") + lf +
                        QStringLiteral("in Anmeldung durch Spieler ") + lf + neu->name + QLatin1Char(',') +
                        neu->vorname + QStringLiteral(" [") + neuerVerein + QStringLiteral("] ") + lf +
                        QStringLiteral("ersetzt werden?")))
        return false;
    f.eingabe.sl_id = sl_id;
    f.name = neu->name;
    f.vorname = neu->vorname;
    f.gebdatum = neu->gebdatum;
    f.ges_id = neu->ges_id;
    // The criteria are recomputed only when the new player's club differs from the one in the
    // form. This keeps a club chosen by hand when the club stays the same.
    if (neu->v_id != f.eingabe.v_id)
        vereinWaehlen(f, neu->v_id);
    return true;
}

QString Anmeldungen::zuLang(const QString& feld, const QString& text, int n) {
    // Length counts QString units. Within the limit, the result is an empty string, which callers
    // treat as "no error".
    if (text.size() <= n)
        return {};
    return QStringLiteral("Die Eingabe im Feld ") + feld + QStringLiteral(" ist zu lang (höchstens ") +
           QString::number(n) + QStringLiteral(" Zeichen).");
}

QString Anmeldungen::nichtNutzbar(int t_id) {
    return aufbau(t_id).nichtNutzbar;
}

bool Anmeldungen::pruefeGemeinsam(int t_id, int am_id, AnmeldungEingabe& e, Prompt& p) {
    // The checks shared by form and write. e is trimmed and normalised in place, and the first
    // failure is warned about through p, returning false. Taking p as a parameter lets schreibeNeu
    // and schreibeAendern run the same checks inside the write, through scope.prompt().
    auto nein = [&p](const QString& text) {
        p.warning(text);
        return false;
    };
    e.stnr = e.stnr.trimmed();
    e.qttr = e.qttr.trimmed();
    for (auto& [stufe, wert] : e.kriterien)
        wert = wert.trimmed();
    if (const QString t = nichtNutzbar(t_id); !t.isEmpty())
        return nein(t);
    if (const QString t = zuLang(QStringLiteral("Startnr."), e.stnr, 5); !t.isEmpty())
        return nein(t);
    if (const QString t = zuLang(QStringLiteral("Q-TTR"), e.qttr, 10); !t.isEmpty())
        return nein(t);
    for (const auto& [stufe, wert] : e.kriterien)
        if (const QString t = zuLang(QStringLiteral("Kennzeichen"), wert, 20); !t.isEmpty())
            return nein(t);
    // pruefeZahl gets p and handles its own message. This function only returns false.
    if (!Utils::pruefeZahl(e.qttr, QStringLiteral("Q-TTR"), p))
        return false;
    const auto s = spielerInfo(m_db, e.sl_id);
    if (!s)
        return nein(QStringLiteral("Spieler nicht vorhanden: ") + QString::number(e.sl_id));
    if (!vereinName(m_db, e.v_id))
        return nein(QStringLiteral("Verein nicht vorhanden: ") + QString::number(e.v_id));
    const std::vector<KonkurrenzInfo> alle = std::vector<KonkurrenzInfo>(aufbau(t_id).konkurrenzen);
    std::vector<int> gewaehlt;
    for (int kn : e.konkurrenzen) {
        if (std::none_of(alle.begin(), alle.end(), [kn](const KonkurrenzInfo& k) { return k.kn_id == kn; }))
            return nein(QStringLiteral("Konkurrenz ") + QString::number(kn) +
                        QStringLiteral(" gehört nicht zum Turnier ") + QString::number(t_id));
    }
    // Competition order, each once.
    for (const KonkurrenzInfo& k : alle)
        if (std::find(e.konkurrenzen.begin(), e.konkurrenzen.end(), k.kn_id) != e.konkurrenzen.end())
            gewaehlt.push_back(k.kn_id);
    e.konkurrenzen = gewaehlt;
    const std::vector<KriteriumInfo> stufen = std::vector<KriteriumInfo>(aufbau(t_id).kriterien);
    for (const auto& [stufe, wert] : e.kriterien)
        if (std::none_of(stufen.begin(), stufen.end(),
                         [s = stufe](const KriteriumInfo& k) { return k.stufe == s; }))
            return nein(QStringLiteral("Kein Kriterium der Stufe ") + QString::number(stufe) +
                        QStringLiteral(" im Turnier!"));
    // The cached handicap classes, without any registration's choice. A stufe of 0 is allowed and
    // means "none chosen".
    const std::vector<VorgabeKlassenWahl> vk = vorgabeKlassen(t_id, 0);
    for (const auto& [kl, stufe] : e.vorgabe) {
        const auto it = std::find_if(vk.begin(), vk.end(),
                                     [k = kl](const VorgabeKlassenWahl& v) { return v.kl_id == k; });
        if (it == vk.end())
            return nein(QStringLiteral("Keine Vorgabeklasse des Turniers: ") + QString::number(kl));
        if (stufe != 0 && std::none_of(it->stufen.begin(), it->stufen.end(),
                                       [st = stufe](const auto& x) { return x.first == st; }))
            return nein(QStringLiteral("Keine Vorgabeklasse des Turniers: ") + QString::number(stufe));
    }
    // am_id <> :am leaves out the registration being edited. For a new one am_id is 0, so every
    // existing registration of the player counts.
    const QVariant schon = m_db.scalar(
        QStringLiteral("SELECT am_id FROM anmeldung WHERE t_id = :t AND sl_id = :s AND am_id <> :am LIMIT 1"),
        {{kT, t_id}, {QStringLiteral(":s"), e.sl_id}, {kAm, am_id}});
    if (schon.isValid())
        return nein(spielerText(s->vorname, s->name) +
                    QStringLiteral(" ist bereits für dieses Turnier angemeldet!"));
    // Entries stored in the database but missing from the input will be deleted by
    // schreibeAendern, so each of them must pass meldungEntfernbar first.
    if (am_id > 0)
        for (const MeldungZeile& m : meldungen(am_id))
            if (std::find(e.konkurrenzen.begin(), e.konkurrenzen.end(), m.kn_id) == e.konkurrenzen.end() &&
                !meldungEntfernbar(am_id, m.kn_id, p))
                return false;
    return true;
}

bool Anmeldungen::meldungEntfernbar(int am_id, int kn_id, Prompt& p) {
    // The paid check comes before the drawn check. If the registration has no entry in kn_id,
    // there is nothing to block, so the result is true.
    for (const MeldungZeile& m : meldungen(am_id)) {
        if (m.kn_id != kn_id)
            continue;
        if (m.rech_id > 0) {
            p.warning(QStringLiteral("Konkurrenz ") + m.kn_bez +
                      QStringLiteral(" - STG bezahlt: Die Meldung kann nicht entfernt werden!"));
            return false;
        }
        if (m.ausgelost) {
            p.warning(QStringLiteral("Konkurrenz ") + m.kn_bez +
                      QStringLiteral(" ist bereits ausgelost: Die Meldung kann nicht entfernt werden!"));
            return false;
        }
    }
    return true;
}

void Anmeldungen::meldungEntfernen(int am_id, int kn_id) {
    // The pair ids are collected before anything is deleted. For each pair, every amklasse row of
    // it, the partner's included, loses its partner and pair, and then the pair row goes. Only
    // after that are this registration's entries in kn_id deleted.
    const Binds b{{kAm, am_id}, {kKn, kn_id}};
    Query q = m_db.prepare(
        QStringLiteral("SELECT amd_id FROM amklasse WHERE am_id = :am AND kn_id = :kn AND amd_id > 0"));
    q.bind(b).exec();
    std::vector<int> paare;
    while (q.next())
        paare.push_back(q.toInt(0));
    for (int amd : paare) {
        const Binds p{{QStringLiteral(":amd"), amd}};
        m_db.exec(QStringLiteral("UPDATE amklasse SET am_id2 = 0, amd_id = 0 WHERE amd_id = :amd"), p);
        m_db.exec(QStringLiteral("DELETE FROM amdoppel WHERE amd_id = :amd"), p);
    }
    // A partner whose pair lost him keeps pointing at nobody.
    m_db.exec(QStringLiteral("DELETE FROM amklasse WHERE am_id = :am AND kn_id = :kn"), b);
}

bool Anmeldungen::pruefeBedingungen(int t_id, const AnmeldungEingabe& e) {
    // Without the player the conditions cannot be checked. The result is false with no message.
    const auto s = spielerInfo(m_db, e.sl_id);
    if (!s)
        return false;
    QStringList fehler;
    Aufbau& a = aufbau(t_id);
    for (int kn : e.konkurrenzen) {
        // The result of konkurrenzBedingung is cached per competition, and nullopt, meaning no
        // condition, is cached as well and skipped.
        if (!a.bedingungen.count(kn))
            a.bedingungen[kn] = konkurrenzBedingung(m_db, kn);
        if (!a.bedingungen[kn])
            continue;
        // ges_id + 1 is passed as it stands. The check's messages are shown one by one, and the
        // texts of failed checks are collected for the question below.
        const CheckErgebnis c = Konkurrenz_Check(*a.bedingungen[kn], s->ges_id + 1, e.qttr, s->gebdatum);
        for (const QString& m : c.meldungen)
            m_prompt.warning(m);
        if (!c.ok())
            fehler << c.text;
    }
    if (fehler.isEmpty())
        return true;
    const QString crlf = QStringLiteral("\r\n");
    // Failed conditions do not block on their own: the user may still accept the player in those
    // competitions.
    return m_prompt.yesNo(QStringLiteral("Soll Spieler ") + s->vorname + QLatin1Char(' ') + s->name +
                          QStringLiteral(" in folgenden Konkurrenzen ") + crlf + fehler.join(crlf) + crlf +
                          crlf + QStringLiteral("wirklich aufgenommen werden ?"));
}

bool Anmeldungen::pruefeNeu(int t_id, AnmeldungEingabe& e) {
    // The conditions are checked only after the shared checks pass, because pruefeGemeinsam first
    // normalises e.
    return pruefeGemeinsam(t_id, 0, e, m_prompt) && pruefeBedingungen(t_id, e);
}

bool Anmeldungen::pruefeAendern(int am_id, AnmeldungEingabe& e) {
    const auto a = anmeldungKopf(m_db, am_id);
    if (!a) {
        m_prompt.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return false;
    }
    return pruefeGemeinsam(a->t_id, am_id, e, m_prompt) && pruefeBedingungen(a->t_id, e);
}

void Anmeldungen::kriterienSchreiben(WriteScope& s, int t_id, int am_id, const AnmeldungEingabe& e, bool neu,
                                     bool& ok) {
    TDM tdm(s);
    Schluessel amr(tdm, "amkriterium", "amr_id", kDecke);
    QStringList werte;
    for (const KriteriumInfo& k : std::vector<KriteriumInfo>(aufbau(t_id).kriterien)) {
        const auto it = e.kriterien.find(k.stufe);
        const QString wert = it != e.kriterien.end() ? it->second : QString();
        werte << wert;
        const Binds b{{kAm, am_id}, {QStringLiteral(":st"), k.stufe}, {QStringLiteral(":w"), wert}};
        if (!neu) {
            Query q = m_db.prepare(
                QStringLiteral("UPDATE amkriterium SET kr_wert = :w WHERE am_id = :am AND stufe = :st"));
            q.bind(b).exec();
            // An update that finds no row means the criterion has no stored row yet, so the code
            // falls through to inserting one.
            if (q.numRowsAffected() > 0)
                continue;
        }
        const auto id = amr.naechster();
        if (!id) {
            ok = false;
            return;
        }
        Binds bi = b;
        bi.emplace_back(QStringLiteral(":id"), *id);
        m_db.exec(QStringLiteral(
                      "INSERT INTO amkriterium (amr_id, am_id, stufe, kr_wert) VALUES (:id, :am, :st, :w)"),
                  bi);
    }
    // For example, the values "A", "B" and "" give "A-B-". The text is built in stufe order, which
    // keeps it the same for the same values.
    const QString schluessel = werte.join(QLatin1Char('-'));
    // Looked up under the key lock, so two workstations never add the same text twice.
    m_db.dialect().lockTableForKeys(m_db, QStringLiteral("zd_gebiete"));
    // If the text was stored more than once, the lowest zdg_id is used.
    QVariant zdg =
        m_db.scalar(QStringLiteral("SELECT zdg_id FROM zd_gebiete WHERE zd_gebiet = :g ORDER BY zdg_id"),
                    {{QStringLiteral(":g"), schluessel}});
    if (!zdg.isValid()) {
        const auto id =
            tdm.max_ID_table(QStringLiteral("zd_gebiete"), QStringLiteral("zdg_id"), kGebietDecke);
        if (!id) {
            ok = false;
            return;
        }
        m_db.exec(QStringLiteral("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (:id, :g)"),
                  {{QStringLiteral(":id"), *id}, {QStringLiteral(":g"), schluessel}});
        zdg = *id;
    }
    m_db.exec(QStringLiteral("UPDATE anmeldung SET zdg_id = :z WHERE am_id = :am"),
              {{QStringLiteral(":z"), zdg.toInt()}, {kAm, am_id}});
}

void Anmeldungen::vorgabeSchreiben(int t_id, int am_id, const AnmeldungEingabe& e) {
    // Sets the chosen class on every entry of the registration in each handicap class. A class
    // missing from e.vorgabe is reset to 0. The entries must be written first, or there is nothing
    // to update.
    for (const VorgabeKlassenWahl& v : vorgabeKlassen(t_id, 0)) {
        const auto it = e.vorgabe.find(v.kl_id);
        m_db.exec(QStringLiteral("UPDATE amklasse SET vg_klid = :vg WHERE am_id = :am AND kn_id IN "
                                 "(SELECT kn_id FROM konkurrenz WHERE kl_id = :kl)"),
                  {{QStringLiteral(":vg"), it != e.vorgabe.end() ? it->second : 0},
                   {kAm, am_id},
                   {QStringLiteral(":kl"), v.kl_id}});
    }
}

std::optional<int> Anmeldungen::schreibeNeu(WriteScope& scope, int t_id, const AnmeldungEingabe& eingabe) {
    TDM tdm(scope);
    // The key first: it serialises registrations, so the duplicate check below sees the others.
    const auto am_id = tdm.max_ID_table(QStringLiteral("anmeldung"), QStringLiteral("am_id"), kDecke);
    if (!am_id)
        return std::nullopt;
    // A copy, because pruefeGemeinsam trims and reorders its input.
    AnmeldungEingabe e = eingabe;
    // The same checks run again inside the write, where the duplicate-player test sees
    // registrations other workstations committed in the meantime.
    if (!pruefeGemeinsam(t_id, 0, e, scope.prompt()))
        return std::nullopt;
    m_db.exec(
        QStringLiteral("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, anwesend, nachmeld, stnr, qttr) "
                       "VALUES (:am, :t, :v, :s, :an, :nm, :stnr, :q)"),
        {{kAm, *am_id},
         {kT, t_id},
         {QStringLiteral(":v"), e.v_id},
         {QStringLiteral(":s"), e.sl_id},
         {QStringLiteral(":an"), e.anwesend ? 1 : 0},
         {QStringLiteral(":nm"), e.nachmeldung ? 1 : 0},
         {QStringLiteral(":stnr"), e.stnr},
         {QStringLiteral(":q"), e.qttr}});
    // Entries are written in the normalised competition order, each with the next amklasse key.
    Schluessel schluessel(tdm, "amklasse", "amk_id", kDecke);
    for (int kn : e.konkurrenzen) {
        const auto amk = schluessel.naechster();
        if (!amk)
            return std::nullopt;
        m_db.exec(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:id, :am, :kn)"),
                  {{QStringLiteral(":id"), *amk}, {kAm, *am_id}, {kKn, kn}});
    }
    bool ok = true;
    kriterienSchreiben(scope, t_id, *am_id, e, true, ok);
    if (!ok)
        return std::nullopt;
    // Runs after the entries exist, because it updates their rows.
    vorgabeSchreiben(t_id, *am_id, e);
    return am_id;
}

bool Anmeldungen::schreibeAendern(WriteScope& scope, int am_id, const AnmeldungEingabe& eingabe) {
    const auto a = anmeldungKopf(m_db, am_id);
    if (!a) {
        scope.prompt().warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return false;
    }
    AnmeldungEingabe e = eingabe;
    if (!pruefeGemeinsam(a->t_id, am_id, e, scope.prompt()))
        return false;
    // The late fee is charged nachmeld times: a checked box keeps the count.
    const int nachmeld = !e.nachmeldung ? 0 : (a->nachmeld > 0 ? a->nachmeld : 1);
    m_db.exec(QStringLiteral("UPDATE anmeldung SET sl_id = :s, v_id = :v, anwesend = :an, nachmeld = :nm, "
                             "stnr = :stnr, qttr = :q WHERE am_id = :am"),
              {{QStringLiteral(":s"), e.sl_id},
               {QStringLiteral(":v"), e.v_id},
               {QStringLiteral(":an"), e.anwesend ? 1 : 0},
               {QStringLiteral(":nm"), nachmeld},
               {QStringLiteral(":stnr"), e.stnr},
               {QStringLiteral(":q"), e.qttr},
               {kAm, am_id}});
    // The stored entries are compared with the chosen ones, in competition order. New choices get
    // a row with a new key. Dropped ones go through meldungEntfernen, which pruefeGemeinsam has
    // already cleared.
    std::set<int> vorhanden;
    for (const MeldungZeile& m : meldungen(am_id))
        vorhanden.insert(m.kn_id);
    TDM tdm(scope);
    Schluessel schluessel(tdm, "amklasse", "amk_id", kDecke);
    for (const KonkurrenzInfo& k : std::vector<KonkurrenzInfo>(aufbau(a->t_id).konkurrenzen)) {
        const bool gewaehlt =
            std::find(e.konkurrenzen.begin(), e.konkurrenzen.end(), k.kn_id) != e.konkurrenzen.end();
        if (gewaehlt && !vorhanden.count(k.kn_id)) {
            const auto amk = schluessel.naechster();
            if (!amk)
                return false;
            m_db.exec(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:id, :am, :kn)"),
                      {{QStringLiteral(":id"), *amk}, {kAm, am_id}, {kKn, k.kn_id}});
        } else if (!gewaehlt && vorhanden.count(k.kn_id)) {
            meldungEntfernen(am_id, k.kn_id);
        }
    }
    bool ok = true;
    kriterienSchreiben(scope, a->t_id, am_id, e, false, ok);
    if (!ok)
        return false;
    vorgabeSchreiben(a->t_id, am_id, e);
    // Q-TTR may have changed, so the pair values of doubles containing this registration are
    // recomputed.
    paarWerteNeu(m_db, am_id);
    return true;
}

std::optional<int> Anmeldungen::neu(int t_id, const AnmeldungEingabe& eingabe) {
    // The check runs outside the write with m_prompt, where condition questions may be asked. The
    // write is opened only after it passes, and it commits only when a key came back.
    AnmeldungEingabe e = eingabe;
    if (!pruefeNeu(t_id, e))
        return std::nullopt;
    WriteScope scope(m_db, m_prompt);
    const auto id = schreibeNeu(scope, t_id, e);
    if (id)
        scope.commit();
    return id;
}

bool Anmeldungen::aendern(int am_id, const AnmeldungEingabe& eingabe) {
    AnmeldungEingabe e = eingabe;
    if (!pruefeAendern(am_id, e))
        return false;
    WriteScope scope(m_db, m_prompt);
    if (!schreibeAendern(scope, am_id, e))
        return false;
    scope.commit();
    return true;
}

// --- delete, presence, club ---------------------------------------------------------------

bool Anmeldungen::pruefeLoeschen(int am_id, bool mitMeldungen) {
    // Deletion is checked in this order: the registration exists, it has no entries unless
    // mitMeldungen, every entry is removable, and the user confirms. A missing player row only
    // leaves the name in the messages empty.
    const auto a = anmeldungKopf(m_db, am_id);
    if (!a) {
        m_prompt.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return false;
    }
    const auto s = spielerInfo(m_db, a->sl_id).value_or(SpielerInfo{});
    const std::vector<MeldungZeile> m = meldungen(am_id);
    if (!mitMeldungen && !m.empty()) {
        m_prompt.warning(
            spielerText(s.vorname, s.name) +
            QStringLiteral(" hat noch Meldungen in Konkurrenzen und kann nicht gelöscht werden!"));
        return false;
    }
    for (const MeldungZeile& z : m)
        if (!meldungEntfernbar(am_id, z.kn_id, m_prompt))
            return false;
    return m_prompt.confirm(QStringLiteral("Soll Spieler ") + s.vorname + QLatin1Char(' ') + s.name +
                            QStringLiteral(" wirklich gelöscht werden ?"));
}

bool Anmeldungen::schreibeLoeschen(WriteScope& scope, int am_id, bool mitMeldungen) {
    // The delete repeats its checks inside the write. It then removes entries, including their
    // pairs, before criteria and the registration row.
    Prompt& p = scope.prompt();
    const auto a = anmeldungKopf(m_db, am_id);
    if (!a) {
        p.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am_id));
        return false;
    }
    const std::vector<MeldungZeile> m = meldungen(am_id);
    if (!m.empty()) {
        if (!mitMeldungen) {
            const auto s = spielerInfo(m_db, a->sl_id).value_or(SpielerInfo{});
            p.warning(spielerText(s.vorname, s.name) +
                      QStringLiteral(" hat noch Meldungen in Konkurrenzen und kann nicht gelöscht werden!"));
            return false;
        }
        for (const MeldungZeile& z : m)
            if (!meldungEntfernbar(am_id, z.kn_id, p))
                return false;
        for (const MeldungZeile& z : m)
            meldungEntfernen(am_id, z.kn_id);
    }
    m_db.exec(QStringLiteral("DELETE FROM amkriterium WHERE am_id = :am"), {{kAm, am_id}});
    m_db.exec(QStringLiteral("DELETE FROM anmeldung WHERE am_id = :am"), {{kAm, am_id}});
    return true;
}

bool Anmeldungen::loeschen(int am_id) {
    // The public delete never takes entries along: a registration with entries is refused.
    if (!pruefeLoeschen(am_id, false))
        return false;
    WriteScope scope(m_db, m_prompt);
    if (!schreibeLoeschen(scope, am_id, false))
        return false;
    scope.commit();
    return true;
}

std::optional<std::vector<int>> Anmeldungen::anwesendUmschalten(const std::vector<int>& am_ids) {
    // Every id is checked before any change: it must exist and be active today. This runs once
    // with m_prompt and again inside the write.
    auto pruefen = [this, &am_ids](Prompt& p) {
        for (int am : am_ids) {
            const auto a = anmeldungKopf(m_db, am);
            if (!a) {
                p.warning(QStringLiteral("Anmeldung nicht vorhanden: ") + QString::number(am));
                return false;
            }
            if (!aktivHeute(am)) {
                const auto s = spielerInfo(m_db, a->sl_id).value_or(SpielerInfo{});
                p.warning(spielerText(s.vorname, s.name) +
                          QStringLiteral(" hat heute keine Konkurrenz: An-/Abwesend ist nicht möglich!"));
                return false;
            }
        }
        return true;
    };
    if (!pruefen(m_prompt))
        return std::nullopt;
    WriteScope scope(m_db, m_prompt);
    if (!pruefen(scope.prompt()))
        return std::nullopt;
    std::vector<int> neu;
    for (int am : am_ids) {
        // The registration is read fresh each time, so 0 becomes 1 and any other value becomes 0.
        // An id given twice is toggled twice and ends as it started, but the result lists both
        // values. The dereference relies on the check just made inside the scope.
        const int wert = anmeldungKopf(m_db, am)->anwesend == 0 ? 1 : 0;
        m_db.exec(QStringLiteral("UPDATE anmeldung SET anwesend = :w WHERE am_id = :am"),
                  {{QStringLiteral(":w"), wert}, {kAm, am}});
        // The new values are returned in the order of am_ids, so the caller can update its rows.
        neu.push_back(wert);
    }
    scope.commit();
    return neu;
}

std::optional<int> Anmeldungen::anwesendZuruecksetzen(int t_id) {
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM turniere WHERE t_id = :t"), {{kT, t_id}}) == 0) {
        m_prompt.warning(QStringLiteral("Turnier nicht vorhanden: ") + QString::number(t_id));
        return std::nullopt;
    }
    if (!m_prompt.yesNo(QStringLiteral(
            "Soll der Status für alle anwesenden Spieler auf ABWESEND zurückgesetzt werden ?")))
        return std::nullopt;
    WriteScope scope(m_db, m_prompt);
    Query q =
        m_db.prepare(QStringLiteral("UPDATE anmeldung SET anwesend = 0 WHERE anwesend = 1 AND t_id = :t"));
    q.bind(kT, t_id).exec();
    const int n = q.numRowsAffected();
    scope.commit();
    return n;
}

int Anmeldungen::vereinErsetzen(int t_id, int alt, int neu) {
    // Moves this tournament's registrations from one club to the other without further checks, and
    // returns how many changed.
    WriteScope scope(m_db, m_prompt);
    Query q =
        m_db.prepare(QStringLiteral("UPDATE anmeldung SET v_id = :neu WHERE v_id = :alt AND t_id = :t"));
    q.bind({{QStringLiteral(":neu"), neu}, {QStringLiteral(":alt"), alt}, {kT, t_id}}).exec();
    const int n = q.numRowsAffected();
    scope.commit();
    return n;
}

// --- searching --------------------------------------------------------------------------

QString Anmeldungen::suchMuster(const QString& text) {
    // Turns typed wildcards into LIKE syntax with '!' as the escape character. For example,
    // "Mü*er_" becomes "Mü%er!_%". The text is trimmed first and % is appended, so it matches as a
    // prefix. Empty input gives "%", which matches every row.
    QString m;
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            m += QLatin1Char('!') + c;
        else if (c == QLatin1Char('*'))
            m += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            m += QLatin1Char('_');
        else
            m += c;
    }
    return m + QLatin1Char('%');
}

namespace {
// "column LIKE pattern" for the typed, upper- and lower-case forms: SQLite folds only A-Z.
QString musterBedingung(Db& db, const QString& spalte, const QString& text, Binds& b) {
    // Each form gets a parameter named after the current bind count, so names do not clash with
    // binds added earlier. For example, after :t the forms are :m1, :m2 and :m3. The ESCAPE
    // character matches suchMuster's '!'.
    const QString muster = Anmeldungen::suchMuster(text);
    QStringList teile;
    QStringList formen{muster, muster.toUpper(), muster.toLower()};
    // When the upper- or lower-case forms equal the typed one, as for digits only, the duplicates
    // are dropped, so fewer OR terms are built.
    formen.removeDuplicates();
    for (const QString& f : formen) {
        const QString p = QStringLiteral(":m%1").arg(b.size());
        teile << spalte + QLatin1Char(' ') + db.dialect().likeIgnoringCase() + QLatin1Char(' ') + p +
                     QStringLiteral(" ESCAPE '!'");
        b.emplace_back(p, f);
    }
    return QLatin1Char('(') + teile.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
} // namespace

// Returns the first registration of the tournament, in name order, whose player surname matches.
std::optional<int> Anmeldungen::spielerFinden(int t_id, const QString& text) {
    Binds b{{kT, t_id}};
    const Dialect& d = m_db.dialect();
    const QString sql =
        QStringLiteral("SELECT am.am_id FROM anmeldung am JOIN spieler sl ON sl.sl_id = am.sl_id "
                       "WHERE am.t_id = :t AND ") +
        musterBedingung(m_db, QStringLiteral("sl.name"), text, b) + QStringLiteral(" ORDER BY ") +
        d.orderByName(QStringLiteral("sl.name")) + QStringLiteral(", ") +
        d.orderByName(QStringLiteral("sl.vorname")) + QStringLiteral(", am.am_id LIMIT 1");
    const QVariant v = m_db.scalar(sql, b);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

std::vector<SuchSpieler> Anmeldungen::spielerSuche(int t_id, const QString& text, int v_id, int grenze) {
    // Only players not yet registered in the tournament are found. With v_id > 0 the search is
    // limited to that club, and at most grenze rows come back.
    Binds b{{kT, t_id}, {QStringLiteral(":grenze"), grenze}};
    const Dialect& d = m_db.dialect();
    QString sql =
        QStringLiteral("SELECT sl.sl_id, sl.name, sl.vorname, sl.gebdatum, sl.v_id, v.verein FROM spieler sl "
                       "LEFT JOIN verein v ON v.v_id = sl.v_id WHERE NOT EXISTS (SELECT 1 FROM anmeldung am "
                       "WHERE am.t_id = :t AND am.sl_id = sl.sl_id) AND ") +
        musterBedingung(m_db, QStringLiteral("sl.name"), text, b);
    if (v_id > 0) {
        sql += QStringLiteral(" AND sl.v_id = :v");
        b.emplace_back(QStringLiteral(":v"), v_id);
    }
    sql += QStringLiteral(" ORDER BY ") + d.orderByName(QStringLiteral("sl.name")) + QStringLiteral(", ") +
           d.orderByName(QStringLiteral("sl.vorname")) + QStringLiteral(", sl.sl_id LIMIT :grenze");
    Query q = m_db.prepare(sql);
    q.bind(b).exec();
    std::vector<SuchSpieler> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3), q.toInt(4), q.toString(5)});
    return out;
}

std::vector<SuchVerein> Anmeldungen::vereinSuche(const QString& text, int grenze) {
    // Clubs matching by name, at most grenze of them, in name order.
    Binds b{{QStringLiteral(":grenze"), grenze}};
    const QString sql =
        QStringLiteral("SELECT v.v_id, v.vnr, v.verein, g.gebiet FROM verein v "
                       "LEFT JOIN gebiet g ON g.g_id = v.g_id WHERE ") +
        musterBedingung(m_db, QStringLiteral("v.verein"), text, b) + QStringLiteral(" ORDER BY ") +
        m_db.dialect().orderByName(QStringLiteral("v.verein")) + QStringLiteral(", v.v_id LIMIT :grenze");
    Query q = m_db.prepare(sql);
    q.bind(b).exec();
    std::vector<SuchVerein> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1), q.toString(2), q.toString(3)});
    return out;
}

// --- shared -------------------------------------------------------------------------------

std::optional<KonkurrenzKopf> Anmeldungen::konkurrenz(int kn_id) {
    // The class is joined with LEFT JOIN, so a competition is still found when its class row is
    // missing.
    Query q = m_db.prepare(
        QStringLiteral("SELECT kn.kn_id, kn.kl_id, kl.t_id, kn.typ, kn.kn_bez FROM konkurrenz kn "
                       "LEFT JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kn.kn_id = :kn"));
    q.bind(kKn, kn_id).exec();
    if (!q.next())
        return std::nullopt;
    return KonkurrenzKopf{q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toString(4)};
}

std::optional<AnmeldungDetail> Anmeldungen::detail(int am_id) {
    // One row with the registration's player, club and zd_gebiete text. Returns nullopt for an
    // unknown am_id.
    Query q = m_db.prepare(QStringLiteral(
        "SELECT am.am_id, am.t_id, am.sl_id, sl.name, sl.vorname, sl.gebdatum, sl.ges_id, g.geschlecht, "
        "am.v_id, "
        "v.verein, am.stnr, am.qttr, am.anwesend, am.nachmeld, zg.zd_gebiet FROM anmeldung am "
        "LEFT JOIN spieler sl ON sl.sl_id = am.sl_id LEFT JOIN gtyp g ON g.ges_id = sl.ges_id "
        "LEFT JOIN verein v ON v.v_id = am.v_id LEFT JOIN zd_gebiete zg ON zg.zdg_id = am.zdg_id "
        "WHERE am.am_id = :am"));
    q.bind(kAm, am_id).exec();
    if (!q.next())
        return std::nullopt;
    AnmeldungDetail d;
    d.am_id = q.toInt(0);
    d.t_id = q.toInt(1);
    d.sl_id = q.toInt(2);
    d.name = q.toString(3);
    d.vorname = q.toString(4);
    d.gebdatum = q.toString(5);
    d.ges_id = q.toInt(6);
    d.geschlecht = q.toString(7);
    d.v_id = q.toInt(8);
    d.verein = q.toString(9);
    d.stnr = q.toString(10);
    d.qttr = q.toString(11);
    d.anwesend = q.toInt(12);
    d.nachmeld = q.toInt(13);
    d.zd_gebiet = q.toString(14);
    return d;
}

std::vector<BaumText> Anmeldungen::baumTexte(int t_id) {
    std::vector<BaumText> out;
    TDM tdm(m_db, m_prompt);
    for (const KonkurrenzInfo& k : std::vector<KonkurrenzInfo>(aufbau(t_id).konkurrenzen)) {
        // Counts entries with TDM per competition and type. A competition with entries is labelled
        // with its count, for example "Herren A (12)". With none, it gets only its name.
        const int n = tdm.klasse_anzahl(k.kn_id, k.typ);
        out.push_back(
            {k.kl_id, k.kn_id,
             n > 0 ? k.kn_bez + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') : k.kn_bez});
    }
    return out;
}

void Anmeldungen::paarWerteNeu(Db& db, int am_id) {
    // Only pairs with a second player are read, whichever side this registration is on. All values
    // are collected before updating, so the SELECT is finished before the UPDATEs run.
    Query q = db.prepare(QStringLiteral(
        "SELECT amd.amd_id, a1.qttr, a2.qttr FROM amdoppel amd JOIN anmeldung a1 ON a1.am_id = amd.am_id1 "
        "JOIN anmeldung a2 ON a2.am_id = amd.am_id2 WHERE amd.am_id2 > 0 AND (amd.am_id1 = :a1 OR amd.am_id2 "
        "= :a2)"));
    q.bind({{QStringLiteral(":a1"), am_id}, {QStringLiteral(":a2"), am_id}}).exec();
    std::vector<std::pair<int, QString>> werte;
    while (q.next())
        werte.emplace_back(q.toInt(0), QString::number(Doppel::paarQttr(q.toString(1), q.toString(2))));
    for (const auto& [amd, wert] : werte)
        db.exec(QStringLiteral("UPDATE amdoppel SET dqttr = :w WHERE amd_id = :amd"),
                {{QStringLiteral(":w"), wert}, {QStringLiteral(":amd"), amd}});
}

} // namespace ralivo
