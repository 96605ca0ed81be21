/*
 * Tests the slip printer dialog. Its list shows "Standarddrucker" first, then the given printers.
 * Accepting with a printer selected writes that name through SrDruckerDatei, and reopening the
 * dialog preselects it. Accepting with no selection is refused with a message. Accepting the first
 * row deletes the file.
 */
#include "reports/SrZettelDrucker.h"
#include "reports/ui/SrDruckerDialog.h"
#include "support/ScriptPrompt.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ralivo;
using namespace ralivo::test;

TEST(SrDruckerDialog, PrinterWritesTheFileDefaultDeletesItAnEntryIsRequired) {
    QTemporaryDir dir;
    // Both paths point at the same folder, so the printer file lies directly in dir.
    const AppPaths pfade = AppPaths::at(dir.path() + "/", dir.path() + "/");
    const QStringList drucker{"Halle links", "Büro"};
    ScriptPrompt prompt;
    {
        SrDruckerDialog d(prompt, pfade, drucker);
        EXPECT_EQ(d.windowTitle(), "Drucker - SR-Zettel");
        auto* liste = d.findChild<QListWidget*>("drucker");
        ASSERT_EQ(liste->count(), 3);
        EXPECT_EQ(liste->item(0)->text(), "Standarddrucker");
        EXPECT_EQ(liste->currentRow(), 0);
        // Row 2 is "Büro": the default entry at row 0 shifts each printer one row down from its
        // index in the list.
        liste->setCurrentRow(2);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(SrDruckerDatei::lesen(pfade), "Büro");
    {
        SrDruckerDialog d(prompt, pfade, drucker);
        auto* liste = d.findChild<QListWidget*>("drucker");
        // A new dialog reads the file and selects the stored printer.
        EXPECT_EQ(liste->currentRow(), 2);
        liste->clearSelection();
        d.accept();
        // With no row selected the dialog stays open, and a required-field message is shown.
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(prompt.texts(), QStringList{"Es ist eine Eingabe im Feld Drucker SR-Zettel erforderlich."});
        liste->setCurrentRow(0);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(QFile::exists(SrDruckerDatei::pfad(pfade)));
}
