#pragma once

#include "centraldata/Anschriften.h"

#include "widgets/Dialog.h"

class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;
class Prompt;

// "Anschriften": all addresses with new, change and delete.
class AnschriftenDialog : public Dialog {
    Q_OBJECT
  public:
    AnschriftenDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Reads the list again and makes the row of n_id current (the first row when absent).
    void positioniere(int n_id);
    int aktuelleAnschrift() const;

    void neu();
    void aendern();
    void loeschen();

    ListenModell* modell() const { return m_modell; }
    QTableView* liste() const { return m_liste; }
    QLabel* anzahl() const { return m_anzahl; }
    QPushButton* neuKnopf() const { return m_neu; }
    QPushButton* aendernKnopf() const { return m_aendern; }
    QPushButton* loeschenKnopf() const { return m_loeschen; }

  private:
    void lesen(int n_id);
    void knoepfeSetzen();

    Db& m_db;
    Anschriften m_anschriften;
    ListenModell* m_modell = nullptr;
    QTableView* m_liste = nullptr;
    QLabel* m_anzahl = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_aendern = nullptr;
    QPushButton* m_loeschen = nullptr;
};

} // namespace ralivo
