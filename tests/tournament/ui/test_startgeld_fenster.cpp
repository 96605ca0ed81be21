/*
 * A GoogleTest suite, run once per database backend, drives the entry fee dialog, the booking
 * status dialog and the fee tab against a database filled by fillStartgeldFixture. Each test
 * builds widgets over the shared db() and scripted prompt, changes them through their accessors,
 * then checks rendered cells, sums, prompt texts and table contents. Printing and showing are
 * replaced by lambdas that count or collect documents. A fixed clock keeps time-dependent output
 * the same from run to run.
 */
#include "core/Clock.h"
#include "reports/Seite.h"
#include "support/TestSupport.h"
#include "tournament/StartgeldFixture.h"
#include "tournament/ui/BuchungStatusDialog.h"
#include "tournament/ui/StartgeldDialog.h"
#include "tournament/ui/StartgeldTab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class StartgeldFensterTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skipped backend returns before the fixture or the prompt watch touch db().
        if (IsSkipped())
            return;
        fillStartgeldFixture(db());
        prompt.watch(db());
    }
    // Every dialog gets the same 3 that zeigeTurnier and startgeldBilanz receive below; only v_id,
    // tag and the filter vary between tests.
    std::unique_ptr<StartgeldDialog> fenster(int v_id, int tag, AusloFilter filter = {}) {
        auto d = std::make_unique<StartgeldDialog>(db(), prompt, 3, v_id, tag, filter, nullptr, uhr);
        // Printing is replaced by a counter that reports success, so tests can assert how many
        // documents a button produced.
        d->drucken = [this](const Dokument&) {
            ++gedruckt;
            return true;
        };
        return d;
    }
    // Rows as "[x] Spieler|IST|SOLL|NG|Startgeld|HA|HB|HC|D".
    static QStringList zeilen(const StartgeldDialog& d) {
        QStringList out;
        const QTableWidget* t = d.liste();
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList z;
            for (int c = 0; c < t->columnCount(); ++c)
                z << t->item(r, c)->text();
            // Column 0's check state becomes the "[x] " or "[ ] " prefix, so one string shows both
            // selection and cell texts.
            out << QString(t->item(r, 0)->checkState() == Qt::Checked ? "[x] " : "[ ] ") + z.join('|');
        }
        return out;
    }
    // Check list items as "text" with "-" for disabled, "+"/"o" for checked/unchecked.
    static QStringList klassen(const StartgeldDialog& d) {
        QStringList out;
        for (int i = 0; i < d.klassen()->count(); ++i) {
            const QListWidgetItem* it = d.klassen()->item(i);
            // Non-checkable items get no prefix, which is why the heading appears as plain
            // "Klassen" in the expected lists.
            const QString zustand = !(it->flags() & Qt::ItemIsUserCheckable) ? ""
                                    : !(it->flags() & Qt::ItemIsEnabled)     ? "- "
                                    : it->checkState() == Qt::Checked        ? "+ "
                                                                             : "o ";
            out << zustand + it->text();
        }
        return out;
    }
    // The trailing space in the match keeps the abbreviation "H" from matching "HA 10,00"; every
    // item that matches is set.
    static void klasse(StartgeldDialog& d, const QString& abkz, bool an) {
        for (int i = 0; i < d.klassen()->count(); ++i)
            if (d.klassen()->item(i)->text().startsWith(abkz + ' '))
                d.klassen()->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    }
    // Enabled of Rechnung, Quittung, Abbuchung, Stornierung.
    static QString knoepfe(const StartgeldDialog& d) {
        QString s;
        // The loop order fixes the digit order, so "1110" means the first three buttons are
        // enabled and Stornierung is not.
        for (const char* n : {"rechnung", "quittung", "abbuchung", "stornierung"})
            s += d.knopf(n)->isEnabled() ? '1' : '0';
        return s;
    }
    // All ambuchung rows are counted, whatever their status.
    int belege() { return db().count("SELECT COUNT(*) FROM ambuchung"); }

    // This pins "now" for the dialogs and the tab, which receive uhr.
    FixedClock uhr{QDateTime(QDate(2030, 1, 15), QTime(10, 0))};
    int gedruckt = 0;
};
RALIVO_BACKENDS(StartgeldFensterTest);

} // namespace

