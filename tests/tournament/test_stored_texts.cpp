/*
 * Checks that tournament, class, competition and criterion texts are stored trimmed of surrounding
 * blanks and cut to their length limits, both when a row is created and when it is changed. Each
 * case saves once through the real component and reads the stored row back as one '|'-joined
 * string; the cases run in order and depend on each other, because a change needs the row created
 * before it and the class and competition need tournament 1 and class 1.
 */
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Kriterien.h"
#include "tournament/Turniere.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {
class TurnierTexteTest : public BackendTest {};
RALIVO_BACKENDS(TurnierTexteTest);
} // namespace

// Texts of the setup are stored without leading and trailing blanks and cut to the
// entry limits of their windows, on a new row and on a change alike.
TEST_P(TurnierTexteTest, TextsAreStoredTrimmedAndCut) {
    KonkurrenzDaten k;
    k.kn_bez = " Herren A ";
    k.kn_abkz = " HA ";
    // The fee text has blanks too, so amounts go through the same trimming.
    k.stg = " 8,00 ";
    k.typ = 1;
    k.datum = QDate(2026, 12, 13);
    k.zeit = QTime(9, 0);
    k.cl_agegroup = " U18 ";
    struct Fall {
        const char* was;
        std::function<bool()> speichern;
        const char* gespeichert;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"tournament",
         [this] {
             return Turniere(db(), prompt)
                 .neu({" Stadtmeisterschaft ", " 20,00 ", " EUR ", " 2,50 ", 0, " TT-1 "})
                 .has_value();
         },
         "SELECT tur_bez || '|' || stgmax || '|' || wkz || '|' || ng || '|' || cl_tournament FROM turniere",
         "Stadtmeisterschaft|20,00|EUR|2,50|TT-1"},
        {"tournament changed",
         [this] {
             // 85 T's after a leading blank must end up as exactly 80, and the amount " 20 " is
             // stored normalised as 20,00.
             return Turniere(db(), prompt).aendern(1, {" " + QString(85, 'T'), " 20 ", "EUR", "2,50", 0, ""});
         },
         "SELECT tur_bez || '|' || stgmax FROM turniere", QString(80, 'T') + "|20,00"},
        {"class",
         [this] {
             return Klassen(db(), prompt).neu(1, {"  Herren  ", false, 0}).has_value();
         },
         "SELECT kl_bez FROM klassen", "Herren"},
        {"competition", [this, &k] { return Konkurrenzen(db(), prompt).neu(1, k).has_value(); },
         "SELECT kn_bez || '|' || kn_abkz || '|' || stg || '|' || cl_agegroup FROM konkurrenz",
         "Herren A|HA|8,00|U18"},
        {"criterion",
         [this] {
             return Kriterien(db(), prompt).neu(1, {" Bezirk ", 1}).has_value();
         },
         "SELECT kr_bez FROM kriterium", "Bezirk"},
        {"criterion changed",
         [this] {
             // A tab counts as a blank to be trimmed, just like a space.
             return Kriterien(db(), prompt).aendern(1, {"\tKreis ", 2});
         },
         "SELECT kr_bez FROM kriterium", "Kreis"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // On failure the prompt's last text explains why the save was refused.
        ASSERT_TRUE(f.speichern()) << prompt.lastText().toStdString();
        // Every table holds a single row at this point, so the scalar query reads exactly the row
        // saved by this case.
        EXPECT_EQ(db().scalar(QString::fromUtf8(f.gespeichert)).toString(), f.erwartet);
    }
    // No case may have shown any message.
    EXPECT_TRUE(prompt.empty());
}
