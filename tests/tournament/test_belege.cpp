/*
 * Exercises drafting, booking, paying and cancelling fee documents (invoices, receipts, debit
 * notes) for tournament 3 on each backend the fixture is registered for. SetUp fills the fee
 * fixture. Each helper builds an order from a freshly loaded StartgeldAuswahl, drafts it with
 * entwurf, queues the prompt's answer and then calls buchen, in that order. The results are read
 * back from ambuchung, rechdaten and amklasse as '|'-joined strings. TearDown then requires
 * tournament 3's fee balance to come back empty, so every booking and cancellation must leave the
 * totals consistent.
 */
#include "core/Clock.h"
#include "support/TestSupport.h"
#include "tournament/Belege.h"
#include "tournament/StartgeldFixture.h"
#include "tournament/TurnierLoeschung.h"

#include <QFile>
#include <QSqlRecord>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Booking date in yyyymmdd form; the kept lines show it as 15.01.2030, and booked rows store it as
// rechdatum.
constexpr int kDatum = 20300115;

class BelegeTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Skipped backends return before any fixture data are written.
        if (IsSkipped())
            return;
        fillStartgeldFixture(db());
    }
    void TearDown() override {
        if (!IsSkipped()) {
            // Runs only for tests that ran, and after their last step, so a test's own
            // cancellations and deletions are part of what the balance check sees.
            EXPECT_EQ(startgeldBilanz(db(), 3), "");
        }
        BackendTest::TearDown();
    }

    // A new Belege per call shares the fixture's scripted prompt and fixed clock, so cancellation
    // notes carry the stamp 15.01.2030 10:11:12.
    Belege belege() { return Belege(db(), prompt, uhr); }
    BelegAuftrag auftrag(int v_id, BelegArt art = BelegArt::Rechnung, int tag = 0) {
        // The selection is loaded fresh on each call, so it reflects bookings made earlier in the
        // test. With tag 0 both of club 1's players land on the invoice (first test); a nonzero
        // tag marks only the row whose am_id equals it (FeeWindowSelection). Discount and fee
        // start at zero, and the filter is left empty.
        const StartgeldAuswahl a(StartgeldStand::laden(db(), 3), v_id, tag);
        return {3, v_id, art, {}, a.markierteZeilen(), a.gewaehlteMeldungen(), Geld(), Geld(), kDatum};
    }
    // Draft and booking with Yes; the number, or 0 when refused.
    qint64 buchen(const BelegAuftrag& a) {
        const std::optional<BelegInhalt> b = belege().entwurf(a);
        if (!b)
            return 0;
        // The answer is queued before buchen asks its confirmation question.
        prompt.answer(Prompt::Answer::Yes);
        // Only Gebucht yields the drafted number; Nein, Geaendert and NummerVergeben give 0, just
        // like a refused draft.
        return belege().buchen(a, *b) == Belege::Buchung::Gebucht ? b->rech_id : 0;
    }
    qint64 buchenOhneFrage(int v_id, BelegArt art = BelegArt::Rechnung) {
        const BelegAuftrag a = auftrag(v_id, art);
        const std::optional<BelegInhalt> b = belege().entwurf(a);
        // Passes false as buchen's third argument and queues no answer.
        // BookingChecksAgainWhatWasPrinted calls it from inside a prompt callback to book another
        // club while a confirmation is pending.
        return b && belege().buchen(a, *b, false) == Belege::Buchung::Gebucht ? b->rech_id : 0;
    }
    QString zeile(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toString(); }
    QStringList zeilen(const QString& sql) {
        Query q = db().prepare(sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList f;
            // Each row becomes its columns joined with '|', so a multi-column SELECT compares as
            // one string per row.
            for (int i = 0; i < q.raw().record().count(); ++i)
                f << q.toString(i);
            out << f.join('|');
        }
        return out;
    }
    QString beleg(qint64 r) {
        // Amounts, dates, status and typ of one document; in the cases below typ reads 0 for an
        // invoice, 1 for a receipt and 2 for a debit note.
        return zeilen(
                   QString("SELECT sollsum, istsum, rabatt, gebuehr, rechdatum, buchdatum, status, typ FROM "
                           "ambuchung WHERE rech_id = %1")
                       .arg(r))
            .join(';');
    }
    QStringList gekennzeichnet() {
        // Every entry marked with a document, as am_id:kn_id=rech_id; rech_id 0 counts as
        // unmarked.
        return zeilen("SELECT am_id || ':' || kn_id || '=' || rech_id FROM amklasse WHERE rech_id <> 0 "
                      "ORDER BY am_id, kn_id");
    }
    // Each pair is (am_id, kn_id), as gekennzeichnet prints them; a refused cancellation fails the
    // test.
    void storno(std::vector<std::pair<int, int>> m) { ASSERT_TRUE(belege().meldungenStornieren(m)); }

    FixedClock uhr{QDateTime(QDate(2030, 1, 15), QTime(10, 11, 12))};
};
RALIVO_BACKENDS(BelegeTest);

} // namespace

