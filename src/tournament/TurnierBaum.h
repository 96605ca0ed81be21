#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace ralivo {

class Db;

// What every node of the tournament tree knows about itself.
struct TNodeInfo {
    int t_id = 0;
    int kl_id = 0;
    int kn_id = 0;
    int al_id = 0;
    int syf_id = 0;
    int klstat = 0; // competition: konkurrenz.klstat; system field: field status

    bool operator==(const TNodeInfo&) const = default;
};

struct TreeNode {
    enum Image { Turnier = 0, Klasse = 1, Einzel = 2, Doppel = 3, Auslosung = 4, Systemfeld = 5 };

    QString text;
    int image = 0;
    TNodeInfo info;
    std::vector<TreeNode> children;
};

enum class NodeColour { Normal, Black, Blue, Red, Green };

// The main tournament tree: root "Turniere", tournaments, classes, competitions with
// their entry counts, draws and system fields. Reads everything in a handful of queries.
TreeNode turnierBaumLesen(Db& db);

// Field statuses computed by klassenStatusBerechnen, written into the field nodes.
void applyFieldStatus(TreeNode& root, const QHash<int, int>& fieldStatus,
                      const QHash<int, int>& competitionStatus);

// The tree with the status of every tournament's competitions and fields recomputed and
// stored (klassenStatusBerechnen for each tournament), as the command line prints it.
TreeNode turnierBaumMitStatus(Db& db, const QString& clockText);

// How a node is drawn: nodes of other tournaments normal, of the current one bold and
// black, blue/red for today's competitions and fields, green when finished.
NodeColour nodeColour(const TNodeInfo& info, int aktturnier);

} // namespace ralivo
