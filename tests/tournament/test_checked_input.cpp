/*
 * Checks that tournament, competition and player saves refuse malformed amounts, Q-TTR values, TTR
 * windows and future birth dates with exactly one German message and no database change. It also
 * checks that accepted input is stored in normalised form and that old stored values are read
 * unchanged but re-checked on save. SetUp builds tournament 1 with class and competition 1, plus a
 * central club with player 1, on a fixed clock. Each test calls the Turniere, Konkurrenzen and
 * Spieler services directly and compares the new prompt texts and the stored columns.
 */
#include "centraldata/CentralFixture.h"
#include "centraldata/Spieler.h"
#include "core/Clock.h"
#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Turniere.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Tournament 1 (fees 20,00 / 2,50) with class 1 and competition 1 (fee 8,00, TTR window
// 1200-1800); club 1 with player 1 (Q-TTR 1500). Today is 13.12.2026.
class CheckedInputTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(Turniere(db(), prompt).neu(turnier()));
        ASSERT_TRUE(Klassen(db(), prompt).neu(1, {"Herren", false, 0}));
        ASSERT_TRUE(Konkurrenzen(db(), prompt).neu(1, konkurrenz()));
        zentral::gebiet(db(), 1, "Westdeutschland", "WD", 0);
        zentral::verein(db(), 1, "100", "TTC Bonn", 1);
        zentral::spieler(db(), 1, 1, "Weber", "Eva", "05.06.1988", 1);
        // Each creation must succeed without a message, or stray prompt texts would distort the
        // cases' comparisons.
        ASSERT_TRUE(prompt.empty());
    }
    // Valid defaults: a maximum fee of 20,00 and a late fee of 2,50, given as strings and checked
    // as amounts on save.
    static TurnierDaten turnier() { return {"Stadtmeisterschaft", "20,00", "EUR", "2,50", 0, ""}; }
    static KonkurrenzDaten konkurrenz() {
        KonkurrenzDaten k;
        k.kn_bez = "Herren A";
        k.kn_abkz = "HA";
        k.stg = "8,00";
        k.typ = 1;
        k.datum = QDate(2026, 12, 13);
        k.zeit = QTime(9, 0);
        k.keinTtr = false;
        k.b_ttr = 1200;
        k.e_ttr = 1800;
        return k;
    }
    static SpielerDaten spieler() { return {"Krämer", "Jan", "01.02.2000", "", "", "1650", "", 0}; }
    // The service runs on the fixed 13.12.2026 clock, so 14.12.2026 counts as a future birth date.
    Spieler spielerDienst() { return Spieler(db(), prompt, heute); }
    // Every stored value the cases could touch, to show a refusal changes nothing.
    QString bestand() {
        // Counts and the checked columns, joined with ' / '; equal snapshots before and after a
        // save show that a refusal stored nothing.
        QStringList out;
        for (const char* sql :
             {"SELECT COUNT(*) FROM turniere", "SELECT stgmax || '|' || ng FROM turniere",
              "SELECT COUNT(*) FROM konkurrenz", "SELECT stg || '|' || b_ttr || '|' || e_ttr FROM konkurrenz",
              "SELECT COUNT(*) FROM spieler", "SELECT qttr || '|' || gebdatum FROM spieler"})
            out << db().scalar(QString::fromUtf8(sql)).toString();
        return out.join(" / ");
    }

    FixedClock heute{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
};
RALIVO_BACKENDS(CheckedInputTest);

} // namespace

