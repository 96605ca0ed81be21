/*
 * Manages the playing tables of one hall layout (hab_id) on a grid whose size comes from
 * Hallen::aufbau. raster turns the table rows into one cell array for display, and tischMenue
 * decides which context-menu entries a cell enables. setzen, loeschen, sperren, entsperren and
 * online each open a WriteScope, re-read the table or layout inside it and commit only after their
 * checks pass. Credentials for online result entry are stored in ti_srz_user as compact JSON with
 * both values scrambled by verwuerfeln, and zugangLesen reverses this.
 */
#include "centraldata/Tische.h"

#include "centraldata/Hallen.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <algorithm>
#include <tuple>

#include <QJsonDocument>
#include <QJsonObject>

namespace ralivo {

namespace {
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
// The column order matches the member order of TischDaten, which tischAus reads by position;
// callers append WHERE and ORDER BY.
const QString kSpalten = QStringLiteral("SELECT ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
                                        "ti_srz_user, ti_srz_status FROM zd_tische ");

TischDaten tischAus(Query& q) {
    return {q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3),    q.toInt(4),
            q.toInt(5), q.toInt(6), q.toInt(7), q.toString(8), q.toString(9)};
}

// Which table covers a cell, among the tables of one layout.
const TischDaten* aufZelle(const std::vector<TischDaten>& tische, int x, int y) {
    // A "längs" table (ti_hq 1) also covers the cell below it: a table at (2, 3) answers for both
    // (2, 3) and (2, 4). The first match in list order is returned.
    for (const TischDaten& t : tische)
        if (t.ti_x == x && (t.ti_y == y || (t.ti_hq == 1 && t.ti_y + 1 == y)))
            return &t;
    return nullptr;
}

QString nr(const TischDaten& t) {
    return QString::number(t.ti_nr);
}
} // namespace

// Without a layout nothing is enabled. An empty cell allows only setting a table; an occupied cell
// allows every other entry.
TischMenue tischMenue(bool aufbauDa, bool zelleBelegt) {
    TischMenue m;
    if (!aufbauDa)
        return m;
    m.setzen = !zelleBelegt;
    m.loeschen = m.sperren = m.entsperren = m.online = zelleBelegt;
    return m;
}

std::vector<TischDaten> Tische::liste(int hab_id) {
    Query q = m_db.prepare(kSpalten + QStringLiteral("WHERE hab_id = :a ORDER BY ti_nr, ts_id"));
    q.bind(QStringLiteral(":a"), hab_id).exec();
    std::vector<TischDaten> out;
    while (q.next())
        out.push_back(tischAus(q));
    return out;
}

std::optional<TischDaten> Tische::lesen(int ts_id) {
    Query q = m_db.prepare(kSpalten + QStringLiteral("WHERE ts_id = :t"));
    q.bind(QStringLiteral(":t"), ts_id).exec();
    if (!q.next())
        return std::nullopt;
    return tischAus(q);
}

// Cell (spalte, zeile) sits at index zeile * x + spalte: with x = 10, a table at (3, 2) fills
// index 23. An unknown layout gives a 0 by 0 raster.
Raster Tische::raster(int hab_id) {
    Raster r;
    const std::optional<AufbauZeile> a = Hallen(m_db, m_prompt).aufbau(hab_id);
    if (!a)
        return r;
    // Negative layout sizes are clamped to 0, so the cell count never goes negative.
    r.x = std::max(0, a->ha_x);
    r.y = std::max(0, a->ha_y);
    r.zellen.assign(size_t(r.x) * size_t(r.y), {});
    for (const TischDaten& t : liste(hab_id)) {
        const bool laengs = t.ti_hq == 1;
        // Längs tables are navy, or maroon when locked; normal tables are green, or red when
        // locked.
        const Zellfarbe f = laengs ? (t.gesperrt() ? Zellfarbe::Maroon : Zellfarbe::Navy)
                                   : (t.gesperrt() ? Zellfarbe::Rot : Zellfarbe::Gruen);
        // A längs table fills its own cell and the one below. Cells outside the grid are skipped,
        // and a later table in ti_nr order overwrites an earlier one on the same cell.
        for (int y = t.ti_y; y <= t.ti_y + (laengs ? 1 : 0); ++y)
            if (t.ti_x >= 0 && t.ti_x < r.x && y >= 0 && y < r.y)
                r.zellen[size_t(y) * size_t(r.x) + size_t(t.ti_x)] = {t.ts_id, t.ti_nr, f};
    }
    return r;
}

// Numbers outside 1 to 100 are ignored. With 1 and 3 in use, the result is 2 and then 4 to 100.
std::vector<int> Tische::freieNummern(int hab_id) {
    std::vector<bool> belegt(kNummerMax + 1, false);
    for (const TischDaten& t : liste(hab_id))
        if (t.ti_nr >= 1 && t.ti_nr <= kNummerMax)
            belegt[size_t(t.ti_nr)] = true;
    std::vector<int> out;
    for (int n = 1; n <= kNummerMax; ++n)
        if (!belegt[size_t(n)])
            out.push_back(n);
    return out;
}

