/*
 * Upgrades an older database in place along a fixed list of numbered steps. Tabellen_Aenderung
 * walks the steps in order and tests each one. A step is needed when its marker column is missing,
 * or when its own needed test says so. A needed step runs in one transaction: every Schema column
 * whose upgradeStep equals the step number is added where missing, the fills are written and extra
 * runs. Afterwards columns with a negative upgradeStep and the unique indexes are added, each in
 * its own transaction. Column tests read the live column list through the dialect, so the database
 * decides, not Schema.
 */
#include "db/Upgrade.h"

#include "db/Db.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <functional>

namespace ralivo {

namespace {

struct Fill {
    QString table;
    QString column;
    // At the UPDATE, a value starting with a quote or a digit is used as a literal. Anything else
    // is quoted as a column name: step 11 copies each row's verein into verein_lg.
    QString valueSql; // a literal or another column of the same row
};

struct Step {
    int number;
    QString table;  // whose columns are read
    // A step with a marker runs only while that column is absent, so after its commit the same
    // step is skipped on the next open.
    QString marker; // empty: the step decides by itself (the width check)
    QList<Fill> fills;
    // Extra work of the step, after the columns are added and filled.
    std::function<void(Db&)> extra;
    // Replaces the marker test when set.
    std::function<bool(Db&)> needed;
};

// Matches names trimmed and case-insensitively, as the database reports them.
bool hasColumn(Db& db, const QString& table, const QString& column) {
    for (const ColumnInfo& c : db.dialect().columns(db, table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives -1 for a missing column, which never equals a real width.
int widthOf(Db& db, const QString& table, const QString& column) {
    for (const ColumnInfo& c : db.dialect().columns(db, table))
        if (c.name.trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return c.width;
    return -1;
}

// The new column type comes from the current Schema definition of that column, so the column is
// widened to the width Schema now declares.
void widen(Db& db, const QString& table, const QString& column) {
    const ColumnDef* def = Schema::table(table)->column(column);
    db.dialect().alterColumnType(db, table, *def);
}

const QList<Step>& steps() {
    static const QList<Step> s = {
        {1, "zd_tische", "ti_sperre", {{"zd_tische", "ti_sperre", "0"}}, {}, {}},
        {2,
         "konkurrenz",
         "geschlecht",
         {{"konkurrenz", "geschlecht", "0"},
          {"konkurrenz", "b_stichtag", "''"},
          {"konkurrenz", "e_stichtag", "''"},
          {"konkurrenz", "b_ttr", "0"},
          {"konkurrenz", "e_ttr", "0"}},
         {},
         {}},
        {3,
         "qz_user",
         "tcp_server",
         {{"qz_user", "tcp_server", "0"}, {"qz_user", "tcp_port", "51120"}},
         [](Db& db) {
             // Step 3 widens two columns of table name besides adding its qz_user columns.
             widen(db, "name", "blz");
             widen(db, "name", "konto");
         },
         {}},
        {4, "sb_tabellen", "bhz", {}, {}, {}},
        {5, "sb_ergebnisse", "speak", {{"sb_ergebnisse", "speak", "0"}}, {}, {}},
        {6, "al_conf", "al_anw", {{"al_conf", "al_anw", "0"}}, {}, {}},
        {7, "al_systemfeld", "ab_platz", {{"al_systemfeld", "ab_platz", "1"}}, {}, {}},
        {8, "zd_hallenaufbau", "ha_url", {{"zd_hallenaufbau", "ha_url", "''"}}, {}, {}},
        {9,
         "zd_tische",
         "ti_srz",
         {{"zd_tische", "ti_srz", "0"},
          {"zd_tische", "ti_srz_user", "''"},
          {"zd_tische", "ti_srz_status", "''"}},
         {},
         {}},
        {10, "sb_jobsteuerung", "satzerg", {{"sb_jobsteuerung", "satzerg", "''"}}, {}, {}},
        {11, "verein", "verein_lg", {{"verein", "verein_lg", "verein"}}, {}, {}},
        {12, "spieler", "turlz", {{"spieler", "turlz", "''"}}, {}, {}},
        {13,
         "spieler",
         {},
         {},
         [](Db& db) {
             // Step 13 has no marker: it runs while spielnr still has width 10. Once widened, the
             // width differs and the step stays off; a missing column gives -1 and also skips it.
             widen(db, "spieler", "spielnr");
             widen(db, "spieler", "cl_intnr");
         },
         [](Db& db) { return widthOf(db, "spieler", "spielnr") == 10; }},
        {14, "turniere", "tn_mkl", {{"turniere", "tn_mkl", "0"}}, {}, {}},
    };
    return s;
}

// Unique indexes came after the numbered steps: added silently where the rows allow them.
void eindeutigeIndizes(Db& db) {
    const Dialect& d = db.dialect();
    for (const TableDef& t : Schema::tables())
        for (const QString& col : t.unique) {
            // The index is looked up by the name ux_<table>_<column>; a table the database lacks
            // is left alone.
            if (d.indexExists(db, QStringLiteral("ux_%1_%2").arg(t.name, col)) || !d.tableExists(db, t.name))
                continue;
            try {
                // Each index gets its own transaction, so one that the rows reject leaves the
                // others in place.
                Transaction tx(db);
                db.exec(d.createUniqueIndex(t, col));
                tx.commit();
            } catch (const DbError&) {
                // Rows that break it stay as they are; the checks of game operation report them.
            }
        }
}

// Columns that came after the numbered steps: added where missing, with nothing to report.
void stilleSpalten(Db& db) {
    for (const TableDef& t : Schema::tables())
        for (const ColumnDef& c : t.columns)
            if (c.upgradeStep < 0 && db.dialect().tableExists(db, t.name) && !hasColumn(db, t.name, c.name)) {
                Transaction tx(db);
                db.dialect().addColumn(db, t.name, c);
                tx.commit();
            }
}

} // namespace

QList<int> Tabellen_Aenderung(Db& db) {
    QList<int> ran;
    for (const Step& step : steps()) {
        // A step with a needed test ignores its marker entirely.
        const bool needed = step.needed ? step.needed(db) : !hasColumn(db, step.table, step.marker);
        if (!needed)
            continue;
        Transaction tx(db);
        // Columns are taken from every table in Schema, not only step.table: step 2 is marked on
        // konkurrenz, but a column of another table tagged 2 is added too.
        for (const TableDef& t : Schema::tables())
            for (const ColumnDef& c : t.columns)
                if (c.upgradeStep == step.number && !hasColumn(db, t.name, c.name))
                    db.dialect().addColumn(db, t.name, c);
        // The UPDATE has no WHERE, so every existing row gets the value; new rows later get the
        // column's default.
        for (const Fill& f : step.fills)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                        .arg(Dialect::quote(f.table), Dialect::quote(f.column),
                             f.valueSql.startsWith(QLatin1Char('\'')) || f.valueSql.at(0).isDigit()
                                 ? f.valueSql
                                 : Dialect::quote(f.valueSql)));
        if (step.extra)
            step.extra(db);
        tx.commit();
        // Only steps whose transaction committed are reported; an exception leaves the rest of the
        // list unreached.
        ran << step.number;
    }
    // The silent columns and indexes come after all numbered steps, so they can rely on columns
    // those steps added.
    stilleSpalten(db);
    eindeutigeIndizes(db);
    return ran;
}

} // namespace ralivo
