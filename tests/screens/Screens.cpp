// Opens every window of the program on a filled database, saves a picture of each and
// lists the texts that do not fit their widget. Run under a real screen size:
//   scripts/screenshots.sh OUTDIR
#include "app/Application.h"
#include "app/SplashWindow.h"
#include "app/TFormHaupt.h"
#include "centraldata/Generator.h"
#include "centraldata/Vorgabeturniere.h"
#include "centraldata/ui/TFormSchiedsrichter.h"
#include "centraldata/ui/TFormZD_impexp.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "draw/ui/AuslosungSeite.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "widgets/Ansicht.h"
#include "widgets/GuiPrompt.h"
#include "widgets/ZweiListenDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Folder for the pictures; main sets it from the first argument or from the current directory.
QString g_dir;
// Counts every finding; main prints the total at the end.
int g_befunde = 0;

// Prints one finding as "window: text" and counts it.
void melden(const QString& fenster, const QString& text) {
    ++g_befunde;
    std::printf("%s: %s\n", qPrintable(fenster), qPrintable(text));
}

// Texts that need more room than they got; elided cells with a tooltip are fine.
void pruefen(const QString& name, QWidget* w) {
    // Hidden, empty, word-wrapped and pixmap labels are skipped. A label counts as cut when its
    // width or its height is below minimumSizeHint, but the message reports widths only.
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            continue;
        if (l->width() < l->minimumSizeHint().width() || l->height() < l->minimumSizeHint().height())
            melden(name, QStringLiteral("Beschriftung abgeschnitten: „%1“ (%2 von %3 px)")
                             .arg(l->text())
                             .arg(l->width())
                             .arg(l->minimumSizeHint().width()));
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // Buttons whose parent is a tab bar are skipped, as are hidden buttons and buttons without
        // text.
        if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;
        // There is a 2 px tolerance: with a sizeHint of 100 px, a 98 px button passes and a 97 px
        // one is reported.
        if (b->width() < b->sizeHint().width() - 2)
            melden(name, QStringLiteral("Knopf abgeschnitten: „%1“ (%2 von %3 px)")
                             .arg(b->text())
                             .arg(b->width())
                             .arg(b->sizeHint().width()));
    }
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
        if (g->isVisible() && g->width() < g->minimumSizeHint().width())
            melden(name, QStringLiteral("Gruppe zu schmal: „%1“").arg(g->title()));
    }
    for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
        if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            // The needed width is the text advance plus 12 px for padding. It is reported only
            // when the section is more than 4 px short: text 80 px gives noetig 92, so 88 passes
            // and 87 is reported.
            const int noetig = h->fontMetrics().horizontalAdvance(text) + 12;
            if (h->sectionSize(i) < noetig - 4)
                melden(name, QStringLiteral("Spaltenkopf abgeschnitten: „%1“ (%2 von %3 px)")
                                 .arg(h->model()->headerData(i, Qt::Horizontal).toString())
                                 .arg(h->sectionSize(i))
                                 .arg(noetig));
        }
    }
    // Only top-level windows are checked: their frame, title bar included, must lie inside the
    // available area of their own screen.
    const QRect frei = w->screen()->availableGeometry();
    if (w->isWindow() && !frei.contains(w->frameGeometry()))
        melden(name, QStringLiteral("Fenster ragt über den Bildschirm: %1x%2 an %3,%4")
                         .arg(w->frameGeometry().width())
                         .arg(w->frameGeometry().height())
                         .arg(w->frameGeometry().x())
                         .arg(w->frameGeometry().y()));
}

void aufnehmen(const QString& name, QWidget* w) {
    // The short wait lets pending layout and painting finish before the grab. The picture is
    // name.png in g_dir, and the size line is printed after the checks.
    QTest::qWait(50);
    w->grab().save(QDir(g_dir).filePath(name + QStringLiteral(".png")));
    pruefen(name, w);
    std::printf("-- %s %dx%d\n", qPrintable(name), w->width(), w->height());
}

