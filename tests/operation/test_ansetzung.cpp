#include "draw/DrawFixture.h"

#include "draw/Auslosungen.h"
#include "draw/Ergebnisfeld.h"
#include "draw/Systemfelder.h"
#include "operation/Ansetzung.h"

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Tournament 1 plays in layout 1; tables get numbers and raster places per test.
class AnsetzungTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped())
            return;
        AuslosungDaten d;
        d.kn_id = 1;
        d.sy_typ = 1;
        d.alanz = 4;
        m_al = Auslosungen(db(), prompt).neu(d).value();
        EXPECT_TRUE(Systemfelder(db(), prompt).gruppeNeu(m_al, {1, 4, kRg4, 1}));
        for (int p = 1; p <= 4; ++p)
            setzen(syf(m_al), p, p);
        db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1 WHERE al_id = :a", {{":a", m_al}});
    }
    // Tables 1…n of layout 1 with numbers 1…n in one row.
    void tische(int n) {
        db().exec("DELETE FROM zd_tische");
        for (int t = 1; t <= n; ++t)
            db().exec("INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre) "
                      "VALUES (:t, 1, :t, :x, 0, 1, 0)",
                      {{":t", t}, {":x", t - 1}});
    }
    void belegen(int ts, int erg, int typ, std::array<int, 4> am = {}) {
        db().exec(
            "INSERT INTO sb_tischbelegung (ts_id, erg_id, kn_id, typ, amid11, amid12, amid21, amid22, spn1, "
            "spn2) VALUES (:t, :e, 1, :ty, :a, :b, :c, :d, 'Adler, V.', 'Bauer, V.')",
            {{":t", ts},
             {":e", erg},
             {":ty", typ},
             {":a", am[0]},
             {":b", am[1]},
             {":c", am[2]},
             {":d", am[3]}});
    }
    int m_al = 0;
};

} // namespace

TEST_P(AnsetzungTest, TableSearchKeepsTheSpacingFromTheStartTable) {
    struct Fall {
        int abstand, beginn;
        std::vector<int> belegt, gesperrt;
        int erwartet;
    };
    const std::vector<Fall> faelle = {
        {1, 1, {}, {}, 1},
        {1, 1, {1}, {}, 2},
        {2, 5, {5}, {}, 3},
        {2, 5, {3, 5}, {}, 7},
        {3, 5, {5, 2, 8}, {}, 3},
        {1, 4, {4}, {3}, 5},
        {2, 1, {1, 3, 5, 7, 9}, {}, 2},
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, 0},
    };
    tische(10);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString("%1/%2").arg(f.abstand).arg(f.beginn).toStdString());
        db().exec("DELETE FROM sb_tischbelegung");
        db().exec("UPDATE zd_tische SET ti_sperre = 0");
        db().exec("UPDATE turniere SET tn_abtisch = :a, tn_beginntisch = :b WHERE t_id = 1",
                  {{":a", f.abstand}, {":b", f.beginn}});
        for (const int t : f.belegt)
            belegen(t, 1000 + t, 1);
        for (const int t : f.gesperrt)
            db().exec("UPDATE zd_tische SET ti_sperre = 1 WHERE ts_id = :t", {{":t", t}});
        int nr = -1;
        EXPECT_EQ(Ansetzung(db(), prompt).TischSuchen(m_al, 1, nr, f.erwartet == 0), f.erwartet);
        EXPECT_EQ(nr, f.erwartet);
    }
    EXPECT_EQ(prompt.texts(), QStringList{"Es ist kein freier Tisch vorhanden!"});

    // Only the draw's own tables with "Bestimmte"; a table reserved in this run is taken.
    db().exec("DELETE FROM sb_tischbelegung");
    db().exec("UPDATE turniere SET tn_abtisch = 1, tn_beginntisch = 1 WHERE t_id = 1");
    db().exec("UPDATE al_conf SET tiopt = 1 WHERE al_id = :a", {{":a", m_al}});
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (:a, 0, 6, 0, 0), (:a, 0, "
              "9, 0, 0)",
              {{":a", m_al}});
    int nr = 0;
    EXPECT_EQ(Ansetzung(db(), prompt, {{77, 6, 1, {}}}).TischSuchen(m_al, 1, nr, false), 9);
}

TEST_P(AnsetzungTest, DoublesKeepAwayFromDoublesWhenTheDrawSaysSo) {
    tische(5); // side by side along x, so the neighbours are x - 1 and x + 1
    db().exec("UPDATE al_conf SET turopt = 32 WHERE al_id = :a", {{":a", m_al}});
    belegen(2, 500, 2);
    int nr = 0;
    // Tables 1 and 3 stand beside the doubles at 2; a singles match may still go there.
    EXPECT_EQ(Ansetzung(db(), prompt).TischSuchen(m_al, 2, nr, false), 4);
    EXPECT_EQ(Ansetzung(db(), prompt).TischSuchen(m_al, 1, nr, false), 1);
    // A doubles reserved in the run at 4 blocks 5 too; a table standing lengthwise looks along y.
    EXPECT_EQ(Ansetzung(db(), prompt, {{78, 4, 2, {}}}).TischSuchen(m_al, 2, nr, false), 0);
    db().exec("UPDATE zd_tische SET ti_hq = 0 WHERE ts_id = 3");
    EXPECT_EQ(Ansetzung(db(), prompt, {{78, 4, 2, {}}}).TischSuchen(m_al, 2, nr, false), 3);
}

