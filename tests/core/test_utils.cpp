/*
 * Checks the Utils helper routines against tables of cases: input checks that report through a
 * ScriptPrompt, date keys and clock texts, money and number formatting, text guards and splitting,
 * and file copies in a temporary directory. Each table-driven test loops over its cases under
 * SCOPED_TRACE, so a failure names the input that caused it. The prompt-based checks make a fresh
 * ScriptPrompt for each case, so its log holds only the messages of that one call. The file tests
 * set up and read back contents with the local schreiben and lesen helpers.
 */
#include "core/Dates.h"
#include "core/Files.h"
#include "core/Input.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "support/ScriptPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ralivo;
using ralivo::test::ScriptPrompt;

namespace {

// Returns the whole file, or the marker text <fehlt> when the file can't be opened. A missing file
// then shows up as an unequal value in EXPECT_EQ rather than as an empty array that an empty
// expectation could match.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreiben(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    // ASSERT_TRUE in a void helper returns only from this helper, not from the calling test. The
    // caller goes on, and a later read shows the failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

} // namespace

// --- input checks -------------------------------------------------------------

TEST(InputRoutines, RequiredFieldReportsOnlyEmptyOrBlankTexts) {
    struct Fall {
        const char* text;
        bool ok;
    };
    // Blank means whitespace only. A name with spaces around it, such as "  Müller ", still counts
    // as filled.
    for (const Fall& f : {Fall{"", false}, Fall{" \t ", false}, Fall{"x", true}, Fall{"  Müller ", true}}) {
        SCOPED_TRACE(f.text);
        ScriptPrompt prompt;
        EXPECT_EQ(Utils::pruefeEingabe(QString::fromUtf8(f.text), QStringLiteral("Region"), prompt), f.ok);
        if (f.ok) {
            EXPECT_TRUE(prompt.empty());
        } else {
            // A refused text posts exactly one warning, and that warning names the field label
            // passed in.
            ASSERT_EQ(prompt.log().size(), 1u);
            EXPECT_EQ(prompt.log()[0].kind, "warning");
            EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld Region erforderlich.");
        }
    }
}

