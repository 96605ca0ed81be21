#pragma once

#include "centraldata/Schiedsrichter.h"

#include "widgets/Dialog.h"
#include "widgets/ListenModell.h"

#include <QStyledItemDelegate>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;

// The umpire list: each row knows its status (Qt::UserRole) and its font colour.
class SchiedsrichterModell : public ListenModell {
    Q_OBJECT
  public:
    using ListenModell::ListenModell;

    void setzen(std::vector<Zeile> zeilen, std::vector<int> status);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::vector<int> m_status;
};

// Draws a selected row on its status colour with white text.
class SchiedsrichterFarben : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// "Schiedsrichter": the registered umpires of a tournament.
class TFormSchiedsrichter : public Dialog {
    Q_OBJECT
  public:
    TFormSchiedsrichter(Db& db, Prompt& prompt, int t_id, QWidget* parent = nullptr);

    // Opens the window modally for tournament t_id.
    static void oeffnen(QWidget* parent, Db& db, Prompt& prompt, int t_id);

    // Reads the list again and makes sr_id the current row (0: the first).
    void lesen(int sr_id);
    int aktuellerSchiedsrichter() const;
    // The selected umpires, or the current one when none is selected.
    std::vector<int> gewaehlte() const;

    void neu();
    void aendern();
    void loeschen();
    void statusSetzen(int status);

    QTableView* liste() const { return m_liste; }
    SchiedsrichterModell* modell() const { return m_modell; }

  private:
    void knoepfeSetzen();

    Db& m_db;
    Schiedsrichter m_sr;
    int m_t_id = 0;
    SchiedsrichterModell* m_modell = nullptr;
    QTableView* m_liste = nullptr;
    QLabel* m_anzahl = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_aendern = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_aktivieren = nullptr;
    QPushButton* m_deaktivieren = nullptr;
};

} // namespace ralivo