TEST_P(BelegeTest, InvoiceBooksItsLinesEntriesAndRow) {
    BelegAuftrag a = auftrag(1);
    // Worked totals: Berg's 10,00 plus a 2,50 late fee and Müller's three entries at 25,00 give
    // zuZahlen 37,50. Subtracting the 1,50 discount and adding the 2,00 fee gives endsumme 38,00.
    a.rabatt = *Geld::eingabe("1,50");
    a.gebuehr = *Geld::eingabe("2");
    const std::optional<BelegInhalt> b = belege().entwurf(a);
    ASSERT_TRUE(b);
    EXPECT_TRUE(prompt.empty()) << "the organiser's IBAN is valid";
    // The number reads as year 2030, tournament 003, sequence 001, matching the
    // RE-{JJJJ}-{TTT}-{NNN} format checked in DamagedOptionsFileRefusesDocuments.
    EXPECT_EQ(b->rech_id, 2030003001);
    EXPECT_EQ(b->zeilen.size(), 2u);
    EXPECT_EQ(b->zeilen[0],
              (BelegZeile{2, "BERG, Anna", "HA", *Geld::eingabe("10"), *Geld::eingabe("2,5"), {31}}));
    EXPECT_EQ(b->zeilen[1],
              (BelegZeile{1, "MÜLLER, Hans", "HA, HB, HC", *Geld::eingabe("25"), Geld(), {31, 32, 33}}));
    EXPECT_EQ(b->zuZahlen.text(), "37,50");
    EXPECT_EQ(b->endsumme.text(), "38,00");
    EXPECT_EQ(b->veranstalterZeile, "TTC ZEIL - HAUPTSTR. 1, 97475 ZEIL");
    EXPECT_EQ(b->bank.konto, "DE89370400440532013000");
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_EQ(belege().buchen(a, *b), Belege::Buchung::Gebucht);
    EXPECT_EQ(prompt.lastText(), "Soll Rechnung 2030003001 gebucht werden ?");
    // sollsum stores the endsumme 38,00; istsum and buchdatum stay 0 because nothing has been
    // paid.
    EXPECT_EQ(beleg(2030003001), "38,00|0,00|1,50|2,00|20300115|0|2|0");
    EXPECT_EQ(gekennzeichnet(),
              (QStringList{"1:31=2030003001", "1:32=2030003001", "1:33=2030003001", "2:31=2030003001"}));
    // One kept line per player holds the amounts and class list as printed;
    // ShownAgainFromTheKeptLinesAfterAFeeChange relies on them.
    EXPECT_EQ(
        zeilen("SELECT rech_id || '|' || user_id || '|' || t_id || '|' || v_id || '|' || am_id || '|' || "
               "spieler || '|' || klassen || '|' || stg || '|' || ng || '|' || rechdatum FROM rechdaten "
               "ORDER BY am_id"),
        (QStringList{"2030003001|0|3|1|1|MÜLLER, Hans|HA, HB, HC|25,00|0,00|15.01.2030",
                     "2030003001|0|3|1|2|BERG, Anna|HA|10,00|2,50|15.01.2030"}));
    // Every entry of club 1 is now marked, so a second draft is refused.
    EXPECT_FALSE(belege().entwurf(auftrag(1)));
    EXPECT_EQ(prompt.lastText(), "Für Verein TTC Zeil ist kein offenes Startgeld vorhanden!");
    const GesamtStartgeld g = Startgeld::stg_gesamt(StartgeldStand::laden(db(), 3));
    EXPECT_EQ(g.belegeSoll.text(), "38,00");
    // The 22,00 not yet charged is club 2's open fee, the amount its receipt books in the next
    // test.
    EXPECT_EQ(g.nichtBerechnet.text(), "22,00");
}

