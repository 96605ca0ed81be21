/*
 * Exercises the tool's entry-fee commands on each backend against the data fillStartgeldFixture
 * writes in SetUp. It covers listing fees and open items; creating, booking, paying and cancelling
 * invoices; storing fee settings; and printing invoices and overviews as PDF. ok checks successful
 * calls. abgelehnt checks refusals and also compares a sorted dump of every schema table before
 * and after the call. PDF output is turned back into text with pdftotext and searched in order
 * with inOrdnung, and the last test starts five tool processes at once to check that concurrent
 * bookings get gap-free numbers.
 */
#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/StartgeldFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class CliStartgeldTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The fixture is written only when the base setup did not skip the test for this backend.
        if (IsSkipped())
            return;
        fillStartgeldFixture(db());
    }
    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    // Returns stdout of a call expected to exit 0. It does not check stderr, since commands such
    // as invoice print their confirmation question there.
    QString ok(const QStringList& args) {
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    }
    // Every table's rows, sorted.
    QStringList abbild() {
        QStringList out;
        for (const TableDef& t : Schema::tables()) {
            Query q = db().prepare("SELECT * FROM " + Dialect::quote(t.name));
            q.exec();
            // The column count comes from the result record, so every column of every schema table
            // takes part in the comparison.
            const int n = q.raw().record().count();
            QStringList rows;
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < n; ++i)
                    f << q.toString(i);
                // Each row carries its table name, and rows are sorted per table, so backend row
                // order does not matter.
                rows << t.name + ":" + f.join('|');
            }
            rows.sort();
            out << rows;
        }
        return out;
    }
    // A refusal: exit 1, the message, nothing changed.
    void abgelehnt(const QStringList& args, const QString& meldung) {
        // The message only has to appear within stderr, so a fragment such as the end of a
        // file-name message is enough; stdout must stay empty.
        const QStringList vorher = abbild();
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(meldung)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(abbild(), vorher);
    }
};
RALIVO_BACKENDS(CliStartgeldTest);

// Builds the expected output: lines joined by newlines plus a trailing one, as the tool prints
// them. An empty list would yield a lone newline, so empty output is compared with "" instead.
QString zeilen(const QStringList& z) {
    return z.join('\n') + '\n';
}

