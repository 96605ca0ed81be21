/*
 * Tests of the main window and the application's error handling. They cover the first start, which
 * tabs a tournament shows, tree colours and fonts, start failures, modal central data windows,
 * caught exceptions, keyboard access, splitter sizes and tree tooltips. The fixture gives each
 * test a temporary install and settings file. useDatabase copies the template database, fills it
 * on its own connection and registers it, and open() constructs, shows and starts the window.
 * Modal dialogs are inspected by a zero-delay timer that runs while the dialog's event loop is
 * active and closes the dialog, so the blocking call returns.
 */
#include "app/Application.h"
#include "app/TFormHaupt.h"
#include "centraldata/ui/DatenCenterDialog.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <set>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        paths = installedProgram(tmp);
        // Each test gets its own settings file inside the temporary folder, so stored paths and
        // sizes do not carry over between tests.
        settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
    }

    // A fixed local address keeps the test off the host's network setup.
    void fixedAddress() {
        QDir().mkpath(paths.appPath);
        QFile ip(paths.localIpFile());
        ASSERT_TRUE(ip.open(QIODevice::WriteOnly));
        ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
    }

    std::unique_ptr<TFormHaupt> open() {
        auto w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
        prompt.watch(w->db());
        w->show();
        w->startconnect();
        return w;
    }

    // A database filled by fill, registered as the one to open.
    void useDatabase(const std::function<void(Db&)>& fill) {
        const QString path = tmp.filePath("turnier.sqlite");
        // Each test works on a copy of the template, so the template itself stays unchanged.
        ASSERT_TRUE(QFile::copy(templatePath(), path));
        Db db;
        // The fill runs on a connection of its own before any window exists.
        db.open(DbDescriptor::sqlite(path));
        fill(db);
        settings->setDbpath(path);
        // The address file is written after the path is set; open() must come after this call.
        fixedAddress();
    }
    void useFixtureDatabase() {
        useDatabase([](Db& db) { fillTurnierFixture(db, "13.12.2026"); });
    }

    QTreeWidgetItem* item(TFormHaupt& w, const QString& text) {
        // MatchRecursive searches every level of the tree; with several hits the first one
        // returned is used.
        const auto hits = w.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? nullptr : hits.first();
    }

    void click(TFormHaupt& w, const QString& text) {
        QTreeWidgetItem* it = item(w, text);
        ASSERT_TRUE(it) << text.toStdString();
        // Scrolling first keeps the item's rectangle inside the viewport, so the click does not
        // land outside the visible area.
        w.tree()->scrollToItem(it);
        // The click goes to the viewport, because the tree receives item mouse events there.
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, w.tree()->visualItemRect(it).center());
    }

    QStringList files() const { return filesBelow(tmp.path()); }

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    ScriptPrompt prompt;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
};

// Only the first label with exactly this text decides; it returns false when no label matches.
bool labelShown(QWidget& w, const QString& text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text)
            return l->isVisible();
    return false;
}

} // namespace

TEST_F(MainWindowTest, FirstStartOpensNewDefaultDatabaseWithoutQuestion) {
    // No database path is set, so the start has to create the default database itself.
    auto w = open();
    EXPECT_FALSE(w->appclose());
    EXPECT_TRUE(prompt.empty()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(w->dbpath(), paths.defaultDb());
    EXPECT_TRUE(labelShown(*w, "Bitte legen Sie ein Turnier an!"));
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0), "Turniere");
    EXPECT_EQ(w->qzUserId(), 1);
    // One qz_user row with a status for user 1 means the workstation is registered.
    EXPECT_EQ(w->db().count("SELECT status FROM qz_user WHERE user_id = 1"), 1);
    // Closing deregisters the workstation.
    w->close();
    // A fresh connection after closing sees what the close wrote to the file.
    Db db;
    db.open(DbDescriptor::sqlite(paths.defaultDb()));
    EXPECT_EQ(db.count("SELECT status FROM qz_user WHERE user_id = 1"), 0);
}

