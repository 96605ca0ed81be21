/*
 * Fills a database with fixed test rows. fillTurnierFixture writes tournaments, classes,
 * competitions, registrations, entries, draws, fields and results with fixed keys in one
 * transaction. fillEntries adds entries for one competition, with keys that start after the
 * largest one present.
 */
#include "support/Fixtures.h"

#include "db/Db.h"

#include <QDate>

namespace ralivo::test {

void fillTurnierFixture(Db& db, const QString& tag) {
    // Tag must be in "dd.MM.yyyy" form; vortag is the previous day in the same form, and addDays
    // handles month and year ends.
    const QDate d = QDate::fromString(tag, QStringLiteral("dd.MM.yyyy"));
    const QString vortag = d.addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    Transaction tx(db);
    // Runs each statement through Db::exec with its binds, none by default, and everything stays
    // inside tx until the commit.
    auto x = [&db](const char* sql, const Binds& b = {}) { db.exec(QString::fromUtf8(sql), b); };
    x("INSERT INTO turniere (t_id, tur_bez, v_id) VALUES (1, 'Stadtmeisterschaft', 1)");
    x("INSERT INTO turniere (t_id, tur_bez) VALUES (2, 'Vereinsmeisterschaft')");
    x("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (1, 1, 'Herren')");
    x("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (2, 1, 'Damen')");
    x("INSERT INTO klassen (kl_id, t_id, kl_bez) VALUES (3, 2, 'Jugend')");
    const QString heute = tag + QStringLiteral(" 09:00:00");
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ, startdatetime) VALUES (1, 1, 'Herren A', 1, :d)",
      {{":d", heute}});
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ, startdatetime) VALUES (2, 1, 'Herren Doppel', 2, "
      ":d)",
      {{":d", heute}});
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ, startdatetime) VALUES (3, 1, 'Herren B', 1, :d)",
      {{":d", vortag + QStringLiteral(" 09:00:00")}});
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ, startdatetime) VALUES (4, 2, 'Damen A', 1, :d)",
      {{":d", heute}});
    // An empty start time, unlike the others, which are the day or the day before at 09:00:00.
    x("INSERT INTO konkurrenz (kn_id, kl_id, kn_bez, typ, startdatetime) VALUES (5, 3, 'Jungen', 1, '')");

    // Registrations: tournament 1 from clubs 1, 1, 2, 3; tournament 2 from club 4.
    const int clubs[] = {1, 1, 2, 3};
    // Registration i+1 gets the club clubs[i] and uses its own number as sl_id, so registrations 1
    // and 2 share club 1.
    for (int i = 0; i < 4; ++i)
        x("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (:a, 1, :v, :a)",
          {{":a", i + 1}, {":v", clubs[i]}});
    x("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (5, 2, 4, 5)");
    x("INSERT INTO anmeldung (am_id, t_id, v_id, sl_id) VALUES (6, 2, 4, 6)");
    // Numbers the amklasse rows in order: 1–3 for registrations 1–3 in kn 1, 4 for registration 4
    // in kn 3, 5–8 for kn 2 and 9–10 for kn 5.
    int amk = 1;
    for (int am : {1, 2, 3})
        x("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:k, :a, 1)", {{":k", amk++}, {":a", am}});
    x("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:k, 4, 3)", {{":k", amk++}});
    for (int am : {1, 2, 3, 4}) // doubles entries do not count as starts
        x("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:k, :a, 2)", {{":k", amk++}, {":a", am}});
    for (int am : {5, 6})
        x("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:k, :a, 5)", {{":k", amk++}, {":a", am}});
    x("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (1, 2, 1, 2)");
    x("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (2, 2, 3, 4)");

    // The fields use the template's systems 2 ("Rangliste 4er") and 11 ("KO 8er").
    x("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ) VALUES (1, 1, 'Vorrunde', 1)");
    x("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ) VALUES (2, 1, 'Endrunde', 2)");
    x("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ) VALUES (3, 2, 'Doppel', 1)");
    x("INSERT INTO al_conf (al_id, kn_id, al_bez, sy_typ) VALUES (4, 3, 'Vorrunde B', 1)");
    // Groups are listed by number, whatever their keys.
    x("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (2, 1, 2, 3, 2)");
    x("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (1, 1, 1, 4, 2)");
    x("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (3, 2, 1, 8, 11)");
    x("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (4, 3, 1, 4, 2)");
    x("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id) VALUES (5, 4, 1, 4, 2)");
    // Each pair is a field and a status; erg_id and sp_id share the counter, so field 1 gets
    // results 1–3, field 2 gets 4–5, field 4 gets 6–7, field 5 gets 8 and field 3 gets none.
    const std::pair<int, int> matches[] = {{1, 4}, {1, 4}, {1, 0}, {2, 0}, {2, 0}, {4, 4}, {4, 1}, {5, 0}};
    int erg = 1;
    for (auto [syf, status] : matches)
        x("INSERT INTO sb_ergebnisse (erg_id, syf_id, sp_id, status) VALUES (:e, :f, :e, :s)",
          {{":e", erg++}, {":f", syf}, {":s", status}});
    tx.commit();
}

void fillEntries(Db& db, int kn_id, int players, int pairs) {
    // Continues after the largest existing key, or 0 for an empty table: after fillTurnierFixture
    // the next amklasse key is 11 and the next amdoppel key is 3.
    int amk = db.count(QStringLiteral("SELECT COALESCE(MAX(amk_id), 0) FROM amklasse"));
    // Uses registrations 1 to players, and none when players is 0; unlike the fixture, these
    // inserts run without a Transaction.
    for (int am = 1; am <= players; ++am)
        db.exec(QStringLiteral("INSERT INTO amklasse (amk_id, am_id, kn_id) VALUES (:k, :a, :kn)"),
                {{QStringLiteral(":k"), ++amk}, {QStringLiteral(":a"), am}, {QStringLiteral(":kn"), kn_id}});
    int amd = db.count(QStringLiteral("SELECT COALESCE(MAX(amd_id), 0) FROM amdoppel"));
    // Pair p joins registrations 2p−1 and 2p, so p = 3 pairs 5 and 6.
    for (int p = 1; p <= pairs; ++p)
        db.exec(
            QStringLiteral("INSERT INTO amdoppel (amd_id, kn_id, am_id1, am_id2) VALUES (:d, :kn, :a1, :a2)"),
            {{QStringLiteral(":d"), ++amd},
             {QStringLiteral(":kn"), kn_id},
             {QStringLiteral(":a1"), 2 * p - 1},
             {QStringLiteral(":a2"), 2 * p}});
}

} // namespace ralivo::test