TEST_P(StartgeldFensterTest, RowsCellsAndSummaryFollowTheSelection) {
    auto alle = fenster(1, 0);
    EXPECT_EQ(zeilen(*alle), QStringList({"[x] BERG, Anna|0,00|10,00|2,50|12,50|10,00|||",
                                          "[x] MÜLLER, Hans|0,00|25,00|0,00|25,00|10,00|10,00|10,00|"}));
    EXPECT_EQ(alle->summe("zu zahlen:"), "37,50 EUR");
    EXPECT_EQ(alle->summe("Endsumme:"), "37,50 EUR");

    auto einer = fenster(1, 1);
    // With tag 1 only one of the two rows starts checked.
    EXPECT_EQ(zeilen(*einer).join(';').count("[x]"), 1);
    EXPECT_EQ(einer->summe("SOLL"), "25,00 EUR");
    EXPECT_EQ(klassen(*einer), QStringList({"Klassen", "+ HA 10,00", "+ HB 10,00", "+ HC 10,00", "- D "}));
    klasse(*einer, "HC", false);
    // Unchecking HC brackets its cell and drops SOLL from 25,00 to 20,00.
    EXPECT_EQ(zeilen(*einer)[1], "[x] MÜLLER, Hans|0,00|20,00|0,00|20,00|10,00|10,00|[10,00]|");
    EXPECT_EQ(einer->summe("zu zahlen:"), "20,00 EUR");
    einer->gebuehr()->setText("1,5");
    einer->rabatt()->setText("0,50");
    // The fee adds and the discount subtracts: 20,00 + 1,50 − 0,50 = 21,00.
    EXPECT_EQ(einer->summe("Endsumme:"), "21,00 EUR");
    einer->zeileMarkieren(2, true);
    // Marking the other row adds BERG's 12,50, giving 20,00 + 12,50 = 32,50.
    EXPECT_EQ(einer->summe("zu zahlen:"), "32,50 EUR");
}

TEST_P(StartgeldFensterTest, InvalidDiscountIsRefusedAndNothingBooked) {
    auto d = fenster(1, 0);
    // A decimal point instead of a comma makes the discount invalid, so the final sum is left
    // blank.
    d->rabatt()->setText("1.5");
    EXPECT_EQ(d->summe("Endsumme:"), "");
    d->knopf("rechnung")->click();
    EXPECT_EQ(prompt.lastText(), "Ungültiger Betrag für Rabatt: 1.5 (erlaubt 0,00 bis 99999,99 mit höchstens "
                                 "zwei Nachkommastellen)");
    EXPECT_EQ(gedruckt, 0);
    EXPECT_EQ(belege(), 0);
}

