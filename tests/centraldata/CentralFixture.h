#pragma once

#include "db/Db.h"

#include <QString>

// Rows of the central data with just the columns a test looks at.
namespace ralivo::test::zentral {

inline void gebiet(Db& db, int g_id, const QString& name, const QString& abkz, int gu_id) {
    db.exec("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (:g, :n, :a, :u)",
            {{":g", g_id}, {":n", name}, {":a", abkz}, {":u", gu_id}});
}

inline void verein(Db& db, int v_id, const QString& vnr, const QString& name, int g_id, int n_id = 0,
                   int rg_id = 0, const QString& lang = QString()) {
    db.exec("INSERT INTO verein (v_id, vnr, verein, verein_lg, g_id, n_id, rg_id) VALUES (:v, :nr, :n, :lg, "
            ":g, :ni, "
            ":rg)",
            {{":v", v_id},
             {":nr", vnr},
             {":n", name},
             {":lg", lang.isEmpty() ? name + " e.V." : lang},
             {":g", g_id},
             {":ni", n_id},
             {":rg", rg_id}});
}

inline void spieler(Db& db, int sl_id, int v_id, const QString& name, const QString& vorname,
                    const QString& gebdatum, int ges_id = 0) {
    db.exec(
        "INSERT INTO spieler (sl_id, v_id, name, vorname, gebdatum, spielnr, qttr, ges_id) "
        "VALUES (:s, :v, :n, :vn, :g, '4711', '1500', :ges)",
        {{":s", sl_id}, {":v", v_id}, {":n", name}, {":vn", vorname}, {":g", gebdatum}, {":ges", ges_id}});
}

inline void anschrift(Db& db, int n_id, const QString& name, const QString& vorname, const QString& ort,
                      const QString& telpr = "0221/1", const QString& handy = "0170/1") {
    db.exec("INSERT INTO name (n_id, name, vorname, strasse, plz, ort, telpr, handy, email) "
            "VALUES (:n, :na, :vn, 'Hauptstraße 1', '50667', :o, :t, :h, 'a@b.de')",
            {{":n", n_id}, {":na", name}, {":vn", vorname}, {":o", ort}, {":t", telpr}, {":h", handy}});
}

inline void anmeldung(Db& db, int am_id, int t_id, int v_id, int sl_id) {
    db.exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (:a, :t, :v, :s)",
            {{":a", am_id}, {":t", t_id}, {":v", v_id}, {":s", sl_id}});
}

// 1 Westdeutschland [WD]
//   2 Bezirk Köln [KÖ]
//     4 Kreis Bonn [BN]
//   3 Bezirk Aachen [AC]
// 5 Ausland [AL]            (top level, outside region 1's subtree)
inline void regionen(Db& db) {
    gebiet(db, 1, "Westdeutschland", "WD", 0);
    gebiet(db, 2, "Bezirk Köln", "KÖ", 1);
    gebiet(db, 3, "Bezirk Aachen", "AC", 1);
    gebiet(db, 4, "Kreis Bonn", "BN", 2);
    gebiet(db, 5, "Ausland", "AL", 0);
}

} // namespace ralivo::test::zentral
