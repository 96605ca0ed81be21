/*
 * Exercises the doubles and mixed pairing logic on every configured backend. The fixture adds five
 * registrations and their competition entries to the shared registration fixture. Each test drives
 * a Doppel built on the same database and scripted prompt, then checks the pair table amdoppel and
 * the amklasse links as pipe-joined rows. Answers are queued on the prompt before the call that
 * asks, and the recorded question texts are compared afterwards.
 */
#include "support/TestSupport.h"
#include "tournament/AnmeldungFixture.h"
#include "tournament/Doppel.h"

#include <QSqlRecord>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class DoppelTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        fillAnmeldungFixture(db());
        // 1 MÜLLER (1500) and 2 ÖZDEMIR (1200) and 5 BERG_MANN (1000) entered in "Herren Doppel";
        // 3 MAIER (1600) only in "Herren A" of the same class; 4 BERG only in "Damen A".
        db().exec("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, qttr, anwesend, stnr) VALUES "
                  "(1, 1, 1, 1, '1500', 1, '1'), (2, 1, 2, 3, '1200', 0, '2'), (3, 1, 3, 5, '1600', 0, '3'), "
                  "(4, 1, 1, 2, '', 0, '4'), (5, 1, 4, 6, '1000', 1, '5')");
        // Links registrations to competitions: 1 and 5 to kn 2 ('Herren Doppel'), 2 only to kn 2,
        // 1 and 3 to kn 1, and 4 only to kn 3; the next free amk_id is therefore 7.
        db().exec(
            "INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (1, 1, 1), (2, 1, 2), (3, 2, 2), (4, 3, 1), "
            "(5, 4, 3), (6, 5, 2)");
    }
    // Each call builds a new Doppel over db() and prompt, so whatever one step leaves for the next
    // must be in the database or the prompt log.
    Doppel dp() { return Doppel(db(), prompt); }

    // Joins each row's columns with '|', taking the column count from the result record; an empty
    // value leaves nothing between the bars, as the trailing '|' in '1|2|1|0|' shows.
    QStringList zeilen(const QString& sql) {
        QStringList out;
        Query q = db().prepare(sql);
        q.exec();
        const int n = q.raw().record().count();
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < n; ++i)
                f << q.toString(i);
            out << f.join('|');
        }
        return out;
    }
    // Lists the players QDoppelMixedSpieler offers for kn_id, in its order, as 'am_id:dp'; here dp
    // is 1 for those entered in kn 2 and 0 for MAIER, who is only in the class.
    QStringList spieler(int kn_id) {
        QStringList out;
        for (const DoppelSpieler& s : dp().QDoppelMixedSpieler(kn_id))
            out << QString("%1:%2").arg(s.am_id).arg(s.dp);
        return out;
    }
    // Partner registration am_id2 and pair amd_id of each kn 2 entry, both 0 while unlinked.
    QStringList entries() {
        return zeilen("SELECT am_id, am_id2, amd_id FROM amklasse WHERE kn_id = 2 ORDER BY am_id");
    }
};
RALIVO_BACKENDS(DoppelTest);

// Multi-line prompt texts separate their lines with CR LF.
const QString kCrlf = "\r\n";

} // namespace

// The cases fit half the higher rating plus one and a half times the lower, with blank or
// unreadable ratings as 0, rounded half to even: 1503/1500 gives 751.5 + 2250 = 3001.5 → 3002, and
// 1/0 gives 0.5 → 0.
TEST(DoppelRating, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        const char* r1;
        const char* r2;
        qint64 dqttr;
    } faelle[] = {{"1500", "1500", 3000},
                  {"1600", "1400", 2900},
                  {"1501", "1500", 3000},
                  {"1503", "1500", 3002},
                  {"1500", "", 750},
                  {"", "1500", 750},
                  {"", "", 0},
                  {"x", "1000", 500},
                  {"1", "0", 0},
                  {"3", "0", 2}};
    for (const auto& f : faelle)
        EXPECT_EQ(Doppel::paarQttr(f.r1, f.r2), f.dqttr) << f.r1 << "/" << f.r2;
}

TEST_P(DoppelTest, AvailablePlayersAreTheClassWithoutPartnerOrderedByClub) {
    // DJK Kreis, SC Ohne, TSV Bamberg, TTC Zeil; BERG has no entry in the class.
    EXPECT_EQ(spieler(2), (QStringList{"5:1", "3:0", "2:1", "1:1"}));
    EXPECT_EQ(dp().QDopMixKonkurrenzen(1),
              (std::vector<std::pair<int, QString>>{{2, "Herren Doppel"}, {6, "Mixed"}}));
}