TEST_P(BelegeTest, ReceiptAndDebitNoteArePaidAtOnce) {
    struct Fall {
        BelegArt art;
        const char* frage;
        const char* zeile;
    };
    for (const Fall& f : {Fall{BelegArt::Quittung, "Soll Quittung 2030003001 abgerechnet werden ?",
                               "22,00|22,00|0,00|0,00|20300115|20300115|3|1"},
                          Fall{BelegArt::Abbuchung, "Soll Abbuchung 2030003001 abgerechnet werden ?",
                               "22,00|22,00|0,00|0,00|20300115|20300115|3|2"}}) {
        // Documents, kept lines and marks are cleared first, so both cases get number 2030003001
        // again. Receipts and debit notes store istsum equal to sollsum and buchdatum equal to
        // kDatum at once.
        db().exec("DELETE FROM ambuchung");
        db().exec("DELETE FROM rechdaten");
        db().exec("UPDATE amklasse SET rech_id = 0");
        EXPECT_EQ(buchen(auftrag(2, f.art)), 2030003001);
        EXPECT_EQ(prompt.lastText(), f.frage);
        EXPECT_EQ(beleg(2030003001), f.zeile);
        EXPECT_EQ(belege().anzeigen(2030003001)->art, f.art) << "a debit note comes back as one";
    }
}

TEST_P(BelegeTest, RefusedDraftsWriteNothing) {
    // Setting club 2's account to 'Kasse' refuses a debit note. The later cases probe a discount
    // of 22,01 against 22,00 owed, a club with nothing open, and an empty organiser account.
    db().exec("UPDATE name SET konto = 'Kasse' WHERE n_id = 3");
    EXPECT_FALSE(belege().entwurf(auftrag(2, BelegArt::Abbuchung)));
    EXPECT_EQ(
        prompt.lastText(),
        "Abbuchung nicht möglich: Verein TSV Bamberg hat keine gültige Bankverbindung (IBAN/Konto-Nr.)!");
    BelegAuftrag a = auftrag(2);
    a.rabatt = *Geld::eingabe("22,01");
    EXPECT_FALSE(belege().entwurf(a));
    EXPECT_EQ(prompt.lastText(), "Der Rabatt ist höher als der zu zahlende Betrag!");
    EXPECT_FALSE(belege().entwurf(auftrag(3)));
    EXPECT_EQ(prompt.lastText(), "Für Verein SC Ohne ist kein offenes Startgeld vorhanden!");
    db().exec("UPDATE name SET konto = '' WHERE n_id = 1");
    // An invalid organiser account only warns: the draft is still returned, and the count below
    // shows that none of these drafts was booked.
    ASSERT_TRUE(belege().entwurf(auftrag(2)));
    EXPECT_EQ(prompt.lastText(), "Die Bankverbindung des Veranstalters ist ungültig (IBAN/Konto-Nr.: )!");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM ambuchung"), 0);
}

TEST_P(BelegeTest, AnsweringNoBooksNothing) {
    const BelegAuftrag a = auftrag(1);
    const std::optional<BelegInhalt> b = belege().entwurf(a);
    ASSERT_TRUE(b);
    prompt.answer(Prompt::Answer::No);
    EXPECT_EQ(belege().buchen(a, *b), Belege::Buchung::Nein);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM ambuchung"), 0);
    EXPECT_EQ(gekennzeichnet(), QStringList{});
    // Answering No leaves the next number at 001, because drafting does not reserve it.
    EXPECT_EQ(belege().naechsteNummer(3, kDatum).first, 2030003001) << "the number is not reserved";
}

