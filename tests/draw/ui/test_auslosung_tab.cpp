/*
 * GUI tests for the draw tab of the main window: making, changing, activating and deleting draws,
 * groups and knockout fields, options, drawing with seeds, manual position buttons, check markers
 * and knockout draws fed from groups. Each test starts from a copy of the template database filled
 * by drawFixture and a freshly connected main window. Dialogs are driven by lists of Schritt steps
 * handed to imDialog before the click that opens them; each step finds a child of the open dialog
 * by object name and sets or checks it. Results are read from the tab's widgets, the tree, the
 * messages the prompt recorded (read piecewise through neue) and single values from the database
 * through feld.
 */
#include "app/TFormHaupt.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "draw/AuslosungOptionen.h"
#include "draw/Auslosungen.h"
#include "draw/DrawFixture.h"
#include "draw/Systemfelder.h"
#include "draw/Teilnehmerliste.h"
#include "draw/ui/AuslosungSeite.h"
#include "support/DialogSchritte.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Returns a step that sets the spin box called name to wert; the ok or button step that follows
// then acts on that value.
Schritt zahl(const char* name, int wert) {
    return [=](QDialog* d) {
        auto* e = d->findChild<QSpinBox*>(name);
        // ASSERT_TRUE inside the lambda returns from this step only, so a missing widget fails the
        // test while the following steps still run.
        ASSERT_TRUE(e) << name;
        e->setValue(wert);
    };
}

// Returns a step that compares a label's whole text, for example a counter that a dialog rewrites
// after each change.
Schritt zeigt(const char* name, const QString& erwartet) {
    return [=](QDialog* d) {
        auto* l = d->findChild<QLabel*>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->text(), erwartet);
    };
}

// Checks the disabled state by default; passing false checks that the widget is enabled instead.
Schritt gesperrt(const char* name, bool gesperrt = true) {
    return [=](QDialog* d) {
        auto* w = d->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->isEnabled(), !gesperrt) << name;
    };
}

// Unlike zahl, only reads the spin box, so the default a dialog fills in can be checked before it
// is changed.
Schritt zahlIst(const char* name, int wert) {
    return [=](QDialog* d) {
        auto* e = d->findChild<QSpinBox*>(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->value(), wert) << name;
    };
}

// The items of a combo box, and the chosen one first.
Schritt eintraege(const char* name, const QStringList& erwartet) {
    // Because the current text comes first, {"Test RG 6er", "Test RG 6er"} means exactly one item,
    // and it is chosen. An empty box has an empty current text and no items, so it matches {""}.
    return [=](QDialog* d) {
        auto* c = d->findChild<QComboBox*>(name);
        ASSERT_TRUE(c) << name;
        QStringList ist{c->currentText()};
        for (int i = 0; i < c->count(); ++i)
            ist << c->itemText(i);
        EXPECT_EQ(ist, erwartet) << name;
    };
}

// A window opened from a button of the dialog, driven by its own steps.
Schritt darin(const char* knopf, std::vector<Schritt> innen) {
    return [=](QDialog* d) {
        // The inner steps are queued before the click, because the click opens the inner window
        // and that window must find its steps already waiting.
        imDialog(innen);
        klick(knopf)(d);
    };
}

// Hands a table view of the dialog to any callable, so a step can check columns or act on the
// view, as zeile does.
Schritt liste(const char* name, std::function<void(QTableView*)> pruefen) {
    return [=](QDialog* d) {
        auto* t = d->findChild<QTableView*>(name);
        ASSERT_TRUE(t) << name;
        pruefen(t);
    };
}

Schritt zeile(const char* name, int z) {
    // Rows count from 0, so zeile("gruppen", 1) picks the second group.
    return liste(name, [z](QTableView* t) { t->selectRow(z); });
}

// Column c of every row of a list, in the order shown.
QStringList spalte(const QTableView* t, int c) {
    QStringList out;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        out << t->model()->index(r, c).data().toString();
    return out;
}

// Fixture shared by every test: a temporary program install, its settings and database, a scripted
// prompt, a fixed clock and the main window built on all of them.
class AuslosungTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list's sort and the option defaults live for the program run; each test starts anew.
        Teilnehmerliste::sitzungsSortierung() = 1;
        // Resetting both session values here stops a sort or option changed by one test from
        // leaking into the next one.
        AuslosungOptionen::sitzungsVorgaben() = OptionWerte{};
        paths = installedProgram(tmp);
        settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
        const QString dbPfad = tmp.filePath("turnier.sqlite");
        // Each test works on its own copy of the template database, so writes made by one test
        // never reach another.
        ASSERT_TRUE(QFile::copy(templatePath(), dbPfad));
        settings->setDbpath(dbPfad);
        QDir().mkpath(paths.appPath);
        QFile ip(paths.localIpFile());
        ASSERT_TRUE(ip.open(QIODevice::WriteOnly));
        // The window reads its local IP from this file while it starts up, so the file has to
        // exist before the window is built.
        ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
        ip.close();
        {
            Db db;
            db.open(DbDescriptor::sqlite(dbPfad));
            drawFixture(db);
        }
        w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
        // Hooks the scripted prompt to the window's database before any test step runs.
        prompt.watch(w->db());
        w->show();
        w->startconnect();
        // Connecting must not end in a request to close the window; if it did, none of the tab
        // checks would mean anything.
        ASSERT_FALSE(w->appclose());
    }

    void klickAuf(const QString& textTeil) {
        // Searches the whole tree for a substring, and the first hit is the one clicked.
        const auto hits = w->tree()->findItems(textTeil, Qt::MatchContains | Qt::MatchRecursive);
        ASSERT_FALSE(hits.isEmpty()) << textTeil.toStdString();
        // Scrolling first brings the item into the viewport, so the centre of its visual rectangle
        // is a point the mouse click can actually hit.
        w->tree()->scrollToItem(hits.first());
        // A real mouse click is sent so the window's own handling of a tree click runs, not merely
        // a change of selection.
        QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {},
                          w->tree()->visualItemRect(hits.first()).center());
    }
    bool imBaum(const QString& textTeil) {
        // Substring match over the whole tree, so "RG Vorrunde" also finds a node whose text is
        // longer than that.
        return !w->tree()->findItems(textTeil, Qt::MatchContains | Qt::MatchRecursive).isEmpty();
    }
    AuslosungSeite* tab() { return w->auslosung(); }
    QPushButton* knopf(const char* t) {
        // Buttons are found by their text; a missing one is recorded as a failure through
        // EXPECT_TRUE.
        QPushButton* k = tab()->knopf(QString::fromUtf8(t));
        EXPECT_TRUE(k) << t;
        return k;
    }
    // The kind buttons shown.
    QStringList sichtbar() {
        QStringList out;
        for (const char* t : {"Gruppenkonfiguration", "KO-Feld Konfiguration", "Freilos setzen",
                              "Gruppe Spieler löschen", "Spieler sperren", "CH Nächste Runde auslosen",
                              "Ergebnisse übernehmen", "Platzierung übernehmen"})
            if (knopf(t)->isVisibleTo(tab()))
                out << QString::fromUtf8(t);
        return out;
    }
    QStringList neue() {
        // Returns only the messages recorded since the last call and moves the mark forward, so
        // each check sees just the effect of its own step; calling it and ignoring the result
        // drops a message.
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    // Returns one integer from a query. Tests pack several columns into one number; al_anw * 100 +
    // alanz = 115 means presence on with 15 players.
    int feld(const QString& sql) { return w->db().count(sql); }

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    ScriptPrompt prompt;
    // With a fixed time the draw log line gets a known time stamp that the draw test can compare.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    std::unique_ptr<TFormHaupt> w;
    // Count of prompt messages already returned by neue.
    qsizetype m_gesehen = 0;
};

} // namespace

