/*
 * Tests the behaviour shared by the edit windows built on Dialog: German message-box buttons,
 * window geometry that is kept between openings and pulled back onto the screen, Escape and
 * Return, the focus after a refused OK, a single default button, and the tab order. Helpers build
 * a tournament window and a criterion window whose callbacks count or accept.
 * ohneFenstergroessen() clears the kept geometry before and after the tests that depend on it.
 */
#include "centraldata/ui/AnschriftDialog.h"
#include "centraldata/ui/GebietDialog.h"
#include "centraldata/ui/SpielerDialog.h"
#include "centraldata/ui/VereinDialog.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "support/ScriptPrompt.h"
#include "support/TestSupport.h"
#include "tournament/ui/KlasseDialog.h"
#include "tournament/ui/KonkurrenzDialog.h"
#include "tournament/ui/KriteriumDialog.h"
#include "tournament/ui/TurnierDialog.h"
#include "tournament/ui/TurnierhalleDialog.h"
#include "widgets/Ansicht.h"
#include "widgets/Dialog.h"
#include "widgets/GuiPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Kept window sizes of other tests must not leak into these.
void ohneFenstergroessen() {
    // Removes the whole "Ansicht" group from the store that ansichtSpeicher() returns, where the
    // windows keep their sizes and positions.
    ansichtSpeicher().remove(QStringLiteral("Ansicht"));
}

// A tournament whose required fields are all filled, so a refusal in the tests comes only from the
// fields a test blanks.
TurnierDaten vollesTurnier() {
    return {QStringLiteral("Stadtmeisterschaft"),
            QStringLiteral("20,00"),
            QStringLiteral("EUR"),
            QStringLiteral("2,50"),
            0,
            QString()};
}

// Each callback counts its calls through its pointer. ergebnis is what the save callback returns,
// and false keeps the window open after OK.
std::unique_ptr<TurnierDialog> turnierDialog(const TurnierDaten& d, Prompt& prompt, int* gespeichert,
                                             int* datencenter, bool ergebnis = true) {
    return std::make_unique<TurnierDialog>(
        d,
        [] {
            return std::vector<VereinEintrag>{{4, QStringLiteral("TTC Zeil")}};
        },
        [gespeichert, ergebnis](const TurnierDaten&) {
            ++*gespeichert;
            return ergebnis;
        },
        [datencenter](int) { ++*datencenter; }, prompt);
}

// A criterion window given the values 1, 2 and 3, with a save callback that always returns true.
std::unique_ptr<KriteriumDialog> kriteriumDialog(Prompt& prompt) {
    return std::make_unique<KriteriumDialog>(
        KriteriumDaten{}, std::vector<int>{1, 2, 3}, [](const KriteriumDaten&) { return true; }, prompt);
}

} // namespace

// The buttons of a message box speak German.
TEST(GermanTexts, MessageBoxButtonsAreGerman) {
    GuiPrompt prompt;
    using B = QMessageBox::StandardButton;
    const struct {
        const char* name;
        std::function<void()> frage;
        std::map<B, QString> knoepfe;
    } faelle[] = {
        {"info", [&] { prompt.info("Hinweis"); }, {{B::Ok, "OK"}}},
        {"confirm", [&] { prompt.confirm("Löschen?"); }, {{B::Ok, "OK"}, {B::Cancel, "Abbrechen"}}},
        {"yesNo", [&] { prompt.yesNo("Weiter?"); }, {{B::Yes, "Ja"}, {B::No, "Nein"}}},
        {"yesNoCancel",
         [&] { prompt.yesNoCancel("Speichern?"); },
         {{B::Yes, "Ja"}, {B::No, "Nein"}, {B::Cancel, "Abbrechen"}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::map<B, QString> gesehen;
        bool offen = false;
        // f.frage() blocks in the message box's own event loop, so this zero-delay timer fires
        // while the box is open. It reads the active modal widget, records each standard button's
        // text without '&' mnemonics, and clicks the first button to close the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If no message box is modal at that moment, offen stays false and the case fails.
            offen = box != nullptr;
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                gesehen[box->standardButton(b)] = b->text().remove(QLatin1Char('&'));
            box->buttons().constFirst()->click();
        });
        f.frage();
        EXPECT_TRUE(offen);
        EXPECT_EQ(gesehen, f.knoepfe);
    }
}