TEST_P(BelegeTest, BookingChecksAgainWhatWasPrinted) {
    const BelegAuftrag a = auftrag(1);
    std::optional<BelegInhalt> b = belege().entwurf(a);
    ASSERT_TRUE(b);
    // Another workstation removes an entry of the printed document meanwhile.
    prompt.answer(Prompt::Answer::Yes, [&] { db().exec("DELETE FROM amklasse WHERE am_id = 2"); });
    EXPECT_EQ(belege().buchen(a, *b), Belege::Buchung::Geaendert);
    EXPECT_EQ(prompt.lastText(),
              "Der Beleg 2030003001 wurde nicht gebucht: Die Meldungen von Verein TTC Zeil "
              "wurden inzwischen geändert. Bitte den Beleg neu erstellen.");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM ambuchung"), 0);

    const BelegAuftrag a2 = auftrag(1);
    b = belege().entwurf(a2);
    ASSERT_TRUE(b);
    // ... or takes the number for another club.
    prompt.answer(Prompt::Answer::Yes, [&] { EXPECT_EQ(buchenOhneFrage(2), 2030003001); });
    EXPECT_EQ(belege().buchen(a2, *b), Belege::Buchung::NummerVergeben);
    EXPECT_EQ(gekennzeichnet(), (QStringList{"3:31=2030003001", "3:34=2030003001", "4:34=2030003001"}));
}

TEST_P(BelegeTest, LateFeeIsChargedOnceAndPrintedOnce) {
    ASSERT_EQ(buchenOhneFrage(1), 2030003001);
    // A new HB entry for Berg arrives after the invoice. The draft charges its 10,00 without a
    // second late fee, and Müller, whose entries are all on the invoice, gets no line.
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (8, 2, 32)");
    const std::optional<BelegInhalt> b = belege().entwurf(auftrag(1));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->zeilen.size(), 1u) << "Müller has nothing left to charge";
    EXPECT_EQ(b->zeilen[0], (BelegZeile{2, "BERG, Anna", "HB", *Geld::eingabe("10"), Geld(), {32}}));
    EXPECT_EQ(b->endsumme.text(), "10,00");
}

TEST_P(BelegeTest, FeeWindowSelection) {
    StartgeldAuswahl a(StartgeldStand::laden(db(), 3), 1, 1);
    ASSERT_EQ(a.zeilen().size(), 2u);
    EXPECT_FALSE(a.zeile(2)->markiert) << "Tag = am_id checks only that row";
    EXPECT_TRUE(a.zeile(1)->markiert);
    EXPECT_EQ(a.zeile(1)->soll().text(), "25,00");
    // Deselecting kn_id 33 leaves Müller with two 10,00 entries, so soll drops from the capped
    // 25,00 to 20,00; the deselected cell shows in brackets.
    EXPECT_TRUE(a.meldungWaehlen(1, 33, false));
    EXPECT_EQ(a.zeile(1)->meldung(33)->zelle(), "[10,00]");
    EXPECT_EQ(a.zeile(1)->soll().text(), "20,00");
    // The arguments are discount and fee: 20,00 plus a 1,00 fee gives 21,00.
    Zusammenstellung z = a.zusammenstellung(Geld(), *Geld::eingabe("1"));
    EXPECT_EQ(z.zuZahlen.text(), "20,00");
    EXPECT_EQ(z.endsumme.text(), "21,00");
    // Adding Berg's row: soll 20,00 + 10,00 = 30,00, and the 2,50 late fee makes 32,50. With no
    // discount, zuZahlen equals the start fee.
    a.zeileMarkieren(2, true);
    z = a.zusammenstellung(Geld(), Geld());
    EXPECT_EQ(QString("%1 %2 %3 %4").arg(z.soll.text(), z.ng.text(), z.startgeld.text(), z.zuZahlen.text()),
              "30,00 2,50 32,50 32,50");
    a.zeileMarkieren(2, false);
    EXPECT_EQ(a.zeile(2)->meldung(31)->zelle(), "[10,00]");
    EXPECT_FALSE(a.stornoMarkiert());

    // Under the draw filter an unplaced entry is shown in brackets and cannot be chosen.
    StartgeldAuswahl f(StartgeldStand::laden(db(), 3, {true, false}), 1, 0);
    EXPECT_EQ(f.zeile(1)->meldung(31)->zustand, MeldungZustand::NichtGezaehlt);
    EXPECT_EQ(f.zeile(1)->meldung(31)->zelle(), "[10,00]");
    EXPECT_FALSE(f.meldungWaehlen(1, 31, true));
    EXPECT_TRUE(f.belegZeilen().size() == 1u && f.belegZeilen()[0].kn_ids.empty())
        << "only Berg's late fee is left to charge";
}

