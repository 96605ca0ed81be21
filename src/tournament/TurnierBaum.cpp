/*
 * Builds the navigation tree of all tournaments from five flat queries, one per level, from system
 * fields up to tournaments. Each level's rows are grouped by parent id in a hash, and the level
 * above moves its group out as its children, so a lower level must be read before the one above
 * it. turnierBaumMitStatus then writes computed statuses into field and competition nodes.
 * nodeColour maps a node's status to a colour for the current tournament only.
 */
#include "tournament/TurnierBaum.h"

#include "db/Db.h"
#include "tournament/TurnierStatus.h"

namespace ralivo {

namespace {

struct Row {
    int id;
    int parent;
    TreeNode node;
};

// Children grouped by parent id, in the order the query returned them.
using Groups = QHash<int, std::vector<TreeNode>>;

// Turns a two-column id/count query into a hash. An id missing from it reads as 0 through value().
QHash<int, int> counts(Db& db, const QString& sql) {
    QHash<int, int> out;
    Query q = db.prepare(sql);
    q.exec();
    while (q.next())
        out.insert(q.toInt(0), q.toInt(1));
    return out;
}

} // namespace

TreeNode turnierBaumLesen(Db& db) {
    TreeNode root;
    root.text = QStringLiteral("Turniere");
    root.image = TreeNode::Turnier;

    // System fields below draws.
    Groups fields;
    {
        Query q = db.prepare(QStringLiteral(
            "SELECT syf.syf_id, syf.al_id, syf.grnr, syf.granz, al.sy_typ, sy.sy_typ, sy.sy_bez, "
            "al.kn_id, kn.kl_id, kl.t_id "
            "FROM al_systemfeld syf "
            "JOIN al_conf al ON al.al_id = syf.al_id "
            "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
            "JOIN klassen kl ON kl.kl_id = kn.kl_id "
            "LEFT JOIN sy_systeme sy ON sy.sy_id = syf.sy_id "
            "ORDER BY syf.al_id, syf.grnr, syf.syf_id"));
        q.exec();
        while (q.next()) {
            TreeNode n;
            n.image = TreeNode::Systemfeld;
            // The info tuple is filled from the query as tournament, class, competition, draw and
            // field id. The status stays 0 until turnierBaumMitStatus sets it.
            n.info = {q.toInt(9), q.toInt(8), q.toInt(7), q.toInt(1), q.toInt(0), 0};
            const bool system = !q.value(5).isNull();
            const int syTyp = system ? q.toInt(5) : q.toInt(4);
            // Without a matching system row, or with a system of type 1, the node shows its group:
            // grnr 3 and granz 4 read "Gruppe Nr. 3 [4]". Otherwise the node shows the system's
            // name.
            if (syTyp == 1 || !system)
                n.text = QStringLiteral("Gruppe Nr. ") + QString::number(q.toInt(2)) + QStringLiteral(" [") +
                         QString::number(q.toInt(3)) + QLatin1Char(']');
            else
                n.text = q.toString(6);
            fields[n.info.al_id].push_back(std::move(n));
        }
    }

    Groups draws;
    {
        Query q =
            db.prepare(QStringLiteral("SELECT al.al_id, al.kn_id, al.al_bez, al.sy_typ, kn.kl_id, kl.t_id "
                                      "FROM al_conf al "
                                      "JOIN konkurrenz kn ON kn.kn_id = al.kn_id "
                                      "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                      "ORDER BY al.kn_id, al.al_id"));
        q.exec();
        while (q.next()) {
            TreeNode n;
            n.image = TreeNode::Auslosung;
            n.info = {q.toInt(5), q.toInt(4), q.toInt(1), q.toInt(0), 0, 0};
            // Draws with sy_typ 1 get the prefix "RG ", and every other value gets "KO ".
            n.text = (q.toInt(3) == 1 ? QStringLiteral("RG ") : QStringLiteral("KO ")) + q.toString(2);
            // operator[] yields an empty vector for a draw without fields, so every node gets a
            // valid child list. A group that has been moved is left empty and not used again.
            n.children = std::move(fields[n.info.al_id]);
            draws[n.info.kn_id].push_back(std::move(n));
        }
    }

    const QHash<int, int> singles =
        counts(db, QStringLiteral("SELECT kn_id, COUNT(*) FROM amklasse GROUP BY kn_id"));
    const QHash<int, int> doubles =
        counts(db, QStringLiteral("SELECT kn_id, COUNT(*) FROM amdoppel GROUP BY kn_id"));

    Groups competitions;
    {
        Query q =
            db.prepare(QStringLiteral("SELECT kn.kn_id, kn.kl_id, kn.kn_bez, kn.typ, kn.klstat, kl.t_id "
                                      "FROM konkurrenz kn "
                                      "JOIN klassen kl ON kl.kl_id = kn.kl_id "
                                      "LEFT JOIN ktyp ON ktyp.knz_id = kn.typ "
                                      "ORDER BY kn.kl_id, kn.kn_id"));
        q.exec();
        while (q.next()) {
            TreeNode n;
            const int typ = q.toInt(3);
            n.image = typ == 1 ? TreeNode::Einzel : TreeNode::Doppel;
            n.info = {q.toInt(5), q.toInt(1), q.toInt(0), 0, 0, q.toInt(4)};
            // Singles take their amklasse count and all other types their amdoppel count. A
            // competition "Herren" with 12 entries shows "Herren (12)", with none just "Herren".
            const int anzahl = (typ == 1 ? singles : doubles).value(n.info.kn_id);
            n.text = q.toString(2);
            if (anzahl > 0)
                n.text += QStringLiteral(" (") + QString::number(anzahl) + QLatin1Char(')');
            n.children = std::move(draws[n.info.kn_id]);
            competitions[n.info.kl_id].push_back(std::move(n));
        }
    }

    Groups classes;
    {
        Query q = db.prepare(QStringLiteral("SELECT kl_id, t_id, kl_bez FROM klassen ORDER BY t_id, kl_id"));
        q.exec();
        while (q.next()) {
            TreeNode n;
            n.image = TreeNode::Klasse;
            n.info = {q.toInt(1), q.toInt(0), 0, 0, 0, 0};
            n.text = q.toString(2);
            n.children = std::move(competitions[n.info.kl_id]);
            // A class whose tournament row is not read is never attached, because only the
            // tournament loop takes groups out of classes.
            classes[n.info.t_id].push_back(std::move(n));
        }
    }

    Query q = db.prepare(QStringLiteral("SELECT t_id, tur_bez FROM turniere ORDER BY t_id"));
    q.exec();
    while (q.next()) {
        TreeNode n;
        n.image = TreeNode::Turnier;
        n.info.t_id = q.toInt(0);
        n.text = q.toString(1);
        n.children = std::move(classes[n.info.t_id]);
        root.children.push_back(std::move(n));
    }
    return root;
}

TreeNode turnierBaumMitStatus(Db& db, const QString& clockText) {
    // Status is computed per tournament in the tree with the caller's clock text. The results are
    // merged into two hashes, keyed by field id and by competition id, before they are written
    // into the nodes.
    TreeNode root = turnierBaumLesen(db);
    QHash<int, int> felder, konkurrenzen;
    for (const TreeNode& turnier : root.children) {
        const StatusErgebnis s = klassenStatusBerechnen(db, turnier.info.t_id, clockText);
        felder.insert(s.feldstatus);
        konkurrenzen.insert(s.klstat);
    }
    applyFieldStatus(root, felder, konkurrenzen);
    return root;
}

void applyFieldStatus(TreeNode& node, const QHash<int, int>& fieldStatus,
                      const QHash<int, int>& competitionStatus) {
    // Field nodes take their status by syf_id, and competition nodes (competition id but no draw
    // id) by kn_id. A node missing from its hash keeps its current klstat, and tournament, class
    // and draw nodes stay as read.
    if (node.info.syf_id > 0) {
        node.info.klstat = fieldStatus.value(node.info.syf_id, node.info.klstat);
    } else if (node.info.kn_id > 0 && node.info.al_id == 0) {
        node.info.klstat = competitionStatus.value(node.info.kn_id, node.info.klstat);
    }
    for (TreeNode& child : node.children)
        applyFieldStatus(child, fieldStatus, competitionStatus);
}

NodeColour nodeColour(const TNodeInfo& info, int aktturnier) {
    // Only nodes of the current tournament get a colour; with aktturnier 0 or less every node is
    // Normal.
    if (info.t_id != aktturnier || aktturnier <= 0)
        return NodeColour::Normal;
    // A status of 30 or more is green for any node type.
    if (info.klstat >= 30)
        return NodeColour::Green;
    if (info.syf_id > 0) {
        // Fields use the exact values 11 and 21; any other value below 30 is black.
        if (info.klstat == 11)
            return NodeColour::Blue;
        if (info.klstat == 21)
            return NodeColour::Red;
    } else if (info.kn_id > 0 && info.al_id == 0) {
        // Competitions go by the last digit, so 21 is blue and 12 is red; other statuses below 30
        // are black.
        if (info.klstat % 10 == 1)
            return NodeColour::Blue;
        if (info.klstat % 10 == 2)
            return NodeColour::Red;
    }
    return NodeColour::Black;
}

} // namespace ralivo
