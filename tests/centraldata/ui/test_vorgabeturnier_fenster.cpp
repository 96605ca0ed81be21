/*
 * Drives the handicap-tournament configuration window: its tournament list, its level list and the
 * grid of points between levels, against an SQLite test database. The helpers read the enabled
 * buttons, print the grid row by row and open the grid's context menu with a real right-click,
 * while `prompt` gathers the messages. The first test builds three levels, sets cells through the
 * menu, moves a level and blocks a level in use. The second renames and deletes, answering each
 * confirmation question with Ok.
 */
#include "centraldata/ui/TFormVorgabeturnier.h"
#include "db/Db.h"
#include "support/DialogSchritte.h"
#include "support/ScriptPrompt.h"
#include "support/TestSupport.h"
#include "widgets/ListenModell.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class VorgabeturnierFensterTest : public ::testing::Test {
  protected:
    void SetUp() override { prompt.watch(db()); }
    void oeffnen() {
        w = std::make_unique<TFormVorgabeturnier>(db(), prompt);
        w->show();
    }
    QString label(const char* name) { return w->findChild<QLabel*>(name)->text(); }
    QPushButton* knopf(const char* name) { return w->findChild<QPushButton*>(name); }
    void klicken(const char* name) {
        QPushButton* k = knopf(name);
        ASSERT_TRUE(k) << name;
        ASSERT_TRUE(k->isEnabled()) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // The enabled buttons among the window's commands.
    QStringList aktiv() {
        QStringList r;
        for (const char* k : {"neu", "aendern", "loeschen", "klasseNeu", "klasseAendern", "klasseLoeschen",
                              "hoeher", "tiefer", "export", "import"})
            if (knopf(k)->isEnabled())
                r << k;
        return r;
    }
    // Header row, then one line per row: its header and its cells.
    QStringList raster() {
        const VorgabeRasterModell* m = w->rasterModell();
        QStringList kopf;
        for (int c = 0; c < m->columnCount(); ++c)
            kopf << m->headerData(c, Qt::Horizontal).toString();
        QStringList r{kopf.join(' ')};
        for (int z = 0; z < m->rowCount(); ++z) {
            QStringList zeile{m->headerData(z, Qt::Vertical).toString() + ":"};
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString t = m->index(z, c).data().toString();
                zeile << (t.isEmpty() ? "-" : t);
            }
            r << zeile.join(' ');
        }
        return r;
    }
    void klasseWaehlen(int zeile) { zeileWaehlen(w->klassenListe(), zeile); }
    void klasseNeu(const QString& name) {
        imDialog({titel("Vorgabeturnier Klasse Neu/Ändern"), text("klasse", name), ok});
        klicken("klasseNeu");
    }
    // Right-clicks grid cell (row, column); `menue` sees the pop-up.
    void rechtsklick(int zeile, int spalte, std::function<void(QMenu*)> menue) {
        QTableView* v = w->rasterAnsicht();
        // Scrolls first, so the cell has a visible rectangle to click on.
        v->scrollTo(w->rasterModell()->index(zeile, spalte));
        const QPoint pos = v->visualRect(w->rasterModell()->index(zeile, spalte)).center();
        // The popup runs its own event loop, so the callback is queued to run inside it. A menu
        // still open afterwards is closed so that the click returns.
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
    QStringList neue() {
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    Db& db() { return m_db.db(); }

    TestDatabase m_db{TestDatabase::Backend::Sqlite};
    ScriptPrompt prompt;
    std::unique_ptr<TFormVorgabeturnier> w;
    qsizetype m_gesehen = 0;
};

} // namespace