TEST_P(BelegeTest, UnplacedEntriesStayOpenWhenBookedUnderTheFilter) {
    // These three rows place one entry in a draw field, so under the filter only 1:31 counts and
    // gets marked.
    db().exec("INSERT INTO al_conf (al_id, kn_id, al_freigabe) VALUES (1, 31, 1)");
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (1, 1, 1, 0)");
    BelegAuftrag a = auftrag(1);
    a.filter = {true, false};
    // gewaehlt is rebuilt under the same filter, so the order carries only the counted entries.
    const StartgeldAuswahl w(StartgeldStand::laden(db(), 3, a.filter), 1, 0);
    a.gewaehlt = w.gewaehlteMeldungen();
    ASSERT_NE(buchen(a), 0);
    EXPECT_EQ(gekennzeichnet(), QStringList{"1:31=2030003001"});
    // Once placed, the other entries are charged on the next document.
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, amkd_id, sperre) VALUES (2, 1, 4, 0)");
    EXPECT_EQ(Startgeld::stg_spieler(StartgeldStand::laden(db(), 3, a.filter), 2).startgeld().text(),
              "10,00");
}

TEST_P(BelegeTest, CancellingAnEntryOfAPaidReceiptAndOfABookedInvoice) {
    // Club 2 first pays a 22,00 receipt (001), then club 1 is invoiced 37,50 (002).
    ASSERT_EQ(buchenOhneFrage(2, BelegArt::Quittung), 2030003001);
    ASSERT_EQ(buchenOhneFrage(1), 2030003002);
    // Cancelling Klein's 3:31 (10,00) lowers both SOLL and IST of the paid receipt to 12,00.
    // Berg's 2:31 takes 12,50 (10,00 plus the 2,50 late fee) off the unpaid invoice, 37,50 to
    // 25,00, and each document gets a timestamped STORNO note.
    storno({{3, 31}, {2, 31}});
    EXPECT_EQ(zeile("SELECT info FROM ambuchung WHERE rech_id = 2030003001"),
              "15.01.2030 10:11:12 STORNO\r\nKLEIN, Eva 10,00\r\nSOLL: 22,00 -> neu SOLL: 12,00\r\n"
              "IST: 22,00 -> neu IST: 12,00\r\n--------------------\r\n");
    EXPECT_EQ(beleg(2030003001), "12,00|12,00|0,00|0,00|20300115|20300115|3|1");
    EXPECT_EQ(zeile("SELECT info FROM ambuchung WHERE rech_id = 2030003002"),
              "15.01.2030 10:11:12 STORNO\r\nBERG, Anna 12,50\r\nSoll: 37,50 -> neu Soll: 25,00\r\n"
              "--------------------\r\n");
    EXPECT_EQ(beleg(2030003002), "25,00|0,00|0,00|0,00|20300115|0|2|0");
    // Kept lines are updated, not deleted: Berg's keeps no classes and zero amounts, while Klein's
    // keeps class D at 6,00.
    EXPECT_EQ(
        zeilen(
            "SELECT klassen || '|' || stg || '|' || ng FROM rechdaten WHERE am_id IN (2, 3) ORDER BY am_id"),
        (QStringList{"|0,00|0,00", "D|6,00|0,00"}));
    EXPECT_EQ(Startgeld::stg_spieler(StartgeldStand::laden(db(), 3), 2).startgeld().text(), "12,50")
        << "the late fee taken off is open again";
    // A cancelled entry is unmarked, so cancelling it again is refused.
    EXPECT_FALSE(belege().meldungenStornieren({{3, 31}}));
    EXPECT_EQ(prompt.lastText(), "Die Meldung 3:31 steht auf keinem Beleg!");
}

