#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace ralivo {

// Between a list's model and its view: sorts by the clicked column (texts in German
// order, numbers and dates by value; no column keeps the model's own order) and keeps the
// rows that hold every word of the filter text in some column, whatever the case.
class ListenFilter : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ListenFilter(QObject* parent = nullptr);

    void setFilterText(const QString& text);
    const QString& filterText() const { return m_text; }

    // Order of two cell texts: <0, 0, >0.
    int vergleiche(const QString& a, const QString& b) const;

  protected:
    bool filterAcceptsRow(int zeile, const QModelIndex& eltern) const override;
    bool lessThan(const QModelIndex& links, const QModelIndex& rechts) const override;

  private:
    QCollator m_collator;
    QString m_text;
    QStringList m_woerter;
};

} // namespace ralivo
