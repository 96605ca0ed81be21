/*
 * Implements the AuslosenTest helpers. They create entries for competition 3 of tournament 2,
 * build round-robin or knockout draws through Auslosungen and Systemfelder, and read back where
 * entries were placed or dump the draw tables.
 */
#include "AuslosenFixture.h"

#include "db/Db.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"

namespace ralivo::test {

int AuslosenTest::eintrag(int v_id, const QString& qttr,
                          const std::vector<std::pair<int, QString>>& kriterien) {
    // One counter feeds the spieler, anmeldung and amklasse ids, so all three equal the returned
    // number, counting up from 101.
    const int i = m_naechster++;
    db().exec("INSERT INTO spieler (sl_id, name, vorname) VALUES (:i, :n, 'Jan')",
              {{":i", i}, {":n", QString("Spieler%1").arg(i)}});
    db().exec(
        "INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, qttr, anwesend, zdg_id) VALUES (:i, 2, :v, :i, :q, "
        "1, 0)",
        {{":i", i}, {":v", v_id}, {":q", qttr}});
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:i, :i, 3)", {{":i", i}});
    // Criterion ids continue after the current maximum, so criteria of several entries never
    // collide; on an empty table the first id is 1.
    int r = db().count("SELECT COALESCE(MAX(amr_id), 0) FROM amkriterium");
    for (const auto& [stufe, wert] : kriterien)
        db().exec("INSERT INTO amkriterium (amr_id, am_id, stufe, kr_wert) VALUES (:r, :i, :s, :w)",
                  {{":r", ++r}, {":i", i}, {":s", stufe}, {":w", wert}});
    return i;
}

int AuslosenTest::rgDraw(const std::vector<int>& groessen, int kn_id) {
    int summe = 0;
    for (int g : groessen)
        summe += g;
    AuslosungDaten d;
    d.kn_id = kn_id;
    d.sy_typ = 1;
    // The draw is created with sy_typ 1, the type the fixture's round-robin systems use.
    const int al = Auslosungen(db(), prompt).neu(d).value();
    // Groups may be larger than the entries: free positions are part of several cases.
    db().exec("UPDATE al_conf SET alanz = :n WHERE al_id = :a", {{":n", summe}, {":a", al}});
    for (int g : groessen)
        EXPECT_TRUE(Systemfelder(db(), prompt).gruppeNeu(al, {std::nullopt, g, std::nullopt, std::nullopt}));
    return al;
}

int AuslosenTest::koDraw(int alanz, int sy_id, int kn_id) {
    AuslosungDaten d;
    d.kn_id = kn_id;
    d.sy_typ = 2;
    d.alanz = alanz;
    const int al = Auslosungen(db(), prompt).neu(d).value();
    EXPECT_TRUE(Systemfelder(db(), prompt).koFeld(al, sy_id));
    return al;
}

int AuslosenTest::gruppeVon(int al_id, int amkd_id) {
    // COALESCE yields 0 when the entry stands in no group; if it stood in several, the highest
    // group number is returned.
    return db().count(
        "SELECT COALESCE(MAX(f.grnr), 0) FROM al_starterfeld s JOIN al_systemfeld f ON f.syf_id = "
        "s.syf_id WHERE f.al_id = :a AND s.amkd_id = :k",
        {{":a", al_id}, {":k", amkd_id}});
}

// Rows of five draw tables in key order, for comparing the whole state before and after an action.
QStringList AuslosenTest::dump() {
    QStringList out;
    for (const char* sql :
         {"SELECT * FROM al_conf ORDER BY al_id", "SELECT * FROM al_systemfeld ORDER BY syf_id",
          "SELECT * FROM al_starterfeld ORDER BY stf_id", "SELECT * FROM sb_ergebnisse ORDER BY erg_id",
          "SELECT * FROM amklasse ORDER BY amk_id"})
        out << rows(sql);
    return out;
}

} // namespace ralivo::test