// New draws through "Auslosung Konfiguration", their change, activation and deletion; the
// buttons follow the kind and the tree shows the draws.
TEST_F(AuslosungTabTest, DrawsAreMadeChangedActivatedAndDeleted) {
    // Clicking the tournament node loads the tab; the fixture holds no draw yet, so the list is
    // empty and "Ändern" has nothing to act on.
    klickAuf("Stadtmeisterschaft");
    EXPECT_EQ(tab()->auswahl()->count(), 0);
    EXPECT_FALSE(knopf("Ändern")->isEnabled());

    // The first ok is pressed with nothing chosen, the second with only the competition; each
    // leaves one required-field message, in that order. Ticking presence lowers the maximum from
    // 20 to 15, the present entries of Herren A.
    imDialog({titel("Auslosung Konfiguration"), ok, wahl("kn_id", "Herren A"),
              zeigt("maximum", "Anzahl Teilnehmer (maximal 20)"), haken("al_anw", true),
              zeigt("maximum", "Anzahl Teilnehmer (maximal 15)"), ok, wahl("sy_typ", "1 Rangliste"),
              text("al_bez", "Vorrunde"), ok});
    knopf("Neu")->click();
    EXPECT_EQ(neue(), (QStringList{"Es ist eine Eingabe im Feld Konkurrenz erforderlich.",
                                   "Es ist eine Eingabe im Feld Spielsystem erforderlich."}));
    // The entry reads as padded id, competition, the kind code in brackets, then " - " and the
    // name when one is given.
    EXPECT_EQ(tab()->auswahl()->currentText(), " 1 Herren A [RG] - Vorrunde");
    EXPECT_EQ(tab()->wert("Konkurrenz:"), "Herren A");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "15");
    EXPECT_EQ(tab()->wert("betrieb"), "AUSSER BETRIEB");
    EXPECT_EQ(sichtbar(), (QStringList{"Gruppenkonfiguration", "Gruppe Spieler löschen", "Spieler sperren"}));
    EXPECT_TRUE(knopf("Löschen")->isEnabled());
    EXPECT_TRUE(imBaum("RG Vorrunde"));
    // 115 means presence 1 and 15 players, the maximum the dialog offered once presence was
    // ticked.
    EXPECT_EQ(feld("SELECT al_anw * 100 + alanz FROM al_conf WHERE al_id = 1"), 115);

    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "2 KO-System"), ok});
    knopf("Neu")->click();
    // Without a name the " - " part is left out; without presence the count is the full 20.
    EXPECT_EQ(tab()->auswahl()->currentText(), " 2 Herren A [KO]");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "20");
    EXPECT_EQ(sichtbar(), (QStringList{"KO-Feld Konfiguration", "Freilos setzen"}));

    // A change keeps competition, kind and presence.
    imDialog({titel("Auslosung Konfiguration"), gesperrt("kn_id"), gesperrt("sy_typ"), gesperrt("al_anw"),
              zahl("alanz", 12), text("al_bez", "Endrunde"), ok});
    // The steps queued just before check that competition, kind and presence are locked, then set
    // 12 players and the name.
    knopf("Ändern")->click();
    EXPECT_EQ(tab()->auswahl()->currentText(), " 2 Herren A [KO] - Endrunde");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "12");
    EXPECT_TRUE(imBaum("KO Endrunde"));

    // Activation warns about free positions and still activates; game operation opens.
    EXPECT_FALSE(w->spielbetriebAction()->isEnabled());
    // The field has no players yet, so activating shows the warning but still sets al_freigabe and
    // turns on the game-operation action.
    tab()->aktivSchalter()->click();
    EXPECT_EQ(neue(),
              QStringList{"Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!"});
    EXPECT_TRUE(tab()->aktivSchalter()->isChecked());
    EXPECT_EQ(feld("SELECT al_freigabe FROM al_conf WHERE al_id = 2"), 1);
    EXPECT_TRUE(w->spielbetriebAction()->isEnabled());
    tab()->aktivSchalter()->click();
    EXPECT_EQ(feld("SELECT al_freigabe FROM al_conf WHERE al_id = 2"), 0);
    EXPECT_FALSE(w->spielbetriebAction()->isEnabled());

    // In operation the switch is locked.
    w->db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1 WHERE al_id = 2");
    tab()->zeigeTurnier(1, 2);
    EXPECT_EQ(tab()->wert("betrieb"), "IN BETRIEB");
    EXPECT_FALSE(tab()->aktivSchalter()->isEnabled());
    w->db().exec("UPDATE al_conf SET al_freigabe = 0, al_betrieb = 0 WHERE al_id = 2");

    // Choosing the draw node of the tree selects the draw.
    klickAuf("RG Vorrunde");
    // The tree node "RG Vorrunde" belongs to draw 1, so clicking it makes draw 1 current.
    EXPECT_EQ(tab()->aktuelleAuslosung(), 1);

    // One tab per group, in grnr order; a field selects the tab of its group.
    w->db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) VALUES "
                 "(7, 1, 2, 4, 2, 1), (8, 1, 1, 4, 2, 1)");
    tab()->zeigeTurnier(1, 1);
    ASSERT_EQ(tab()->gruppen()->count(), 2);
    EXPECT_EQ(tab()->gruppen()->tabText(0), "Gr. 1");
    EXPECT_EQ(tab()->gruppen()->tabText(1), "Gr. 2");
    EXPECT_TRUE(tab()->gruppen()->isVisibleTo(tab()));
    // The tab page is made current and pending events are processed, so the group bar gets real
    // geometry and its size can be checked.
    w->pages()->setTabVisible(TFormHaupt::TabAuslosung, true);
    w->pages()->setCurrentWidget(tab());
    QApplication::processEvents();
    EXPECT_GT(tab()->gruppen()->height(), 10);
    EXPECT_GT(tab()->gruppen()->tabRect(1).width(), 10);
    // Draw 1 now has groups, and with groups deletion is not offered.
    EXPECT_FALSE(knopf("Löschen")->isEnabled());
    tab()->waehle(1, 7);
    EXPECT_EQ(tab()->gruppen()->currentIndex(), 1);
    // Removing the groups and reloading makes the draw deletable again for the last step.
    w->db().exec("DELETE FROM al_systemfeld");
    tab()->zeigeTurnier(1, 1);

    // The answer is queued before the click, because the click asks for confirmation.
    prompt.answer(Prompt::Answer::Ok);
    knopf("Löschen")->click();
    // The double space comes from the leading space of the entry text " 1 Herren A ...".
    EXPECT_EQ(neue(), QStringList{"Soll Auslosung  1 Herren A [RG] - Vorrunde wirklich gelöscht werden ?"});
    EXPECT_EQ(tab()->auswahl()->count(), 1);
    EXPECT_FALSE(imBaum("RG Vorrunde"));
    EXPECT_TRUE(imBaum("KO Endrunde"));
}

