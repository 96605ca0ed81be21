/*
 * Tests of tournament setup through the main window: the tree menu creates, changes and deletes
 * tournaments, and the configuration tab builds classes, competitions, criteria and halls.
 * KonfigurationTest prepares a temporary installation and a copied template database; each test
 * fills the database through vorbereiten and only then opens the window with oeffnen. Dialog steps
 * are queued with imDialog before the action or button that opens the dialog, and answers are
 * queued on the scripted prompt before the question comes. Later tests check that refused writes
 * and failing reads are reported as driver errors while the window keeps its state.
 */
#include "app/TFormHaupt.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "support/DialogSchritte.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "tournament/ui/KonfigurationTab.h"
#include "tournament/ui/TurnierKontextMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Unlike the fixture's zeilen, this always joins every column of the model.
QStringList zeilen(const QTableView* t) {
    const QAbstractItemModel* m = t->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < m->columnCount(); ++c)
            z << m->index(r, c).data().toString();
        out << z.join('|');
    }
    return out;
}

// Lists every tree node in pre-order, indented two spaces per level; a node two levels below the
// root comes out as "    Jugend".
QStringList baumTexte(QTreeWidget* t) {
    QStringList out;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        int tiefe = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++tiefe;
        out << QString(tiefe * 2, ' ') + (*it)->text(0);
    }
    return out;
}

class KonfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        paths = installedProgram(tmp);
        settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
        dbPfad = tmp.filePath("turnier.sqlite");
        ASSERT_TRUE(QFile::copy(templatePath(), dbPfad));
        settings->setDbpath(dbPfad);
        QDir().mkpath(paths.appPath);
        QFile ip(paths.localIpFile());
        ASSERT_TRUE(ip.open(QIODevice::WriteOnly));
        ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
    }

    // Must run before oeffnen; the connection closes at the end of this scope, before the window
    // opens the file.
    void vorbereiten(const std::function<void(Db&)>& fill) {
        Db db;
        db.open(DbDescriptor::sqlite(dbPfad));
        fill(db);
    }

    void oeffnen() {
        w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
        prompt.watch(w->db());
        w->show();
        w->startconnect();
        ASSERT_FALSE(w->appclose());
    }

    QTreeWidgetItem* knoten(const QString& text) {
        // Exact text, unlike the prefix match in FensterTest::klickAuf.
        const auto hits = w->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? nullptr : hits.first();
    }

    void klickAuf(const QString& text) {
        QTreeWidgetItem* it = knoten(text);
        ASSERT_TRUE(it) << text.toStdString();
        w->tree()->scrollToItem(it);
        QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {}, w->tree()->visualItemRect(it).center());
    }

    // Right click on a node: the menu opens for it.
    void menuAuf(const QString& text) {
        QTreeWidgetItem* it = knoten(text);
        ASSERT_TRUE(it) << text.toStdString();
        w->tree()->scrollToItem(it);
        // Emits the signal as a right click on the node would, then hides the menu so the test can
        // read and trigger its actions directly.
        emit w->tree()->customContextMenuRequested(w->tree()->visualItemRect(it).center());
        w->turnierMenu()->menu()->hide();
    }

    QAction* aktion(TurnierKontextMenu::Aktion a) { return w->turnierMenu()->aktion(a); }

    bool registerSichtbar() {
        // Registration counts as shown only when all three of these tabs are visible.
        return w->tabVisible(TFormHaupt::TabTeilnehmer) && w->tabVisible(TFormHaupt::TabDoppel) &&
               w->tabVisible(TFormHaupt::TabStartgeld);
    }

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    QString dbPfad;
    ScriptPrompt prompt;
    // Fixed clock on 13.12.2026 10:00; the competition dialog below presets this date.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    std::unique_ptr<TFormHaupt> w;
};

} // namespace