// A capped player charged over two documents: the reductions follow the player's whole charge.
TEST_P(BelegeTest, CancellingCappedEntriesSpreadOverTwoDocuments) {
    db().exec("UPDATE amklasse SET am_id = 99 WHERE amk_id = 3"); // Müller's third entry comes later
    BelegAuftrag a = auftrag(1, BelegArt::Rechnung, 1);
    ASSERT_EQ(buchen(a), 2030003001); // 20,00
    // With the third entry back, the cap leaves 25,00 − 20,00 = 5,00 for the second invoice.
    db().exec("UPDATE amklasse SET am_id = 1 WHERE amk_id = 3");
    ASSERT_EQ(buchen(auftrag(1, BelegArt::Rechnung, 1)), 2030003002);
    EXPECT_EQ(zeile("SELECT stg FROM rechdaten WHERE rech_id = 2030003002 AND am_id = 1"), "5,00");
    // The Part would take 10,00 off the second document and drive it to -5,00.
    storno({{1, 33}});
    // Only the 5,00 the second document charged comes off, leaving 0,00.
    EXPECT_EQ(zeile("SELECT sollsum FROM ambuchung WHERE rech_id = 2030003002"), "0,00");
    ASSERT_EQ(buchen(auftrag(1, BelegArt::Rechnung, 1)), 2030003003);
    // Taking an entry off the first document takes off only what the cap no longer covers; the
    // entry stays entered and its 5,00 show as open (the Part would take 10,00 and show nothing).
    storno({{1, 31}});
    // The first document's 20,00 minus 5,00 leaves 15,00.
    EXPECT_EQ(zeile("SELECT sollsum FROM ambuchung WHERE rech_id = 2030003001"), "15,00");
    const SpielerStartgeld p = Startgeld::stg_spieler(StartgeldStand::laden(db(), 3), 1);
    EXPECT_EQ(QString("%1 %2 %3").arg(p.soll.text(), p.ist.text(), p.startgeld().text()), "25,00 20,00 5,00");
}

TEST_P(BelegeTest, PartPaymentIsOnlyRefundedBeyondTheNewAmount) {
    ASSERT_EQ(buchenOhneFrage(2), 2030003001);
    // 10,00 is part-paid on 20300120 against the 22,00 invoice.
    ASSERT_TRUE(belege().statusSetzen(2030003001, false, "10", 20300120));
    // Cancelling Klein's 10,00 lowers soll to 12,00; the 10,00 paid stays within it, so nothing is
    // refunded.
    storno({{3, 31}});
    EXPECT_EQ(beleg(2030003001), "12,00|10,00|0,00|0,00|20300115|20300120|3|0");
    // With the extra true argument the 5,00 is added to what was paid: 10,00 + 5,00 = 15,00
    // against 12,00.
    ASSERT_TRUE(belege().statusSetzen(2030003001, false, "5", 20300121, true));
    EXPECT_EQ(beleg(2030003001), "12,00|15,00|0,00|0,00|20300115|20300121|3|0") << "overpaid";
    // Entry 4:34 (6,00) lowers soll to 6,00. ist drops 15,00 → 9,00, the smaller of the 6,00
    // cancelled and the 9,00 paid beyond the new soll.
    storno({{4, 34}});
    EXPECT_EQ(beleg(2030003001), "6,00|9,00|0,00|0,00|20300115|20300121|3|0")
        << "6,00 of 9,00 overpaid refunded";
}

TEST_P(BelegeTest, CancellationThatWouldGoNegativeIsRefused) {
    BelegAuftrag a = auftrag(1);
    // A 30,00 discount on 37,50 leaves 7,50, so taking off Berg's 12,50 would reach −5,00.
    a.rabatt = *Geld::eingabe("30");
    ASSERT_EQ(buchen(a), 2030003001); // 7,50
    EXPECT_FALSE(belege().meldungenStornieren({{2, 31}}));
    EXPECT_EQ(prompt.lastText(),
              "Stornierung nicht möglich: Der Betrag von Beleg 2030003001 würde negativ. Bitte "
              "den ganzen Beleg stornieren.");
    // The refusal changes nothing: amounts, discount and all four marks stay.
    EXPECT_EQ(beleg(2030003001), "7,50|0,00|30,00|0,00|20300115|0|2|0");
    EXPECT_EQ(gekennzeichnet().size(), 4);
}

