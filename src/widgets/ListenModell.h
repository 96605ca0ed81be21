#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QTableView;

namespace ralivo {

// The rows of one list of a window, read once per change through a service; each row
// carries its key, and a row marked `fett` (e.g. one with registrations) is drawn bold.
class ListenModell : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Zeile {
        int schluessel = 0;
        QStringList werte;
        bool fett = false;
    };

    explicit ListenModell(const QStringList& kopf, QObject* parent = nullptr);

    void setzen(std::vector<Zeile> zeilen);
    int schluessel(int zeile) const;
    // Row of a key, -1 when not listed.
    int zeileVon(int schluessel) const;
    QString text(int zeile, int spalte) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QStringList m_kopf;
    std::vector<Zeile> m_zeilen;
};

// Grid settings shared by the lists: one selected cell on light blue (16763955).
void gitterEinrichten(QTableView* view, ListenModell* modell);
// Makes row the current one (the first cell), or clears the selection for -1.
void zeileWaehlen(QTableView* view, int zeile);
int aktuelleZeile(const QTableView* view);

} // namespace ralivo
