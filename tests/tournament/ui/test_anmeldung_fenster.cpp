/*
 * Registration tests on the main window's "Teilnehmer" tab of tournament 1. Each test queues
 * nested dialog steps with imFenster and danach before clicking the tab button that opens the
 * search or registration window, then checks the stored rows, the current list row and the counts
 * in the tree. The local step builders compare labels, line edits, the competition list with check
 * and enabled states, the visible criteria fields and the search dialog's lists and buttons.
 * Scripted prompt answers are queued before the click that raises the question.
 */
#include "FensterFixture.h"

#include "tournament/ui/StilModell.h"
#include "tournament/ui/TeilnehmerTab.h"
#include "widgets/ListenModell.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ralivo;
using namespace ralivo::test;

namespace {

const QString kAnmeldung = QStringLiteral("Anmeldung Neu/Ändern");
const QString kSuche = QStringLiteral("Suchen nach Spieler/Verein");

// ASSERT_TRUE leaves only this step's lambda, so the dialog's remaining steps still run after a
// missing label.
Schritt label(const char* name, const QString& erwartet) {
    return [=](QDialog* d) {
        auto* l = d->findChild<QLabel*>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->text(), erwartet) << name;
    };
}

Schritt feld(const char* name, const QString& erwartet) {
    return [=](QDialog* d) {
        auto* e = d->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->text(), erwartet) << name;
    };
}

// The competitions as "text|checked|enabled".
Schritt konkurrenzen(const QStringList& erwartet) {
    return [=](QDialog* d) {
        auto* l = d->findChild<QListWidget*>("konkurrenzen");
        ASSERT_TRUE(l);
        QStringList ist;
        // Each item becomes text plus "|x" or "|" for the check state and "|an" or "|aus" for
        // enabled, e.g. "Herren A [8,00] 13.12.2026 10:00:00|x|aus".
        for (int i = 0; i < l->count(); ++i)
            ist << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? "|x" : "|") +
                       ((l->item(i)->flags() & Qt::ItemIsEnabled) ? "|an" : "|aus");
        EXPECT_EQ(ist, erwartet);
    };
}

Schritt kriterien(const QStringList& erwartet) {
    return [=](QDialog* d) {
        QStringList ist;
        // Fields kriterium1 to kriterium6 that are not visible in the dialog are skipped, so the
        // expected list's length is the number of shown levels.
        for (int i = 1; i <= 6; ++i) {
            auto* e = d->findChild<QLineEdit*>(QStringLiteral("kriterium%1").arg(i));
            if (e && e->isVisibleTo(d))
                ist << e->text();
        }
        EXPECT_EQ(ist, erwartet);
    };
}

// Rows of the search dialog's lists and whether its endings are enabled.
Schritt suche(const QStringList& spieler, const QStringList& vereine, const char* knoepfe) {
    return [=](QDialog* d) {
        EXPECT_EQ(zeilen(d->findChild<QTableView*>("spieler"), 2), spieler);
        EXPECT_EQ(zeilen(d->findChild<QTableView*>("vereine"), 2), vereine);
        QString an;
        // Builds one digit per button in this order, take over, new player, new club; "011" means
        // only the two new buttons are enabled.
        for (const char* k : {"uebernehmen", "neuerSpieler", "neuerVerein"})
            an += d->findChild<QPushButton*>(k)->isEnabled() ? '1' : '0';
        EXPECT_EQ(an, knoepfe);
    };
}

class AnmeldungFensterTest : public FensterTest {
  protected:
    // Clicking the tournament node must bring up the "Teilnehmer" tab, which every test here works
    // on.
    void SetUp() override {
        FensterTest::SetUp();
        klickAuf("Stadtmeisterschaft");
        ASSERT_EQ(w->pages()->currentWidget(), tab());
    }
    TeilnehmerTab* tab() { return w->teilnehmer(); }
    QPushButton* knopf(TeilnehmerTab::Knopf k) { return tab()->knopf(k); }
    QString aktuell() {
        const int z = aktuelleZeile(tab()->liste());
        // Text of column 1 of the current row, or empty when no row is current.
        return z < 0 ? QString() : tab()->modell()->text(z, 1);
    }
    QString baum(const QString& anfang) {
        const auto hits = w->tree()->findItems(anfang, Qt::MatchStartsWith | Qt::MatchRecursive);
        return hits.isEmpty() ? QString() : hits.first()->text(0);
    }
};

} // namespace