TEST_P(AnsetzungTest, PlayersAreBusyAtATableOrAsUmpire) {
    tische(2);
    Ansetzung a(db(), prompt);
    QString hinweis;
    EXPECT_TRUE(a.CheckSpielerEinsatz(m_al, {1, 0, 2, 0}, &hinweis));
    belegen(1, 500, 1, {7, 0, 2, 0});
    EXPECT_FALSE(a.CheckSpielerEinsatz(m_al, {1, 0, 2, 0}, &hinweis));
    EXPECT_EQ(hinweis, "Einsatz an Tisch 1 Herren A\r\nAdler, V. - Bauer, V....");
    // Umpiring a running match of the tournament.
    db().exec(
        "UPDATE sb_ergebnisse SET status = 2, sr_typ = 0, sr_id = 3 WHERE erg_id = (SELECT MIN(erg_id) FROM "
        "sb_ergebnisse WHERE syf_id = :f)",
        {{":f", syf(m_al)}});
    EXPECT_FALSE(a.CheckSpielerEinsatz(m_al, {3, 0, 4, 0}, &hinweis));
    EXPECT_EQ(hinweis, "Spieler als SR im Einsatz!");
    // Every table taken (a locked one counts as free here).
    belegen(2, 501, 1);
    EXPECT_FALSE(a.CheckSpielerEinsatz(m_al, {5, 0, 6, 0}, &hinweis));
    EXPECT_EQ(hinweis, "Kein erlaubter freier Tisch vorhanden!");
    EXPECT_TRUE(a.CheckSpielerEinsatz(0, {5, 0, 6, 0}));
    // Only open matches can be called.
    EXPECT_FALSE(a.CheckEinsatz(0, 22, {5, 0, 6, 0}, 1));
}

TEST_P(AnsetzungTest, UmpireFollowsTheDrawsOption) {
    tische(3);
    db().exec(
        "INSERT INTO am_sr (sr_id, t_id, n_id, status, srti, srkn, erg_id) VALUES (1, 1, 1, 1, 1, 0, 0), "
        "(2, 1, 2, 1, 0, 1, 0), (3, 1, 3, 0, 0, 0, 0)");
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (0, 2, 2, 0, 1), (0, 3, "
              "0, 1, 2)");
    db().exec(
        "INSERT INTO sb_srpool (srp_id, am_id, syf_id, kn_id, erg_id, status) VALUES (1, 5, 0, 1, 0, 0), "
        "(2, 6, 0, 1, 0, 0), (3, 9, 0, 3, 0, 0)");
    auto wahl = [&](int sropt, int ts, std::vector<Kandidat> lauf = {}) {
        db().exec("UPDATE al_conf SET sropt = :s WHERE al_id = :a", {{":s", sropt}, {":a", m_al}});
        const Schiedsrichterwahl w = Ansetzung(db(), prompt, lauf).SRSuchen(m_al, 1, true, 0, ts);
        return QString("%1/%2").arg(w.sr_id).arg(w.sr_typ);
    };
    EXPECT_EQ(wahl(1, 1), "111111/0");
    EXPECT_EQ(wahl(3, 2), "1/1"); // umpire 1 only at table 2
    EXPECT_EQ(wahl(3, 1), "2/1"); // umpire 2 only in competition 1
    // Umpire 2 serves a running match; once it is over he is free again.
    db().exec(
        "UPDATE sb_ergebnisse SET sr_typ = 1, sr_id = 2, status = 2 WHERE erg_id = (SELECT MIN(erg_id) FROM "
        "sb_ergebnisse)");
    EXPECT_EQ(wahl(3, 1), "0/0");
    EXPECT_EQ(wahl(4, 1), "111111/0");
    db().exec("UPDATE sb_ergebnisse SET status = 4 WHERE sr_id = 2");
    EXPECT_EQ(wahl(3, 1), "2/1");
    // The pool of the tournament, last loser first, not a player of the match itself.
    EXPECT_EQ(wahl(5, 1), "0/0"); // competition 1 not listed for the draw
    db().exec("INSERT INTO sb_optionen (al_id, opttyp, ts_id, kn_id, sr_id) VALUES (:a, 1, 0, 1, 0)",
              {{":a", m_al}});
    EXPECT_EQ(wahl(5, 1), "6/0");
    EXPECT_EQ(wahl(5, 1, {{90, 1, 1, {6, 0, 7, 0}}}), "5/0");
    // Nobody in the pool: a registered umpire, else any entry of the competition.
    db().exec("UPDATE sb_srpool SET status = 1");
    EXPECT_EQ(wahl(0, 1, {{90, 1, 1, {1, 0, 2, 0}}}), "2/1");
    db().exec("UPDATE am_sr SET status = 0");
    EXPECT_EQ(wahl(0, 1, {{90, 1, 1, {1, 0, 2, 0}}}), "3/0");
    const QStringList texte = prompt.texts();
    EXPECT_EQ(texte.count("Es ist kein Schiedsrichter für Spiel vorhanden!"), 2);
}

RALIVO_BACKENDS(AnsetzungTest);
