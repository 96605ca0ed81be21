/*
 * Tests the hall layout window: halls and layouts made through their dialogs, the table raster and
 * its context menu, the painted picture, and XML export and import through a check list. Dialog
 * work is scripted by handing imDialog a list of Schritt steps before the click that opens the
 * dialog; the steps act on that dialog in the listed order, which the tests with two refused OKs
 * rely on. zahl and ankreuzen add steps for spin boxes and for the check list. oeffnen builds the
 * window on the fixture's database, a file directory and a fixed clock. neue() returns only the
 * messages shown since its previous call.
 */
#include "centraldata/AufbauBild.h"
#include "centraldata/CentralFixture.h"
#include "centraldata/Tische.h"
#include "centraldata/ui/TFormHalleTisch.h"
#include "centraldata/ui/TFormZD_impexp.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "support/DialogSchritte.h"
#include "support/ScriptPrompt.h"
#include "support/TestSupport.h"
#include "widgets/ListenModell.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Returns a step that finds a spin box by object name and sets its value; a missing box fails the
// step, naming the box.
Schritt zahl(const char* name, int wert) {
    return [=](QDialog* d) {
        auto* s = d->findChild<QSpinBox*>(name);
        ASSERT_TRUE(s) << name;
        s->setValue(wert);
    };
}

// Ticks the lines of the check list whose texts are given.
Schritt ankreuzen(QStringList texte) {
    // Each text must match exactly one line of the list named "liste". No match or two matches
    // fail the step, so a wrong caption cannot tick the wrong line.
    return [=](QDialog* d) {
        auto* l = d->findChild<QListWidget*>("liste");
        ASSERT_TRUE(l);
        for (const QString& t : texte) {
            const auto items = l->findItems(t, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << t.toStdString();
            items.front()->setCheckState(Qt::Checked);
        }
    };
}

// Address 1 Meier (Bonn); hall 1 "Sporthalle Nord" with layout 1 "Turnier" (10 columns × 5
// rows): table 1 at (0,0), table 2 "längs" at (3,1), table 3 blocked at (7,4).
class HalleTischFensterTest : public ::testing::Test {
  protected:
    // Only the two addresses are seeded; halls and tables come from hallenFixture or from the test
    // itself, so the first test starts with no hall.
    void SetUp() override {
        prompt.watch(db());
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::anschrift(db(), 2, "Schulz", "Udo", "Aachen");
    }
    void hallenFixture() {
        db().exec(
            "INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (1, 1, 'Sporthalle Nord', '')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
                  "VALUES (1, 1, 'Turnier', 10, 5, '')");
        // Each tuple is ts_id, table number, x, y, ti_hq and ti_sperre. Keys 11 to 13 carry
        // numbers 1 to 3; key 12 has ti_hq 1 and key 13 has ti_sperre 1.
        for (const auto& [ts, nr, x, y, hq, sperre] :
             {std::tuple{11, 1, 0, 0, 0, 0}, std::tuple{12, 2, 3, 1, 1, 0}, std::tuple{13, 3, 7, 4, 0, 1}})
            db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
                      "ti_srz_user, ti_srz_status) VALUES (:t, 1, :n, :x, :y, :q, :s, 0, '', '')",
                      {{":t", ts}, {":n", nr}, {":x", x}, {":y", y}, {":q", hq}, {":s", sperre}});
    }
    void oeffnen() {
        // The directory gets a trailing slash, and the window is kept in `w` until the fixture is
        // destroyed.
        w = std::make_unique<TFormHalleTisch>(db(), prompt, m_db.dir() + "/", zeit);
        w->show();
    }
    // Requires a label of that object name to exist.
    QString label(const char* name) { return w->findChild<QLabel*>(name)->text(); }
    QPushButton* knopf(const char* name) { return w->findChild<QPushButton*>(name); }
    void klick(const char* name) {
        QPushButton* k = knopf(name);
        ASSERT_TRUE(k) << name;
        ASSERT_TRUE(k->isEnabled()) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // "number/colour" of a cell, "-" when empty.
    QString zelle(int x, int y) {
        // The model is indexed by row y and column x.
        const QModelIndex i = w->rasterModell()->index(y, x);
        const QString nr = i.data().toString();
        if (nr.isEmpty())
            return i.data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::white) ? "-" : "?";
        const QColor c = i.data(Qt::BackgroundRole).value<QColor>();
        // Known colours map to names; any other colour falls back to its hex name, so a failure
        // shows the actual colour.
        const QString farbe = c == QColor(0, 0x80, 0)   ? "gruen"
                              : c == QColor(0xFF, 0, 0) ? "rot"
                              : c == QColor(0, 0, 0x80) ? "navy"
                              : c == QColor(0x80, 0, 0) ? "maroon"
                                                        : c.name();
        // Every numbered cell must have white text, whatever its background.
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        return nr + "/" + farbe;
    }
    // Right-clicks cell (x, y); `menue` sees the pop-up and picks an entry (or none).
    void rechtsklick(int x, int y, std::function<void(QMenu*)> menue) {
        QTableView* v = w->rasterAnsicht();
        // Scrolling first makes the cell visible, so visualRect gives a real position.
        v->scrollTo(w->rasterModell()->index(y, x));
        const QPoint pos = v->visualRect(w->rasterModell()->index(y, x)).center();
        // The pop-up's exec() loop runs this zero-delay timer. Closing a menu that is still open
        // makes exec() return when `menue` picked nothing.
        QTimer::singleShot(0, [menue] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(m) << "kein Kontextmenü";
            menue(m);
            if (m->isVisible())
                m->close();
        });
        // Through the window, as the platform delivers it, so that Qt makes the context menu event.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, v->viewport()->mapTo(w.get(), pos));
    }
    // Collects the texts of the enabled entries, & markers included.
    static QStringList aktiv(QMenu* m) {
        QStringList r;
        for (QAction* a : m->actions())
            if (a->isEnabled())
                r << a->text();
        return r;
    }
    static void waehle(QMenu* m, const QString& text) {
        for (QAction* a : m->actions())
            if (a->text() == text) {
                m->setActiveAction(a);
                // Return on the active action triggers it the way a user would.
                QTest::keyClick(m, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "kein Eintrag " << text.toStdString();
    }
    QStringList neue() {
        // m_gesehen counts the texts already returned. For example, with 5 texts seen and 7
        // logged, mid(5) returns the last two and m_gesehen becomes 7.
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    Db& db() { return m_db.db(); }

    TestDatabase m_db{TestDatabase::Backend::Sqlite};
    ScriptPrompt prompt;
    FixedClock zeit{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))};
    std::unique_ptr<TFormHalleTisch> w;
    qsizetype m_gesehen = 0;
};

} // namespace

