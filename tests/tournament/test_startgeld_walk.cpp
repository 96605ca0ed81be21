/*
 * Runs a seeded random walk of fee and document operations on tournament 3 and checks after every
 * single step that startgeldBilanz still reports no difference. SetUp builds its own data in one
 * transaction; schritt then draws one of twelve operation kinds, changing entries, fees, late-fee
 * counts, draws and registrations directly in SQL, or creating, paying and cancelling documents
 * through Belege. The fields m_filter and m_naechsteAm carry state from one step to the next, and
 * m_gebucht counts booked documents so the test can confirm that documents were actually booked.
 * The failure message names the seed and the step so the failing step can be found.
 */
#include "core/Clock.h"
#include "core/Random.h"
#include "support/TestSupport.h"
#include "tournament/Belege.h"
#include "tournament/StartgeldFixture.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

class StartgeldWalkTest : public BackendTest {
  protected:
    // Five clubs of three players each, four competitions (34 doubles), one released draw each.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // All setup rows go into one transaction, committed at the end.
        Transaction tx(db());
        db().exec("INSERT INTO name (n_id, name, konto) VALUES (1, 'Kasse', '1234567')");
        db().exec("INSERT INTO turniere (t_id, tur_bez, stgmax, ng, wkz, v_id) VALUES "
                  "(3, 'Lauf', '25,00', '2,50', 'EUR', 1)");
        db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 3, 'Offen')");
        db().exec(
            "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ) VALUES "
            "(31, 1, 'A', 'A', '10,00', 1), (32, 1, 'B', 'B', '7,30', 1), (33, 1, 'C', 'C', '0,10', 1), "
            "(34, 1, 'D', 'D', '0,20', 2)");
        for (int kn = 31; kn <= 34; ++kn) {
            db().exec("INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (:a, :k, 1)",
                      {{":a", kn}, {":k", kn}});
            db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (:a, :a)", {{":a", kn}});
        }
        for (int v = 1; v <= 5; ++v)
            db().exec("INSERT INTO verein (v_id, verein, n_id) VALUES (:v, :n, 1)",
                      {{":v", v}, {":n", QString("Verein %1").arg(v)}});
        // Player i belongs to club (i - 1) / 3 + 1, so players 1 to 3 are in club 1 and 13 to 15
        // in club 5; every fourth registration (4, 8, 12) starts with one late entry.
        for (int i = 1; i <= 15; ++i) {
            db().exec("INSERT INTO spieler (sl_id, name, vorname, v_id) VALUES (:i, :n, 'X', :v)",
                      {{":i", i},
                       {":n", QString("Spieler %1").arg(i, 2, 10, QChar('0'))},
                       {":v", (i - 1) / 3 + 1}});
            db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (:i, 3, :v, :i, :n)",
                      {{":i", i}, {":v", (i - 1) / 3 + 1}, {":n", i % 4 == 0 ? 1 : 0}});
        }
        tx.commit();
        // Registrations 1 to 15 exist, so the next free am_id is 16; steps pick ids below it and
        // may hit registrations that were removed.
        m_naechsteAm = 16;
    }

    int neuerSchluessel(const char* tabelle, const char* spalte) {
        // Returns 1 on an empty table because of COALESCE, and otherwise one above the current
        // highest key.
        return db().scalar(QString("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(spalte, tabelle)).toInt();
    }
    // Collects the first column of every row as an int, in the order the query returns them.
    std::vector<int> ids(const QString& sql) {
        std::vector<int> out;
        Query q = db().prepare(sql);
        q.exec();
        while (q.next())
            out.push_back(q.toInt(0));
        return out;
    }
    Geld zufallsBetrag(Random& r, int bisCent) { return Geld::cent(r.below(bisCent + 1)); }

    // One operation; its name for the failure message.
    QString schritt(Random& r) {
        Belege belege(db(), prompt, m_uhr);
        switch (r.below(12)) {
        case 0: { // an entry
            // The pick is dropped when the registration no longer exists or already has an entry
            // in that competition, so each registration has at most one entry per competition.
            const int am = r.between(1, m_naechsteAm - 1), kn = r.between(31, 34);
            if (db().count("SELECT COUNT(*) FROM anmeldung WHERE am_id = :a", {{":a", am}}) == 0 ||
                db().count("SELECT COUNT(*) FROM amklasse WHERE am_id = :a AND kn_id = :k",
                           {{":a", am}, {":k", kn}}))
                return "nichts";
            const int amk = neuerSchluessel("amklasse", "amk_id");
            db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, amd_id) VALUES (:i, :a, :k, :d)",
                      {{":i", amk}, {":a", am}, {":k", kn}, {":d", kn == 34 ? amk : 0}});
            return QString("Meldung %1:%2").arg(am).arg(kn);
        }
        case 1: { // an entry removed, open or on a document
            const std::vector<int> e = ids("SELECT amk_id FROM amklasse ORDER BY amk_id");
            if (e.empty())
                return "nichts";
            db().exec("DELETE FROM amklasse WHERE amk_id = :i", {{":i", r.pick(e)}});
            return "Meldung entfernt";
        }
        case 2: { // a fee changed
            const int was = r.below(6);
            // One time in ten the fee is a text with three decimals, for example 12 and 45 give
            // "12,045", which must be rounded; otherwise it is a well-formed amount.
            const QString betrag =
                (r.percent(10) ? QString("%1,%2").arg(r.below(30)).arg(r.below(1000), 3, 10, QChar('0'))
                               : zufallsBetrag(r, 3000).text());
            // Values 0 to 3 change the fee of competitions 31 to 34; 4 changes the cap and 5 the
            // late fee.
            if (was < 4)
                db().exec("UPDATE konkurrenz SET stg = :s WHERE kn_id = :k",
                          {{":s", betrag}, {":k", 31 + was}});
            else
                db().exec(was == 4 ? "UPDATE turniere SET stgmax = :s" : "UPDATE turniere SET ng = :s",
                          {{":s", betrag}});
            return "Gebühr " + betrag;
        }
        case 3:
            db().exec("UPDATE anmeldung SET nachmeld = :n WHERE am_id = :a",
                      {{":n", r.below(3)}, {":a", r.between(1, m_naechsteAm - 1)}});
            return "nachmeld";
        case 4:
        case 5: { // a document with a random selection
            const int v = r.between(1, 5);
            // The second flag can only be set while the draw filter is on.
            const AusloFilter f{m_filter, m_filter && r.percent(50)};
            StartgeldAuswahl a(StartgeldStand::laden(db(), 3, f), v,
                               r.percent(30) ? r.between(1, m_naechsteAm - 1) : 0);
            // The rows are copied first because marking a row or deselecting an entry may change
            // the selection's own rows while the loop runs.
            for (const AuswahlZeile& z : std::vector<AuswahlZeile>(a.zeilen())) {
                if (r.percent(20))
                    a.zeileMarkieren(z.am_id, !z.markiert);
                for (const AuswahlMeldung& m : z.meldungen)
                    if (m.zustand == MeldungZustand::Offen && r.percent(20))
                        a.meldungWaehlen(z.am_id, m.kn_id, false);
            }
            const BelegArt art = static_cast<BelegArt>(r.below(3));
            const BelegAuftrag auftrag{3,
                                       v,
                                       art,
                                       f,
                                       a.markierteZeilen(),
                                       a.gewaehlteMeldungen(),
                                       zufallsBetrag(r, 500),
                                       zufallsBetrag(r, 300),
                                       20300115};
            const std::optional<BelegInhalt> b = belege.entwurf(auftrag);
            // A draft may be refused, for example when nothing is selected; that counts as a step
            // and must leave the balance intact.
            if (!b)
                return "Beleg abgelehnt";
            // Only documents actually booked are counted toward the check at the end of the test.
            if (belege.buchen(auftrag, *b, false) == Belege::Buchung::Gebucht)
                ++m_gebucht;
            return QString("Beleg %1 Art %2").arg(b->rech_id).arg(static_cast<int>(art));
        }
        case 6: { // a payment, in full or in part
            const std::vector<int> b = ids("SELECT rech_id FROM ambuchung ORDER BY rech_id");
            if (b.empty())
                return "nichts";
            // A payment with a random amount up to 4000 cents and a random last flag; the balance
            // must hold for partial, full and excess payments alike.
            belege.statusSetzen(r.pick(b), false, zufallsBetrag(r, 4000).text(), 20300120, r.percent(50));
            return "Zahlung";
        }
        case 7: {
            const std::vector<int> b = ids("SELECT rech_id FROM ambuchung ORDER BY rech_id");
            if (b.empty())
                return "nichts";
            belege.statusSetzen(r.pick(b), true, QString(), 0);
            return "nur gebucht";
        }
        case 8: { // entries cancelled
            // Only entries already on a document are picked, so every cancellation touches a
            // charged entry.
            const std::vector<int> e =
                ids("SELECT e.amk_id FROM amklasse e JOIN ambuchung b ON b.rech_id = e.rech_id "
                    "ORDER BY e.amk_id");
            if (e.empty())
                return "nichts";
            std::vector<std::pair<int, int>> m;
            for (int i = 0, n = r.between(1, 3); i < n; ++i) {
                const int amk = r.pick(e);
                Query q = db().prepare("SELECT am_id, kn_id FROM amklasse WHERE amk_id = :i");
                q.bind(":i", amk).exec();
                q.next();
                // Picks are reduced to distinct (am_id, kn_id) pairs, because the same entry can
                // be drawn more than once.
                if (std::find(m.begin(), m.end(), std::make_pair(q.toInt(0), q.toInt(1))) == m.end())
                    m.emplace_back(q.toInt(0), q.toInt(1));
            }
            belege.meldungenStornieren(m);
            return "Stornierung";
        }
        case 9: {
            const std::vector<int> b = ids("SELECT rech_id FROM ambuchung ORDER BY rech_id");
            if (b.empty())
                return "nichts";
            // belegStornieren asks for confirmation; Yes is set beforehand so the document is
            // actually cancelled.
            prompt.answer(Prompt::Answer::Yes);
            belege.belegStornieren(r.pick(b));
            return "Beleg storniert";
        }
        case 10: { // the draw filter and placements
            m_filter = r.percent(50);
            const std::vector<int> e =
                ids("SELECT CASE WHEN amd_id > 0 THEN amd_id ELSE amk_id END FROM amklasse");
            if (e.empty())
                return "Filter";
            const int wer = r.pick(e);
            Query q = db().prepare("SELECT kn_id FROM amklasse WHERE amk_id = :i OR amd_id = :j");
            q.bind(":i", wer).bind(":j", wer).exec();
            // syf_id equals kn_id from SetUp, so the competition of the chosen entry also names
            // its draw field; 31 is used when the entry is gone.
            const int kn = q.next() ? q.toInt(0) : 31;
            if (r.percent(70))
                db().exec(
                    "INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (:s, :f, :w, :p)",
                    {{":s", neuerSchluessel("al_starterfeld", "stf_id")},
                     {":f", kn},
                     {":w", wer},
                     {":p", r.pick(std::vector<int>{0, 1, 2, 10})}});
            else
                db().exec("DELETE FROM al_starterfeld WHERE amkd_id = :w", {{":w", wer}});
            return "Auslosung";
        }
        default: { // a registration removed or added
            // Entries are deleted before their registration so that no entry is left pointing to a
            // removed registration.
            if (r.percent(30)) {
                const int am = r.between(1, m_naechsteAm - 1);
                db().exec("DELETE FROM amklasse WHERE am_id = :a", {{":a", am}});
                db().exec("DELETE FROM anmeldung WHERE am_id = :a", {{":a", am}});
                return QString("Anmeldung %1 entfernt").arg(am);
            }
            const int am = m_naechsteAm++;
            db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (:a, 3, :v, :s, :n)",
                      {{":a", am}, {":v", r.between(1, 5)}, {":s", r.between(1, 15)}, {":n", r.below(2)}});
            return QString("Anmeldung %1").arg(am);
        }
        }
    }

    // A fixed clock keeps dates on documents the same on every run.
    FixedClock m_uhr{QDateTime(QDate(2030, 1, 15), QTime(9, 0))};
    bool m_filter = false;
    int m_naechsteAm = 0;
    int m_gebucht = 0;
};
RALIVO_BACKENDS(StartgeldWalkTest);

} // namespace

// Whatever happens, every charged cent is accounted for.
TEST_P(StartgeldWalkTest, TotalsBalanceAfterEveryOperation) {
    const quint32 seed = 20301;
    Random r(seed);
    // Fewer steps on PostgreSQL, at 600 instead of 2000.
    const int schritte = isPg() ? 600 : 2000;
    for (int i = 0; i < schritte; ++i) {
        const QString was = schritt(r);
        // The check runs after each step, not only at the end, so the failing step is the one
        // named in the message.
        ASSERT_EQ(startgeldBilanz(db(), 3), "")
            << "seed " << seed << ", step " << i << ": " << was.toStdString();
    }
    // With 2000 steps more than 20 documents must be booked, and with 600 steps more than 6, so
    // the walk cannot pass by refusing every draft.
    EXPECT_GT(m_gebucht, schritte / 100) << "documents booked during the walk";
}