// New mode from the search dialog's first ending; the search then goes on in the club.
TEST_F(AnmeldungFensterTest, NewRegistrationThroughTheSearch) {
    // Only BERG%X is expected in the list, not BERG or BERGMANN, so the search takes % as a
    // literal character.
    tab()->suchFeld()->setText("berg%");
    // The steps run in order: check the search lists, queue the wait for the registration window,
    // then click take-over, which opens it.
    imFenster(
        kSuche,
        {suche({"BERG%X|Ida"}, {"101|TTC Zeil"}, "111"), label("verein", "Verein: TTC Zeil"),
         danach(kAnmeldung,
                {label("name", "BERG%X"), label("vorname", "Ida"),
                 [](QDialog* d) {
                     EXPECT_EQ(d->findChild<QLabel*>("gebdatum")->toolTip(), "08.08.2008");
                     EXPECT_EQ(d->findChild<QComboBox*>("verein")->currentText(), "TTC Zeil");
                     EXPECT_TRUE(d->findChild<QGroupBox*>("vorgabe")->isVisibleTo(d)); // class "Vorgabe"
                 },
                 feld("qttr", "900"), kriterien({"BY", "UFR", "HAS"}), konkurrenz("Jugend", true),
                 text("stnr", "12"), danach(kSuche, {suche({}, {"101|TTC Zeil"}, "011"), abbrechen}), ok}),
         klick("uebernehmen")});
    QTest::mouseClick(knopf(TeilnehmerTab::SucheDirekt), Qt::LeftButton);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('\n').toStdString();
    // The three criteria BY, UFR and HAS are stored joined as "BY-UFR-HAS", along with start
    // number 12, Q-TTR 900 and the Jugend competition, kn_id 4.
    EXPECT_EQ(wert("SELECT g.zd_gebiet || '/' || a.stnr || '/' || a.qttr || '/' || k.kn_id FROM anmeldung a "
                   "JOIN zd_gebiete g ON g.zdg_id = a.zdg_id JOIN amklasse k ON k.am_id = a.am_id WHERE "
                   "a.sl_id = 8"),
              "BY-UFR-HAS/12/900/4");
    EXPECT_EQ(aktuell(), "BERG%X");
    // Two entries in Jugend: ÖZDEMIR from the fixture and the new one.
    EXPECT_EQ(baum("Jugend"), "Jugend (2)");

    // A condition failing asks; No keeps the window open, nothing saved.
    tab()->suchFeld()->setText("berg_");
    // Queued answer to the condition question that OK raises; No keeps the registration window
    // open.
    prompt.answer(Prompt::Answer::No);
    imFenster(kSuche,
              {suche({"BERG_MANN|Udo"}, {"104|DJK Kreis"}, "111"),
               danach(kAnmeldung, {konkurrenz("Damen A", true), ok,
                                   [this](QDialog*) {
                                       EXPECT_EQ(prompt.lastText(),
                                                 "Soll Spieler Udo BERG_MANN in folgenden Konkurrenzen \r\n "
                                                 "Damen A Geschlecht: [männlich] - (weiblich)\r\n\r\n"
                                                 "wirklich aufgenommen werden ?");
                                   },
                                   abbrechen}),
               klick("uebernehmen")});
    QTest::mouseClick(knopf(TeilnehmerTab::SucheSpieler), Qt::LeftButton);
    // The registration was cancelled after the refused question, so player 6 has no row.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM anmeldung WHERE sl_id = 6"), 0);
}