// Checks only the cell below, which must be inside the grid and uncovered; setzen checks the cell
// itself.
bool Tische::laengsMoeglich(int hab_id, int x, int y) {
    const std::optional<AufbauZeile> a = Hallen(m_db, m_prompt).aufbau(hab_id);
    return a && x >= 0 && x < a->ha_x && y >= 0 && y + 1 < a->ha_y && !aufZelle(liste(hab_id), x, y + 1);
}

// The checks run in this order: layout, cell inside the grid, cell free, number from 1 to 100,
// number unused, orientation. The first failure warns and returns before any insert or commit.
std::optional<int> Tische::setzen(int hab_id, int x, int y, int ti_nr, int ti_hq) {
    WriteScope tx(m_db, m_prompt);
    Prompt& p = tx.prompt();
    // Every check inside the inserting write: two workstations cannot set the same table.
    const std::optional<AufbauZeile> a = Hallen(m_db, p).aufbau(hab_id);
    if (!a) {
        p.warning(kNichtMehrDa);
        return std::nullopt;
    }
    if (x < 0 || x >= a->ha_x || y < 0 || y >= a->ha_y) {
        p.warning(QStringLiteral("Das Rasterfeld liegt außerhalb des Aufbaus!"));
        return std::nullopt;
    }
    const std::vector<TischDaten> tische = liste(hab_id);
    if (const TischDaten* t = aufZelle(tische, x, y)) {
        p.warning(QStringLiteral("Auf diesem Rasterfeld steht bereits Tisch ") + nr(*t) + QLatin1Char('!'));
        return std::nullopt;
    }
    if (ti_nr < 1 || ti_nr > kNummerMax) {
        p.warning(QStringLiteral("Die Tischnummer muss zwischen 1 und 100 liegen!"));
        return std::nullopt;
    }
    for (const TischDaten& t : tische)
        if (t.ti_nr == ti_nr) {
            p.warning(QStringLiteral("Die Tischnummer ") + QString::number(ti_nr) +
                      QStringLiteral(" ist in diesem Aufbau bereits vergeben!"));
            return std::nullopt;
        }
    // ti_hq must be 0 or 1, and for 1 the cell below must be inside the grid and free. Any other
    // value gets the same "no room" warning.
    if (ti_hq != 0 && (ti_hq != 1 || y + 1 >= a->ha_y || aufZelle(tische, x, y + 1))) {
        p.warning(QStringLiteral("Ein längs ausgerichteter Tisch hat hier keinen Platz!"));
        return std::nullopt;
    }
    const std::optional<int> ts_id =
        TDM(tx).max_ID_table(QStringLiteral("zd_tische"), QStringLiteral("ts_id"), kDecke);
    if (!ts_id)
        return std::nullopt;
    // A new table starts unlocked, with online entry off and empty credential and status text.
    m_db.exec(
        QStringLiteral("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
                       "ti_srz_user, ti_srz_status) VALUES (:t, :a, :n, :x, :y, :q, 0, 0, '', '')"),
        {{QStringLiteral(":t"), *ts_id},
         {QStringLiteral(":a"), hab_id},
         {QStringLiteral(":n"), ti_nr},
         {QStringLiteral(":x"), x},
         {QStringLiteral(":y"), y},
         {QStringLiteral(":q"), ti_hq}});
    tx.commit();
    return ts_id;
}

// A table referenced in sb_ergebnisse, either as planned table (ts_idplan) or as result table
// (ts_id), is not deleted. prf_del is given the refusal text for each case, and a true result
// returns before commit.
bool Tische::loeschen(int ts_id) {
    WriteScope tx(m_db, m_prompt);
    const std::optional<TischDaten> t = lesen(ts_id);
    if (!t) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    const QString anfang =
        QStringLiteral("Der Tisch ") + nr(*t) + QStringLiteral(" kann nicht gelöscht werden, da dieser ");
    TDM tdm(tx);
    if (tdm.prf_del(QStringLiteral("sb_ergebnisse"), QStringLiteral("ts_idplan"),
                    anfang + QStringLiteral("in Zeitplänen vorhanden ist"), ts_id) ||
        tdm.prf_del(QStringLiteral("sb_ergebnisse"), QStringLiteral("ts_id"),
                    anfang + QStringLiteral("in Ergebnissen vorhanden ist"), ts_id))
        return false;
    // Its key may be handed out again; options must not point at the next table.
    m_db.exec(QStringLiteral("DELETE FROM sb_optionen WHERE ts_id = :t AND opttyp IN (0, 2)"),
              {{QStringLiteral(":t"), ts_id}});
    m_db.exec(QStringLiteral("DELETE FROM zd_tische WHERE ts_id = :t"), {{QStringLiteral(":t"), ts_id}});
    tx.commit();
    return true;
}

