/*
 * Builds a small entry-fee scenario and checks the totals rules over it. fillStartgeldFixture
 * writes addresses, clubs, players, one tournament with four competitions, five registrations and
 * one doubles pair in a single transaction. startgeldBilanz loads the fee state of a tournament
 * once per value of the first load flag and checks the grand totals, each invoice against its
 * lines, the open items and the per-club open amounts against the balance. It returns the first
 * rule that fails as text, or an empty string when all hold.
 */
#include "tournament/StartgeldFixture.h"

#include "tournament/Belege.h"
#include "tournament/Startgeld.h"

namespace ralivo::test {

void fillStartgeldFixture(Db& db) {
    Transaction tx(db);
    // Address rows 1 to 3 hold bank fields in two shapes; row 3 is used only as club 2's invoice
    // address.
    db.exec("INSERT INTO name (n_id, name, vorname, strasse, plz, ort, bank, blz, konto) VALUES "
            "(1, 'Schmidt', 'Karl', 'Hauptstr. 1', '97475', 'Zeil', 'Sparkasse', 'BYLADEM1SWU', "
            "'DE89370400440532013000'), "
            "(2, 'Weber', 'Lena', 'Am Markt 2', '96047', 'Bamberg', 'VR Bank', '77060100', '1234567'), "
            "(3, 'Kasse', 'Kurt', 'Domplatz 3', '96049', 'Bamberg', 'Postbank', '70010080', '7654321')");
    // rg_id 3 gives club 2 a separate invoice address; club 3 has neither a contact nor an invoice
    // address.
    db.exec("INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) VALUES (1, '101', 'TTC Zeil', 1, 0), "
            "(2, '102', 'TSV Bamberg', 2, 3), (3, '103', 'SC Ohne', 0, 0)");
    db.exec(
        "INSERT INTO spieler (sl_id, name, vorname, v_id) VALUES (1, 'MÜLLER', 'Hans', 1), "
        "(2, 'BERG', 'Anna', 1), (3, 'KLEIN', 'Eva', 2), (4, 'ÖZDEMIR', 'Ali', 2), (5, 'MAIER', 'Max', 3)");
    // Amounts are stored as text with a decimal comma and are read back through Geld::gespeichert.
    db.exec("INSERT INTO turniere (t_id, tur_bez, stgmax, ng, wkz, v_id) VALUES "
            "(3, 'Vereinsmeisterschaft', '25,00', '2,50', 'EUR', 1)");
    db.exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 3, 'Herren')");
    db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ) VALUES "
            "(31, 1, 'Herren A', 'HA', '10,00', 1), (32, 1, 'Herren B', 'HB', '10,00', 1), "
            "(33, 1, 'Herren C', 'HC', '10,00', 1), (34, 1, 'Doppel', 'D', '6,00', 2)");
    // Registration 2 is the only one with nachmeld 1; registration 5 gets no amklasse row.
    db.exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (1, 3, 1, 1, 0), "
            "(2, 3, 1, 2, 1), (3, 3, 2, 3, 0), (4, 3, 2, 4, 0), (5, 3, 3, 5, 0)");
    // Rows 6 and 7 enter registrations 3 and 4 in doubles kn 34, each naming the other in am_id2
    // and both pointing at pair 1, which the amdoppel row below describes from the pair's side.
    db.exec("INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id) VALUES (1, 1, 31, 0, 0), "
            "(2, 1, 32, 0, 0), (3, 1, 33, 0, 0), (4, 2, 31, 0, 0), (5, 3, 31, 0, 0), (6, 3, 34, 4, 1), "
            "(7, 4, 34, 3, 1)");
    db.exec("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (1, 34, 3, 4)");
    tx.commit();
}

QString startgeldBilanz(Db& db, int t_id) {
    try {
        // Every rule is checked under both values of the first load flag; the second flag stays
        // false.
        for (const bool auslosung : {false, true}) {
            const StartgeldStand s = StartgeldStand::laden(db, t_id, {auslosung, false});
            const GesamtStartgeld g = Startgeld::stg_gesamt(s);
            // The grand rule: what is owed plus late fees plus charges minus discounts must equal
            // what the invoices demand plus what is not charged.
            if (g.soll + g.ng + g.gebuehr - g.rabatt != g.belegeSoll + g.nichtBerechnet)
                return QString("Summen: %1 + %2 + %3 - %4 != %5 + %6")
                    .arg(g.soll.text(), g.ng.text(), g.gebuehr.text(), g.rabatt.text(), g.belegeSoll.text(),
                         g.nichtBerechnet.text());
            // Each invoice's stored sum must equal its lines' fees and late fees plus its charge
            // minus its discount, and must not be negative.
            for (const auto& [rech_id, b] : s.belege) {
                Geld zeilen;
                for (const StgZeile* z : s.zeilenVon(rech_id))
                    zeilen += *Geld::gespeichert(z->stg) + *Geld::gespeichert(z->ng);
                const Geld soll = *Geld::gespeichert(b.sollsum);
                if (soll != zeilen + *Geld::gespeichert(b.gebuehr) - *Geld::gespeichert(b.rabatt) ||
                    soll < Geld())
                    return QString("Beleg %1: sollsum %2, Zeilen %3")
                        .arg(rech_id)
                        .arg(b.sollsum, zeilen.text());
            }
            // The open items must add up to the negative of the balance.
            if (Belege::offenePosten(s).summe() != -g.saldo())
                return QString("Offene Posten %1, Saldo %2")
                    .arg(Belege::offenePosten(s).summe().text(), g.saldo().text());
            Geld vereine;
            // The per-club open amounts must also add up to the negative of the balance, so the
            // club view and the totals agree.
            for (const VereinStartgeld& v : Startgeld::QVereinStartgeld(s))
                vereine += v.offen();
            if (vereine != -g.saldo())
                return QString("Vereine offen %1, Saldo %2").arg(vereine.text(), g.saldo().text());
        }
    } catch (const StartgeldFehler& e) {
        // A fee error during loading or summing is returned as the broken rule instead of
        // propagating, so the caller only ever sees one text.
        return e.text();
    }
    return {};
}

} // namespace ralivo::test
