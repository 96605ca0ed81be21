/*
 * Runs the report lists of Listen against one small set of registrations on each backend the
 * fixture is registered for. SetUp adds four registrations, seven class entries and one doubles
 * pair on top of the shared fixture. Each test asks Listen for one list and flattens it with
 * zeilen into one pipe-joined string per band, whose first field names the band kind, then
 * compares that with the expected rows. Header bands precede the rows in every expected list, so
 * tests slice with mid or index into it. The last test expects a BerichtFehler with a fixed text
 * for unknown ids and wrong competition kinds.
 */
#include "reports/BerichtFehler.h"
#include "reports/listen/Listen.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

const QString kStand = QStringLiteral("14.12.2026 09:30");

class ListenTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skipped backend gets no rows, and db() is not touched.
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
        // Registration 3 carries zdg_id 0, which matches neither region, so its Gebiet cells come
        // out empty.
        db().exec("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (1, 'UFR'), (2, 'OFR')");
        // MÜLLER and ÖZDEMIR with start numbers, MAIER and BERG without; MAIER has no partner.
        db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, qttr, anwesend, zdg_id) VALUES "
                  "(1, 1, 1, 1, '12', '1500', 1, 1), (2, 1, 2, 3, '13', '1200', 0, 2), "
                  "(3, 1, 3, 5, '', '1600', 0, 0), (4, 1, 1, 2, '', '', 1, 1)");
        // Competition 1 holds registrations 1 to 3. Competition 2 holds the same three, with 1 and
        // 2 pointing at pair 1 and 3 without a pair. Competition 3 holds only registration 4.
        db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, amd_id) VALUES (1, 1, 1, 0), (2, 2, 1, 0), "
                  "(3, 3, 1, 0), (4, 1, 2, 1), (5, 2, 2, 1), (6, 3, 2, 0), (7, 4, 3, 0)");
        // The pair's dqttr text appears unchanged as the DQ-TTR cell.
        db().exec("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2, dqttr) VALUES (1, 2, 1, 2, '1275')");
    }
    // A new Listen per call; the pair test relies on a second call seeing rows updated after the
    // first.
    Listen listen() { return Listen(db(), prompt); }

    // Joins each band's fields from listenZeilen with '|', so a detail row becomes
    // 'zeile|cell|cell…' and a whole list compares in one EXPECT_EQ.
    static QStringList zeilen(const Liste& l) {
        QStringList out;
        for (const QStringList& z : listenZeilen(l))
            out << z.join('|');
        return out;
    }
};
RALIVO_BACKENDS(ListenTest);

} // namespace

// In start-number order, unnumbered registrations follow the numbered ones. In Q-TTR order the
// values run 1600, 1500, 1200, and the empty Q-TTR comes last. mid(4) drops the four header bands
// that both orders share.
TEST_P(ListenTest, TeilnehmerlisteByEveryOrder) {
    const QStringList kopf{"titel|Stadtmeisterschaft", "titel|Teilnehmerliste", "anzahl|4",
                           "spalten|Startnr.|Name, Vorname|Q-TTR|Verein|Gebiet"};
    const Liste l = listen().teilnehmerliste(1, TeilnehmerListen::Sortierung::Startnummer, kStand);
    EXPECT_EQ(zeilen(l),
              kopf + QStringList({"zeile|12|MÜLLER, Hans|1500|TTC Zeil|UFR",
                                  "zeile|13|ÖZDEMIR, Ali|1200|TSV Bamberg|OFR",
                                  "zeile||MAIER, Max|1600|SC Ohne|", "zeile||BERG, Anna||TTC Zeil|UFR"}));
    EXPECT_EQ(l.definition.exportName, "Teilnehmerliste");
    EXPECT_EQ(l.definition.stand, kStand);
    EXPECT_EQ(l.definition.spalten[2].ausrichtung, Qt::AlignRight);
    EXPECT_EQ(zeilen(listen().teilnehmerliste(1, TeilnehmerListen::Sortierung::Qttr, kStand)).mid(4),
              (QStringList{"zeile||MAIER, Max|1600|SC Ohne|", "zeile|12|MÜLLER, Hans|1500|TTC Zeil|UFR",
                           "zeile|13|ÖZDEMIR, Ali|1200|TSV Bamberg|OFR", "zeile||BERG, Anna||TTC Zeil|UFR"}));
}

