#pragma once

#include "app/TFormHaupt.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "support/DialogSchritte.h"
#include "support/ScriptPrompt.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

class QTableView;

namespace ralivo::test {

// Works on the next modal window with this title once it is open (an earlier one may
// still be closing); the steps as in imDialog.
void imFenster(const QString& titel, std::vector<Schritt> schritte, int versuche = 500);
// A step that makes the next window with this title get its steps.
Schritt danach(const QString& titel, std::vector<Schritt> schritte);
// Checks or unchecks the competition whose text starts with anfang in "Konkurrenzen".
Schritt konkurrenz(const QString& anfang, bool an);

// Rows of a list as "cell|cell|…", in the order shown.
QStringList zeilen(const QTableView* t, int spalten = -1);
// Clicks or double-clicks the row of a list that holds text in column spalte.
void klickeZeile(QTableView* t, const QString& text, int spalte = 0, bool doppelt = false);

// The main window on the registration fixture (tournament 1 "Stadtmeisterschaft") with
// registrations: 1 MÜLLER (Herren A, Herren Doppel), 2 BERG Anna (Damen A, Vorgabe Einzel, late
// once), 3 ÖZDEMIR (Jugend, fstat 1), 4 KLEIN (Damen A, present, late twice), 5 MAIER (Herren A),
// 7 BERGMANN (none). The clock stands on a day without competitions, so the main window
// computes klstat 10 everywhere; tagesStatus() then puts Damen A on its day (11) and
// Jugend finished (31) until the window computes again.
class FensterTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void klickAuf(const QString& textTeil);
    void tagesStatus();
    int zahl(const QString& sql) { return w->db().count(sql); }
    QString wert(const QString& sql) { return w->db().scalar(sql).toString(); }
    QStringList neue();

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    ScriptPrompt prompt;
    FixedClock clock{QDateTime(QDate(2026, 12, 20), QTime(10, 0))};
    std::unique_ptr<TFormHaupt> w;
    qsizetype m_gesehen = 0;
};

} // namespace ralivo::test