// Every page of each tab widget, one picture each.
void seitenAufnehmen(const QString& name, QWidget* w) {
    // Each visible tab widget gets every visible tab selected in turn, but the picture is always
    // of the whole window w. The tab text loses its "&", and spaces and slashes become "_":
    // "Spiele / Tische" gives "haupt-Spiele___Tische". The last tab stays selected afterwards.
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            aufnehmen(name + QStringLiteral("-") +
                          QString(tabs->tabText(i)).remove('&').replace(' ', '_').replace('/', '_'),
                      w);
        }
    }
}

// Runs oeffnen, which shows a modal window; pictures it, lets innen look inside, closes it.
void modal(const QString& name, const std::function<void()>& oeffnen,
           const std::function<void(QWidget*)>& innen = {}) {
    // A modal window that is already open, such as the parent in a nested call, must not be taken
    // for the new one.
    QWidget* vorher = QApplication::activeModalWidget();
    // oeffnen usually blocks in the modal window's own event loop. The timer still fires there
    // every 30 ms and does the work from inside that loop.
    auto* t = new QTimer;
    bool fertig = false;
    QObject::connect(t, &QTimer::timeout, [&, t] {
        QWidget* m = QApplication::activeModalWidget();
        // The handler waits until a new modal window appears. fertig makes sure it handles only
        // one window, even though aufnehmen's wait runs the event loop and could let the timer
        // fire again.
        if (!m || m == vorher || fertig)
            return;
        fertig = true;
        t->stop();
        aufnehmen(name, m);
        if (innen)
            innen(m);
        // Dialogs are rejected, so a question box answers nothing and exec returns. Other windows
        // are closed.
        if (auto* d = qobject_cast<QDialog*>(m))
            d->reject();
        else
            m->close();
    });
    t->start(30);
    // This returns once the handler has closed the window. If oeffnen opens nothing modal it
    // returns at once, fertig stays false and that is reported.
    oeffnen();
    // The timer is deleted here, before the locals its handler refers to go out of scope.
    delete t;
    if (!fertig)
        melden(name, QStringLiteral("kein Fenster geöffnet"));
}

QAction* aktion(QWidget* w, const QString& text) {
    // Mnemonic "&" signs are removed before an exact comparison, and disabled actions are passed
    // over. The first match wins.
    for (QAction* a : w->findChildren<QAction*>())
        if (QString(a->text()).remove('&') == text && a->isEnabled())
            return a;
    // A missing or disabled action is reported under the window title and gives null, so ausloesen
    // then does nothing.
    melden(w->windowTitle(), QStringLiteral("Aktion fehlt oder gesperrt: „%1“").arg(text));
    return nullptr;
}

void ausloesen(QWidget* w, const QString& text) {
    if (QAction* a = aktion(w, text))
        a->trigger();
}

QPushButton* benannt(QWidget* w, const char* name) {
    // Looks the button up by its object name, not by its caption.
    return w->findChild<QPushButton*>(QLatin1String(name));
}

template <class Baum> void waehlen(Baum* baum, const QString& text) {
    // Works with any tree or list that has findItems and setCurrentItem. It matches by prefix at
    // every depth and selects the first hit without clicking.
    const auto hits = baum->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
    if (hits.isEmpty())
        melden(baum->objectName(), QStringLiteral("kein Eintrag „%1“").arg(text));
    else
        baum->setCurrentItem(hits.first());
}

// "Spielsysteme" on the knockout system of 16 and its editors.
void spielsysteme(QWidget* fenster) {
    auto* liste = fenster->findChild<QTableView*>(QStringLiteral("systeme"));
    // match with its default flags compares by prefix from row 0 of column 1 and returns at most
    // one hit. If there is none, the selection is left as it was.
    const auto hits =
        liste->model()->match(liste->model()->index(0, 1), Qt::DisplayRole, QStringLiteral("KO 16er"));
    if (!hits.isEmpty())
        liste->setCurrentIndex(hits.first());
    QTest::qWait(50);
    aufnehmen(QStringLiteral("spielsysteme-ko"), fenster);
    modal(QStringLiteral("spielsystem-aendern"), [&] { benannt(fenster, "aendern")->click(); });
    modal(QStringLiteral("runde-aendern"), [&] { benannt(fenster, "rundeAendern")->click(); });
    modal(QStringLiteral("spiel-ko-aendern"), [&] { benannt(fenster, "spielAendern")->click(); });
    modal(QStringLiteral("spiel-rangliste-neu"), [&] {
        // Row 0 is selected before spielNeu is clicked, so the new game is added to the first
        // system in the list.
        liste->selectRow(0);
        benannt(fenster, "spielNeu")->click();
    });
}

