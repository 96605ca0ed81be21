/*
 * Gives a list model per-cell text colour, background and bold from a callback, and draws selected
 * rows with the callback's own selected colours. The model answers the foreground, background and
 * font roles from stil with ausgewaehlt false. The delegate follows any proxy models back to the
 * StilModell, asks stil with ausgewaehlt true and puts those colours into the highlight palette.
 * stilGitter sets a view up with the delegate and turns sorting off, so rows keep the model's
 * order while the header stays clickable.
 */
#include "tournament/ui/StilModell.h"

#include <QAbstractProxyModel>
#include <QFont>
#include <QHeaderView>
#include <QTableView>

namespace ralivo {

StilModell::StilModell(const QStringList& kopf, Stil stil, QObject* parent)
    : ListenModell(kopf, parent), m_stil(std::move(stil)) {}

ZellStil StilModell::stil(int zeile, int spalte, bool ausgewaehlt) const {
    // With no callback or a row out of range, the default ZellStil is returned.
    if (!m_stil || zeile < 0 || zeile >= rowCount())
        return {};
    return m_stil(zeile, spalte, ausgewaehlt);
}

void StilModell::setSortSpalte(int spalte) {
    m_sortSpalte = spalte;
    // Refreshes every column title, because both the old and the new sort column change their
    // font.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant StilModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::ForegroundRole: {
        const ZellStil s = stil(index.row(), index.column(), false);
        // An invalid colour gives an empty QVariant, so the view uses its default.
        return s.text.isValid() ? QVariant(s.text) : QVariant();
    }
    case Qt::BackgroundRole: {
        const ZellStil s = stil(index.row(), index.column(), false);
        return s.hintergrund.isValid() ? QVariant(s.hintergrund) : QVariant();
    }
    case Qt::FontRole: {
        if (!stil(index.row(), index.column(), false).fett)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return ListenModell::data(index, role);
    }
}

QVariant StilModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::FontRole && orientation == Qt::Horizontal && section == m_sortSpalte) {
        QFont f;
        f.setBold(true);
        f.setUnderline(true);
        return f;
    }
    return ListenModell::headerData(section, orientation, role);
}

void StilDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    QModelIndex quelle = index;
    // Unwraps nested proxies one level at a time until the index belongs to a model that isn't a
    // proxy.
    for (auto* p = qobject_cast<const QAbstractProxyModel*>(quelle.model()); p;
         p = qobject_cast<const QAbstractProxyModel*>(quelle.model()))
        quelle = p->mapToSource(quelle);
    const auto* m = qobject_cast<const StilModell*>(quelle.model());
    if (!m)
        return;
    const ZellStil s = m->stil(quelle.row(), quelle.column(), true);
    // Sets both the active and the inactive group, so a selected row keeps its colours when the
    // view loses focus.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        if (s.hintergrund.isValid())
            option->palette.setColor(gruppe, QPalette::Highlight, s.hintergrund);
        if (s.text.isValid())
            option->palette.setColor(gruppe, QPalette::HighlightedText, s.text);
    }
    option->font.setBold(s.fett);
}

void stilGitter(QTableView* view, StilModell* modell, const QString& name) {
    gitterEinrichten(view, modell, name);
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSortIndicatorShown(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->setItemDelegate(new StilDelegate(view));
}

} // namespace ralivo
