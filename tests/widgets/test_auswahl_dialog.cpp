/*
 * Checks the choice dialog built from an Auswahl request. It must show the request's title, fact
 * labels, field label and entries, and start with nothing chosen. Until an entry is picked, it
 * refuses OK with a message that names the field.
 */
#include "support/ScriptPrompt.h"
#include "widgets/AuswahlDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ralivo;
using namespace ralivo::test;

namespace {

Auswahl anfrage(const QString& feld) {
    Auswahl a;
    a.titel = "Tisch ändern";
    a.angaben = {{"Klasse:", "Herren A"}, {"Spieler/Doppel:", "Adler, Vorname01"}};
    a.feld = feld;
    a.eintraege = {"3 - Halle A", "10 - Halle A"};
    return a;
}

TEST(AuswahlDialogTest, AnEmptyChoiceIsRefusedWithItsLabel) {
    // Runs with two labels to show that the refusal message quotes whichever label the request
    // carries.
    for (const QString& feld : {QString("Neuer Tisch:"), QString("Neuer SR:")}) {
        ScriptPrompt prompt;
        AuswahlDialog d(prompt, anfrage(feld));
        d.show();
        EXPECT_EQ(d.gewaehlt(), -1);
        QTest::mouseClick(d.okKnopf(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompt.texts(), QStringList{"Es ist eine Eingabe im Feld " + feld + " erforderlich."});
        // result() stays 0 because the dialog is still open after the refusal.
        EXPECT_EQ(d.result(), 0);

        // Index 1 is "10 - Halle A". Once it is chosen, OK closes the dialog as Accepted and
        // gewaehlt() reports that index.
        d.liste()->setCurrentIndex(1);
        QTest::mouseClick(d.okKnopf(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.gewaehlt(), 1);
    }
}

TEST(AuswahlDialogTest, ShowsTheFactsAndTheEntries) {
    ScriptPrompt prompt;
    AuswahlDialog d(prompt, anfrage("Neuer Tisch:"));
    EXPECT_EQ(d.windowTitle(), "Tisch ändern");
    QStringList texte;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texte << l->text();
    for (const char* t : {"Klasse:", "Herren A", "Spieler/Doppel:", "Adler, Vorname01", "Neuer Tisch:"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
    ASSERT_EQ(d.liste()->count(), 2);
    EXPECT_EQ(d.liste()->itemText(1), "10 - Halle A");
}

} // namespace
