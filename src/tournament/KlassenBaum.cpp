/*
 * Builds the class/competition tree of one tournament and works out which context menu entries a
 * selected node allows. aufbauen first reads every competition of the tournament in one joined
 * query and groups them by kl_id. It then reads the classes and hands each class its group as
 * children. knotenText formats a competition's label from its stored columns. menuZustand decides
 * from the node's kl_id and kn_id, counting dependent rows to allow deletions.
 */
#include "tournament/KlassenBaum.h"

#include "db/Db.h"

#include <QHash>

namespace ralivo::KlassenBaum {

QString knotenText(const KonkurrenzText& k) {
    QString geschlecht;
    if (k.geschlecht == 1)
        geschlecht = QStringLiteral(" männlich");
    else if (k.geschlecht == 2)
        geschlecht = QStringLiteral(" weiblich");
    QString stichtag;
    // The year window appears only when b_stichtag is non-blank. mid(6, 4) takes characters 6 to
    // 9, the year of a "dd.MM.yyyy" text. When only e_stichtag is set, no window is shown.
    if (!k.b_stichtag.trimmed().isEmpty())
        stichtag = QStringLiteral(" (") + k.b_stichtag.mid(6, 4) + QLatin1Char('-') + k.e_stichtag.mid(6, 4) +
                   QLatin1Char(')');
    QString ttr;
    // Shown when either bound is positive; for example, 0 and 1500 give " TTR:[0-1500]".
    if (k.b_ttr > 0 || k.e_ttr > 0)
        ttr = QStringLiteral(" TTR:[") + QString::number(k.b_ttr) + QLatin1Char('-') +
              QString::number(k.e_ttr) + QLatin1Char(']');
    return QLatin1Char('[') + k.kn_abkz + QStringLiteral("] ") + k.kn_bez + QStringLiteral(" [STG: ") +
           k.stg + QStringLiteral("] Startzeit: ") + k.startdatetime + QLatin1Char(' ') + geschlecht +
           stichtag + ttr;
}

KlassenKnoten aufbauen(Db& db, int t_id) {
    KlassenKnoten root;
    root.text = QStringLiteral("Turnierklassen");
    const Binds t = {{QStringLiteral(":t"), t_id}};

    // Competitions grouped by kl_id, filled before the classes are read, so each class row can
    // take its whole list in one move.
    QHash<int, std::vector<KlassenKnoten>> konkurrenzen;
    {
        Query q = db.prepare(QStringLiteral(
            "SELECT kn.kn_id, kn.kl_id, kn.kn_abkz, kn.kn_bez, kn.stg, kn.startdatetime, kn.geschlecht, "
            "kn.b_stichtag, kn.e_stichtag, kn.b_ttr, kn.e_ttr, kn.typ "
            "FROM konkurrenz kn JOIN klassen kl ON kl.kl_id = kn.kl_id WHERE kl.t_id = :t ORDER BY "
            "kn.kn_id"));
        q.bind(t).exec();
        while (q.next()) {
            KlassenKnoten n;
            // Column 1 is kl_id and column 0 is kn_id, so a competition node carries both ids.
            n.info = {q.toInt(1), q.toInt(0)};
            n.text = knotenText({q.toString(2), q.toString(3), q.toString(4), q.toString(5), q.toInt(6),
                                 q.toString(7), q.toString(8), q.toInt(9), q.toInt(10)});
            // typ 1 gives the singles image; every other value gives the doubles image.
            n.zustand = q.toInt(11) == 1 ? KlassenKnoten::Einzel : KlassenKnoten::Doppel;
            konkurrenzen[n.info.kl_id].push_back(std::move(n));
        }
    }
    Query q = db.prepare(QStringLiteral("SELECT kl_id, kl_bez FROM klassen WHERE t_id = :t ORDER BY kl_id"));
    q.bind(t).exec();
    while (q.next()) {
        KlassenKnoten n;
        n.info = {q.toInt(0), 0};
        n.text = q.toString(1);
        n.zustand = KlassenKnoten::Klasse;
        // operator[] yields an empty vector for a class without competitions, leaving it without
        // children.
        n.kinder = std::move(konkurrenzen[n.info.kl_id]);
        root.kinder.push_back(std::move(n));
    }
    return root;
}

KlassenMenuZustand menuZustand(Db& db, const TNodeKlasseInfo* knoten) {
    KlassenMenuZustand z;
    // With nothing selected, every entry stays disabled.
    if (!knoten)
        return z;
    // Any selected node allows a new class. The root has kl_id and kn_id 0, so it gets only this
    // entry.
    z.neueKlasse = true;
    // kn_id is tested first, so a competition node is never treated as a class even though it also
    // carries kl_id. It may be deleted only when amklasse has no rows for it.
    if (knoten->kn_id > 0) {
        z.neueKonkurrenz = true;
        z.aendernKonkurrenz = true;
        z.loeschenKonkurrenz = db.count(QStringLiteral("SELECT COUNT(*) FROM amklasse WHERE kn_id = :kn"),
                                        {{QStringLiteral(":kn"), knoten->kn_id}}) == 0;
    } else if (knoten->kl_id > 0) {
        z.aendernKlasse = true;
        z.neueKonkurrenz = true;
        // A class is deletable only with no competitions, the same rule Klassen::loeschen applies.
        z.loeschenKlasse = db.count(QStringLiteral("SELECT COUNT(*) FROM konkurrenz WHERE kl_id = :kl"),
                                    {{QStringLiteral(":kl"), knoten->kl_id}}) == 0;
    }
    return z;
}

} // namespace ralivo::KlassenBaum
