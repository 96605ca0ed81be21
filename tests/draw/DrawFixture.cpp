/*
 * Builds the shared data for the draw tests. drawFixture writes tournaments, competitions, clubs,
 * twenty players with entries, six doubles and halls with tables, then systemeEinfuegen replaces
 * every system with round-robin systems 901 to 904 and knockout systems 911 to 916 plus two more
 * 8-player ones. DrawTest::SetUp runs this after BackendTest::SetUp. Its other helpers read and
 * write starting positions and results by syf_id.
 */
#include "DrawFixture.h"

#include "db/Db.h"

#include <QSqlRecord>
#include <QStringList>

namespace ralivo::test {

// Seeding order for a field of s positions. Each pass doubles the list by pairing every seed x
// with 2m+1-x, swapping the pair on odd indexes: {1,2} gives {1,4,3,2}, then {1,8,5,4,3,6,7,2}. An
// s that is not a power of two gets the next larger list.
std::vector<int> setzliste(int s) {
    std::vector<int> l = {1, 2};
    while (static_cast<int>(l.size()) < s) {
        const int m = static_cast<int>(l.size());
        std::vector<int> n;
        for (int i = 0; i < m; ++i) {
            const int x = l[i], y = 2 * m + 1 - x;
            if (i % 2 == 0) {
                n.push_back(x);
                n.push_back(y);
            } else {
                n.push_back(y);
                n.push_back(x);
            }
        }
        l = n;
    }
    return l;
}

namespace {
// Id counters for sy_runden and sy_visuell rows, reset by systemeEinfuegen so every run writes the
// same ids.
int g_runde = 900, g_layout = 900;

void system(Db& db, int sy_id, int typ, int gr, int frl_id) {
    db.exec(
        "INSERT INTO sy_systeme (sy_id, sy_bez, sy_gr, sy_typ, frl_id) VALUES (:sy, :bez, :gr, :typ, :frl)",
        {{":sy", sy_id},
         {":bez", QString(typ == 1 ? "Test RG %1er" : "Test KO %1er").arg(gr)},
         {":gr", gr},
         {":typ", typ},
         {":frl", frl_id}});
}

int runde(Db& db, int sy_id, int nr) {
    const int rd = ++g_runde;
    db.exec("INSERT INTO sy_runden (rd_id, sy_id, rd_nr, rd_bez) VALUES (:rd, :sy, :nr, :bez)",
            {{":rd", rd}, {":sy", sy_id}, {":nr", nr}, {":bez", QString("%1. Runde").arg(nr)}});
    return rd;
}

// gva and gvb are 0 when a and b are positions and 1 when they are earlier game numbers, as ko
// passes them.
void spiel(Db& db, int sp, int rd, int a, int gva, int b, int gvb, int platz) {
    db.exec("INSERT INTO sy_spiel (sp_id, rd_id, sp_idgv1, gv1, sp_idgv2, gv2, platz) VALUES (:sp, :rd, :a, "
            ":ga, :b, "
            ":gb, :p)",
            {{":sp", sp}, {":rd", rd}, {":a", a}, {":ga", gva}, {":b", b}, {":gb", gvb}, {":p", platz}});
}

// Round robin for n players in n-1 rounds. In round r, a pair a < b < n meets when (a+b) mod m
// equals t, and player n meets the a with 2a mod m equal to t. For n = 4, round 1 has t = 2, which
// gives 2–3 and 1–4.
void rangliste(Db& db, int sy_id, int n) {
    system(db, sy_id, 1, n, 0);
    const int m = n - 1;
    for (int r = 1; r <= m; ++r) {
        const int rd = runde(db, sy_id, r);
        // Adding m before the second modulo keeps t non-negative: r = 5, m = 3 gives (-2 + 3) % 3
        // = 1.
        const int t = ((3 - r) % m + m) % m;
        int k = 0;
        for (int a = 1; a < n; ++a) {
            for (int b = a + 1; b <= n; ++b) {
                const bool trifft = n == 2 || (b < n ? (a + b) % m == t : (2 * a) % m == t);
                if (trifft)
                    spiel(db, spielNr(1, sy_id, r, ++k), rd, a, 0, b, 0, 0);
            }
        }
    }
}

void ko(Db& db, int sy_id, int s, int frl_id) {
    system(db, sy_id, 2, s, frl_id);
    int runden = 0;
    // Counts halvings, so runden is log2 of s, for example 3 for 8.
    for (int x = s; x > 1; x /= 2)
        ++runden;
    for (int r = 1; r <= runden; ++r) {
        const int rd = runde(db, sy_id, r);
        for (int k = 1; k <= s >> r; ++k) {
            // Round r has s>>r games, all with platz (s>>r)+1: in an 8-field, round 1 has 4 games
            // with platz 5.
            const int platz = (s >> r) + 1;
            if (r == 1)
                spiel(db, spielNr(2, sy_id, 1, k), rd, 2 * k - 1, 0, 2 * k, 0, platz);
            else
                spiel(db, spielNr(2, sy_id, r, k), rd, spielNr(2, sy_id, r - 1, 2 * k - 1), 1,
                      spielNr(2, sy_id, r - 1, 2 * k), 1, platz);
            // Layout: row is (k-1)·2^(r+1) + 2^(r-1), so round 1 games sit on rows 1, 5, … and
            // round 2 games on rows 2, 10, …; len is 2^r, and only the last round is marked as
            // winner.
            db.exec("INSERT INTO sy_visuell (sv_id, sp_id, page, page2, \"row\", \"column\", len, rand, "
                    "sieger, hq) "
                    "VALUES (:sv, :sp, 1, 1, :row, :col, :len, 1, :sieger, 0)",
                    {{":sv", ++g_layout},
                     {":sp", spielNr(2, sy_id, r, k)},
                     {":row", (k - 1) * (1 << (r + 1)) + (1 << (r - 1))},
                     {":col", r},
                     {":len", 1 << r},
                     {":sieger", r == runden ? 1 : 0}});
        }
    }
}

// For each row up to s/2, fr_nr is the position in setzliste holding seed s+1-row, so byes go to
// the lowest seeds first: for s = 4 ({1,4,3,2}), rows 1 and 2 give positions 2 and 3.
void freilose(Db& db, int frl_id, int s) {
    db.exec("INSERT INTO sy_freilose_typ (frl_id, frl_bez) VALUES (:f, :b)",
            {{":f", frl_id}, {":b", QString("Freilose %1er Feld").arg(s)}});
    const std::vector<int> l = setzliste(s);
    for (int row = 1; row <= s / 2; ++row) {
        int pos = 0;
        for (int p = 0; p < s; ++p)
            if (l[p] == s + 1 - row)
                pos = p + 1;
        db.exec("INSERT INTO sy_freilose (frl_id, fr_nr, fr_sort) VALUES (:f, :n, :s)",
                {{":f", frl_id}, {":n", pos}, {":s", row}});
    }
}
} // namespace

void systemeEinfuegen(Db& db) {
    // Each table is cleared before the table its rows refer to.
    Transaction tx(db);
    // The tests count on these systems alone: which one a dialog offers first, how many.
    for (const char* t :
         {"sy_visuell", "sy_spiel", "sy_runden", "sy_systeme", "sy_freilose", "sy_freilose_typ"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    g_runde = 900;
    g_layout = 900;
    int sy = 900;
    // Round-robin systems 901 to 904 for 2, 4, 6 and 8 players.
    for (int n : {2, 4, 6, 8})
        rangliste(db, ++sy, n);
    sy = 910;
    // Knockout systems 911 to 916, each with the bye table of the same id; 913 is the 8-field.
    for (int s : {2, 4, 8, 16, 32, 64}) {
        ++sy;
        freilose(db, sy, s);
        ko(db, sy, s, sy);
    }
    // A second 8-field system that shares bye table 913, and one with no bye table (frl_id 0).
    ko(db, kKo8b, 8, 913);
    ko(db, kKo8OhneFreilose, 8, 0);
    tx.commit();
}

void drawFixture(Db& db) {
    Transaction tx(db);
    auto x = [&db](const char* sql, const Binds& b = {}) { db.exec(QString::fromUtf8(sql), b); };
    x("INSERT INTO turniere (t_id, tur_bez) VALUES (1, 'Stadtmeisterschaft')");
    x("INSERT INTO turniere (t_id, tur_bez) VALUES (2, 'Vereinsmeisterschaft')");
    x("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')");
    x("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (2, 2, 'Jugend')");
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (1, 1, 'Herren A', 1)");
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (2, 1, 'Herren Doppel', 2)");
    // Competition 3 gets no entries here; AuslosenTest adds its own.
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ) VALUES (3, 2, 'Jungen', 1)");
    x("INSERT INTO verein (v_id, verein) VALUES (1, 'TTC Nord')");
    x("INSERT INTO verein (v_id, verein) VALUES (2, 'SV Süd')");
    x("INSERT INTO verein (v_id, verein) VALUES (3, 'tus West')");
    x("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (1, 'Bayern-Oberland')");
    x("INSERT INTO zd_gebiete (zdg_id, zd_gebiet) VALUES (2, 'Bayern-Unterland')");
    const char* namen[] = {"Adler", "Bauer", "Christ", "Dorn", "Eber",  "Fink",  "Graf",
                           "Huber", "Ilg",   "Jung",   "Kern", "Lang",  "Maier", "Nagel",
                           "Ott",   "Pohl",  "Quast",  "Roth", "Sauer", "Thiel"};
    // Per player i: club i%3+1, no qttr for every seventh, absent for every fourth, region i%2+1.
    // Example: i = 4 gives club 2, qttr 1148, absent, region 1.
    for (int i = 1; i <= 20; ++i) {
        x("INSERT INTO spieler (sl_id, name, vorname) VALUES (:i, :n, :v)",
          {{":i", i},
           {":n", QString::fromUtf8(namen[i - 1])},
           {":v", QString("Vorname%1").arg(i, 2, 10, QChar('0'))}});
        x("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id, qttr, anwesend, zdg_id) VALUES (:i, 1, :v, :i, "
          ":q, :a, :g)",
          {{":i", i},
           {":v", i % 3 + 1},
           {":q", i % 7 == 0 ? QString() : QString::number(1000 + (i * 37) % 500)},
           {":a", i % 4 == 0 ? 0 : 1},
           {":g", i % 2 + 1}});
        x("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:i, :i, 1)", {{":i", i}});
    }
    // Pairs entries 1–2 up to 11–12 as doubles in competition 2.
    for (int p = 1; p <= 6; ++p)
        x("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2, dqttr) VALUES (:p, 2, :a, :b, :q)",
          {{":p", p}, {":a", 2 * p - 1}, {":b", 2 * p}, {":q", QString::number(2000 + p)}});
    x("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (1, 1, 'Halle A')");
    x("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez) VALUES (2, 1, 'Halle B')");
    for (int t = 1; t <= 4; ++t)
        x("INSERT INTO zd_tische (ts_id, hab_id, ti_nr) VALUES (:t, :h, :t)",
          {{":t", t}, {":h", t <= 3 ? 1 : 2}});
    x("INSERT INTO tk_turnierhallen (th_id, t_id, hab_id) VALUES (1, 1, 1)");
    tx.commit();
    // Called after commit because it opens its own transaction.
    systemeEinfuegen(db);
}

void DrawTest::SetUp() {
    BackendTest::SetUp();
    // A skipped backend has no usable database, so the data is not written.
    if (IsSkipped())
        return;
    drawFixture(db());
}

QStringList DrawTest::rows(const QString& sql, const Binds& binds) {
    Query q = db().prepare(sql);
    q.bind(binds).exec();
    QStringList out;
    // The column count comes from the result record, so any SELECT can be dumped without naming
    // its columns.
    const int n = q.raw().record().count();
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < n; ++i)
            f << q.value(i).toString();
        out << f.join('|');
    }
    return out;
}