TEST_P(BelegeTest, DocumentWithAllEntriesCancelledStaysInTheTotals) {
    BelegAuftrag a = auftrag(2);
    // 22,00 of entries plus a 3,00 fee; cancelling all three entries leaves sollsum at the fee
    // alone, and the document still counts.
    a.gebuehr = *Geld::eingabe("3");
    ASSERT_EQ(buchen(a), 2030003001);
    storno({{3, 31}, {3, 34}, {4, 34}});
    EXPECT_EQ(beleg(2030003001), "3,00|0,00|0,00|3,00|20300115|0|2|0");
    const StartgeldStand s = StartgeldStand::laden(db(), 3);
    EXPECT_EQ(Startgeld::QBuchungen(s, 2).size(), 1u);
    EXPECT_EQ(Startgeld::stg_gesamt(s).gebuehr.text(), "3,00");
}

TEST_P(BelegeTest, StatusWindowAndWholeDocumentCancellation) {
    ASSERT_EQ(buchenOhneFrage(2), 2030003001);
    // Three decimal places are refused, and the message names the allowed range.
    EXPECT_FALSE(belege().statusSetzen(2030003001, false, "1,234", 20300120));
    EXPECT_EQ(prompt.lastText(), "Ungültiger Betrag für Startgeld bezahlt (Summe): 1,234 (erlaubt 0,00 bis "
                                 "99999,99 mit höchstens zwei "
                                 "Nachkommastellen)");
    ASSERT_TRUE(belege().statusSetzen(2030003001, false, "22", 20300120));
    EXPECT_EQ(Startgeld::QBuchungen(StartgeldStand::laden(db(), 3))[0].farbe, BelegFarbe::Gruen);
    // true with an empty amount and date 0 resets the payment: istsum and buchdatum go back to 0
    // and status back to 2.
    ASSERT_TRUE(belege().statusSetzen(2030003001, true, "", 0));
    EXPECT_EQ(beleg(2030003001), "22,00|0,00|0,00|0,00|20300115|0|2|0");
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(belege().belegStornieren(2030003001));
    prompt.answer(Prompt::Answer::Yes);
    // Yes removes the document, its kept lines and every mark it set.
    EXPECT_EQ(belege().belegStornieren(2030003001), 3);
    EXPECT_EQ(prompt.lastText(), "Soll Rechnung/Quittung 2030003001 storniert werden ?");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM ambuchung"), 0);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM rechdaten"), 0);
    EXPECT_EQ(gekennzeichnet(), QStringList{});
}

TEST_P(BelegeTest, ShownAgainFromTheKeptLinesAfterAFeeChange) {
    ASSERT_EQ(buchenOhneFrage(1), 2030003001);
    // Every competition fee becomes 12,00 after booking. anzeigen rebuilds from the kept lines, so
    // Müller's line still reads 25,00 and the totals still read 37,50.
    db().exec("UPDATE konkurrenz SET stg = '12,00'");
    const std::optional<BelegInhalt> b = belege().anzeigen(2030003001);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->zeilen.size(), 2u);
    EXPECT_EQ(b->zeilen[1].stg.text(), "25,00");
    EXPECT_EQ(b->zuZahlen.text(), "37,50");
    EXPECT_EQ(b->endsumme.text(), "37,50");
    // The higher fee is shown as still open for Berg.
    EXPECT_EQ(Startgeld::stg_spieler(StartgeldStand::laden(db(), 3), 2).startgeld().text(), "2,00");
}

