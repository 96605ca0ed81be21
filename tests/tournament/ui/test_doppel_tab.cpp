#include "FensterFixture.h"

#include "tournament/ui/DoppelTab.h"
#include "tournament/ui/StilModell.h"
#include "tournament/ui/TeilnehmerTab.h"
#include "widgets/ListenModell.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class DoppelTabTest : public FensterTest {
  protected:
    void SetUp() override {
        FensterTest::SetUp();
        klickAuf("Herren Doppel");
        ASSERT_EQ(w->pages()->currentWidget(), tab());
    }
    DoppelTab* tab() { return w->doppel(); }
    void klick(DoppelTab::Knopf k) { QTest::mouseClick(tab()->knopf(k), Qt::LeftButton); }
    // Enabled of new, partner 1, partner 2, delete, starter list, no partner.
    QString knoepfe() {
        QString s;
        for (int k = 0; k < DoppelTab::AnzahlKnoepfe; ++k)
            s += tab()->knopf(static_cast<DoppelTab::Knopf>(k))->isEnabled() ? '1' : '0';
        return s;
    }
    QString aktuell(QTableView* t) {
        const int z = aktuelleZeile(t);
        return z < 0 ? QString() : listenModell(t)->text(z, 0);
    }
    ZellStil stil(int spalte, bool ausgewaehlt = false) {
        return tab()->paarModell()->stil(0, spalte, ausgewaehlt);
    }
    // Reads the tab again as choosing the competition does.
    void neuLesen() {
        QComboBox* k = tab()->konkurrenzAuswahl();
        emit k->activated(k->currentIndex());
    }
};

} // namespace

// New pair, both partner changes with the admission questions, colours, a placed pair and
// the delete; the lists keep their positions.
TEST_F(DoppelTabTest, PairsAreFormedChangedColouredAndDeleted) {
    EXPECT_EQ(tab()->konkurrenzAuswahl()->currentText(), "Herren Doppel");
    EXPECT_EQ(zeilen(tab()->spielerListe()),
              QStringList({"MAIER|Max|männlich|SC Ohne", "MÜLLER|Hans|männlich|TTC Zeil"}));
    EXPECT_EQ(tab()->spielerModell()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_FALSE(tab()->spielerModell()->index(1, 0).data(Qt::ForegroundRole).isValid()); // entered: dp 1
    EXPECT_EQ(knoepfe(), "100001");
    EXPECT_TRUE(tab()->paarListe()->isColumnHidden(7)); // no handicap tournament

    klickeZeile(tab()->spielerListe(), "MÜLLER");
    klick(DoppelTab::Neu);
    EXPECT_EQ(zeilen(tab()->paarListe()), QStringList({"MÜLLER|Hans|TTC Zeil|||||"}));
    EXPECT_EQ(aktuell(tab()->paarListe()), "MÜLLER");
    EXPECT_EQ(aktuell(tab()->spielerListe()), "MAIER"); // the old row, clamped to the list
    EXPECT_EQ(w->focusWidget(), tab()->spielerListe());
    EXPECT_EQ(tab()->paarAnzahl()->text(), "Anzahl: 1");
    EXPECT_EQ(knoepfe(), "011110");
    const int amd = zahl("SELECT amd_id FROM amdoppel");
    EXPECT_EQ(zahl("SELECT amd_id FROM amklasse WHERE amk_id = 2"), amd);

    // MAIER is not entered for the doubles: both questions, then a new entry.
    prompt.answer(Prompt::Answer::Yes);
    klick(DoppelTab::Partner2);
    EXPECT_EQ(neue(),
              QStringList({"Spieler MAIER, Max ist nicht für Doppel/Mixedklasse vorgesehen!\r\nSoll dieser "
                           "trotzdem für Doppel/Mixedklasse eingesetzt werden?"}));
    EXPECT_EQ(zeilen(tab()->paarListe()), QStringList({"MÜLLER|Hans|TTC Zeil||MAIER|Max|SC Ohne|"}));
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM amklasse WHERE am_id = 5 AND kn_id = 2 AND am_id2 = 1"), 1);
    EXPECT_EQ(wert("SELECT dqttr FROM amdoppel"), "3050"); // (1600 + 3 × 1500) / 2
    EXPECT_EQ(zeilen(tab()->spielerListe()), QStringList());
    EXPECT_EQ(knoepfe(), "000110"); // nobody left to put in

    // The partner shows on the "Teilnehmer" tab.
    w->pages()->setCurrentWidget(w->teilnehmer());
    klickeZeile(w->teilnehmer()->liste(), "MAIER", 1);
    EXPECT_EQ(zeilen(w->teilnehmer()->meldungsListe()),
              QStringList({"Herren A|||", "Herren Doppel|MÜLLER, Hans|TTC Zeil|"}));
    w->pages()->setCurrentWidget(tab());

    // Colours: on the day, a present and an absent partner; finished.
    w->db().exec("UPDATE konkurrenz SET klstat = 11 WHERE kn_id = 2");
    w->db().exec("UPDATE anmeldung SET anwesend = 1 WHERE am_id = 1");
    neuLesen();
    EXPECT_TRUE(stil(0).fett);
    EXPECT_EQ(stil(4).text, QColor(Qt::red));
    EXPECT_EQ(stil(4, true).hintergrund, QColor(Qt::red));
    EXPECT_EQ(stil(3).hintergrund, QColor(Qt::gray));
    EXPECT_TRUE(stil(3).fett);
    w->db().exec("UPDATE konkurrenz SET klstat = 30 WHERE kn_id = 2");
    neuLesen();
    EXPECT_EQ(stil(0).text, QColor(Qt::darkGreen));
    EXPECT_EQ(stil(6, true).hintergrund, QColor(Qt::darkGreen));
    EXPECT_EQ(stil(3, true).hintergrund, QColor(Qt::gray)); // the separator stays

    // Replacing partner 1: the old one is free again.
    w->db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, qttr, anwesend, nachmeld, zdg_id) VALUES "
                 "(8, 1, 4, 6, '1000', 0, 0, 0)");
    w->db().exec(
        "INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id, vg_klid, rech_id, fstat) VALUES "
        "(20, 8, 2, 0, 0, 0, 0, 0)");
    neuLesen();
    klickeZeile(tab()->spielerListe(), "BERG_MANN");
    klick(DoppelTab::Partner1);
    EXPECT_EQ(zeilen(tab()->paarListe()), QStringList({"BERG_MANN|Udo|DJK Kreis||MAIER|Max|SC Ohne|"}));
    EXPECT_EQ(zeilen(tab()->spielerListe(), 1), QStringList({"MÜLLER"}));
    EXPECT_EQ(aktuell(tab()->spielerListe()), "MÜLLER");
    EXPECT_EQ(aktuell(tab()->paarListe()), "BERG_MANN");

    // Placed in a draw: no partner change, no delete.
    w->db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez) VALUES (1, 2, 'Vorrunde')");
    w->db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    w->db().exec(
        QString("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, %1)").arg(amd));
    neuLesen();
    EXPECT_EQ(knoepfe(), "000010");
    w->db().exec("DELETE FROM al_starterfeld");
    neuLesen();

    prompt.answer(Prompt::Answer::Yes);
    klick(DoppelTab::Loeschen);
    EXPECT_EQ(neue(),
              QStringList({"Soll Doppel/Mixed BERG_MANN, Udo / MAIER, Max wirklich gelöscht werden ?"}));
    EXPECT_EQ(zeilen(tab()->paarListe()), QStringList());
    EXPECT_EQ(zeilen(tab()->spielerListe(), 1), QStringList({"BERG_MANN", "MAIER", "MÜLLER"}));
    EXPECT_EQ(knoepfe(), "100001");
}