TEST_F(MainWindowTest, TabsFollowCriteriaHallsCompetitionsAndRegistrations) {
    useFixtureDatabase();
    auto w = open();
    ASSERT_FALSE(w->appclose());
    click(*w, "Stadtmeisterschaft");
    EXPECT_EQ(w->aktturnier(), 1);
    EXPECT_FALSE(labelShown(*w, "Bitte legen Sie ein Turnier an!"));
    // Without criteria and halls, only the configuration tab is expected among the set-up tabs.
    EXPECT_TRUE(w->tabVisible(TFormHaupt::TabKonfiguration));
    for (auto tab : {TFormHaupt::TabTeilnehmer, TFormHaupt::TabDoppel, TFormHaupt::TabStartgeld})
        EXPECT_FALSE(w->tabVisible(tab)) << tab;
    // "Herren A" has three entries: they can be drawn without criteria and halls.
    EXPECT_TRUE(w->tabVisible(TFormHaupt::TabAuslosung));
    EXPECT_EQ(w->headerValue("Teilnehmer:"), "4");
    EXPECT_EQ(w->headerValue("Vereine:"), "3");
    // The workstation remembers the tournament.
    EXPECT_EQ(w->db().count("SELECT aktturnier FROM qz_user WHERE user_id = :u", {{":u", w->qzUserId()}}), 1);

    // Rows are written straight into the window's open database; the second click makes the window
    // read them again.
    w->db().exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
    w->db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)");
    click(*w, "Stadtmeisterschaft");
    for (auto tab : {TFormHaupt::TabTeilnehmer, TFormHaupt::TabDoppel, TFormHaupt::TabStartgeld,
                     TFormHaupt::TabAuslosung})
        EXPECT_TRUE(w->tabVisible(tab)) << tab;
    // Once set up, the participants tab becomes the current page when the tournament is selected.
    EXPECT_EQ(w->pages()->currentIndex(), TFormHaupt::TabTeilnehmer);

    click(*w, "Herren Doppel (2)");
    EXPECT_EQ(w->pages()->currentIndex(), TFormHaupt::TabDoppel);

    // Leaving only registration 1 and no doubles drops the entries below two, so the draw tab must
    // go while participants stays.
    w->db().exec("DELETE FROM anmeldung WHERE am_id > 1");
    w->db().exec("DELETE FROM amklasse WHERE am_id > 1");
    w->db().exec("DELETE FROM amdoppel");
    click(*w, "Stadtmeisterschaft");
    EXPECT_TRUE(w->tabVisible(TFormHaupt::TabTeilnehmer));
    EXPECT_FALSE(w->tabVisible(TFormHaupt::TabAuslosung));

    // A draw node opens the draw tab whatever the registrations.
    click(*w, "RG Vorrunde");
    EXPECT_TRUE(w->tabVisible(TFormHaupt::TabAuslosung));
    EXPECT_EQ(w->pages()->currentIndex(), TFormHaupt::TabAuslosung);
}

