/*
 * Drives the game-system editor and its three linked lists of systems, rounds and matches against
 * an SQLite test database. `beiDialog` queues a callback that fills in the system, round or match
 * dialog opened by the next click, and `stand` condenses the three counters, the titles and the
 * current rows into strings. The first test builds a knockout system, copies it and deletes the
 * copy bottom-up; each deletion needs a Yes answer queued on the prompt. The second test checks
 * that a system used by a draw refuses every editing command.
 */
#include "centraldata/ui/RundeDialog.h"
#include "centraldata/ui/SpielDialog.h"
#include "centraldata/ui/SpielsystemeDialog.h"
#include "centraldata/ui/SystemDialog.h"
#include "db/Db.h"
#include "support/ScriptPrompt.h"
#include "support/TestSupport.h"
#include "widgets/ListenModell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Runs `tun` on the modal dialog of type T that the next command opens; a dialog left open
// fails the test and is closed.
template <typename T> void beiDialog(std::function<void(T*)> tun) {
    // A zero timer fires only once an event loop runs, which is inside the modal dialog that the
    // next command opens. `activeModalWidget` is then that dialog.
    QTimer::singleShot(0, [tun] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "kein Dialog " << T::staticMetaObject.className();
            // A dialog of the wrong type is rejected, so its event loop ends and the test can go
            // on.
            if (auto* andere = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                andere->reject();
            return;
        }
        // `QPointer` becomes null if `tun` destroys the dialog, so the check below never touches a
        // deleted object.
        QPointer<T> p(d);
        tun(d);
        // A dialog that stays visible after `tun` is counted as a failure and rejected, so that
        // the test does not block.
        if (p && p->isVisible()) {
            ADD_FAILURE() << "Dialog blieb offen: " << p->windowTitle().toStdString();
            p->reject();
        }
    });
}