TEST(DialogGeometry, ARectIsBroughtInsideTheScreen) {
    const QRect bildschirm(0, 0, 1366, 768);
    // Worked case: 1200+600 passes 1366 and 700+400 passes 768, so the rect keeps its size and
    // moves to x 1366-600 = 766 and y 768-400 = 368. In the combined case the width 2000 is cut to
    // 1366 at x 0, and y becomes 768-200 = 568.
    const struct {
        QRect gespeichert, verfuegbar, erwartet;
    } faelle[] = {
        {{100, 50, 600, 400}, bildschirm, {100, 50, 600, 400}},              // fits: unchanged
        {{0, 0, 1920, 1080}, bildschirm, {0, 0, 1366, 768}},                 // larger: shrunk
        {{1200, 700, 600, 400}, bildschirm, {766, 368, 600, 400}},           // sticks out right and below
        {{-300, -50, 600, 400}, bildschirm, {0, 0, 600, 400}},               // left and above
        {{-500, 900, 2000, 200}, bildschirm, {0, 568, 1366, 200}},           // both at once
        {{100, 100, 300, 200}, {1920, 0, 1366, 768}, {1920, 100, 300, 200}}, // second screen
    };
    for (const auto& f : faelle)
        EXPECT_EQ(aufBildschirm(f.gespeichert, f.verfuegbar), f.erwartet) << f.gespeichert.x();
}

TEST(DialogGeometry, AWindowReopenedAfterAResizeComesBackAtThatSize) {
    ohneFenstergroessen();
    ScriptPrompt prompt;
    QSize groesser;
    {
        // The first window is made 120 by 80 larger than its opening size and closed. A second
        // window of the same class must open at that size.
        auto d = kriteriumDialog(prompt);
        d->show();
        groesser = d->size() + QSize(120, 80);
        d->resize(groesser);
        d->reject();
    }
    {
        auto d = kriteriumDialog(prompt);
        d->show();
        EXPECT_EQ(d->size(), groesser);
        d->reject();
    }
    // Another window class keeps its own size.
    TurnierhalleDialog halle(
        {}, [](int) { return true; }, prompt);
    halle.show();
    EXPECT_NE(halle.size(), groesser);
    halle.reject();
    // Clears the kept geometry again so the size does not reach later tests.
    ohneFenstergroessen();
}

TEST(DialogGeometry, AKeptGeometryOffTheScreenComesBackInsideIt) {
    ohneFenstergroessen();
    ScriptPrompt prompt;
    // The kept size is 500 larger than the available area in both directions, and the position
    // lies 300 beyond its bottom-right corner, so both must be corrected when the window is shown.
    const QRect verfuegbar = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QSettings& s = ansichtSpeicher();
        s.setValue("Ansicht/KriteriumDialog/groesse", verfuegbar.size() + QSize(500, 500));
        s.setValue("Ansicht/KriteriumDialog/position", verfuegbar.bottomRight() + QPoint(300, 300));
    }
    auto d = kriteriumDialog(prompt);
    d->show();
    // The whole frame, title bar included, must fit inside the available area.
    EXPECT_TRUE(verfuegbar.contains(d->frameGeometry()))
        << d->frameGeometry().x() << "," << d->frameGeometry().y() << " " << d->frameGeometry().width() << "x"
        << d->frameGeometry().height();
    d->reject();
    ohneFenstergroessen();
}