// Without a selected draw, the draw tab opens for a competition of the tournament with
// more than one entry (players of singles, pairs of doubles), set up or not.
TEST_F(MainWindowTest, DrawTabShowsForACompetitionWithMoreThanOneEntry) {
    // Two tournaments with one competition each of singles and doubles for tournament 1 and one
    // for tournament 2, and no registrations yet.
    useDatabase([](Db& db) {
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (2, 'Vereinsmeisterschaft')");
        db.exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')");
        db.exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (2, 2, 'Jugend')");
        db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1)");
        db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (2, 1, 'Herren Doppel', 2)");
        db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (3, 2, 'Jungen', 1)");
    });
    auto w = open();
    ASSERT_FALSE(w->appclose());
    struct Case {
        const char* was;
        int anmeldungen;   // of tournament 1
        bool eingerichtet; // a criterion and a hall
        int einzel;        // entries of "Herren A"
        int paare;         // pairs of "Herren Doppel", two players each
        int fremd;         // entries of tournament 2
        bool teilnehmer;
        bool auslosung;
    };
    // Two cases differ only in setup: "one pair" keeps the draw hidden, while "set up, one pair"
    // shows it because setup plus two registrations is enough; entries of tournament 2 never count
    // for tournament 1.
    const Case cases[] = {
        {"nothing entered", 1, false, 0, 0, 0, false, false},
        {"one singles entry", 1, false, 1, 0, 0, false, false},
        {"two singles entries", 2, false, 2, 0, 0, false, true},
        {"one pair", 2, false, 0, 1, 0, false, false},
        {"two pairs", 4, false, 0, 2, 0, false, true},
        {"two entries in another tournament", 1, false, 1, 0, 2, false, false},
        {"entries without registrations", 0, false, 2, 0, 0, false, false},
        {"set up, one entry", 1, true, 1, 0, 0, true, false},
        {"set up, one pair", 2, true, 0, 1, 0, true, true}, // two registrations open it anyway
        {"set up, two entries", 2, true, 2, 0, 0, true, true},
    };
    Db& db = w->db();
    for (const Case& c : cases) {
        // Every case starts from empty registration, entry and setup tables, so earlier cases
        // leave nothing behind.
        for (const char* table : {"anmeldung", "amklasse", "amdoppel", "kriterium", "tk_turnierhallen"})
            db.exec(QStringLiteral("DELETE FROM ") + table);
        for (int am = 1; am <= c.anmeldungen; ++am)
            db.exec("INSERT INTO anmeldung (am_id, t_id, sl_id) VALUES (:a, 1, :a)", {{":a", am}});
        if (c.eingerichtet) {
            db.exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
            db.exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)");
        }
        fillEntries(db, 1, c.einzel);
        // Only the doubles competition gets the fourth argument, the pair count.
        fillEntries(db, 2, 2 * c.paare, c.paare);
        fillEntries(db, 3, c.fremd);

        // Clicking the tournament again makes the window judge the tabs on the current data.
        click(*w, "Stadtmeisterschaft");
        EXPECT_EQ(w->tabVisible(TFormHaupt::TabTeilnehmer), c.teilnehmer) << c.was;
        EXPECT_EQ(w->tabVisible(TFormHaupt::TabAuslosung), c.auslosung) << c.was;
    }
}

TEST_F(MainWindowTest, StatusColoursAndChartOfTheCurrentTournament) {
    useFixtureDatabase();
    auto w = open();
    click(*w, "Stadtmeisterschaft");
    // Expected text colour of four competition nodes of the selected tournament; each must also be
    // bold.
    const std::pair<const char*, QColor> cases[] = {
        {"Herren A (3)", Qt::blue},
        {"Damen A", Qt::red},
        {"Herren Doppel (2)", QColor(0, 128, 0)},
        {"Herren B (1)", Qt::black},
    };
    for (const auto& [text, colour] : cases) {
        QTreeWidgetItem* it = item(*w, text);
        ASSERT_TRUE(it) << text;
        EXPECT_EQ(it->foreground(0).color(), colour) << text;
        EXPECT_TRUE(it->font(0).bold()) << text;
    }
    // This node is expected not bold, unlike the four above.
    EXPECT_FALSE(item(*w, "Jungen (2)")->font(0).bold());
    EXPECT_TRUE(w->spielbetriebAction()->isEnabled() == false);
    // Setting al_freigabe alone is not enough; the next click must pick it up to enable the
    // action.
    w->db().exec("UPDATE al_conf SET al_freigabe = 1 WHERE al_id = 1");
    click(*w, "Stadtmeisterschaft");
    EXPECT_TRUE(w->spielbetriebAction()->isEnabled());
}

TEST_F(MainWindowTest, MissingDatabaseCancelEndsAndTouchesNoFile) {
    fixedAddress();
    QDir().mkpath(paths.databaseDir());
    settings->setDbpath(tmp.filePath("fehlt/turnier.sqlite"));
    settings->sync();
    // The file list is taken after all preparations, so only the window's own writes could change
    // it.
    const QStringList before = files();
    // The scripted prompt answers the window's question about the missing database with Cancel.
    prompt.answer(Prompt::Answer::Cancel);
    auto w = open();
    EXPECT_TRUE(w->appclose());
    EXPECT_FALSE(w->db().isOpen());
    QTRY_VERIFY(!w->isVisible());
    // The cancelled start may create no file or folder below the temporary folder.
    EXPECT_EQ(files(), before);
}