// From an empty database: the layout buttons wait for a hall; hall and layout come through
// their dialogs with the required-field messages in order, and the raster takes the size.
TEST_F(HalleTischFensterTest, HallAndLayoutAreCreatedThroughTheirDialogs) {
    oeffnen();
    EXPECT_EQ(w->windowTitle(), "Hallen Tischaufbau");
    EXPECT_EQ(label("hallenAnzahl"), "Anzahl: 0");
    for (const char* k : {"aufbauNeu", "aufbauAendern", "aufbauLoeschen", "halleAendern", "halleLoeschen"})
        EXPECT_FALSE(knopf(k)->isEnabled()) << k;
    // The online button starts hidden and stays hidden throughout this test.
    EXPECT_FALSE(knopf("onlineInit")->isVisible());

    // The first OK, with the fields empty, gives the Bezeichnung message. The name is then entered
    // with spaces around it, and the second OK gives the Anschrift message. After the address and
    // the second line are filled, the last OK closes the dialog.
    imDialog({titel("Halle Neu/Ändern"), ok, text("ha_lokal1", "  Halle West "), ok,
              wahl("n_id", "Schulz, Udo - Hauptstraße 1, 50667 Aachen"), text("ha_lokal2", "Eingang A"), ok});
    klick("halleNeu");
    EXPECT_EQ(neue(), (QStringList{"Es ist eine Eingabe im Feld Bezeichnung Sporthalle erforderlich.",
                                   "Es ist eine Eingabe im Feld Anschrift erforderlich."}));
    EXPECT_EQ(label("hallenAnzahl"), "Anzahl: 1");
    // Column 5 of the hall list shows the contact address, surname first.
    EXPECT_EQ(listenModell(w->hallenListe())->text(0, 5), "Schulz, Udo");
    // The name was trimmed: no spaces remain around Halle West.
    EXPECT_EQ(label("aufbauTitel"), "Sporthalle Aufbau Halle West");
    EXPECT_TRUE(knopf("aufbauNeu")->isEnabled());
    EXPECT_FALSE(knopf("aufbauAendern")->isEnabled());

    // The first OK without a name is refused; then the name and the size 6 × 3 are set.
    imDialog({titel("Sporthalle  Aufbau Neu/Ändern"), ok, text("hab_bez", "Pokal"), zahl("ha_x", 6),
              zahl("ha_y", 3), ok});
    klick("aufbauNeu");
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Bezeichnung Sporthalle Aufbau erforderlich."});
    EXPECT_EQ(label("aufbauAnzahl"), "Anzahl: 1");
    EXPECT_EQ(label("rasterTitel"), "Halle West - Pokal");
    EXPECT_EQ(label("bildTitel"), ""); // no table yet
    // The raster takes its size from the layout: 6 columns and 3 rows.
    EXPECT_EQ(w->rasterModell()->columnCount(), 6);
    EXPECT_EQ(w->rasterModell()->rowCount(), 3);
    EXPECT_FALSE(knopf("onlineInit")->isEnabled());

    // A server address enables the (still hidden) online initialisation.
    imDialog({zahl("ha_x", 7), text("ha_url", " http://10.0.0.1/qzscore "), ok});
    klick("aufbauAendern");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_hallenaufbau WHERE ha_url = 'http://10.0.0.1/qzscore' "
                         "AND ha_x = 7"),
              1);
    EXPECT_TRUE(knopf("onlineInit")->isEnabled());
    // The change raised no message.
    EXPECT_EQ(neue(), QStringList{});
}

