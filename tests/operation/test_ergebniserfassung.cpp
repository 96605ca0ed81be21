/*
 * Exercises result entry end to end: a table of raw inputs through pruefeErgebnis, then a fixture
 * that sets up a group and knockout draws in operation and saves results for them. Each save
 * follows the same path as erfassen: Ergebniserfassung::verweigerung, Spielbetrieb::spiel,
 * pruefeErgebnis, Spielbetrieb::sperren, then Ergebniserfassung::speichern. All objects share the
 * test database, the recording prompt and one fixed clock. After a save, tests check the following
 * matches, the umpire pool, entry status, jobs for other workstations and the protocol file.
 * Refusals and failed progressions are checked by comparing a stand() snapshot taken before and
 * after, which must not change.
 */
#include "draw/DrawFixture.h"

#include "centraldata/Standardsysteme.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "db/WriteScope.h"
#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Systemfelder.h"
#include "operation/Ergebniserfassung.h"
#include "operation/Protokoll.h"
#include "operation/Spielbetrieb.h"
#include "operation/Spielstatus.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Clock that always reports the same moment, so every timestamp taken during one test is identical
// and repeatable.
class FesteUhr : public Clock {
  public:
    // Public, so a test could move the clock between saves.
    QDateTime jetzt = QDateTime(QDate(2026, 5, 1), QTime(10, 30, 0));
    QDateTime now() const override { return jetzt; }
};

// A knockout of four with a match for third place fed by the semifinal losers.
constexpr int kKo4Platz3 = 960;

// One row of the validation table: the input, the number of winning sets, whether the match is a
// knockout, and the expected kind, message, focused field (-1 for none) and resulting values in
// werteText form.
struct Fall {
    ErgebnisEingabe ein;
    int gse;
    bool ko;
    ErgebnisPruefung::Art art;
    QString text;
    int feld;
    // Accepted or proposed: "sg:sv/sieger/s1,s2,…"
    QString werte;
};

// Renders input or result values as "sg:sv/sieger/s1,s2,…" so whole results compare as one string.
// For example, sets {"1","1","1","","","9"} that come back as 1,1,1 with the rest empty give
// "3:0/0/1,1,1".
QString werteText(const ErgebnisEingabe& e) {
    QStringList s(e.saetze.begin(), e.saetze.end());
    // Only trailing empty sets are dropped; an empty set in the middle stays as an empty item
    // between commas, e.g. "8,,9".
    while (!s.isEmpty() && s.last().isEmpty())
        s.removeLast();
    return QStringLiteral("%1:%2/%3/").arg(e.sg).arg(e.sv).arg(e.sieger) + s.join(QLatin1Char(','));
}

// Builds an input with the given sets stored from index 0 upward; set fields beyond the list keep
// the value ErgebnisEingabe gives them. The default sg, sv and sieger of 0 leave the set counts to
// be derived from the sets.
ErgebnisEingabe ein(const QStringList& saetze, int sg = 0, int sv = 0, int sieger = 0) {
    ErgebnisEingabe e;
    for (int i = 0; i < saetze.size(); ++i)
        e.saetze[static_cast<size_t>(i)] = saetze[i];
    e.sg = sg;
    e.sv = sv;
    e.sieger = sieger;
    return e;
}

} // namespace

// The checks run in a fixed order, so each row is refused at its first failing check, and feld
// names the input to focus. In these rows, 0 to 6 are the set fields, 7 is sg, 8 is sv and 9 is
// the winner. Long-form sets become the compact form, signed by the side that won the set: "11:8"
// gives 8 and "7:11" gives -7.
TEST(ErgebnisPruefungTest, ChecksRunInOrderAndFocusTheFieldAtFault) {
    using A = ErgebnisPruefung::Art;
    // Shown when fewer sets are filled than the set counts require, e.g. 3:1 with only three sets
    // given.
    const QString fehlen = "Es fehlen Satzergebnisse in der Eingabe!";
    // %1 is the set number counted from 1, so a fault in set field 1 reads "Satz 2".
    const QString falsch = "Das Satzergebnis von Satz %1 ist nicht korrekt! (z.B. 11:8,oder 8 bzw. -8)";
    const std::vector<Fall> faelle = {
        {ein({}, 4, 0), 3, false, A::Meldung, "Es sind nur maximal 3 Gewinnsätze erlaubt!", 7, ""},
        {ein({}, 0, 4), 3, false, A::Meldung, "Es sind nur maximal 3 Gewinnsätze erlaubt!", 8, ""},
        {ein({}, 3, 3), 3, false, A::Meldung, "Das eingegebene Satzergebnis (3:3) darf nicht gleich sein.", 7,
         ""},
        {ein({}, 1, 1), 3, false, A::Angenommen, "", -1, "1:1/0/"},
        {ein({"abc"}, 3, 0, 2), 3, true, A::Meldung,
         "Es ist der falsche Sieger ausgewählt entsprechend dem Satzergebnis.", 9, ""},
        {ein({}, 0, 0, 2), 3, true, A::Angenommen, "", -1, "0:0/2/"},
        {ein({"11:8", "abc"}), 3, false, A::Meldung, falsch.arg(2), 1, ""},
        // A score no set can end with is refused, a deuce is taken.
        {ein({"5:3"}), 3, false, A::Meldung, falsch.arg(1), 0, ""},
        {ein({"11:10"}), 3, false, A::Meldung, falsch.arg(1), 0, ""},
        {ein({"5:5"}), 3, false, A::Meldung, falsch.arg(1), 0, ""},
        {ein({"11:8", "7:11", "12:10", "11:0"}, 3, 1), 3, false, A::Angenommen, "", -1, "3:1/0/8,-7,10,0"},
        {ein({" 8 ", "-0", "10", "0"}, 3, 1), 3, true, A::Angenommen, "", -1, "3:1/1/8,-0,10,0"},
        // Best of five: 3:1 with the fourth field empty.
        {ein({"8", "-7", "9"}, 3, 1), 3, false, A::Meldung, fehlen, 3, ""},
        {ein({"8", "", "9"}, 2, 0), 3, false, A::Meldung, fehlen, 1, ""},
        // Sets after the match was over.
        {ein({"5", "5", "5", "5"}), 3, false, A::Meldung,
         "Das Spiel war bereits nach dem 3. Satz entschieden!", 3, ""},
        {ein({"5", "5", "5", "-5"}, 3, 1), 3, false, A::Meldung,
         "Das Spiel war bereits nach dem 3. Satz entschieden!", 3, ""},
        {ein({"5", "-5", "5"}), 3, true, A::Frage, "Stimmt das Satzergebnis von 2:1 für das Spiel ?", -1,
         "2:1/1/5,-5,5"},
        {ein({"-5", "-5", "-5"}), 3, true, A::Frage, "Stimmt das Satzergebnis von 0:3 für das Spiel ?", -1,
         "0:3/2/-5,-5,-5"},
        {ein({"5", "-5"}, 1, 1), 3, false, A::Angenommen, "", -1, "1:1/0/5,-5"},
        {ein({"5", "-5"}, 2, 1), 3, false, A::Meldung, fehlen, 2, ""},
        {ein({"5", "-5", "5"}, 1, 0), 3, false, A::Meldung,
         "Die eingegebene Sätze (2:1) stimmen nicht mit dem Satzergebnis (1:0) überein.", 7, ""},
        // Fields six and seven are closed below four winning sets, open with four.
        {ein({"1", "1", "-1", "-1", "1", "-1", "-1"}, 0, 0), 4, false, A::Frage,
         "Stimmt das Satzergebnis von 3:4 für das Spiel ?", -1, "3:4/0/1,1,-1,-1,1,-1,-1"},
        {ein({"1", "1", "1", "", "", "9"}, 3, 0), 3, false, A::Angenommen, "", -1, "3:0/0/1,1,1"},
    };
    // Each row is checked on its own; pruefeErgebnis touches no database here.
    for (const Fall& f : faelle) {
        // Labels a failure with the input and the expected message, since rows do not carry their
        // own names.
        SCOPED_TRACE(werteText(f.ein).toStdString() + " " + f.text.toStdString());
        const ErgebnisPruefung p = pruefeErgebnis(f.ein, f.gse, f.ko);
        EXPECT_EQ(p.art, f.art);
        EXPECT_EQ(p.text.toStdString(), f.text.toStdString());
        EXPECT_EQ(p.feld, f.feld);
        // A Meldung carries no usable values, so werte is compared only for accepted rows and for
        // rows that ask a question.
        if (p.art != A::Meldung)
            EXPECT_EQ(werteText(p.werte).toStdString(), f.werte.toStdString());
    }
}

