/*
 * Drives the umpire window of tournament 1 against an SQLite test database, as a user would. The
 * fixture seeds halls, layouts, tables, competitions and addresses, opens the window and reads its
 * model, its selection and the messages that `prompt` has collected. Dialog steps go to `imDialog`
 * before the click that opens the dialog, and they run in the order given. The tests then check
 * the grid rows, their colours and the rows written to `am_sr` and `sb_optionen`.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/ui/TFormSchiedsrichter.h"
#include "db/Db.h"
#include "support/DialogSchritte.h"
#include "support/ScriptPrompt.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Collects the item texts in row order, so that an empty list gives an empty QStringList.
QStringList texte(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// "list enabled/button enabled" of the table and the competition group.
Schritt freigabe(const QString& erwartet) {
    // Each of the four widgets gives "an" when it is enabled and "aus" when not. For example,
    // "an/an aus/aus" means the table list and its button are usable and the competition group is
    // not.
    return [=](QDialog* d) {
        auto an = [d](const char* n) { return d->findChild<QWidget*>(n)->isEnabled() ? "an" : "aus"; };
        EXPECT_EQ(
            QString("%1/%2 %3/%4")
                .arg(an("tische"), an("tischeBearbeiten"), an("konkurrenzen"), an("konkurrenzenBearbeiten")),
            erwartet);
    };
}

// Compares the whole list, order included; the widget name is added to the failure output.
Schritt listenInhalt(const char* name, const QStringList& erwartet) {
    return [=](QDialog* d) { EXPECT_EQ(texte(d->findChild<QListWidget*>(name)), erwartet) << name; };
}

// Opens the picker behind `knopf` and runs `schritte` on it.
Schritt picker(const char* knopf, std::vector<Schritt> schritte) {
    // The picker's steps are registered before the click, because the click is what opens the
    // picker.
    return [=](QDialog* d) {
        imDialog(schritte);
        klick(knopf)(d);
    };
}

// Tournament 1 uses layout 10 (hall "Zentrum", tables 101 nr 2, 102 nr 1) and layout 11 (hall
// "Aula", table 111 nr 1); competitions 1 "Herren", 2 "Damen". Addresses 1 Meier Eva,
// 2 Kasse Karl, 3 Zorn Ute.
class SchiedsrichterFensterTest : public ::testing::Test {
  protected:
    // The prompt must watch the database before the window is opened, so that every message the
    // window raises is recorded.
    void SetUp() override {
        prompt.watch(db());
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        zentral::anschrift(db(), 3, "Zorn", "Ute", "Bonn");
        db().exec("INSERT INTO zd_halle (ha_id, ha_lokal1) VALUES (1, 'Zentrum'), (2, 'Aula')");
        db().exec("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y) VALUES "
                  "(10, 1, 'Halle A', 5, 5), (11, 2, 'Bühne', 5, 5)");
        db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y) VALUES "
                  "(101, 10, 2, 0, 0), (102, 10, 1, 1, 0), (111, 11, 1, 0, 0)");
        db().exec("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 10), (2, 1, 11)");
        db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Offen')");
        db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren', 1), "
                  "(2, 1, 'Damen', 1)");
    }
    // Adds an umpire with both options on "all" (`srti` and `srkn` 0). Status 1 shows as "aktiv"
    // and 0 as "deaktiv", as the tests below show.
    void schiedsrichter(int sr_id, int n_id, int status) {
        db().exec("INSERT INTO am_sr (sr_id, t_id, n_id, srti, srkn, status, erg_id) VALUES (:s, 1, :n, 0, "
                  "0, :st, 0)",
                  {{":s", sr_id}, {":n", n_id}, {":st", status}});
    }
    void oeffnen() {
        w = std::make_unique<TFormSchiedsrichter>(db(), prompt, 1);
        w->show();
    }
    QPushButton* knopf(const char* name) { return w->findChild<QPushButton*>(name); }
    // Fails at once if the button is missing or disabled, so that a click on a disabled button is
    // never taken for a no-op.
    void klicken(const char* name) {
        QPushButton* k = knopf(name);
        ASSERT_TRUE(k) << name;
        ASSERT_TRUE(k->isEnabled()) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // Gives one "column 0:column 4" entry per grid row, for example "Zorn:deaktiv".
    QStringList status() {
        QStringList r;
        for (int i = 0; i < w->modell()->rowCount(); ++i)
            r << w->modell()->text(i, 0) + ":" + w->modell()->text(i, 4);
        return r;
    }
    // Selects whole rows without changing the current index; `clearSelection` first, so the call
    // replaces the selection rather than adding to it.
    void markieren(std::initializer_list<int> zeilen) {
        w->liste()->clearSelection();
        for (int z : zeilen)
            w->liste()->selectionModel()->select(w->liste()->model()->index(z, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Returns only the messages raised since the last call and moves the mark past them. A second
    // call straight after therefore gives an empty list.
    QStringList neue() {
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    Db& db() { return m_db.db(); }

    TestDatabase m_db{TestDatabase::Backend::Sqlite};
    ScriptPrompt prompt;
    std::unique_ptr<TFormSchiedsrichter> w;
    qsizetype m_gesehen = 0;
};

} // namespace

// A new umpire: presets, the enabled rules of both groups, both pickers (">>" moves all in
// each), and "Alle" keeping the entries, which are written all the same.
TEST_F(SchiedsrichterFensterTest, NewUmpireThroughDialogAndPickers) {
    // With no umpires stored, only "neu" can be used; every command that needs a current row
    // starts disabled.
    oeffnen();
    EXPECT_EQ(w->windowTitle(), "Schiedsrichter");
    for (const char* k : {"aendern", "loeschen", "aktivieren", "deaktivieren"})
        EXPECT_FALSE(knopf(k)->isEnabled()) << k;
    EXPECT_TRUE(knopf("neu")->isEnabled());

    auto gewaehlt = [](const char* name) {
        return [=](QDialog* d) { EXPECT_TRUE(d->findChild<QRadioButton*>(name)->isChecked()) << name; };
    };
    // The first `ok` comes before any address is picked, so it only raises the required-field
    // message and the dialog stays open for the later steps.
    imDialog(
        {titel("Neu/Ändern Schiedsrichter"),
         gewaehlt("srtiAlle"),
         gewaehlt("srknAlle"),
         gewaehlt("aktiv"),
         freigabe("aus/aus aus/aus"),
         ok,
         wahl("n_id", "Zorn, Ute - Hauptstraße 1, 50667 Bonn"),
         klick("srtiBestimmte"),
         freigabe("an/an aus/aus"),
         picker(
             "tischeBearbeiten",
             {titel("Optionen  - Tische "),
              listenInhalt("quelle", {"1 - Aula - Bühne", "1 - Zentrum - Halle A", "2 - Zentrum - Halle A"}),
              listenInhalt("ziel", {}), klick("alleHin"), listenInhalt("quelle", {}),
              [](QDialog* d) { d->findChild<QListWidget*>("ziel")->setCurrentRow(1); }, klick("zurueck"),
              listenInhalt("ziel", {"2 - Zentrum - Halle A", "1 - Aula - Bühne"}), ok}),
         listenInhalt("tische", {"2 - Zentrum - Halle A", "1 - Aula - Bühne"}),
         klick("srknBestimmte"),
         freigabe("an/an an/an"),
         picker("konkurrenzenBearbeiten",
                {titel("Optionen Schiedsrichter Konkurrenzen"), listenInhalt("quelle", {"Damen", "Herren"}),
                 klick("alleHin"), listenInhalt("ziel", {"Herren", "Damen"}), klick("alleZurueck"),
                 listenInhalt("ziel", {}), klick("alleHin"), ok}),
         listenInhalt("konkurrenzen", {"Herren", "Damen"}),
         klick("srtiAlle"),
         freigabe("aus/aus an/an"),
         listenInhalt("tische", {"2 - Zentrum - Halle A", "1 - Aula - Bühne"}),
         klick("deaktiv"),
         ok});
    // The queued steps run while the dialog opened by this click is shown.
    klicken("neu");
    EXPECT_EQ(neue(), QStringList{"Es ist eine Eingabe im Feld Schiedsrichter erforderlich."});
    // The single row is the new umpire, shown with the status chosen last in the dialog.
    EXPECT_EQ(status(), QStringList{"Zorn:deaktiv"});
    EXPECT_EQ(w->modell()->text(0, 2), "Alle");
    EXPECT_EQ(w->modell()->text(0, 3), "Bestimmte");
    EXPECT_EQ(
        db().count("SELECT COUNT(*) FROM am_sr WHERE n_id = 3 AND srti = 0 AND srkn = 1 AND status = 0"), 1);
    // Row 1 of the target list ("1 - Zentrum - Halle A", table 102) was moved back, which leaves
    // tables 101 and 111. The sum is 212, and it is stored even though "Alle" is selected for
    // tables.
    EXPECT_EQ(db().count("SELECT SUM(ts_id) FROM sb_optionen WHERE opttyp = 2"), 101 + 111);
    // Both competitions stay selected: 1 + 2 = 3.
    EXPECT_EQ(db().count("SELECT SUM(kn_id) FROM sb_optionen WHERE opttyp = 3"), 3);

    // Changing: the dialog shows what was stored; the same address twice is refused.
    schiedsrichter(7, 1, 1);
    // Makes umpire 7 the current row, so that "aendern" edits it and not Zorn.
    w->lesen(7);
    imDialog({gewaehlt("srtiAlle"), gewaehlt("srknAlle"), gewaehlt("aktiv"), listenInhalt("tische", {}),
              wahl("n_id", "Zorn, Ute - Hauptstraße 1, 50667 Bonn"), ok, abbrechen});
    klicken("aendern");
    // Address 3 already has an umpire in this tournament, so `ok` is refused and `abbrechen` then
    // closes the dialog.
    EXPECT_EQ(neue(), QStringList{"Schiedsrichter Ute Zorn ist bei diesem Turnier bereits vorhanden!"});
    // The refused change left umpire 7 on address 1.
    EXPECT_EQ(db().count("SELECT n_id FROM am_sr WHERE sr_id = 7"), 1);
}

// Colours by status, and activating or deactivating several selected umpires at once, or the
// current one when none is selected.
TEST_F(SchiedsrichterFensterTest, ColoursAndMultiSelectionStatus) {
    // Rows appear in insertion order: status 1 is green, status 0 is red.
    schiedsrichter(1, 1, 1);
    schiedsrichter(2, 2, 0);
    schiedsrichter(3, 3, 1);
    oeffnen();
    EXPECT_EQ(w->liste()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(status(), (QStringList{"Meier:aktiv", "Kasse:deaktiv", "Zorn:aktiv"}));
    for (const auto& [zeile, farbe] :
         {std::pair{0, Qt::green}, std::pair{1, Qt::red}, std::pair{2, Qt::green}})
        EXPECT_EQ(w->modell()->index(zeile, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(farbe))
            << zeile;

    // Selected rows show their colour as background.
    markieren({0, 1});
    // Grabs the rendered viewport, so the check covers what the delegate paints and not only the
    // model's role data.
    const QImage bild = w->liste()->viewport()->grab().toImage();
    for (const auto& [zeile, farbe] : {std::pair{0, Qt::green}, std::pair{1, Qt::red}}) {
        const QRect r = w->liste()->visualRect(w->liste()->model()->index(zeile, 4));
        // The sample is taken two pixels inside the right edge of column 4, at the row's vertical
        // centre.
        EXPECT_EQ(bild.pixelColor(r.right() - 2, r.center().y()), QColor(farbe)) << zeile;
    }
    const QRect frei = w->liste()->visualRect(w->liste()->model()->index(2, 4));
    // Row 2 is green but not selected, so its sampled background must not be green.
    EXPECT_NE(bild.pixelColor(frei.right() - 2, frei.center().y()), QColor(Qt::green));

    // Acts on both selected rows: Meier becomes deaktiv and Kasse stays deaktiv.
    klicken("deaktivieren");
    EXPECT_EQ(status(), (QStringList{"Meier:deaktiv", "Kasse:deaktiv", "Zorn:aktiv"}));
    markieren({0, 1, 2});
    klicken("aktivieren");
    EXPECT_EQ(status(), (QStringList{"Meier:aktiv", "Kasse:aktiv", "Zorn:aktiv"}));
    // No selection: the current row.
    w->liste()->clearSelection();
    // `NoUpdate` moves the current index to Kasse without selecting it, so the command falls back
    // to the current row.
    w->liste()->selectionModel()->setCurrentIndex(w->liste()->model()->index(1, 0),
                                                  QItemSelectionModel::NoUpdate);
    klicken("deaktivieren");
    EXPECT_EQ(status(), (QStringList{"Meier:aktiv", "Kasse:deaktiv", "Zorn:aktiv"}));
    // Changing the status raises no messages at all.
    EXPECT_EQ(neue(), QStringList{});
}

// Deleting: refused while a match names the umpire, otherwise asked, with his options gone.
TEST_F(SchiedsrichterFensterTest, DeleteIsRefusedForAnUmpireOfAMatch) {
    schiedsrichter(1, 1, 1);
    schiedsrichter(2, 2, 1);
    // Umpire 2 owns one option row, which must go with him when he is deleted.
    db().exec("INSERT INTO sb_optionen (sr_id, opttyp, ts_id, kn_id, al_id) VALUES (2, 2, 101, 0, 0)");
    // A result names umpire 1, so he is the one whose deletion is refused.
    db().exec("INSERT INTO sb_ergebnisse (erg_id, sr_id, sr_typ, status) VALUES (1, 1, 1, 4)");
    oeffnen();
    klicken("loeschen");
    EXPECT_EQ(neue(), QStringList{"Schiedsrichter kann nicht gelöscht werden, da bei Spiel eingesetzt!"});
    // Makes Kasse current; the Delete key below acts on him.
    w->lesen(2);
    // Keys reach the list only in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->liste()->setFocus();
    // Queues the answer to the confirmation question that follows.
    prompt.answer(Prompt::Answer::Ok);
    QTest::keyClick(w->liste(), Qt::Key_Delete);
    EXPECT_EQ(neue(), QStringList{"Soll Schiedsrichter Karl Kasse wirklich gelöscht werden ?"});
    EXPECT_EQ(status(), QStringList{"Meier:aktiv"});
    // The option row of umpire 2 was deleted together with the umpire.
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_optionen"), 0);
}
