/*
 * Shows the tournament tree in a QTreeWidget where every item keeps its TNodeInfo as a six-entry
 * variant list and its image kind in Qt::UserRole. aufbauen builds the items recursively from a
 * TreeNode; faerben and statusSetzen then update fonts, colours and stored status codes in place.
 * Lookups (knotenText, waehle, waehleTurnier) walk all items and compare ids read back through
 * info, with klstat left out of the comparison. statusSetzen changes klstat inside the stored
 * data, so it must run after aufbauen; each rebuild drops those codes again.
 */
#include "app/TurnierBaumAnsicht.h"

#include "tournament/TurnierStatus.h"
#include "widgets/Kuerzung.h"

#include <QPainter>
#include <QScrollBar>

namespace ralivo {

namespace {
// Kept apart from Qt::UserRole, which holds the image kind, so both values live on the same
// column.
constexpr int kInfoRolle = Qt::UserRole + 1;

// The order t_id, kl_id, kn_id, al_id, syf_id, klstat must match the member order entpacken passes
// to TNodeInfo's brace initialisation.
QVariant packen(const TNodeInfo& i) {
    return QVariantList{i.t_id, i.kl_id, i.kn_id, i.al_id, i.syf_id, i.klstat};
}

TNodeInfo entpacken(const QVariant& v) {
    const QVariantList l = v.toList();
    // Anything that is not a six-entry list, such as an item without data, reads as a default
    // TNodeInfo.
    if (l.size() != 6)
        return {};
    return {l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt(), l[4].toInt(), l[5].toInt()};
}

// Takes a by value and overwrites its klstat with b's, so only the five ids decide equality.
bool gleicheIds(TNodeInfo a, const TNodeInfo& b) {
    a.klstat = b.klstat;
    return a == b;
}

// Small coloured marks standing for the node kinds.
QIcon knotenBild(int image) {
    static const QColor farben[] = {QColor(0x1f, 0x4e, 0x9c), QColor(0x6a, 0x6a, 0x6a),
                                    QColor(0x2e, 0x8b, 0x57), QColor(0xb8, 0x86, 0x0b),
                                    QColor(0x8b, 0x45, 0x13), QColor(0x70, 0x3f, 0x9a)};
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The image index is clamped to 0..5, so out-of-range kinds still pick a colour from the six
    // in the table.
    p.setBrush(farben[qBound(0, image, 5)]);
    p.setPen(Qt::NoPen);
    if (image == TreeNode::Einzel || image == TreeNode::Doppel)
        p.drawEllipse(1, 1, 12, 12);
    else
        p.drawRoundedRect(1, 1, 12, 12, 3, 3);
    return QIcon(pm);
}
} // namespace

TurnierBaumAnsicht::TurnierBaumAnsicht(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMinimumWidth(120);
    resize(sizeHint().width(), height());
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTextElideMode(Qt::ElideRight);
    kuerzungZeigen(this);
}

QSize TurnierBaumAnsicht::sizeHint() const {
    // Room for a typical tournament name one level below the root and a competition name
    // three levels below it, each after its mark.
    const QFontMetrics fm(font());
    // The larger of the two cases decides the width: a tournament name one indentation deep
    // against a competition name three indentations deep.
    const int text = qMax(fm.horizontalAdvance(QStringLiteral("Vereinsmeisterschaften 2026")) + indentation(),
                          fm.horizontalAdvance(QStringLiteral("Herren Einzel Klasse A")) + 3 * indentation());
    const int rand = 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 16;
    // Adds one more indentation for the root level, 16 for the mark and 8 of gap. The height is
    // left to the base class.
    return {text + indentation() + 16 + 8 + rand, QTreeWidget::sizeHint().height()};
}

QTreeWidgetItem* TurnierBaumAnsicht::knotenAnlegen(QTreeWidgetItem* eltern, const TreeNode& node) {
    // A null parent makes a top-level item, which is how aufbauen places the root.
    auto* item = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem(this);
    item->setText(0, node.text);
    item->setIcon(0, knotenBild(node.image));
    item->setData(0, kInfoRolle, packen(node.info));
    item->setData(0, Qt::UserRole, node.image);
    // Depth-first recursion, so items appear in the same order as node.children.
    for (const TreeNode& c : node.children)
        knotenAnlegen(item, c);
    return item;
}

void TurnierBaumAnsicht::aufbauen(const TreeNode& wurzel) {
    // Painting stays off while items are cleared and created, so the tree is not redrawn once per
    // item.
    setUpdatesEnabled(false);
    clear();
    knotenAnlegen(nullptr, wurzel);
    expandAll();
    setUpdatesEnabled(true);
}

void TurnierBaumAnsicht::faerben(int aktturnier) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const NodeColour c = nodeColour(info(*it), aktturnier);
        QFont f = font();
        // Any colour other than Normal also makes the node bold.
        f.setBold(c != NodeColour::Normal);
        (*it)->setFont(0, f);
        QColor farbe = palette().color(QPalette::Text);
        switch (c) {
        case NodeColour::Blue:
            farbe = Qt::blue;
            break;
        case NodeColour::Red:
            farbe = Qt::red;
            break;
        case NodeColour::Green:
            farbe = QColor(0, 128, 0);
            break;
        case NodeColour::Black:
            farbe = Qt::black;
            break;
        case NodeColour::Normal:
            break;
        }
        (*it)->setForeground(0, farbe);
    }
}

void TurnierBaumAnsicht::statusSetzen(const StatusErgebnis& status, int aktturnier) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        TNodeInfo i = info(*it);
        // A field status keyed by syf_id wins over a competition status. Competition codes keyed
        // by kn_id only go to nodes with al_id 0, so nodes below a draw are left alone. Nodes
        // matching neither keep their old klstat.
        if (i.syf_id > 0 && status.feldstatus.contains(i.syf_id))
            i.klstat = status.feldstatus.value(i.syf_id);
        else if (i.kn_id > 0 && i.al_id == 0 && status.klstat.contains(i.kn_id))
            i.klstat = status.klstat.value(i.kn_id);
        else
            continue;
        (*it)->setData(0, kInfoRolle, packen(i));
    }
    // Recolours every node, not just the changed ones, because colours depend on the new klstat.
    faerben(aktturnier);
}

void TurnierBaumAnsicht::knotenText(const QString& text, const TNodeInfo& ids) {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (gleicheIds(info(*it), ids))
            (*it)->setText(0, text);
}

void TurnierBaumAnsicht::waehleTurnier(const QString& name) {
    QTreeWidgetItem* treffer = nullptr;
    // The loop never breaks, so the last match wins. kl_id 0 limits matches to tournament nodes.
    // Without a match the current item stays as it was.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->text(0) == name && info(*it).kl_id == 0)
            treffer = *it;
    if (treffer)
        setCurrentItem(treffer);
}

bool TurnierBaumAnsicht::waehle(const TNodeInfo& knoten) {
    // Stops at the first match, unlike waehleTurnier.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (gleicheIds(info(*it), knoten)) {
            setCurrentItem(*it);
            return true;
        }
    return false;
}

TNodeInfo TurnierBaumAnsicht::info(const QTreeWidgetItem* item) {
    return item ? entpacken(item->data(0, kInfoRolle)) : TNodeInfo{};
}

TNodeInfo TurnierBaumAnsicht::aktuell() const {
    return info(currentItem());
}

} // namespace ralivo