// A table counts as in use while sb_tischbelegung holds any row for it.
bool Tische::belegt(int ts_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM sb_tischbelegung WHERE ts_id = :t"),
                      {{QStringLiteral(":t"), ts_id}}) > 0;
}

bool Tische::sperren(int ts_id) {
    WriteScope tx(m_db, m_prompt);
    const std::optional<TischDaten> t = lesen(ts_id);
    if (!t) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    // A table in use cannot be locked; entsperren makes no such check when unlocking.
    if (belegt(ts_id)) {
        tx.prompt().warning(QStringLiteral("Der Tisch ") + nr(*t) +
                            QStringLiteral(" kann nicht gesperrt werden, da dieser gerade benutzt wird!"));
        return false;
    }
    m_db.exec(QStringLiteral("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = :t"),
              {{QStringLiteral(":t"), ts_id}});
    tx.commit();
    return true;
}

bool Tische::entsperren(int ts_id) {
    WriteScope tx(m_db, m_prompt);
    if (!lesen(ts_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return false;
    }
    m_db.exec(QStringLiteral("UPDATE zd_tische SET ti_sperre = 0 WHERE ts_id = :t"),
              {{QStringLiteral(":t"), ts_id}});
    tx.commit();
    return true;
}

// Runs the same in-use check as online, but outside a write, so the dialog can be refused before
// it opens; online repeats the check inside its write. The refusal applies only while online entry
// is on (ti_srz not 0) and the table is in use.
bool Tische::onlinePruefen(int ts_id) {
    const std::optional<TischDaten> t = lesen(ts_id);
    if (!t) {
        m_prompt.warning(kNichtMehrDa);
        return false;
    }
    if (t->ti_srz != 0 && belegt(ts_id)) {
        m_prompt.warning(QStringLiteral("Die ONLINE Ergebniseingabe Tisch ") + nr(*t) +
                         QStringLiteral(" kann nicht geändert werden, da dieser gerade benutzt wird!"));
        return false;
    }
    return true;
}

// The lengths of user and password are checked before the write opens, at most 30 characters each.
bool Tische::online(int ts_id, bool aktiv, const std::optional<Tischzugang>& zugang) {
    if (zugang &&
        (!Hallen::pruefeLaenge(zugang->user, QStringLiteral("Benutzer"), kZugangLaenge, m_prompt) ||
         !Hallen::pruefeLaenge(zugang->passwd, QStringLiteral("Passwort"), kZugangLaenge, m_prompt)))
        return false;
    WriteScope tx(m_db, m_prompt);
    Prompt& p = tx.prompt();
    const std::optional<TischDaten> t = lesen(ts_id);
    if (!t) {
        p.warning(kNichtMehrDa);
        return false;
    }
    if (t->ti_srz != 0 && belegt(ts_id)) {
        p.warning(QStringLiteral("Die ONLINE Ergebniseingabe Tisch ") + nr(*t) +
                  QStringLiteral(" kann nicht geändert werden, da dieser gerade benutzt wird!"));
        return false;
    }
    // Without new credentials the stored JSON is written back unchanged, so only the on/off flag
    // changes.
    const QString text = zugang ? zugangText(*zugang) : t->ti_srz_user;
    // The stored text, JSON keys and scrambled values together, may hold at most 100 characters.
    if (text.size() > kGespeichertLaenge) {
        p.warning(QStringLiteral("Benutzer und Passwort sind zusammen zu lang!"));
        return false;
    }
    // sqlText stores an empty text as '' rather than NULL.
    m_db.exec(QStringLiteral("UPDATE zd_tische SET ti_srz = :s, ti_srz_user = :u WHERE ts_id = :t"),
              {{QStringLiteral(":t"), ts_id},
               {QStringLiteral(":s"), aktiv ? 1 : 0},
               {QStringLiteral(":u"), sqlText(text)}});
    tx.commit();
    return true;
}

// Toggles bit 7 of each code unit: 'a' (0x61) becomes 0xE1, and a second pass turns it back into
// 0x61.
QString Tische::verwuerfeln(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(char16_t(c.unicode() ^ 0x80));
    return out;
}

QString Tische::zugangText(const Tischzugang& z) {
    QJsonObject o;
    o.insert(QStringLiteral("user"), verwuerfeln(z.user));
    o.insert(QStringLiteral("passwd"), verwuerfeln(z.passwd));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The stored values are scrambled once more on reading, which restores them. Invalid JSON, a
// non-object, or a missing or non-string key gives an empty user and password.
Tischzugang Tische::zugangLesen(const QString& gespeichert) {
    const QJsonDocument d = QJsonDocument::fromJson(gespeichert.toUtf8());
    if (!d.isObject())
        return {};
    const QJsonObject o = d.object();
    if (!o.value(QStringLiteral("user")).isString() || !o.value(QStringLiteral("passwd")).isString())
        return {};
    return {verwuerfeln(o.value(QStringLiteral("user")).toString()),
            verwuerfeln(o.value(QStringLiteral("passwd")).toString())};
}

} // namespace ralivo
