/*
 * Table-driven checks of Konkurrenz_Check. Each case gives a competition's conditions and a
 * player's sex, rating text and birth date. It expects 'OK' when everything fits. Otherwise it
 * expects the competition name followed by each failing condition, in the order sex, birth date,
 * rating, with the player's value in brackets and the allowed range in parentheses. Any date
 * warnings must appear as well.
 */
#include "support/TestSupport.h"
#include "tournament/KonkurrenzCheck.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

struct Fall {
    const char* name;
    KonkurrenzBedingung k;
    int geschlecht;
    const char* ttr;
    const char* gebdatum;
    const char* erwartet;
    const char* meldung; // "" for none
};

// Fields are name, sex, first and last birth-date bound, and lower and upper rating bound; an
// empty date or a 0 bound leaves that side open, and sex 0 sets no condition.
const KonkurrenzBedingung frei{"Offen", 0, "", "", 0, 0};
const KonkurrenzBedingung damen{"Damen", 2, "", "", 0, 0};
const KonkurrenzBedingung jugend{"Jugend", 0, "01.01.2008", "31.12.2010", 0, 0};
const KonkurrenzBedingung ttr{"B-Klasse", 0, "", "", 1000, 1500};
const KonkurrenzBedingung ab1980{"Senioren", 0, "01.01.1980", "", 0, 0};
const KonkurrenzBedingung bis1975{"Ü50", 0, "", "31.12.1975", 0, 0};
const KonkurrenzBedingung ab900{"Stark", 0, "", "", 900, 0};
const KonkurrenzBedingung alles{"Mädchen", 2, "01.01.2008", "31.12.2010", 1000, 1500};

// Both bounds are inclusive; a blank rating counts as 0 but fails only against a set window; an
// unreadable birth date fails the window and adds one warning quoting it as given.
const Fall faelle[] = {
    {"no conditions", frei, 1, "", "", "OK", ""},
    {"sex fits", damen, 2, "1200", "1.1.1990", "OK", ""},
    {"sex differs", damen, 1, "1200", "1.1.1990", " Damen Geschlecht: [männlich] - (weiblich)", ""},
    {"birth date on first bound", jugend, 1, "", "01.01.2008", "OK", ""},
    {"birth date on last bound", jugend, 1, "", "31.12.2010", "OK", ""},
    {"birth date short form", jugend, 1, "", "5.6.2009", "OK", ""},
    {"birth date before", jugend, 1, "", "31.12.2007",
     " Jugend Stichtag: [31.12.2007] - (01.01.2008-31.12.2010)", ""},
    {"birth date after", jugend, 1, "", "01.01.2011",
     " Jugend Stichtag: [01.01.2011] - (01.01.2008-31.12.2010)", ""},
    {"birth date blank", jugend, 1, "", "", " Jugend Stichtag: [] - (01.01.2008-31.12.2010)",
     "'' ist kein gültiges Datum."},
    {"birth date zero", jugend, 1, "", "00.00.0000",
     " Jugend Stichtag: [00.00.0000] - (01.01.2008-31.12.2010)", "'00.00.0000' ist kein gültiges Datum."},
    {"birth date not in the calendar", jugend, 1, "", "30.02.2009",
     " Jugend Stichtag: [30.02.2009] - (01.01.2008-31.12.2010)", "'30.02.2009' ist kein gültiges Datum."},
    {"birth date two-digit year", jugend, 1, "", "1.1.09",
     " Jugend Stichtag: [1.1.09] - (01.01.2008-31.12.2010)", "'1.1.09' ist kein gültiges Datum."},
    {"open end of birth window", ab1980, 1, "", "01.01.2020", "OK", ""},
    {"open end of birth window fails", ab1980, 1, "", "31.12.1979",
     " Senioren Stichtag: [31.12.1979] - (01.01.1980-)", ""},
    {"open start of birth window", bis1975, 1, "", "01.01.1900", "OK", ""},
    {"open start of birth window fails", bis1975, 1, "", "01.01.1976",
     " Ü50 Stichtag: [01.01.1976] - (-31.12.1975)", ""},
    {"rating on first bound", ttr, 1, "1000", "", "OK", ""},
    {"rating on last bound", ttr, 1, "1500", "", "OK", ""},
    {"rating below", ttr, 1, "999", "", " B-Klasse TTR:[999] - (1000-1500)", ""},
    {"rating above", ttr, 1, "1501", "", " B-Klasse TTR:[1501] - (1000-1500)", ""},
    {"blank rating counts as zero", ttr, 1, "", "", " B-Klasse TTR:[0] - (1000-1500)", ""},
    {"blank rating without window", frei, 1, " ", "", "OK", ""},
    {"open rating window", ab900, 1, "5000", "", "OK", ""},
    {"open rating window fails", ab900, 1, "899", "", " Stark TTR:[899] - (900-0)", ""},
    {"every condition in order", alles, 1, "", "01.01.2000",
     " Mädchen Geschlecht: [männlich] - (weiblich) Stichtag: [01.01.2000] - (01.01.2008-31.12.2010) TTR:[0] "
     "- "
     "(1000-1500)",
     ""},
};

class KonkurrenzCheckFall : public ::testing::TestWithParam<Fall> {};

} // namespace

TEST_P(KonkurrenzCheckFall, GivesTheExactText) {
    const Fall& f = GetParam();
    const CheckErgebnis e =
        Konkurrenz_Check(f.k, f.geschlecht, QString::fromUtf8(f.ttr), QString::fromUtf8(f.gebdatum));
    EXPECT_EQ(e.text, QString::fromUtf8(f.erwartet));
    // An empty meldung means no warning is expected.
    const QStringList meldungen = *f.meldung ? QStringList{QString::fromUtf8(f.meldung)} : QStringList{};
    EXPECT_EQ(e.meldungen, meldungen);
}

INSTANTIATE_TEST_SUITE_P(Cases, KonkurrenzCheckFall, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             // Test names may hold only letters, digits and '_', so every other
                             // byte, spaces included, becomes '_'; the unsigned char cast keeps
                             // isalnum defined for bytes above 127.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST(KonkurrenzCheckDates, UnreadableBoundIsReportedOnce) {
    // Both bounds are unreadable, yet only the first gets a warning, and the text still shows both
    // bounds as written around the player's date.
    const KonkurrenzBedingung k{"Alt", 0, "1.1.80", "00.00.0000", 0, 0};
    const CheckErgebnis e = Konkurrenz_Check(k, 1, "", "01.01.1990");
    EXPECT_EQ(e.text, " Alt Stichtag: [01.01.1990] - (1.1.80-00.00.0000)");
    EXPECT_EQ(e.meldungen, QStringList{"'1.1.80' ist kein gültiges Datum."});
}
