/*
 * Fills a fresh database with the registration fixture in one transaction that is committed as the
 * last step. Every row has a fixed id, so tests name players, clubs and competitions directly. The
 * data holds edge cases on purpose: a region cycle, a club without a region, a birth date of all
 * zeros, a blank rating and names that contain SQL wildcard characters.
 */
#include "tournament/AnmeldungFixture.h"

namespace ralivo::test {

void fillAnmeldungFixture(Db& db) {
    // Commit is the final step, so an insert that throws leaves the transaction uncommitted.
    Transaction tx(db);
    // gu_id names the parent region; region 1 ends the chain with 0, while regions 4 and 5 name
    // each other, which forces the prefill walk to detect a region it has seen before.
    db.exec("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (1, 'Bayern', 'BY', 0), "
            "(2, 'Unterfranken', 'UFR', 1), (3, 'Haßberge', 'HAS', 2), (4, 'Kreis A', 'KA', 5), (5, 'Kreis "
            "B', 'KB', 4)");
    // Only club 1 gets a contact row; the other clubs carry n_id 0.
    db.exec("INSERT INTO name (n_id, name, email) VALUES (1, 'Schmidt', 'info@ttc-zeil.de')");
    // Club 3 has g_id 0 and so no region; club 2 sits on region 2, one level above club 1.
    db.exec("INSERT INTO verein (v_id, vnr, verein, g_id, n_id) VALUES (1, '101', 'TTC Zeil', 3, 1), "
            "(2, '102', 'TSV Bamberg', 2, 0), (3, '103', 'SC Ohne', 0, 0), (4, '104', 'DJK Kreis', 4, 0)");
    // Players 6 and 8 carry "_" and "%" in their names for the search tests, player 6 has a birth
    // date of all zeros and player 2 has a blank rating.
    db.exec(
        "INSERT INTO spieler (sl_id, name, vorname, gebdatum, qttr, ges_id, v_id) VALUES "
        "(1, 'MÜLLER', 'Hans', '01.01.1990', '1500', 0, 1), (2, 'BERG', 'Anna', '05.05.2009', '', 1, 1), "
        "(3, 'ÖZDEMIR', 'Ali', '01.01.2000', '1200', 0, 2), (4, 'KLEIN', 'Eva', '02.02.1995', '1400', 1, 2), "
        "(5, 'MAIER', 'Max', '03.03.1985', '1600', 0, 3), (6, 'BERG_MANN', 'Udo', '00.00.0000', '1000', 0, "
        "4), "
        "(7, 'BERGMANN', 'Ute', '07.07.1970', '1100', 1, 4), (8, 'BERG%X', 'Ida', '08.08.2008', '900', 1, "
        "1)");
    db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft'), (2, 'Pokal')");
    db.exec(
        "INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1), (2, 1, 'Kreis', 2), "
        "(3, 1, 'Ort', 3), (4, 2, 'Bezirk', 1)");
    // Both tournaments get a hall row; removing the one of tournament 1 makes the registration
    // form refuse.
    db.exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1), (2, 2, 1)");
    db.exec("INSERT INTO vg_turnier (vg_id, vg_bez, vg_typ) VALUES (1, 'Vorgabe', 0)");
    // Levels 11 and 12 belong to handicap tournament 1, which only class 3 references through
    // vg_id.
    db.exec("INSERT INTO vg_klasse (vg_klid, vg_id, klasse, stufe) VALUES (11, 1, 'A', 1), (12, 1, 'B', 2)");
    db.exec(
        "INSERT INTO klassen (kl_id, t_id, kl_bez, vg_id) VALUES (1, 1, 'Herren', 0), (2, 1, 'Damen', 0), "
        "(3, 1, 'Vorgabe', 1), (4, 2, 'Offen', 0)");
    // kn 3 carries rating bounds and kn 4 birth-date bounds; kn 7 belongs to tournament 2 and is
    // the only competition with klstat 1.
    db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, stg, typ, startdatetime, geschlecht, b_stichtag, "
            "e_stichtag, b_ttr, e_ttr, klstat) VALUES "
            "(1, 1, 'Herren A', '8,00', 1, '13.12.2026 10:00:00', 1, '', '', 0, 0, 0), "
            "(2, 1, 'Herren Doppel', '10,00', 2, '13.12.2026 14:00:00', 0, '', '', 0, 0, 0), "
            "(3, 2, 'Damen A', '8,00', 1, '13.12.2026 10:00:00', 2, '', '', 1000, 1500, 0), "
            "(4, 2, 'Jugend', '5,00', 1, '13.12.2026 09:00:00', 0, '01.01.2008', '31.12.2010', 0, 0, 0), "
            "(5, 3, 'Vorgabe Einzel', '6,00', 1, '13.12.2026 11:00:00', 0, '', '', 0, 0, 0), "
            "(6, 2, 'Mixed', '10,00', 2, '13.12.2026 15:00:00', 0, '', '', 0, 0, 0), "
            "(7, 4, 'Offen', '5,00', 1, '14.12.2026 10:00:00', 0, '', '', 0, 0, 1)");
    tx.commit();
}

} // namespace ralivo::test