// Change mode: invoiced and placed entries stay, the handicap area, the club lookup repeats
// the prefill.
TEST_F(AnmeldungFensterTest, ChangeModeKeepsInvoicedAndPlacedEntries) {
    // rech_id marks the Herren Doppel entry as invoiced, and the draw rows below place starter
    // entry 1, so both existing entries show checked and disabled.
    w->db().exec("UPDATE amklasse SET rech_id = 5 WHERE amk_id = 2");
    w->db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez) VALUES (1, 1, 'Vorrunde')");
    w->db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    w->db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, 1)");
    w->db().exec(
        "INSERT INTO amkriterium (amr_id, am_id, stufe, kr_wert) VALUES (1, 1, 1, 'X1'), (2, 1, 2, 'X2')");
    klickeZeile(tab()->liste(), "MÜLLER", 1);
    imFenster(kAnmeldung,
              {konkurrenzen({"Herren A [8,00] 13.12.2026 10:00:00|x|aus",
                             "Herren Doppel [10,00] 13.12.2026 14:00:00 - STG bezahlt|x|aus",
                             "Damen A [8,00] 13.12.2026 10:00:00||an",
                             "Jugend [5,00] 13.12.2026 09:00:00||an", "Mixed [10,00] 13.12.2026 15:00:00||an",
                             "Vorgabe Einzel [6,00] 13.12.2026 11:00:00||an"}),
               kriterien({"X1", "X2", ""}), feld("stnr", "1"),
               [](QDialog* d) {
                   auto* bereich = d->findChild<QGroupBox*>("vorgabe");
                   EXPECT_TRUE(bereich->isVisibleTo(d));
                   auto* stufe = d->findChild<QComboBox*>("vorgabe1");
                   ASSERT_EQ(stufe->count(), 3);
                   EXPECT_EQ(stufe->itemText(1), "A");
                   EXPECT_EQ(stufe->itemText(2), "B");
               },
               wahl("verein", "TSV Bamberg"), kriterien({"BY", "UFR", "UFR"}),
               konkurrenz("Vorgabe Einzel", true), wahl("vorgabe1", "B"), text("qttr", "15x"), ok,
               [this](QDialog*) { EXPECT_EQ(prompt.lastText(), "In Q-TTR sind nur Zahlen erlaubt!"); },
               text("qttr", "1510"), ok});
    QTest::mouseClick(knopf(TeilnehmerTab::Aendern), Qt::LeftButton);
    EXPECT_EQ(
        wert("SELECT a.v_id || '/' || a.qttr || '/' || g.zd_gebiet FROM anmeldung a JOIN zd_gebiete g ON "
             "g.zdg_id = a.zdg_id WHERE a.am_id = 1"),
        "2/1510/BY-UFR-UFR");
    EXPECT_EQ(zahl("SELECT vg_klid FROM amklasse WHERE am_id = 1 AND kn_id = 5"), 12);
    // Three entries: the two kept ones plus the new Vorgabe Einzel.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM amklasse WHERE am_id = 1"), 3);
    EXPECT_EQ(aktuell(), "MÜLLER");
    EXPECT_EQ(baum("Vorgabe Einzel"), "Vorgabe Einzel (2)");
}

