/*
 * Covers Geld amounts kept in whole cents. text() prints a comma and two decimals, eingabe()
 * accepts strict user input, and gespeichert() reads stored text more loosely with a single
 * rounding step. The file also checks Utils' check and display of bank account numbers.
 */
#include "core/Bankverbindung.h"
#include "core/Geld.h"

#include <gtest/gtest.h>

using namespace ralivo;

TEST(Geld, TextHasTwoDecimalsAndALeadingMinus) {
    const std::pair<qint64, const char*> faelle[] = {
        {0, "0,00"}, {1250, "12,50"}, {-500, "-5,00"}, {123450, "1234,50"}, {-7, "-0,07"}, {5, "0,05"},
    };
    for (auto [cent, text] : faelle)
        EXPECT_EQ(Geld::cent(cent).text(), QString::fromUtf8(text));
}

TEST(Geld, TenAndTwentyCentsMakeThirty) {
    const Geld zehn = *Geld::eingabe("0,10"), zwanzig = *Geld::eingabe("0,20");
    EXPECT_EQ(zehn + zwanzig, *Geld::eingabe("0,30"));
    EXPECT_EQ((zehn + zwanzig).text(), "0,30");
    // "0,3" parses to the same 30 cents, so the exact sum is not less than it.
    EXPECT_FALSE(zehn + zwanzig < *Geld::eingabe("0,3"));
}

TEST(Geld, EnteredAmounts) {
    // Input may carry spaces around it, leading zeros, and one or two decimals. A whole number
    // such as "12" means 1200 cents, and 99999,99 is the highest accepted amount.
    const std::pair<const char*, qint64> gut[] = {
        {"0", 0},          {"0,00", 0},           {"8,5", 850}, {"0008,5", 850},
        {" 12,50 ", 1250}, {"99999,99", 9999999}, {"12", 1200},
    };
    for (auto [text, cent] : gut) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Geld::eingabe(text));
        EXPECT_EQ(Geld::eingabe(text)->cents(), cent);
    }
    EXPECT_EQ(Geld::eingabe("0008,5")->text(), "8,50");
    for (const char* text :
         {"", "12,", ",5", "-1,00", "+1", "1.00", "100000", "12,505", "1 2", "zehn", "1,2x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Geld::eingabe(text));
    }
    EXPECT_EQ(Meldung::betragUngueltig("Rabatt", "1,234"),
              "Ungültiger Betrag für Rabatt: 1,234 (erlaubt 0,00 bis 99999,99 mit höchstens zwei "
              "Nachkommastellen)");
}

TEST(Geld, StoredAmountsAreReadExactlyAndRoundedOnce) {
    const std::pair<const char*, qint64> gut[] = {
        {"", 0},         {"  ", 0},          {"12,50", 1250}, {"12.5", 1250}, {"7,245", 725},
        {"7,2449", 724}, {"-7,245", -725},   {"-5", -500},    {"0,005", 1},   {"0,0049", 0},
        {" 3 ", 300},    {"1234,5", 123450}, {"0,995", 100},
    };
    for (auto [text, cent] : gut) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Geld::gespeichert(text));
        EXPECT_EQ(Geld::gespeichert(text)->cents(), cent);
    }
    for (const char* text : {"zehn", "1.234,50", "12,5x", "-", ",5", "12,", "1 000", "+3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Geld::gespeichert(text));
    }
    EXPECT_EQ(Meldung::betragGespeichertUngueltig("zehn", "Max. Startgeld des Turniers"),
              "Ungültiger Betrag 'zehn' bei Max. Startgeld des Turniers!");
}

TEST(Bankverbindung, IbanOrOldAccountNumber) {
    const std::pair<const char*, bool> faelle[] = {
        {"DE89 3704 0044 0532 0130 00", true},
        {"de89370400440532013000", true},
        {"DE89370400440532013001", false}, // check digits
        {"DE8937040044053201300", false},  // 21 characters for DE
        {"GB82 WEST 1234 5698 7654 32", true},
        {"1234567890", true},
        {"12345678901", false},
        {"", false},
        {"Kasse", false},
    };
    for (auto [konto, gueltig] : faelle) {
        SCOPED_TRACE(konto);
        EXPECT_EQ(Utils::kontoGueltig(konto), gueltig);
    }
    EXPECT_EQ(Utils::kontoAnzeige("de89370400440532013000"), "DE89 3704 0044 0532 0130 00");
    // Text that is not an IBAN is shown as given.
    EXPECT_EQ(Utils::kontoAnzeige("12 34"), "12 34");
}