namespace {

// Tournament 1, group of four (players 1…4), knockout of eight (players 5…12) and a
// knockout of four with third place, all in operation with three winning sets.
// Workstation 1 enters, workstation 2 is active too.
class ErgebniserfassungTest : public DrawTest {
  protected:
    // Builds the shared draws once per test. Skipped backends return early, before any table is
    // touched.
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped())
            return;
        // Must come before any feld call that uses kKo4Platz3, because that call reads these
        // sy_systeme rows.
        ko4MitPlatz3();
        // Group in system kRg4 with players 1 to 4 at positions 1 to 4.
        m_rg = feld(1, kRg4, {1, 2, 3, 4});
        // Knockout of eight with players 5 to 12.
        m_ko = feld(2, kKo8, {5, 6, 7, 8, 9, 10, 11, 12});
        // Two active workstations on tournament 1. Entry always runs as workstation 1, so jobs for
        // the others go to workstation 2.
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.11', 1, 1)");
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (2, '127.0.0.12', 1, 1)");
    }

    // Defines system 960 with a semifinal round and a final round. In sy_spiel, a gv value of 0
    // takes a side from starter position a or b, 1 takes the winner of match a or b, and 2 takes
    // the loser. This is the same rule seitenStimmen checks.
    void ko4MitPlatz3() {
        db().exec(
            "INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ, frl_id) VALUES (960, 'KO 4 P3', 4, 2, 0)");
        db().exec("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (961, 960, 1, 'Halbfinale')");
        db().exec("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (962, 960, 2, 'Finale')");
        // Inserts one sy_spiel row; platz is stored exactly as given.
        auto sp = [this](int sp, int rd, int a, int ga, int b, int gb, int platz) {
            db().exec(
                "INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, gv1, sp_idgv2, gv2, platz) "
                "VALUES (:sp, :rd, :a, :ga, :b, :gb, :p)",
                {{":sp", sp}, {":rd", rd}, {":a", a}, {":ga", ga}, {":b", b}, {":gb", gb}, {":p", platz}});
        };
        // The semifinals draw from starter positions 1 and 2, and 3 and 4.
        sp(hf(1), 961, 1, 0, 2, 0, 3);
        sp(hf(2), 961, 3, 0, 4, 0, 3);
        // The final takes both semifinal winners (gv 1).
        sp(finale(), 962, hf(1), 1, hf(2), 1, 2);
        // The third-place match takes both semifinal losers (gv 2).
        sp(platz3(), 962, hf(1), 2, hf(2), 2, 4);
    }
    // Match numbers come from spielNr with the same arguments that the rows above were inserted
    // with, so erg() lookups in the tests find those rows.
    static int hf(int k) { return spielNr(2, kKo4Platz3, 1, k); }
    static int finale() { return spielNr(2, kKo4Platz3, 2, 1); }
    static int platz3() { return spielNr(2, kKo4Platz3, 2, 2); }

    // Creates a draw for competition 1, where typ 1 is one group and typ 2 is a knockout in system
    // sy_id. It places the entries at positions 1 to n, releases the draw for operation with three
    // winning sets, and returns the system field id.
    int feld(int typ, int sy_id, const std::vector<int>& eintraege) {
        AuslosungDaten d;
        d.kn_id = 1;
        d.sy_typ = typ;
        d.alanz = static_cast<int>(eintraege.size());
        const int al = Auslosungen(db(), prompt).neu(d).value();
        // A group needs its size given explicitly; a knockout takes its shape from the system.
        if (typ == 1)
            EXPECT_TRUE(
                Systemfelder(db(), prompt).gruppeNeu(al, {1, static_cast<int>(eintraege.size()), sy_id, 1}));
        else
            EXPECT_TRUE(Systemfelder(db(), prompt).koFeld(al, sy_id));
        const int f = syf(al);
        // Position numbers start at 1, so entry i goes to position i + 1.
        for (size_t i = 0; i < eintraege.size(); ++i)
            setzen(f, static_cast<int>(i) + 1, eintraege[i]);
        db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1, gse = 3 WHERE al_id = :a",
                  {{":a", al}});
        // Moves entries that face a bye forward before any result is entered. Without this step, a
        // match fed by a bye would have an empty side.
        if (typ == 2) {
            WriteScope w(db(), prompt);
            Ergebnisfeld(w).Gewinner_KOFreilos_setzen(al);
            w.commit();
        }
        return f;
    }
    // Result row of a match number in a field; 0 when no row exists.
    int erg(int syf_id, int sp_id) {
        return db()
            .scalar("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :s",
                    {{":f", syf_id}, {":s", sp_id}})
            .toInt();
    }
    int al(int syf_id) {
        return db().scalar("SELECT al_id FROM al_systemfeld WHERE syf_id = :f", {{":f", syf_id}}).toInt();
    }
    // Matches the sides only in the order given. A caller unsure of the order tries both, as the
    // bye test does.
    int ergPos(int syf_id, int sp1, int sp2) {
        return db()
            .scalar("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND sp1 = :a AND sp2 = :b",
                    {{":f", syf_id}, {":a", sp1}, {":b", sp2}})
            .toInt();
    }

    // The whole entry as a caller without a dialog runs it; the new status or nullopt.
    std::optional<int> erfassen(int erg_id, const QStringList& saetze, int sieger = 0,
                                Protokoll* p = nullptr) {
        // Runs the steps a caller without a dialog runs. Any refusal or validation message goes to
        // prompt.warning and yields nullopt before anything is locked or written.
        Ergebniserfassung ef(db(), prompt, uhr, 1, p);
        // The refusal check comes first, so a match that cannot take a result is never locked. The
        // stand() comparisons in the tests depend on this.
        if (const auto nein = ef.verweigerung(erg_id)) {
            prompt.warning(*nein);
            return std::nullopt;
        }
        const BetriebSpiel s = Spielbetrieb(db(), prompt, uhr, 1).spiel(erg_id).value();
        // The set counts are passed as 0:0 so that pruefeErgebnis derives them from the sets. The
        // winner is passed on for knockouts decided without sets.
        ErgebnisPruefung pr = pruefeErgebnis(ein(saetze, 0, 0, sieger), s.gewinnsaetze(), s.ko());
        if (pr.art == ErgebnisPruefung::Meldung) {
            prompt.warning(pr.text);
            return std::nullopt;
        }
        // When the set counts are level in a knockout, as with no sets at all, the caller's winner
        // is written into the values to be saved.
        if (s.ko() && pr.werte.sg == pr.werte.sv)
            pr.werte.sieger = sieger;
        // sperren returns the status the match had before the lock, and speichern needs that
        // status. nullopt means the lock was not obtained, and nothing is saved.
        const std::optional<int> vorher = Spielbetrieb(db(), prompt, uhr, 1).sperren(erg_id);
        if (!vorher)
            return std::nullopt;
        // The new status, such as Spielstatus::Fertig or Spielstatus::Teilergebnis.
        return ef.speichern(erg_id, *vorher, pr.werte);
    }

    // Snapshot of every table that a save or refusal could touch: results, umpire pool, entry
    // status and jobs. Equal snapshots before and after prove that nothing was written.
    QStringList stand() {
        QStringList s;
        s << rows("SELECT erg_id, sp1, sp2, status, user_id, sg, sv, gsp, vsp, s1, s2, s3 FROM sb_ergebnisse "
                  "ORDER BY erg_id");
        s << rows("SELECT srp_id, am_id, erg_id, status FROM sb_srpool ORDER BY srp_id");
        s << rows("SELECT amk_id, fstat FROM amklasse ORDER BY amk_id");
        s << rows("SELECT job_id, user_id, aktion_id, erg_id FROM sb_jobsteuerung ORDER BY job_id");
        return s;
    }

    // Every slot fed by a match holds that match's winner or loser.
    void seitenStimmen(int syf_id) {
        // Lists matches whose first side is fed by another match but differs from that match's gsp
        // (gv1 = 1) or vsp (any other gv1). An undecided feeder has 0 there, so an empty slot
        // behind it still counts as consistent.
        EXPECT_TRUE(
            rows("SELECT e.sp_id FROM sb_ergebnisse e JOIN sy_spiel s ON s.sp_id = e.sp_id "
                 "JOIN sb_ergebnisse v ON v.syf_id = e.syf_id AND v.sp_id = s.sp_idgv1 "
                 "WHERE e.syf_id = :f AND s.gv1 > 0 AND e.sp1 <> CASE s.gv1 WHEN 1 THEN v.gsp ELSE v.vsp END",
                 {{":f", syf_id}})
                .isEmpty());
        // The same check for the second side, through sp_idgv2 and gv2.
        EXPECT_TRUE(
            rows("SELECT e.sp_id FROM sb_ergebnisse e JOIN sy_spiel s ON s.sp_id = e.sp_id "
                 "JOIN sb_ergebnisse v ON v.syf_id = e.syf_id AND v.sp_id = s.sp_idgv2 "
                 "WHERE e.syf_id = :f AND s.gv2 > 0 AND e.sp2 <> CASE s.gv2 WHEN 1 THEN v.gsp ELSE v.vsp END",
                 {{":f", syf_id}})
                .isEmpty());
    }

    // Passed to every Ergebniserfassung, Spielbetrieb and Protokoll in the fixture, so they all
    // see the same time.
    FesteUhr uhr;
    int m_rg = 0, m_ko = 0;
};

} // namespace

