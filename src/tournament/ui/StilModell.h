#pragma once

#include "tournament/Anmeldungen.h"
#include "widgets/ListenModell.h"

#include <QStyledItemDelegate>
#include <functional>

class QTableView;

namespace ralivo {

// A list whose cells are drawn as a service says: text colour, background and bold, for a
// selected and an unselected row. The column of the service's sort order has a bold,
// underlined title.
class StilModell : public ListenModell {
    Q_OBJECT
  public:
    using Stil = std::function<ZellStil(int zeile, int spalte, bool ausgewaehlt)>;

    StilModell(const QStringList& kopf, Stil stil, QObject* parent = nullptr);

    ZellStil stil(int zeile, int spalte, bool ausgewaehlt) const;
    void setSortSpalte(int spalte);
    int sortSpalte() const { return m_sortSpalte; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    Stil m_stil;
    int m_sortSpalte = -1;
};

// Draws selected rows of a StilModell with their own colours.
class StilDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// gitterEinrichten plus the delegate; the rows keep the service's order (no header sort).
void stilGitter(QTableView* view, StilModell* modell, const QString& name);

} // namespace ralivo