int DrawTest::syf(int al_id, int grnr) {
    // A null result gives 0 through toInt when no group with that number exists.
    return db()
        .scalar("SELECT syf_id FROM al_systemfeld WHERE al_id = :a AND grnr = :g",
                {{":a", al_id}, {":g", grnr}})
        .toInt();
}

std::vector<int> DrawTest::belegung(int syf_id) {
    std::vector<int> out;
    Query q = db().prepare("SELECT amkd_id FROM al_starterfeld WHERE syf_id = :f ORDER BY posnr");
    q.bind(":f", syf_id).exec();
    while (q.next())
        out.push_back(q.toInt(0));
    return out;
}

void DrawTest::setzen(int syf_id, int posnr, int amkd_id) {
    db().exec("UPDATE al_starterfeld SET amkd_id = :a WHERE syf_id = :f AND posnr = :p",
              {{":a", amkd_id}, {":f", syf_id}, {":p", posnr}});
}

void DrawTest::ergebnis(int syf_id, int sp_id, int status) {
    db().exec("UPDATE sb_ergebnisse SET status = :s WHERE syf_id = :f AND sp_id = :sp",
              {{":s", status}, {":f", syf_id}, {":sp", sp_id}});
}

QStringList DrawTest::spiele(int syf_id) {
    QStringList out;
    Query q = db().prepare(
        "SELECT sp_id, sp1, sp2, status, gsp, vsp FROM sb_ergebnisse WHERE syf_id = :f ORDER BY sp_id");
    q.bind(":f", syf_id).exec();
    while (q.next())
        out << QString("%1:%2-%3/%4/%5/%6")
                   .arg(q.toInt(0))
                   .arg(q.toInt(1))
                   .arg(q.toInt(2))
                   .arg(q.toInt(3))
                   .arg(q.toInt(4))
                   .arg(q.toInt(5));
    return out;
}

} // namespace ralivo::test