// Full group save: compact storage, a job for the other workstation, an umpire-pool entry and one
// protocol line.
TEST_P(ErgebniserfassungTest, GroupResultIsSavedInCompactFormWithJobsAndProtocol) {
    QTemporaryDir ordner;
    // Sets tn_srz on tournament 1 before the save; the pool row checked below holds the loser.
    db().exec("UPDATE turniere SET tn_srz = 2 WHERE t_id = 1");
    Protokoll protokoll(ordner.path(), uhr, 1, 2);
    const int e = ergPos(m_rg, 1, 2);
    // Worked input: 11:8, 7:11 and 12:10, then "-0" (the second player wins 11:0) and "0" (the
    // first player wins 11:0), so the result is 3:2 for position 1. The row stores 8,-7,10,-0,0
    // with status 4 and gsp 1, vsp 2. The sign of "-0" is kept.
    ASSERT_EQ(erfassen(e, {"11:8", "7:11", "12:10", "-0", "0"}, 0, &protokoll), Spielstatus::Fertig);
    EXPECT_EQ(rows("SELECT status, sg, sv, gsp, vsp, s1, s2, s3, s4, s5, s6, s7, user_id FROM sb_ergebnisse "
                   "WHERE erg_id = :e",
                   {{":e", e}}),
              QStringList{"4|3|2|1|2|8|-7|10|-0|0|||1"});
    // The other workstation learns of it; the loser umpires next.
    EXPECT_EQ(rows("SELECT user_id, aktion_id, erg_id FROM sb_jobsteuerung"),
              QStringList{QString("2|330|%1").arg(e)});
    EXPECT_EQ(rows("SELECT am_id, erg_id FROM sb_srpool"), QStringList{QString("2|%1").arg(e)});
    QFile f(protokoll.datei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString zeile = QString::fromUtf8(f.readAll()).trimmed();
    EXPECT_TRUE(zeile.contains("EG Erfasst")) << zeile.toStdString();
    // The protocol shows the sets in long form again, with -0 as 0:11 and 0 as 11:0.
    EXPECT_TRUE(zeile.endsWith("3:2 [11:8;7:11;12:10;0:11;11:0]")) << zeile.toStdString();
    EXPECT_TRUE(prompt.empty());
}

// Refusals must come before the lock and leave stand() untouched.
TEST_P(ErgebniserfassungTest, NobodyOnASideOrAFollowingMatchInPlayRefusesBeforeTheLock) {
    // A group position holding a bye, a knockout side still unknown.
    setzen(m_rg, 4, kFreilos);
    // The pairing may be stored either way round, so both orders are tried.
    const int gegenFreilos = ergPos(m_rg, 1, 4) ? ergPos(m_rg, 1, 4) : ergPos(m_rg, 4, 1);
    // No quarterfinal is decided yet, so both sides of this semifinal are still 0.
    const int halbfinale = erg(m_ko, spielNr(2, kKo8, 2, 1));
    // The first quarterfinal has players on both sides and is the only one of the three that may
    // be entered.
    const int viertel = erg(m_ko, spielNr(2, kKo8, 1, 1));
    const QStringList vorher = stand();
    Ergebniserfassung ef(db(), prompt, uhr, 1);
    EXPECT_EQ(
        ef.verweigerung(gegenFreilos),
        QString("Für Spiel %1 kann kein Ergebnis erfasst werden, da nicht auf beiden Seiten ein Teilnehmer "
                "steht!")
            .arg(gegenFreilos));
    EXPECT_EQ(
        ef.verweigerung(halbfinale),
        QString("Für Spiel %1 kann kein Ergebnis erfasst werden, da nicht auf beiden Seiten ein Teilnehmer "
                "steht!")
            .arg(halbfinale));
    EXPECT_EQ(ef.verweigerung(viertel), std::nullopt);
    // KOErgebnisCheck passes for the playable quarterfinal only with the flag false, and fails for
    // the semifinal whose sides are empty.
    EXPECT_TRUE(ef.KOErgebnisCheck(viertel, false));
    EXPECT_FALSE(ef.KOErgebnisCheck(viertel, true));
    EXPECT_FALSE(ef.KOErgebnisCheck(halbfinale, false));
    // None of the checks above wrote anything.
    EXPECT_EQ(stand(), vorher);
}

// Knockout of four with a bye, where the bye's loser slot carries the bye into the third-place
// match.
TEST_P(ErgebniserfassungTest, ThirdPlaceMatchTakesTheLosersAndAByeDecidesIt) {
    // Three players: the second semifinal is a bye, so its loser slot holds the bye.
    const int f = feld(2, kKo4Platz3, {13, 14, 15, kFreilos});
    EXPECT_EQ(
        rows("SELECT sp1, sp2, status FROM sb_ergebnisse WHERE syf_id = :f ORDER BY sp_id", {{":f", f}}),
        (QStringList{"1|2|0", "3|4|1", "0|3|0", "0|4|0"}));
    // "-3" three times means position 2 wins 3:0. The final becomes 2 against 3, and the
    // third-place match becomes 1 against the bye at 4, which settles at once with status 1 and
    // winner position 1.
    ASSERT_EQ(erfassen(erg(f, hf(1)), {"-3", "-3", "-3"}), Spielstatus::Fertig);
    EXPECT_EQ(rows("SELECT sp1, sp2, status, gsp, vsp FROM sb_ergebnisse WHERE syf_id = :f ORDER BY sp_id",
                   {{":f", f}}),
              (QStringList{"1|2|4|2|1", "3|4|1|3|4", "2|3|0|0|0", "1|4|1|1|4"}));
    // Player 13 lost and has no match left; 14 and 15 play the final.
    EXPECT_EQ(rows("SELECT amk_id, fstat FROM amklasse WHERE amk_id IN (13, 14, 15) ORDER BY amk_id"),
              (QStringList{"13|1", "14|0", "15|0"}));
    // Position 2 (player 14) wins the final, so no player has a match left.
    ASSERT_EQ(erfassen(erg(f, finale()), {"3", "3", "3"}), Spielstatus::Fertig);
    EXPECT_EQ(rows("SELECT amk_id, fstat FROM amklasse WHERE amk_id IN (13, 14, 15) ORDER BY amk_id"),
              (QStringList{"13|1", "14|1", "15|1"}));
    // Final and third place end without a message.
    EXPECT_TRUE(prompt.empty());
    // After both saves, every fed slot still matches its feeder.
    seitenStimmen(f);
}

// Corrections carry the new winner and loser into the following matches, partial results withdraw
// them, and a started following match blocks both correction and reset.
TEST_P(ErgebniserfassungTest, CorrectionsMoveWhatTheMatchCarriedOrAreRefused) {
    const int f = feld(2, kKo4Platz3, {5, 6, 7, 8});
    const int h1 = erg(f, hf(1)), h2 = erg(f, hf(2)), fin = erg(f, finale()), p3 = erg(f, platz3());
    // Position 1 wins, so it goes to side 1 of the final and position 2 goes to side 1 of the
    // third-place match.
    ASSERT_EQ(erfassen(h1, {"1", "1", "1"}), Spielstatus::Fertig);
    auto seiten = [&]() {
        return rows("SELECT sp1, sp2 FROM sb_ergebnisse WHERE erg_id IN (:a, :b) ORDER BY sp_id",
                    {{":a", fin}, {":b", p3}});
    };
    EXPECT_EQ(seiten(), (QStringList{"1|0", "2|0"}));
    // The other winner: slots swap, the pool holds only the new loser.
    ASSERT_EQ(erfassen(h1, {"-1", "-1", "-1"}), Spielstatus::Fertig);
    EXPECT_EQ(seiten(), (QStringList{"2|0", "1|0"}));
    // The earlier loser's pool entry is gone; only player 5 at position 1, now the loser, remains.
    EXPECT_EQ(rows("SELECT am_id FROM sb_srpool WHERE erg_id = :e", {{":e", h1}}), QStringList{"5"});
    // The same winner again changes no other match.
    ASSERT_EQ(erfassen(h1, {"-1", "-1", "3", "-1"}), Spielstatus::Fertig);
    {
        Ergebniserfassung ef(db(), prompt, uhr, 1);
        // Position 3 wins the second semifinal: the final becomes 2 against 3 and the third-place
        // match 1 against 4.
        ASSERT_EQ(erfassen(h2, {"1", "1", "1"}), Spielstatus::Fertig);
    }
    EXPECT_EQ(seiten(), (QStringList{"2|3", "1|4"}));
    // A partial result takes the winner and loser back.
    ASSERT_EQ(erfassen(h2, {"1"}), Spielstatus::Teilergebnis);
    EXPECT_EQ(seiten(), (QStringList{"2|0", "1|0"}));
    ASSERT_EQ(erfassen(h2, {"1", "1", "1"}), Spielstatus::Fertig);

    // Once the final is under way neither a correction nor a reset goes through.
    db().exec("UPDATE sb_ergebnisse SET status = 2 WHERE erg_id = :e", {{":e", fin}});
    const QStringList vorher = stand();
    // Remembers how many messages exist so that only the two new ones are compared.
    const int n = static_cast<int>(prompt.texts().size());
    EXPECT_EQ(erfassen(h1, {"1", "1", "1"}), std::nullopt);
    EXPECT_FALSE(Spielbetrieb(db(), prompt, uhr, 1).ergebnisZuruecksetzen(h2));
    EXPECT_EQ(
        prompt.texts().mid(n),
        (QStringList{QString("Das Ergebnis von Spiel %1 kann nicht geändert werden, da das Folgespiel %2 "
                             "bereits angesetzt, begonnen oder entschieden ist!")
                         .arg(h1)
                         .arg(fin),
                     QString("Das Ergebnis von Spiel %1 kann nicht zurückgesetzt werden!").arg(h2)}));
    // Neither refusal wrote anything.
    EXPECT_EQ(stand(), vorher);
    // Open again: the reset clears both slots it fed.
    db().exec("UPDATE sb_ergebnisse SET status = 0 WHERE erg_id = :e", {{":e", fin}});
    // With the final open again, the reset clears both slots that semifinal 2 fed.
    ASSERT_TRUE(Spielbetrieb(db(), prompt, uhr, 1).ergebnisZuruecksetzen(h2));
    EXPECT_EQ(seiten(), (QStringList{"2|0", "1|0"}));
    seitenStimmen(f);
}

// A progression that cannot be written rolls back the whole save.
TEST_P(ErgebniserfassungTest, AProgressionThatCannotWriteLeavesEverythingAsBefore) {
    QTemporaryDir ordner;
    Protokoll protokoll(ordner.path(), uhr, 1, 2);
    const int f = feld(2, kKo4Platz3, {5, 6, 7, 8});
    // Without the final's row, the winner of semifinal 1 has no slot to go to.
    db().exec("DELETE FROM sb_ergebnisse WHERE syf_id = :f AND sp_id = :s", {{":f", f}, {":s", finale()}});
    const int h1 = erg(f, hf(1));
    const QStringList vorher = stand();
    // The save fails as a whole: the result itself is not kept, the user is asked to enter it
    // again, and the protocol records the failure.
    EXPECT_EQ(erfassen(h1, {"1", "1", "1"}, 0, &protokoll), std::nullopt);
    EXPECT_EQ(stand(), vorher);
    EXPECT_EQ(prompt.lastText(), "Bitte geben Sie das Ergebnis noch mal ein, da die Daten nicht korrekt "
                                 "verarbeitet werden konnten!");
    QFile datei(protokoll.datei());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(datei.readAll()).contains("Fehler: Spiel (sp1=0)"));
}