TEST_P(StartgeldFensterTest, BookingQuestionNoThenYesThenCancellationMark) {
    auto d = fenster(1, 0);
    // Answering No must leave the booking table empty, while Yes on the next click books once;
    // across both clicks the printer hook is expected to be called twice.
    prompt.answer(Prompt::Answer::No);
    d->knopf("rechnung")->click();
    EXPECT_EQ(prompt.lastText(), "Soll Rechnung 2030003001 gebucht werden ?");
    EXPECT_EQ(belege(), 0);
    prompt.answer(Prompt::Answer::Yes);
    d->knopf("quittung")->click();
    EXPECT_EQ(prompt.lastText(), "Soll Quittung 2030003001 abgerechnet werden ?");
    EXPECT_EQ(gedruckt, 2);
    EXPECT_EQ(belege(), 1);
    EXPECT_EQ(zeilen(*d)[1], "[x] MÜLLER, Hans|25,00|25,00|0,00|0,00|bezahlt|bezahlt|bezahlt|");
    EXPECT_EQ(knoepfe(*d), "1110");

    d->zeigeZeile(1);
    // Unchecking an already paid class brackets it and leaves only Stornierung enabled; checking
    // it again restores "1110".
    klasse(*d, "HB", false);
    EXPECT_EQ(zeilen(*d)[1].section('|', 6, 6), "[bezahlt]");
    EXPECT_EQ(knoepfe(*d), "0001");
    klasse(*d, "HB", true);
    EXPECT_EQ(knoepfe(*d), "1110");
    klasse(*d, "HB", false);
    d->knopf("stornierung")->click();
    // After cancellation the expected count of amklasse rows with rech_id 0 is 1 + 3, and the fee
    // balance check returns an empty string.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amklasse WHERE rech_id = 0"), 1 + 3);
    EXPECT_EQ(knoepfe(*d), "1110");
    EXPECT_EQ(startgeldBilanz(db(), 3), "");
}

TEST_P(StartgeldFensterTest, UnplacedEntriesAreNotSelectableUnderTheDrawFilter) {
    // With the first filter flag set, fees are still listed but bracketed, SOLL is zero and every
    // class item is disabled.
    auto d = fenster(1, 1, {true, false});
    EXPECT_EQ(zeilen(*d)[1], "[x] MÜLLER, Hans|0,00|0,00|0,00|0,00|[10,00]|[10,00]|[10,00]|");
    EXPECT_EQ(klassen(*d), QStringList({"Klassen", "- HA [10,00]", "- HB [10,00]", "- HC [10,00]", "- D "}));
    // With nothing open, an invoice click only reports that the club has no open fee.
    d->knopf("rechnung")->click();
    EXPECT_EQ(prompt.lastText(), "Für Verein TTC Zeil ist kein offenes Startgeld vorhanden!");
    EXPECT_EQ(belege(), 0);
}

TEST_P(StartgeldFensterTest, StatusWindowRecordsAPaymentOrBookedOnly) {
    db().exec(
        "INSERT INTO ambuchung (rech_id, sollsum, istsum, rabatt, gebuehr, rechdatum, buchdatum, status, "
        "typ, info) VALUES (2030003001, '37,50', '0,00', '0,00', '0,00', 20300115, 0, 2, 0, '')");
    {
        BuchungStatusDialog s(db(), prompt, 2030003001, nullptr, uhr);
        EXPECT_EQ(s.windowTitle(), "Buchung 2030003001 Status");
        EXPECT_EQ(s.buchungstag()->text(), "15.01.2030");
        // Three decimal places are refused with a message, and the dialog stays usable for a
        // second try.
        s.bezahlt()->setText("20,001");
        s.accept();
        EXPECT_EQ(prompt.lastText(),
                  "Ungültiger Betrag für Startgeld bezahlt (Summe): 20,001 (erlaubt 0,00 bis "
                  "99999,99 mit höchstens zwei Nachkommastellen)");
        s.bezahlt()->setText("20");
        // The day is typed without separators and is stored as 20300116 together with status 3.
        s.buchungstag()->setText("16012030");
        s.accept();
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
    Query q = db().prepare("SELECT status, istsum, buchdatum FROM ambuchung");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QStringList({q.toString(0), q.toString(1), q.toString(2)}),
              QStringList({"3", "20,00", "20300116"}));
    BuchungStatusDialog zurueck(db(), prompt, 2030003001, nullptr, uhr);
    EXPECT_EQ(zurueck.bezahlt()->text(), "20,00");
    // Ticking nurGebucht and accepting puts the status back to 2.
    zurueck.nurGebucht()->setChecked(true);
    zurueck.accept();
    EXPECT_EQ(db().scalar("SELECT status FROM ambuchung").toInt(), 2);
}

