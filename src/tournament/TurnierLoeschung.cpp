/*
 * Deletes every row of one tournament across all dependent tables in a fixed list of steps, each
 * announced by text and run inside one WriteScope, so a failing statement leaves everything as it
 * was. The rows are found through sub-selects that walk the key chain up to klassen.t_id or
 * anmeldung.t_id, so the order of the steps decides which rows can still be found.
 * komplettLoeschen asks first and hands over to loeschen, which also clears the current tournament
 * of the affected workstations.
 */
#include "tournament/TurnierLoeschung.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "tournament/Turniere.h"

#include <vector>

namespace ralivo {

namespace {

// Rows of the tournament, found through the chain up to klassen.t_id or anmeldung.t_id.
// Each sub-select only uses tables that the steps before it have not emptied yet.
const QString kKlassen = QStringLiteral("SELECT kl.kl_id FROM klassen kl WHERE kl.t_id = :t");
const QString kKonkurrenzen = QStringLiteral(
    "SELECT kn.kn_id FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t");
const QString kAuslosungen =
    QStringLiteral("SELECT al.al_id FROM al_conf al JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                   "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t");
const QString kFelder = QStringLiteral(
    "SELECT syf.syf_id FROM al_systemfeld syf JOIN al_conf al ON al.al_id = syf.al_id "
    "JOIN konkurrenz kn ON kn.kn_id = al.kn_id JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t");
const QString kSpiele = QStringLiteral(
    "SELECT erg.erg_id FROM sb_ergebnisse erg JOIN al_systemfeld syf ON syf.syf_id = erg.syf_id "
    "JOIN al_conf al ON al.al_id = syf.al_id JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
    "JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t");
const QString kAnmeldungen = QStringLiteral("SELECT am.am_id FROM anmeldung am WHERE am.t_id = :t");
// Invoice lines of the tournament that belong to no user (user_id 0).
const QString kBelegZeilen =
    QStringLiteral("SELECT r.rech_id FROM rechdaten r WHERE r.user_id = 0 AND r.t_id = :t");
const QString kSchiedsrichter = QStringLiteral("SELECT sr.sr_id FROM am_sr sr WHERE sr.t_id = :t");

QString in(const QString& column, const QString& subselect) {
    return column + QStringLiteral(" IN (") + subselect + QLatin1Char(')');
}

// Entries of the tournament: by registration or by competition.
QString eintraegeMit(const QString& column) {
    // eintraegeMit("rech_id") gives "SELECT amk.rech_id FROM amklasse amk WHERE amk.rech_id > 0
    // AND (amk.am_id IN (…) OR amk.kn_id IN (…))"; keys of 0 or below are left out, and the
    // statement reads amklasse, anmeldung and konkurrenz, so it must run before those are emptied.
    return QStringLiteral("SELECT amk.") + column + QStringLiteral(" FROM amklasse amk WHERE amk.") + column +
           QStringLiteral(" > 0 AND (") + in(QStringLiteral("amk.am_id"), kAnmeldungen) +
           QStringLiteral(" OR ") + in(QStringLiteral("amk.kn_id"), kKonkurrenzen) + QLatin1Char(')');
}

// One announced step; its statements run in list order under the same text.
struct Schritt {
    QString text;
    QStringList sql;
};

const std::vector<Schritt>& schritte() {
    // Built once, on the first call, as a function-local static.
    static const std::vector<Schritt> s = [] {
        const QString feld = in(QStringLiteral("syf_id"), kFelder);
        const QString auslosung = in(QStringLiteral("al_id"), kAuslosungen);
        const QString konkurrenz = in(QStringLiteral("kn_id"), kKonkurrenzen);
        const QString anmeldung = in(QStringLiteral("am_id"), kAnmeldungen);
        const QString orr = QStringLiteral(" OR ");
        auto del = [](const char* table, const QString& where) {
            return QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + where;
        };
        // Order matters: Tischbelegung finds matches through sb_ergebnisse, so it runs before
        // Ergebnisse. al_systemfeld goes only after every step that uses the field sub-select, and
        // al_conf after Optionen. Buchungen and Anmeldung Doppel read amklasse, so they come
        // before Anmeldung Klasse. Optionen reads am_sr before Anmeldung Schiedsrichter empties
        // it, and klassen and anmeldung go near the end.
        return std::vector<Schritt>{
            {QStringLiteral("Löschung: Spielsteuerung"),
             {del("sb_spielsteuerung", QStringLiteral("t_id = :t OR ") + auslosung + orr + feld)}},
            {QStringLiteral("Löschung: Tischbelegung"),
             {del("sb_tischbelegung",
                  in(QStringLiteral("erg_id"), kSpiele) + orr + feld + orr + konkurrenz)}},
            {QStringLiteral("Löschung: Ergebnisse"), {del("sb_ergebnisse", feld)}},
            {QStringLiteral("Löschung: Starterfeld"), {del("al_starterfeld", feld)}},
            {QStringLiteral("Löschung: SR-Pool"),
             {del("sb_srpool", feld + orr + konkurrenz + orr + anmeldung)}},
            {QStringLiteral("Löschung: Tabellen"), {del("sb_tabellen", feld + orr + auslosung)}},
            {QStringLiteral("Löschung: Systemfeld"), {del("al_systemfeld", auslosung)}},
            {QStringLiteral("Löschung: Optionen"),
             {del("sb_optionen",
                  auslosung + orr + konkurrenz + orr + in(QStringLiteral("sr_id"), kSchiedsrichter))}},
            {QStringLiteral("Löschung: Auslosung Konfiguration"), {del("al_conf", konkurrenz)}},
            // The printed lines of the tournament's invoices go with their bookings; a booking
            // whose entries were all cancelled is found through its kept lines.
            {QStringLiteral("Löschung: Buchungen"),
             {del("ambuchung", in(QStringLiteral("rech_id"), eintraegeMit(QStringLiteral("rech_id"))) + orr +
                                   in(QStringLiteral("rech_id"), kBelegZeilen)),
              del("rechdaten", in(QStringLiteral("rech_id"), eintraegeMit(QStringLiteral("rech_id"))) + orr +
                                   QStringLiteral("(user_id = 0 AND t_id = :t)"))}},
            {QStringLiteral("Löschung: Anmeldung Doppel"),
             {del("amdoppel",
                  in(QStringLiteral("amd_id"), eintraegeMit(QStringLiteral("amd_id"))) + orr + konkurrenz)}},
            {QStringLiteral("Löschung: Anmeldung Kriterium"), {del("amkriterium", anmeldung)}},
            // The fee window's scratch rows of these entries go with them.
            {QStringLiteral("Löschung: Anmeldung Klasse"),
             {del("rechklasse", anmeldung + orr + konkurrenz),
              del("amklasse", anmeldung + orr + konkurrenz)}},
            {QStringLiteral("Löschung: Anmeldung Schiedsrichter"),
             {del("am_sr", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Konkurrenz"),
             {del("konkurrenz", in(QStringLiteral("kl_id"), kKlassen))}},
            {QStringLiteral("Löschung: Jobsteuerung"), {del("sb_jobsteuerung", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Klassen"), {del("klassen", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Kriterium"), {del("kriterium", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Anmeldung"), {del("anmeldung", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Tunier Sporthallen"),
             {del("tk_turnierhallen", QStringLiteral("t_id = :t"))}},
            {QStringLiteral("Löschung: Turnier Konfiguration"),
             {del("turniere", QStringLiteral("t_id = :t"))}},
        };
    }();
    return s;
}

} // namespace

// Same order as the steps that loeschen runs, built once.
const QStringList& TurnierLoeschung::schrittTexte() {
    static const QStringList texte = [] {
        QStringList l;
        for (const Schritt& s : schritte())
            l << s.text;
        return l;
    }();
    return texte;
}

// This existence check only avoids asking about a missing tournament; loeschen checks again inside
// the write.
bool TurnierLoeschung::komplettLoeschen(int t_id, int user_id, const Status& status) {
    Turniere turniere(m_db, m_prompt);
    if (!turniere.vorhanden(t_id)) {
        m_prompt.warning(Turniere::nichtVorhanden(t_id));
        return false;
    }
    if (!m_prompt.yesNo(QStringLiteral("Soll Turnier ") + turniere.name(t_id) +
                        QStringLiteral(" komplett gelöscht werden ?")))
        return false;
    return loeschen(t_id, user_id, status);
}

bool TurnierLoeschung::loeschen(int t_id, int user_id, const Status& status) {
    // The callback is optional; an empty std::function is skipped.
    auto melde = [&status](const QString& text) {
        if (status)
            status(text);
    };
    // Every step statement uses only :t, so one bind list serves them all.
    const Binds t = {{QStringLiteral(":t"), t_id}};
    QString name;
    {
        // Leaving this block without commit, by either return, rolls the scope back.
        WriteScope tx(m_db, m_prompt);
        // Checked inside the write: another workstation may have deleted it meanwhile.
        Turniere turniere(m_db, tx.prompt());
        if (!turniere.vorhanden(t_id)) {
            tx.prompt().warning(Turniere::nichtVorhanden(t_id));
            return false;
        }
        name = turniere.name(t_id);
        // Holds the step that was running when a DbError came, so the message can name it.
        QString schritt;
        try {
            for (const Schritt& s : schritte()) {
                schritt = s.text;
                melde(s.text);
                for (const QString& sql : s.sql)
                    m_db.exec(sql, t);
            }
            // Clears this user's current tournament whatever it was, and that of every user who
            // had this tournament open.
            m_db.exec(
                QStringLiteral("UPDATE qz_user SET aktturnier = 0 WHERE user_id = :u OR aktturnier = :t"),
                {{QStringLiteral(":u"), user_id}, {QStringLiteral(":t"), t_id}});
            tx.commit();
        } catch (const DbError& e) {
            // The empty text tells the listener the run has ended, also on failure.
            melde(QString());
            // Shown once the scope has rolled back: nothing of the tournament is gone.
            tx.prompt().error(schritt + QStringLiteral(" ist fehlgeschlagen, das Turnier ") + name +
                              QStringLiteral(" wurde nicht gelöscht.\n") + e.driverText());
            return false;
        }
    }
    // Reported after the scope has closed, so the success message follows the commit.
    melde(QString());
    m_prompt.info(QStringLiteral("Das Turnier ") + name + QStringLiteral(" wurde komplett gelöscht!"));
    return true;
}

} // namespace ralivo