void datenCenter(QWidget* dc) {
    // The first row of each visible, non-empty table is selected, so the change and delete buttons
    // have something to act on.
    for (QTableView* v : dc->findChildren<QTableView*>())
        if (v->isVisible() && v->model() && v->model()->rowCount() > 0)
            v->selectRow(0);
    QTest::qWait(50);
    modal(QStringLiteral("verein-neu"), [&] { benannt(dc, "vereinNeu")->click(); });
    modal(
        QStringLiteral("verein-aendern"), [&] { benannt(dc, "vereinAendern")->click(); },
        [](QWidget* v) {
            // Inside the club editor, every enabled button whose caption contains "Anschrift" is
            // opened, and inside that window the "&Neu" button. Each nested modal call tells its
            // new window apart from the parent by using vorher.
            for (QPushButton* b : v->findChildren<QPushButton*>())
                if (QString(b->text()).remove('&').contains(QStringLiteral("Anschrift")) && b->isEnabled())
                    modal(
                        QStringLiteral("anschriften"), [b] { b->click(); },
                        [](QWidget* a) {
                            for (QPushButton* n : a->findChildren<QPushButton*>())
                                if (n->text() == QStringLiteral("&Neu"))
                                    modal(QStringLiteral("anschrift-neu"), [n] { n->click(); });
                        });
        });
    modal(QStringLiteral("spieler-neu"), [&] { benannt(dc, "spielerNeu")->click(); });
    modal(QStringLiteral("spieler-aendern"), [&] { benannt(dc, "spielerAendern")->click(); });
    modal(QStringLiteral("verein-loeschen-frage"), [&] { benannt(dc, "vereinLoeschen")->click(); });
    auto* baum = dc->findChild<QTreeWidget*>();
    // A node starting with "Verband" is selected first, so the region actions have a target.
    waehlen(baum, QStringLiteral("Verband"));
    modal(QStringLiteral("gebiet-neu"), [&] { ausloesen(dc, QStringLiteral("Neue Region einfügen")); });
    modal(QStringLiteral("gebiet-aendern"), [&] { ausloesen(dc, QStringLiteral("Ändern")); });
    if (auto* suche = dc->findChild<QLineEdit*>(QStringLiteral("spielerSuche"))) {
        suche->setFocus();
        // Typing happens into the focused field, then the wait is longer than the usual 50 ms
        // before the filtered list is pictured.
        suche->insert(QStringLiteral("Mül"));
        QTest::qWait(400);
    }
    aufnehmen(QStringLiteral("datencenter-suche"), dc);
}

void konfiguration(TFormHaupt& w) {
    QWidget* tab = w.pages()->widget(TFormHaupt::TabKonfiguration);
    // The tab is taken from its fixed index and made current before its buttons are clicked.
    w.pages()->setCurrentIndex(TFormHaupt::TabKonfiguration);
    QTest::qWait(50);
    modal(QStringLiteral("kriterium-neu"), [&] { benannt(tab, "kriteriumNeu")->click(); });
    modal(QStringLiteral("kriterium-aendern"), [&] { benannt(tab, "kriteriumAendern")->click(); });
    modal(QStringLiteral("halle-neu"), [&] { benannt(tab, "halleNeu")->click(); });
    auto* klassen = tab->findChild<QTreeWidget*>(QStringLiteral("klassenBaum"));
    waehlen(klassen, QStringLiteral("Herren"));
    modal(QStringLiteral("klasse-neu"), [&] { ausloesen(tab, QStringLiteral("Neue Turnierklasse")); });
    modal(QStringLiteral("klasse-aendern"), [&] { ausloesen(tab, QStringLiteral("Ändern Turnierklasse")); });
    modal(QStringLiteral("konkurrenz-neu"),
          [&] { ausloesen(tab, QStringLiteral("Neue Turnierkonkurrenz")); });
    // Picking "[] Herren A" after the "Herren" class moves the selection onto a competition node
    // for the competition editor.
    waehlen(klassen, QStringLiteral("[] Herren A"));
    modal(QStringLiteral("konkurrenz-aendern"),
          [&] { ausloesen(tab, QStringLiteral("Ändern Turnierkonkurrenz")); });
}