// Takes the first button box in the dialog; this is the same path as a user pressing Ok.
void ok(QDialog* d) {
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void text(QDialog* d, const char* name, const QString& wert) {
    auto* e = d->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setText(wert);
}

void wahl(QDialog* d, const char* name, const QString& eintrag) {
    auto* c = d->findChild<QComboBox*>(name);
    ASSERT_TRUE(c) << name;
    const int i = c->findText(eintrag);
    ASSERT_GE(i, 0) << eintrag.toStdString();
    c->setCurrentIndex(i);
}

// A missing combo box yields "?", so the mistake shows up in the compared value and does not crash
// the test.
QString wert(QDialog* d, const char* name) {
    auto* c = d->findChild<QComboBox*>(name);
    return c ? c->currentText() : QStringLiteral("?");
}

class SpielsystemeFensterTest : public ::testing::Test {
  protected:
    void SetUp() override { prompt.watch(db()); }

    QString label(const char* name) { return w->findChild<QLabel*>(name)->text(); }
    QPushButton* knopf(const char* name) { return w->findChild<QPushButton*>(name); }
    void klick(const char* name) {
        QPushButton* k = knopf(name);
        ASSERT_TRUE(k) << name;
        ASSERT_TRUE(k->isEnabled()) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // Gives an empty string when the view has no current row.
    QString aktuell(QTableView* v, int spalte) {
        const int z = aktuelleZeile(v);
        return z < 0 ? QString() : listenModell(v)->text(z, spalte);
    }
    // "count | current row" of the three lists and their titles.
    QStringList stand() {
        return {label("systemAnzahl") + " | " + aktuell(w->systemListe(), 1),
                label("rundenTitel") + " | " + label("rundenAnzahl") + " | " + aktuell(w->rundenListe(), 1),
                label("spieleTitel") + " | " + label("spieleAnzahl") + " | " + aktuell(w->spielListe(), 0)};
    }
    // The messages since the last call.
    QStringList neue() {
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    Db& db() { return m_db.db(); }

    TestDatabase m_db{TestDatabase::Backend::Sqlite};
    ScriptPrompt prompt;
    std::unique_ptr<SpielsystemeDialog> w;
    qsizetype m_gesehen = 0;
};

} // namespace

// A knockout system with a round and two matches, its copy, and the deletions; the lists and
// their counters follow every step.
TEST_F(SpielsystemeFensterTest, KnockoutSystemIsBuiltCopiedAndDeleted) {
    w = std::make_unique<SpielsystemeDialog>(db(), prompt);
    w->show();
    // The count before anything is added; the new system raises it to 24.
    EXPECT_EQ(label("systemAnzahl"), "Anzahl: 23");
    for (const char* k : {"export", "import", "vorschau"})
        EXPECT_FALSE(knopf(k)->isEnabled()) << k;

    beiDialog<SystemDialog>([](SystemDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Spielsysteme Neu/Ändern");
        text(d, "sy_bez", "Pokal");
        // The size is still missing, so this press only raises the "Feldgrösse" message and the
        // dialog stays open.
        ok(d); // no size yet
        wahl(d, "sy_gr", "4");
        // Choosing size 4 presets the matching `frl_id` entry.
        EXPECT_EQ(wert(d, "frl_id"), "Freilose 4er Feld");
        ok(d);
    });
    klick("neuKo");
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Feldgrösse erforderlich."});
    EXPECT_EQ(stand(), (QStringList{"Anzahl: 24 | Pokal", "Runden für Spielsystem: Pokal | Anzahl: 0 | ",
                                    "Spielsystem: Pokal Runde:  | Anzahl: 0 | "}));
    EXPECT_FALSE(knopf("spielNeu")->isEnabled());
    // The new system's id is kept, because the expected match numbers are built from it.
    const int sy_id = w->aktuellesSystem();
    // Packs both values into one number: 2002 means `sy_typ` 2 and `frl_id` 2, as long as `frl_id`
    // is below 1000.
    EXPECT_EQ(db().count("SELECT sy_typ * 1000 + frl_id FROM sy_systeme WHERE sy_bez = 'Pokal'"), 2002);

    beiDialog<RundeDialog>([](RundeDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Runden Neu/Ändern");
        text(d, "rd_nr", "1");
        text(d, "rd_bez", "Halbfinale");
        ok(d);
    });
    klick("rundeNeu");
    EXPECT_EQ(stand()[1], "Runden für Spielsystem: Pokal | Anzahl: 1 | Halbfinale");

    // Two matches in the round: positions 1 against 2, and 3 against 4.
    for (const auto& [oben, unten] : {std::pair{"1", "2"}, std::pair{"3", "4"}}) {
        beiDialog<SpielDialog>([oben, unten](SpielDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Spiel KO-System Neu/Ändern");
            EXPECT_EQ(wert(d, "hq"), "hoch");
            EXPECT_EQ(wert(d, "rand"), "rechts");
            EXPECT_FALSE(d->findChild<QCheckBox*>("sieger")->isChecked());
            EXPECT_EQ(d->findChild<QLineEdit*>("platz")->text(), "0");
            text(d, "pos1", oben);
            text(d, "pos2", unten);
            // The page, column and line fields are still empty, so this press only raises the
            // "Seite" message; that happens once per match.
            ok(d); // no layout yet
            for (const char* f : {"seite", "bis_seite", "spalte"})
                text(d, f, "1");
            text(d, "zeile", "1");
            text(d, "laenge", "2");
            ok(d);
        });
        klick("spielNeu");
    }
    EXPECT_EQ(neue(), (QStringList{"Es ist eine Eingabe im Feld Seite erforderlich.",
                                   "Es ist eine Eingabe im Feld Seite erforderlich."}));
    // The number is 200000000 + sy_id·100000 + 1001. With sy_id 5, for example, the first match
    // would be 200501001 and the second 200501002.
    const QString erstes = QString::number(200000000 + sy_id * 100000 + 1001);
    const QString zweites = QString::number(200000000 + sy_id * 100000 + 1002);
    EXPECT_EQ(stand(),
              (QStringList{"Anzahl: 24 | Pokal", "Runden für Spielsystem: Pokal | Anzahl: 1 | Halbfinale",
                           "Spielsystem: Pokal Runde: Halbfinale | Anzahl: 2 | " + zweites}));
    EXPECT_EQ(listenModell(w->spielListe())->text(0, 0), erstes);
    EXPECT_EQ(listenModell(w->spielListe())->text(0, 1), "1");
    EXPECT_EQ(listenModell(w->spielListe())->text(1, 2), "4");
    // Column 2 of the round row counts its matches.
    EXPECT_EQ(listenModell(w->rundenListe())->text(0, 2), "2");
    // Each new match adds one row to `sy_visuell`.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_visuell"), 1010 + 2);

    // The copy becomes the current system, with the next id, so its match numbers use sy_id + 1.
    klick("kopieren");
    EXPECT_EQ(neue(), QStringList{"Für das SpielsystemPokal wurde eine Kopie angelegt!"});
    EXPECT_EQ(stand(), (QStringList{"Anzahl: 25 | Kopie Pokal",
                                    "Runden für Spielsystem: Kopie Pokal | Anzahl: 1 | Halbfinale",
                                    "Spielsystem: Kopie Pokal Runde: Halbfinale | Anzahl: 2 | " +
                                        QString::number(200000000 + (sy_id + 1) * 100000 + 1001)}));

    // The copy goes piece by piece: a system with rounds and a round with matches stay.
    klick("loeschen");
    klick("rundeLoeschen");
    EXPECT_EQ(neue(),
              (QStringList{"Spielsystem kann nicht gelöscht werden, da dieser noch Runden besitzt!",
                           "Runde kann nicht gelöscht werden, da diese noch bei ein Spiel besitzt!"}));
    // Four Yes answers for the four questions that follow: two matches, the round and the system.
    for (int i = 0; i < 4; ++i)
        prompt.answer(Prompt::Answer::Ok);
    klick("spielLoeschen");
    EXPECT_EQ(label("spieleAnzahl"), "Anzahl: 1");
    klick("spielLoeschen");
    EXPECT_EQ(label("spieleAnzahl"), "Anzahl: 0");
    EXPECT_FALSE(knopf("spielLoeschen")->isEnabled());
    klick("rundeLoeschen");
    EXPECT_EQ(label("rundenAnzahl"), "Anzahl: 0");
    klick("loeschen");
    // The copy's base ends in 1000; `chopped(1)` drops the last digit, and appending "1" or "2"
    // rebuilds …1001 and …1002.
    const QString kopie = QString::number(200000000 + (sy_id + 1) * 100000 + 1000);
    EXPECT_EQ(neue(), (QStringList{"Soll Spiel " + kopie.chopped(1) + "1 wirklich gelöscht werden ?",
                                   "Soll Spiel " + kopie.chopped(1) + "2 wirklich gelöscht werden ?",
                                   "Soll Runde Halbfinale wirklich gelöscht werden ?",
                                   "Soll Spielsystem Kopie Pokal wirklich gelöscht werden ?"}));
    EXPECT_EQ(label("systemAnzahl"), "Anzahl: 24");
    // Deleting the copy removed its two `sy_visuell` rows, and the original's rows remain.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_visuell"), 1010 + 2);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sy_systeme WHERE sy_bez = 'Kopie Pokal'"), 0);
}

// A system a draw uses opens no editor: the refusal comes first.
TEST_F(SpielsystemeFensterTest, SystemOfADrawIsNotEdited) {
    // This row ties system 2 to a draw.
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (1, 1, 1, 4, 2)");
    w = std::make_unique<SpielsystemeDialog>(db(), prompt);
    w->show();
    w->lesen(2);
    ASSERT_EQ(w->aktuellesSystem(), 2);
    // No dialog is queued: each of the four commands must stop at the refusal before opening an
    // editor.
    klick("aendern");
    klick("rundeAendern");
    klick("spielNeu");
    klick("spielAendern");
    const QString inUse =
        "Spielsystem kann nicht gelöscht werden, da dieser noch in einer Auslosung benutzt wird!";
    EXPECT_EQ(neue(), (QStringList{inUse, inUse, inUse, inUse}));
}
