/*
 * Drives the participants tab of the main window through its fixture. Each test starts from the
 * tournament opened in the tree, with the day status set and the list read. Helpers read the list
 * back as plain rows, pick the column-1 name out of each row, and click rows and header sections.
 * Another helper packs the enabled state of three buttons into a string. The tests cover the list
 * modes, sorting and row styles as read from the model's roles, button states against the
 * selection, the commands that change the database and re-position the list, and the windows the
 * tab opens, whose steps are queued with imFenster before the click that opens them.
 */
#include "FensterFixture.h"

#include "tournament/TeilnehmerListen.h"
#include "tournament/ui/DoppelTab.h"
#include "tournament/ui/StilModell.h"
#include "tournament/ui/TeilnehmerTab.h"
#include "widgets/ListenModell.h"

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class TeilnehmerTabTest : public FensterTest {
  protected:
    // Opening the tournament in the tree must switch the page stack to this tab, or the assertion
    // ends the set-up there. lesen() runs last, after tagesStatus(), so every test starts from a
    // freshly read list.
    void SetUp() override {
        FensterTest::SetUp();
        klickAuf("Stadtmeisterschaft");
        ASSERT_EQ(w->pages()->currentWidget(), tab());
        tagesStatus();
        tab()->lesen();
    }
    TeilnehmerTab* tab() { return w->teilnehmer(); }
    QPushButton* knopf(TeilnehmerTab::Knopf k) { return tab()->knopf(k); }
    QStringList namen() {
        // Keeps only the text between the first and second '|' of each row, so a row such as
        // "4|KLEIN|Eva" yields "KLEIN". A row without two separators does not match and is left
        // whole.
        return zeilen(tab()->liste()).replaceInStrings(QRegularExpression("^[^|]*\\|([^|]*)\\|.*"), "\\1");
    }
    void waehle(const QString& name) { klickeZeile(tab()->liste(), name, 1); }
    // Returns an empty string when the view has no current row; otherwise it returns the column-1
    // text of that row, taken from the model.
    QString aktuell() {
        const int z = aktuelleZeile(tab()->liste());
        return z < 0 ? QString() : tab()->modell()->text(z, 1);
    }
    // Enabled of "&Ändern", "&Löschen", "&An-/Abwesend".
    QString knoepfe() {
        QString s;
        // The order is fixed as change, delete, presence, so "101" means change and presence are
        // enabled and delete is disabled.
        for (auto k : {TeilnehmerTab::Aendern, TeilnehmerTab::Loeschen, TeilnehmerTab::AnAbwesend})
            s += knopf(k)->isEnabled() ? '1' : '0';
        return s;
    }
    void klickeKopf(int spalte) {
        QHeaderView* h = tab()->liste()->horizontalHeader();
        // Clicks 5 pixels right of the section's left edge, in header viewport coordinates, so the
        // click lands on that column and not on the border with its neighbour.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(spalte) + 5, 5));
    }
};

} // namespace