// Groups by hand and automatic through "Gruppenkonfiguration"; the tab, its lists and the
// tree follow.
TEST_F(AuslosungTabTest, GroupsAreConfiguredByHandAndAutomatically) {
    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "1 Rangliste"), ok});
    knopf("Neu")->click();
    ASSERT_EQ(tab()->aktuelleAuslosung(), 1);
    // Options stay disabled until the draw has a field; with 20 entries and no presence filter all
    // of them are listed.
    EXPECT_FALSE(knopf("Optionen")->isEnabled());
    EXPECT_EQ(tab()->teilnehmer()->model()->rowCount(), 20);

    // Shorthand for checking the counter of unplanned participants in the group dialog.
    auto nichtVerplant = [](const char* text) { return zeigt("nichtVerplant", QString::fromUtf8(text)); };
    imDialog({
        titel("Gruppenkonfiguration"),
        nichtVerplant("Nicht verplante Teilnehmer: 20"),
        gesperrt("aendern"),
        // By hand: no system for 16, the size of 5 plays the system of 6.
        darin("neu", {titel("Gruppe Neu/Ändern"), zahlIst("grnr", 1), zahlIst("granz", 16),
                      eintraege("sy_id", {""}), ok, zahl("granz", 5),
                      eintraege("sy_id", {"Test RG 6er", "Test RG 6er"}), zahl("ab_platz", 3), ok}),
        nichtVerplant("Nicht verplante Teilnehmer: 15"),
        // Automatic: 15 into 3 groups of 5.
        darin("automatisch", {titel("Erstellung von Gruppen nach Anzahl"), zeigt("teilnehmer", "15"),
                              zahlIst("anzahl", 1), zahl("anzahl", 3), ok}),
        nichtVerplant("Nicht verplante Teilnehmer: 0"),
        gesperrt("neu"),
        gesperrt("automatisch"),
        liste("gruppen",
              [](QTableView* t) {
                  // Column 0 holds group numbers, column 1 the system and column 3 ab_platz: 3 for
                  // the group made by hand, 1 for the three made automatically.
                  EXPECT_EQ(spalte(t, 0), (QStringList{"1", "2", "3", "4"}));
                  EXPECT_EQ(spalte(t, 1), (QStringList(4, "Test RG 6er")));
                  EXPECT_EQ(spalte(t, 3), (QStringList{"3", "1", "1", "1"}));
              }),
        // Smaller, with the system of the new size; the place freed goes back.
        zeile("gruppen", 1),
        darin("aendern", {zahlIst("grnr", 2), zahlIst("granz", 5), zahl("granz", 4),
                          eintraege("sy_id", {"Test RG 4er", "Test RG 4er"}), ok}),
        nichtVerplant("Nicht verplante Teilnehmer: 1"),
        zeile("gruppen", 3),
        klick("loeschen"),
        nichtVerplant("Nicht verplante Teilnehmer: 6"),
        liste("gruppen",
              [](QTableView* t) {
                  // Column 2 holds group sizes; groups 1 and 3 keep 5 and the changed group 2 has
                  // 4.
                  EXPECT_EQ(spalte(t, 2), (QStringList{"5", "4", "5"}));
              }),
        klick("schliessen"),
    });
    // Ok answers the confirmation that "loeschen" asks for.
    prompt.answer(Prompt::Answer::Ok);
    knopf("Gruppenkonfiguration")->click();
    // The first message comes from pressing ok in the new-group dialog while the size of 16
    // offered no system; the second is the delete confirmation.
    EXPECT_EQ(neue(), (QStringList{"Es ist eine Eingabe im Feld Spielsysteme erforderlich.",
                                   "Soll Gruppe 4 wirklich gelöscht werden ?"}));
    // 5 + 4 + 5 = 14 start positions for the three groups that remain.
    EXPECT_EQ(feld("SELECT COUNT(*) FROM al_starterfeld"), 14);
    // One set of results per group: 15 for each group of 5 playing the 6-player system and 6 for
    // the group of 4.
    EXPECT_EQ(feld("SELECT COUNT(*) FROM sb_ergebnisse"), 15 + 6 + 15);

    // Tabs, tree and the position list of the group shown.
    ASSERT_EQ(tab()->gruppen()->count(), 3);
    EXPECT_EQ(tab()->gruppen()->tabText(2), "Gr. 3");
    EXPECT_TRUE(imBaum("Gruppe Nr. 2 [4]"));
    EXPECT_TRUE(imBaum("Gruppe Nr. 3 [5]"));
    EXPECT_TRUE(knopf("Optionen")->isEnabled());
    EXPECT_FALSE(knopf("Löschen")->isEnabled());
    const int syf = feld("SELECT syf_id FROM al_systemfeld WHERE grnr = 2");
    // Entry 2 takes position 1 and id 111111 takes position 2; the list below shows that id as the
    // bye text.
    w->db().exec("UPDATE al_starterfeld SET amkd_id = 2 WHERE syf_id = :f AND posnr = 1", {{":f", syf}});
    w->db().exec("UPDATE al_starterfeld SET amkd_id = 111111 WHERE syf_id = :f AND posnr = 2", {{":f", syf}});
    // Position 1 is locked with marker 3; the check below shows it red and bold.
    w->db().exec("UPDATE al_starterfeld SET sperre = 1, auswahl = 3 WHERE syf_id = :f AND posnr = 1",
                 {{":f", syf}});
    tab()->zeigeTurnier(1, 1);
    tab()->waehle(1, syf);
    QTableView* pos = tab()->positionen();
    EXPECT_EQ(spalte(pos, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(spalte(pos, 1), (QStringList{"Bauer, Vorname02", "-------Freilos------- ", "", ""}));
    // Column 5 shows the lock state of each position.
    EXPECT_EQ(spalte(pos, 5).first(), "gesperrt");
    EXPECT_EQ(pos->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(pos->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    tab()->zeigeTurnier(1, 1); // re-read after a change: the group shown stays
    EXPECT_EQ(tab()->gruppen()->currentIndex(), 1);
    EXPECT_EQ(spalte(pos, 1).first(), "Bauer, Vorname02");

    // The participant list leaves out the placed one and sorts by the column clicked.
    QTableView* tn = tab()->teilnehmer();
    // Entry 2 now sits in a group, so 19 of the 20 remain in the participant list.
    EXPECT_EQ(tn->model()->rowCount(), 19);
    EXPECT_EQ(spalte(tn, 2).first(), "Adler, Vorname01");
    // Emitting sectionClicked runs the tab's header handler without needing a mouse click on the
    // header.
    tn->horizontalHeader()->sectionClicked(0);
    // Clicking column 0 stores sort 3 in the session value that SetUp resets to 1.
    EXPECT_EQ(Teilnehmerliste::sitzungsSortierung(), 3);
    // Sort 3 orders column 0 from the highest value down, and a participant with an empty value
    // comes last.
    EXPECT_EQ(spalte(tn, 0).mid(0, 3), (QStringList{"1481", "1444", "1407"}));
    EXPECT_EQ(spalte(tn, 0).last(), "");
    tab()->zeigeTurnier(1, 1);
    // The sort lives in the session value, so reloading the draw keeps it.
    EXPECT_EQ(spalte(tn, 0).first(), "1481");
    tn->horizontalHeader()->sectionClicked(2);
    // Clicking column 2 sorts by name again, with Adler first.
    EXPECT_EQ(spalte(tn, 2).first(), "Adler, Vorname01");
}

// The knockout field through "KO-Feld Konfiguration", the options with the table picker and
// the buttons of an active draw.
TEST_F(AuslosungTabTest, KnockoutFieldOptionsAndActiveDraw) {
    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "2 KO-System"), haken("al_anw", true), ok});
    knopf("Neu")->click();
    ASSERT_EQ(tab()->aktuelleAuslosung(), 1);
    // Only the present ones are listed.
    EXPECT_EQ(tab()->teilnehmer()->model()->rowCount(), 15);
    EXPECT_EQ(spalte(tab()->teilnehmer(), 1), QStringList(15, "ja"));
    ASSERT_TRUE(knopf("KO-Feld Konfiguration")->isEnabled());

    // Only one knockout system is offered and it is already chosen; deletion stays locked while no
    // field exists yet.
    imDialog({titel("KO-Feld Konfiguration"), eintraege("sy_id", {"Test KO 16er", "Test KO 16er"}),
              gesperrt("loeschen"), ok});
    knopf("KO-Feld Konfiguration")->click();
    EXPECT_EQ(tab()->gruppen()->count(), 1);
    EXPECT_TRUE(imBaum("Test KO 16er"));
    // 15 present players in a 16 field leave exactly one bye.
    EXPECT_EQ(spalte(tab()->positionen(), 1).count("-------Freilos------- "), 1);
    EXPECT_EQ(feld("SELECT kohoehe FROM al_conf WHERE al_id = 1"), 16);

    // Deleting the configuration closes the window; the draw has no field again.
    imDialog({gesperrt("loeschen", false), klick("loeschen")});
    knopf("KO-Feld Konfiguration")->click();
    EXPECT_EQ(tab()->gruppen()->count(), 0);
    EXPECT_FALSE(imBaum("Test KO 16er"));
    EXPECT_FALSE(knopf("Optionen")->isEnabled());
    // Plain ok creates the field again with the system the dialog offers, which re-enables the
    // options.
    imDialog({ok});
    knopf("KO-Feld Konfiguration")->click();
    ASSERT_TRUE(knopf("Optionen")->isEnabled());

    // Options: the tables chosen in the picker; the competitions' list only for its choice.
    imDialog({titel("Spielbetrieb - Auslosung Optionen"),
              eintraege("kohoehe", {"16", "2", "4", "8", "16", "24", "32", "48", "64"}),
              gesperrt("tischeBearbeiten"), gesperrt("srBearbeiten"), wahl("tiopt", "Bestimmte"),
              darin("tischeBearbeiten", {titel("Optionen  - Tische "),
                                         [](QDialog* d) {
                                             auto* quelle = d->findChild<QListWidget*>("quelle");
                                             ASSERT_TRUE(quelle);
                                             ASSERT_EQ(quelle->count(), 3);
                                             EXPECT_EQ(quelle->item(0)->text(), "Halle A - Tisch 1");
                                             // Items 0 and 2 are selected and moved over with
                                             // "hin", so the dialog's list gets Tisch 1 and Tisch
                                             // 3.
                                             quelle->item(0)->setSelected(true);
                                             quelle->item(2)->setSelected(true);
                                         },
                                         klick("hin"), ok}),
              [](QDialog* d) {
                  auto* l = d->findChild<QListWidget*>("tische");
                  ASSERT_EQ(l->count(), 2);
                  EXPECT_EQ(l->item(0)->text(), "Halle A - Tisch 3");
              },
              wahl("sropt", "SR nach Spielklassen"),
              darin("srBearbeiten", {titel("Optionen Schiedsrichter Konkurrenzen"), klick("alleHin"), ok}),
              wahl("gse", "2"), haken("turopt1", true), ok});
    knopf("Optionen")->click();
    // Nothing was missing, so the dialog saved without any message.
    EXPECT_EQ(neue(), QStringList{});
    // Three columns are packed into one number; gse 2 shows up as the 20 of 1520.
    EXPECT_EQ(feld("SELECT tiopt * 1000 + sropt * 100 + gse * 10 FROM al_conf WHERE al_id = 1"), 1520);
    EXPECT_EQ(feld("SELECT turopt FROM al_conf WHERE al_id = 1"), 19);
    // opttyp 0 rows hold the chosen tables (they vanish once "Alle" is chosen below); opttyp 1
    // rows hold the competitions moved over with "alleHin".
    EXPECT_EQ(feld("SELECT SUM(ts_id) FROM sb_optionen WHERE al_id = 1 AND opttyp = 0"), 4);
    EXPECT_EQ(feld("SELECT COUNT(*) FROM sb_optionen WHERE al_id = 1 AND opttyp = 1"), 2);

    // "Alle" drops the tables; a value outside the items is asked for; a result locks
    // "Gewinnsätze".
    w->db().exec("UPDATE al_conf SET kohoehe = 0 WHERE al_id = 1");
    w->db().exec("UPDATE sb_ergebnisse SET status = 4 WHERE sp_id = (SELECT MIN(sp_id) FROM sb_ergebnisse "
                 "WHERE status = 0)");
    imDialog({gesperrt("gse"), eintraege("kohoehe", {"", "2", "4", "8", "16", "24", "32", "48", "64"}),
              wahl("tiopt", "Alle"), ok, wahl("kohoehe", "24"), ok});
    knopf("Optionen")->click();
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld KO-Feld Spielfelder Anzahl erforderlich."});
    EXPECT_EQ(feld("SELECT COUNT(*) FROM sb_optionen WHERE al_id = 1 AND opttyp = 0"), 0);
    // 242 means kohoehe 24 with gse still 2, since the locked box could not be changed.
    EXPECT_EQ(feld("SELECT kohoehe * 10 + gse FROM al_conf WHERE al_id = 1"), 242);

    // Commands of later steps follow their rules once they have one; an active draw locks
    // the editing ones and the field.
    int auslosen = 0, freilos = 0;
    // Counters stand in for the commands, so the test sees whether a button runs its command and
    // not what the command does.
    tab()->setBefehl("Auslosen", [&] { ++auslosen; });
    tab()->setBefehl("Freilos setzen", [&] { ++freilos; });
    EXPECT_TRUE(knopf("Auslosen")->isEnabled());
    knopf("Auslosen")->click();
    EXPECT_EQ(auslosen, 1);
    EXPECT_TRUE(knopf("Spieler tauschen")->isEnabled());
    tab()->aktivSchalter()->click();
    // Discards the activation warning so later calls to neue start clean.
    neue();
    EXPECT_FALSE(knopf("Auslosen")->isEnabled());
    EXPECT_FALSE(knopf("Spieler tauschen")->isEnabled());
    EXPECT_FALSE(knopf("KO-Feld Konfiguration")->isEnabled());
    // Byes change the field: only until the draw is active. A free position may still be filled.
    EXPECT_FALSE(knopf("Freilos setzen")->isEnabled());
    EXPECT_FALSE(knopf("Freilos löschen")->isEnabled());
    EXPECT_TRUE(knopf("Spieler zuordnen")->isEnabled());
    EXPECT_TRUE(knopf("Optionen")->isEnabled());
    // Deactivating restores the editing buttons.
    tab()->aktivSchalter()->click();
    EXPECT_TRUE(knopf("Auslosen")->isEnabled());
    EXPECT_TRUE(knopf("KO-Feld Konfiguration")->isEnabled());
}