// Colours of the raster cells, the context menu's enabled entries, and what each entry does
// to the model and the database.
TEST_F(HalleTischFensterTest, RasterMenuSetsBlocksAndDeletesTables) {
    hallenFixture();
    oeffnen();
    EXPECT_EQ(label("rasterTitel"), "Sporthalle Nord - Turnier");
    EXPECT_EQ(label("bildTitel"), "Sporthalle Nord - Turnier");
    // Free tables are green, tables with ti_hq 1 are navy on two cells, and blocked tables are
    // red.
    EXPECT_EQ(zelle(0, 0), "1/gruen");
    // Table 2 at (3,1) also fills (3,2), the cell below.
    EXPECT_EQ(zelle(3, 1), "2/navy");
    EXPECT_EQ(zelle(3, 2), "2/navy");
    EXPECT_EQ(zelle(7, 4), "3/rot");
    EXPECT_EQ(zelle(1, 1), "-");

    // The raster minimum: the "längs" table's lower half counts.
    imDialog({[](QDialog* d) {
                  EXPECT_EQ(d->findChild<QSpinBox*>("ha_y")->minimum(), 5);
                  EXPECT_EQ(d->findChild<QSpinBox*>("ha_x")->minimum(), 8);
              },
              abbrechen});
    klick("aufbauAendern");

    // On an empty cell only "Tisch &setzen"; the cell below (3,1) is taken, so only "normal".
    rechtsklick(3, 0, [&](QMenu* m) {
        EXPECT_EQ(aktiv(m), QStringList{"Tisch &setzen"});
        waehle(m, "Tisch &setzen");
        imDialog({titel("Tisch Neu"),
                  [](QDialog* d) {
                      auto* nr = d->findChild<QComboBox*>("ti_nr");
                      // The numbers 1 to 100, less the three in use, give 97 entries, the first of
                      // them 4.
                      ASSERT_EQ(nr->count(), 97);
                      EXPECT_EQ(nr->currentText(), "4");
                      EXPECT_EQ(nr->itemText(0), "4");
                      auto* hq = d->findChild<QComboBox*>("ti_hq");
                      EXPECT_EQ(hq->currentText(), "normal");
                      auto* modell = qobject_cast<QStandardItemModel*>(hq->model());
                      ASSERT_TRUE(modell);
                      EXPECT_FALSE(modell->item(1)->isEnabled());
                  },
                  wahl("ti_nr", "9"), ok});
    });
    // Number 9 was picked; the table is free and placed at (3,0).
    EXPECT_EQ(zelle(3, 0), "9/gruen");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische WHERE ti_nr = 9 AND ti_x = 3 AND ti_y = 0 "
                         "AND ti_hq = 0 AND ti_sperre = 0 AND hab_id = 1"),
              1);

    // A "längs" table where the cell below is free.
    rechtsklick(5, 2, [&](QMenu* m) {
        waehle(m, "Tisch &setzen");
        imDialog({[](QDialog* d) {
                      auto* hq = d->findChild<QComboBox*>("ti_hq");
                      EXPECT_TRUE(qobject_cast<QStandardItemModel*>(hq->model())->item(1)->isEnabled());
                  },
                  wahl("ti_hq", "längs"), ok});
    });
    // With the number left at its default, the new table takes 4, the lowest free number, and
    // covers (5,2) and (5,3).
    EXPECT_EQ(zelle(5, 2), "4/navy");
    EXPECT_EQ(zelle(5, 3), "4/navy");

    // On a table: the other four entries; blocking turns it red (maroon for "längs").
    const QStringList tischEintraege{"Tisch &löschen", "Tisch sperren", "Tisch entsperren",
                                     "Tisch Ergebniseingabe Online"};
    // Each tuple is a cell, a menu entry and the expected result. Blocking through (5,3), the
    // lower cell of table 4, turns the table maroon; unblocking also works for table 3, which the
    // fixture blocked.
    for (const auto& [x, y, eintrag, erwartet] :
         {std::tuple{0, 0, "Tisch sperren", "1/rot"}, std::tuple{5, 3, "Tisch sperren", "4/maroon"},
          std::tuple{0, 0, "Tisch entsperren", "1/gruen"}, std::tuple{7, 4, "Tisch entsperren", "3/gruen"}}) {
        rechtsklick(x, y, [&, eintrag = QString(eintrag)](QMenu* m) {
            EXPECT_EQ(aktiv(m), tischEintraege);
            waehle(m, eintrag);
        });
        EXPECT_EQ(zelle(x, y), erwartet) << eintrag;
    }

    // Blocking a table in use is refused.
    db().exec("INSERT INTO sb_tischbelegung (ts_id, erg_id) VALUES (11, 1)");
    rechtsklick(0, 0, [&](QMenu* m) { waehle(m, "Tisch sperren"); });
    EXPECT_EQ(neue(), QStringList{"Der Tisch 1 kann nicht gesperrt werden, da dieser gerade benutzt wird!"});
    EXPECT_EQ(zelle(0, 0), "1/gruen");

    // Online settings through their dialog.
    rechtsklick(3, 0, [&](QMenu* m) {
        waehle(m, "Tisch Ergebniseingabe Online");
        imDialog({titel("Tisch - Ergebniseingabe Online"), text("user", "tisch9"), text("passwd", "geheim"),
                  haken("ti_srz", true), ok});
    });
    // The stored user field is read back through Tische::zugangLesen, so the check does not depend
    // on how name and password are stored.
    EXPECT_EQ(
        Tische::zugangLesen(db().scalar("SELECT ti_srz_user FROM zd_tische WHERE ti_nr = 9").toString()),
        (Tischzugang{"tisch9", "geheim"}));
    EXPECT_EQ(db().count("SELECT ti_srz FROM zd_tische WHERE ti_nr = 9"), 1);

    // Deleting asks nothing; the cell is empty again.
    rechtsklick(3, 2, [&](QMenu* m) { waehle(m, "Tisch &löschen"); });
    EXPECT_EQ(zelle(3, 1), "-");
    EXPECT_EQ(zelle(3, 2), "-");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische WHERE ts_id = 12"), 0);
    EXPECT_EQ(neue(), QStringList{});
}