// Both modes, sorting by name and club with the marked title, and the row colours.
TEST_F(TeilnehmerTabTest, ListShowsBothModesSortedAndColoured) {
    // The fixture opens in the "Alle" mode, where the competition lookup is disabled and the
    // start-list button is hidden.
    EXPECT_TRUE(tab()->alle()->isChecked());
    EXPECT_TRUE(tab()->alle()->isEnabled());
    EXPECT_FALSE(tab()->konkurrenzAuswahl()->isEnabled());
    EXPECT_FALSE(knopf(TeilnehmerTab::Starterliste)->isVisibleTo(tab()));
    EXPECT_EQ(namen(), QStringList({"BERG", "BERGMANN", "KLEIN", "MAIER", "MÜLLER", "ÖZDEMIR"}));
    EXPECT_EQ(tab()->anzahl()->text(), "Anzahl: 6");
    EXPECT_EQ(tab()->sortText()->text(), "sortiert nach Name");
    // Reads the header font from the model: the sorted column's header is bold and underlined, the
    // others are not.
    const auto kopfFont = [&](int spalte) {
        return tab()->modell()->headerData(spalte, Qt::Horizontal, Qt::FontRole).value<QFont>();
    };
    EXPECT_TRUE(kopfFont(1).bold() && kopfFont(1).underline());
    EXPECT_FALSE(kopfFont(4).bold());

    klickeKopf(4);
    EXPECT_EQ(namen(), QStringList({"BERGMANN", "MAIER", "KLEIN", "ÖZDEMIR", "BERG", "MÜLLER"}));
    EXPECT_EQ(tab()->sortText()->text(), "sortiert nach Verein");
    EXPECT_TRUE(kopfFont(4).bold() && kopfFont(4).underline());
    EXPECT_FALSE(kopfFont(1).bold());
    klickeKopf(2); // "Vorname" does not sort
    EXPECT_EQ(namen().first(), "BERGMANN");
    // Clicking column 1 goes back to the name order.
    klickeKopf(1);
    EXPECT_EQ(namen().first(), "BERG");

    // Row colours, unselected and selected; the yellow of several classes; the NG cell.
    const StilModell* m = tab()->modell();
    // One expected style per player: the name cell's text colour, bold and background, the
    // background of column 5, and the name cell's background when the row is selected.
    struct Fall {
        const char* name;
        QColor text;
        bool fett;
        QColor hintergrund; // of the name cell
        QColor ng;
        QColor gewaehltHintergrund;
    };
    // A default QColor is invalid, and value<QColor>() gives the same invalid colour when the
    // model returns nothing for a role, so "keine" matches an unstyled cell.
    const QColor keine;
    const Fall faelle[] = {
        {"BERG", Qt::red, false, Qt::yellow, Qt::yellow, Qt::red}, // on the day, absent; 2 classes; late
        {"BERGMANN", keine, false, keine, Qt::white, keine},       // no entries
        {"KLEIN", keine, true, keine, Qt::green, QColor(100, 149, 237)},    // present; late twice
        {"ÖZDEMIR", Qt::darkGreen, false, keine, Qt::white, Qt::darkGreen}, // all finished
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Rows are looked up by name rather than by position, since their position depends on the
        // sort. The ASSERT stops this case if the name is missing.
        const int z = static_cast<int>(namen().indexOf(f.name));
        ASSERT_GE(z, 0);
        EXPECT_EQ(m->index(z, 1).data(Qt::ForegroundRole).value<QColor>(), f.text);
        EXPECT_EQ(m->index(z, 1).data(Qt::FontRole).value<QFont>().bold(), f.fett);
        EXPECT_EQ(m->index(z, 1).data(Qt::BackgroundRole).value<QColor>(), f.hintergrund);
        EXPECT_EQ(m->index(z, 5).data(Qt::BackgroundRole).value<QColor>(), f.ng);
        // stil() with its third argument true returns the style of a selected row, which the
        // data() roles above do not cover.
        EXPECT_EQ(m->stil(z, 1, true).hintergrund, f.gewaehltHintergrund);
    }

    // From the tree's competition: "Nach Klasse" on it, colours over it alone.
    klickAuf("Damen A");
    ASSERT_EQ(w->pages()->currentWidget(), tab());
    tagesStatus();
    tab()->lesen();
    // Opening a competition from the tree switches the tab to the class mode, with that
    // competition preselected in the lookup.
    EXPECT_TRUE(tab()->klasse()->isChecked());
    EXPECT_EQ(tab()->konkurrenzAuswahl()->currentText(), "Damen A");
    EXPECT_TRUE(tab()->konkurrenzAuswahl()->isEnabled());
    EXPECT_TRUE(knopf(TeilnehmerTab::Starterliste)->isVisibleTo(tab()));
    EXPECT_EQ(namen(), QStringList({"BERG", "KLEIN"}));
    EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow)); // classes: all

    // Another competition of the lookup, then back to "Alle", sorted by name.
    klickeKopf(4);
    QComboBox* kn = tab()->konkurrenzAuswahl();
    kn->setCurrentIndex(kn->findText("Jugend"));
    // setCurrentIndex alone does not emit activated, because Qt emits it only for user choices, so
    // the test emits it to run the tab's handler.
    emit kn->activated(kn->currentIndex());
    EXPECT_EQ(namen(), QStringList({"ÖZDEMIR"}));
    EXPECT_EQ(tab()->sortText()->text(), "sortiert nach Name");
    // Clicking "Alle" brings back all six players and hides the start-list button again.
    QTest::mouseClick(tab()->alle(), Qt::LeftButton);
    EXPECT_EQ(namen().size(), 6);
    EXPECT_FALSE(knopf(TeilnehmerTab::Starterliste)->isVisibleTo(tab()));

    // Shown again, the tab reads what changed meanwhile.
    w->db().exec("UPDATE anmeldung SET anwesend = 1 WHERE am_id = 2");
    // Showing another page and then this tab again makes the tab re-read; no lesen() call is made
    // here.
    w->pages()->setCurrentWidget(w->doppel());
    w->pages()->setCurrentWidget(tab());
    EXPECT_TRUE(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    // No message may have been raised at any point in the test.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('\n').toStdString();
}