TEST_F(KonfigurationTest, TournamentIsCreatedChangedAndDeletedThroughTheTreeMenu) {
    vorbereiten([](Db& db) { db.exec("INSERT INTO verein (v_id, verein) VALUES (4, 'TTC Zeil')"); });
    oeffnen();
    menuAuf("Turniere");
    const std::pair<TurnierKontextMenu::Aktion, bool> wurzel[] = {
        {TurnierKontextMenu::Neu, true},
        {TurnierKontextMenu::NeuClickTT, false},
        {TurnierKontextMenu::Aendern, false},
        {TurnierKontextMenu::Loeschen, false},
        {TurnierKontextMenu::KomplettLoeschen, false},
        {TurnierKontextMenu::Exportieren, false}};
    // On the root node only "Neu" is enabled.
    for (auto [a, an] : wurzel)
        EXPECT_EQ(aktion(a)->isEnabled(), an) << aktion(a)->text().toStdString();
    EXPECT_EQ(aktion(TurnierKontextMenu::NeuClickTT)->text(), "Neu Turnier mit CLICK-TT Turnierdatei");

    // The first OK lacks the currency; the window stays open until it is there.
    imDialog({titel("Turnier Neu/Ändern"), text("tur_bez", "Stadtmeisterschaft"), text("stgmax", "20,00"),
              text("ng", "2,50"), wahl("v_id", "TTC Zeil"), ok, text("wkz", "EUR"), ok});
    aktion(TurnierKontextMenu::Neu)->trigger();
    EXPECT_EQ(prompt.texts(), QStringList{"Es ist eine Eingabe im Feld Währung (EUR) erforderlich."});
    EXPECT_EQ(w->aktturnier(), 1);
    ASSERT_TRUE(knoten("Stadtmeisterschaft"));
    EXPECT_EQ(w->tree()->currentItem(), knoten("Stadtmeisterschaft"));
    EXPECT_TRUE(w->tabVisible(TFormHaupt::TabKonfiguration));
    EXPECT_FALSE(registerSichtbar());
    EXPECT_EQ(w->konfiguration()->wert("Turnierbezeichnung:"), "Stadtmeisterschaft");
    EXPECT_EQ(w->konfiguration()->wert("Max. Startgeld"), "20,00");
    // The dialog never set a game duration; 3600 is what creation stores on its own.
    EXPECT_EQ(w->db().count("SELECT tn_spieldauer FROM turniere WHERE t_id = 1"), 3600);
    EXPECT_EQ(w->db().count("SELECT v_id FROM turniere WHERE t_id = 1"), 4);

    // An empty tournament: every entry of its own, the simple delete included.
    menuAuf("Stadtmeisterschaft");
    EXPECT_TRUE(aktion(TurnierKontextMenu::Aendern)->isEnabled());
    EXPECT_TRUE(aktion(TurnierKontextMenu::Loeschen)->isEnabled());
    EXPECT_TRUE(aktion(TurnierKontextMenu::KomplettLoeschen)->isEnabled());
    imDialog({text("tur_bez", "Kreismeisterschaft"), text("wkz", "CHF"), ok});
    aktion(TurnierKontextMenu::Aendern)->trigger();
    EXPECT_FALSE(knoten("Stadtmeisterschaft"));
    ASSERT_TRUE(knoten("Kreismeisterschaft"));
    EXPECT_EQ(w->konfiguration()->wert("Währung"), "CHF");

    // Cancel writes nothing.
    imDialog({text("tur_bez", "Verworfen"), abbrechen});
    aktion(TurnierKontextMenu::Aendern)->trigger();
    EXPECT_TRUE(knoten("Kreismeisterschaft"));

    // Ok confirms the delete question.
    prompt.answer(Prompt::Answer::Ok);
    aktion(TurnierKontextMenu::Loeschen)->trigger();
    EXPECT_EQ(prompt.lastText(), "Soll Turnier Kreismeisterschaft wirklich gelöscht werden ?");
    // Only the root node is left, and no tournament is current any more.
    EXPECT_EQ(baumTexte(w->tree()), QStringList{"Turniere"});
    EXPECT_EQ(w->aktturnier(), 0);
    EXPECT_FALSE(w->tabVisible(TFormHaupt::TabKonfiguration));
}