TEST(DialogKeys, EscapeCancelsWithoutSaving) {
    ohneFenstergroessen();
    ScriptPrompt prompt;
    int gespeichert = 0, datencenter = 0;
    auto d = turnierDialog(vollesTurnier(), prompt, &gespeichert, &datencenter);
    d->show();
    // Escape in a line edit closes the window as rejected, and neither the save callback nor the
    // datencenter callback runs.
    QTest::keyClick(d->findChild<QLineEdit*>("tur_bez"), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(gespeichert, 0);
    EXPECT_EQ(datencenter, 0);
}

// After a refused OK the first empty required field has the focus.
TEST(DialogRequiredFields, TheFirstMissingFieldGetsTheFocus) {
    ohneFenstergroessen();
    ScriptPrompt prompt;
    const struct {
        std::vector<const char*> leer;
        const char* fokus; // nullptr: the focus stays where it was
    } faelle[] = {
        {{"tur_bez"}, "tur_bez"},
        {{"wkz", "stgmax"}, "stgmax"},
        {{"ng"}, "ng"},
        {{"cl_tournament"}, nullptr}, // not required: a refusal for another reason
    };
    for (const auto& f : faelle) {
        // Each case blanks fields with spaces only, which count as empty, then presses Return in
        // cl_tournament. The save callback still runs once and returns false, so the window stays
        // open. With "wkz" and "stgmax" blank the focus goes to stgmax, which comes first in the
        // window's field order.
        SCOPED_TRACE(f.leer.front());
        int gespeichert = 0, datencenter = 0;
        auto d = turnierDialog(vollesTurnier(), prompt, &gespeichert, &datencenter, false);
        for (const char* name : f.leer)
            d->findChild<QLineEdit*>(name)->setText("  ");
        d->show();
        QWidget* vorher = d->findChild<QLineEdit*>("cl_tournament");
        vorher->setFocus();
        QTest::keyClick(vorher, Qt::Key_Return);
        EXPECT_EQ(gespeichert, 1);
        EXPECT_TRUE(d->isVisible());
        // When no required field is empty, the focus stays on cl_tournament.
        QWidget* erwartet = f.fokus ? d->findChild<QLineEdit*>(f.fokus) : vorher;
        EXPECT_EQ(d->focusWidget(), erwartet)
            << (d->focusWidget() ? d->focusWidget()->objectName().toStdString() : std::string("keins"));
        d->reject();
    }

    // A lookup that is required only while its box is ticked.
    KlasseDialog klasse(
        KlasseDaten{"Herren", false, 0}, {{2, "Hobbyliga"}}, [](const KlasseDaten&) { return false; },
        prompt);
    klasse.show();
    // Ticking "vorgabe" makes vg_id required, so the refused OK moves the focus there from kl_bez.
    klasse.findChild<QCheckBox*>("vorgabe")->setChecked(true);
    klasse.findChild<QLineEdit*>("kl_bez")->setFocus();
    QTest::mouseClick(klasse.okKnopf(), Qt::LeftButton);
    EXPECT_EQ(klasse.focusWidget(), klasse.findChild<QComboBox*>("vg_id"));
    klasse.reject();
}

// Every edit window: OK is its only default button, a button that opens another window
// never becomes one, and Tab follows the fields from top to bottom, then OK and Cancel.
TEST(DialogKeys, EveryEditWindowHasOkAsDefaultAndTabInFieldOrder) {
    ohneFenstergroessen();
    ScriptPrompt prompt;
    Db db; // the windows read nothing until they are asked to
    int zaehler = 0;
    // Finds each named widget. A missing name fails the check but still adds nullptr, so the
    // tab-order comparison fails as well.
    auto nach = [](Dialog* d, std::initializer_list<const char*> namen) {
        std::vector<QWidget*> w;
        for (const char* n : namen) {
            auto* f = d->findChild<QWidget*>(n);
            EXPECT_TRUE(f) << n;
            w.push_back(f);
        }
        return w;
    };
    const struct {
        const char* titel;
        std::function<std::unique_ptr<Dialog>()> neu;
        std::function<std::vector<QWidget*>(Dialog*)> felder;
        // nebenKnopf names the button that opens another window, or is nullptr when the window has
        // no such button.
        const char* nebenKnopf;
    } faelle[] = {
        {"Turnier", [&] { return turnierDialog(vollesTurnier(), prompt, &zaehler, &zaehler); },
         [&](Dialog* d) {
             return nach(d, {"tur_bez", "stgmax", "wkz", "ng", "v_id", "datencenter", "cl_tournament"});
         },
         "datencenter"},
        {"Klasse",
         [&] {
             return std::make_unique<KlasseDialog>(
                 KlasseDaten{}, std::vector<VorgabeturnierEintrag>{}, [](const KlasseDaten&) { return true; },
                 prompt);
         },
         [&](Dialog* d) {
             return nach(d, {"kl_bez", "vorgabe", "vg_id"});
         },
         nullptr},
        {"Konkurrenz",
         [&] {
             return std::make_unique<KonkurrenzDialog>(
                 KonkurrenzDaten{}, std::vector<KonkurrenzTyp>{{1, "Einzel"}},
                 [](const KonkurrenzDaten&) { return true; }, prompt);
         },
         [&](Dialog* d) {
             return nach(d, {"kn_bez", "kn_abkz", "stg", "typ", "datum", "zeit", "cl_agegroup", "geschlecht0",
                             "geschlecht1", "geschlecht2", "b_stichtag", "e_stichtag", "keinStichtag",
                             "b_ttr", "e_ttr", "keinTtr"});
         },
         nullptr},
        {"Kriterium", [&] { return kriteriumDialog(prompt); },
         [&](Dialog* d) {
             return nach(d, {"kr_bez", "stufe"});
         },
         nullptr},
        {"Turnierhalle",
         [&] {
             return std::make_unique<TurnierhalleDialog>(
                 std::vector<HallenaufbauEintrag>{}, [](int) { return true; }, prompt);
         },
         [&](Dialog* d) { return nach(d, {"hab_id"}); }, nullptr},
        {"Gebiet", [&] { return std::make_unique<GebietDialog>(db, prompt); },
         [&](Dialog* d) {
             return nach(d, {"gebiet", "abkz"});
         },
         nullptr},
        {"Verein", [&] { return std::make_unique<VereinDialog>(db, prompt); },
         [&](Dialog* d) {
             return nach(d, {"vnr", "verein", "verein_lg", "g_id", "n_id", "rg_id", "anschriften"});
         },
         "anschriften"},
        {"Spieler", [&] { return std::make_unique<SpielerDialog>(db, prompt); },
         [&](Dialog* d) {
             auto* s = static_cast<SpielerDialog*>(d);
             std::vector<QWidget*> w =
                 nach(d, {"name", "vorname", "gebdatum", "spielnr", "cl_intnr", "qttr", "turlz"});
             // The two radio buttons are added after the named fields, through the dialog's
             // accessors.
             w.push_back(s->maennlich());
             w.push_back(s->weiblich());
             return w;
         },
         nullptr},
        {"Anschrift", [&] { return std::make_unique<AnschriftDialog>(db, prompt); },
         [&](Dialog* d) {
             std::vector<QWidget*> w;
             // Every field of the address window in enum order, from 0 up to Anzahl-1.
             for (int i = 0; i < AnschriftDialog::Anzahl; ++i)
                 w.push_back(static_cast<AnschriftDialog*>(d)->feld(static_cast<AnschriftDialog::Feld>(i)));
             return w;
         },
         nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.titel);
        std::unique_ptr<Dialog> d = f.neu();
        d->show();
        ASSERT_TRUE(d->okKnopf());
        EXPECT_TRUE(d->okKnopf()->isDefault());
        // Every push button other than OK must not be the default.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b != d->okKnopf())
                EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
        if (f.nebenKnopf) {
            auto* neben = d->findChild<QPushButton*>(f.nebenKnopf);
            ASSERT_TRUE(neben);
            // With autoDefault off, the button does not become the default when it takes focus.
            // Moving the focus to it and then to the first line edit must leave OK as the default.
            EXPECT_FALSE(neben->autoDefault());
            // Focus on it, then back into a field: OK is still the default.
            neben->setFocus();
            d->findChildren<QLineEdit*>().constFirst()->setFocus();
            EXPECT_TRUE(d->okKnopf()->isDefault());
            EXPECT_FALSE(neben->isDefault());
        }

        // The expected chain is the fields in order, then OK, then the button named "abbrechen".
        std::vector<QWidget*> erwartet = f.felder(d.get());
        erwartet.push_back(d->okKnopf());
        erwartet.push_back(d->findChild<QPushButton*>("abbrechen"));
        // Walks Qt's circular focus chain from the first expected widget until it comes back
        // there. Each expected widget is recorded the first time it is met and all others are
        // skipped, so the recorded order must equal the expected one.
        std::vector<QWidget*> kette;
        QWidget* w = erwartet.front();
        do {
            if (std::find(erwartet.begin(), erwartet.end(), w) != erwartet.end() &&
                std::find(kette.begin(), kette.end(), w) == kette.end())
                kette.push_back(w);
            w = w->nextInFocusChain();
        } while (w != erwartet.front());
        EXPECT_EQ(kette, erwartet);
        d->reject();
    }
}