TEST_P(BelegeTest, DocumentWithoutKeptLinesIsReadFromItsEntries) {
    db().exec(
        "INSERT INTO ambuchung (rech_id, sollsum, istsum, rabatt, gebuehr, rechdatum, status, typ) VALUES "
        "(7, '37,50', '0,00', '', '', 20300101, 2, 0)");
    db().exec("UPDATE amklasse SET rech_id = 7 WHERE am_id IN (1, 2)");
    const StartgeldStand s = StartgeldStand::laden(db(), 3);
    ASSERT_EQ(s.zeilenVon(7).size(), 2u);
    EXPECT_EQ(s.zeilenVon(7)[1]->stg, "25,00");
    EXPECT_EQ(s.zeilenVon(7)[0]->ng, "2,50");
    EXPECT_EQ(Startgeld::QBuchungen(s, 1).size(), 1u);
    // Cancelling 1:33 lowers Müller's capped 25,00 to 20,00, so 37,50 − 5,00 = 32,50. Afterwards
    // two kept lines exist for document 7.
    storno({{1, 33}});
    EXPECT_EQ(zeile("SELECT sollsum FROM ambuchung WHERE rech_id = 7"), "32,50");
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM rechdaten WHERE rech_id = 7"), 2);
}

TEST_P(BelegeTest, DeletedRegistrationKeepsItsChargeCounting) {
    ASSERT_EQ(buchenOhneFrage(1), 2030003001);
    // Berg's entries and registration are deleted after the invoice, but the charge stays. Only
    // one participant counts, and Berg shows −12,50 in the open items.
    db().exec("DELETE FROM amklasse WHERE am_id = 2");
    db().exec("DELETE FROM anmeldung WHERE am_id = 2");
    const StartgeldStand s = StartgeldStand::laden(db(), 3);
    const VereinStartgeld v = Startgeld::stg_verein(s, 1);
    EXPECT_EQ(v.tnAnzahl, 1);
    const OffenePosten o = Belege::offenePosten(s, 1);
    ASSERT_EQ(o.spieler.size(), 1u);
    EXPECT_EQ(o.spieler[0].spieler, "BERG, Anna");
    EXPECT_EQ(o.spieler[0].startgeld().text(), "-12,50");
}

TEST_P(BelegeTest, DamagedOptionsFileRefusesDocuments) {
    // The file checks run only on backends that keep the options file beside the database.
    if (isPg())
        GTEST_SKIP() << "the options file of a server database lies in the per-user folder";
    const QString pfad = StartgeldOptionen::datei(db());
    struct Fall {
        const char* inhalt;
        const char* grund;
    };
    // An unknown layout type, a wrong root element and a non-numeric start number each refuse the
    // draft, and the message names the reason.
    for (const Fall& f : {Fall{"<optionen><layout typ=\"2\"/></optionen>", "layout/@typ 2"},
                          Fall{"<andere/>", "anderes Wurzelelement andere"},
                          Fall{"<optionen><rgnr_start>12a</rgnr_start></optionen>", "rgnr_start 12a"}}) {
        QFile d(pfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(f.inhalt);
        d.close();
        EXPECT_FALSE(belege().entwurf(auftrag(1)));
        EXPECT_EQ(prompt.lastText(), QString("Die Datei qz_stg.xml ist fehlerhaft: ") + f.grund + "!");
    }
    // A valid file with start 50 and a pattern gives 2030003050 as the next number, formatted as
    // RE-2030-003-050.
    StartgeldOptionenDaten o;
    o.rgnrStart = "50";
    o.rgnrFormat = "RE-{JJJJ}-{TTT}-{NNN}";
    ASSERT_TRUE(StartgeldOptionen::schreiben(pfad, o));
    EXPECT_EQ(belege().naechsteNummer(3, kDatum),
              std::make_pair(qint64(2030003050), QString("RE-2030-003-050")));
    // Removed so the written file does not carry into later tests.
    QFile::remove(pfad);
}

TEST_P(BelegeTest, TournamentDeletionTakesDocumentsFoundThroughTheirKeptLines) {
    ASSERT_EQ(buchenOhneFrage(2), 2030003001);
    // Once all of club 2's entries are cancelled, no mark points to 2030003001, so deletion must
    // find it through its kept lines. 2030004001 has no kept lines and survives.
    storno({{3, 31}, {3, 34}, {4, 34}});
    db().exec("INSERT INTO ambuchung (rech_id, sollsum) VALUES (2030004001, '1,00')");
    ASSERT_TRUE(TurnierLoeschung(db(), prompt).loeschen(3, 0));
    EXPECT_EQ(zeilen("SELECT rech_id FROM ambuchung"), QStringList{"2030004001"});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM rechdaten"), 0);
    prompt.unwatch();
}