TEST_P(CheckedInputTest, BadValuesAreRefusedWithAGermanMessageAndNothingIsStored) {
    struct Fall {
        const char* was;
        std::function<bool()> speichern;
        QString meldung;
    };
    // Each helper changes only the fields under test from the valid defaults, so a case can fail
    // on only one value.
    const auto turnierMit = [](const char* stgmax, const char* ng) {
        TurnierDaten t = turnier();
        t.stgmax = QString::fromUtf8(stgmax);
        t.ng = QString::fromUtf8(ng);
        return t;
    };
    const auto konkurrenzMit = [](const char* stg, int b_ttr, int e_ttr) {
        KonkurrenzDaten k = konkurrenz();
        k.stg = QString::fromUtf8(stg);
        k.b_ttr = b_ttr;
        k.e_ttr = e_ttr;
        return k;
    };
    const auto spielerMit = [](const char* qttr, const char* gebdatum) {
        SpielerDaten s = spieler();
        s.qttr = QString::fromUtf8(qttr);
        s.gebdatum = QString::fromUtf8(gebdatum);
        return s;
    };
    const QString ttrVerkehrt = "Der Beginn TTR-Wert 1800 liegt über dem Ende TTR-Wert 1200.";
    // Each case covers a new or changed record: letters and a decimal point in Q-TTR, a birth date
    // a day and a year ahead, and non-numeric, negative and three-decimal amounts. Two more test a
    // reversed TTR window and an end value above 9999. The digits-only 14122026 is echoed back as
    // 14.12.2026.
    const Fall faelle[] = {
        {"new player, Q-TTR 12ab",
         [&] {
             SpielerDaten s = spielerMit("12ab", "01.02.2000");
             return spielerDienst().neu(1, s).has_value();
         },
         "In Q-TTR sind nur Zahlen erlaubt!"},
        {"changed player, Q-TTR 16.5",
         [&] {
             SpielerDaten s = spielerMit("16.5", "05.06.1988");
             return spielerDienst().aendern(1, 1, s).has_value();
         },
         "In Q-TTR sind nur Zahlen erlaubt!"},
        {"new player born tomorrow",
         [&] {
             SpielerDaten s = spielerMit("1650", "14122026");
             return spielerDienst().neu(1, s).has_value();
         },
         "Das Geburtsdatum 14.12.2026 liegt in der Zukunft."},
        {"changed player born next year",
         [&] {
             SpielerDaten s = spielerMit("1500", "01.01.2027");
             return spielerDienst().aendern(1, 1, s).has_value();
         },
         "Das Geburtsdatum 01.01.2027 liegt in der Zukunft."},
        {"new tournament, Max. Startgeld zehn",
         [&] { return Turniere(db(), prompt).neu(turnierMit("zehn", "2,50")).has_value(); },
         betragFalsch("Max. Startgeld", "zehn")},
        {"new tournament, Nachmeldegebühr -2,50",
         [&] { return Turniere(db(), prompt).neu(turnierMit("20,00", "-2,50")).has_value(); },
         betragFalsch("Nachmeldegebühr", "-2,50")},
        {"changed tournament, Max. Startgeld 12,505",
         [&] { return Turniere(db(), prompt).aendern(1, turnierMit("12,505", "2,50")); },
         betragFalsch("Max. Startgeld", "12,505")},
        {"new competition, Startgeld acht",
         [&] { return Konkurrenzen(db(), prompt).neu(1, konkurrenzMit("acht", 1200, 1800)).has_value(); },
         betragFalsch("Startgeld", "acht")},
        {"new competition, TTR 1800-1200",
         [&] { return Konkurrenzen(db(), prompt).neu(1, konkurrenzMit("8,00", 1800, 1200)).has_value(); },
         ttrVerkehrt},
        {"changed competition, TTR 1800-1200",
         [&] { return Konkurrenzen(db(), prompt).aendern(1, konkurrenzMit("8,00", 1800, 1200)); },
         ttrVerkehrt},
        {"changed competition, TTR above 9999",
         [&] { return Konkurrenzen(db(), prompt).aendern(1, konkurrenzMit("8,00", 1200, 12000)); },
         "Im Feld Ende TTR-Wert ist nur eine Zahl von 0 bis 9999 erlaubt."},
    };
    const QString vorher = bestand();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Only the texts this case adds are compared, so each case must add exactly its one
        // message.
        const qsizetype bisher = prompt.texts().size();
        EXPECT_FALSE(f.speichern());
        EXPECT_EQ(prompt.texts().mid(bisher), QStringList{f.meldung});
        EXPECT_EQ(bestand(), vorher);
    }
}

TEST_P(CheckedInputTest, GoodValuesAreStoredInTheirStoredForm) {
    TurnierDaten t = turnier();
    // 12,5 is stored as 12,50, and ' 3 ' is trimmed and stored as 3,00.
    t.stgmax = "12,5";
    t.ng = " 3 ";
    ASSERT_TRUE(Turniere(db(), prompt).aendern(1, t));
    KonkurrenzDaten k = konkurrenz();
    k.stg = "12,5";
    k.b_ttr = k.e_ttr = 1500; // a window of one value
    ASSERT_TRUE(Konkurrenzen(db(), prompt).aendern(1, k));
    // Without the criterion the window's values do not count.
    KonkurrenzDaten ohne = konkurrenz();
    // With keinTtr the reversed window is accepted, and its values are stored as zeros (sum 0).
    ohne.keinTtr = true;
    ohne.b_ttr = 1800;
    ohne.e_ttr = 1200;
    ASSERT_TRUE(Konkurrenzen(db(), prompt).neu(1, ohne));
    SpielerDaten s = spieler();
    // The padded Q-TTR is trimmed to 1650, and a birth date equal to today is accepted.
    s.qttr = " 1650 ";
    s.gebdatum = "13.12.2026"; // born today
    ASSERT_TRUE(spielerDienst().neu(1, s));
    EXPECT_TRUE(prompt.empty()) << prompt.lastText().toStdString();
    EXPECT_EQ(db().scalar("SELECT stgmax || '|' || ng FROM turniere").toString(), "12,50|3,00");
    EXPECT_EQ(
        db().scalar("SELECT stg || '|' || b_ttr || '|' || e_ttr FROM konkurrenz WHERE kn_id = 1").toString(),
        "12,50|1500|1500");
    EXPECT_EQ(db().scalar("SELECT b_ttr + e_ttr FROM konkurrenz WHERE kn_id = 2").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT qttr FROM spieler WHERE name = 'Krämer'").toString(), "1650");
}

// A value stored before these checks is read back as it stands; only its next save must pass.
TEST_P(CheckedInputTest, OldStoredValuesAreReadAsTheyAreAndMustBeCorrectedOnSave) {
    // Values written past the checks are returned unchanged by lesen. Saving them back unedited is
    // refused with the same messages as fresh input.
    db().exec("UPDATE turniere SET stgmax = 'zehn'");
    db().exec("UPDATE spieler SET qttr = '12ab'");
    EXPECT_EQ(Turniere(db(), prompt).lesen(1)->stgmax, "zehn");
    std::optional<SpielerDaten> s = spielerDienst().lesen(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->qttr, "12ab");
    EXPECT_FALSE(Turniere(db(), prompt).aendern(1, *Turniere(db(), prompt).lesen(1)));
    EXPECT_FALSE(spielerDienst().aendern(1, 1, *s));
    EXPECT_EQ(prompt.texts(),
              (QStringList{betragFalsch("Max. Startgeld", "zehn"), "In Q-TTR sind nur Zahlen erlaubt!"}));
    // Correcting only the Q-TTR is enough for the player save to pass.
    s->qttr = "12";
    EXPECT_TRUE(spielerDienst().aendern(1, 1, *s));
    EXPECT_EQ(db().scalar("SELECT qttr FROM spieler WHERE sl_id = 1").toString(), "12");
}
