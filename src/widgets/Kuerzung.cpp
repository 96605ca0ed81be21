/*
 * Installs an item delegate that answers tooltip requests for cells whose display text is wider
 * than the room the style gives it, by showing the whole text. gekuerzt() measures with the same
 * style option the view paints with, so the test follows the drawn elision.
 */
#include "widgets/Kuerzung.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace ralivo {

namespace {
class KuerzungsDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool gekuerzt(const QStyleOptionViewItem& vorlage, const QModelIndex& index) const {
        QStyleOptionViewItem opt = vorlage;
        initStyleOption(&opt, index);
        if (opt.text.isEmpty())
            return false;
        const QWidget* w = opt.widget;
        QStyle* stil = w ? w->style() : nullptr;
        // Without a widget there is no style to measure with, so the text is treated as fitting.
        if (!stil)
            return false;
        const QRect textFeld = stil->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        // The style leaves this margin on each side of the text.
        const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        // Example: a text rectangle 100 px wide with a margin metric of 2 gives rand 3 and platz
        // 94, so a text 95 px wide counts as cut.
        const int platz = textFeld.width() - 2 * rand;
        return opt.fontMetrics.horizontalAdvance(opt.text) > platz;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // A tooltip the model gives wins; else the text when it is cut.
        if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid() &&
            gekuerzt(option, index)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};
} // namespace

void kuerzungZeigen(QAbstractItemView* view) {
    // The delegate is parented to the view, which owns it, and it replaces the view's previous
    // delegate.
    view->setItemDelegate(new KuerzungsDelegate(view));
}

} // namespace ralivo