void turnierMenue(TFormHaupt& w) {
    // The menu knows what it may offer only once it is asked for on a node.
    QTreeWidget* baum = w.tree();
    waehlen(baum, QStringLiteral("Stadtmeisterschaft"));
    // Emits the signal at the centre of the current item, as a right click would; the popup that
    // opens is pictured only if it is a menu.
    emit baum->customContextMenuRequested(baum->visualItemRect(baum->currentItem()).center());
    QTest::qWait(50);
    if (auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        aufnehmen(QStringLiteral("turnier-kontextmenue"), offen);
        offen->close();
    }
    modal(QStringLiteral("turnier-neu"), [&] { ausloesen(&w, QStringLiteral("Neu Turnier")); });
    modal(QStringLiteral("turnier-aendern"), [&] { ausloesen(&w, QStringLiteral("Ändern Turnier")); });
}

// A hall with a layout of 12 tables for tournament 1, two umpires, a handicap tournament.
void hallenUndVorgaben(Db& db) {
    // Hall 1 belongs to the lowest n_id in table name. Layout 1 spans an 8 by 4 grid.
    db.exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) "
            "SELECT 1, MIN(n_id), 'Sporthalle am Stadtpark', 'Halle 2' FROM name");
    db.exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
            "VALUES (1, 1, 'Turnieraufbau', 8, 4, 'http://127.0.0.1/qzscore')");
    // Tables 1 to 6 lie at y 0 with x 0 to 5. Tables 7 to 12 lie at y 2 with x 1 to 6 and ti_hq 1;
    // for example i 7 gives table 8 at x 2, y 2. Only table 4 has ti_sperre 1, and only table 2
    // has ti_srz 1.
    for (int i = 0; i < 12; ++i)
        db.exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (:t, 1, :n, :x, :y, :q, :s, :o, '', '')",
            {{":t", i + 1},
             {":n", i + 1},
             {":x", (i % 6) + (i >= 6 ? 1 : 0)},
             {":y", i < 6 ? 0 : 2},
             {":q", i >= 6 ? 1 : 0},
             {":s", i == 3 ? 1 : 0},
             {":o", i == 1 ? 1 : 0}});
    // Umpire 1 takes the lowest n_id and umpire 2 the highest, both in tournament 1. Only umpire 1
    // gets option rows, one each for tables 1 and 2.
    db.exec("INSERT INTO am_sr (sr_id, t_id, n_id, srti, srkn, status, erg_id) "
            "SELECT 1, 1, MIN(n_id), 1, 0, 1, 0 FROM name");
    db.exec("INSERT INTO am_sr (sr_id, t_id, n_id, srti, srkn, status, erg_id) "
            "SELECT 2, 1, MAX(n_id), 0, 0, 0, 0 FROM name");
    db.exec("INSERT INTO sb_optionen (sr_id, opttyp, ts_id, kn_id, al_id) VALUES (1, 2, 1, 0, 0), (1, 2, 2, "
            "0, 0)");
    GuiPrompt prompt;
    Vorgabeturniere v(db, prompt);
    // Classes are added only if neu returned an id.
    if (const std::optional<int> vg_id = v.neu(QStringLiteral("Vorgabe Vereinsmeisterschaft"), 0)) {
        for (const char* k : {"Kreisliga", "Bezirksliga", "Verbandsliga", "Oberliga"})
            v.klasseNeu(*vg_id, QString::fromUtf8(k));
    }
}

