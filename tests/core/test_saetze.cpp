/*
 * Covers the set score notation in Utils. A set is stored as the loser's points, with a minus when
 * the first side lost, so "-0" (0:11) differs from "0" (11:0). satznorm turns typed long or
 * compact forms into that form, or refuses scores no set can end with. satz, satzerg and
 * istKompakt read stored values back. satzausgabe, satzbaelle, satzUmkehren and kurzeSatzliste
 * work on a match's seven set fields.
 */
#include "core/Saetze.h"

#include <gtest/gtest.h>

using namespace ralivo;
using Utils::SiebenSaetze;

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TEST(SetNotation, TypedSetsAreNormalisedOrRefused) {
    struct Fall {
        const char* eingabe;
        const char* gespeichert; // nullptr: refused
    };
    const Fall faelle[] = {
        // long and compact forms of the same set
        {"11:8", "8"},
        {"8", "8"},
        {"7:11", "-7"},
        {"-7", "-7"},
        {"0:11", "-0"},
        {"-0", "-0"},
        {"11:0", "0"},
        {"0", "0"},
        {"  11:9 ", "9"},
        {"007", "7"},
        {"-00", "-0"},
        // deuce
        {"12:10", "10"},
        {"10:12", "-10"},
        {"13:11", "11"},
        {"100:98", "98"},
        {"98:100", "-98"},
        {"98", "98"},
        {"-98", "-98"},
        // empty fields stay empty
        {"", ""},
        {"   ", ""},
        // scores no set can end with
        {"5:3", nullptr},
        {"11:10", nullptr},
        {"5:5", nullptr},
        {"12:9", nullptr},
        {"14:10", nullptr},
        {"11:11", nullptr},
        {"10:10", nullptr},
        {"101:99", nullptr},
        {"99", nullptr},
        {"-99", nullptr},
        {"abc", nullptr},
        {"11 : 8", nullptr},
        {"11:8:3", nullptr},
        {"11;8", nullptr},
        {"+8", nullptr},
        {"--8", nullptr},
        {"-", nullptr},
        {":", nullptr},
        {"11:", nullptr},
        {"8.0", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        const auto norm = Utils::satznorm(q(f.eingabe));
        if (f.gespeichert == nullptr) {
            EXPECT_FALSE(norm.has_value()) << norm->toStdString();
            EXPECT_FALSE(Utils::satzAngenommen(q(f.eingabe)));
        } else {
            ASSERT_TRUE(norm.has_value());
            EXPECT_EQ(*norm, q(f.gespeichert));
            // satzAngenommen is true only for an accepted non-empty set. An empty field normalises
            // to "" but does not count as a set.
            EXPECT_EQ(Utils::satzAngenommen(q(f.eingabe)), !norm->isEmpty());
        }
    }
}

TEST(SetNotation, StoredValuesAreShownAndCounted) {
    struct Fall {
        const char* gespeichert;
        const char* anzeige;
        int p1;
        int p2;
    };
    const Fall faelle[] = {
        {"8", "11:8", 11, 8},
        {"-7", "7:11", 7, 11},
        {"0", "11:0", 11, 0},
        {"-0", "0:11", 0, 11},
        {"9", "11:9", 11, 9},
        {"10", "12:10", 12, 10},
        {"-10", "10:12", 10, 12},
        {"98", "100:98", 100, 98},
        {" 3 ", "11:3", 11, 3},
        {"", "", 0, 0},
        {"  ", "", 0, 0},
        // older data: shown as stored, no points
        {"99", "99", 0, 0},
        {"-99", "-99", 0, 0},
        {"abc", "abc", 0, 0},
        {"11:8", "11:8", 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        EXPECT_EQ(Utils::satz(q(f.gespeichert)), q(f.anzeige));
        EXPECT_EQ(Utils::satzerg(q(f.gespeichert)), std::make_pair(f.p1, f.p2));
        // istKompakt holds exactly when the value yields points, which "-0" does with 0:11.
        EXPECT_EQ(Utils::istKompakt(q(f.gespeichert)), f.p1 + f.p2 > 0);
    }
}

TEST(SetNotation, RefusedLongFormsDoNotBecomeOtherScores) {
    // "5:3" was once stored as "3"; such a stored value still shows 11:3.
    EXPECT_FALSE(Utils::satznorm(q("5:3")).has_value());
    EXPECT_EQ(Utils::satz(q("3")), q("11:3"));
    // "11:10" must not become 12:10, nor an unreadable field 101:99.
    EXPECT_FALSE(Utils::satznorm(q("11:10")).has_value());
    EXPECT_EQ(Utils::satzerg(q("99")), std::make_pair(0, 0));
}

TEST(SetNotation, SetListAndPointsOfAMatch) {
    const SiebenSaetze saetze{q("7"), q("-9"), q("10"), q("-0"), q("3"), q(""), q("")};
    // The set count is sg + sv, so 3 + 2 takes five sets.
    EXPECT_EQ(Utils::satzausgabe(3, 2, saetze), q("[11:7;9:11;12:10;0:11;11:3]"));
    // only the first sg + sv sets
    EXPECT_EQ(Utils::satzausgabe(2, 1, saetze), q("[11:7;9:11;12:10]"));
    EXPECT_EQ(Utils::satzausgabe(0, 0, saetze), q(""));
    EXPECT_EQ(Utils::satzausgabe(3, 0, SiebenSaetze{}), q(""));
    // empty fields are skipped
    const SiebenSaetze luecke{q("7"), q(""), q("-5"), q(""), q(""), q(""), q("")};
    // Empty fields are skipped without counting toward sg + sv. With 1 + 1 the list takes 7 and
    // -5, from the first and third fields.
    EXPECT_EQ(Utils::satzausgabe(1, 1, luecke), q("[11:7;5:11]"));

    // Points are summed per side over the readable sets: 11+9+12+0+11 = 43 against 7+11+10+11+3 =
    // 42.
    EXPECT_EQ(Utils::satzbaelle(saetze), std::make_pair(11 + 9 + 12 + 0 + 11, 7 + 11 + 10 + 11 + 3));
    const SiebenSaetze alt{q("99"), q("5"), q("abc"), q(""), q(""), q(""), q("")};
    // "99" and "abc" add nothing, so only "5" counts, as 11:5.
    EXPECT_EQ(Utils::satzbaelle(alt), std::make_pair(11, 5));
}

TEST(SetNotation, InversionAndShortSetListFromBothViews) {
    struct Fall {
        const char* von;
        const char* nach;
    };
    for (const Fall& f : {Fall{"7", "-7"}, Fall{"-9", "9"}, Fall{"0", "-0"}, Fall{"-0", "0"},
                          Fall{" 12 ", "-12"}, Fall{"", ""}, Fall{" ", ""}}) {
        SCOPED_TRACE(f.von);
        // Inversion also swaps 0 and -0, trims spaces, and leaves empty fields empty.
        EXPECT_EQ(Utils::satzUmkehren(q(f.von)), q(f.nach));
    }
    const SiebenSaetze saetze{q("7"), q("-9"), q("0"), q("-0"), q("10"), q(""), q("")};
    EXPECT_EQ(Utils::kurzeSatzliste(3, 2, saetze, false), q("[7;-9;0;-0;10]"));
    // With true, each set is given from the other player's view, applying the inversion above to
    // each set.
    EXPECT_EQ(Utils::kurzeSatzliste(3, 2, saetze, true), q("[-7;9;-0;0;-10]"));
    EXPECT_EQ(Utils::kurzeSatzliste(2, 1, saetze, true), q("[-7;9;-0]"));
    // A set count of zero, or all-empty fields, gives "" with no brackets.
    EXPECT_EQ(Utils::kurzeSatzliste(0, 0, saetze, false), q(""));
    EXPECT_EQ(Utils::kurzeSatzliste(3, 0, SiebenSaetze{}, true), q(""));
}