TEST_F(MainWindowTest, UnwritableFolderGivesMessageAndEnds) {
    fixedAddress();
    // /proc is a read-only system folder on Linux, so the database folder cannot be written.
    settings->setDbpath("/proc/version");
    auto w = open();
    EXPECT_TRUE(w->appclose());
    EXPECT_TRUE(
        prompt.lastText().startsWith("Bitte überprüfen Sie, ob Sie schreibende Rechte im Verzeichnis "));
    QTRY_VERIFY(!w->isVisible());
}

TEST_F(MainWindowTest, DatenCenterOpensModalOnTheClub) {
    useFixtureDatabase();
    auto w = open();
    w->db().exec("INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (1, 'Deutschland', 'DE', 0)");
    w->db().exec("INSERT INTO verein (v_id, vnr, verein, g_id) VALUES (4, '0815', 'TTC Zeil', 1)");
    int aktuell = -1;
    bool modal = false;
    QStringList vorgaben; // buttons Enter would press
    // The timer fires once events are processed, which happens in the dialog's modal loop while
    // datenCenter blocks; closing the dialog there lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        modal = dlg && dlg == w->datenCenterOffen();
        if (dlg)
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->isDefault() || b->autoDefault())
                    vorgaben << b->text();
        if (auto* center = dlg ? dlg->findChild<DatenCenterDialog*>() : nullptr)
            aktuell = center->aktuellerVerein();
        if (dlg)
            dlg->close();
    });
    w->datenCenter(4);
    EXPECT_TRUE(modal);
    EXPECT_EQ(aktuell, 4);
    EXPECT_TRUE(vorgaben.isEmpty()) << vorgaben.join('|').toStdString();
    // After closing, the window no longer reports an open central data dialog.
    EXPECT_EQ(w->datenCenterOffen(), nullptr);
}

// "Halle/Tische" opens the hall window modal and maximised, "Vorgabeturnier" the handicap
// configuration.
TEST_F(MainWindowTest, CentralDataMenuOpensHallAndHandicapWindows) {
    useFixtureDatabase();
    auto w = open();
    for (const auto& [eintrag, titel, maximiert] :
         {std::tuple{"Halle/Tische", "Hallen Tischaufbau", true},
          std::tuple{"Vorgabeturnier", "Vorgabeturnier - Konfiguration", false}}) {
        // The action is found by object name, so each entry's object name must equal its menu
        // text.
        QAction* a = w->findChild<QAction*>(eintrag);
        ASSERT_TRUE(a) << eintrag;
        EXPECT_TRUE(a->isEnabled()) << eintrag;
        QString gesehen;
        bool gross = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dlg = QApplication::activeModalWidget()) {
                gesehen = dlg->windowTitle();
                // Maximised state is read before closing, while the dialog still holds it.
                gross = dlg->windowState().testFlag(Qt::WindowMaximized);
                dlg->close();
            }
        });
        // trigger blocks until the timer closes the modal dialog, so the captured title and state
        // are ready on the next line.
        a->trigger();
        EXPECT_EQ(gesehen, titel);
        EXPECT_EQ(gross, maximiert) << eintrag;
    }
}

// A start-up that fails with a database error: before the workstation is registered the
// program ends, afterwards it stays open with what it can show.
TEST_F(MainWindowTest, StartUpErrorEndsOnlyBeforeTheRegistration) {
    const struct {
        const char* sql;
        const char* driverText;
        bool ends;
    } cases[] = {
        {"DROP TABLE sb_tabellen", "sb_tabellen", true},
        {"ALTER TABLE sy_systeme RENAME TO sy_weg", "sy_systeme", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ScriptPrompt meldungen;
        // arg(c.ends) names the copies start1 and start0; QFile::copy fails on an existing target,
        // so each case needs its own file.
        const QString path = tmp.filePath(QStringLiteral("start%1.sqlite").arg(c.ends));
        ASSERT_TRUE(QFile::copy(templatePath(), path));
        {
            Db db;
            db.open(DbDescriptor::sqlite(path));
            db.exec(c.sql);
        }
        settings->setDbpath(path);
        fixedAddress();
        // Each case has its own prompt, so the message count starts at zero; the start is not
        // triggered by startconnect but observed by waiting for the first message.
        TFormHaupt w(paths, *settings, meldungen, clock);
        w.show();
        QTRY_VERIFY(!meldungen.empty());
        // Exactly one message, of kind "error", naming the broken table.
        ASSERT_EQ(meldungen.log().size(), 1u) << meldungen.texts().join('|').toStdString();
        EXPECT_EQ(meldungen.log()[0].kind, "error");
        EXPECT_TRUE(meldungen.lastText().contains(c.driverText)) << meldungen.lastText().toStdString();
        EXPECT_EQ(w.appclose(), c.ends);
        if (c.ends) {
            QTRY_VERIFY(!w.isVisible());
        } else {
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.db().count("SELECT status FROM qz_user WHERE user_id = :u", {{":u", w.qzUserId()}}),
                      1);
            w.close();
        }
    }
}