// "Hallen Tischaufbau" and its editors.
void halleTische(QWidget* fenster) {
    QTest::qWait(50);
    modal(QStringLiteral("halle-aendern"), [&] { benannt(fenster, "halleAendern")->click(); });
    modal(QStringLiteral("aufbau-aendern"), [&] { benannt(fenster, "aufbauAendern")->click(); });
    GuiPrompt prompt;
    // The export dialog is built here directly, with one hall entry, as a child of the hall
    // window, and is then shown modally.
    TFormZD_impexp impexp(prompt, TFormZD_impexp::Art::Sporthallen, false, fenster);
    impexp.setzen({{1, QStringLiteral("Sporthalle am Stadtpark - Turnieraufbau")}});
    modal(QStringLiteral("hallen-export"), [&] { impexp.exec(); });
}

// "Schiedsrichter" and "Neu/Ändern Schiedsrichter".
void schiedsrichter(QWidget* fenster) {
    QTest::qWait(50);
    modal(QStringLiteral("schiedsrichter-aendern"), [&] { benannt(fenster, "aendern")->click(); });
}

// "Vorgabeturnier - Konfiguration" and its editors.
void vorgabeturnier(QWidget* fenster) {
    QTest::qWait(50);
    modal(QStringLiteral("vorgabeturnier-aendern"), [&] { benannt(fenster, "aendern")->click(); });
    modal(QStringLiteral("vorgabeklasse-aendern"), [&] { benannt(fenster, "klasseAendern")->click(); });
}

void baumKlick(TFormHaupt& w, const QString& text) {
    // Matches by substring at any depth, scrolls the first hit into view and clicks it with the
    // real mouse. That runs the tree's click handling, which waehlen's plain selection does not.
    const auto hits = w.tree()->findItems(text, Qt::MatchContains | Qt::MatchRecursive);
    if (hits.isEmpty()) {
        melden(QStringLiteral("baum"), QStringLiteral("kein Eintrag „%1“").arg(text));
        return;
    }
    w.tree()->scrollToItem(hits.first());
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {},
                      w.tree()->visualItemRect(hits.first()).center());
    QTest::qWait(50);
}

// The tab "Auslosung" with its windows: groups, knockout field, options and their pickers.
void auslosung(TFormHaupt& w) {
    AuslosungSeite* tab = w.auslosung();
    // Each draw node is selected by a click, then the whole main window is pictured.
    baumKlick(w, QStringLiteral("RG Vorrunde"));
    aufnehmen(QStringLiteral("auslosung-gruppen"), &w);
    modal(
        QStringLiteral("gruppenkonfiguration"),
        [&] { tab->knopf(QStringLiteral("Gruppenkonfiguration"))->click(); },
        [](QWidget* g) {
            // These nested calls run inside the group configuration window, so g is their parent
            // and each editor is found on it.
            modal(QStringLiteral("gruppe-neu"), [&] { benannt(g, "neu")->click(); });
            modal(QStringLiteral("gruppe-aendern"), [&] { benannt(g, "aendern")->click(); });
            modal(QStringLiteral("gruppen-automatisch"), [&] { benannt(g, "automatisch")->click(); });
        });
    baumKlick(w, QStringLiteral("KO Endrunde"));
    aufnehmen(QStringLiteral("auslosung-ko"), &w);
    modal(QStringLiteral("ko-feld"), [&] { tab->knopf(QStringLiteral("KO-Feld Konfiguration"))->click(); });
    modal(
        QStringLiteral("auslosung-optionen"), [&] { tab->knopf(QStringLiteral("Optionen"))->click(); },
        [](QWidget* o) {
            for (const char* name : {"tiopt", "sropt"})
                if (auto* c = o->findChild<QComboBox*>(QLatin1String(name)))
                    c->setCurrentIndex(c->count() - 1);
            modal(QStringLiteral("optionen-tische"), [&] { benannt(o, "tischeBearbeiten")->click(); });
            modal(QStringLiteral("optionen-sr-konkurrenzen"), [&] { benannt(o, "srBearbeiten")->click(); });
        });
}