// The buttons follow the current and the selected rows; presence and delete re-read the
// list and position it.
TEST_F(TeilnehmerTabTest, ButtonsFollowTheSelectionAndCommandsPosition) {
    // Each string follows knoepfe(): change, delete, presence. Delete is enabled only when the
    // player has no entries, and presence only with an entry on the day, where a finished entry
    // also counts.
    const std::pair<const char*, const char*> faelle[] = {
        {"BERG", "101"},     // entries, on the day
        {"BERGMANN", "110"}, // no entries
        {"MAIER", "100"},    // entries, none on the day
        {"ÖZDEMIR", "101"},  // finished counts as on the day
    };
    for (const auto& [name, erwartet] : faelle) {
        waehle(name);
        EXPECT_EQ(knoepfe(), erwartet) << name;
    }
    // The loop ends on ÖZDEMIR, so both boxes are titled with that player's full name.
    EXPECT_EQ(tab()->meldungenBox()->title(), "Konkurrenzen für ÖZDEMIR Ali");
    EXPECT_EQ(tab()->kriterienBox()->title(), "Kriterium für ÖZDEMIR Ali");
    EXPECT_FALSE(knopf(TeilnehmerTab::ClickTT)->isEnabled());
    EXPECT_FALSE(knopf(TeilnehmerTab::Import)->isEnabled());

    // Several rows: no change, no delete.
    waehle("BERG");
    // Row 2 in name order is KLEIN. Adding that row to BERG's selection leaves BERG as the current
    // row.
    const QModelIndex klein = tab()->liste()->model()->index(2, 0);
    tab()->liste()->selectionModel()->select(klein, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(knoepfe(), "001");
    // The toggle flips each selected player: BERG (am_id 2) goes from absent to present, and KLEIN
    // (am_id 4) from present to absent.
    QTest::mouseClick(knopf(TeilnehmerTab::AnAbwesend), Qt::LeftButton);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM anmeldung WHERE am_id = 2 AND anwesend = 1"), 1);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM anmeldung WHERE am_id = 4 AND anwesend = 0"), 1);
    EXPECT_EQ(aktuell(), "BERG");
    EXPECT_TRUE(tab()->modell()->index(0, 1).data(Qt::FontRole).value<QFont>().bold()); // present now

    // The scripted prompt gets its answer before the click, because the question is asked during
    // the click.
    prompt.answer(Prompt::Answer::Yes);
    QTest::mouseClick(knopf(TeilnehmerTab::Zuruecksetzen), Qt::LeftButton);
    EXPECT_EQ(neue().last(),
              "Soll der Status für alle anwesenden Spieler auf ABWESEND zurückgesetzt werden ?");
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM anmeldung WHERE anwesend = 1"), 0);

    // Delete: on the row before.
    waehle("BERGMANN");
    prompt.answer(Prompt::Answer::Ok);
    QTest::mouseClick(knopf(TeilnehmerTab::Loeschen), Qt::LeftButton);
    EXPECT_EQ(neue().last(), "Soll Spieler Ute BERGMANN wirklich gelöscht werden ?");
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM anmeldung WHERE am_id = 7"), 0);
    EXPECT_EQ(aktuell(), "BERG");
    EXPECT_EQ(tab()->anzahl()->text(), "Anzahl: 5");

    // "&Spieler" finds a registration by the start of the name.
    tab()->suchFeld()->setText("kle");
    QTest::mouseClick(knopf(TeilnehmerTab::SucheSpieler), Qt::LeftButton);
    EXPECT_EQ(aktuell(), "KLEIN");

    // An empty list: nothing to change, delete or switch.
    klickAuf("Pokal");
    w->pages()->setCurrentWidget(tab());
    EXPECT_EQ(tab()->anzahl()->text(), "Anzahl: 0");
    EXPECT_EQ(knoepfe(), "000");
}

