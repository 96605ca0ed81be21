#pragma once

#include "centraldata/AufbauBild.h"
#include "centraldata/Hallen.h"
#include "centraldata/HallenAustausch.h"
#include "centraldata/Tische.h"

#include "widgets/Dialog.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

namespace ralivo {

class Clock;
class Db;
class ListenModell;

// The raster of a layout: ha_y rows of ha_x cells, each the number of the table on it.
class TischRasterModell : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setzen(Raster raster);
    const Raster& raster() const { return m_raster; }
    static QColor farbe(Zellfarbe f);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    Raster m_raster;
};

// The layout picture, painted at its computed size.
class AufbauBildFlaeche : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    void setzen(AufbauBild::Masse masse);
    const AufbauBild::Masse& masse() const { return m_masse; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AufbauBild::Masse m_masse;
};

// "Hallen Tischaufbau": halls, their layouts, the raster of the selected layout with its
// tables, and the picture of that layout.
class TFormHalleTisch : public Dialog {
    Q_OBJECT
  public:
    // datenOrdner: where the export file is proposed; zeit names it.
    TFormHalleTisch(Db& db, Prompt& prompt, const QString& datenOrdner, const Clock& zeit,
                    QWidget* parent = nullptr);

    // Reads the lists again and selects the hall and layout given (0: the first).
    void lesen(int ha_id, int hab_id = 0);
    int aktuelleHalle() const;
    int aktuellerAufbau() const;

    void halleNeu();
    void halleAendern();
    void halleLoeschen();
    void aufbauNeu();
    void aufbauAendern();
    void aufbauLoeschen();
    void tischSetzen(int x, int y);
    void tischLoeschen(int ts_id);
    void tischSperren(int ts_id, bool sperren);
    void tischOnline(int ts_id);
    void exportieren();
    void importieren();

    QTableView* hallenListe() const { return m_hallenListe; }
    QTableView* aufbauListe() const { return m_aufbauListe; }
    QTableView* rasterAnsicht() const { return m_raster; }
    TischRasterModell* rasterModell() const { return m_rasterModell; }
    AufbauBildFlaeche* bild() const { return m_bild; }

  private:
    void aufbautenLesen(int hab_id);
    void rasterLesen();
    void knoepfeSetzen();
    void kontextMenue(const QPoint& pos);

    Db& m_db;
    QString m_datenOrdner;
    const Clock& m_zeit;
    Hallen m_hallen;
    Tische m_tische;
    ListenModell* m_hallenModell = nullptr;
    ListenModell* m_aufbauModell = nullptr;
    QTableView* m_hallenListe = nullptr;
    QTableView* m_aufbauListe = nullptr;
    TischRasterModell* m_rasterModell = nullptr;
    QTableView* m_raster = nullptr;
    AufbauBildFlaeche* m_bild = nullptr;
    QScrollArea* m_bildRahmen = nullptr;
    QLabel* m_hallenAnzahl = nullptr;
    QLabel* m_aufbauTitel = nullptr;
    QLabel* m_aufbauAnzahl = nullptr;
    QLabel* m_rasterTitel = nullptr;
    QLabel* m_bildTitel = nullptr;
    QPushButton* m_halleNeu = nullptr;
    QPushButton* m_halleAendern = nullptr;
    QPushButton* m_halleLoeschen = nullptr;
    QPushButton* m_aufbauNeu = nullptr;
    QPushButton* m_aufbauAendern = nullptr;
    QPushButton* m_aufbauLoeschen = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_online = nullptr;
};

} // namespace ralivo