// With all 100 numbers used the number list is empty and OK asks for one.
TEST_F(HalleTischFensterTest, FullLayoutOffersNoNumber) {
    db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (1, 1, 'Gross', '')");
    db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
              "VALUES (1, 1, 'Voll', 11, 10, '')");
    // Numbers 1 to 100 fill rows of 11 columns: number 100 lands at x 99 % 11 = 0 and y 99 / 11 =
    // 9, so (10,9) stays free.
    for (int nr = 1; nr <= 100; ++nr)
        db().exec(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, ti_srz_user, "
            "ti_srz_status) VALUES (:t, 1, :t, :x, :y, 0, 0, 0, '', '')",
            {{":t", nr}, {":x", (nr - 1) % 11}, {":y", (nr - 1) / 11}});
    oeffnen();
    rechtsklick(10, 9, [&](QMenu* m) {
        waehle(m, "Tisch &setzen");
        // OK with no number gives the required-field message and the dialog stays open; abbrechen
        // then closes it without inserting a table.
        imDialog(
            {[](QDialog* d) { EXPECT_EQ(d->findChild<QComboBox*>("ti_nr")->count(), 0); }, ok, abbrechen});
    });
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Tisch erforderlich."});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische"), 100);
}

// Without a layout the menu offers nothing, and the picture is a plain silver area.
TEST_F(HalleTischFensterTest, WithoutLayoutNothingIsEnabled) {
    db().exec("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) VALUES (1, 1, 'Leer', '')");
    oeffnen();
    EXPECT_EQ(w->rasterModell()->rowCount(), 0);
    // The timer checks that the pop-up has no enabled entry, then closes it.
    QTimer::singleShot(0, [] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(m);
        EXPECT_EQ(aktiv(m), QStringList{});
        m->close();
    });
    QTableView* v = w->rasterAnsicht();
    // The right-click goes to point (5,5) of the viewport, where the empty raster has no cell.
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, v->viewport()->mapTo(w.get(), QPoint(5, 5)));
    const QImage bild = w->bild()->grab().toImage();
    // Without a layout, the picture is 500 × 300 and silver at its centre.
    EXPECT_EQ(bild.size(), QSize(500, 300));
    EXPECT_EQ(bild.pixelColor(250, 150), QColor(0xC0, 0xC0, 0xC0));
}