// The registration tabs and the windows they open.
void teilnehmer(TFormHaupt& w) {
    QWidget* tab = w.pages()->widget(TFormHaupt::TabTeilnehmer);
    w.pages()->setCurrentIndex(TFormHaupt::TabTeilnehmer);
    QTest::qWait(50);
    // The first registration is selected so that "aendern" has an entry to edit.
    if (auto* liste = tab->findChild<QTableView*>(QStringLiteral("anmeldungen")))
        liste->selectRow(0);
    modal(QStringLiteral("anmeldung-aendern"), [&] { benannt(tab, "aendern")->click(); });
    if (auto* such = tab->findChild<QLineEdit*>(QStringLiteral("suchtext")))
        such->setText(QStringLiteral("M*"));
    modal(QStringLiteral("suche-spieler"), [&] { benannt(tab, "direkt")->click(); });
    modal(
        QStringLiteral("konkurrenz-check"), [&] { benannt(tab, "check")->click(); },
        [](QWidget* d) {
            // The check runs inside its dialog, which is then pictured again with its log.
            benannt(d, "durchfuehren")->click();
            aufnehmen(QStringLiteral("konkurrenz-check-protokoll"), d);
        });
    modal(QStringLiteral("teilnehmerliste"), [&] { benannt(tab, "teilnehmerliste")->click(); });
    modal(QStringLiteral("liste-vereine-konkurrenz"), [&] { benannt(tab, "listeVereineKonk")->click(); });
    w.pages()->setCurrentIndex(TFormHaupt::TabDoppel);
    QTest::qWait(50);
    QWidget* doppel = w.pages()->widget(TFormHaupt::TabDoppel);
    // The doubles starter list is opened only when its button exists and is enabled.
    if (QPushButton* b = benannt(doppel, "starterliste"); b && b->isEnabled())
        modal(QStringLiteral("doppel-starterliste"), [&] { b->click(); });
}

} // namespace

