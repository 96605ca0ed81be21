#include "db/Dialect.h"
#include "db/Schema.h"
#include "support/TestSupport.h"
#include "tournament/StartgeldFixture.h"

#include <QSqlRecord>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class CliStartgeldTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillStartgeldFixture(db());
    }
    CliLauf cli(QStringList args) {
        args.insert(1, database().url());
        return ralivoCli(args);
    }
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
            const int n = q.raw().record().count();
            QStringList rows;
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < n; ++i)
                    f << q.toString(i);
                rows << t.name + ":" + f.join('|');
            }
            rows.sort();
            out << rows;
        }
        return out;
    }
    // A refusal: exit 1, the message, nothing changed.
    void abgelehnt(const QStringList& args, const QString& meldung) {
        const QStringList vorher = abbild();
        const CliLauf r = cli(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(meldung)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(abbild(), vorher);
    }
};
RALIVO_BACKENDS(CliStartgeldTest);

QString zeilen(const QStringList& z) {
    return z.join('\n') + '\n';
}

} // namespace

TEST_P(CliStartgeldTest, InvoiceAndTheReadCommands) {
    EXPECT_EQ(ok({"invoice-number", "3", "--date", "15.01.2030"}), "2030003001\t2030003001\n");
    EXPECT_EQ(ok({"fees", "3", "--club", "1"}),
              zeilen({"S\t2\t1\tTTC Zeil\tBERG, Anna\t1\t10,00\t2,50\t0,00\t0,00\t12,50",
                      "K\t2\t31\tHA\t10,00\toffen\t0",
                      "S\t1\t1\tTTC Zeil\tMÜLLER, Hans\t0\t25,00\t0,00\t0,00\t0,00\t25,00",
                      "K\t1\t31\tHA\t10,00\toffen\t0", "K\t1\t32\tHB\t10,00\toffen\t0",
                      "K\t1\t33\tHC\t10,00\toffen\t0"}));
    const CliLauf r = cli(
        {"invoice", "3", "1", "--rabatt", "1,5", "--gebuehr", "2", "--date", "15.01.2030", "--skip", "1:33"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out,
        zeilen({"beleg\t2030003001\t2030003001\trechnung\t1\tTTC Zeil\t20300115\t32,50\t2,00\t1,50\t33,00\t1",
                "zeile\t2\tBERG, Anna\tHA\t10,00\t2,50", "zeile\t1\tMÜLLER, Hans\tHA, HB\t20,00\t0,00"}));
    EXPECT_EQ(r.err, "Soll Rechnung 2030003001 gebucht werden ?\n");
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
    EXPECT_EQ(ok({"booking-status", "2030003001", "--bezahlt", "30", "--date", "20.01.2030"}),
              "2030003001\t3\t30,00\t20300120\n");
    EXPECT_EQ(ok({"open-items", "3"}),
              zeilen({"B\t2030003001\t1\tTTC Zeil\t0\t3\t20300115\t33,00\t30,00\t3,00",
                      "S\t3\t2\tTSV Bamberg\tKLEIN, Eva\t16,00", "S\t4\t2\tTSV Bamberg\tÖZDEMIR, Ali\t6,00",
                      "S\t1\t1\tTTC Zeil\tMÜLLER, Hans\t5,00", "summe\t3,00\t27,00\t30,00"}));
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
    const CliLauf c = cli({"booking-cancel", "2030003001"});
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.out, "2030003001\t2\n");
    EXPECT_EQ(c.err, "Soll Rechnung/Quittung 2030003001 storniert werden ?\n");
    EXPECT_EQ(ok({"bookings", "3"}), "");
}

TEST_P(CliStartgeldTest, InvoiceAllNumbersTheClubsInOrder) {
    const CliLauf r = cli({"invoice-all", "3", "--kind", "quittung", "--date", "15.01.2030"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "Für Verein SC Ohne ist kein offenes Startgeld vorhanden!\n");
    EXPECT_EQ(
        r.out,
        zeilen({"beleg\t2030003001\t2030003001\tquittung\t2\tTSV Bamberg\t20300115\t22,00\t0,00\t0,00\t"
                "22,00\t1",
                "zeile\t3\tKLEIN, Eva\tHA, D\t16,00\t0,00", "zeile\t4\tÖZDEMIR, Ali\tD\t6,00\t0,00",
                "beleg\t2030003002\t2030003002\tquittung\t1\tTTC Zeil\t20300115\t37,50\t0,00\t0,00\t"
                "37,50\t1",
                "zeile\t2\tBERG, Anna\tHA\t10,00\t2,50", "zeile\t1\tMÜLLER, Hans\tHA, HB, HC\t25,00\t0,00"}));
    EXPECT_EQ(ok({"fee-totals", "3"}).split('\n')[5], "Noch nicht berechnet:\t0,00");
}

TEST_P(CliStartgeldTest, RefusalsChangeNothing) {
    abgelehnt({"invoice", "3", "3", "--date", "15.01.2030"},
              "Für Verein SC Ohne ist kein offenes Startgeld vorhanden!");
    abgelehnt({"invoice", "3", "1", "--rabatt", "1,234"},
              "Ungültiger Betrag für Rabatt: 1,234 (erlaubt 0,00 bis 99999,99 mit höchstens zwei "
              "Nachkommastellen)");
    abgelehnt({"invoice", "3", "1", "--rabatt", "50", "--date", "15.01.2030"},
              "Der Rabatt ist höher als der zu zahlende Betrag!");
    abgelehnt({"invoice", "9", "1"}, "Turnier nicht vorhanden: 9");
    abgelehnt({"invoice", "3", "7"}, "Verein nicht vorhanden: 7");
    abgelehnt({"invoice", "3", "1", "--player", "3"}, "Anmeldung 3 gehört nicht zu Verein 1 im Turnier 3!");
    abgelehnt({"invoice", "3", "1", "--skip", "1:34"}, "Meldung nicht vorhanden: 1:34");
    abgelehnt({"invoice", "3", "1", "--date", "31.02.2030"}, "Das eingebene Datum ist falsch.");
    abgelehnt({"booking-cancel-entries", "1:31"}, "Die Meldung 1:31 steht auf keinem Beleg!");
    abgelehnt({"booking-status", "5", "--gebucht"}, "Beleg nicht vorhanden: 5");
    db().exec("UPDATE konkurrenz SET stg = 'zehn' WHERE kn_id = 34");
    abgelehnt({"invoice", "3", "2"}, "Ungültiger Betrag 'zehn' bei Startgeld der Konkurrenz Doppel!");
    EXPECT_EQ(cli({"fees", "3", "--ohne-ausser-konkurrenz"}).code, 2);
    EXPECT_EQ(cli({"invoice", "3", "1", "--kind", "mahnung"}).code, 2);
}