TEST_P(DoppelTest, NewPairAndBothPartnerChangesRelinkTheEntries) {
    // A new pair holds only its first player: partner 2 is 0, the rating stays empty, and the
    // player leaves the available list.
    const auto amd = dp().neuesPaar(2, 1);
    ASSERT_EQ(amd, 1);
    EXPECT_TRUE(prompt.empty());
    EXPECT_EQ(zeilen("SELECT amd_id, kn_id, am_id1, am_id2, dqttr FROM amdoppel"), QStringList{"1|2|1|0|"});
    EXPECT_EQ(entries(), (QStringList{"1|0|1", "2|0|0", "5|0|0"}));
    EXPECT_EQ(spieler(2), (QStringList{"5:1", "3:0", "2:1"}));

    // Filling slot 2 rates the pair 0.5·1500 + 1.5·1200 = 2550 and links both entries to each
    // other and to pair 1.
    ASSERT_TRUE(dp().partnerSetzen(1, 2, 2));
    EXPECT_EQ(zeilen("SELECT am_id1, am_id2, dqttr FROM amdoppel"), QStringList{"1|2|2550"});
    EXPECT_EQ(entries(), (QStringList{"1|2|1", "2|1|1", "5|0|0"}));

    // Replacing partner 1: the old one is a player without partner again.
    ASSERT_TRUE(dp().partnerSetzen(1, 1, 5));
    // Registrations 5 and 2 give 0.5·1200 + 1.5·1000 = 2100; registration 1's entry is unlinked
    // and it is offered again.
    EXPECT_EQ(zeilen("SELECT am_id1, am_id2, dqttr FROM amdoppel"), QStringList{"5|2|2100"});
    EXPECT_EQ(entries(), (QStringList{"1|0|0", "2|5|1", "5|2|1"}));
    EXPECT_EQ(spieler(2), (QStringList{"3:0", "1:1"}));

    const auto liste = dp().QDoppelMixedListe(2);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].name1, "BERG_MANN");
    EXPECT_EQ(liste[0].verein1, "DJK Kreis");
    EXPECT_EQ(liste[0].anwesend1, 1);
    EXPECT_EQ(liste[0].name2, "ÖZDEMIR");
    EXPECT_EQ(liste[0].anwesend2, 0);
    EXPECT_FALSE(liste[0].ausgelost);
}

TEST_P(DoppelTest, PartnerOnePairKeepsAnEmptyRating) {
    ASSERT_EQ(dp().neuesPaar(2, 1), 1);
    ASSERT_TRUE(dp().partnerSetzen(1, 1, 2));
    // Moving the second player into slot 1 replaces the first, so the pair again has one player,
    // an empty rating, and only registration 2 linked.
    EXPECT_EQ(zeilen("SELECT am_id1, am_id2, dqttr FROM amdoppel"), QStringList{"2|0|"});
    EXPECT_EQ(entries(), (QStringList{"1|0|0", "2|0|1", "5|0|0"}));
}

TEST_P(DoppelTest, AdmissionAsksBothQuestionsAndEntersThePlayer) {
    // With sex 2 on kn 2, MAIER fails the sex condition, which the second question shows in the
    // form Konkurrenz_Check produces.
    db().exec("UPDATE konkurrenz SET geschlecht = 2 WHERE kn_id = 2");
    const QString erste = "Spieler MAIER, Max ist nicht für Doppel/Mixedklasse vorgesehen!" + kCrlf +
                          "Soll dieser trotzdem für Doppel/Mixedklasse eingesetzt werden?";
    const QString zweite = "Soll Spieler Max MAIER in folgender Konkurrenz " + kCrlf +
                           " Herren Doppel Geschlecht: [männlich] - (weiblich)" + kCrlf + kCrlf +
                           "wirklich eingesetzt werden ?";
    // No to the first question ends the call after one question; prompt.texts() keeps every text
    // asked so far, hence mid(1) below.
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(dp().neuesPaar(2, 3));
    EXPECT_EQ(prompt.texts(), QStringList{erste});
    // Yes then No: both questions are asked, and neither an entry nor a pair is written.
    prompt.answer(Prompt::Answer::Yes);
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(dp().neuesPaar(2, 3));
    EXPECT_EQ(prompt.texts().mid(1), (QStringList{erste, zweite}));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amklasse WHERE am_id = 3"), 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amdoppel"), 0);

    // Two Yes answers enter MAIER in kn 2 as amk_id 7, linked to the new pair 1, and leave his kn
    // 1 entry untouched.
    prompt.answer(Prompt::Answer::Yes);
    prompt.answer(Prompt::Answer::Yes);
    ASSERT_EQ(dp().neuesPaar(2, 3), 1);
    EXPECT_EQ(zeilen("SELECT amk_id, am_id, kn_id, amd_id FROM amklasse WHERE am_id = 3 ORDER BY amk_id"),
              (QStringList{"4|3|1|0", "7|3|2|1"}));
}