// From nothing to a tournament with three levels: the button states at each step, the grid's
// headers and values, the pop-up menu setting both cells, and a move keeping the selection.
TEST_F(VorgabeturnierFensterTest, TournamentLevelsAndGrid) {
    oeffnen();
    EXPECT_EQ(w->windowTitle(), "Vorgabeturnier - Konfiguration");
    EXPECT_EQ(aktiv(), QStringList{"neu"});
    EXPECT_EQ(label("turnierAnzahl"), "Anzahl: 0");

    // The first `ok` has no name, so it only raises the required-field message; "mittelwert" then
    // sets the mode shown in column 1.
    imDialog({titel("Vorgabeturnier Neu/Ändern"), ok, text("vg_bez", "Liga"), klick("mittelwert"), ok});
    klicken("neu");
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Bezeichnung Vorgabeturnier erforderlich."});
    EXPECT_EQ(listenModell(w->turnierListe())->text(0, 0), "Liga");
    EXPECT_EQ(listenModell(w->turnierListe())->text(0, 1), "Mittelwert");
    EXPECT_EQ(label("klassenTitel"), "Spielkassen Vorgabeturnier: Liga");
    EXPECT_EQ(aktiv(), (QStringList{"neu", "aendern", "loeschen", "klasseNeu"}));

    // The empty `ok` is refused and `abbrechen` leaves without adding a level.
    imDialog({ok, abbrechen});
    klicken("klasseNeu");
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Bezeichnung Klasse erforderlich."});
    for (const char* n : {"A", "B", "C"})
        klasseNeu(n);
    EXPECT_EQ(label("klassenAnzahl"), "Anzahl: 3");
    // Each new level adds a row and a column, all starting at 0.
    EXPECT_EQ(raster(), (QStringList{"A B C", "A: 0 0 0", "B: 0 0 0", "C: 0 0 0"}));
    // The new level is current, the last: it can only go up; a tournament with levels stays.
    EXPECT_EQ(aktiv(),
              (QStringList{"neu", "aendern", "klasseNeu", "klasseAendern", "klasseLoeschen", "hoeher"}));
    klasseWaehlen(0);
    EXPECT_EQ(aktiv(),
              (QStringList{"neu", "aendern", "klasseNeu", "klasseAendern", "klasseLoeschen", "tiefer"}));
    klasseWaehlen(1);
    EXPECT_EQ(aktiv(), (QStringList{"neu", "aendern", "klasseNeu", "klasseAendern", "klasseLoeschen",
                                    "hoeher", "tiefer"}));

    // The pop-up menu sets the cell and its mirror.
    rechtsklick(0, 2, [](QMenu* m) {
        QStringList texte;
        for (QAction* a : m->actions())
            texte << a->text();
        EXPECT_EQ(texte,
                  (QStringList{"0 Punkte vor", "1 Punkt vor", "2 Punkte vor", "3 Punkte vor", "4 Punkte vor",
                               "5 Punkte vor", "6 Punkte vor", "7 Punkte vor", "8 Punkte vor"}));
        m->setActiveAction(m->actions()[4]);
        QTest::keyClick(m, Qt::Key_Return);
    });
    // Action 1 sets B/C to 1 and mirrors it to C/B.
    rechtsklick(1, 2, [](QMenu* m) {
        m->setActiveAction(m->actions()[1]);
        QTest::keyClick(m, Qt::Key_Return);
    });
    EXPECT_EQ(raster(), (QStringList{"A B C", "A: 0 0 4", "B: 0 0 1", "C: 4 1 0"}));
    // The value 4 is stored twice, once for the cell and once for its mirror.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM vg_punktwert WHERE vg_wert = 4"), 2);
    // The grid keeps the last right-clicked cell as its current index.
    EXPECT_EQ(w->rasterAnsicht()->currentIndex().row(), 1);
    EXPECT_EQ(w->rasterAnsicht()->currentIndex().column(), 2);

    // C moves above B; the selection stays on C, which is now the middle level.
    klasseWaehlen(2);
    klicken("hoeher");
    // Rows and columns move together, so the values follow their levels: A–C is still 4 and C–B is
    // still 1.
    EXPECT_EQ(raster(), (QStringList{"A C B", "A: 0 4 0", "C: 4 0 1", "B: 0 1 0"}));
    EXPECT_EQ(listenModell(w->klassenListe())->text(aktuelleZeile(w->klassenListe()), 0), "C");

    // A level used by a singles entry cannot be deleted.
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, vg_klid) VALUES (1, 1, 1, :k)",
              {{":k", w->aktuelleKlasse()}});
    // Reads both lists again, so the button state reflects the new entry.
    w->lesen(w->aktuellesTurnier(), w->aktuelleKlasse());
    EXPECT_FALSE(knopf("klasseLoeschen")->isEnabled());
    EXPECT_EQ(neue(), QStringList{});
}

// Renaming and deleting through the lists, with the questions.
TEST_F(VorgabeturnierFensterTest, RenameAndDeleteAsk) {
    oeffnen();
    imDialog({text("vg_bez", "Pokal"), ok});
    klicken("neu");
    klasseNeu("Anfänger");
    // The edit dialog opens with the current name filled in.
    imDialog({[](QDialog* d) { EXPECT_EQ(d->findChild<QLineEdit*>("klasse")->text(), "Anfänger"); },
              text("klasse", "Einsteiger"), ok});
    klicken("klasseAendern");
    EXPECT_EQ(raster(), (QStringList{"Einsteiger", "Einsteiger: 0"}));
    prompt.answer(Prompt::Answer::Ok);
    klicken("klasseLoeschen");
    EXPECT_EQ(neue(), QStringList{"Soll Vorgabeturnier Klasse Einsteiger wirklich gelöscht werden ?"});
    // With no levels, the grid prints as a single empty header line.
    EXPECT_EQ(raster(), QStringList{""});
    // The tournament can be deleted once it has no levels.
    EXPECT_TRUE(knopf("loeschen")->isEnabled());
    prompt.answer(Prompt::Answer::Ok);
    klicken("loeschen");
    EXPECT_EQ(neue(), QStringList{"Soll Vorgabeturnier Pokal wirklich gelöscht werden ?"});
    // With no tournament left, only "neu" stays enabled.
    EXPECT_EQ(aktiv(), QStringList{"neu"});
}
