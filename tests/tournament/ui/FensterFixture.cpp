/*
 * Helpers for driving the main window's modal dialogs in GUI tests, plus a fixture that opens the
 * window on prepared registration data. imFenster waits for the next modal dialog with a given
 * title by re-queuing itself through the event loop, runs its steps on that dialog, and rejects it
 * if the steps left it open. danach wraps that wait as a step, so a window opened from inside a
 * dialog gets its own steps. zeilen and klickeZeile read and click table views through their
 * models. FensterTest::SetUp builds a temporary installation and database before the window opens,
 * and neue hands out only the prompt texts not yet returned.
 */
#include "FensterFixture.h"

#include "db/Db.h"
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace ralivo::test {

// The zero-delay timer fires only once control is back in an event loop, for example the loop of
// the modal dialog that the caller opens next; the lambda captures the steps by value because it
// runs after this call has returned.
void imFenster(const QString& titel, std::vector<Schritt> schritte, int versuche) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Retries while there is no modal dialog, while it has another title, or while it is not
        // yet visible (an earlier window may still be closing); each retry is one more event-loop
        // pass, so versuche counts passes and not time, and ASSERT_GT leaves only the lambda.
        if (!d || d->windowTitle() != titel || !d->isVisible()) {
            ASSERT_GT(versuche, 0) << "kein Fenster " << titel.toStdString();
            imFenster(titel, schritte, versuche - 1);
            return;
        }
        for (const Schritt& s : schritte)
            s(d);
        // The steps are expected to close the dialog themselves; rejecting it here ends its modal
        // loop so a wrong step fails the test instead of blocking it.
        if (d->isVisible()) {
            ADD_FAILURE() << "Fenster blieb offen: " << titel.toStdString();
            d->reject();
        }
    });
}

Schritt danach(const QString& titel, std::vector<Schritt> schritte) {
    // The step ignores its own dialog and only queues the wait, so it has to come before the step
    // that opens the next window, such as a button click.
    return [=](QDialog*) { imFenster(titel, schritte); };
}

Schritt konkurrenz(const QString& anfang, bool an) {
    return [=](QDialog* d) {
        auto* l = d->findChild<QListWidget*>("konkurrenzen");
        ASSERT_TRUE(l);
        // Only the first item whose text starts with anfang is changed, so a prefix such as "Damen
        // A" must not also start another competition's text.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(anfang)) {
                l->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
                return;
            }
        ADD_FAILURE() << "keine Konkurrenz " << anfang.toStdString();
    };
}

QStringList zeilen(const QTableView* t, int spalten) {
    const QAbstractItemModel* m = t->model();
    QStringList out;
    // A negative spalten means every column; zeilen(t, 2) on a player list gives rows like
    // "BERG%X|Ida".
    const int n = spalten < 0 ? m->columnCount() : spalten;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < n; ++c)
            z << m->index(r, c).data().toString();
        out << z.join('|');
    }
    return out;
}

void klickeZeile(QTableView* t, const QString& text, int spalte, bool doppelt) {
    const QAbstractItemModel* m = t->model();
    // Takes the first row whose cell in spalte equals text exactly, not by prefix.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, spalte).data().toString() == text) {
            const QModelIndex i = m->index(r, spalte);
            // Scrolling first keeps visualRect inside the viewport, and the click coordinates are
            // relative to the viewport, not to the view.
            t->scrollTo(i);
            const QPoint p = t->visualRect(i).center();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
            if (doppelt)
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
            return;
        }
    ADD_FAILURE() << "keine Zeile " << text.toStdString();
}

void FensterTest::SetUp() {
    paths = installedProgram(tmp);
    settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
    const QString dbPfad = tmp.filePath("turnier.sqlite");
    ASSERT_TRUE(QFile::copy(templatePath(), dbPfad));
    settings->setDbpath(dbPfad);
    QDir().mkpath(paths.appPath);
    QFile ip(paths.localIpFile());
    ASSERT_TRUE(ip.open(QIODevice::WriteOnly));
    ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
    ip.close();
    {
        Db db;
        db.open(DbDescriptor::sqlite(dbPfad));
        fillAnmeldungFixture(db);
        // am_id 6 is left out, and nachmeld takes 0, 1 and 2, which the header describes as on
        // time, late once and late twice.
        db.exec(
            "INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, stnr, qttr, anwesend, nachmeld, zdg_id) VALUES "
            "(1, 1, 1, 1, '1', '1500', 0, 0, 0), (2, 1, 1, 2, '2', '', 0, 1, 0), "
            "(3, 1, 2, 3, '3', '1200', 0, 0, 0), (4, 1, 2, 4, '4', '1400', 1, 2, 0), "
            "(5, 1, 3, 5, '5', '1600', 0, 0, 0), (7, 1, 4, 7, '7', '1100', 0, 0, 0)");
        db.exec("INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id, vg_klid, rech_id, fstat) VALUES "
                "(1, 1, 1, 0, 0, 0, 0, 0), (2, 1, 2, 0, 0, 0, 0, 0), (3, 2, 3, 0, 0, 0, 0, 0), "
                "(4, 2, 5, 0, 0, 11, 0, 0), (5, 3, 4, 0, 0, 0, 0, 1), (7, 4, 3, 0, 0, 0, 0, 0), "
                "(8, 5, 1, 0, 0, 0, 0, 0)");
    }
    // The window gets the scripted prompt and the fixed clock, so questions are answered from the
    // script queue and day-dependent status follows the clock's date.
    w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
    prompt.watch(w->db());
    w->show();
    w->startconnect();
    ASSERT_FALSE(w->appclose());
}

void FensterTest::TearDown() {
    // Destroys the window while the temporary directory and the settings it uses are still there.
    w.reset();
}

void FensterTest::klickAuf(const QString& textTeil) {
    // First node, searched through all levels, whose text starts with textTeil.
    const auto hits = w->tree()->findItems(textTeil, Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(hits.isEmpty()) << textTeil.toStdString();
    w->tree()->scrollToItem(hits.first());
    QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {},
                      w->tree()->visualItemRect(hits.first()).center());
}

void FensterTest::tagesStatus() {
    // Direct updates that the window overwrites the next time it computes the status, as the
    // header says.
    w->db().exec("UPDATE konkurrenz SET klstat = 11 WHERE kn_id = 3");
    w->db().exec("UPDATE konkurrenz SET klstat = 31 WHERE kn_id = 4");
}

QStringList FensterTest::neue() {
    // m_gesehen marks how many texts have already been handed out, so a second call with no new
    // prompts returns an empty list.
    const QStringList t = prompt.texts().mid(m_gesehen);
    m_gesehen = prompt.texts().size();
    return t;
}

} // namespace ralivo::test
