/*
 * Declares the head-start grid model and the handicap tournament window. The model only holds one
 * VorgabeRaster and serves it to a view. The window gets its current tournament and level from its
 * list views and drives every change through its Vorgabeturniere member.
 */
#pragma once

#include "centraldata/Vorgabeturniere.h"

#include "widgets/Dialog.h"

#include <QAbstractTableModel>

class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;

// The head-start grid: the level names head the rows and the columns.
class VorgabeRasterModell : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the whole grid in one model reset.
    void setzen(VorgabeRaster raster);
    // vorgabeSetzen reads this to turn a grid cell into the ids of its two levels.
    const VorgabeRaster& raster() const { return m_raster; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    VorgabeRaster m_raster;
};

// "Vorgabeturnier - Konfiguration": handicap tournaments, their levels and head-start grid.
class TFormVorgabeturnier : public Dialog {
    Q_OBJECT
  public:
    TFormVorgabeturnier(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Reads the lists again and selects the tournament and level given (0: the first).
    void lesen(int vg_id, int vg_klid = 0);
    // Both return 0 when their list has no current row, and the buttons and actions treat 0 as
    // nothing selected.
    int aktuellesTurnier() const;
    int aktuelleKlasse() const;

    void neu();
    void aendern();
    void loeschen();
    void klasseNeu();
    void klasseAendern();
    void klasseLoeschen();
    void verschieben(bool hoeher);
    // Sets the head start of the grid cell (row, column) and its mirror.
    void vorgabeSetzen(int zeile, int spalte, int punkte);

    QTableView* turnierListe() const { return m_turnierListe; }
    QTableView* klassenListe() const { return m_klassenListe; }
    QTableView* rasterAnsicht() const { return m_raster; }
    VorgabeRasterModell* rasterModell() const { return m_rasterModell; }

  private:
    void klassenLesen(int vg_klid);
    void rasterLesen();
    void knoepfeSetzen();
    void kontextMenue(const QPoint& pos);

    // Passed on to the edit dialogs for tournaments and levels.
    Db& m_db;
    // Serves the lists and the grid, and also decides which buttons may be enabled.
    Vorgabeturniere m_vt;
    ListenModell* m_turnierModell = nullptr;
    ListenModell* m_klassenModell = nullptr;
    VorgabeRasterModell* m_rasterModell = nullptr;
    QTableView* m_turnierListe = nullptr;
    QTableView* m_klassenListe = nullptr;
    QTableView* m_raster = nullptr;
    QLabel* m_turnierAnzahl = nullptr;
    QLabel* m_klassenTitel = nullptr;
    QLabel* m_klassenAnzahl = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_aendern = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_klasseNeu = nullptr;
    QPushButton* m_klasseAendern = nullptr;
    QPushButton* m_klasseLoeschen = nullptr;
    QPushButton* m_hoeher = nullptr;
    QPushButton* m_tiefer = nullptr;
    // Both are created disabled and never enabled by this window.
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
};

} // namespace ralivo
