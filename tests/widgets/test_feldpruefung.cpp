/*
 * Tests that checked input fields in the tournament, competition and player windows refuse keys
 * that would make an invalid value, and that OK turns away values that got past them. The fixture
 * stores tournament 1 with class 1, an area and club 1, then builds windows whose save callbacks
 * call the real services, so a refused OK leaves the database unchanged. Per-key checks are driven
 * with QTest key clicks, while setText stands in for pasting or program-set values. The player
 * window runs modally, so its steps are queued beforehand and run inside its event loop.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/ui/SpielerDialog.h"
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Turniere.h"
#include "tournament/ui/KonkurrenzDialog.h"
#include "tournament/ui/TurnierDialog.h"
#include "widgets/Feldpruefung.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Records a non-fatal failure naming the missing field and returns null, so callers must assert on
// the result before using it.
QLineEdit* feld(QWidget* w, const char* name) {
    auto* e = w->findChild<QLineEdit*>(name);
    EXPECT_TRUE(e) << name;
    return e;
}

// Clicks the child button named "ok" as a user would, which runs the window's own check-and-save
// path.
void klickOk(QDialog* d) {
    QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
}

// Tournament 1 with class 1, club 1; the windows save through their services.
class FeldpruefungTest : public BackendTest {
  protected:
    // The base setup may skip the test; returning before the inserts keeps a skipped backend's
    // database untouched. A failed insert aborts the test here.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(Turniere(db(), prompt).neu({"Stadtmeisterschaft", "20,00", "EUR", "2,50", 0, ""}));
        ASSERT_TRUE(Klassen(db(), prompt).neu(1, {"Herren", false, 0}));
        zentral::gebiet(db(), 1, "Westdeutschland", "WD", 0);
        zentral::verein(db(), 1, "100", "TTC Bonn", 1);
    }

    // Offers no clubs, and saves by updating tournament 1 through the service. The window is shown
    // so focus and key clicks reach its fields.
    std::unique_ptr<TurnierDialog> turnierDialog(const TurnierDaten& d) {
        auto w = std::make_unique<TurnierDialog>(
            d, [] { return std::vector<VereinEintrag>{}; },
            [this](const TurnierDaten& t) { return Turniere(db(), prompt).aendern(1, t); }, nullptr, prompt);
        w->show();
        return w;
    }

    // Starts from the service's defaults for tournament 1 and fills abbreviation and type before
    // showing. Saving counts as success only when Konkurrenzen::neu yields a value.
    std::unique_ptr<KonkurrenzDialog> konkurrenzDialog() {
        KonkurrenzDaten k =
            Konkurrenzen(db(), prompt).vorgabe(1, QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        k.kn_abkz = "HA";
        k.typ = 1;
        auto w = std::make_unique<KonkurrenzDialog>(
            k, Konkurrenzen(db(), prompt).typen(),
            [this](const KonkurrenzDaten& d) { return Konkurrenzen(db(), prompt).neu(1, d).has_value(); },
            prompt);
        w->show();
        return w;
    }

    // Runs `tun` on the player window that the next call opens; it must be closed by then.
    void imSpielerDialog(std::function<void(SpielerDialog*)> tun) {
        // A zero-delay timer fires once the next modal call enters its event loop, so
        // activeModalWidget is the dialog that call opened. A failed ASSERT here only leaves the
        // lambda; rejecting a window left open lets the outer call return instead of hanging.
        QTimer::singleShot(0, [tun] {
            auto* d = qobject_cast<SpielerDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d) << "kein Spielerdialog";
            tun(d);
            if (d->isVisible()) {
                ADD_FAILURE() << "Dialog blieb offen";
                d->reject();
            }
        });
    }

    void abbrechenWennOffen(QDialog* d) {
        if (d->isVisible())
            d->reject();
    }
};
RALIVO_BACKENDS(FeldpruefungTest);

} // namespace

// What one types into a checked field and what the field then holds.
TEST_P(FeldpruefungTest, FieldsTakeOnlyWhatTheyMayHold) {
    auto turnier = turnierDialog(*Turniere(db(), prompt).lesen(1));
    auto konkurrenz = konkurrenzDialog();
    // Unchecked first because the b_ttr case below types into that field.
    konkurrenz->findChild<QCheckBox*>("keinTtr")->setChecked(false);
    struct Fall {
        QWidget* fenster;
        const char* feld;
        const char* getippt;
        const char* steht;
    };
    // Each text is typed key by key and the field keeps only the keys it accepts: "12,505" loses
    // its third decimal to give "12,50", "-2,5" loses the minus, "1.234,5" loses the dot, and
    // "123456" stops at five digits.
    const Fall faelle[] = {
        {turnier.get(), "stgmax", "zehn", ""},        {turnier.get(), "stgmax", "12,505", "12,50"},
        {turnier.get(), "ng", "-2,5", "2,5"},         {turnier.get(), "ng", "1.234,5", "1234,5"},
        {konkurrenz.get(), "stg", "acht", ""},        {konkurrenz.get(), "stg", "8,00 EUR", "8,00"},
        {konkurrenz.get(), "stg", "123456", "12345"}, {konkurrenz.get(), "b_ttr", "18ab00", "1800"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " <- " + f.getippt);
        QLineEdit* e = feld(f.fenster, f.feld);
        ASSERT_TRUE(e);
        // Cleared first because the windows open prefilled, for example stgmax with "20,00".
        e->clear();
        // Separate key events let the field's check see every intermediate text, which setText
        // would bypass.
        QTest::keyClicks(e, QString::fromUtf8(f.getippt));
        EXPECT_EQ(e->text(), QString::fromUtf8(f.steht));
    }
}

// A value stored before the check is shown as it is; it can be repaired key by key.
TEST_P(FeldpruefungTest, OldStoredValueIsShownAndCanBeRepaired) {
    // Written straight into the table so the window opens with a value that could never be typed.
    db().exec("UPDATE turniere SET stgmax = 'zehn,-'");
    auto w = turnierDialog(*Turniere(db(), prompt).lesen(1));
    QLineEdit* e = feld(w.get(), "stgmax");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), "zehn,-");
    e->setFocus();
    e->selectAll();
    // The whole text is selected, so typing replaces it; "zehn" is still accepted because the
    // field does not block keys while its text does not pass.
    QTest::keyClicks(e, "zehn");
    EXPECT_EQ(e->text(), "zehn") << "free typing while the text does not pass";
    klickOk(w.get());
    EXPECT_EQ(prompt.texts(), QStringList{betragFalsch("Max. Startgeld", "zehn")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(db().scalar("SELECT stgmax FROM turniere").toString(), "zehn,-");
    // Moves the cursor to the end without selecting; four backspaces remove "zehn", leaving the
    // field empty before typing again.
    e->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, "12,5x");
    EXPECT_EQ(e->text(), "12,5") << "checked again once the text passes";
    klickOk(w.get());
    EXPECT_FALSE(w->isVisible());
    // The service stores the amount with two decimals, so "12,5" is saved as "12,50".
    EXPECT_EQ(db().scalar("SELECT stgmax FROM turniere").toString(), "12,50");
}

// Values that reach OK without typing (pasted, set by the program) meet the service's check:
// the window stays open, says why, and nothing is stored.
TEST_P(FeldpruefungTest, WindowsRefuseBadValuesWithTheServicesMessage) {
    {
        auto w = turnierDialog(*Turniere(db(), prompt).lesen(1));
        // setText skips the per-key check, so the value first meets the service's check at OK.
        feld(w.get(), "stgmax")->setText("zehn");
        klickOk(w.get());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompt.lastText(), betragFalsch("Max. Startgeld", "zehn"));
        // Still the amount stored in SetUp.
        EXPECT_EQ(db().scalar("SELECT stgmax FROM turniere").toString(), "20,00");
    }
    {
        auto w = konkurrenzDialog();
        feld(w.get(), "stg")->setText("acht");
        klickOk(w.get());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompt.lastText(), betragFalsch("Startgeld", "acht"));

        // The fee is now valid, but the begin value 1800 lies above the end value 1200, so the
        // service refuses the range.
        feld(w.get(), "stg")->setText("12,5");
        w->findChild<QCheckBox*>("keinTtr")->setChecked(false);
        feld(w.get(), "b_ttr")->setText("1800");
        feld(w.get(), "e_ttr")->setText("1200");
        klickOk(w.get());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompt.lastText(), "Der Beginn TTR-Wert 1800 liegt über dem Ende TTR-Wert 1200.");
        EXPECT_EQ(db().count("SELECT COUNT(*) FROM konkurrenz"), 0);

        // 1800 up to 2000 is a valid range, so the record is saved and the window closes.
        feld(w.get(), "e_ttr")->setText("2000");
        klickOk(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(db().scalar("SELECT stg || '|' || b_ttr || '|' || e_ttr FROM konkurrenz").toString(),
                  "12,50|1800|2000");
    }
    // One refusal from the tournament window and two from the competition window; the successful
    // saves add no message.
    EXPECT_EQ(prompt.texts().size(), 3);
}

TEST_P(FeldpruefungTest, PlayerWindowChecksQttrAndBirthDate) {
    SpielerDialog fenster(db(), prompt);
    // Queued before neu so that it runs inside the player window's modal loop.
    imSpielerDialog([this](SpielerDialog* d) {
        d->nameFeld()->setText("Krämer");
        QTest::keyClicks(d->vornameFeld(), "Jan");
        // Typing "12ab" keeps only "12"; the setText below then forces the invalid text past the
        // field.
        QTest::keyClicks(d->qttrFeld(), "12ab");
        EXPECT_EQ(d->qttrFeld()->text(), "12");
        d->qttrFeld()->setText("12ab"); // pasted past the field's check
        QTest::keyClicks(d->gebdatumFeld(), "01012000");
        d->weiblich()->click();
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(prompt.lastText(), "In Q-TTR sind nur Zahlen erlaubt!");

        d->qttrFeld()->setText("1650");
        // The window asks the real clock.
        const QString naechstesJahr = QDate::currentDate().addYears(1).toString("dd.MM.yyyy");
        d->gebdatumFeld()->setText(naechstesJahr);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(prompt.lastText(), "Das Geburtsdatum " + naechstesJahr + " liegt in der Zukunft.");
        EXPECT_EQ(db().count("SELECT COUNT(*) FROM spieler"), 0);

        d->gebdatumFeld()->setText("01.01.2000");
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // neu returns only after the queued steps end with the last OK, which stores the player.
    EXPECT_TRUE(fenster.neu(1));
    EXPECT_EQ(db().scalar("SELECT qttr || '|' || gebdatum FROM spieler").toString(), "1650|01.01.2000");
    // Two refusals: the Q-TTR text and the future birth date.
    EXPECT_EQ(prompt.texts().size(), 2);
}
