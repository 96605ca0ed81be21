#include "centraldata/Anschriften.h"
#include "centraldata/CentralFixture.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"
#include "support/TestSupport.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class DeletionRecheckTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        zentral::regionen(db());
        zentral::gebiet(db(), 6, "Eifel", "EI", 0);
        zentral::anschrift(db(), 1, "Meier", "Eva", "Bonn");
        zentral::anschrift(db(), 2, "Kasse", "Karl", "Bonn");
        zentral::verein(db(), 1, "100", "TTC Bonn", 4, 1);
        zentral::verein(db(), 2, "200", "SV Bad", 5);
        zentral::spieler(db(), 1, 1, "Müller", "Hans", "01.02.1990");
    }
};
RALIVO_BACKENDS(DeletionRecheckTest);

} // namespace

// While the question is open another workstation starts using the record; the deletion
// must still be refused, with the message the check before the question would have shown.
TEST_P(DeletionRecheckTest, ARowThatAppearsWhileTheQuestionIsOpenStopsTheDeletion) {
    struct Fall {
        std::function<bool()> loeschen;
        QString frage;
        const char* zwischendurch;
        QString meldung;
        const char* nochDa;
    };
    const Fall faelle[] = {
        {[this] { return Gebiete(db(), prompt).loeschen(3); },
         "Soll Gebiet Bezirk Aachen wirklich gelöscht werden ?",
         "INSERT INTO gebiet (g_id, gebiet, abkz, gu_id) VALUES (7, 'Kreis Düren', 'DN', 3)",
         "Das Gebiet kann nicht gelöscht werden, da noch noch Gebiete unter Bezirk Aachen existieren.",
         "SELECT COUNT(*) FROM gebiet WHERE g_id = 3"},
        {[this] { return Gebiete(db(), prompt).loeschen(6); }, "Soll Gebiet Eifel wirklich gelöscht werden ?",
         "INSERT INTO verein (v_id, verein, g_id) VALUES (9, 'TTC Eifel', 6)",
         "Das Gebiet kann nicht gelöscht werden, da noch Vereine zu Eifel existieren.",
         "SELECT COUNT(*) FROM gebiet WHERE g_id = 6"},
        {[this] { return Vereine(db(), prompt).loeschen(2); },
         "Soll Verein 200 SV Bad wirklich gelöscht werden ?",
         "INSERT INTO spieler (sl_id, v_id, name) VALUES (9, 2, 'Neu')",
         "Verein kann nicht gelöscht werden, da dieser noch Spieler besitzt!",
         "SELECT COUNT(*) FROM verein WHERE v_id = 2"},
        {[this] { return Spieler(db(), prompt).loeschen(1); },
         "Soll Datensatz Hans Müller wirklich gelöscht werden ?",
         "INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (9, 1, 1, 1)",
         "Spieler kann nicht gelöscht werden, da dieser noch bei einem Turnier verwendet wird!",
         "SELECT COUNT(*) FROM spieler WHERE sl_id = 1"},
        {[this] { return Anschriften(db(), prompt).loeschen(2); },
         "Soll Datensatz Karl Kasse wirklich gelöscht werden ?",
         "INSERT INTO verein (v_id, verein, g_id, n_id) VALUES (10, 'SV Kasse', 4, 2)",
         "Anschrift kann nicht gelöscht werden, da dieser noch bei Vereinen genutzt wird!",
         "SELECT COUNT(*) FROM name WHERE n_id = 2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.frage.toStdString());
        const size_t vorher = prompt.log().size();
        prompt.answer(Prompt::Answer::Ok, [this, &f] { db().exec(QString::fromUtf8(f.zwischendurch)); });
        EXPECT_FALSE(f.loeschen());
        ASSERT_EQ(prompt.log().size(), vorher + 2);
        EXPECT_EQ(prompt.log()[vorher].text, f.frage);
        EXPECT_EQ(prompt.log()[vorher + 1].kind, "warning");
        EXPECT_EQ(prompt.lastText(), f.meldung);
        EXPECT_EQ(db().count(QString::fromUtf8(f.nochDa)), 1);
    }
}