// The picture as painted: silver, blue inside a free table, grey inside a blocked one, the
// white net line; positions from the computed picture.
TEST_F(HalleTischFensterTest, PictureShowsFreeAndBlockedTables) {
    hallenFixture();
    oeffnen();
    // Positions come from the picture's computed measures, not from fixed pixel values.
    const AufbauBild::Masse& m = w->bild()->masse();
    ASSERT_EQ(m.tische.size(), 3u);
    const QImage bild = w->bild()->grab().toImage();
    EXPECT_EQ(bild.size(), QSize(m.breite, m.hoehe));
    // Near the top right corner, outside every table, the background is silver.
    EXPECT_EQ(bild.pixelColor(m.breite - 2, 1), QColor(0xC0, 0xC0, 0xC0));
    const QRect frei = m.tische[0].rechteck;
    EXPECT_EQ(bild.pixelColor(frei.left() + 2, frei.top() + 1), QColor(0, 0, 0xFF));
    // The net runs down the middle of the table: its left edge plus half its width, rounded with
    // AufbauBild::runden.
    const int netz = frei.left() + AufbauBild::runden(frei.width() / 2.0);
    EXPECT_EQ(bild.pixelColor(netz, frei.top() + 1), QColor(Qt::white));
    const QRect gesperrt = m.tische[2].rechteck;
    int grau = 0;
    // Counts the grey pixels along the first pixel row inside the third table; at least one must
    // be grey.
    for (int x = gesperrt.left(); x < gesperrt.left() + gesperrt.width(); ++x)
        grau += bild.pixelColor(x, gesperrt.top() + 1) == QColor(0x80, 0x80, 0x80);
    EXPECT_GT(grau, 0);
}