// A Swiss draw shows its buttons and its field with the positions at once.
TEST_F(AuslosungTabTest, SwissDrawShowsItsFieldAtOnce) {
    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren Doppel"), wahl("sy_typ", "3 Schweizer-System"), ok});
    knopf("Neu")->click();
    EXPECT_EQ(tab()->auswahl()->currentText(), " 1 Herren Doppel [CH]");
    // A Swiss draw shows group delete, player lock and next round, and it has a field and options
    // at once.
    EXPECT_EQ(sichtbar(),
              (QStringList{"Gruppe Spieler löschen", "Spieler sperren", "CH Nächste Runde auslosen"}));
    EXPECT_TRUE(knopf("Optionen")->isEnabled());
    ASSERT_EQ(tab()->gruppen()->count(), 1);
    EXPECT_EQ(spalte(tab()->positionen(), 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Doubles are listed as the names of both partners joined by " - ".
    EXPECT_EQ(spalte(tab()->teilnehmer(), 2).first(), "Adler, Vorname01 - Bauer, Vorname02");
    EXPECT_EQ(tab()->teilnehmer()->model()->rowCount(), 6);
}

// "&Auslosen" through "Setzen nach Q-TTR": cancel draws nothing; a run fills every group,
// reports its seed and writes its log line; "&Auslosen &Rückgängig" frees the positions again
// and an active draw offers no editing.
TEST_F(AuslosungTabTest, DrawThroughTheSeedingDialogAndUndo) {
    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "1 Rangliste"), ok});
    knopf("Neu")->click();
    const int al = tab()->aktuelleAuslosung();
    ASSERT_EQ(al, 1);
    // Four groups of 5 are created directly, without the dialog; nullopt leaves those fields to
    // their defaults.
    for (int g = 0; g < 4; ++g)
        ASSERT_TRUE(
            Systemfelder(w->db(), prompt).gruppeNeu(al, {std::nullopt, 5, std::nullopt, std::nullopt}));
    tab()->zeigeTurnier(1, al);
    EXPECT_FALSE(tab()->raster()->isVisibleTo(tab()));
    // Counts occupied start positions across all fields.
    const QString belegt = "SELECT COUNT(*) FROM al_starterfeld WHERE amkd_id > 0";

    imDialog({titel("Setzen nach Q-TTR"),
              eintraege("setzen", {"weiter ohne Setzen", "weiter ohne Setzen", "1. jeder Gruppe setzen",
                                   "1. + 2. jeder Gruppe setzen", "1. - 3. jeder Gruppe setzen"}),
              abbrechen});
    // Cancelling the seeding dialog draws nothing.
    knopf("Auslosen")->click();
    EXPECT_EQ(feld(belegt), 0);

    imDialog({wahl("setzen", "1. jeder Gruppe setzen"), ok});
    knopf("Auslosen")->click();
    // 4 groups of 5 are filled completely, with no empty position left and no participant left
    // over.
    EXPECT_EQ(feld(belegt), 20);
    EXPECT_EQ(tab()->positionen()->model()->rowCount(), 5);
    EXPECT_FALSE(spalte(tab()->positionen(), 1).contains(""));
    EXPECT_EQ(tab()->teilnehmer()->model()->rowCount(), 0);
    // The waiting indicator is hidden again once the draw has finished.
    EXPECT_FALSE(tab()->findChild<QWidget*>("warten")->isVisible());
    const QString status = w->statusPanel(0)->text();
    ASSERT_TRUE(status.startsWith("Zufallsstartwert: ")) << status.toStdString();
    QFile log(tmp.filePath("rlv_auslosung.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_TRUE(zeilen[0].startsWith("2026-12-13 10:00:00;")) << zeilen[0].toStdString();
    // mid(18) drops the 18-character prefix "Zufallsstartwert: ", so the log line has to end with
    // the chosen seeding and the same seed.
    EXPECT_TRUE(zeilen[0].endsWith(";1. jeder Gruppe setzen;" + status.mid(18))) << zeilen[0].toStdString();

    // The seeds were placed before the placement and stay.
    knopf("Auslosen Rückgängig")->click();
    // One seeded player per group stays, 4 in all, each on position 1.
    EXPECT_EQ(feld(belegt), 4);
    // Right after the undo no single position is removed, whichever is selected.
    EXPECT_FALSE(knopf("Spieler löschen")->isEnabled());
    tab()->positionen()->setCurrentIndex(tab()->positionen()->model()->index(0, 0));
    EXPECT_FALSE(knopf("Spieler löschen")->isEnabled());
    EXPECT_TRUE(knopf("Spieler tauschen")->isEnabled());
    EXPECT_EQ(feld("SELECT COUNT(*) FROM al_starterfeld WHERE amkd_id > 0 AND posnr = 1"), 4);
    // 20 - 4 = 16 players are back in the participant list.
    EXPECT_EQ(tab()->teilnehmer()->model()->rowCount(), 16);

    // Plain ok draws again with what the dialog offers, filling all 20 positions and enabling the
    // removal of single positions.
    imDialog({ok});
    knopf("Auslosen")->click();
    EXPECT_EQ(feld(belegt), 20);
    EXPECT_TRUE(knopf("Spieler löschen")->isEnabled());
    // Releasing the draw directly in the database and reloading must lock every editing button of
    // the draw.
    w->db().exec("UPDATE al_conf SET al_freigabe = 1 WHERE al_id = :a", {{":a", al}});
    tab()->zeigeTurnier(1, al);
    for (const char* k : {"Auslosen", "Auslosen Rückgängig", "Spieler löschen", "Spieler tauschen",
                          "Gruppe Spieler löschen", "Alle Spieler löschen"})
        EXPECT_FALSE(knopf(k)->isEnabled()) << k;
}

// The manual buttons on the selected position: assign keeps the list's place, swap in two
// clicks, remove, and the lock and out-of-competition pairs swap with the position's state.
TEST_F(AuslosungTabTest, ManualPositionButtons) {
    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "1 Rangliste"), ok});
    knopf("Neu")->click();
    const int al = tab()->aktuelleAuslosung();
    // One group of 5 gives empty positions for the manual buttons.
    ASSERT_TRUE(Systemfelder(w->db(), prompt).gruppeNeu(al, {std::nullopt, 5, std::nullopt, std::nullopt}));
    tab()->zeigeTurnier(1, al);
    QTableView* pos = tab()->positionen();
    QTableView* tn = tab()->teilnehmer();
    // Selects a row by moving the current index to column 0.
    const auto waehle = [](QTableView* t, int zeile) { t->setCurrentIndex(t->model()->index(zeile, 0)); };
    // The first three names in list order, captured before any of them is placed.
    const QString erster = spalte(tn, 2)[0], zweiter = spalte(tn, 2)[1], dritter = spalte(tn, 2)[2];

    waehle(tn, 0);
    waehle(pos, 0);
    knopf("Spieler zuordnen")->click();
    // After placing, the selection stays on row 0, which now holds the next participant, so a
    // second assign takes that one.
    EXPECT_EQ(tn->currentIndex().row(), 0);
    waehle(pos, 1);
    knopf("Spieler zuordnen")->click();
    EXPECT_EQ(spalte(pos, 1).mid(0, 3), (QStringList{erster, zweiter, ""}));
    // Two are placed, so the third name moves up to the head of the list.
    EXPECT_EQ(spalte(tn, 2).first(), dritter);

    waehle(pos, 0);
    knopf("Spieler tauschen")->click();
    // The first click only remembers the position and shows it as group and name; the second click
    // does the swap and clears the text.
    EXPECT_EQ(tab()->tauschText(), "Gr. 1 " + erster);
    waehle(pos, 1);
    knopf("Spieler tauschen")->click();
    EXPECT_EQ(tab()->tauschText(), "");
    EXPECT_EQ(spalte(pos, 1).mid(0, 2), (QStringList{zweiter, erster}));

    waehle(pos, 0);
    knopf("Spieler löschen")->click();
    // Removing empties position 0 and leaves the swapped-in first name on position 1.
    EXPECT_EQ(spalte(pos, 1).mid(0, 2), (QStringList{"", erster}));

    // Which of each pair shows, for the position selected.
    const auto paare = [this] {
        QStringList out;
        for (const char* k :
             {"Spieler sperren", "Spieler entsperren", "Spieler ausser Konkurrenz", "Spieler in Konkurrenz"})
            if (knopf(k)->isVisibleTo(tab()))
                out << QString::fromUtf8(k);
        return out;
    };
    waehle(pos, 1);
    EXPECT_EQ(paare(), (QStringList{"Spieler sperren", "Spieler ausser Konkurrenz"}));
    // Yes answers the lock confirmation, whose text names the player.
    prompt.answer(Prompt::Answer::Yes);
    knopf("Spieler sperren")->click();
    EXPECT_EQ(neue().last(), "Soll Spieler " + erster + " gesperrt werden ?");
    EXPECT_EQ(spalte(pos, 5)[1], "gesperrt");
    // The selection stays on the locked row, so the shown pair switches to "entsperren".
    EXPECT_EQ(pos->currentIndex().row(), 1);
    EXPECT_EQ(paare(), (QStringList{"Spieler entsperren", "Spieler ausser Konkurrenz"}));
    prompt.answer(Prompt::Answer::Yes);
    knopf("Spieler entsperren")->click();
    EXPECT_EQ(paare(), (QStringList{"Spieler sperren", "Spieler ausser Konkurrenz"}));
    prompt.answer(Prompt::Answer::Yes);
    knopf("Spieler ausser Konkurrenz")->click();
    EXPECT_EQ(paare(), (QStringList{"Spieler sperren", "Spieler in Konkurrenz"}));
    // The empty position 2 is not out of competition, so it shows the default pair again.
    waehle(pos, 2);
    EXPECT_EQ(paare(), (QStringList{"Spieler sperren", "Spieler ausser Konkurrenz"}));
}