TEST_F(KonfigurationTest, SetupTabBuildsClassesCompetitionsCriteriaAndHalls) {
    vorbereiten([](Db& db) {
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
        db.exec("INSERT INTO vg_turnier (vg_id, vg_bez) VALUES (2, 'Hobbyliga')");
        db.exec("INSERT INTO zd_halle (ha_id, ha_lokal1, ha_lokal2) VALUES (1, 'Sporthalle Süd', 'Halle 2')");
        db.exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Einzel')");
    });
    oeffnen();
    klickAuf("Stadtmeisterschaft");
    KonfigurationTab* tab = w->konfiguration();
    QTreeWidget* baum = tab->klassenBaum();
    using K = KonfigurationTab;
    auto an = [tab](K::KlassenAktion a) { return tab->klassenAktion(a)->isEnabled(); };

    ASSERT_EQ(baum->topLevelItemCount(), 1);
    EXPECT_EQ(baum->topLevelItem(0)->text(0), "Turnierklassen");
    // The class action needs a selected node in the class tree.
    EXPECT_FALSE(an(K::NeueKlasse)); // nothing selected
    baum->setCurrentItem(baum->topLevelItem(0));
    EXPECT_TRUE(an(K::NeueKlasse));
    EXPECT_FALSE(an(K::NeueKonkurrenz));

    // Class.
    imDialog({titel("Klassen Neu/Ändern"), text("kl_bez", "Herren"), ok});
    tab->klassenAktion(K::NeueKlasse)->trigger();
    ASSERT_TRUE(baum->currentItem());
    EXPECT_EQ(baum->currentItem()->text(0), "Herren");
    EXPECT_TRUE(knoten("Herren"));
    EXPECT_TRUE(an(K::LoeschenKlasse));

    // Ticking the handicap box makes the handicap tournament required, so the first OK is refused
    // until it is chosen.
    imDialog({text("kl_bez", "Herren Hobby"), haken("vorgabe", true), ok, wahl("vg_id", "Hobbyliga"), ok});
    tab->klassenAktion(K::AendernKlasse)->trigger();
    EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Vorgabeturnier erforderlich.");
    EXPECT_EQ(w->db().count("SELECT vg_id FROM klassen WHERE kl_id = 1"), 2);
    EXPECT_TRUE(knoten("Herren Hobby"));

    // Competition: preset with the class name, today and now.
    imDialog({titel("Turnierkonkurrenz Neu/Ändern"),
              [](QDialog* d) {
                  EXPECT_EQ(d->findChild<QLineEdit*>("kn_bez")->text(), "Herren Hobby");
                  EXPECT_EQ(d->findChild<QDateEdit*>("datum")->date(), QDate(2026, 12, 13));
                  EXPECT_TRUE(d->findChild<QCheckBox*>("keinStichtag")->isChecked());
                  EXPECT_FALSE(d->findChild<QDateEdit*>("b_stichtag")->isEnabled());
                  EXPECT_EQ(d->findChild<QLineEdit*>("b_ttr")->text(), "0");
                  d->findChild<QDateEdit*>("datum")->setDate(QDate(2025, 5, 3));
                  d->findChild<QTimeEdit*>("zeit")->setTime(QTime(9, 5));
              },
              text("kn_abkz", "HH"), text("stg", "8,00"), wahl("typ", "Einzel"), ok});
    tab->klassenAktion(K::NeueKonkurrenz)->trigger();
    // The node text ends with a space; the change below appends " männlich TTR:[1000-1500]" to it,
    // which gives two spaces.
    const QString knText = "[HH] Herren Hobby [STG: 8,00] Startzeit: 03.05.2025 09:05:00 ";
    ASSERT_TRUE(baum->currentItem());
    EXPECT_EQ(baum->currentItem()->text(0), knText);
    EXPECT_TRUE(knoten("Herren Hobby")->childCount() == 1);
    // A class that has a competition can no longer be deleted.
    EXPECT_FALSE(an(K::LoeschenKlasse));
    EXPECT_TRUE(an(K::LoescheKonkurrenz));

    imDialog(
        {haken("keinTtr", false), text("b_ttr", "1000"), text("e_ttr", "1500"), klick("geschlecht1"), ok});
    tab->klassenAktion(K::AendernKonkurrenz)->trigger();
    EXPECT_EQ(baum->currentItem()->text(0), knText + " männlich TTR:[1000-1500]");
    EXPECT_FALSE(registerSichtbar());

    // Criterion: the six levels are offered.
    imDialog({titel("Neu/Ändern Kriterium Gebiet"),
              [](QDialog* d) { EXPECT_EQ(d->findChild<QComboBox*>("stufe")->count(), 6); },
              text("kr_bez", "Bezirk"), wahl("stufe", "2"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumNeu"), Qt::LeftButton);
    EXPECT_EQ(zeilen(tab->kriterienListe()), QStringList{"Bezirk|2"});
    EXPECT_FALSE(registerSichtbar());

    // Hall: with it the tournament is ready for registration.
    imDialog({titel("Turnier - Sporthallen Neu/Ändern"), wahl("hab_id", "Sporthalle Süd - Einzel"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("halleNeu"), Qt::LeftButton);
    EXPECT_EQ(zeilen(tab->hallenListe()), QStringList{"Sporthalle Süd|Halle 2|Einzel"});
    EXPECT_TRUE(registerSichtbar());
    EXPECT_FALSE(w->tabVisible(TFormHaupt::TabAuslosung));

    // The criterion's own level comes last in a change.
    imDialog({[](QDialog* d) {
                  auto* stufe = d->findChild<QComboBox*>("stufe");
                  EXPECT_EQ(stufe->count(), 6);
                  EXPECT_EQ(stufe->itemText(5), "2");
                  EXPECT_EQ(stufe->currentText(), "2");
              },
              text("kr_bez", "Bezirk Nord"), wahl("stufe", "4"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumAendern"), Qt::LeftButton);
    EXPECT_EQ(zeilen(tab->kriterienListe()), QStringList{"Bezirk Nord|4"});

    // Taking the hall away hides the registration tabs again.
    prompt.answer(Prompt::Answer::Ok);
    QTest::mouseClick(tab->findChild<QPushButton*>("halleLoeschen"), Qt::LeftButton);
    EXPECT_EQ(prompt.lastText(), "Soll Sporthalle Sporthalle Süd bei Turnier wirklich gelöscht werden ?");
    EXPECT_TRUE(zeilen(tab->hallenListe()).isEmpty());
    EXPECT_FALSE(tab->findChild<QPushButton*>("halleLoeschen")->isEnabled());
    EXPECT_FALSE(registerSichtbar());

    prompt.answer(Prompt::Answer::Ok);
    // After deleting the competition, its class becomes the current node.
    tab->klassenAktion(K::LoescheKonkurrenz)->trigger();
    EXPECT_EQ(prompt.lastText(), "Soll Turnierkonkurrenz Herren Hobby wirklich gelöscht werden ?");
    EXPECT_EQ(knoten("Herren Hobby")->childCount(), 0);
    ASSERT_TRUE(baum->currentItem());
    EXPECT_EQ(baum->currentItem()->text(0), "Herren Hobby");

    prompt.answer(Prompt::Answer::Ok);
    tab->klassenAktion(K::LoeschenKlasse)->trigger();
    EXPECT_EQ(baumTexte(baum), QStringList{"Turnierklassen"});
    EXPECT_FALSE(knoten("Herren Hobby"));

    prompt.answer(Prompt::Answer::Ok);
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumLoeschen"), Qt::LeftButton);
    EXPECT_EQ(prompt.lastText(), "Soll Kriterium Bezirk Nord wirklich gelöscht werden ?");
    EXPECT_TRUE(zeilen(tab->kriterienListe()).isEmpty());

    // Empty again: the simple delete is offered.
    menuAuf("Stadtmeisterschaft");
    EXPECT_TRUE(aktion(TurnierKontextMenu::Loeschen)->isEnabled());
}

// The organiser box shows the club and its contact address, the invoice box the club's
// invoice address with bank lines; both follow the tournament shown.
TEST_F(KonfigurationTest, OrganiserAndInvoiceAddressBoxes) {
    vorbereiten([](Db& db) {
        db.exec("INSERT INTO name (n_id, vorname, name, strasse, plz, ort, email) "
                "VALUES (1, 'Anna', 'Berg', 'Hauptstraße 5', '97475', 'Zeil', 'anna@ttc-zeil.de')");
        db.exec("INSERT INTO name (n_id, vorname, name, strasse, plz, ort, email, bank, blz, konto) "
                "VALUES (2, 'Bernd', 'Kurz', 'Am Markt 1', '97437', 'Haßfurt', 'kasse@ttc-zeil.de', "
                "'Sparkasse Ostunterfranken', 'BYLADEM1HAS', 'DE12793517300000012345')");
        db.exec("INSERT INTO name (n_id, vorname, name, strasse, plz, ort) "
                "VALUES (3, 'Carla', 'Lang', 'Ringweg 2', '96106', 'Ebern')");
        db.exec("INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) VALUES (4, '0815', 'TTC Zeil', 1, 2)");
        db.exec("INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) VALUES (5, '0816', 'SV Ebern', 3, 3)");
        db.exec(
            "INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) VALUES (6, '0817', 'TSV Eltmann', 1, 0)");
        db.exec("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (1, 'Stadtmeisterschaft', 4)");
        db.exec("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (2, 'Kreismeisterschaft', 5)");
        db.exec("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (3, 'Vereinsmeisterschaft', 6)");
        db.exec("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (4, 'Ohne Veranstalter', 0)");
    });
    oeffnen();
    // A missing box adds a failure and gives an empty list; an empty text also gives an empty list
    // instead of one empty line.
    auto zeilenVon = [this](const char* box) {
        auto* l = w->konfiguration()->findChild<QLabel*>(box);
        if (!l)
            ADD_FAILURE() << "no box " << box;
        return l && !l->text().isEmpty() ? l->text().split('\n') : QStringList{};
    };
    const QStringList anna = {"Anna Berg", "Hauptstraße 5", "97475 Zeil", "anna@ttc-zeil.de"};
    const QStringList zeil = QStringList{"0815 TTC Zeil"} + anna;
    const QStringList bernd = {"Bernd Kurz",
                               "Am Markt 1",
                               "97437 Haßfurt",
                               "kasse@ttc-zeil.de",
                               "Sparkasse Ostunterfranken",
                               "BIC/BLZ: BYLADEM1HAS",
                               "IBAN/Konto:DE12793517300000012345"};
    struct Case {
        const char* turnier;
        QStringList veranstalter;
        QStringList rechnung;
    };
    // Stadtmeisterschaft comes again at the end so the boxes are shown to follow back after other
    // tournaments; rg_id 0 leaves the invoice box empty, and v_id 0 leaves both boxes empty.
    const Case cases[] = {
        {"Stadtmeisterschaft", zeil, bernd},
        // Empty bank fields keep their lines and captions.
        {"Kreismeisterschaft",
         {"0816 SV Ebern", "Carla Lang", "Ringweg 2", "96106 Ebern", ""},
         {"Carla Lang", "Ringweg 2", "96106 Ebern", "", "", "BIC/BLZ: ", "IBAN/Konto:"}},
        {"Vereinsmeisterschaft", QStringList{"0817 TSV Eltmann"} + anna, {}},
        {"Ohne Veranstalter", {}, {}},
        {"Stadtmeisterschaft", zeil, bernd},
    };
    for (const Case& c : cases) {
        klickAuf(c.turnier);
        // Comparing joined strings puts the whole box into a failure message.
        EXPECT_EQ(zeilenVon("veranstalter").join(" / ").toStdString(),
                  c.veranstalter.join(" / ").toStdString())
            << c.turnier;
        EXPECT_EQ(zeilenVon("rechnungsanschrift").join(" / ").toStdString(),
                  c.rechnung.join(" / ").toStdString())
            << c.turnier;
    }
}

TEST_F(KonfigurationTest, CompleteDeletionFromTheTreeMenu) {
    vorbereiten([](Db& db) {
        fillTurnierFixture(db, "13.12.2026");
        db.exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
    });
    oeffnen();
    klickAuf("Stadtmeisterschaft");
    EXPECT_EQ(w->konfiguration()->klassenBaum()->topLevelItem(0)->childCount(), 2);
    // A right click on a class node still makes tournament 1 current, but the simple delete is off
    // because the tournament has content.
    menuAuf("Herren");
    EXPECT_EQ(w->aktturnier(), 1);
    EXPECT_FALSE(aktion(TurnierKontextMenu::Loeschen)->isEnabled());

    // No to the complete-delete question keeps the tournament.
    prompt.answer(Prompt::Answer::No);
    aktion(TurnierKontextMenu::KomplettLoeschen)->trigger();
    EXPECT_TRUE(knoten("Stadtmeisterschaft"));

    prompt.answer(Prompt::Answer::Yes);
    aktion(TurnierKontextMenu::KomplettLoeschen)->trigger();
    // mid(1) skips the first question, the one answered No.
    EXPECT_EQ(prompt.texts().mid(1),
              QStringList({"Soll Turnier Stadtmeisterschaft komplett gelöscht werden ?",
                           "Das Turnier Stadtmeisterschaft wurde komplett gelöscht!"}));
    EXPECT_EQ(baumTexte(w->tree()),
              QStringList({"Turniere", "  Vereinsmeisterschaft", "    Jugend", "      Jungen (2)"}));
    EXPECT_EQ(w->aktturnier(), 0);
    EXPECT_TRUE(w->statusPanel(0)->text().isEmpty());
    // The user's stored current tournament is reset to 0.
    EXPECT_EQ(w->db().count("SELECT aktturnier FROM qz_user WHERE user_id = :u", {{":u", w->qzUserId()}}), 0);
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM sb_ergebnisse"), 0); // all of tournament 1
    // Two registrations remain, those of the other tournament in the fixture.
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM anmeldung"), 2);
}

TEST_F(KonfigurationTest, DatencenterButtonOpensTheCentralDataOnTheClub) {
    vorbereiten([](Db& db) { db.exec("INSERT INTO verein (v_id, verein) VALUES (4, 'TTC Zeil')"); });
    oeffnen();
    menuAuf("Turniere");
    // The central-data button is enabled even in a new tournament.
    imDialog(
        {[](QDialog* d) { EXPECT_TRUE(d->findChild<QPushButton*>("datencenter")->isEnabled()); }, abbrechen});
    aktion(TurnierKontextMenu::Neu)->trigger();

    QList<int> geoeffnet;
    // Replaces what the button opens with a recorder that also adds a club; capturing geoeffnet by
    // reference works because the trigger runs before this test returns.
    w->setDatencenter([this, &geoeffnet](int v_id) {
        geoeffnet << v_id;
        w->db().exec("INSERT INTO verein (v_id, verein) VALUES (5, 'SV Au')");
    });
    // The club list is read again afterwards, so a club added there can be chosen.
    imDialog({wahl("v_id", "TTC Zeil"), klick("datencenter"), wahl("v_id", "SV Au"), abbrechen});
    aktion(TurnierKontextMenu::Neu)->trigger();
    EXPECT_EQ(geoeffnet, QList<int>{4});
    // Cancel leaves no tournament behind.
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM turniere"), 0);
}

// Enter in a field saves a complete form and closes the window; the button that opens the
// central data is no default.
TEST_F(KonfigurationTest, EnterInTheNameSavesTheTournamentWithoutOpeningTheCentralData) {
    vorbereiten([](Db& db) { db.exec("INSERT INTO verein (v_id, verein) VALUES (4, 'TTC Zeil')"); });
    oeffnen();
    int geoeffnet = 0;
    w->setDatencenter([&geoeffnet](int) { ++geoeffnet; });
    menuAuf("Turniere");
    // The last step presses Return in the name field instead of clicking OK.
    imDialog({text("tur_bez", "Stadtmeisterschaft"), text("stgmax", "20,00"), text("wkz", "EUR"),
              text("ng", "2,50"), wahl("v_id", "TTC Zeil"), [](QDialog* d) {
                  auto* bez = d->findChild<QLineEdit*>("tur_bez");
                  bez->setFocus();
                  QTest::keyClick(bez, Qt::Key_Return);
              }});
    aktion(TurnierKontextMenu::Neu)->trigger();
    // Return must not set off the central-data button.
    EXPECT_EQ(geoeffnet, 0);
    EXPECT_TRUE(prompt.empty()) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM turniere WHERE tur_bez = 'Stadtmeisterschaft'"), 1);
    EXPECT_TRUE(knoten("Stadtmeisterschaft"));
}

namespace {

// The error messages shown: the driver's text, never the statement.
QStringList fehler(const ScriptPrompt& prompt) {
    QStringList out;
    for (const ScriptPrompt::Entry& e : prompt.log())
        if (e.kind == "error") {
            for (const char* sql : {"SELECT", "INSERT", "UPDATE", "DELETE"})
                EXPECT_FALSE(e.text.contains(sql, Qt::CaseInsensitive)) << e.text.toStdString();
            out << e.text;
        }
    return out;
}

} // namespace

TEST_F(KonfigurationTest, RefusedWriteIsShownInTheOpenDialogAndWritesNothing) {
    vorbereiten(
        [](Db& db) { db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')"); });
    oeffnen();
    klickAuf("Stadtmeisterschaft");
    KonfigurationTab* tab = w->konfiguration();

    // The database turns read-only while the dialog is open.
    imDialog({text("kr_bez", "Bezirk"), wahl("stufe", "2"),
              [this](QDialog*) { w->db().exec("PRAGMA query_only = ON"); }, ok,
              [](QDialog* d) { EXPECT_TRUE(d->isVisible()) << "the input stays for another try"; },
              abbrechen});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumNeu"), Qt::LeftButton);
    const QStringList texte = fehler(prompt);
    // Exactly one error is expected for the refused write.
    ASSERT_EQ(texte.size(), 1) << prompt.texts().join('|').toStdString();
    EXPECT_TRUE(texte[0].contains("readonly")) << texte[0].toStdString();
    EXPECT_TRUE(zeilen(tab->kriterienListe()).isEmpty());

    // Writable again: the same command goes through.
    w->db().exec("PRAGMA query_only = OFF");
    imDialog({text("kr_bez", "Bezirk"), wahl("stufe", "2"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumNeu"), Qt::LeftButton);
    EXPECT_EQ(zeilen(tab->kriterienListe()), QStringList{"Bezirk|2"});
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM kriterium"), 1);
    // The successful retry adds no error; the count is still the earlier one.
    EXPECT_EQ(fehler(prompt).size(), 1);
}

TEST_F(KonfigurationTest, FailingTreeReadKeepsTheTreeAndTheWindowGoesOn) {
    vorbereiten([](Db& db) { fillTurnierFixture(db, "13.12.2026"); });
    oeffnen();
    const QStringList vorher = baumTexte(w->tree());
    ASSERT_TRUE(vorher.join('|').contains("RG Vorrunde"));
    menuAuf("Stadtmeisterschaft");
    const std::vector<Schritt> umbenennen = {text("tur_bez", "Kreismeisterschaft"), text("stgmax", "10,00"),
                                             text("wkz", "EUR"), text("ng", "0,00"), ok};

    // The rename is stored; reading the tree afterwards fails.
    w->db().exec("ALTER TABLE al_conf RENAME TO al_conf_weg");
    imDialog(umbenennen);
    aktion(TurnierKontextMenu::Aendern)->trigger();
    const QStringList texte = fehler(prompt);
    ASSERT_EQ(texte.size(), 1) << prompt.texts().join('|').toStdString();
    EXPECT_TRUE(texte[0].contains("no such table: al_conf")) << texte[0].toStdString();
    // The failed read leaves the tree as it was, with the old tournament name still shown.
    EXPECT_EQ(baumTexte(w->tree()), vorher);

    // With the table back the next command shows the tree as stored.
    w->db().exec("ALTER TABLE al_conf_weg RENAME TO al_conf");
    // The tree still shows the old name, so the node is found by it.
    klickAuf("Stadtmeisterschaft");
    EXPECT_EQ(w->aktturnier(), 1);
    EXPECT_EQ(w->headerValue("Teilnehmer:"), "4");
    imDialog(umbenennen);
    aktion(TurnierKontextMenu::Aendern)->trigger();
    EXPECT_TRUE(knoten("Kreismeisterschaft"));
    EXPECT_FALSE(knoten("Stadtmeisterschaft"));
    EXPECT_EQ(fehler(prompt).size(), 1);
}

TEST_F(KonfigurationTest, CommandsOfTheCriteriaListWorkOnTheCurrentRow) {
    vorbereiten([](Db& db) {
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
        db.exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
    });
    oeffnen();
    klickAuf("Stadtmeisterschaft");
    KonfigurationTab* tab = w->konfiguration();
    QTableView* liste = tab->kriterienListe();
    // The first criterion is current right after the tournament opens.
    EXPECT_EQ(liste->currentIndex().row(), 0);

    // The new criterion becomes the current row, so "Ändern" takes it.
    imDialog({text("kr_bez", "Kreis"), wahl("stufe", "3"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumNeu"), Qt::LeftButton);
    ASSERT_EQ(zeilen(liste), QStringList({"Bezirk|1", "Kreis|3"}));
    EXPECT_EQ(liste->currentIndex().row(), 1);
    imDialog({[](QDialog* d) { EXPECT_EQ(d->findChild<QLineEdit*>("kr_bez")->text(), "Kreis"); },
              text("kr_bez", "Kreis Nord"), ok});
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumAendern"), Qt::LeftButton);
    EXPECT_EQ(zeilen(liste), QStringList({"Bezirk|1", "Kreis Nord|3"}));

    // A click on the first row: the delete asks for that one.
    liste->setCurrentIndex(liste->model()->index(0, 1));
    prompt.answer(Prompt::Answer::Ok);
    QTest::mouseClick(tab->findChild<QPushButton*>("kriteriumLoeschen"), Qt::LeftButton);
    EXPECT_EQ(prompt.lastText(), "Soll Kriterium Bezirk wirklich gelöscht werden ?");
    EXPECT_EQ(zeilen(liste), QStringList{"Kreis Nord|3"});
    // After the delete, the remaining row is the current one.
    EXPECT_EQ(liste->currentIndex().row(), 0);
}

// F2 or Enter opens the change window of the current row or node, Del runs its delete with
// the question: in the criteria list, the class tree and the tournament tree.
TEST_F(KonfigurationTest, KeysOfListsAndTreesRunTheirCommands) {
    vorbereiten([](Db& db) {
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
        db.exec("INSERT INTO turniere (t_id, tur_bez) VALUES (2, 'Leeres Turnier')");
        db.exec("INSERT INTO kriterium (kr_id, t_id, kr_bez, stufe) VALUES (1, 1, 'Bezirk', 1)");
        db.exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')");
        db.exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1)");
    });
    oeffnen();
    klickAuf("Stadtmeisterschaft");
    KonfigurationTab* tab = w->konfiguration();
    // Keys reach a list only in the active window, and a closed dialog leaves none active.
    auto bereit = [this](QWidget* ziel) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ziel->setFocus();
    };

    QTableView* liste = tab->kriterienListe();
    // F2 and Return both open the change window of the current criterion.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_Return}) {
        bereit(liste);
        imDialog({titel("Neu/Ändern Kriterium Gebiet"), abbrechen});
        QTest::keyClick(liste, k);
    }
    bereit(liste);
    // Cancel answers the delete question, so nothing is removed; the counts at the end check this.
    prompt.answer(Prompt::Answer::Cancel);
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_EQ(prompt.lastText(), "Soll Kriterium Bezirk wirklich gelöscht werden ?");

    QTreeWidget* klassen = tab->klassenBaum();
    const auto hits = klassen->findItems("Herren A", Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_EQ(hits.size(), 1);
    klassen->setCurrentItem(hits.first());
    bereit(klassen);
    imDialog({titel("Turnierkonkurrenz Neu/Ändern"), abbrechen});
    QTest::keyClick(klassen, Qt::Key_F2);
    bereit(klassen);
    prompt.answer(Prompt::Answer::Cancel);
    QTest::keyClick(klassen, Qt::Key_Delete);
    EXPECT_EQ(prompt.lastText(), "Soll Turnierkonkurrenz Herren A wirklich gelöscht werden ?");

    // A tournament without content, so Del offers the simple delete from the tree.
    klickAuf("Leeres Turnier");
    bereit(w->tree());
    imDialog({titel("Turnier Neu/Ändern"), abbrechen});
    QTest::keyClick(w->tree(), Qt::Key_F2);
    bereit(w->tree());
    prompt.answer(Prompt::Answer::Cancel);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    EXPECT_EQ(prompt.lastText(), "Soll Turnier Leeres Turnier wirklich gelöscht werden ?");
    // Every delete here was answered Cancel, so all rows are still there.
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM kriterium"), 1);
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM konkurrenz"), 1);
    EXPECT_EQ(w->db().count("SELECT COUNT(*) FROM turniere"), 2);
}
