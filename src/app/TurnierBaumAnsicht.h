#pragma once

#include "tournament/TurnierBaum.h"

#include <QTreeWidget>

namespace ralivo {

struct StatusErgebnis;

// The tournament tree of the main window: tournaments, classes, competitions, draws and
// system fields, coloured for the current tournament. Every node carries its TNodeInfo.
class TurnierBaumAnsicht : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TurnierBaumAnsicht(QWidget* parent = nullptr);

    // Replaces all nodes by the tree read.
    void aufbauen(const TreeNode& wurzel);
    // Bold and coloured nodes of the current tournament, the others normal.
    void faerben(int aktturnier);
    // Stores the status codes in the competition and field nodes and colours again.
    void statusSetzen(const StatusErgebnis& status, int aktturnier);
    // Sets the text of every node with these five ids (klstat does not count).
    void knotenText(const QString& text, const TNodeInfo& ids);

    // Makes the tournament node with that name current; with equal names the last one.
    void waehleTurnier(const QString& name);
    // Makes the node with the five ids of `knoten` current; false when there is none.
    bool waehle(const TNodeInfo& knoten);

    // Wide enough for typical tournament and competition names.
    QSize sizeHint() const override;

    static TNodeInfo info(const QTreeWidgetItem* item);
    TNodeInfo aktuell() const;

  private:
    QTreeWidgetItem* knotenAnlegen(QTreeWidgetItem* eltern, const TreeNode& node);
};

} // namespace ralivo