// Export through the check list, then the import of that file into the same database.
TEST_F(HalleTischFensterTest, ExportAndImportGoThroughTheCheckList) {
    hallenFixture();
    oeffnen();
    const QString datei = m_db.dir() + "/hallen.xml";
    // answerFile sets the path that the next file question returns.
    prompt.answerFile(datei);
    imDialog({titel("Sporthallen - Exportieren"),
              [](QDialog* d) { EXPECT_EQ(d->findChild<QLabel*>("beschriftung")->text(), "Sporthallen"); },
              ankreuzen({"Sporthalle Nord - Turnier"}), ok});
    klick("export");
    ASSERT_EQ(prompt.log().size(), 2u);
    // The first logged prompt is the save question.
    EXPECT_EQ(prompt.log()[0].kind, "save");
    EXPECT_EQ(neue(), (QStringList{"Exportdatei Ralivo",
                                   "Die XML-Export-Datei mit HALLEN für Ralivo wurde erstellt."}));
    ASSERT_TRUE(QFile::exists(datei));

    prompt.answerFile(datei);
    // The import adds the layout to hall 1 under the name "Turnier importiert", together with its
    // three tables: 3 + 3 = 6 rows in zd_tische.
    imDialog({titel("Sporthallen - Importieren"), ankreuzen({"Sporthalle Nord - Turnier"}), ok});
    klick("import");
    EXPECT_EQ(neue(), (QStringList{"QZ Hallen importieren",
                                   "Der Import der Sporthallen für den Ralivo ist durchgeführt."}));
    EXPECT_EQ(label("aufbauAnzahl"), "Anzahl: 2");
    EXPECT_EQ(
        db().count("SELECT COUNT(*) FROM zd_hallenaufbau WHERE hab_bez = 'Turnier importiert' AND ha_id = 1"),
        1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_tische"), 6);

    // A file that is not one: the reader's message, nothing imported.
    QFile kaputt(m_db.dir() + "/kaputt.xml");
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("<Ralivo><HalleDaten>");
    kaputt.close();
    prompt.answerFile(kaputt.fileName());
    klick("import");
    const QStringList t = neue();
    ASSERT_EQ(t.size(), 2);
    // The second text starts with the reader's message.
    EXPECT_TRUE(t[1].startsWith("XML-Datei konnte nicht geladen werden!")) << t[1].toStdString();
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM zd_hallenaufbau"), 2);
}

// The check list serves the three kinds with their titles and captions.
TEST(TFormZDImpexpTest, TitlesAndCaptionsOfTheThreeKinds) {
    using A = TFormZD_impexp::Art;
    // Each tuple is a kind, its export title, its import title and its caption; the second
    // argument of titel selects the import title.
    for (const auto& [art, exp, imp, kopf] :
         {std::tuple{A::Sporthallen, "Sporthallen - Exportieren", "Sporthallen - Importieren", "Sporthallen"},
          std::tuple{A::Spielsysteme, "Spielsysteme - Exportieren", "Spielsysteme - Importieren",
                     "Spielsysteme"},
          std::tuple{A::Vorgabeturniere, "Vorgabeturnier - Exportieren", "Vorgabeturnier - Importieren",
                     "Vorgabeturniere"}}) {
        EXPECT_EQ(TFormZD_impexp::titel(art, false), exp);
        EXPECT_EQ(TFormZD_impexp::titel(art, true), imp);
        EXPECT_EQ(TFormZD_impexp::beschriftung(art), kopf);
    }
    ScriptPrompt p;
    TFormZD_impexp d(p, A::Sporthallen, false);
    d.setzen({{5, "A - 1"}, {7, "B - 2"}, {9, "C - 3"}});
    d.liste()->item(0)->setCheckState(Qt::Checked);
    d.liste()->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.gewaehlt(), (std::vector<int>{5, 9}));
}
