/*
 * Builds the display rows for one field's start positions. The competition's typ picks the query:
 * typ 1 reads one person per position through amklasse, any other typ reads two through amdoppel.
 * The SQL is assembled from two templates, person for the registration, player, club and region
 * joins under an alias suffix and felder for their columns, and rows come back ordered by posnr,
 * then stf_id.
 */
#include "draw/Positionsliste.h"

#include "db/Db.h"
#include "draw/Ergebnisfeld.h"

namespace ralivo {

namespace {
// Joins two parts only when the second is present and differs, e.g. "Nord","Nord" gives "Nord" and
// "A","B" with " - " gives "A - B".
QString paar(const QString& a, const QString& b, const QString& trenner) {
    if (b.isEmpty() || a == b)
        return a;
    return a + trenner + b;
}
} // namespace

const QString& Positionsliste::freilosText() {
    static const QString t = QStringLiteral("-------Freilos------- ");
    return t;
}

QString Positionsliste::sperreText(int sperre) {
    if (sperre == 1)
        return QStringLiteral("gesperrt");
    if (sperre == 2)
        return QStringLiteral("außer Konkurrenz");
    return {};
}

std::vector<PositionsZeile> Positionsliste::liste(int syf_id) {
    // An unknown field yields an invalid value whose toInt() is 0, which takes the two-person
    // path.
    const int typ =
        m_db.scalar(QStringLiteral("SELECT n.typ FROM al_systemfeld f JOIN al_conf a ON a.al_id = "
                                   "f.al_id JOIN konkurrenz n ON n.kn_id = a.kn_id WHERE "
                                   "f.syf_id = :syf"),
                    {{QStringLiteral(":syf"), syf_id}})
            .toInt();
    // %1 is the alias suffix and %2 the column holding am_id; e.g. arg("2","d.am_id2") joins m2,
    // s2, v2 and g2.
    const QString person = QStringLiteral(
        "LEFT JOIN anmeldung m%1 ON m%1.am_id = %2 LEFT JOIN spieler s%1 ON s%1.sl_id = m%1.sl_id "
        "LEFT JOIN verein v%1 ON v%1.v_id = m%1.v_id LEFT JOIN zd_gebiete g%1 ON g%1.zdg_id = m%1.zdg_id ");
    const QString felder = QStringLiteral("s%1.name, s%1.vorname, v%1.verein, g%1.zd_gebiet");
    QString sql = QStringLiteral("SELECT p.stf_id, p.posnr, p.amkd_id, p.sperre, p.auswahl, ");
    // Columns: 0-4 position data, 5 rating, 6-9 first person; the two-person query adds 10-13 for
    // the second person and 14 for am_id2.
    if (typ == 1)
        sql += QStringLiteral("m1.qttr, ") + felder.arg(1) +
               QStringLiteral(" FROM al_starterfeld p LEFT JOIN amklasse k ON k.amk_id = p.amkd_id ") +
               person.arg(QStringLiteral("1"), QStringLiteral("k.am_id"));
    else
        sql += QStringLiteral("d.dqttr, ") + felder.arg(1) + QStringLiteral(", ") + felder.arg(2) +
               QStringLiteral(", d.am_id2 FROM al_starterfeld p LEFT JOIN amdoppel d ON d.amd_id = "
                              "p.amkd_id ") +
               person.arg(QStringLiteral("1"), QStringLiteral("d.am_id1")) +
               person.arg(QStringLiteral("2"), QStringLiteral("d.am_id2"));
    sql += QStringLiteral("WHERE p.syf_id = :syf ORDER BY p.posnr, p.stf_id");
    Query q = m_db.prepare(sql);
    q.bind(QStringLiteral(":syf"), syf_id).exec();
    std::vector<PositionsZeile> out;
    while (q.next()) {
        PositionsZeile z;
        z.stf_id = q.toInt(0);
        z.posnr = q.toInt(1);
        z.amkd_id = q.toInt(2);
        z.sperre = q.toInt(3);
        z.auswahl = q.toInt(4);
        // Bye first; rows with amkd_id 0 keep all texts empty.
        if (z.amkd_id >= kFreilos) {
            z.freilos = true;
            z.name = freilosText();
        } else if (z.amkd_id > 0) {
            z.qttr = q.toString(5);
            z.name = q.toString(6) + QStringLiteral(", ") + q.toString(7);
            z.verein = q.toString(8);
            z.gebiet = q.toString(9);
            if (typ != 1) {
                // The second name is added only when am_id2 is above 0; club and region are joined
                // through paar so identical values show once.
                if (q.toInt(14) > 0)
                    z.name += QStringLiteral(" - ") + q.toString(10) + QStringLiteral(", ") + q.toString(11);
                z.verein = paar(z.verein, q.toString(12), QStringLiteral(" - "));
                z.gebiet = paar(z.gebiet, q.toString(13), QStringLiteral(":"));
            }
        }
        out.push_back(z);
    }
    return out;
}

} // namespace ralivo
