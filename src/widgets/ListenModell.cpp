#include "widgets/ListenModell.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>

namespace ralivo {

ListenModell::ListenModell(const QStringList& kopf, QObject* parent)
    : QAbstractTableModel(parent), m_kopf(kopf) {}

void ListenModell::setzen(std::vector<Zeile> zeilen) {
    beginResetModel();
    m_zeilen = std::move(zeilen);
    endResetModel();
}

int ListenModell::schluessel(int zeile) const {
    return zeile >= 0 && zeile < rowCount() ? m_zeilen[static_cast<size_t>(zeile)].schluessel : 0;
}

int ListenModell::zeileVon(int schluessel) const {
    for (size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].schluessel == schluessel)
            return static_cast<int>(i);
    return -1;
}

QString ListenModell::text(int zeile, int spalte) const {
    return data(index(zeile, spalte)).toString();
}

int ListenModell::rowCount(const QModelIndex& parent) const {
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

void gitterEinrichten(QTableView* view, ListenModell* modell) {
    view->setModel(modell);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // 16763955 is a BGR value: red 0x33, green 0xCC, blue 0xFF.
    QPalette p = view->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(gruppe, QPalette::Highlight, QColor(0x33, 0xCC, 0xFF));
        p.setColor(gruppe, QPalette::HighlightedText, Qt::black);
    }
    view->setPalette(p);
}

void zeileWaehlen(QTableView* view, int zeile) {
    if (zeile < 0 || zeile >= view->model()->rowCount()) {
        view->selectionModel()->clearCurrentIndex();
        view->clearSelection();
        return;
    }
    const QModelIndex i = view->model()->index(zeile, 0);
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(i);
}

int aktuelleZeile(const QTableView* view) {
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

} // namespace ralivo
