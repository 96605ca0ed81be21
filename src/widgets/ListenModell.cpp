/*
 * Holds a list's rows as string rows, each with an integer key and a bold flag. setzen() replaces
 * all rows at once with a model reset. The free functions wire a QTableView to the model through a
 * ListenFilter and translate between model rows, in the service's order, and the view's sorted and
 * filtered rows with mapFromSource and mapToSource. Callers therefore always work in model rows
 * and keys. The helpers find the filter by casting view->model(), and they also work without
 * mapping on a view that shows a ListenModell directly.
 */
#include "widgets/ListenModell.h"

#include "widgets/Ansicht.h"
#include "widgets/Kuerzung.h"
#include "widgets/ListenFilter.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace ralivo {

ListenModell::ListenModell(const QStringList& kopf, QObject* parent)
    : QAbstractTableModel(parent), m_kopf(kopf) {}

void ListenModell::setzen(std::vector<Zeile> zeilen) {
    // A reset, not row inserts: the view loses its current index and selection, which zeileVon()
    // and zeileWaehlen() can restore by key.
    beginResetModel();
    m_zeilen = std::move(zeilen);
    endResetModel();
}

int ListenModell::schluessel(int zeile) const {
    // Out-of-range rows, including -1 from aktuelleZeile(), give key 0, the same value
    // nachbarSchluessel() uses for none.
    return zeile >= 0 && zeile < rowCount() ? m_zeilen[static_cast<size_t>(zeile)].schluessel : 0;
}

int ListenModell::zeileVon(int schluessel) const {
    // Linear search; with duplicate keys the first matching row is returned.
    for (size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].schluessel == schluessel)
            return static_cast<int>(i);
    return -1;
}

QString ListenModell::text(int zeile, int spalte) const {
    return data(index(zeile, spalte)).toString();
}

int ListenModell::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, so no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_zeilen.size());
}

int ListenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_kopf.size());
}

QVariant ListenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Zeile& z = m_zeilen[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A row shorter than the header gives empty cells for the missing columns instead of
        // reading past its values.
        return index.column() < z.werte.size() ? z.werte[index.column()] : QString();
    case Qt::FontRole:
        if (z.fett) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant ListenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_kopf.size() ? m_kopf[section] : QVariant();
    return {};
}

namespace {
ListenFilter* filterVon(const QTableView* view) {
    return qobject_cast<ListenFilter*>(view->model());
}

QModelIndex ansichtIndex(const QTableView* view, int zeile) {
    const ListenModell* m = listenModell(view);
    if (!m || zeile < 0 || zeile >= m->rowCount())
        return {};
    const QModelIndex quelle = m->index(zeile, 0);
    const ListenFilter* f = filterVon(view);
    return f ? f->mapFromSource(quelle) : quelle;
}
} // namespace

void gitterEinrichten(QTableView* view, ListenModell* modell, const QString& name) {
    auto* filter = new ListenFilter(view);
    filter->setSourceModel(modell);
    view->setModel(filter);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    QHeaderView* kopf = view->horizontalHeader();
    kopf->setStretchLastSection(true);
    kopf->setHighlightSections(false);
    // Third click on a header: back to the model's order.
    kopf->setSortIndicatorClearable(true);
    // Starts unsorted so rows appear in the model's order until a header is clicked, matching the
    // filter's sort(-1).
    kopf->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    kuerzungZeigen(view);
    // 16763955 is a BGR value: red 0x33, green 0xCC, blue 0xFF.
    QPalette p = view->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(gruppe, QPalette::Highlight, QColor(0x33, 0xCC, 0xFF));
        p.setColor(gruppe, QPalette::HighlightedText, Qt::black);
    }
    view->setPalette(p);
    if (!name.isEmpty()) {
        spaltenMerken(view, name);
    } else {
        // Without a name, the columns are refitted after every setzen(), because each model reset
        // reaches the view through the filter's modelReset.
        QObject::connect(filter, &QAbstractItemModel::modelReset, view,
                         [view] { view->resizeColumnsToContents(); });
    }
}

ListenModell* listenModell(const QTableView* view) {
    if (const ListenFilter* f = filterVon(view))
        return qobject_cast<ListenModell*>(f->sourceModel());
    return qobject_cast<ListenModell*>(view->model());
}

QLineEdit* filterFeld(QTableView* view) {
    auto* feld = new QLineEdit;
    feld->setPlaceholderText(QStringLiteral("Filter"));
    feld->setClearButtonEnabled(true);
    feld->setToolTip(QStringLiteral("Zeigt nur die Zeilen, die alle eingegebenen Wörter enthalten"));
    if (ListenFilter* f = filterVon(view))
        QObject::connect(feld, &QLineEdit::textChanged, f, &ListenFilter::setFilterText);
    return feld;
}

void zeileWaehlen(QTableView* view, int zeile) {
    const QModelIndex i = ansichtIndex(view, zeile);
    if (!i.isValid()) {
        // Clears both the current index and the selection, so no row stays marked and
        // aktuelleZeile() then returns -1.
        view->selectionModel()->clearCurrentIndex();
        view->clearSelection();
        return;
    }
    view->selectionModel()->setCurrentIndex(i,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
}

int aktuelleZeile(const QTableView* view) {
    QModelIndex i = view->currentIndex();
    if (const ListenFilter* f = filterVon(view))
        i = f->mapToSource(i);
    // An invalid current index maps to an invalid source index, which gives -1.
    return i.isValid() ? i.row() : -1;
}

int nachbarSchluessel(const QTableView* view) {
    const ListenModell* m = listenModell(view);
    const QModelIndex i = view->currentIndex();
    if (!m || !i.isValid())
        return 0;
    const QAbstractItemModel* sicht = view->model();
    // Chosen among view rows, so the neighbour is the row the user sees after sorting and
    // filtering. With 5 visible rows and row 4 current the pick is row 3; with a single row it is
    // -1, which gives 0.
    const int zeile = i.row() + 1 < sicht->rowCount() ? i.row() + 1 : i.row() - 1;
    if (zeile < 0)
        return 0;
    QModelIndex nachbar = sicht->index(zeile, 0);
    if (const ListenFilter* f = filterVon(view))
        nachbar = f->mapToSource(nachbar);
    // Returned as a key rather than a row, because row numbers change when the model is reset.
    return m->schluessel(nachbar.row());
}

} // namespace ralivo