TEST_P(StartgeldFensterTest, FeeTabGridsColoursTotalsAndFilterBoxes) {
    StartgeldTab tab(db(), prompt, nullptr, uhr);
    std::vector<Dokument> gezeigt;
    tab.zeigen = [&](const Dokument& d) { gezeigt.push_back(d); };
    tab.zeigeTurnier(3);
    tab.lesen();
    // ohneAusserKonkurrenz is enabled only while auslosung is checked, and unchecking auslosung
    // also clears it.
    EXPECT_FALSE(tab.ohneAusserKonkurrenz()->isEnabled());
    tab.auslosung()->setChecked(true);
    EXPECT_TRUE(tab.ohneAusserKonkurrenz()->isEnabled());
    tab.ohneAusserKonkurrenz()->setChecked(true);
    EXPECT_EQ(tab.gesamt("Startgeld Soll:"), "0,00 EUR");
    tab.auslosung()->setChecked(false);
    EXPECT_FALSE(tab.ohneAusserKonkurrenz()->isChecked());
    EXPECT_FALSE(tab.ohneAusserKonkurrenz()->isEnabled());
    // Once both boxes are clear, the fee total returns to 57,00.
    EXPECT_EQ(tab.gesamt("Startgeld Soll:"), "57,00 EUR");

    auto d = fenster(1, 0);
    prompt.answer(Prompt::Answer::Yes);
    d->knopf("rechnung")->click();
    tab.lesen();
    // Colours are read from column 0's foreground brush.
    const auto farbe = [](QTableWidget* t, int r) { return t->item(r, 0)->foreground().color(); };
    ASSERT_EQ(tab.vereine()->rowCount(), 3);
    EXPECT_EQ(tab.vereine()->item(0, 0)->text(), "SC Ohne");
    EXPECT_EQ(farbe(tab.vereine(), 0), QColor(Qt::darkGreen));
    EXPECT_EQ(farbe(tab.vereine(), 2), QColor(Qt::red));
    // Selecting the club row fills the bookings grid with that club's single booking and turns the
    // selection highlight red.
    tab.vereine()->setCurrentCell(2, 0);
    ASSERT_EQ(tab.buchungen()->rowCount(), 1);
    EXPECT_EQ(farbe(tab.buchungen(), 0), QColor(Qt::blue));
    EXPECT_EQ(tab.vereine()->palette().color(QPalette::Highlight), QColor(Qt::red));
    EXPECT_EQ(tab.gesamt("Belege Soll:"), "37,50 EUR");
    EXPECT_EQ(tab.gesamt("Startgeld Saldo:"), "-59,50 EUR");

    // Marking the booking paid in the database turns both the club row and the booking green after
    // lesen(), which keeps the selected row.
    db().exec("UPDATE ambuchung SET istsum = '37,50', status = 3");
    tab.lesen();
    EXPECT_EQ(tab.vereine()->currentRow(), 2);
    EXPECT_EQ(farbe(tab.vereine(), 2), QColor(Qt::darkGreen));
    EXPECT_EQ(farbe(tab.buchungen(), 0), QColor(Qt::darkGreen));
    // Each of the two buttons hands exactly one document to zeigen.
    tab.knopf("anzeigen")->click();
    tab.knopf("uebersicht")->click();
    ASSERT_EQ(gezeigt.size(), 2u);
    EXPECT_TRUE(gezeigt[0].seiten[0].texte().contains("Endbetrag: 37,50 EUR"));
    EXPECT_TRUE(gezeigt[1].seiten[0].texte().contains("Übersicht Startgeld"));
    prompt.answer(Prompt::Answer::Yes);
    // After a confirmed cancellation the booking leaves the grid and anzeigen is disabled.
    tab.knopf("stornieren")->click();
    EXPECT_EQ(prompt.lastText(), "Soll Rechnung/Quittung 2030003001 storniert werden ?");
    EXPECT_EQ(tab.buchungen()->rowCount(), 0);
    EXPECT_FALSE(tab.knopf("anzeigen")->isEnabled());
}