TEST_P(DoppelTest, DeleteAsksReleasesAndKeepsTheEntries) {
    ASSERT_EQ(dp().neuesPaar(2, 1), 1);
    ASSERT_TRUE(dp().partnerSetzen(1, 2, 2));
    prompt.answer(Prompt::Answer::No);
    EXPECT_FALSE(dp().paarLoeschen(1));
    EXPECT_EQ(prompt.lastText(), "Soll Doppel/Mixed MÜLLER, Hans / ÖZDEMIR, Ali wirklich gelöscht werden ?");
    prompt.answer(Prompt::Answer::Yes);
    // On Yes the pair row goes, while both entries stay in kn 2 with partner and pair cleared.
    EXPECT_TRUE(dp().paarLoeschen(1));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM amdoppel"), 0);
    EXPECT_EQ(entries(), (QStringList{"1|0|0", "2|0|0", "5|0|0"}));

    // The id 1 is given out again after the deletion, and a one-player pair is named with just
    // that player.
    ASSERT_EQ(dp().neuesPaar(2, 5), 1);
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_TRUE(dp().paarLoeschen(1));
    EXPECT_EQ(prompt.lastText(), "Soll Doppel/Mixed BERG_MANN, Udo wirklich gelöscht werden ?");
}

TEST_P(DoppelTest, RefusalsChangeNothing) {
    ASSERT_EQ(dp().neuesPaar(2, 1), 1);
    ASSERT_TRUE(dp().partnerSetzen(1, 2, 2));
    // A starter-field row with amkd_id 1 in a draw of kn 2 makes pair 1 count as drawn, which
    // blocks the change and the deletion below.
    db().exec("INSERT INTO al_conf (al_id, kn_id, al_bez) VALUES (1, 2, 'Doppel')");
    db().exec("INSERT INTO al_systemfeld (syf_id, al_id) VALUES (1, 1)");
    db().exec("INSERT INTO al_starterfeld (stf_id, syf_id, posnr, amkd_id) VALUES (1, 1, 1, 1)");
    const QStringList vorher = entries() + zeilen("SELECT * FROM amdoppel");

    EXPECT_FALSE(dp().partnerSetzen(1, 2, 5));
    EXPECT_EQ(prompt.lastText(), "Doppel/Mixed ist bereits ausgelost und kann nicht geändert werden!");
    EXPECT_FALSE(dp().paarLoeschen(1));
    EXPECT_EQ(prompt.lastText(), "Doppel/Mixed ist bereits ausgelost und kann nicht gelöscht werden!");
    EXPECT_FALSE(dp().partnerSetzen(9, 2, 5));
    EXPECT_EQ(prompt.lastText(), "Doppel/Mixed nicht vorhanden: 9");
    EXPECT_FALSE(dp().neuesPaar(1, 5));
    EXPECT_EQ(prompt.lastText(), "Keine Doppel/Mixedkonkurrenz: 1");
    EXPECT_FALSE(dp().neuesPaar(2, 4));
    EXPECT_EQ(prompt.lastText(), "Spieler BERG, Anna steht für Herren Doppel nicht zur Auswahl!");
    EXPECT_FALSE(dp().neuesPaar(2, 77));
    EXPECT_EQ(prompt.lastText(), "Anmeldung nicht vorhanden: 77");
    EXPECT_TRUE(dp().QDoppelMixedListe(2)[0].ausgelost);
    // The registration window keeps the placed pair's entry.
    const auto f = Anmeldungen(db(), prompt).FormShow(2);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->konkurrenzen[1].kn_id, 2);
    EXPECT_TRUE(f->konkurrenzen[1].gewaehlt);
    EXPECT_FALSE(f->konkurrenzen[1].aenderbar);
    EXPECT_TRUE(f->konkurrenzen[0].aenderbar);
    // With MAIER out of the class only BERG_MANN is without a partner, one short of the two a new
    // pair needs.
    db().exec("DELETE FROM amklasse WHERE am_id = 3");
    EXPECT_FALSE(dp().neuesPaar(2, 5));
    EXPECT_EQ(prompt.lastText(),
              "Für ein neues Doppel/Mixed sind mindestens zwei Spieler ohne Partner nötig!");
    EXPECT_EQ(entries() + zeilen("SELECT * FROM amdoppel"), vorher);
}