int main(int argc, char** argv) {
    // The application object is created before any widget or QTest call.
    Application app(argc, argv);
    // Line buffering makes each printed line appear at once, even when the output goes to a pipe
    // or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The output folder is the first argument or the current directory, and it is created if it
    // does not exist.
    g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_dir);
    QTemporaryDir tmp;
    // The program's paths, the settings file and the database are all placed in tmp, which is
    // removed when main ends.
    const AppPaths paths = installedProgram(tmp);
    Settings settings(tmp.filePath(QStringLiteral("settings.ini")));
    // Every run starts as a first start: no sizes kept from the user's own work.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, tmp.path());
    setAnsichtSpeicher(tmp.filePath(QStringLiteral("ansicht.ini")));
    const QString path = tmp.filePath(QStringLiteral("turnier.sqlite"));
    // The database is a copy of the template. It is filled inside this block, so its connection
    // ends before the main window opens the same file.
    QFile::copy(templatePath(), path);
    {
        Db db;
        db.open(DbDescriptor::sqlite(path));
        fillTurnierFixture(db, QStringLiteral("13.12.2026"));
        db.exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
        db.exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)");
        GuiPrompt prompt;
        Generator(db, prompt).erzeugen({8, 40, 800, 7});
        hallenUndVorgaben(db);
        // Draws planned for more than their fields, with some places taken and a bye.
        db.exec("UPDATE al_conf SET alanz = 10 WHERE al_id = 1");
        db.exec("UPDATE al_conf SET alanz = 7 WHERE al_id = 2");
        // Each row is syf_id, posnr, amkd_id. stf_id numbers the rows 1 to 15 in order, so the
        // fourth row becomes stf_id 4, field 1, place 4, amkd_id 3.
        const int stellen[][3] = {{1, 1, 1}, {1, 2, 2}, {1, 3, 0}, {1, 4, 3},      {2, 1, 0},
                                  {2, 2, 0}, {2, 3, 0}, {3, 1, 1}, {3, 2, 111111}, {3, 3, 2},
                                  {3, 4, 3}, {3, 5, 0}, {3, 6, 0}, {3, 7, 0},      {3, 8, 0}};
        int stf = 0;
        for (const auto& p : stellen)
            db.exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id, sperre, auswahl) VALUES "
                    "(:s, :f, "
                    ":p, :a, 0, 0)",
                    {{":s", ++stf}, {":f", p[0]}, {":p", p[1]}, {":a", p[2]}});
    }
    // The program opens the database through this setting.
    settings.setDbpath(path);
    QDir().mkpath(paths.appPath);
    // The local IP file is written before the main window is built.
    QFile ip(paths.localIpFile());
    ip.open(QIODevice::WriteOnly);
    ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
    ip.close();

    GuiPrompt prompt;
    // A fixed clock at 10:00 on the day the fixture is filled for, so every picture shows the same
    // time.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    {
        // The splash screen is pictured in its own block, so it is gone before the main window
        // appears.
        SplashWindow splash(QStringLiteral("5.0"));
        splash.show();
        splash.setProgress(40);
        aufnehmen(QStringLiteral("start"), &splash);
    }
    TFormHaupt w(paths, settings, prompt, clock);
    w.show();
    // The empty main window is pictured before it is resized and before any tournament is
    // selected.
    w.startconnect();
    QTest::qWait(100);
    aufnehmen(QStringLiteral("haupt-leer"), &w);
    // Maximised on a first start; without a window manager that is done here.
    w.setGeometry(w.screen()->availableGeometry());
    const auto hits =
        w.tree()->findItems(QStringLiteral("Stadtmeisterschaft"), Qt::MatchExactly | Qt::MatchRecursive);
    if (!hits.isEmpty()) {
        w.tree()->scrollToItem(hits.first());
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {},
                          w.tree()->visualItemRect(hits.first()).center());
    }
    QTest::qWait(100);
    // Pictures every tab of the main window, with the tournament selected.
    seitenAufnehmen(QStringLiteral("haupt"), &w);
    konfiguration(w);
    teilnehmer(w);
    turnierMenue(w);
    // The draw editor opens only when "Neu" is enabled.
    if (QPushButton* neu = w.auslosung()->knopf(QStringLiteral("Neu")); neu && neu->isEnabled())
        modal(QStringLiteral("auslosung-konfiguration"), [&] { neu->click(); });
    auslosung(w);
    {
        // A picker built directly: twelve tables on the left, one chosen on the right.
        ZweiListenDialog picker(prompt, QStringLiteral("Optionen  - Tische "),
                                QStringLiteral("Tische Sporthallen"), QStringLiteral("Ausgewählte Tische"),
                                &w);
        std::vector<ZweiListenDialog::Eintrag> tische;
        for (int i = 1; i <= 12; ++i)
            tische.push_back({i, QStringLiteral("Halle 1 - Tisch %1").arg(i)});
        picker.setzen(tische, {{13, QStringLiteral("Halle 2 - Tisch 1")}});
        modal(QStringLiteral("zwei-listen"), [&] { picker.exec(); });
    }
    modal(QStringLiteral("info"), [&] { w.findChild<QAction*>(QStringLiteral("info"))->trigger(); });
    modal(
        QStringLiteral("datencenter"), [&] { w.datenCenter(0); }, datenCenter);
    modal(
        QStringLiteral("spielsysteme"),
        [&] { w.findChild<QAction*>(QStringLiteral("spielsysteme"))->trigger(); }, spielsysteme);
    modal(
        QStringLiteral("halle-tische"),
        [&] { w.findChild<QAction*>(QStringLiteral("Halle/Tische"))->trigger(); }, halleTische);
    modal(
        QStringLiteral("vorgabeturnier"),
        [&] { w.findChild<QAction*>(QStringLiteral("Vorgabeturnier"))->trigger(); }, vorgabeturnier);
    {
        // The umpire window gets its own connection to the same file, which ends with this block.
        Db db;
        db.open(DbDescriptor::sqlite(path));
        modal(
            QStringLiteral("schiedsrichter"), [&] { TFormSchiedsrichter::oeffnen(&w, db, prompt, 1); },
            schiedsrichter);
    }
    // A stand-alone question box is pictured as a sample and then rejected like every other modal
    // window.
    QMessageBox frage(QMessageBox::Question, QStringLiteral("Frage"),
                      QStringLiteral("Soll Spieler Max Muster wirklich gelöscht werden ?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &w);
    modal(QStringLiteral("frage"), [&] { frage.exec(); });
    // The total number of findings is printed. The exit code is 0 either way.
    std::printf("%d Befunde\n", g_befunde);
    w.close();
    return 0;
}