// "Spieler &nicht in Liste beim Verein" and "Verein nicht in Liste": the new player (and
// club) is registered, then the search goes on in that club.
TEST_F(AnmeldungFensterTest, SearchEndsWithANewPlayerOrANewClub) {
    // "tsv" matches no player but one club, so only the two "new" buttons are enabled.
    tab()->suchFeld()->setText("tsv");
    imFenster(
        kSuche,
        {suche({}, {"102|TSV Bamberg"}, "011"),
         danach("Spieler Neu/Ändern",
                {text("name", "Neumann"), text("vorname", "Nina"), text("gebdatum", "01.02.2003"),
                 [](QDialog* d) {
                     for (auto* r : d->findChildren<QRadioButton*>())
                         r->setChecked(r->text() == "weiblich");
                 },
                 danach(kAnmeldung, {label("name", "Neumann"), kriterien({"BY", "UFR", "UFR"}),
                                     danach(kSuche, {suche({}, {"102|TSV Bamberg"}, "011"), abbrechen}), ok}),
                 ok}),
         klick("neuerSpieler")});
    QTest::mouseClick(knopf(TeilnehmerTab::SucheVerein), Qt::LeftButton);
    EXPECT_EQ(
        wert("SELECT s.name || '/' || s.ges_id || '/' || a.v_id FROM anmeldung a JOIN spieler s ON s.sl_id = "
             "a.sl_id WHERE s.vorname = 'Nina'"),
        "Neumann/1/2");
    EXPECT_EQ(aktuell(), "Neumann");

    // Three windows nest: the new club, then a new player in it, then the registration, and
    // finally the search again in the new club number 777.
    imFenster(
        kSuche,
        {danach("Verein Neu/Ändern",
                {text("vnr", "777"), text("verein", "TTV Neu"), text("verein_lg", "TTV Neustadt"),
                 [](QDialog* d) {
                     auto* g = d->findChild<QComboBox*>("g_id");
                     g->setCurrentIndex(g->findText("Bayern", Qt::MatchContains));
                 },
                 danach("Spieler Neu/Ändern",
                        {text("name", "Erst"), text("vorname", "Egon"), text("gebdatum", "03.04.1999"),
                         danach(kAnmeldung, {kriterien({"BY", "BY", "BY"}), ok,
                                             danach(kSuche, {suche({}, {"777|TTV Neu"}, "011"), abbrechen})}),
                         ok}),
                 ok}),
         klick("neuerVerein")});
    QTest::mouseClick(knopf(TeilnehmerTab::SucheDirekt), Qt::LeftButton);
    EXPECT_EQ(
        wert("SELECT v.verein || '/' || s.name FROM anmeldung a JOIN spieler s ON s.sl_id = a.sl_id JOIN "
             "verein v ON v.v_id = a.v_id WHERE s.vorname = 'Egon'"),
        "TTV Neu/Erst");
    EXPECT_EQ(aktuell(), "Erst");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('\n').toStdString();
}

// "&Anderer Spieler": a player of the club not yet registered replaces the registration's
// player after the question; OK saves it with the condition warning.
TEST_F(AnmeldungFensterTest, AnotherPlayerReplacesTheRegisteredOne) {
    klickeZeile(tab()->liste(), "MÜLLER", 1);
    // Two Yes answers in order: the replace question, then the condition question about gender, as
    // neue() shows below.
    prompt.answer(Prompt::Answer::Yes);
    prompt.answer(Prompt::Answer::Yes);
    imFenster(kAnmeldung,
              {danach(kSuche, {suche({"BERG%X|Ida"}, {"101|TTC Zeil"}, "111"), klick("uebernehmen")}),
               klick("andererSpieler"), label("name", "BERG%X"), label("vorname", "Ida"), ok});
    QTest::mouseClick(knopf(TeilnehmerTab::Aendern), Qt::LeftButton);
    EXPECT_EQ(
        neue(),
        QStringList({"Soll vorhandener Spieler \n\r\n\rMÜLLER,Hans [TTC Zeil] \n\r\n\rin Anmeldung durch "
                     "Spieler \n\r\n\rBERG%X,Ida [TTC Zeil] \n\r\n\rersetzt werden?",
                     "Soll Spieler Ida BERG%X in folgenden Konkurrenzen \r\n Herren A Geschlecht: "
                     "[weiblich] - (männlich)\r\n\r\nwirklich aufgenommen werden ?"}));
    // Registration 1 now belongs to player 8, the one taken from the search.
    EXPECT_EQ(zahl("SELECT sl_id FROM anmeldung WHERE am_id = 1"), 8);
    EXPECT_EQ(aktuell(), "BERG%X");
}