// "Auslosung prüfen" offers the criterion levels disabled as "---" and "Verein"; the markers
// show in their colours; a player still active in a draw of another class gets the label
// with its hint.
TEST_F(AuslosungTabTest, CheckDialogMarkersAndActiveElsewhereLabels) {
    Db& db = w->db();
    // A second class with competition 4 and entry 1001 of person 1 in it, so person 1 can become
    // active in another class.
    db.exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (3, 1, 'Senioren')");
    db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (4, 3, 'Senioren A', 1)");
    db.exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1001, 1, 4)");
    AuslosungDaten anders;
    anders.kn_id = 4;
    anders.sy_typ = 1;
    anders.al_bez = "Endrunde";
    // A draw of that other competition, named "Endrunde", with one group of 4.
    const int al2 = Auslosungen(db, prompt).neu(anders).value();
    db.exec("UPDATE al_conf SET alanz = 4 WHERE al_id = :a", {{":a", al2}});
    ASSERT_TRUE(Systemfelder(db, prompt).gruppeNeu(al2, {std::nullopt, 4, std::nullopt, std::nullopt}));
    // At this point only that group has a field, so person 1's entry sits on its position 1.
    db.exec("UPDATE al_starterfeld SET amkd_id = 1001 WHERE posnr = 1");

    klickAuf("Stadtmeisterschaft");
    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "1 Rangliste"), ok});
    knopf("Neu")->click();
    const int al = tab()->aktuelleAuslosung();
    ASSERT_TRUE(Systemfelder(db, prompt).gruppeNeu(al, {std::nullopt, 4, std::nullopt, std::nullopt}));
    tab()->zeigeTurnier(1, al);
    auto* ausStarterliste = tab()->findChild<QLabel*>("ausStarterliste");
    auto* inAuslosung = tab()->findChild<QLabel*>("inAuslosung");
    // Person 1 is still in the starter list of this draw, so the label for the starter list shows,
    // with a tooltip naming the other draw.
    EXPECT_TRUE(ausStarterliste->isVisibleTo(tab()));
    EXPECT_EQ(ausStarterliste->text(), "Spieler aus Starterliste in anderen Auslosungen aktiv!");
    EXPECT_EQ(ausStarterliste->toolTip(), "Vorname01 Adler aktiv in \r\n- Senioren A Endrunde\r\n");
    EXPECT_FALSE(inAuslosung->isVisibleTo(tab()));
    // Placed, the player moves to the other label.
    const int syf = db.count("SELECT syf_id FROM al_systemfeld WHERE al_id = :a", {{":a", al}});
    // Placing entry 1 here moves the warning from the starter-list label to the in-draw label.
    db.exec("UPDATE al_starterfeld SET amkd_id = 1 WHERE syf_id = :f AND posnr = 1", {{":f", syf}});
    tab()->zeigeTurnier(1, al);
    EXPECT_FALSE(ausStarterliste->isVisibleTo(tab()));
    EXPECT_TRUE(inAuslosung->isVisibleTo(tab()));
    EXPECT_EQ(inAuslosung->text(), "Spieler in Auslosung in anderen Auslosungen aktiv!");
    EXPECT_EQ(inAuslosung->toolTip(), "Vorname01 Adler aktiv in \r\n- Senioren A Endrunde\r\n");

    imDialog({titel("Auslosung prüfen"),
              [](QDialog* d) {
                  auto* l = d->findChild<QListWidget*>("punkte");
                  ASSERT_TRUE(l);
                  // Six criterion levels are shown as disabled "---" and the seventh is the
                  // checkable "Verein"; the hint stays hidden for a draw that does not come from
                  // groups.
                  ASSERT_EQ(l->count(), 7);
                  for (int i = 0; i < 6; ++i) {
                      EXPECT_EQ(l->item(i)->text(), "---");
                      EXPECT_FALSE(l->item(i)->flags() & Qt::ItemIsEnabled) << i;
                  }
                  EXPECT_EQ(l->item(6)->text(), "Verein");
                  EXPECT_TRUE(l->item(6)->flags() & Qt::ItemIsUserCheckable);
                  EXPECT_FALSE(d->findChild<QLabel*>("hinweis")->isVisibleTo(d));
              },
              ok});
    knopf("Auslosung prüfen")->click();
    EXPECT_TRUE(neue().isEmpty());

    // Markers: 2 maroon, 3 teal, 5 purple, all bold; the legend in the same colours.
    const QString legende[] = {
        "Spieler/Doppel ggf.  nicht optimal gesetzt", "Spieler/Doppel gleicher Verein (1.Spiel) !",
        "Spieler/Doppel ggf.  nicht optimal gesetzt; Spieler/Doppel gleicher Verein (1.Spiel) !"};
    int n = 0;
    // Marker values paired with the colours expected for the name and its legend; the order
    // matches legende.
    const std::pair<int, QColor> farben[] = {
        {2, QColor(0x80, 0x00, 0x00)}, {3, QColor(0x00, 0x80, 0x80)}, {5, QColor(0x80, 0x00, 0x80)}};
    for (const auto& [auswahl, farbe] : farben) {
        // Each marker is put on position 1 and the draw reloaded, so the list and the legend are
        // rebuilt from it.
        db.exec("UPDATE al_starterfeld SET auswahl = :a WHERE syf_id = :f AND posnr = 1",
                {{":a", auswahl}, {":f", syf}});
        tab()->zeigeTurnier(1, al);
        const QModelIndex i = tab()->positionen()->model()->index(0, 1);
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), farbe) << auswahl;
        EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold()) << auswahl;
        // Each marker has its own legend label named "legende" plus the marker value.
        auto* l = tab()->findChild<QLabel*>(QString("legende%1").arg(auswahl));
        ASSERT_TRUE(l) << auswahl;
        // Polishing applies the label's style before its palette and font are read.
        l->ensurePolished();
        EXPECT_TRUE(l->isVisibleTo(tab()));
        // Marker 5 joins the texts of markers 2 and 3.
        EXPECT_EQ(l->text(), legende[n++]);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), farbe) << auswahl;
        EXPECT_TRUE(l->font().bold()) << auswahl;
    }
}