// Runs an external program and returns only its stdout. After at most 30 seconds it reads whatever
// has arrived, so a missing or hanging program yields empty or partial text, and the following
// assertion fails.
QString programm(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(name, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    // -layout keeps a table row on one text line, and "-" sends the text to stdout.
    return programm("pdftotext", {"-layout", pdf, "-"});
}

// The texts stand in the page text in this order, each on its own line.
::testing::AssertionResult inOrdnung(const QString& text, const QStringList& erwartet) {
    // Lines are simplified so runs of layout spaces become one blank, matching the single-spaced
    // expected texts.
    QStringList linien;
    for (const QString& l : text.split('\n'))
        linien << l.simplified();
    // ab is the first line still to search. Each match moves it past the matching line, so two
    // expected texts never match the same line, and their order is enforced.
    qsizetype ab = 0;
    for (const QString& e : erwartet) {
        qsizetype i = ab;
        while (i < linien.size() && !linien[i].contains(e))
            ++i;
        if (i == linien.size())
            return ::testing::AssertionFailure() << "nicht (in Folge) gefunden: " << e.toStdString() << "\n"
                                                 << text.toStdString();
        ab = i + 1;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_P(CliStartgeldTest, InvoiceAndTheReadCommands) {
    // invoice-number only previews the number. The invoice below gets the same number, so the
    // preview does not use it up.
    EXPECT_EQ(ok({"invoice-number", "3", "--date", "15.01.2030"}), "2030003001\t2030003001\n");
    // S rows are per player with summed amounts, and K rows are per entry; the player with three
    // 10,00 entries totals 25,00, not 30,00.
    EXPECT_EQ(ok({"fees", "3", "--club", "1"}),
              zeilen({"S\t2\t1\tTTC Zeil\tBERG, Anna\t1\t10,00\t2,50\t0,00\t0,00\t12,50",
                      "K\t2\t31\tHA\t10,00\toffen\t0",
                      "S\t1\t1\tTTC Zeil\tMÜLLER, Hans\t0\t25,00\t0,00\t0,00\t0,00\t25,00",
                      "K\t1\t31\tHA\t10,00\toffen\t0", "K\t1\t32\tHB\t10,00\toffen\t0",
                      "K\t1\t33\tHC\t10,00\toffen\t0"}));
    // Worked total: skipping entry 1:33 leaves that player 20,00. With the other player's 10,00
    // plus 2,50 late fee that makes 32,50, plus a 2,00 fee minus a 1,50 discount gives 33,00.
    const CliLauf r = cli(
        {"invoice", "3", "1", "--rabatt", "1,5", "--gebuehr", "2", "--date", "15.01.2030", "--skip", "1:33"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out,
        zeilen({"beleg\t2030003001\t2030003001\trechnung\t1\tTTC Zeil\t20300115\t32,50\t2,00\t1,50\t33,00\t1",
                "zeile\t2\tBERG, Anna\tHA\t10,00\t2,50", "zeile\t1\tMÜLLER, Hans\tHA, HB\t20,00\t0,00"}));
    // The confirmation question goes to stderr, so stdout holds only the document rows.
    EXPECT_EQ(r.err, "Soll Rechnung 2030003001 gebucht werden ?\n");
    // Soll 57,00 plus 2,50 late fees plus the 2,00 fee minus the 1,50 discount is 60,00, hence a
    // balance of -60,00 with nothing paid. Still unbilled: 57,00 + 2,50 - 32,50 = 27,00.
    EXPECT_EQ(ok({"fee-totals", "3"}),
              zeilen({"Startgeld Soll:\t57,00", "Nachmeldegebühr:\t2,50", "Gebühr:\t2,00", "Rabatt:\t1,50",
                      "Belege Soll:\t33,00", "Noch nicht berechnet:\t27,00", "Startgeld Ist:\t0,00",
                      "Startgeld Saldo:\t-60,00", "Währung:\tEUR"}));
    EXPECT_EQ(ok({"fee-clubs", "3"}), zeilen({"3\tSC Ohne\t1\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00\tgruen",
                                              "2\tTSV Bamberg\t2\t22,00\t0,00\t0,00\t0,00\t0,00\t22,00\trot",
                                              "1\tTTC Zeil\t2\t35,00\t2,50\t2,00\t1,50\t0,00\t38,00\trot"}));
    EXPECT_EQ(ok({"fee-box", "1"}), zeilen({"spieler\t25,00\t20,00\t5,00\tEUR",
                                            "verein\tVerein - TTC Zeil.\t38,00\t0,00\t38,00\tEUR"}));
    EXPECT_EQ(ok({"bookings", "3"}),
              "2030003001\t1\tTTC Zeil\t0\t2\t33,00\t1,50\t2,00\t0,00\t20300115\t0\tblau\t0\n");
    // Paying 30 of the 33,00 sets status 3 and records the payment date.
    EXPECT_EQ(ok({"booking-status", "2030003001", "--bezahlt", "30", "--date", "20.01.2030"}),
              "2030003001\t3\t30,00\t20300120\n");
    // Open items list the 3,00 left on the booking and the 27,00 unbilled per player, which sum to
    // 30,00.
    EXPECT_EQ(ok({"open-items", "3"}),
              zeilen({"B\t2030003001\t1\tTTC Zeil\t0\t3\t20300115\t33,00\t30,00\t3,00",
                      "S\t3\t2\tTSV Bamberg\tKLEIN, Eva\t16,00", "S\t4\t2\tTSV Bamberg\tÖZDEMIR, Ali\t6,00",
                      "S\t1\t1\tTTC Zeil\tMÜLLER, Hans\t5,00", "summe\t3,00\t27,00\t30,00"}));
    // Cancelling entry 1:32 removes 10,00: Soll falls from 33,00 to 23,00, and Ist is lowered from
    // 30,00 to the new Soll of 23,00.
    EXPECT_EQ(ok({"booking-cancel-entries", "1:32", "--date", "16.01.2030", "--time", "08:09:10"}),
              "2030003001\t10,00\t23,00\t23,00\n");
    EXPECT_EQ(ok({"booking", "2030003001"}),
              zeilen({"beleg\t2030003001\t2030003001\trechnung\t3\t1\tTTC "
                      "Zeil\t20300115\t20300120\t3\t0\t23,00\t1,50\t"
                      "2,00\t23,00",
                      "zeile\t2\tBERG, Anna\tHA\t10,00\t2,50", "zeile\t1\tMÜLLER, Hans\tHA\t10,00\t0,00",
                      "meldung\t1\t31\tHA", "meldung\t2\t31\tHA", "info\t16.01.2030 08:09:10 STORNO",
                      "info\tMÜLLER, Hans 10,00", "info\tSOLL: 33,00 -> neu SOLL: 23,00",
                      "info\tIST: 30,00 -> neu IST: 23,00", "info\t--------------------"}));
    // Full cancellation prints status 2, asks its question on stderr, and leaves no booking listed
    // for the tournament.
    const CliLauf c = cli({"booking-cancel", "2030003001"});
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.out, "2030003001\t2\n");
    EXPECT_EQ(c.err, "Soll Rechnung/Quittung 2030003001 storniert werden ?\n");
    EXPECT_EQ(ok({"bookings", "3"}), "");
}

TEST_P(CliStartgeldTest, InvoiceAllNumbersTheClubsInOrder) {
    QTemporaryDir dir;
    // Numbers follow the club order that fee-clubs prints, not the club ids: club 2 gets ...001
    // and club 1 gets ...002. Club 3 has nothing open, so it only gets a note on stderr while the
    // run still exits 0.
    const CliLauf r =
        cli({"invoice-all", "3", "--kind", "quittung", "--date", "15.01.2030", "--pdf-dir", dir.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Each document is written to --pdf-dir as number_clubname.pdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"2030003001_TSV Bamberg.pdf", "2030003002_TTC Zeil.pdf"}));
    EXPECT_TRUE(inOrdnung(pdfText(dir.filePath("2030003002_TTC Zeil.pdf")),
                          {"Quittung", "Rech.Nr.: 2030003002", "BERG, Anna HA 10,00 2,50",
                           "Endbetrag: 37,50 EUR", "Betrag erhalten, 15.01.2030 ________________________",
                           "Unterschrift Veranstalter", "1 von 1"}));
    EXPECT_EQ(r.err, "Für Verein SC Ohne ist kein offenes Startgeld vorhanden!\n");
    EXPECT_EQ(
        r.out,
        zeilen({"beleg\t2030003001\t2030003001\tquittung\t2\tTSV Bamberg\t20300115\t22,00\t0,00\t0,00\t"
                "22,00\t1",
                "zeile\t3\tKLEIN, Eva\tHA, D\t16,00\t0,00", "zeile\t4\tÖZDEMIR, Ali\tD\t6,00\t0,00",
                "beleg\t2030003002\t2030003002\tquittung\t1\tTTC Zeil\t20300115\t37,50\t0,00\t0,00\t"
                "37,50\t1",
                "zeile\t2\tBERG, Anna\tHA\t10,00\t2,50", "zeile\t1\tMÜLLER, Hans\tHA, HB, HC\t25,00\t0,00"}));
    // After invoicing all clubs, nothing remains unbilled (the sixth line of fee-totals).
    EXPECT_EQ(ok({"fee-totals", "3"}).split('\n')[5], "Noch nicht berechnet:\t0,00");
}

TEST_P(CliStartgeldTest, RefusalsChangeNothing) {
    abgelehnt({"invoice", "3", "3", "--date", "15.01.2030"},
              "Für Verein SC Ohne ist kein offenes Startgeld vorhanden!");
    // Amounts allow at most two decimals, so 1,234 is refused.
    abgelehnt({"invoice", "3", "1", "--rabatt", "1,234"},
              "Ungültiger Betrag für Rabatt: 1,234 (erlaubt 0,00 bis 99999,99 mit höchstens zwei "
              "Nachkommastellen)");
    abgelehnt({"invoice", "3", "1", "--rabatt", "50", "--date", "15.01.2030"},
              "Der Rabatt ist höher als der zu zahlende Betrag!");
    abgelehnt({"invoice", "9", "1"}, "Turnier nicht vorhanden: 9");
    abgelehnt({"invoice", "3", "7"}, "Verein nicht vorhanden: 7");
    abgelehnt({"invoice", "3", "1", "--player", "3"}, "Anmeldung 3 gehört nicht zu Verein 1 im Turnier 3!");
    abgelehnt({"invoice", "3", "1", "--skip", "1:34"}, "Meldung nicht vorhanden: 1:34");
    // Dates are checked for a real day, so a day the month does not have is refused.
    abgelehnt({"invoice", "3", "1", "--date", "31.02.2030"}, "Das eingebene Datum ist falsch.");
    abgelehnt({"booking-cancel-entries", "1:31"}, "Die Meldung 1:31 steht auf keinem Beleg!");
    abgelehnt({"booking-status", "5", "--gebucht"}, "Beleg nicht vorhanden: 5");
    // A stored fee that is not an amount makes the invoice for club 2 fail, and the message names
    // that competition.
    db().exec("UPDATE konkurrenz SET stg = 'zehn' WHERE kn_id = 34");
    abgelehnt({"invoice", "3", "2"}, "Ungültiger Betrag 'zehn' bei Startgeld der Konkurrenz Doppel!");
    // An unknown option or document kind is a usage error with exit 2.
    EXPECT_EQ(cli({"fees", "3", "--ohne-ausser-konkurrenz"}).code, 2);
    EXPECT_EQ(cli({"invoice", "3", "1", "--kind", "mahnung"}).code, 2);
}

TEST_P(CliStartgeldTest, FeeSetStoresCheckedAmountsOnly) {
    // A second tournament owning competition 41 lets the test check that another tournament's
    // competition is refused.
    db().exec(
        "INSERT INTO turniere (t_id, tur_bez, stgmax, ng, wkz, v_id) VALUES (4, 'Andere', '', '', 'EUR', 0)");
    db().exec("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (2, 4, 'Damen')");
    db().exec(
        "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, kn_abkz, stg, typ) VALUES (41, 2, 'Damen A', 'DA', "
        "'5,00', 1)");
    const QString betrag = " (erlaubt 0,00 bis 99999,99 mit höchstens zwei Nachkommastellen)";
    // Only a comma separates decimals, so 1.5 is refused.
    abgelehnt({"fee-set", "3", "--stgmax", "1.5"}, "Ungültiger Betrag für Max. Startgeld: 1.5" + betrag);
    abgelehnt({"fee-set", "3", "--ng", "5", "--stg", "31=-1"},
              "Ungültiger Betrag für Startgeld: -1" + betrag);
    abgelehnt({"fee-set", "3", "--ng", "123456"}, "Ungültiger Betrag für Nachmeldegebühr: 123456" + betrag);
    abgelehnt({"fee-set", "3", "--stgmax", "30", "--wkz", "EUROPA"},
              "Die Eingabe im Feld Währung (EUR) ist zu lang (höchstens 5 Zeichen).");
    abgelehnt({"fee-set", "3", "--wkz", " "}, "Währung (EUR)");
    abgelehnt({"fee-set", "3", "--stg", "99=5"}, "Konkurrenz nicht vorhanden: 99");
    abgelehnt({"fee-set", "3", "--ng", "1", "--stg", "41=5"}, "Konkurrenz 41 gehört nicht zum Turnier 3");
    abgelehnt({"fee-set", "9", "--ng", "1"}, "Turnier nicht vorhanden: 9");
    // --stg without =amount is malformed and exits 2.
    EXPECT_EQ(cli({"fee-set", "3", "--stg", "31"}).code, 2);

    // Accepted values are normalised: 0008,5 is stored as 8,50, 12 as 12,00, and the padded
    // currency is trimmed to CHF.
    EXPECT_EQ(ok({"fee-set", "3", "--stgmax", "30", "--ng", "0008,5", "--wkz", " CHF ", "--stg", "31=12",
                  "--stg", "34=7,5"}),
              "");
    Query q = db().prepare("SELECT stgmax, ng, wkz FROM turniere WHERE t_id = 3");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QStringList({q.toString(0), q.toString(1), q.toString(2)}),
              QStringList({"30,00", "8,50", "CHF"}));
    Query k = db().prepare("SELECT stg FROM konkurrenz ORDER BY kn_id");
    k.exec();
    QStringList stg;
    while (k.next())
        stg << k.toString(0);
    // Only competitions 31 and 34 changed; 32 and 33 keep 10,00, and tournament 4's competition 41
    // keeps 5,00.
    EXPECT_EQ(stg, QStringList({"12,00", "10,00", "10,00", "7,50", "5,00"}));
}

TEST_P(CliStartgeldTest, DocumentsAndOverviewAsPdf) {
    QTemporaryDir dir;
    const QString rechnung = dir.filePath("r.pdf");
    // Invoice for club 2 with a 1,00 fee: 22,00 plus 1,00 gives the 23,00 Endbetrag checked below.
    ASSERT_EQ(cli({"invoice", "3", "2", "--date", "15.01.2030", "--gebuehr", "1", "--pdf", rechnung}).code,
              0);
    EXPECT_TRUE(inOrdnung(pdfText(rechnung), {"TTC ZEIL - HAUPTSTR. 1, 97475 ZEIL",
                                              "TSV Bamberg",
                                              "Kurt Kasse",
                                              "Domplatz 3",
                                              "96049 Bamberg",
                                              "Rechnung",
                                              "Rech.Datum: 15.01.2030",
                                              "Rech.Nr.: 2030003001",
                                              "Startgeld - Vereinsmeisterschaft",
                                              "Spieler Klassen Startgeld Nachmeldegebühr",
                                              "KLEIN, Eva HA, D 16,00 0,00",
                                              "ÖZDEMIR, Ali D 6,00 0,00",
                                              "zu zahlen: 22,00 EUR",
                                              "Gebühr: 1,00 EUR",
                                              "Rabatt: 0,00 EUR",
                                              "Endbetrag: 23,00 EUR",
                                              "Bitte überweisen Sie den fälligen Betrag auf das Konto",
                                              "IBAN/Konto-Nr.: DE89 3704 0044 0532 0130 00",
                                              "BIC/BLZ: BYLADEM1SWU",
                                              "BANK: Sparkasse",
                                              "1 von 1"}));
    const QString wieder = dir.filePath("w.pdf");
    // Reprinting the booked invoice by its number yields exactly the same page text.
    ASSERT_EQ(cli({"booking", "2030003001", "--pdf", wieder}).code, 0);
    EXPECT_EQ(pdfText(wieder), pdfText(rechnung));

    const QString abbuchung = dir.filePath("a.pdf");
    // --no-book prints without booking, yet it takes the next number, ...002. The overview below
    // still shows only the 23,00 booked earlier.
    ASSERT_EQ(cli({"invoice", "3", "1", "--kind", "abbuchung", "--date", "16.01.2030", "--no-book", "--pdf",
                   abbuchung})
                  .code,
              0);
    EXPECT_TRUE(inOrdnung(
        pdfText(abbuchung),
        {"TTC Zeil", "Karl Schmidt", "Abbuchung", "Rech.Nr.: 2030003002", "BERG, Anna HA 10,00 2,50",
         "MÜLLER, Hans HA, HB, HC 25,00 0,00", "Endbetrag: 37,50 EUR",
         "Der Betrag wird von folgendem Konto abgebucht:", "IBAN/Konto-Nr.: DE89 3704 0044 0532 0130 00"}));

    const QString uebersicht = dir.filePath("u.pdf");
    // The open column of club 2 is 22,00 + 1,00 = 23,00. The balance of -60,50 is 57,00 + 2,50 +
    // 1,00 with nothing paid.
    ASSERT_EQ(cli({"fee-clubs", "3", "--pdf", uebersicht}).code, 0);
    EXPECT_TRUE(inOrdnung(
        pdfText(uebersicht),
        {"Vereinsmeisterschaft", "Übersicht Startgeld", "Verein TN Anzahl SOLL NG Gebühr Rabatt IST offen",
         "SC Ohne 1 0,00 0,00 0,00 0,00 0,00 0,00", "TSV Bamberg 2 22,00 0,00 1,00 0,00 0,00 23,00",
         "TTC Zeil 2 35,00 2,50 0,00 0,00 0,00 37,50", "Startgeld Soll: 57,00 EUR",
         "Nachmeldegebühr: 2,50 EUR", "Gebühr: 1,00 EUR", "Rabatt: 0,00 EUR", "Belege Soll: 23,00 EUR",
         "Noch nicht berechnet: 37,50 EUR", "Startgeld Ist: 0,00 EUR", "Startgeld Saldo: -60,50 EUR"}));

    // Refused before printing: no file.
    const QString nichts = dir.filePath("n.pdf");
    abgelehnt({"invoice", "3", "1", "--rabatt", "50", "--pdf", nichts},
              "Der Rabatt ist höher als der zu zahlende Betrag!");
    // An unwritable target folder is refused like a bad value: exit 1 and no change to any table.
    abgelehnt({"invoice", "3", "1", "--pdf", dir.filePath("fehlt/x.pdf")}, "kann nicht geschrieben werden.");
    EXPECT_FALSE(QFileInfo::exists(nichts));
}

TEST_P(CliStartgeldTest, LongInvoiceRepeatsItsColumnHeads) {
    {
        // The 80 players, one 10,00 entry each, are inserted in one transaction. They belong to
        // club 3, which had nothing open, so the invoice totals 800,00.
        Transaction tx(db());
        for (int i = 0; i < 80; ++i) {
            const Binds b = {{":sl", 100 + i}, {":name", QString("SPIELER%1").arg(i, 2, 10, QChar('0'))}};
            db().exec("INSERT INTO spieler (sl_id, name, vorname, v_id) VALUES (:sl, :name, 'Max', 3)", b);
            db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (:sl, 3, 3, :sl, 0)",
                      {{":sl", 100 + i}});
            db().exec(
                "INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id) VALUES (:sl, :sl, 31, 0, 0)",
                {{":sl", 100 + i}});
        }
        tx.commit();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lang.pdf");
    ASSERT_EQ(cli({"invoice", "3", "3", "--no-book", "--date", "15.01.2030", "--pdf", pdf}).code, 0);
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so their count is the page count.
    const qsizetype seiten = text.count('\f');
    ASSERT_GE(seiten, 2);
    QString einfach;
    for (const QString& l : text.split('\n'))
        einfach += l.simplified() + '\n';
    // The column head must appear once on every page.
    EXPECT_EQ(einfach.count("Spieler Klassen Startgeld Nachmeldegebühr"), seiten);
    // Page labels read n von total, and the column head reappears after page 1.
    EXPECT_TRUE(
        inOrdnung(text, {"SPIELER00, Max", QString("1 von %1").arg(seiten), "Spieler Klassen",
                         "SPIELER79, Max", "Endbetrag: 800,00 EUR", QString("%1 von %1").arg(seiten)}));
}

TEST_P(CliStartgeldTest, HeadPictureAndItsFallback) {
    if (isPg())
        GTEST_SKIP() << "the options file of a server database lies in the per-user folder";
    QTemporaryDir dir;
    const QString quelle = dir.filePath("kopf.png");
    QImage bild(400, 80, QImage::Format_RGB32);
    bild.fill(Qt::darkBlue);
    ASSERT_TRUE(bild.save(quelle));
    // The options file and the copied picture live in the folder of the database file.
    const QString ordner = QFileInfo(database().url()).absolutePath();
    // invoice-options copies the picture into that folder and prints every option, with the unset
    // ones empty.
    EXPECT_EQ(ok({"invoice-options", "--layout", "1", "--bild", quelle}),
              zeilen({"hinweis\t", "layout\t1", "datei\tkopf.png", "rgnr_start\t", "rgnr_format\t"}));
    ASSERT_TRUE(QFileInfo::exists(ordner + "/kopf.png"));
    const QString pdf = dir.filePath("b.pdf");
    ASSERT_EQ(cli({"invoice", "3", "1", "--no-book", "--pdf", pdf}).code, 0);
    const QStringList bilder = programm("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(bilder.size(), 3) << bilder.join('\n').toStdString(); // two head lines, one image
    // With a head picture, the text letterhead is not printed.
    EXPECT_FALSE(pdfText(pdf).contains("TTC ZEIL - HAUPTSTR."));

    ASSERT_TRUE(QFile::remove(ordner + "/kopf.png"));
    // Once the copied file is gone, the invoice falls back to the text letterhead and contains no
    // image.
    ASSERT_EQ(cli({"invoice", "3", "1", "--no-book", "--pdf", pdf}).code, 0);
    EXPECT_EQ(programm("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(pdfText(pdf).contains("TTC ZEIL - HAUPTSTR. 1, 97475 ZEIL"));
    abgelehnt({"invoice-options", "--bild", dir.filePath("fehlt.png")}, "ist nicht vorhanden.");
    // Removes the options file that invoice-options wrote.
    QFile::remove(ordner + "/qz_stg.xml");
}

TEST_P(CliStartgeldTest, FiveProcessesNumberFourDocumentsWithoutGaps) {
    // Adds club 4 with one registered player and two more entries, so four clubs have open fees.
    db().exec("INSERT INTO verein (v_id, vnr, verein, n_id, rg_id) VALUES (4, '104', 'DJK Vier', 0, 0)");
    db().exec("INSERT INTO spieler (sl_id, name, vorname, v_id) VALUES (6, 'VOGEL', 'Uwe', 4)");
    db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, nachmeld) VALUES (6, 3, 4, 6, 0)");
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, am_id2, amd_id) VALUES (8, 5, 31, 0, 0), "
              "(9, 6, 32, 0, 0)");
    // Club 1 is invoiced by two processes at once, and only one of them may book it.
    const QStringList vereine = {"1", "2", "3", "4", "1"};
    // Twenty rounds make a race between the processes more likely to show up.
    for (int runde = 0; runde < 20; ++runde) {
        std::vector<std::unique_ptr<QProcess>> laeufe;
        for (const QString& v : vereine) {
            laeufe.push_back(std::make_unique<QProcess>());
            laeufe.back()->start(binDir() + "/ralivo-cli",
                                 {"invoice", database().url(), "3", v, "--date", "15.01.2030"});
        }
        QStringList fehler;
        int gebucht = 0;
        for (auto& p : laeufe) {
            ASSERT_TRUE(p->waitForFinished(60000));
            if (p->exitCode() == 0)
                ++gebucht;
            else
                fehler << QString::fromUtf8(p->readAllStandardError());
        }
        ASSERT_EQ(gebucht, 4) << "Runde " << runde << ": " << fehler.join('\n').toStdString();
        ASSERT_EQ(fehler.size(), 1);
        // The losing club-1 process either finds nothing open, or finds that its entries changed
        // after it built its invoice; both ways refuse.
        EXPECT_TRUE(fehler[0].contains("Für Verein TTC Zeil ist kein offenes Startgeld vorhanden!") ||
                    fehler[0].contains(" wurde nicht gebucht: Die Meldungen von Verein TTC Zeil wurden "
                                       "inzwischen geändert. Bitte den Beleg neu erstellen."))
            << fehler[0].toStdString();
        QStringList nummern;
        Query q = db().prepare("SELECT rech_id FROM ambuchung ORDER BY rech_id");
        q.exec();
        while (q.next())
            nummern << q.toString(0);
        // The four bookings get consecutive numbers with no gap, even though one process failed.
        ASSERT_EQ(nummern, QStringList({"2030003001", "2030003002", "2030003003", "2030003004"}))
            << "Runde " << runde;
        EXPECT_EQ(db().count("SELECT COUNT(DISTINCT v_id) FROM rechdaten"), 4);
        EXPECT_EQ(ok({"fee-totals", "3"}).split('\n')[5], "Noch nicht berechnet:\t0,00");
        // Bookings and entry links are reset so every round starts from the same open fees.
        Transaction tx(db());
        db().exec("DELETE FROM rechdaten");
        db().exec("DELETE FROM ambuchung");
        db().exec("UPDATE amklasse SET rech_id = 0");
        tx.commit();
    }
}
