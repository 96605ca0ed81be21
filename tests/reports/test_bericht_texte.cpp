/*
 * Table-driven checks of BerichtTexte's text builders for participant names, pairs, competition
 * titles, round names and timestamps.
 */
#include "reports/BerichtTexte.h"

#include <gtest/gtest.h>

using namespace ralivo;

TEST(BerichtTexte, ParticipantTexts) {
    EXPECT_EQ(BerichtTexte::einzel("Meier", "Hans"), "Meier, Hans");
    EXPECT_EQ(BerichtTexte::kurz("Meier", "Hans"), "Meier, H.");
    EXPECT_EQ(BerichtTexte::doppel("Meier", "Hans", "Kurz", "Erika"), "Meier, H. - Kurz, E.");
    // The leading space of " anna" is dropped before taking the initial, and the initial keeps its
    // lower case.
    EXPECT_EQ(BerichtTexte::doppel("Öz", "Ümit", "Berg", " anna"), "Öz, Ü. - Berg, a.");
    const struct {
        const char* a;
        const char* b;
        const char* trenner;
        const char* text;
    } paare[] = {
        {"12", "13", "/", "12/13"},
        {"TTC Zeil", "TTC Zeil", "-", "TTC Zeil"},
        {"TTC Zeil", "TSV Bamberg", "-", "TTC Zeil-TSV Bamberg"},
        {"UFR", "OFR", ":", "UFR:OFR"},
        {"", "", ":", ""},
    };
    // Equal parts appear once, different ones are joined by the separator, and two empty parts
    // give an empty text.
    for (const auto& p : paare)
        EXPECT_EQ(BerichtTexte::paar(p.a, p.b, p.trenner), p.text) << p.text;
}

TEST(BerichtTexte, CompetitionAndRoundTexts) {
    const struct {
        int sy_typ;
        const char* al_bez;
        const char* text;
    } faelle[] = {
        {1, "", "Herren A [RG]"},
        {2, "Endrunde", "Herren A [KO] - Endrunde"},
        {3, "  ", "Herren A [CH]"},
        {0, "", "Herren A"},
    };
    // Types 1, 2 and 3 add [RG], [KO] and [CH], type 0 adds nothing; a round name is appended
    // after " - " only when it is not blank.
    for (const auto& f : faelle)
        EXPECT_EQ(BerichtTexte::konkurrenz("Herren A", f.sy_typ, f.al_bez), f.text) << f.text;

    // For type 1 the stored name is used; for type 3 it is ignored and digits 5 and 6 of the match
    // id become the number, so 300112001 gives "12.Runde".
    EXPECT_EQ(BerichtTexte::runde(1, "3. Runde", 100103002), "3. Runde");
    EXPECT_EQ(BerichtTexte::runde(3, "egal", 300101002), "01.Runde");
    EXPECT_EQ(BerichtTexte::runde(3, "", 300112001), "12.Runde");
    // The seconds are cut off, not rounded: 09:05:59 prints as 09:05.
    EXPECT_EQ(BerichtTexte::zeit(QDateTime(QDate(2026, 12, 4), QTime(9, 5, 59))), "04.12.2026 09:05");
}