// The competition check window logs the service's lines; a list preview re-reads on its
// sort choice, hides the birth date on request and saves a PDF.
TEST_F(TeilnehmerTabTest, CheckWindowAndListPreview) {
    // The expected log is built from the service's own output, each line's text followed by its
    // entries, in order.
    QStringList erwartet;
    for (const CheckZeile& z : TeilnehmerListen::konkurrenzCheck(w->db()))
        erwartet << z.text << z.meldungen;
    // Makes sure the service returns at least this known line, so an empty result cannot make the
    // comparison below pass.
    ASSERT_TRUE(erwartet.contains("BERG, Anna - TTC Zeil Damen A TTR:[0] - (1000-1500)"))
        << erwartet.join('\n').toStdString();
    // The window's steps are queued before the click on the last line, which opens the window.
    imFenster("Teilnehmer - Konkurrenz Check",
              {klick("durchfuehren"),
               [&](QDialog* d) {
                   EXPECT_EQ(d->findChild<QPlainTextEdit*>("protokoll")->toPlainText(), erwartet.join('\n'));
               },
               klick("schliessen")});
    QTest::mouseClick(knopf(TeilnehmerTab::Check), Qt::LeftButton);

    klickAuf("Damen A");
    const QString pdf = tmp.filePath("Damen A.pdf");
    // The file dialog's answer is set in advance to a path in the test's temporary directory.
    prompt.answerFile(pdf);
    imFenster("Damen A", {[](QDialog* d) {
                              auto* l = d->findChild<QTableView*>("liste");
                              EXPECT_EQ(zeilen(l, 3), QStringList({"4|KLEIN|Eva", "2|BERG|Anna"})); // by club
                              EXPECT_EQ(d->findChild<QLabel*>("anzahl")->text(), "Anzahl: 2");
                              EXPECT_FALSE(l->isColumnHidden(3));
                          },
                          klick("sortierung1"), haken("gebdatum", false),
                          [](QDialog* d) {
                              // After "sortierung1" the preview re-reads in name order, and
                              // unticking "gebdatum" hides column 3.
                              auto* l = d->findChild<QTableView*>("liste");
                              EXPECT_EQ(zeilen(l, 3), QStringList({"2|BERG|Anna", "4|KLEIN|Eva"})); // by name
                              EXPECT_TRUE(l->isColumnHidden(3));
                          },
                          klick("pdf"), klick("schliessen")});
    QTest::mouseClick(knopf(TeilnehmerTab::Starterliste), Qt::LeftButton);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with the bytes "%PDF-", so five bytes show that a PDF was written.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

// "Schie&dsrichter" opens the umpire window of the tournament shown.
TEST_F(TeilnehmerTabTest, UmpireButtonOpensTheUmpireWindow) {
    ASSERT_TRUE(knopf(TeilnehmerTab::Schiedsrichter)->isEnabled());
    bool offen = false;
    // The handler records that the window appeared and rejects it, so the click returns.
    imFenster("Schiedsrichter", {[&](QDialog* f) {
                  offen = true;
                  f->reject();
              }});
    knopf(TeilnehmerTab::Schiedsrichter)->click();
    EXPECT_TRUE(offen);
}

TEST_F(TeilnehmerTabTest, FeeBoxAndFeeButtonsFollowTheCurrentRegistration) {
    // Tournament 1 gets values for stgmax, ng and wkz, and lesen() re-reads them into the tab
    // before the fee boxes are checked.
    w->db().exec("UPDATE turniere SET stgmax = '50,00', ng = '2,50', wkz = 'EUR' WHERE t_id = 1");
    tab()->lesen();
    waehle("MÜLLER");
    // The player box joins its cells with '|': the label, 18,00 EUR, 0,00 EUR and 18,00 EUR, all
    // in the currency just set.
    EXPECT_EQ(tab()->startgeldBox("spieler"), "Spieler|18,00 EUR|0,00 EUR|18,00 EUR");
    EXPECT_TRUE(tab()->startgeldBox("verein").startsWith("Verein - "));
    EXPECT_TRUE(knopf(TeilnehmerTab::SpielerStartgeld)->isEnabled());
    EXPECT_TRUE(knopf(TeilnehmerTab::VereinStartgeld)->isEnabled());
    QStringList gesehen;
    // Collects the names on the checked rows of the fee window's player table, then cancels. Only
    // the current registration may arrive checked.
    imFenster("Startgeld", {[&](QDialog* f) {
                                auto* t = f->findChild<QTableWidget*>("spieler");
                                ASSERT_TRUE(t);
                                for (int r = 0; r < t->rowCount(); ++r)
                                    if (t->item(r, 0)->checkState() == Qt::Checked)
                                        gesehen << t->item(r, 0)->text();
                            },
                            klick("abbrechen")});
    knopf(TeilnehmerTab::SpielerStartgeld)->click();
    EXPECT_EQ(gesehen, QStringList{"MÜLLER, Hans"});
}