// A correction made after the table has gone to another match must not change that table's lock.
TEST_P(ErgebniserfassungTest, ACorrectionLongAfterTheMatchLeavesTheTableAlone) {
    const int e = ergPos(m_rg, 1, 2);
    ASSERT_EQ(erfassen(e, {"1", "1", "1"}), Spielstatus::Fertig);
    // Table 1 went to another match, which asked for a lock after it.
    db().exec("UPDATE sb_ergebnisse SET ts_id = 1 WHERE erg_id = :e", {{":e", e}});
    Spielbetrieb b(db(), prompt, uhr, 1);
    const int anderes = ergPos(m_rg, 3, 4);
    // The other group match is scheduled on table 1.
    ASSERT_TRUE(b.ansetzen(anderes, 1, 0, 0));
    // ti_sperre is set to 2 on table 1 after the other match was scheduled there.
    db().exec("UPDATE zd_tische SET ti_sperre = 2 WHERE ts_id = 1");
    // Reversing the result now makes player 1 the loser, which the pool reflects; table 1 keeps
    // its lock value of 2.
    ASSERT_EQ(erfassen(e, {"-1", "-1", "-1"}), Spielstatus::Fertig);
    EXPECT_EQ(rows("SELECT ti_sperre FROM zd_tische WHERE ts_id = 1"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT am_id FROM sb_srpool WHERE erg_id = :e", {{":e", e}}), QStringList{"1"});
}

// After a save, a sweep reports a knockout slot left empty behind a decided match, even in a draw
// other than the one saved.
TEST_P(ErgebniserfassungTest, TheSweepNamesAKnockoutSlotLeftEmptyBehindADecidedMatch) {
    ASSERT_EQ(erfassen(erg(m_ko, spielNr(2, kKo8, 1, 2)), {"1", "1", "1"}), Spielstatus::Fertig);
    ASSERT_TRUE(prompt.empty());
    // Another workstation's data left the semifinal without the winner.
    const int hf = erg(m_ko, spielNr(2, kKo8, 2, 1));
    // Side 2 of the semifinal should hold the winner of the second quarterfinal; it is cleared
    // here.
    db().exec("UPDATE sb_ergebnisse SET sp2 = 0 WHERE erg_id = :e", {{":e", hf}});
    // The new draw name appears in the message, after the competition.
    db().exec("UPDATE al_conf SET al_bez = 'Hauptrunde' WHERE al_id = :a", {{":a", al(m_ko)}});
    // Saving an unrelated group result is enough to trigger the report. The player names are
    // empty, so the line shows only " - ".
    ASSERT_EQ(erfassen(ergPos(m_rg, 1, 2), {"1", "1", "1"}), Spielstatus::Fertig);
    EXPECT_EQ(prompt.texts(),
              QStringList{"Folgendes Spiel konnte nicht komplett erfasst werden!\r\n\r\nHerren A "
                          "Hauptrunde\r\n - \r\n\r\nBitte erfassen/bestätigen Sie dieses noch "
                          "nochmal unter Turnierlisten!"});
}

// Only a finished match that still holds a table with ti_srz set is reported through the score
// callback.
TEST_P(ErgebniserfassungTest, OnlyAFinishedMatchHoldingAScoringTableIsReported) {
    std::vector<QString> gemeldet;
    auto erfassenMitMeldung = [&](int e, const QStringList& saetze) {
        Ergebniserfassung ef(db(), prompt, uhr, 1);
        // Records each report as "erg@table" and answers true, which makes the entry add the
        // confirmation message checked at the end.
        ef.setScoreMeldung([&](int erg_id, int ts_id) {
            gemeldet.push_back(QString("%1@%2").arg(erg_id).arg(ts_id));
            return true;
        });
        // Locks and saves directly, without the refusal check, since both matches are known to be
        // playable.
        const int vorher = Spielbetrieb(db(), prompt, uhr, 1).sperren(e).value();
        const ErgebnisPruefung p = pruefeErgebnis(ein(saetze), 3, false);
        return ef.speichern(e, vorher, p.werte);
    };
    // Both tables take part in score reporting.
    db().exec("UPDATE zd_tische SET ti_srz = 1 WHERE ts_id IN (1, 2)");
    const int e = ergPos(m_rg, 1, 2), teil = ergPos(m_rg, 3, 4);
    Spielbetrieb b(db(), prompt, uhr, 1);
    ASSERT_TRUE(b.ansetzen(e, 1, 0, 0));
    ASSERT_TRUE(b.ansetzen(teil, 2, 0, 0));
    // Two sets of a best of five is only a partial result, so nothing is reported.
    ASSERT_EQ(erfassenMitMeldung(teil, {"1", "1"}), Spielstatus::Teilergebnis);
    ASSERT_EQ(erfassenMitMeldung(e, {"1", "1", "1"}), Spielstatus::Fertig);
    // A correction later: the table is no longer the match's.
    ASSERT_EQ(erfassenMitMeldung(e, {"-1", "-1", "-1"}), Spielstatus::Fertig);
    EXPECT_EQ(gemeldet, std::vector<QString>{QString("%1@1").arg(e)});
    EXPECT_EQ(prompt.texts(), QStringList{"Spiel wurde an QZSCORE gemeldet!"});
}

// Follow-up actions after entry: which jobs are written and when a new search is requested.
TEST_P(ErgebniserfassungTest, FollowUpsRefreshNotifyAndRequestASearch) {
    Ergebniserfassung ef(db(), prompt, uhr, 1);
    int aufgefrischt = 0;
    Folgeaktionen f;
    f.erg_id = 77;
    f.aktualisieren = [&]() { ++aufgefrischt; };
    bool nochmal = false;
    // Cancelled: the others refresh the match.
    EXPECT_FALSE(ef.nachErfassung(1, f, nochmal));
    EXPECT_EQ(rows("SELECT user_id, aktion_id, erg_id FROM sb_jobsteuerung"), QStringList{"2|330|77"});
    // Saved with scheduling on: a search request for this workstation.
    f.gespeichert = true;
    f.flags = {true, true};
    EXPECT_TRUE(ef.nachErfassung(1, f, nochmal));
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung WHERE aktion_id = 7 AND user_id = 1"), 1);
    // The board while a search runs: only the flag.
    db().exec("DELETE FROM sb_jobsteuerung");
    // While a search is running, the board only sets nochmal and writes no job.
    f.tafel = true;
    f.sucheLaeuft = true;
    EXPECT_FALSE(ef.nachErfassung(1, f, nochmal));
    EXPECT_TRUE(nochmal);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM sb_jobsteuerung"), 0);
    // aktualisieren ran once in each of the three calls.
    EXPECT_EQ(aufgefrischt, 3);
}

// Property run over the standard knockout systems up to size 16 with random fields, byes and
// corrections. After every step, all fed sides must match their feeders.
TEST_P(ErgebniserfassungTest, EveryStandardKnockoutCarriesWinnersAndLosersWithAnyNumberOfByes) {
    // Removes the fixture's systems so that only those from Standardsysteme::anlegen exist.
    for (const char* t :
         {"sy_visuell", "sy_spiel", "sy_runden", "sy_systeme", "sy_freilose", "sy_freilose_typ"})
        db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    Standardsysteme::anlegen(db());
    // Entries 21 to 256 in competition 3, cycling through players 1 to 20 (for example, entry 21
    // is player 2).
    for (int i = 21; i <= 256; ++i)
        db().exec("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:i, :a, 3)",
                  {{":i", i}, {":a", i % 20 + 1}});
    // A fixed seed makes every run pick the same fields and results.
    Random zufall(20260501);
    // Up to 16: larger fields add only more of the same rounds, at a cost in time.
    const QStringList systeme =
        rows("SELECT sy_id, sy_gr FROM sy_systeme WHERE sy_typ = 2 AND sy_id BETWEEN 9 AND "
             "23 AND sy_gr <= 16 ORDER BY sy_id");
    ASSERT_FALSE(systeme.isEmpty());
    for (const QString& sys : systeme) {
        const int sy_id = sys.section('|', 0, 0).toInt(), gr = sys.section('|', 1, 1).toInt();
        // The number of players is drawn with bounds gr/2+1 and gr, for example 5 and 8 for a
        // field of 8; the remaining positions stay byes.
        const int anzahl = gr <= 2 ? 2 : zufall.between(gr / 2 + 1, gr);
        SCOPED_TRACE(QString("System %1, %2 Teilnehmer").arg(sy_id).arg(anzahl).toStdString());
        AuslosungDaten d;
        d.kn_id = 3;
        d.sy_typ = 2;
        d.alanz = anzahl;
        const int al_id = Auslosungen(db(), prompt).neu(d).value();
        ASSERT_TRUE(Systemfelder(db(), prompt).koFeld(al_id, sy_id));
        const int f = syf(al_id);
        db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1, gse = 1 WHERE al_id = :a",
                  {{":a", al_id}});
        int naechster = 21;
        // Every starter position still without an entry gets the next entry number, starting at
        // 21.
        for (const QString& pos :
             rows("SELECT posnr FROM al_starterfeld WHERE syf_id = :f AND amkd_id = 0 ORDER BY "
                  "posnr",
                  {{":f", f}}))
            setzen(f, pos.toInt(), naechster++);
        {
            // Byes move forward before the first result, as in feld().
            WriteScope w(db(), prompt);
            Ergebnisfeld(w).Gewinner_KOFreilos_setzen(al_id);
            w.commit();
        }
        seitenStimmen(f);
        int korrekturen = 0;
        // Enters one random playable match at a time until none is left.
        for (;;) {
            const QStringList offen =
                rows("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND status = 0 AND sp1 > 0 "
                     "AND sp2 > 0 ORDER BY sp_id",
                     {{":f", f}});
            if (offen.isEmpty())
                break;
            const int e = offen[zufall.below(static_cast<int>(offen.size()))].toInt();
            // With one winning set, a single signed set decides the match; the sign picks the
            // winner.
            ASSERT_EQ(erfassen(e, {zufall.below(2) ? "5" : "-5"}), Spielstatus::Fertig);
            seitenStimmen(f);
            // Now and then the result is turned round while the following matches are open.
            if (zufall.percent(20) && !Ergebniserfassung(db(), prompt, uhr, 1).verweigerung(e)) {
                // "gsp = sp1" is 1 when the first side won, so the reversal enters "-5"; otherwise
                // it enters "5".
                const QString umgekehrt =
                    rows("SELECT gsp = sp1 FROM sb_ergebnisse WHERE erg_id = :e", {{":e", e}}).value(0) == "1"
                        ? "-5"
                        : "5";
                ASSERT_EQ(erfassen(e, {umgekehrt}), Spielstatus::Fertig);
                seitenStimmen(f);
                ++korrekturen;
            }
        }
        // At the end every match is finished (4) or settled by a bye (1).
        EXPECT_TRUE(
            rows("SELECT sp_id FROM sb_ergebnisse WHERE syf_id = :f AND status NOT IN (1, 4)", {{":f", f}})
                .isEmpty());
        EXPECT_TRUE(prompt.empty()) << prompt.lastText().toStdString();
    }
}

// Mixes the knockout of eight and the knockout of four with third place, with 0 to 3 byes, and
// enters results by sp_id order.
TEST_P(ErgebniserfassungTest, RandomResultsWithByesKeepEverySideInLineWithItsFeeders) {
    Random zufall(4711);
    for (int runde = 0; runde < 6; ++runde) {
        const int freilose = runde % 4;
        std::vector<int> eintraege{13, 14, 15, 16, 17, 18, 19, 20};
        // Byes go to indices 7, 5 and 3. The knockout of four uses only the first four entries, so
        // there only index 3 can be a bye, which happens when freilose is 3.
        for (int i = 0; i < freilose; ++i)
            eintraege[static_cast<size_t>(7 - 2 * i)] = kFreilos;
        const int f =
            feld(2, runde % 2 ? kKo4Platz3 : kKo8,
                 runde % 2 ? std::vector<int>(eintraege.begin(), eintraege.begin() + 4) : eintraege);
        for (;;) {
            // The next match with two participants and no result yet, by sp_id.
            const QStringList offen =
                rows("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND status = 0 ORDER BY sp_id",
                     {{":f", f}});
            // Takes the first open match, by sp_id, that entry does not refuse; matches with an
            // empty side are skipped this way.
            int naechstes = 0;
            for (const QString& e : offen)
                if (!Ergebniserfassung(db(), prompt, uhr, 1).verweigerung(e.toInt())) {
                    naechstes = e.toInt();
                    break;
                }
            if (naechstes == 0)
                break;
            // A random side wins 3:0.
            const bool links = zufall.below(2) == 0;
            const QString satz = links ? "4" : "-4";
            ASSERT_EQ(erfassen(naechstes, {satz, satz, satz}), Spielstatus::Fertig);
            seitenStimmen(f);
        }
        EXPECT_TRUE(
            rows("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND status NOT IN (1, 4)", {{":f", f}})
                .isEmpty());
        EXPECT_TRUE(prompt.empty()) << prompt.lastText().toStdString();
    }
}

RALIVO_BACKENDS(ErgebniserfassungTest);

namespace {
// Runs the command-line tool against the same test database, with dump() adding table assignments
// to the snapshot.
class ErgebnisCliTest : public ErgebniserfassungTest {
  protected:
    CliLauf cli(QStringList args) {
        // The database URL goes right after the subcommand, so {"result", "1", …} becomes
        // {"result", url, "1", …}.
        args.insert(1, database().url());
        return ralivoCli(args);
    }
    QStringList dump() {
        QStringList s = stand();
        s << rows("SELECT ts_id, erg_id FROM sb_tischbelegung ORDER BY erg_id");
        return s;
    }
};
} // namespace

// Exit code 2 is for usage errors, whose text is not compared; exit code 1 is for refusals, whose
// exact message is compared. Neither may change the database.
TEST_P(ErgebnisCliTest, ResultPrintsTheSavedMatchAndWhatItMovedAndRefusesWithNothingChanged) {
    db().exec("UPDATE turniere SET tn_srz = 4");
    const int f = feld(2, kKo4Platz3, {13, 14, 15, 16});
    const QString h1 = QString::number(erg(f, hf(1))), h2 = QString::number(erg(f, hf(2)));
    const QString fin = QString::number(erg(f, finale())), p3 = QString::number(erg(f, platz3()));
    const QString rg = QString::number(ergPos(m_rg, 1, 2));
    struct Fall {
        QStringList args;
        int code;
        QString err;
    };
    const QString w = "--workstation";
    const std::vector<Fall> faelle = {
        {{"result", "1", rg, "1 1 1 1 1 1 1 1", w, "1"}, 2, ""},
        {{"result", "1", rg, "1 1 1", w, "1", "--saetze", "3:x"}, 2, ""},
        {{"result", "1", rg, "1 1 1", w, "1", "--winner", "3"}, 2, ""},
        {{"result", "1", rg, "1 1 1"}, 2, ""},
        {{"result", "1", rg, "1 1 1", w, "3"}, 1, "Anwender 3 ist nicht aktiv!\n"},
        {{"result", "1", "999", "1 1 1", w, "1"},
         1,
         "Kein Spiel in Betrieb für die Ergebnisnr. 999 vorhanden!\n"},
        {{"result", "1", fin, "1 1 1", w, "1"},
         1,
         "Für Spiel " + fin +
             " kann kein Ergebnis erfasst werden, da nicht auf beiden Seiten ein Teilnehmer "
             "steht!\n"},
        {{"result", "1", rg, "1 1 _ _ _ 1", w, "1"}, 1, "Es sind höchstens 5 Sätze möglich!\n"},
        {{"result", "1", rg, "1 1 1", w, "1", "--winner", "1"},
         1,
         "Die Siegerauswahl gibt es nur bei KO-Feldern.\n"},
        {{"result", "1", rg, "5:3 1 1", w, "1"},
         1,
         "Das Satzergebnis von Satz 1 ist nicht korrekt! (z.B. 11:8,oder 8 bzw. -8)\n"},
        {{"result", "1", rg, "1 1 1 1", w, "1"}, 1, "Das Spiel war bereits nach dem 3. Satz entschieden!\n"},
        {{"result", "1", h1, w, "1"},
         1,
         "Bei einem KO-Spiel ohne Sätze muss der Sieger angegeben werden (--winner 1|2).\n"},
        {{"result", "1", h1, "-0 -0 -0", w, "1", "--winner", "1"},
         1,
         "Es ist der falsche Sieger ausgewählt entsprechend dem Satzergebnis.\n"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList vorher = dump();
        const CliLauf r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        if (c.code == 1)
            EXPECT_EQ(r.err.toStdString(), c.err.toStdString());
        // Every case, including the usage errors, must leave the dump unchanged.
        EXPECT_EQ(dump(), vorher);
    }

    // Compact sets may lead; "--" ends the options. The winner moves to the final, the loser
    // to the match for third place.
    CliLauf r = cli({"result", "1", h1, w, "1", "--", "-0 -0 -0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              (h1 + "\t" + QString::number(hf(1)) +
               "\t4\t1\t2\t2\t1\t0\t3\t-0\t-0\t-0\t\t\t\t\t[0:11;0:11;0:11]\n" + fin + "\t" +
               QString::number(finale()) + "\t0\t2\t0\t0\t0\t0\t0\t\t\t\t\t\t\t\t\n" + p3 + "\t" +
               QString::number(platz3()) + "\t0\t1\t0\t0\t0\t0\t0\t\t\t\t\t\t\t\t\n")
                  .toStdString());
    // A walkover and the knockout grid.
    r = cli({"result", "1", h2, w, "1", "--winner", "2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The grid lists every match of the draw with player names; the final and third-place rows
    // show the winners and losers carried from both semifinals.
    r = cli({"ko-matches", QString::number(al(f)), w, "1"});
    EXPECT_EQ(r.out.toStdString(),
              (QStringList{QString::number(hf(1)) + "\t" + h1 +
                               "\t1\t4\t1\t2\t1\t2\t2\t1\t0\t3\t1\tMaier, Vorname13\tNagel, Vorname14",
                           QString::number(hf(2)) + "\t" + h2 +
                               "\t1\t4\t3\t4\t3\t4\t4\t3\t0\t0\t1\tOtt, Vorname15\tPohl, Vorname16",
                           QString::number(finale()) + "\t" + fin +
                               "\t2\t0\t2\t4\t2\t4\t0\t0\t0\t0\t1\tNagel, Vorname14\tPohl, Vorname16",
                           QString::number(platz3()) + "\t" + p3 +
                               "\t2\t0\t1\t3\t1\t3\t0\t0\t0\t0\t1\tMaier, Vorname13\tOtt, Vorname15"}
                   .join('\n') +
               "\n")
                  .toStdString());
    // Refused for group draws and for unknown draw ids, with the messages shown.
    EXPECT_EQ(cli({"ko-matches", QString::number(al(m_rg))}).err, "Nur für KO-Auslosungen möglich!\n");
    EXPECT_EQ(cli({"ko-matches", "999"}).err, "Auslosung nicht vorhanden: 999\n");
    EXPECT_EQ(cli({"match-check", "1"}).code, 0);
}

RALIVO_BACKENDS(ErgebnisCliTest);
