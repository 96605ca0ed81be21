#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class QLineEdit;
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

// Grid settings shared by the lists: the model behind a ListenFilter (header click sorts),
// whole rows selected on light blue (16763955), cut texts as tooltips, columns fitted to
// their contents or, with a name, as the user last dragged them under that name.
void gitterEinrichten(QTableView* view, ListenModell* modell, const QString& name = {});
ListenModell* listenModell(const QTableView* view);
// A field above the list that narrows it to the rows holding every typed word.
QLineEdit* filterFeld(QTableView* view);

// Rows are those of the model (the service's order), whatever the view's sort.
// Makes row the current one, or clears the selection for -1 (and for a row filtered out).
void zeileWaehlen(QTableView* view, int zeile);
int aktuelleZeile(const QTableView* view);
// Key of the row shown below the current one, else above it; 0 when there is none. The row
// to make current after the current one is deleted.
int nachbarSchluessel(const QTableView* view);

} // namespace ralivo
