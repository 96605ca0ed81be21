#include "support/TestSupport.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/TurnierLoeschung.h"
#include "tournament/Turniere.h"
#include "tournament/Turnierhallen.h"

#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Tournament 1 "Pokal" is empty; tournament 2 "Stadt" has class 1 "Herren" without
// competitions, class 2 "Damen" with competition 1 "Damen A" (a draw, no entries, no
// matches) and the hall layout 1 whose table 1 nothing is played on yet.
class TurnierRecheckTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : {
                 "INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Pokal'), (2, 'Stadt')",
                 "INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 2, 'Herren'), (2, 2, 'Damen')",
                 "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 2, 'Damen A', 1)",
                 "INSERT INTO al_conf (al_id, kn_id, al_bez) VALUES (1, 1, 'Vorrunde')",
                 "INSERT INTO al_systemfeld (syf_id, al_id, grnr) VALUES (1, 1, 1)",
                 "INSERT INTO zd_halle (ha_id, ha_lokal1) VALUES (1, 'Sporthalle Süd')",
                 "INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Aufbau')",
                 "INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (1, 1, 1)",
                 "INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 2, 1)",
             })
            db().exec(QString::fromUtf8(sql));
    }
};
RALIVO_BACKENDS(TurnierRecheckTest);

} // namespace

// While the question is open another workstation changes what the deletion depends on;
// the deletion looks again inside its write and stops.
TEST_P(TurnierRecheckTest, AChangeWhileTheQuestionIsOpenStopsTheDeletion) {
    struct Fall {
        std::function<bool()> loeschen;
        QString frage;
        const char* zwischendurch;
        QString meldung; // empty: refused without a word, as before the question
        const char* nochDa;
    };
    const Fall faelle[] = {
        {[this] { return Turniere(db(), prompt).loeschen(1); },
         "Soll Turnier Pokal wirklich gelöscht werden ?",
         "INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (9, 1, 'Neu')", "",
         "SELECT COUNT(*) FROM turniere WHERE t_id = 1"},
        {[this] { return Klassen(db(), prompt).loeschen(1); },
         "Soll Turnierklasse Herren wirklich gelöscht werden ?",
         "INSERT INTO konkurrenz (kn_id, kl_id, kn_bez) VALUES (9, 1, 'Neu')", "",
         "SELECT COUNT(*) FROM klassen WHERE kl_id = 1"},
        {[this] { return Konkurrenzen(db(), prompt).loeschen(1); },
         "Soll Turnierkonkurrenz Damen A wirklich gelöscht werden ?",
         "INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (9, 1, 1)", "",
         "SELECT COUNT(*) FROM konkurrenz WHERE kn_id = 1"},
        {[this] { return Turnierhallen(db(), prompt).loeschen(1); },
         "Soll Sporthalle Sporthalle Süd bei Turnier wirklich gelöscht werden ?",
         "INSERT INTO sb_ergebnisse (erg_id, syf_id, ts_id) VALUES (9, 1, 1)",
         "Sporthalle kann nicht gelöscht werden, da diese beim Turnier noch verwendet wird!",
         "SELECT COUNT(*) FROM tk_turnierhallen WHERE th_id = 1"},
        // Deleted elsewhere meanwhile: nothing to delete, and no claim that it was.
        {[this] { return TurnierLoeschung(db(), prompt).komplettLoeschen(1, 1); },
         "Soll Turnier Pokal komplett gelöscht werden ?", "DELETE FROM turniere WHERE t_id = 1",
         "Das Turnier mit der Nummer 1 ist nicht vorhanden.", "SELECT COUNT(*) FROM turniere WHERE t_id = 2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.frage.toStdString());
        const size_t vorher = prompt.log().size();
        const bool jaNein = f.frage.contains("komplett");
        prompt.answer(jaNein ? Prompt::Answer::Yes : Prompt::Answer::Ok,
                      [this, &f] { db().exec(QString::fromUtf8(f.zwischendurch)); });
        EXPECT_FALSE(f.loeschen());
        QStringList erwartet{f.frage};
        if (!f.meldung.isEmpty())
            erwartet << f.meldung;
        EXPECT_EQ(prompt.texts().mid(static_cast<qsizetype>(vorher)), erwartet);
        EXPECT_EQ(db().count(QString::fromUtf8(f.nochDa)), 1);
    }
}