TEST_P(DoppelTest, ButtonsColoursAndHandicapColumn) {
    DoppelPaar frei, gesetzt;
    gesetzt.ausgelost = true;
    EXPECT_EQ(Doppel::knoepfe(4, 0, nullptr), (DoppelKnoepfe{true, true, false, false, false, false}));
    EXPECT_EQ(Doppel::knoepfe(1, 1, &frei), (DoppelKnoepfe{false, false, true, true, true, true}));
    EXPECT_EQ(Doppel::knoepfe(0, 1, &frei), (DoppelKnoepfe{false, false, false, false, true, true}));
    EXPECT_EQ(Doppel::knoepfe(3, 1, &gesetzt), (DoppelKnoepfe{true, true, false, false, false, true}));

    EXPECT_EQ(Doppel::partnerFarbe(30, 0), ZeilenFarbe::Gruen);
    EXPECT_EQ(Doppel::partnerFarbe(21, 0), ZeilenFarbe::Rot);
    EXPECT_EQ(Doppel::partnerFarbe(21, 1), ZeilenFarbe::Fett);
    EXPECT_EQ(Doppel::partnerFarbe(22, 0), ZeilenFarbe::Normal);
    // Style 0 greys the text, or the background when the second argument is set; style 1 sets no
    // text colour.
    EXPECT_EQ(Doppel::spielerStil(0, false).text, QColor(Qt::gray));
    EXPECT_EQ(Doppel::spielerStil(0, true).hintergrund, QColor(Qt::gray));
    EXPECT_FALSE(Doppel::spielerStil(1, false).text.isValid());
    EXPECT_TRUE(Doppel::trennerStil().fett);

    EXPECT_FALSE(dp().vorgabeSpalte(2));
    EXPECT_TRUE(dp().vorgabeSpalte(5));
}

TEST_P(DoppelTest, PairHandicapTakesTheHigherPlayer) {
    // A typ 2 competition whose entries carry levels 12, 11 and none; pairs 1 and 3 hold the same
    // two players in swapped slots.
    db().exec("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (8, 3, 'Vorgabe Doppel', 2)");
    db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id, vg_klid) VALUES (11, 1, 8, 12), (12, 2, 8, 11), "
              "(13, 5, 8, 0)");
    db().exec("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (1, 8, 1, 2), (2, 8, 1, 5), (3, "
              "8, 2, 1)");
    EXPECT_EQ(Doppel::VorgabeturnierDoppel(db(), prompt, 1), 11); // level A (stufe 1) of partner 2
    EXPECT_EQ(Doppel::VorgabeturnierDoppel(db(), prompt, 2), 0);  // partner 2 without level
    // Both players are now at stufe 1, so the tie goes to partner 1 of pair 3, registration 2,
    // with level 12.
    db().exec("UPDATE amklasse SET vg_klid = 11 WHERE amk_id = 11");
    db().exec("UPDATE vg_klasse SET stufe = 1 WHERE vg_klid = 12");
    db().exec("UPDATE amklasse SET vg_klid = 12 WHERE amk_id = 12");
    EXPECT_EQ(Doppel::VorgabeturnierDoppel(db(), prompt, 3), 12); // a tie: partner 1's
    // Each call also stores its result in the pair's vg_klid, including the 0 of pair 2.
    EXPECT_EQ(zeilen("SELECT amd_id, vg_klid FROM amdoppel ORDER BY amd_id"),
              (QStringList{"1|11", "2|0", "3|12"}));
    EXPECT_EQ(dp().QDoppelMixedListe(8)[0].vorgabeKlasse, "A");
}

TEST_P(DoppelTest, StarterListHasOnlyCompletePairs) {
    ASSERT_EQ(dp().neuesPaar(2, 1), 1);
    ASSERT_TRUE(dp().partnerSetzen(1, 2, 2)); // 2550, TTC Zeil
    ASSERT_EQ(dp().neuesPaar(2, 5), 2);
    // Setting MAIER, who has no entry in kn 2, as partner needs this Yes.
    prompt.answer(Prompt::Answer::Yes);
    ASSERT_TRUE(dp().partnerSetzen(2, 2, 3)); // 1000/1600: 2300, DJK Kreis
    auto reihe = [this](int sort) {
        QStringList out;
        for (const DoppelPaar& p : dp().starterliste(2, sort))
            out << QString("%1:%2").arg(p.amd_id).arg(p.dqttr);
        return out;
    };
    // The two sort keys give opposite orders of the same two pairs.
    EXPECT_EQ(reihe(1), (QStringList{"2:2300", "1:2550"}));
    EXPECT_EQ(reihe(2), (QStringList{"1:2550", "2:2300"}));
}