// Only competition 1's three entries appear. Sorted by player, the unnumbered one comes first,
// numbered ones carry their number padded inside the name cell, and Anw. shows x only for anwesend
// 1.
TEST_P(ListenTest, StarterlisteWithAndWithoutBirthDate) {
    const Liste l = listen().starterliste(1, TeilnehmerListen::Sortierung::Spieler, false, kStand);
    EXPECT_EQ(
        zeilen(l),
        (QStringList{"titel|Stadtmeisterschaft", "titel|Herren A", "titel|Start: 13.12.2026 10:00:00",
                     "anzahl|3", "spalten|Nr.|Name, Vorname|Verein|Gebiet|Anw.|Q-TTR",
                     "zeile|1.|MAIER, Max|SC Ohne|||1600", "zeile|2.| 12  MÜLLER, Hans|TTC Zeil|UFR|x|1500",
                     "zeile|3.| 13  ÖZDEMIR, Ali|TSV Bamberg|OFR||1200"}));
    EXPECT_EQ(l.definition.exportName, "Herren A");
    // With the birth-date flag a Geburtsdatum column follows the name; mid(4, 2) picks the column
    // band and the first row after three titles and the count.
    const Liste g = listen().starterliste(1, TeilnehmerListen::Sortierung::Spieler, true, kStand);
    EXPECT_EQ(zeilen(g).mid(4, 2),
              (QStringList{"spalten|Nr.|Name, Vorname|Geburtsdatum|Verein|Gebiet|Anw.|Q-TTR",
                           "zeile|1.|MAIER, Max|03.03.1985|SC Ohne|||1600"}));
}

// The pair row joins the partners' numbers with '-', their clubs with '-' and their regions with
// ':'.
TEST_P(ListenTest, PairStarterListJoinsTheTwoPartners) {
    const Liste l = listen().doppelStarterliste(2, 1, kStand);
    EXPECT_EQ(
        zeilen(l),
        (QStringList{"titel|Stadtmeisterschaft", "titel|Herren Doppel", "titel|Start: 13.12.2026 14:00:00",
                     "anzahl|1", "spalten|Nr.|Name, Vorname - Name, Vorname|Verein|Gebiet|DQ-TTR",
                     "zeile|1.| 12-13 MÜLLER, Hans - ÖZDEMIR, Ali|TTC Zeil-TSV Bamberg|UFR:OFR|1275"}));
    EXPECT_EQ(l.definition.fuss, FussArt::Seite);
    EXPECT_EQ(l.definition.exportName, "Herren Doppel");

    // Same club and region: one value; no start numbers: the names alone.
    db().exec("UPDATE anmeldung SET v_id = 1, zdg_id = 1, stnr = '' WHERE am_id IN (1, 2)");
    EXPECT_EQ(zeilen(listen().doppelStarterliste(2, 2, kStand)).last(),
              "zeile|1.|MÜLLER, Hans - ÖZDEMIR, Ali|TTC Zeil|UFR|1275");
}

// Registration 3 has amd_id 0 in competition 2 and must appear; the count is tied to however many
// rows the list has.
TEST_P(ListenTest, PlayersWithoutPartner) {
    const Liste l = listen().keinDoppelpartner(2, kStand);
    const QStringList z = zeilen(l);
    EXPECT_EQ(z.mid(0, 3),
              (QStringList{"titel|Stadtmeisterschaft", "titel|Herren Doppel", "titel|KEIN DOPPELPARTNER"}));
    EXPECT_EQ(z[4], "spalten|Nr.|Name, Vorname|Verein|Anw.");
    EXPECT_TRUE(z.contains("zeile|1.|MAIER, Max|SC Ohne|")) << z.join('\n').toStdString();
    // Rows are the bands after three titles, the count and the column band: size minus 5.
    EXPECT_EQ(z[3], "anzahl|" + QString::number(z.size() - 5));
    EXPECT_EQ(l.definition.exportName, "Kein_DP_Herren Doppel");
}

// Registrations 1 and 4 share v_id 1, so that club counts 2 and the count band shows 3 clubs. The
// Gebiet column here does not follow the registrations' zdg_id.
TEST_P(ListenTest, ClubListsCountTheirRegistrations) {
    EXPECT_EQ(
        zeilen(listen().vereine(1, kStand)),
        (QStringList{"titel|Stadtmeisterschaft", "titel|Vereine Turnier", "titel|(Detailzählung)", "anzahl|3",
                     "spalten|Verein|Gebiet|Teilnehmeranzahl", "zeile|TTC Zeil (info@ttc-zeil.de)|HAS|2",
                     "zeile|SC Ohne||1", "zeile|TSV Bamberg|UFR|1"}));
    // There is one level-1 group per competition with entries. The count 7 is the detail rows 3 +
    // 3 + 1, and the pair's two members count under their own clubs.
    const Liste k = listen().vereineKonkurrenz(1, kStand);
    EXPECT_EQ(zeilen(k),
              (QStringList{"titel|Stadtmeisterschaft", "titel|Vereine nach Konkurrenzen", "anzahl|7",
                           "spalten|Verein|Gebiet|Teilnehmeranzahl", "gruppe1|Herren A", "zeile|SC Ohne||1",
                           "zeile|TSV Bamberg|UFR|1", "zeile|TTC Zeil|HAS|1", "gruppe1|Herren Doppel",
                           "zeile|SC Ohne||1", "zeile|TSV Bamberg|UFR|1", "zeile|TTC Zeil|HAS|1",
                           "gruppe1|Damen A", "zeile|TTC Zeil|HAS|1"}));
    EXPECT_TRUE(k.definition.gruppe1.zusammenhalten);
    EXPECT_EQ(k.definition.exportName, "Vereine nach Konkurrenzen");
}