// The handicap column shows, 200 wide, for a class with a handicap tournament.
TEST_F(DoppelTabTest, HandicapColumnOnlyForAHandicapClass) {
    w->db().exec(
        "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, stg, typ, startdatetime, geschlecht, b_stichtag, "
        "e_stichtag, b_ttr, e_ttr, klstat) VALUES (8, 3, 'Vorgabe Doppel', '6,00', 2, '13.12.2026 "
        "12:00:00', 0, '', '', 0, 0, 0)");
    tab()->zeigeTurnier(1, 8);
    EXPECT_EQ(tab()->konkurrenzAuswahl()->currentText(), "Vorgabe Doppel");
    EXPECT_FALSE(tab()->paarListe()->isColumnHidden(7));
    EXPECT_EQ(tab()->paarListe()->columnWidth(7), 200);
    EXPECT_EQ(zeilen(tab()->spielerListe(), 1), QStringList({"BERG"})); // entered in the class only: dp 0
    EXPECT_EQ(knoepfe(), "000000");
}

// Double-click on a doubles entry of the "Teilnehmer" tab: the "Doppel/Mixed" tab on its
// pair, or on the player when he has no partner.
TEST_F(DoppelTabTest, DoubleClickOnAnEntrySwitchesTabs) {
    klickeZeile(tab()->spielerListe(), "MÜLLER");
    klick(DoppelTab::Neu);
    const auto aufEintrag = [this](const QString& spieler) {
        klickAuf("Stadtmeisterschaft");
        TeilnehmerTab* t = w->teilnehmer();
        ASSERT_EQ(w->pages()->currentWidget(), t);
        klickeZeile(t->liste(), spieler, 1);
        klickeZeile(t->meldungsListe(), "Herren Doppel", 0, true);
    };
    aufEintrag("MÜLLER");
    ASSERT_EQ(w->pages()->currentWidget(), tab());
    EXPECT_EQ(aktuell(tab()->paarListe()), "MÜLLER");
    EXPECT_EQ(w->focusWidget(), tab()->paarListe());

    prompt.answer(Prompt::Answer::Yes);
    klick(DoppelTab::Loeschen);
    aufEintrag("MÜLLER");
    ASSERT_EQ(w->pages()->currentWidget(), tab());
    EXPECT_EQ(aktuell(tab()->spielerListe()), "MÜLLER");
    EXPECT_EQ(w->focusWidget(), tab()->spielerListe());

    // A singles entry stays where it is.
    klickAuf("Stadtmeisterschaft");
    klickeZeile(w->teilnehmer()->liste(), "MÜLLER", 1);
    klickeZeile(w->teilnehmer()->meldungsListe(), "Herren A", 0, true);
    EXPECT_EQ(w->pages()->currentWidget(), w->teilnehmer());
}