TEST(InputRoutines, NumberFieldTakesDigitsOnly) {
    struct Fall {
        const char* text;
        bool ok;
    };
    // An empty text is valid here, unlike in the required-field check. A sign, an inner space, a
    // decimal comma or full-width digits are refused, while spaces around the digits are accepted.
    const Fall faelle[] = {{"", true},    {" 1650 ", true}, {"0", true},     {"12ab", false}, {"-5", false},
                           {"+5", false}, {"1 650", false}, {"16,5", false}, {"１２", false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        ScriptPrompt prompt;
        EXPECT_EQ(Utils::pruefeZahl(QString::fromUtf8(f.text), QStringLiteral("Q-TTR"), prompt), f.ok);
        // The whole list of texts is compared, so success must post nothing and a refusal exactly
        // this one message.
        EXPECT_EQ(prompt.texts(), f.ok ? QStringList() : QStringList{"In Q-TTR sind nur Zahlen erlaubt!"});
    }
}

TEST(InputRoutines, AmountIsCheckedAndBroughtToItsStoredForm) {
    struct Fall {
        const char* text;
        const char* gespeichert; // nullptr: refused
    };
    // The amount is passed by reference and rewritten only on success: trimmed and padded to two
    // decimals, so "12" becomes "12,00". Refused are a comma without digits on one side, a dot, a
    // sign, three decimals, thousands separators, units, an empty text and anything above
    // 99999,99.
    const Fall faelle[] = {
        {"12,5", "12,50"},   {" 12,50 ", "12,50"},     {"12", "12,00"},     {"12,", nullptr},
        {"0", "0,00"},       {"99999,99", "99999,99"}, {"acht", nullptr},   {"zehn", nullptr},
        {"", nullptr},       {"-2,50", nullptr},       {"+2", nullptr},     {"12.50", nullptr},
        {"12,505", nullptr}, {",50", nullptr},         {"100000", nullptr}, {"1.234,50", nullptr},
        {"12 EUR", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        ScriptPrompt prompt;
        QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(Utils::pruefeBetrag(text, QStringLiteral("Startgeld"), prompt), f.gespeichert != nullptr);
        if (f.gespeichert) {
            EXPECT_EQ(text, QString::fromUtf8(f.gespeichert));
            EXPECT_TRUE(prompt.empty());
        } else {
            // On refusal the text keeps its form as typed, spaces included, and the message quotes
            // it that way.
            EXPECT_EQ(text, QString::fromUtf8(f.text));
            EXPECT_EQ(prompt.texts(),
                      QStringList{"Ungültiger Betrag für Startgeld: " + QString::fromUtf8(f.text) +
                                  " (erlaubt 0,00 bis 99999,99 mit höchstens zwei "
                                  "Nachkommastellen)"});
        }
    }
}

// Every blank field goes into one warning, with the labels in the order the fields were given and
// separated by commas.
TEST(InputRoutines, AllMissingFieldsInOneMessage) {
    const struct {
        std::vector<const char*> texte;
        const char* meldung; // nullptr: all filled
    } faelle[] = {
        {{"Abel", "Udo", "Weg 1"}, nullptr},
        {{"", "Udo", "Weg 1"}, "Bitte füllen Sie folgende Felder aus: Name."},
        {{" ", "Udo", "\t"}, "Bitte füllen Sie folgende Felder aus: Name, Straße."},
        {{"", "", ""}, "Bitte füllen Sie folgende Felder aus: Name, Vorname, Straße."},
    };
    const QString namen[] = {"Name", "Vorname", "Straße"};
    for (const auto& f : faelle) {
        std::vector<Utils::Eingabe> felder;
        // namen has three entries, so no case may have more than three texts.
        for (size_t i = 0; i < f.texte.size(); ++i)
            felder.push_back({QString::fromUtf8(f.texte[i]), namen[i]});
        ScriptPrompt prompt;
        EXPECT_EQ(Utils::pruefeEingaben(felder, prompt), f.meldung == nullptr);
        if (!f.meldung) {
            EXPECT_TRUE(prompt.empty());
            continue;
        }
        ASSERT_EQ(prompt.log().size(), 1u);
        EXPECT_EQ(prompt.log()[0].kind, "warning");
        EXPECT_EQ(prompt.lastText(), QString::fromUtf8(f.meldung));
    }
}

TEST(InputRoutines, DateIsNormalised) {
    struct Fall {
        const char* eingabe;
        const char* ergebnis;
    };
    // Accepted forms are a lone 0 for no date, six digits with a two-digit year, eight digits, or
    // the dotted form, with years from 1800 to 2900. In these cases the two-digit years 88, 90 and
    // 99 map to 19xx.
    const Fall faelle[] = {
        {"0", "00.00.0000"},
        {" 0 ", "00.00.0000"},
        {"00.00.0000", "00.00.0000"},
        {"010290", "01.02.1990"},
        {" 311299 ", "31.12.1999"},
        {"01021990", "01.02.1990"},
        {"15.06.2023", "15.06.2023"},
        {"01.01.1800", "01.01.1800"},
        {"31.12.2900", "31.12.2900"},
        {"30.04.2001", "30.04.2001"},
        // February follows the (year - 1988) mod 4 rule, not the calendar's century rule.
        {"29.02.1992", "29.02.1992"},
        {"29.02.1900", "29.02.1900"},
        {"29.02.2100", "29.02.2100"},
        {"290288", "29.02.1988"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        ScriptPrompt prompt;
        QString text = QString::fromUtf8(f.eingabe);
        EXPECT_TRUE(Utils::datumNormalisieren(text, QStringLiteral("Geburtsdatum"), prompt));
        EXPECT_EQ(text, QString::fromUtf8(f.ergebnis));
        EXPECT_TRUE(prompt.empty());
    }
}

TEST(InputRoutines, WrongDateIsRefused) {
    // Refused are short or padded parts, other separators, letters, signs, days the month doesn't
    // have, month 0 or 13, years outside 1800 to 2900, and a zero day and month with a real year.
    const char* faelle[] = {
        "",           "00",         "1.2.90",     "1.2.1990",   "0102199",    "01.02.19900", "01-02-1990",
        "01.021.990", "ab.cd.efgh", "01.02.19a0", "0102ab",     "29.02.1990", "29.02.2001",  "30.02.1992",
        "31.04.2001", "32.01.2000", "00.01.2000", "01.00.2000", "01.13.2000", "31.12.1799",  "01.01.2901",
        "00.00.1990", "-1.02.1990", "+1.02.1990", "010290x",
    };
    for (const char* eingabe : faelle) {
        SCOPED_TRACE(eingabe);
        ScriptPrompt prompt;
        QString text = QString::fromUtf8(eingabe);
        EXPECT_FALSE(Utils::datumNormalisieren(text, QStringLiteral("Geburtsdatum"), prompt));
        // On refusal the text is left as typed and exactly one warning is posted.
        EXPECT_EQ(text, QString::fromUtf8(eingabe));
        ASSERT_EQ(prompt.log().size(), 1u);
        EXPECT_EQ(prompt.log()[0].kind, "warning");
        EXPECT_EQ(prompt.lastText(), "Das eingebene Geburtsdatum ist falsch.");
    }
}

// --- dates and times ------------------------------------------------------------

TEST(DateRoutines, KeyAndBack) {
    struct Fall {
        const char* datum;
        int key;
    };
    // The key packs a date as year*10000 + month*100 + day, so 01.02.2023 gives 20230201. A year
    // below 1000 still comes back with four digits, as 9891109 gives 09.11.0989.
    for (const Fall& f :
         {Fall{"01.02.2023", 20230201}, Fall{"31.12.1899", 18991231}, Fall{"09.11.0989", 9891109}}) {
        SCOPED_TRACE(f.datum);
        EXPECT_EQ(Utils::datumKey(QString::fromUtf8(f.datum)), f.key);
        EXPECT_EQ(Utils::datumAusKey(f.key), QString::fromUtf8(f.datum));
    }
}

TEST(DateRoutines, MissingYearCountsAs3000) {
    // A year of 0000, or one that isn't digits, counts as 3000, so such dates sort after every
    // real date. Day and month still count, as 15.06.abcd gives 30000615.
    EXPECT_EQ(Utils::datumKey(QStringLiteral("00.00.0000")), 30000000);
    EXPECT_EQ(Utils::datumKey(QStringLiteral("15.06.abcd")), 30000615);
    EXPECT_EQ(Utils::datumKey(QString()), 30000000);
    // Key 0 goes back to the all-zero text, not to a date in year 3000.
    EXPECT_EQ(Utils::datumAusKey(0), "00.00.0000");
}

TEST(DateRoutines, ClockText) {
    // Only the layout yyyy-MM-dd HH:mm:ss is read. Any other layout, an impossible date or an hour
    // of 25 gives an invalid QDateTime.
    EXPECT_EQ(Utils::uhrzeitAusText(QStringLiteral("2024-03-05 14:07:09")),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    for (const char* falsch :
         {"", "2024-03-05", "05.03.2024 14:07:09", "2024-02-30 10:00:00", "2024-03-05 25:00:00"}) {
        SCOPED_TRACE(falsch);
        EXPECT_FALSE(Utils::uhrzeitAusText(QString::fromUtf8(falsch)).isValid());
    }
}

TEST(DateRoutines, SecondsText) {
    struct Fall {
        qint64 sekunden;
        const char* text;
    };
    // Hours, minutes and seconds are not zero-padded, and hours don't wrap at 24: 90061 = 25*3600
    // + 1*60 + 1 gives 25:1:1.
    for (const Fall& f : {Fall{0, "0:0:0"}, Fall{59, "0:0:59"}, Fall{60, "0:1:0"}, Fall{3725, "1:2:5"},
                          Fall{90061, "25:1:1"}}) {
        EXPECT_EQ(Utils::sekundenText(f.sekunden), QString::fromUtf8(f.text)) << f.sekunden;
    }
}

// --- numbers and money ------------------------------------------------------------

TEST(NumberRoutines, MoneyText) {
    struct Fall {
        double wert;
        const char* text;
    };
    // Values are rounded to cents with a comma, and the carry reaches the whole part, so 99.999
    // gives 100,00. Negative values keep their sign, and large values get no thousands separator.
    const Fall faelle[] = {
        {0.0, "0,00"},   {12.5, "12,50"},    {0.29, "0,29"},  {7.0, "7,00"},     {0.004, "0,00"},
        {1.996, "2,00"}, {99.999, "100,00"}, {-3.5, "-3,50"}, {-0.999, "-1,00"}, {1234567.891, "1234567,89"},
        {0.07, "0,07"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Utils::geldText(f.wert), QString::fromUtf8(f.text)) << f.wert;
}

TEST(NumberRoutines, TextToNumber) {
    struct Fall {
        const char* text;
        double wert;
    };
    // Comma and dot both serve as the decimal mark, and a leading comma reads as 0.5. Two marks or
    // any unparseable text give 0 instead of an error.
    const Fall faelle[] = {
        {"12,50", 12.5}, {"-2,25", -2.25}, {"7.5", 7.5}, {"3", 3.0},       {"", 0.0},
        {"abc", 0.0},    {"1,5,5", 0.0},   {",5", 0.5},  {"1.234,5", 0.0},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(Utils::textZahl(QString::fromUtf8(f.text)), f.wert) << f.text;
    // A stored amount text read as a number and formatted again comes back unchanged.
    EXPECT_EQ(Utils::geldText(Utils::textZahl(QStringLiteral("12,50"))), "12,50");
}

TEST(NumberRoutines, RoundingUpDivision) {
    struct Fall {
        int a, b, ergebnis;
    };
    // The division rounds toward positive infinity: 7/2 = 3.5 gives 4, and -7/2 = -3.5 gives -3.
    for (const Fall& f :
         {Fall{7, 2, 4}, Fall{8, 2, 4}, Fall{1, 3, 1}, Fall{0, 3, 0}, Fall{17, 16, 2}, Fall{-7, 2, -3}})
        EXPECT_EQ(Utils::divAuf(f.a, f.b), f.ergebnis) << f.a << " / " << f.b;
    EXPECT_THROW(Utils::divAuf(1, 0), std::domain_error);
}

TEST(NumberRoutines, ZeroPadding) {
    struct Fall {
        qint64 zahl;
        int breite;
        const char* text;
    };
    // The width counts the minus sign, so -7 with width 3 gives -07. A number wider than the width
    // is left whole, and width 0 adds nothing.
    for (const Fall& f :
         {Fall{7, 3, "007"}, Fall{0, 2, "00"}, Fall{1234, 3, "1234"}, Fall{5, 0, "5"}, Fall{-7, 3, "-07"}}) {
        EXPECT_EQ(Utils::nullen(f.zahl, f.breite), QString::fromUtf8(f.text)) << f.zahl << ", " << f.breite;
    }
}

TEST(NumberRoutines, PowersOfTwoAndHalvings) {
    EXPECT_EQ(Utils::hoch2(0), 1);
    EXPECT_EQ(Utils::hoch2(3), 8);
    EXPECT_EQ(Utils::hoch2(8), 256);
    // halbierungen undoes hoch2 for every exponent from 0 to 30.
    for (int k = 0; k <= 30; ++k)
        EXPECT_EQ(Utils::halbierungen(Utils::hoch2(k)), k) << k;
    // Between powers the count is rounded down; nothing is left to halve at 1 or below.
    EXPECT_EQ(Utils::halbierungen(12), 3);
    // Each step halves with integer division until 1 is reached: 255→127→63→31→15→7→3→1 is 7
    // steps, and 12→6→3→1 is 3.
    EXPECT_EQ(Utils::halbierungen(255), 7);
    EXPECT_EQ(Utils::halbierungen(0), 0);
}

// --- texts ------------------------------------------------------------------------

TEST(TextRoutines, QuoteGuardReplacesOnlyTheFirstApostrophe) {
    // Only the first apostrophe becomes a backtick; later ones stay.
    EXPECT_EQ(Utils::quoteGuard(QStringLiteral("O'Neil's")), "O`Neil's");
    EXPECT_EQ(Utils::quoteGuard(QStringLiteral("'")), "`");
    EXPECT_EQ(Utils::quoteGuard(QStringLiteral("Meier")), "Meier");
}

TEST(TextRoutines, FixedWidthJoin) {
    // Spaces are padded between the two texts up to the width. When the texts already fill or
    // exceed it, they are joined without a space and nothing is cut.
    EXPECT_EQ(Utils::fixText(QStringLiteral("a"), QStringLiteral("b"), 5), "a   b");
    EXPECT_EQ(Utils::fixText(QString(), QStringLiteral("x"), 3), "  x");
    EXPECT_EQ(Utils::fixText(QStringLiteral("abc"), QStringLiteral("de"), 5), "abcde");
    EXPECT_EQ(Utils::fixText(QStringLiteral("abcd"), QStringLiteral("ef"), 5), "abcdef");
}

TEST(TextRoutines, FieldSplitter) {
    // Empty fields and trailing spaces are kept, and the apostrophe in a field is guarded the way
    // quoteGuard does it.
    EXPECT_EQ(Utils::felderTeilen(QStringLiteral("a;b ;;O'Neil's"), QStringLiteral(";")),
              (QStringList{"a", "b ", "", "O`Neil's"}));
    EXPECT_EQ(Utils::felderTeilen(QStringLiteral("1|2"), QStringLiteral("|")), (QStringList{"1", "2"}));
    // An empty input gives one empty field, not an empty list.
    EXPECT_EQ(Utils::felderTeilen(QString(), QStringLiteral(";")), QStringList{QString()});

    QStringList viele;
    for (int i = 1; i <= 150; ++i)
        viele << QString::number(i);
    const QStringList felder = Utils::felderTeilen(viele.join(u';'), QStringLiteral(";"));
    // Splitting stops after 100 fields; the remaining 50 are dropped.
    ASSERT_EQ(felder.size(), 100);
    EXPECT_EQ(felder.last(), "100");
}

TEST(TextRoutines, FileNameGuard) {
    // Each of these twelve characters becomes an underscore.
    EXPECT_EQ(Utils::dateinameGuard(QStringLiteral("\"*+,/<=>?\\^|")), QString(12, u'_'));
    EXPECT_EQ(Utils::dateinameGuard(QStringLiteral("17_TTC Müller, 1/2")), "17_TTC Müller_ 1_2");
    // Hyphen, dot, space, apostrophe, parentheses, ampersand and percent pass unchanged.
    EXPECT_EQ(Utils::dateinameGuard(QStringLiteral("a-b.c d'(x)&%")), "a-b.c d'(x)&%");
}

// --- files ------------------------------------------------------------------------

TEST(FileRoutines, CopyOverwritesTheTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString quelle = dir.filePath(QStringLiteral("quelle.sqlite"));
    const QString ziel = dir.filePath(QStringLiteral("ziel.sqlite"));
    // The data holds a NUL byte and a CR LF pair, so a text-mode translation or a cut at NUL would
    // change it. The explicit length 14 keeps the NUL and the rest in the array.
    const QByteArray daten("binär\0\r\nDaten", 14);
    schreiben(quelle, daten);
    // The old target is larger than the source, so bytes left over from an untruncated target
    // would show up.
    schreiben(ziel, QByteArray(1000, 'x'));

    EXPECT_TRUE(Utils::dateiKopieren(quelle, ziel));
    EXPECT_EQ(lesen(ziel), daten);
    EXPECT_EQ(lesen(quelle), daten);

    // A copy that fails because the source is missing leaves the existing target as it was.
    EXPECT_FALSE(Utils::dateiKopieren(dir.filePath(QStringLiteral("fehlt")), ziel));
    EXPECT_EQ(lesen(ziel), daten);
    EXPECT_FALSE(Utils::dateiKopieren(quelle, dir.filePath(QStringLiteral("kein/ordner/ziel"))));
}

TEST(FileRoutines, CopyWithoutOverwriteLeavesAnExistingTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString quelle = dir.filePath(QStringLiteral("quelle"));
    const QString ziel = dir.filePath(QStringLiteral("ziel"));
    schreiben(quelle, "neu");

    // The copy succeeds only when the target doesn't exist yet. An existing target is kept and the
    // call returns false.
    EXPECT_TRUE(Utils::dateiKopierenOhneUeberschreiben(quelle, ziel));
    EXPECT_EQ(lesen(ziel), "neu");

    schreiben(ziel, "alt");
    EXPECT_FALSE(Utils::dateiKopierenOhneUeberschreiben(quelle, ziel));
    EXPECT_EQ(lesen(ziel), "alt");

    EXPECT_FALSE(Utils::dateiKopierenOhneUeberschreiben(dir.filePath(QStringLiteral("fehlt")),
                                                        dir.filePath(QStringLiteral("ziel2"))));
}
