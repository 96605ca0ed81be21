/*
 * Sets up the job fixture: two released draws of four entries each, plus three workstation rows,
 * two active and one not. It also offers lookups and inserts that the job tests build on. job()
 * writes rows the way outside tools do, daten() reads one back in the form Jobausfuehrung expects,
 * and ausfuehrung() builds an executor whose probes record printing and online calls. stand()
 * flattens the mutable tables into sorted text for before-and-after comparisons.
 */
#include "operation/JobFixture.h"

#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"

namespace ralivo::test {

void JobTest::SetUp() {
    DrawTest::SetUp();
    // A backend that the base fixture skipped has no usable database, so no rows are written.
    if (IsSkipped())
        return;
    m_rg = feld(1, kRg4, {1, 2, 3, 4});
    m_dp = feld(2, kRg4, {1, 2, 3, 4});
    db().exec("UPDATE al_conf SET sropt = 1, tiopt = 0");
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (1, '127.0.0.11', 1, 1)");
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (2, '127.0.0.12', 1, 1)");
    db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier) VALUES (3, '127.0.0.13', 0, 1)");
    prompt.watch(db());
}

int JobTest::feld(int kn_id, int sy_id, const std::vector<int>& eintraege) {
    AuslosungDaten d;
    d.kn_id = kn_id;
    d.sy_typ = 1;
    d.alanz = static_cast<int>(eintraege.size());
    const int a = Auslosungen(db(), prompt).neu(d).value();
    EXPECT_TRUE(Systemfelder(db(), prompt).gruppeNeu(a, {1, static_cast<int>(eintraege.size()), sy_id, 1}));
    const int f = syf(a);
    // Positions are 1-based: entries {1,2,3,4} fill positions 1 to 4 of the field.
    for (size_t i = 0; i < eintraege.size(); ++i)
        setzen(f, static_cast<int>(i) + 1, eintraege[i]);
    db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1, gse = 3 WHERE al_id = :a", {{":a", a}});
    return f;
}

int JobTest::erg(int syf_id, int sp1, int sp2) {
    return db()
        .scalar("SELECT erg_id FROM sb_ergebnisse WHERE syf_id = :f AND sp1 = :a AND sp2 = :b",
                {{":f", syf_id}, {":a", sp1}, {":b", sp2}})
        .toInt();
}

int JobTest::al(int syf_id) {
    return db().scalar("SELECT al_id FROM al_systemfeld WHERE syf_id = :f", {{":f", syf_id}}).toInt();
}

int JobTest::job(int user, int aktion, int erg_id, const QString& angelegt) {
    // The next id is MAX + 1 and COALESCE makes it 1 on an empty table; e.g. existing ids 1 and 2
    // give 3.
    const int id = db().scalar("SELECT COALESCE(MAX(job_id), 0) + 1 FROM sb_jobsteuerung").toInt();
    db().exec(
        "INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status, angelegt, start, "
        "ausgefuehrt, satzerg) VALUES (:j, :u, :ip, :a, :e, 1, 0, :an, '', '', '')",
        {{":j", id},
         {":u", user},
         {":ip", QString("127.0.0.1%1").arg(user)},
         {":a", aktion},
         {":e", erg_id},
         {":an", angelegt}});
    return id;
}

JobDaten JobTest::daten(int job_id) {
    Query q = db().prepare("SELECT user_id, aktion_id, erg_id FROM sb_jobsteuerung WHERE job_id = :j");
    q.bind(":j", job_id).exec();
    JobDaten d;
    // For an unknown job_id the default-constructed JobDaten is returned unchanged.
    if (q.next()) {
        d.job_id = job_id;
        d.user_id = q.toInt(0);
        d.aktion_id = q.toInt(1);
        d.erg_id = q.toInt(2);
        d.t_id = 1;
    }
    return d;
}

Jobausfuehrung JobTest::ausfuehrung(int user) {
    // The executor gets the shared Spielliste and the zettel and online probes, so each call they
    // receive is recorded.
    Jobausfuehrung::Umgebung u{liste, nullptr, &zettel, &online, nullptr, 3};
    return Jobausfuehrung(db(), prompt, uhr, 1, user, u);
}

QStringList JobTest::stand() {
    QStringList s;
    // Only matches with a status other than 0 are listed, so untouched matches add no lines.
    s << rows("SELECT erg_id, status, ts_id, sr_id, spielbeginn FROM sb_ergebnisse WHERE status <> 0 ORDER "
              "BY erg_id");
    s << rows("SELECT ts_id, erg_id FROM sb_tischbelegung ORDER BY erg_id");
    s << rows("SELECT ts_id, ti_sperre, ti_srz FROM zd_tische ORDER BY ts_id");
    s << rows(
        "SELECT job_id, user_id, aktion_id, erg_id, status, start, ausgefuehrt FROM sb_jobsteuerung ORDER BY "
        "job_id");
    return s;
}

} // namespace ralivo::test