// A knockout draw that depends on a group draw: the selection buttons follow the marker of the
// participant chosen, "&Auslosen Gruppe in KO" needs a selection in his group and runs through
// "Gruppe - Platz 1 - KO setzen" with its seed reported; "Auslosung prüfen" insists on the group.
TEST_F(AuslosungTabTest, KnockoutFromGroupsThroughTheTab) {
    Db& db = w->db();
    AuslosungDaten g;
    g.kn_id = 1;
    g.sy_typ = 1;
    // A ranking draw of competition 1 with 8 players in two groups of 4, which the knockout draw
    // below draws from.
    const int rg = Auslosungen(db, prompt).neu(g).value();
    db.exec("UPDATE al_conf SET alanz = 8 WHERE al_id = :a", {{":a", rg}});
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Systemfelder(db, prompt).gruppeNeu(rg, {std::nullopt, 4, std::nullopt, std::nullopt}));
    // Entries 1…4 finished group 1 and 5…8 group 2 in this order; group 1 sends two.
    for (int k = 1; k <= 8; ++k)
        db.exec(
            "UPDATE al_starterfeld SET amkd_id = :k, grnr = :g, platz = :p, auswahl = :m WHERE posnr = :p "
            "AND syf_id = (SELECT syf_id FROM al_systemfeld WHERE al_id = :a AND grnr = :g)",
            {{":k", k},
             {":g", (k - 1) / 4 + 1},
             {":p", (k - 1) % 4 + 1},
             {":m", k <= 2 ? 1 : 0},
             {":a", rg}});
    AuslosungDaten d;
    d.kn_id = 1;
    d.sy_typ = 2;
    d.alanz = 4;
    const int ko = Auslosungen(db, prompt).neu(d).value();
    // altyp points the knockout draw at the group draw, which is what makes it dependent.
    db.exec("UPDATE al_conf SET altyp = :g WHERE al_id = :k", {{":g", rg}, {":k", ko}});
    // The four-position knockout field is empty at this point.
    ASSERT_TRUE(Systemfelder(db, prompt).koFeld(ko, kKo4));
    klickAuf("Stadtmeisterschaft");
    tab()->zeigeTurnier(1, ko);
    ASSERT_EQ(tab()->aktuelleAuslosung(), ko);

    QTableView* tn = tab()->teilnehmer();
    const auto waehle = [tn](int zeile) { tn->setCurrentIndex(tn->model()->index(zeile, 0)); };
    const auto gezeigt = [this] {
        QStringList out;
        for (const char* k : {"Auslosen Gruppe in KO", "KO Auslosung setzen", "KO Auslosung entfernen"})
            if (knopf(k)->isVisibleTo(tab()))
                out << QString::fromUtf8(k) + (knopf(k)->isEnabled() ? "" : " (aus)");
        return out;
    };
    // Rows by name: Adler (1), Bauer (2), …, Eber (5), Fink (6).
    waehle(4);
    EXPECT_EQ(gezeigt(), (QStringList{"Auslosen Gruppe in KO (aus)", "KO Auslosung setzen"}));
    // Row 0 is entry 1, marked: the group draw runs and the marker can be removed.
    waehle(0);
    EXPECT_EQ(gezeigt(), (QStringList{"Auslosen Gruppe in KO", "KO Auslosung entfernen"}));
    // Marking entries 5 and 6 gives 4; removing 6 leaves 3 and setting it again gives 4, the field
    // size, without any message.
    for (int zeile : {4, 5}) {
        waehle(zeile);
        knopf("KO Auslosung setzen")->click();
    }
    waehle(5);
    EXPECT_EQ(gezeigt(), (QStringList{"Auslosen Gruppe in KO", "KO Auslosung entfernen"}));
    knopf("KO Auslosung entfernen")->click();
    EXPECT_EQ(feld("SELECT COUNT(*) FROM al_starterfeld WHERE auswahl = 1"), 3);
    waehle(5);
    knopf("KO Auslosung setzen")->click();
    EXPECT_EQ(feld("SELECT COUNT(*) FROM al_starterfeld WHERE auswahl = 1"), 4);
    EXPECT_TRUE(neue().isEmpty());

    const int syf = db.count("SELECT syf_id FROM al_systemfeld WHERE al_id = :a", {{":a", ko}});
    // Joins the entry ids of the knockout field in position order, 0 for empty, e.g. "5|2|6|1".
    const auto feldBelegung = [&] {
        QStringList out;
        Query q = db.prepare("SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f ORDER BY posnr");
        q.bind(":f", syf).exec();
        while (q.next())
            out << q.toString(0);
        return out.join('|');
    };
    // A marked participant is selected, since the group draw needs a selection in his group.
    waehle(0);
    imDialog({titel("Gruppe - Platz 1 - KO setzen"),
              [](QDialog* dlg) {
                  auto* rahmen = dlg->findChild<QGroupBox*>("rahmen");
                  ASSERT_TRUE(rahmen);
                  EXPECT_EQ(rahmen->title(), "Setzen Gruppen 1.");
                  auto* gruppe = dlg->findChild<QRadioButton*>("nachGruppe");
                  auto* wertung = dlg->findChild<QRadioButton*>("nachWertung");
                  ASSERT_TRUE(gruppe && wertung);
                  EXPECT_EQ(gruppe->text(), "Platz 1  nach Gruppe Nummerierung");
                  EXPECT_EQ(wertung->text(), "Platz 1 nach Q-TTR");
                  EXPECT_TRUE(gruppe->isChecked());
              },
              abbrechen});
    knopf("Auslosen Gruppe in KO")->click();
    // Cancelling leaves every position empty.
    EXPECT_EQ(feldBelegung(), "0|0|0|0");

    // Winner 5 (1185) before winner 1 (1037); each runner-up goes away from his group's winner.
    imDialog({[](QDialog* dlg) { dlg->findChild<QRadioButton*>("nachWertung")->setChecked(true); }, ok});
    knopf("Auslosen Gruppe in KO")->click();
    EXPECT_TRUE(neue().isEmpty());
    // By Q-TTR winner 5 goes first and winner 1 last; runners-up 2 and 6 sit between them, each
    // away from his own group's winner.
    EXPECT_EQ(feldBelegung(), "5|2|6|1");
    EXPECT_FALSE(tab()->findChild<QWidget*>("warten")->isVisible());
    const QString status = w->statusPanel(0)->text();
    ASSERT_TRUE(status.startsWith("Zufallsstartwert: ")) << status.toStdString();
    QFile log(tmp.filePath("rlv_auslosung.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 1);
    // The log line ends with the draw id, its entry text, the choice made and the seed shown in
    // the status panel.
    EXPECT_TRUE(zeilen[0].endsWith(QString(";%1;").arg(ko) + tab()->auswahl()->currentText() +
                                   ";Platz 1 nach Q-TTR;" + status.mid(18)))
        << zeilen[0].toStdString();

    // The check of a dependent knockout draw offers place and group; the group is a must.
    imDialog({titel("Auslosung prüfen"),
              [](QDialog* dlg) {
                  auto* l = dlg->findChild<QListWidget*>("punkte");
                  ASSERT_TRUE(l);
                  // A dependent knockout draw adds "Platz" (free, unchecked) and "Gruppe" (checked
                  // and locked) after the seven items, with the red hint.
                  ASSERT_EQ(l->count(), 9);
                  EXPECT_EQ(l->item(7)->text(), "Platz");
                  EXPECT_TRUE(l->item(7)->flags() & Qt::ItemIsEnabled);
                  EXPECT_EQ(l->item(7)->checkState(), Qt::Unchecked);
                  EXPECT_EQ(l->item(8)->text(), "Gruppe");
                  EXPECT_FALSE(l->item(8)->flags() & Qt::ItemIsEnabled);
                  EXPECT_EQ(l->item(8)->checkState(), Qt::Checked);
                  auto* hinweis = dlg->findChild<QLabel*>("hinweis");
                  EXPECT_TRUE(hinweis->isVisibleTo(dlg));
                  EXPECT_EQ(hinweis->text(), "Rangliste in KO -> Gruppe ist Pflicht");
                  EXPECT_EQ(hinweis->palette().color(QPalette::WindowText), QColor(Qt::red));
                  // Placement is checked as well before ok, so the check runs with both place and
                  // group.
                  l->item(7)->setCheckState(Qt::Checked);
              },
              ok});
    knopf("Auslosung prüfen")->click();
    EXPECT_TRUE(neue().isEmpty());
    // Entries 5 and 2 share club 3 in the first half: both flagged.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM al_starterfeld WHERE syf_id = :f AND auswahl = 2 AND posnr <= 2",
                       {{":f", syf}}),
              2);
    // Only those two positions carry any marker; the other two are not flagged.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM al_starterfeld WHERE syf_id = :f AND auswahl <> 0", {{":f", syf}}), 2);
}
