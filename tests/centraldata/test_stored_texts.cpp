/*
 * Checks, on every backend, how the writers for regions, clubs, players and addresses store text.
 * Each text is stored without its outer blanks and is cut to its column width. The duplicate
 * checks compare these stored values. Each case saves one record and reads its stored columns back
 * as one "|"-joined string. It then saves a second record that differs from the first only in
 * blanks, or renames another record onto it. That second save must be refused with the given
 * message.
 */
#include "centraldata/Anschriften.h"
#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"
#include "support/TestSupport.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class StoredTextsTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // The region rows and the two clubs give the new records fixed keys: the region cases
        // expect g_id 6 and 7, and the club case expects v_id 3.
        zentral::regionen(db());
        zentral::verein(db(), 1, "100", "TTC Bonn", 4);
        zentral::verein(db(), 2, "200", "SV Aachen", 3);
    }
};
RALIVO_BACKENDS(StoredTextsTest);

} // namespace

// Every text is stored without leading and trailing blanks (and cut to its width), and the
// duplicate check compares what is stored: the same name with other blanks is a duplicate.
TEST_P(StoredTextsTest, TextsAreStoredTrimmedAndDuplicatesCompareTheStoredText) {
    // 85 'L's with a blank on each side. The expected long club name is 80 'L's, so the text is
    // trimmed first and then cut to 80.
    const QString lang = " " + QString(85, 'L') + " ";
    struct Fall {
        const char* was;
        std::function<bool()> speichern;
        const char* gespeichert; // the stored columns joined by "|"
        QString erwartet;
        // A second save that must fail because, once trimmed, it matches the first.
        std::function<bool()> nochmal;
        // The exact refusal text the prompt must show last.
        QString dublette;
    };
    const Fall faelle[] = {
        {"region", [this] { return Gebiete(db(), prompt).neu(0, "  Kreis Düren ", " DN  ").has_value(); },
         "SELECT gebiet || '|' || abkz FROM gebiet WHERE g_id = 6", "Kreis Düren|DN",
         [this] { return Gebiete(db(), prompt).neu(2, "Kreis Düren\t", "KD").has_value(); },
         "Das gleiche Gebiet existiert schon."},
        {"region cut to 40",
         [this] { return Gebiete(db(), prompt).neu(0, " " + QString(39, 'r') + " x", "R").has_value(); },
         "SELECT gebiet FROM gebiet WHERE g_id = 7", QString(39, 'r'),
         [this] { return Gebiete(db(), prompt).aendern(5, QString(39, 'r') + "  ", "AL"); },
         "Das gleiche Gebiet existiert schon."},
        {"club",
         [this, &lang] {
             // The club number, short name and long name all carry outer blanks. The club goes
             // into region 4, the same region as TTC Bonn.
             return Vereine(db(), prompt).neu({" 4711 ", " TTC Musterstadt ", lang, 4, 0, 0}).has_value();
         },
         "SELECT vnr || '|' || verein || '|' || verein_lg FROM verein WHERE v_id = 3",
         "4711|TTC Musterstadt|" + QString(80, 'L'),
         // Renamed and moved onto it, with other blanks.
         [this] {
             // Club 2 is renamed into region 4 with trailing blanks. Trimmed, the name equals the
             // one saved just before, so the rename is refused.
             return Vereine(db(), prompt).aendern(2, {"200", "TTC Musterstadt  ", "x", 4, 0, 0}).has_value();
         },
         "Es existiert schon ein Verein TTC Musterstadt!"},
        {"player",
         [this] {
             // The expected row shows names stored with a capital first letter, and the blank-only
             // fourth field stored as a single blank.
             SpielerDaten d{" müller ", " hans ", "01.02.1990", "  ", " NU 1 ", " 1500 ", " A ", 0};
             return Spieler(db(), prompt).neu(1, d).has_value();
         },
         "SELECT name || '|' || vorname || '|' || gebdatum || '|' || spielnr || '|' || cl_intnr || '|' || "
         "qttr || '|' || turlz FROM spieler WHERE v_id = 1",
         "Müller|Hans|01.02.1990| |NU 1|1500|A",
         [this] {
             // The same player in club 1 whose name and first name differ only in blanks. The
             // other fields are empty and still do not prevent the duplicate.
             SpielerDaten d{"Müller  ", "  Hans", "01.02.1990", "", "", "", "", 0};
             return Spieler(db(), prompt).neu(1, d).has_value();
         },
         "Es existiert schon ein Spieler Müller, Hans"},
        {"address",
         [this] {
             // The twelfth value is 19 characters long inside its blanks and is stored as its
             // first 15.
             return Anschriften(db(), prompt)
                 .neu({" Meier ", " Eva ", " Hauptstraße 1 ", " 53111 ", " Bonn ", "", "", "", "", " e@x.de ",
                       "", " WELADED1BON12345678 ", " DE12 3456 ", " Sparkasse "})
                 .has_value();
         },
         "SELECT name || '|' || vorname || '|' || strasse || '|' || plz || '|' || ort || '|' || email || '|' "
         "|| blz || '|' || konto || '|' || bank FROM name",
         "Meier|Eva|Hauptstraße 1|53111|Bonn|e@x.de|WELADED1BON1234|DE12 3456|Sparkasse",
         [this] {
             // The same person with blanks moved around and with every later field empty is still
             // refused as a duplicate.
             return Anschriften(db(), prompt)
                 .neu(
                     {"Meier", "Eva ", "Hauptstraße 1", "53111 ", "Bonn", "", "", "", "", "", "", "", "", ""})
                 .has_value();
         },
         "Es existiert schon eine Anschrift für Meier, Eva"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // ASSERT ends the loop at the first save that fails and prints the prompt's last message
        // to show why.
        ASSERT_TRUE(f.speichern()) << prompt.lastText().toStdString();
        EXPECT_EQ(db().scalar(QString::fromUtf8(f.gespeichert)).toString(), f.erwartet);
        EXPECT_FALSE(f.nochmal());
        // The refused save must leave exactly this message as the prompt's last text.
        EXPECT_EQ(prompt.lastText(), f.dublette);
    }
}
