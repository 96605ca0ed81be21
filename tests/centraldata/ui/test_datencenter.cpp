/*
 * Drives the Daten-Center window and its region, club, player and address dialogs through real
 * clicks and keys, against an SQLite test database that SetUp fills. A modal dialog is handled by
 * calling beiDialog before the click that opens it, so its callback runs inside that dialog's own
 * event loop. keinDialog checks the opposite case, a command that must not open a dialog. The
 * ScriptPrompt stands in for message boxes: answer() sets the reply to the next question and
 * lastText() returns the last message shown. Results are checked on the window's models and labels
 * and by counting database rows.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/ui/AnschriftDialog.h"
#include "centraldata/ui/AnschriftenDialog.h"
#include "centraldata/ui/DatenCenterDialog.h"
#include "centraldata/ui/GebietDialog.h"
#include "centraldata/ui/SpielerDialog.h"
#include "centraldata/ui/SpielerSucheAnsicht.h"
#include "centraldata/ui/VereinDialog.h"
#include "support/TestSupport.h"
#include "widgets/ListenModell.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Runs `tun` on the modal dialog of type T that the next action opens. A dialog still
// open a few seconds later fails the test and is closed, so that nothing hangs.
template <typename T> void beiDialog(std::function<void(T*)> tun) {
    // A zero-delay timer fires only when control reaches an event loop. Here that is the modal
    // loop that the caller's next click starts, so beiDialog must be called before that click, not
    // after it.
    QTimer::singleShot(0, [tun] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        // When no modal widget of type T is active, the failure is recorded and any other dialog
        // is rejected, so its blocked loop returns and the test goes on.
        if (!d) {
            ADD_FAILURE() << "kein Dialog " << T::staticMetaObject.className();
            if (auto* andere = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                andere->reject();
            return;
        }
        // The guard pointer turns null if `tun` closes and deletes the dialog, so the five-second
        // watchdog never touches a destroyed object.
        QPointer<T> p(d);
        QTimer::singleShot(5000, [p] {
            if (p && p->isVisible()) {
                ADD_FAILURE() << "Dialog blieb offen";
                p->reject();
            }
        });
        // `tun` runs synchronously here, so a beiDialog it arranges fires in the loop of the next
        // dialog it opens; the nested dialogs of the club window test rely on this.
        tun(d);
    });
}

// For commands that must not open a dialog: the check runs in the dialog's loop when one
// opens, else on the test's processEvents() after the command.
void keinDialog(QObject* kontext) {
    // The timer is bound to `kontext` and is dropped if that object is destroyed first, so the
    // check cannot run after the window is gone.
    QTimer::singleShot(0, kontext, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unerwarteter Dialog " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

void ok(QDialog* d) {
    // Requires the dialog to hold a QDialogButtonBox with an Ok button; the first box that
    // findChild finds is used.
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}
void abbrechen(QDialog* d) {
    // Same rule with the Cancel button; the tests rely on Cancel writing nothing to the database.
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
}

void waehleText(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    // If the entry is missing, the assertion returns from this function and the combo box keeps
    // its current index.
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
}

// Regions of CentralFixture.h; address 1; clubs 1 TTC Bonn (region 4, contact 1, one
// registration of player 1), 2 SV Aachen (region 3), 3 TTF Ausland (region 5, outside the
// subtree of region 1); players 1 Müller Hans and 2 Schmidt Anna of club 1.
class DatenCenterTest : public ::testing::Test {
  protected:
    // Rows go in parents first: regions, then address 1, then the clubs that refer to regions and
    // the address, then the players of club 1 and last the registration.
    void SetUp() override {
        prompt.watch(db());
        zentral::regionen(db());
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::verein(db(), 1, "100", "TTC Bonn", 4, 1);
        zentral::verein(db(), 2, "200", "SV Aachen", 3);
        zentral::verein(db(), 3, "300", "TTF Ausland", 5);
        zentral::spieler(db(), 1, 1, "Müller", "Hans", "01.02.1990");
        zentral::spieler(db(), 2, 1, "Schmidt", "Anna", "03.04.1995", 1);
        zentral::anmeldung(db(), 1, 1, 1, 1);
    }

    std::unique_ptr<DatenCenterDialog> fenster() {
        // The returned pointer owns the window until the end of the test. Without an argument,
        // showPositioned selects the tree root, as the first test checks.
        auto w = std::make_unique<DatenCenterDialog>(db(), prompt);
        w->showPositioned();
        return w;
    }
    QTreeWidgetItem* knoten(DatenCenterDialog& w, const QString& text) {
        // MatchRecursive searches the whole tree, not only the top-level items. If several items
        // match, the first is returned; if none matches, nullptr.
        const auto treffer = w.baum()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return treffer.isEmpty() ? nullptr : treffer.first();
    }
    void klickKnoten(DatenCenterDialog& w, const QString& text) {
        QTreeWidgetItem* k = knoten(w, text);
        ASSERT_TRUE(k) << text.toStdString();
        // A real mouse click on the item's centre goes through the viewport, so the window reacts
        // as it would to a user. The assertion confirms that the click hit the item.
        QTest::mouseClick(w.baum()->viewport(), Qt::LeftButton, {}, w.baum()->visualItemRect(k).center());
        ASSERT_EQ(w.baum()->currentItem(), k);
    }
    void klickZeile(QTableView* v, int zeile) {
        // The click lands on column 1 of the row; the assertion fails if the click did not make
        // that row current.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(zeile, 1)).center());
        ASSERT_EQ(v->currentIndex().row(), zeile);
    }
    QStringList spalte(ListenModell* m, int s) {
        // Reads column `s` of every row in model order, so comparing the result also checks how
        // the rows are sorted.
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->text(i, s);
        return out;
    }
    Db& db() { return m_db.db(); }
    // The table name is appended to the SQL text unchanged; the tests pass only fixed table names.
    int anzahl(const char* tabelle) { return db().count(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle); }

    // gtest builds a new fixture for each test, so every test gets its own database, which SetUp
    // fills afresh.
    TestDatabase m_db{TestDatabase::Backend::Sqlite};
    ScriptPrompt prompt;
};

} // namespace

// Opened without a club, the window lists region 1's subtree, selects the root and shows every
// club below it, sorted by name.
TEST_F(DatenCenterTest, ShowsRegion1SubtreeWithCountersBoldRowsAndColour) {
    auto w = fenster();
    EXPECT_EQ(w->windowTitle(), "Ralivo - Daten-Center");
    QTreeWidgetItem* wurzel = w->baum()->topLevelItem(0);
    ASSERT_TRUE(wurzel);
    EXPECT_EQ(wurzel->text(0), "Tischtennis Regionen");
    EXPECT_EQ(w->baum()->currentItem(), wurzel);
    ASSERT_EQ(wurzel->childCount(), 2);
    EXPECT_EQ(wurzel->child(0)->text(0), "Westdeutschland [WD]");
    EXPECT_TRUE(knoten(*w, "Kreis Bonn [BN]")->parent()->isExpanded());

    // Sorted by name, SV Aachen (club 2) is row 0 and becomes the current club. It has no players,
    // so the player count is 0 and the change button stays disabled.
    EXPECT_EQ(spalte(w->vereinModell(), 1), (QStringList{"SV Aachen", "TTC Bonn"}));
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 2");
    EXPECT_EQ(w->aktuellerVerein(), 2);
    EXPECT_EQ(w->vereinTitel()->text(), "SV Aachen - SV Aachen e.V.");
    EXPECT_EQ(w->spielerAnzahl()->text(), "Anzahl: 0");
    EXPECT_FALSE(w->spielerAendernKnopf()->isEnabled());
    // Reads the font that the model returns for column 0 through FontRole; the painted text is not
    // inspected.
    const auto fett = [](ListenModell* m, int zeile) {
        return m->data(m->index(zeile, 0), Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_FALSE(fett(w->vereinModell(), 0));
    EXPECT_TRUE(fett(w->vereinModell(), 1));
    EXPECT_EQ(w->vereinListe()->palette().color(QPalette::Active, QPalette::Highlight),
              QColor(0x33, 0xCC, 0xFF));
    EXPECT_EQ(w->spielerListe()->palette().color(QPalette::Inactive, QPalette::Highlight),
              QColor(0x33, 0xCC, 0xFF));

    // Selecting row 1, TTC Bonn (club 1), loads its two players. Müller, the player with the
    // fixture's registration, is bold and Schmidt is not.
    klickZeile(w->vereinListe(), 1);
    EXPECT_EQ(w->aktuellerVerein(), 1);
    EXPECT_EQ(w->vereinTitel()->text(), "TTC Bonn - TTC Bonn e.V.");
    EXPECT_EQ(w->spielerAnzahl()->text(), "Anzahl: 2");
    EXPECT_EQ(spalte(w->spielerModell(), 3), (QStringList{"männlich", "weiblich"}));
    EXPECT_TRUE(fett(w->spielerModell(), 0));
    EXPECT_FALSE(fett(w->spielerModell(), 1));
    // Column 3 of the club list shows the contact address, name first, with its phone number,
    // built from address 1.
    EXPECT_EQ(w->vereinModell()->text(1, 3), "Meier, Eva - Tel. 0221/1");

    // Clicking a tree node reloads the club list for that node: Ausland lists only club 3 and
    // Bezirk Köln only TTC Bonn.
    klickKnoten(*w, "Ausland [AL]");
    EXPECT_EQ(spalte(w->vereinModell(), 1), QStringList{"TTF Ausland"});
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 1");
    klickKnoten(*w, "Bezirk Köln [KÖ]");
    EXPECT_EQ(spalte(w->vereinModell(), 1), QStringList{"TTC Bonn"});
    // No message box may have appeared during the whole test.
    EXPECT_TRUE(prompt.empty());
}

// With a club key, showPositioned selects that club's region in the tree even when the region lies
// outside region 1's subtree, here Ausland for club 3. A second call repositions the same window
// on club 1.
TEST_F(DatenCenterTest, PositionedOnAClubOutsideTheListedSubtree) {
    DatenCenterDialog w(db(), prompt);
    w.showPositioned(3);
    EXPECT_EQ(w.baum()->currentItem()->text(0), "Ausland [AL]");
    EXPECT_EQ(w.aktuellerVerein(), 3);
    EXPECT_EQ(w.vereinTitel()->text(), "TTF Ausland - TTF Ausland e.V.");
    w.showPositioned(1);
    EXPECT_EQ(w.aktuellerVerein(), 1);
    EXPECT_EQ(w.spielerAnzahl()->text(), "Anzahl: 2");
}

TEST_F(DatenCenterTest, RegionsAreMadeChangedAndDeletedThroughTheTreeMenu) {
    auto w = fenster();
    // With the root current, only "new" is enabled: the root can be neither changed nor deleted.
    w->menueVorbereiten(); // root
    EXPECT_TRUE(w->menueNeu()->isEnabled());
    EXPECT_EQ(w->menueNeu()->text(), "Neue Region einfügen");
    EXPECT_FALSE(w->menueAendern()->isEnabled());
    EXPECT_FALSE(w->menueLoeschen()->isEnabled());
    klickKnoten(*w, "Kreis Bonn [BN]");
    w->menueVorbereiten();
    EXPECT_TRUE(w->menueAendern()->isEnabled());
    // Kreis Bonn holds club 1, so it can be changed but not deleted.
    EXPECT_FALSE(w->menueLoeschen()->isEnabled()) << "a region with clubs";

    // New region below Bezirk Köln; the typed "[" is refused and dropped.
    klickKnoten(*w, "Bezirk Köln [KÖ]");
    // tag() is 1 for a new region and 0 for a change, as the two region dialogs of this test show.
    beiDialog<GebietDialog>([this](GebietDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Gebiet Neu/Ändern");
        EXPECT_EQ(d->tag(), 1);
        // keyClicks types through the field's input handling, so the "[" is dropped at once and
        // the message appears while the dialog stays open.
        QTest::keyClicks(d->gebietFeld(), "Kreis [Sieg");
        EXPECT_EQ(d->gebietFeld()->text(), "Kreis Sieg");
        EXPECT_EQ(prompt.lastText(), "Die Zeichen [ und ] sind in der Eingabe nicht erlaubt.");
        QTest::keyClicks(d->abkzFeld(), "SU");
        ok(d);
    });
    // The actions are prepared for the current node before one is triggered, because the enabled
    // state and the text depend on that node.
    w->menueVorbereiten();
    w->menueNeu()->trigger();
    QTreeWidgetItem* neu = knoten(*w, "Kreis Sieg [SU]");
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->parent()->text(0), "Bezirk Köln [KÖ]");
    // Reads the parent key stored for the new region 6.
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE g_id = 6"), 2);

    // Change: the unchanged name is refused and the window stays open.
    klickKnoten(*w, "Kreis Sieg [SU]");
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 0");
    w->menueVorbereiten();
    EXPECT_TRUE(w->menueLoeschen()->isEnabled());
    // OK with the name unchanged is refused as a duplicate and the dialog stays open; the second
    // OK, with a new name, closes it.
    beiDialog<GebietDialog>([this](GebietDialog* d) {
        EXPECT_EQ(d->tag(), 0);
        EXPECT_EQ(d->gebietFeld()->text(), "Kreis Sieg");
        ok(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(prompt.lastText(), "Das gleiche Gebiet existiert schon.");
        d->gebietFeld()->setText("Rhein-Sieg");
        ok(d);
    });
    w->menueAendern()->trigger();
    // The tree item is updated in place, so the pointer taken after creation shows the new name
    // with the abbreviation kept.
    EXPECT_EQ(neu->text(0), "Rhein-Sieg [SU]");

    // The answer must be set before the delete, because the delete asks its question
    // synchronously.
    prompt.answer(Prompt::Answer::Ok);
    w->menueLoeschen()->trigger();
    EXPECT_EQ(prompt.lastText(), "Soll Gebiet Rhein-Sieg wirklich gelöscht werden ?");
    EXPECT_FALSE(knoten(*w, "Rhein-Sieg [SU]"));
    // After the delete, the parent node becomes current, and the five rows left are the fixture's
    // regions.
    EXPECT_EQ(w->baum()->currentItem()->text(0), "Bezirk Köln [KÖ]");
    EXPECT_EQ(anzahl("gebiet"), 5);

    // Below the root: a top-level region.
    klickKnoten(*w, "Tischtennis Regionen");
    // Below the root, the new region becomes a top-level region, stored with parent key 0 as the
    // query at the end checks.
    beiDialog<GebietDialog>([](GebietDialog* d) {
        d->gebietFeld()->setText("Niederlande");
        d->abkzFeld()->setText("NL");
        ok(d);
    });
    w->menueNeu()->trigger();
    ASSERT_TRUE(knoten(*w, "Niederlande [NL]"));
    EXPECT_EQ(knoten(*w, "Niederlande [NL]")->parent(), w->baum()->topLevelItem(0));
    EXPECT_EQ(db().count("SELECT gu_id FROM gebiet WHERE gebiet = 'Niederlande'"), 0);
}

TEST_F(DatenCenterTest, ClubsAreMadeChangedAndDeletedThroughTheButtons) {
    auto w = fenster();
    klickKnoten(*w, "Bezirk Aachen [AC]");
    beiDialog<VereinDialog>([](VereinDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Verein Neu/Ändern");
        EXPECT_EQ(d->gebietAuswahl()->currentText(), "Bezirk Aachen"); // preset from the tree
        d->vnrFeld()->setText("500");
        d->vereinFeld()->setText("TTC Neu");
        d->vereinLgFeld()->setText("TTC Neu 2024 e.V.");
        waehleText(d->anschriftAuswahl(), "Meier, Eva, Hauptstraße 1, 50667 Bonn");
        ok(d);
    });
    // The new club takes key 4, the next one after the fixture's three, and becomes the current
    // club of the reloaded list.
    w->vereinNeuKnopf()->click();
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 2");
    EXPECT_EQ(w->aktuellerVerein(), 4);
    EXPECT_EQ(w->vereinTitel()->text(), "TTC Neu - TTC Neu 2024 e.V.");
    // Address 1, chosen in the dialog, is stored as the club's n_id.
    EXPECT_EQ(db().count("SELECT n_id FROM verein WHERE v_id = 4"), 1);

    // A duplicate keeps the window open; Cancel then writes nothing.
    beiDialog<VereinDialog>([this](VereinDialog* d) {
        // A second club with the same short name is refused even though its number differs.
        d->vnrFeld()->setText("501");
        d->vereinFeld()->setText("TTC Neu");
        d->vereinLgFeld()->setText("x");
        ok(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(prompt.lastText(), "Es existiert schon ein Verein TTC Neu!");
        abbrechen(d);
    });
    w->vereinNeuKnopf()->click();
    // The fixture's three clubs plus club 4: Cancel wrote nothing.
    EXPECT_EQ(anzahl("verein"), 4);

    beiDialog<VereinDialog>([](VereinDialog* d) {
        EXPECT_EQ(d->tag(), 0);
        EXPECT_EQ(d->vereinFeld()->text(), "TTC Neu");
        d->vereinFeld()->setText("TTC Neu 1");
        ok(d);
    });
    w->vereinAendernKnopf()->click();
    EXPECT_EQ(spalte(w->vereinModell(), 1), (QStringList{"SV Aachen", "TTC Neu 1"}));
    EXPECT_EQ(w->aktuellerVerein(), 4);

    prompt.answer(Prompt::Answer::Ok);
    w->vereinLoeschenKnopf()->click();
    // The question names the club by its number and its changed name.
    EXPECT_EQ(prompt.lastText(), "Soll Verein 500 TTC Neu 1 wirklich gelöscht werden ?");
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 1");
    EXPECT_EQ(anzahl("verein"), 3);

    // At key 999 "&Neu" only shows the ceiling message.
    zentral::verein(db(), 999, "999", "Letzter", 5);
    keinDialog(w.get());
    w->vereinNeuKnopf()->click();
    // Lets the keinDialog timer run here, because no dialog loop ran it.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.lastText(), "Max. Anzahl an ID für Tabelle:verein erreicht!");
    // Four rows, counting club 999, so no club was added.
    EXPECT_EQ(anzahl("verein"), 4);
}

TEST_F(DatenCenterTest, ChangingAClubOfTwoTournamentsListsTheCopyAndCancelLeavesNone) {
    // A second registration of club 1, in another tournament, makes a change of club 1 store a
    // copy instead of changing the row in place.
    zentral::anmeldung(db(), 2, 2, 1, 2);
    auto w = fenster();
    klickZeile(w->vereinListe(), 1);
    ASSERT_EQ(w->aktuellerVerein(), 1);
    beiDialog<VereinDialog>([](VereinDialog* d) {
        d->vereinFeld()->setText("TTC Bonn 1950");
        abbrechen(d);
    });
    w->vereinAendernKnopf()->click();
    // Cancel leaves three clubs; no copy is written.
    EXPECT_EQ(anzahl("verein"), 3);

    beiDialog<VereinDialog>([](VereinDialog* d) {
        d->vereinFeld()->setText("TTC Bonn 1950");
        ok(d);
    });
    w->vereinAendernKnopf()->click();
    // After OK, the list holds both the old club and the copy, key 4, and the copy becomes
    // current.
    EXPECT_EQ(spalte(w->vereinModell(), 1), (QStringList{"SV Aachen", "TTC Bonn", "TTC Bonn 1950"}));
    EXPECT_EQ(w->aktuellerVerein(), 4);
    EXPECT_EQ(w->vereinAnzahl()->text(), "Anzahl: 3");
}

TEST_F(DatenCenterTest, PlayersAreMadeChangedAndDeletedThroughTheButtons) {
    auto w = fenster();
    klickZeile(w->vereinListe(), 1);
    // A new player starts with neither sex chosen.
    beiDialog<SpielerDialog>([](SpielerDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Spieler Neu/Ändern");
        EXPECT_FALSE(d->maennlich()->isChecked());
        EXPECT_FALSE(d->weiblich()->isChecked());
        // The names are typed in lower case and stored capitalised; the eight digits become
        // 05.06.1988, as the checks below show.
        QTest::keyClicks(d->nameFeld(), "weber");
        QTest::keyClicks(d->vornameFeld(), "eva");
        QTest::keyClicks(d->gebdatumFeld(), "05061988");
        d->weiblich()->click();
        ok(d);
    });
    w->spielerNeuKnopf()->click();
    EXPECT_EQ(w->spielerAnzahl()->text(), "Anzahl: 3");
    // Key 3 follows the fixture's two players, and the list stays sorted by surname.
    EXPECT_EQ(w->aktuellerSpieler(), 3);
    EXPECT_EQ(spalte(w->spielerModell(), 0), (QStringList{"Müller", "Schmidt", "Weber"}));
    EXPECT_EQ(w->spielerModell()->text(2, 2), "05.06.1988");
    EXPECT_EQ(w->spielerModell()->text(2, 3), "weiblich");
    EXPECT_EQ(w->spielerModell()->text(2, 4), " ");

    beiDialog<SpielerDialog>([this](SpielerDialog* d) {
        EXPECT_TRUE(d->weiblich()->isChecked());
        // "1.1." has no year and is refused, so the dialog stays open. The six digits 050688 are
        // accepted and give the same date as before, 05.06.1988.
        d->gebdatumFeld()->setText("1.1.");
        ok(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(prompt.lastText(), "Das eingebene Geburtsdatum ist falsch.");
        d->gebdatumFeld()->setText("050688");
        d->qttrFeld()->setText("1650");
        ok(d);
    });
    w->spielerAendernKnopf()->click();
    EXPECT_EQ(w->spielerModell()->text(2, 2), "05.06.1988");
    EXPECT_EQ(w->spielerModell()->text(2, 6), "1650");
    // Still three rows: the change added no player.
    EXPECT_EQ(anzahl("spieler"), 3);

    prompt.answer(Prompt::Answer::Ok);
    w->spielerLoeschenKnopf()->click();
    // The question names the player by first name, then surname.
    EXPECT_EQ(prompt.lastText(), "Soll Datensatz Eva Weber wirklich gelöscht werden ?");
    EXPECT_EQ(w->spielerAnzahl()->text(), "Anzahl: 2");
    EXPECT_EQ(anzahl("spieler"), 2);
}

TEST_F(DatenCenterTest, AddressListMakesChangesAndDeletes) {
    // The address list works on its own, without the Daten-Center window, and starts with the
    // fixture's address 1.
    AnschriftenDialog liste(db(), prompt);
    EXPECT_EQ(liste.windowTitle(), "Anschriften");
    EXPECT_EQ(liste.anzahl()->text(), "Anzahl: 1");
    beiDialog<AnschriftDialog>([](AnschriftDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Anschrift Neu/Ändern");
        d->feld(AnschriftDialog::Name)->setText("Abel");
        d->feld(AnschriftDialog::Vorname)->setText("Udo");
        d->feld(AnschriftDialog::Strasse)->setText("Weg 1");
        d->feld(AnschriftDialog::Plz)->setText("50667");
        d->feld(AnschriftDialog::Ort)->setText("Köln");
        d->feld(AnschriftDialog::EMail)->setText("udo@abel.de");
        ok(d);
    });
    liste.neuKnopf()->click();
    EXPECT_EQ(liste.anzahl()->text(), "Anzahl: 2");
    EXPECT_EQ(liste.aktuelleAnschrift(), 2);
    // Abel sorts before Meier, so the new address 2 is row 0 and the current address.
    EXPECT_EQ(liste.modell()->text(0, 0), "Abel");
    EXPECT_EQ(liste.modell()->text(0, 7), "udo@abel.de");

    beiDialog<AnschriftDialog>([](AnschriftDialog* d) {
        EXPECT_EQ(d->feld(AnschriftDialog::Ort)->text(), "Köln");
        d->feld(AnschriftDialog::Ort)->setText("Bonn");
        ok(d);
    });
    // The change works on the current address, which is still Abel.
    liste.aendernKnopf()->click();
    EXPECT_EQ(liste.modell()->text(0, 4), "Bonn");

    prompt.answer(Prompt::Answer::Ok);
    liste.loeschenKnopf()->click();
    EXPECT_EQ(prompt.lastText(), "Soll Datensatz Udo Abel wirklich gelöscht werden ?");
    EXPECT_EQ(liste.anzahl()->text(), "Anzahl: 1");
    // After Abel is deleted, only Meier is left. Club 1 uses it as contact address, so the delete
    // is refused and one row stays in table name.
    liste.loeschenKnopf()->click(); // the contact address of club 1
    EXPECT_EQ(prompt.lastText(),
              "Anschrift kann nicht gelöscht werden, da dieser noch bei Vereinen genutzt wird!");
    EXPECT_EQ(anzahl("name"), 1);
}

TEST_F(DatenCenterTest, ClubWindowOpensTheAddressListOnItsContactAndOffersNewAddresses) {
    auto w = fenster();
    klickZeile(w->vereinListe(), 1);
    // Three dialogs nest here. Each beiDialog is arranged inside the callback of the dialog before
    // it, just before the click that opens the next one, so each callback runs in its own modal
    // loop.
    beiDialog<VereinDialog>([](VereinDialog* d) {
        EXPECT_EQ(d->anschriftAuswahl()->currentData().toInt(), 1);
        beiDialog<AnschriftenDialog>([](AnschriftenDialog* l) {
            // The address list opens on the club's contact address.
            EXPECT_EQ(l->aktuelleAnschrift(), 1);
            beiDialog<AnschriftDialog>([](AnschriftDialog* a) {
                a->feld(AnschriftDialog::Name)->setText("Kasse");
                a->feld(AnschriftDialog::Vorname)->setText("Karl");
                a->feld(AnschriftDialog::Strasse)->setText("Weg 3");
                a->feld(AnschriftDialog::Plz)->setText("53111");
                a->feld(AnschriftDialog::Ort)->setText("Bonn");
                ok(a);
            });
            l->neuKnopf()->click();
            EXPECT_EQ(l->anzahl()->text(), "Anzahl: 2");
            // accept() closes the list so that the anschriftenKnopf click returns; after that, the
            // club dialog offers the new address among its choices.
            l->accept();
        });
        d->anschriftenKnopf()->click();
        // The new address is chosen as billing address, and the contact address stays 1.
        waehleText(d->rechnungAuswahl(), "Kasse, Karl, Weg 3, 53111 Bonn");
        EXPECT_EQ(d->anschriftAuswahl()->currentData().toInt(), 1);
        ok(d);
    });
    w->vereinAendernKnopf()->click();
    // rg_id now holds the new address 2, and column 6 of the club list reads JA.
    EXPECT_EQ(db().count("SELECT rg_id FROM verein WHERE v_id = 1"), 2);
    EXPECT_EQ(w->vereinModell()->text(1, 6), "JA");
}

TEST_F(DatenCenterTest, KeysOfTheListsRunTheirCommands) {
    auto w = fenster();
    // Keys reach only the active window, which the offscreen platform does not give back
    // after a dialog.
    auto aktiv = [&w](QTableView* liste) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        liste->setFocus();
    };
    // SV Aachen, club 2, is current when the window opens, so the keys act on it.
    ASSERT_EQ(w->aktuellerVerein(), 2);
    QTableView* vereine = w->vereinListe();
    // Del asks what the delete button asks; Cancel keeps the club.
    prompt.answer(Prompt::Answer::Cancel);
    aktiv(vereine);
    QTest::keyClick(vereine, Qt::Key_Delete);
    EXPECT_EQ(prompt.lastText(), "Soll Verein 200 SV Aachen wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl("verein"), 3);
    // F2 and Return both open the change dialog of the current club; `offen` proves the dialog
    // came up for each key.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_Return}) {
        aktiv(vereine);
        bool offen = false;
        beiDialog<VereinDialog>([&offen](VereinDialog* d) {
            offen = true;
            EXPECT_EQ(d->vereinFeld()->text(), "SV Aachen");
            abbrechen(d);
        });
        QTest::keyClick(vereine, k);
        EXPECT_TRUE(offen) << k;
    }

    // Selecting TTC Bonn fills the player list with its two players.
    klickZeile(vereine, 1);
    QTableView* spieler = w->spielerListe();
    zeileWaehlen(spieler, 1);
    aktiv(spieler);
    bool offen = false;
    beiDialog<SpielerDialog>([&offen](SpielerDialog* d) {
        offen = true;
        abbrechen(d);
    });
    QTest::keyClick(spieler, Qt::Key_F2);
    EXPECT_TRUE(offen);
    aktiv(spieler);
    prompt.answer(Prompt::Answer::Cancel);
    // Del on the player list asks about Anna Schmidt, row 1; the Cancel answer keeps both players.
    QTest::keyClick(spieler, Qt::Key_Delete);
    EXPECT_EQ(prompt.lastText(), "Soll Datensatz Anna Schmidt wirklich gelöscht werden ?");
    EXPECT_EQ(anzahl("spieler"), 2);
}

TEST_F(DatenCenterTest, SearchFindsAPlayerOfAnyClubAndShowsHimInHisClub) {
    // Club 4, in region 5, holds a second Müller, so the search has to span clubs and regions.
    zentral::verein(db(), 4, "400", "TTV Ausland", 5);
    zentral::spieler(db(), 3, 4, "Müller", "Lena", "05.06.2000", 1);
    auto w = fenster();
    SpielerSucheAnsicht* suche = w->suche();
    QTest::keyClicks(suche->feld(), "mul");
    EXPECT_EQ(suche->modell()->rowCount(), 0) << "u is not ü";
    // Words may come in any order: first name before surname still finds Lena Müller, with her
    // club in column 2.
    suche->feld()->setText("lena müller");
    ASSERT_EQ(suche->modell()->rowCount(), 1);
    EXPECT_EQ(suche->modell()->text(0, 2), "TTV Ausland");
    suche->feld()->setText("müller");
    // Both Müllers are found, ordered by first name, so Hans is row 0 and Lena is row 1.
    ASSERT_EQ(spalte(suche->modell(), 1), (QStringList{"Hans", "Lena"}));
    EXPECT_EQ(suche->hinweis()->text(), "Treffer: 2");

    // The club lies outside the listed subtree: its region is chosen.
    w->vereinFilter()->setText("Bonn");
    // Clicking row 1, Lena, makes club 4 and player 3 current and selects club 4's region in the
    // tree.
    QTest::mouseClick(suche->liste()->viewport(), Qt::LeftButton, {},
                      suche->liste()->visualRect(suche->liste()->model()->index(1, 0)).center());
    EXPECT_EQ(w->aktuellerVerein(), 4);
    EXPECT_EQ(w->aktuellerSpieler(), 3);
    EXPECT_EQ(w->baum()->currentItem()->text(0), "Ausland [AL]");
    EXPECT_TRUE(w->vereinFilter()->text().isEmpty());
    // Clicking row 0, Hans, switches back to club 1 and player 1.
    QTest::mouseClick(suche->liste()->viewport(), Qt::LeftButton, {},
                      suche->liste()->visualRect(suche->liste()->model()->index(0, 0)).center());
    EXPECT_EQ(w->aktuellerVerein(), 1);
    EXPECT_EQ(w->aktuellerSpieler(), 1);
}

TEST_F(DatenCenterTest, FilterNarrowsTheClubsAndHeadersAreNotCut) {
    auto w = fenster();
    // The filter ignores case: "bonn" keeps only TTC Bonn, and clearing the filter brings back
    // both clubs.
    w->vereinFilter()->setText("bonn");
    EXPECT_EQ(w->vereinListe()->model()->rowCount(), 1);
    EXPECT_EQ(w->vereinListe()->model()->index(0, 1).data().toString(), "TTC Bonn");
    w->vereinFilter()->clear();
    EXPECT_EQ(w->vereinListe()->model()->rowCount(), 2);
    for (QTableView* liste : {w->vereinListe(), w->spielerListe()}) {
        QHeaderView* kopf = liste->horizontalHeader();
        // In both lists, each column must be at least as wide as its header text needs.
        for (int i = 0; i < kopf->count(); ++i)
            EXPECT_GE(kopf->sectionSize(i), kopf->sectionSizeHint(i))
                << liste->model()->headerData(i, Qt::Horizontal).toString().toStdString();
    }
}