// An error that escapes a window's handler is shown and the program goes on.
TEST(ApplicationErrors, EscapedErrorIsShownAndTheProgramGoesOn) {
    QStringList shown;
    // The sink collects shown texts here; it is reset after the wait so later tests do not write
    // into this local list.
    Application::setErrorSink([&shown](const QString& text) { shown << text; });
    // Both exceptions are thrown from timer callbacks, that is, out of the event loop's own
    // dispatch.
    QTimer::singleShot(0, [] { throw DbError("no such table: turnier", "SELECT * FROM turnier"); });
    QTimer::singleShot(0, [] { throw std::runtime_error("Kaputt"); });
    QTRY_COMPARE(shown.size(), 2);
    Application::setErrorSink({});
    EXPECT_TRUE(shown[0].contains("no such table: turnier"));
    // A standard exception's text is shown as it is, while the database error is only required to
    // contain the driver text.
    EXPECT_EQ(shown[1], "Kaputt");
    bool weiter = false;
    // A later timer still running proves the event loop survived both exceptions.
    QTimer::singleShot(0, [&weiter] { weiter = true; });
    QTRY_VERIFY(weiter);
}

// The central data come back at the size they were left at.
TEST_F(MainWindowTest, DatenCenterComesBackAtItsLastSize) {
    useFixtureDatabase();
    auto w = open();
    const QSize groesse(640, 480);
    QSize vorher, wieder;
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_TRUE(dlg);
        vorher = dlg->size();
        // The first opening leaves the dialog at 640x480; the second opening must report exactly
        // that size.
        dlg->resize(groesse);
        dlg->close();
    });
    w->datenCenter(0);
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_TRUE(dlg);
        wieder = dlg->size();
        dlg->close();
    });
    w->datenCenter(0);
    // The first size must differ from the set one, otherwise the equality below would prove
    // nothing.
    EXPECT_NE(vorher, groesse);
    EXPECT_EQ(wieder, groesse);
}

namespace {
// Every entry of a menu and its submenus, as "menu > entry".
void menuEintraege(const QMenu* menu, const QString& pfad, QStringList& fehler) {
    // Letters are collected per menu level, so the same letter may appear in different menus.
    std::set<QChar> tasten;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const QString t = a->text();
        const qsizetype i = t.indexOf('&');
        // An entry fails when it has no '&', when its '&' is the last character, or when its
        // lowercased letter already appears in this menu, as with "&Datei" and "&drucken".
        if (i < 0 || i + 1 >= t.size() || !tasten.insert(t.at(i + 1).toLower()).second)
            fehler << pfad + " > " + t;
        // Submenus are checked with the entry's text added to the path, so a failure names its
        // whole route.
        if (a->menu())
            menuEintraege(a->menu(), pfad + " > " + t, fehler);
    }
}
} // namespace