// Competitions without entries still get a row with zeros. The doubles row counts three clubs but
// one start, its single pair.
TEST_P(ListenTest, MeldestatistikListsEveryCompetition) {
    const Liste l = listen().meldestatistik(1, kStand);
    EXPECT_EQ(zeilen(l),
              (QStringList{"titel|Stadtmeisterschaft", "titel|Meldestatistik", "zaehler|Vereine:|3",
                           "zaehler|Teilnehmer:|4", "zaehler|Einzelstarts:|4",
                           "spalten|Konkurrenz|Anzahl Vereine|Anzahl Starts", "zeile|Herren A|3|3",
                           "zeile|Herren Doppel|3|1", "zeile|Damen A|1|1", "zeile|Jugend|0|0",
                           "zeile|Mixed|0|0", "zeile|Vorgabe Einzel|0|0"}));
    // anzahl stays -1 here; the counts live in the zaehler bands instead.
    EXPECT_EQ(l.definition.anzahl, -1);
}

// System 2 is a four-player round robin: three round groups and 4 × 3 / 2 = 6 matches, the first
// pairing 1 with 4. A blank form carries no tournament or stand.
TEST_P(ListenTest, BlankMatchFormOfARoundRobinSystem) {
    const Liste l = listen().spielsystem(2); // "Rangliste 4er"
    const QStringList z = zeilen(l);
    EXPECT_EQ(z.mid(0, 5),
              (QStringList{"titel|Turnier         : ________________________",
                           "titel|Konkurrenz : ________________________", "titel|Spielsystem: Rangliste 4er",
                           "titel|Anz: 4", "gruppe1|1. Runde"}));
    EXPECT_EQ(z[5],
              "zeile|1. _______________________________|-|4. _______________________________|____ : ____");
    EXPECT_EQ(z.filter("gruppe1|").size(), 3);
    EXPECT_EQ(z.filter("zeile|").size(), 6);
    EXPECT_TRUE(l.definition.turnier.isEmpty());
    EXPECT_TRUE(l.definition.stand.isEmpty());
    EXPECT_EQ(l.definition.exportName, "sp_Rangliste 4er");
}

TEST_P(ListenTest, MissingObjectsAndWrongKindsAreRefused) {
    struct Fall {
        std::function<void(Listen&)> aufruf;
        QString text;
    };
    const Fall faelle[] = {
        {[](Listen& l) { l.teilnehmerliste(9, TeilnehmerListen::Sortierung::Spieler, kStand); },
         "Turnier nicht vorhanden: 9"},
        {[](Listen& l) { l.vereine(9, kStand); }, "Turnier nicht vorhanden: 9"},
        {[](Listen& l) { l.meldestatistik(9, kStand); }, "Turnier nicht vorhanden: 9"},
        {[](Listen& l) { l.starterliste(99, TeilnehmerListen::Sortierung::Spieler, false, kStand); },
         "Konkurrenz nicht vorhanden: 99"},
        {[](Listen& l) { l.starterliste(2, TeilnehmerListen::Sortierung::Spieler, false, kStand); },
         "Keine Einzelkonkurrenz: 2"},
        {[](Listen& l) { l.doppelStarterliste(1, 1, kStand); }, "Keine Doppel/Mixedkonkurrenz: 1"},
        {[](Listen& l) { l.keinDoppelpartner(1, kStand); }, "Keine Doppel/Mixedkonkurrenz: 1"},
        {[](Listen& l) { l.spielsystem(999); }, "Spielsystem nicht vorhanden: 999"},
    };
    // Each case gets its own Listen; a call that returns instead of throwing counts as a failure.
    for (const Fall& f : faelle) {
        Listen l = listen();
        try {
            f.aufruf(l);
            ADD_FAILURE() << "no refusal: " << f.text.toStdString();
        } catch (const BerichtFehler& e) {
            EXPECT_EQ(e.text(), f.text);
        }
    }
    // db().count returns the query's value, here the smallest id with sy_typ 2, which this test
    // treats as a knockout system.
    const int ko = db().count("SELECT MIN(sy_id) FROM sy_systeme WHERE sy_typ = 2");
    try {
        listen().spielsystem(ko);
        ADD_FAILURE() << "knockout system accepted";
    } catch (const BerichtFehler& e) {
        EXPECT_EQ(e.text(), "Nur für Ranglisten-Spielsysteme möglich!");
    }
}
