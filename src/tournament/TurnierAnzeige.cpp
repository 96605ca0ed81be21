/*
 * Answers the main window's questions about a tournament with single queries through the shared
 * Db: its name, whether tabs and the game menu may open, the organiser and invoice boxes. It can
 * also delete old queued jobs and store the current tournament. The class keeps no state beyond
 * its database and clock references, so its methods can be called in any order.
 */
#include "tournament/TurnierAnzeige.h"

#include "core/Clock.h"
#include "db/Db.h"

namespace ralivo {

namespace {
// Each part is trimmed, the parts are joined with one space, and the result is trimmed again. So
// {" 123 ", "TSV"} gives "123 TSV", and an empty part leaves no stray space at either end.
QString joined(std::initializer_list<QString> parts) {
    QStringList l;
    for (const QString& p : parts)
        l << p.trimmed();
    return l.join(QLatin1Char(' ')).trimmed();
}
} // namespace

QString TurnierAnzeige::turnierName(int t_id) {
    return m_db
        .scalar(QStringLiteral("SELECT tur_bez FROM turniere WHERE t_id = :t"),
                {{QStringLiteral(":t"), t_id}})
        .toString();
}

bool TurnierAnzeige::spielbetriebFreigegeben(int t_id) {
    // True as soon as any draw of any competition of the tournament has al_freigabe 1.
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM al_conf al "
                                     "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                     "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                     "WHERE kl.t_id = :t AND al.al_freigabe = 1"),
                      {{QStringLiteral(":t"), t_id}}) > 0;
}

void TurnierAnzeige::setzeAktTurnier(int user_id, int t_id) {
    m_db.exec(QStringLiteral("UPDATE qz_user SET aktturnier = :t WHERE user_id = :u"),
              {{QStringLiteral(":t"), t_id}, {QStringLiteral(":u"), user_id}});
}

int TurnierAnzeige::jobsAufraeumen(int t_id) {
    const int days = m_db.scalar(QStringLiteral("SELECT tn_jobclear FROM turniere WHERE t_id = :t"),
                                 {{QStringLiteral(":t"), t_id}})
                         .toInt();
    // A day count of zero or less turns the cleanup off and reports no deleted rows.
    if (days <= 0)
        return 0;
    // angelegt starts with "yyyy-mm-dd", so the day compares as text.
    const QString cutoff = m_clock.now().date().addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
    Query q = m_db.prepare(QStringLiteral("DELETE FROM sb_jobsteuerung WHERE t_id = :t "
                                          "AND SUBSTR(angelegt, 1, 10) <= :cutoff AND angelegt <> ''"));
    q.bind({{QStringLiteral(":t"), t_id}, {QStringLiteral(":cutoff"), cutoff}}).exec();
    // Returns the number of deleted rows.
    return q.numRowsAffected();
}

int TurnierAnzeige::anmeldungen(int t_id) {
    return m_db.count(QStringLiteral("SELECT COUNT(*) FROM anmeldung WHERE t_id = :t"),
                      {{QStringLiteral(":t"), t_id}});
}

bool TurnierAnzeige::konkurrenzMitMehrerenMeldungen(int t_id) {
    // Singles (typ 1) count their amklasse rows and all other types their amdoppel rows. One
    // competition with two entries is enough.
    return m_db.count(
               QStringLiteral("SELECT COUNT(*) FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id "
                              "WHERE kl.t_id = :t AND CASE WHEN kn.typ = 1 "
                              "THEN (SELECT COUNT(*) FROM amklasse a WHERE a.kn_id = kn.kn_id) "
                              "ELSE (SELECT COUNT(*) FROM amdoppel d WHERE d.kn_id = kn.kn_id) END > 1"),
               {{QStringLiteral(":t"), t_id}}) > 0;
}

int TurnierAnzeige::konkurrenzTyp(int kn_id) {
    return m_db
        .scalar(QStringLiteral("SELECT typ FROM konkurrenz WHERE kn_id = :kn"),
                {{QStringLiteral(":kn"), kn_id}})
        .toInt();
}

TabSichtbarkeit TurnierAnzeige::Turnier_TabOpen(int t_id) {
    const Binds tid = {{QStringLiteral(":t"), t_id}};
    TabSichtbarkeit s;
    const bool kriterien =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM kriterium WHERE t_id = :t"), tid) > 0;
    const bool hallen =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM tk_turnierhallen WHERE t_id = :t"), tid) > 0;
    const bool konkurrenzen =
        m_db.count(QStringLiteral("SELECT COUNT(*) FROM konkurrenz kn "
                                  "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t"),
                   tid) > 0;
    // Without criteria, halls and competitions, both flags stay false whatever the number of
    // registrations.
    if (!(kriterien && hallen && konkurrenzen))
        return s;
    s.teilnehmer = true;
    // The draw tab needs at least two registrations in the whole tournament.
    s.auslosung = anmeldungen(t_id) >= 2;
    return s;
}

QStringList TurnierAnzeige::veranstalter(int t_id) {
    Query q = m_db.prepare(
        QStringLiteral("SELECT v.vnr, v.verein, n.vorname, n.name, n.strasse, n.plz, n.ort, n.email "
                       "FROM turniere t JOIN verein v ON v.v_id = t.v_id "
                       "LEFT JOIN name n ON n.n_id = v.n_id WHERE t.t_id = :t"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    // Without a tournament row or organiser club the result is an empty list instead of the five
    // lines.
    if (!q.next())
        return {};
    return {joined({q.toString(0), q.toString(1)}), joined({q.toString(2), q.toString(3)}),
            q.toString(4).trimmed(), joined({q.toString(5), q.toString(6)}), q.toString(7).trimmed()};
}

QStringList TurnierAnzeige::rechnungsanschrift(int t_id) {
    // All joins are inner joins, so a club without an invoice contact (v.rg_id) gives an empty
    // list. Otherwise the result has seven lines: name, street, town, e-mail, bank and the two
    // labelled account lines.
    Query q =
        m_db.prepare(QStringLiteral("SELECT n.vorname, n.name, n.strasse, n.plz, n.ort, n.email, n.bank, "
                                    "n.blz, n.konto FROM turniere t JOIN verein v ON v.v_id = t.v_id "
                                    "JOIN name n ON n.n_id = v.rg_id WHERE t.t_id = :t"));
    q.bind(QStringLiteral(":t"), t_id).exec();
    if (!q.next())
        return {};
    return {joined({q.toString(0), q.toString(1)}),
            q.toString(2).trimmed(),
            joined({q.toString(3), q.toString(4)}),
            q.toString(5).trimmed(),
            q.toString(6).trimmed(),
            QStringLiteral("BIC/BLZ: ") + q.toString(7).trimmed(),
            QStringLiteral("IBAN/Konto:") + q.toString(8).trimmed()};
}

} // namespace ralivo