// Alt+letter reaches every menu and entry (each letter once per menu), F1 shows the
// information window, Ctrl+Q ends the program.
TEST_F(MainWindowTest, KeyboardReachesTheMenusInfoAndTheEnd) {
    useFixtureDatabase();
    auto w = open();
    ASSERT_FALSE(w->appclose());
    QMenuBar* leiste = w->menuBar();
    QStringList fehler;
    std::set<QChar> titel;
    for (QAction* a : leiste->actions()) {
        const QString t = a->text();
        const qsizetype i = t.indexOf('&');
        // Menu titles share one letter set across the whole bar.
        if (i < 0 || !titel.insert(t.at(i + 1).toLower()).second)
            fehler << t;
        menuEintraege(a->menu(), t, fehler);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(" | ").toStdString();
    // The first menu must end with the exit entry.
    EXPECT_EQ(leiste->actions().first()->menu()->actions().last()->text(), "&Beenden");

    QApplication::setActiveWindow(w.get());
    // Alt+Z is expected to open the first menu of the bar.
    QTest::keyClick(w.get(), Qt::Key_Z, Qt::AltModifier);
    QMenu* zentral = leiste->actions().first()->menu();
    EXPECT_TRUE(zentral->isVisible());
    zentral->close();

    QString info;
    // The F1 info box is modal; the timer reads its title and accepts it so keyClick returns.
    QTimer::singleShot(0, [&info] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            info = box->windowTitle();
            box->accept();
        }
    });
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(info, "Info");

    QApplication::setActiveWindow(w.get()); // the closed box took it along
    // Ctrl+Q must hide the window and deregister the workstation, checked on a fresh connection to
    // the same file.
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    Db db;
    db.open(DbDescriptor::sqlite(w->dbpath()));
    EXPECT_EQ(db.count("SELECT status FROM qz_user WHERE user_id = :u", {{":u", w->qzUserId()}}), 0);
}

TEST_F(MainWindowTest, TreeIsWideEnoughAndSizesComeBackAfterAResize) {
    useFixtureDatabase();
    QSize groesse;
    {
        auto w = open();
        ASSERT_FALSE(w->appclose());
        // Width of the splitter's first pane, the tree.
        const int baum = w->teiler()->sizes()[0];
        // The tree must fit a typical long name plus two indentation steps.
        EXPECT_GE(baum, w->tree()->fontMetrics().horizontalAdvance("Vereinsmeisterschaften 2026") +
                            2 * static_cast<QTreeView*>(w->tree())->indentation())
            << "a typical name fits without cutting";
        w->resize(700, 500);
        groesse = w->size(); // no smaller than its contents allow
        ASSERT_NE(groesse, QSize(1200, 800));
        QSplitterHandle* griff = w->teiler()->handle(1);
        const QPoint mitte = griff->rect().center();
        // Dragging the handle 60 pixels left makes the tree narrower than its first width.
        QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
        QTest::mouseMove(griff, mitte + QPoint(-60, 0));
        QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte + QPoint(-60, 0));
        ASSERT_LT(w->teiler()->sizes()[0], baum);
        w->close();
    }
    // A new window on the same settings must already have the stored size before it is shown.
    auto w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
    EXPECT_EQ(w->size(), groesse);
    w->show();
    // After showing, the tree keeps its narrowed width, below its natural width hint, so the
    // splitter sizes came back as well.
    EXPECT_LT(w->teiler()->sizes()[0], w->tree()->sizeHint().width());
}

TEST_F(MainWindowTest, ACutTreeItemShowsItsWholeNameAsTooltip) {
    useDatabase([](Db& db) {
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, "
                "'Vereinsmeisterschaften 2026 der Jugend, Damen und Herren mit Senioren')");
    });
    auto w = open();
    ASSERT_FALSE(w->appclose());
    // At 140 pixels the long name cannot fit in the tree, so the item is shown cut.
    w->teiler()->setSizes({140, 800});
    QTreeWidgetItem* it = item(*w, "Vereinsmeisterschaften 2026 der Jugend, Damen und Herren mit Senioren");
    ASSERT_TRUE(it);
    const QPoint pos = w->tree()->visualItemRect(it).center();
    // Hiding any earlier tooltip first makes the text checked afterwards come from this event.
    QToolTip::hideText();
    // A ToolTip help event sent straight to the viewport stands in for hovering over the item.
    QHelpEvent e(QEvent::ToolTip, pos, w->tree()->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(w->tree()->viewport(), &e);
    EXPECT_EQ(QToolTip::text(), it->text(0));
}
