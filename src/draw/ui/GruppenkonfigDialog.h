#pragma once

#include "draw/AuslosungTab.h"
#include "draw/Systemfelder.h"

#include "widgets/Dialog.h"

#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;

// "Gruppenkonfiguration": the groups of a round-robin draw with their commands.
class GruppenkonfigDialog : public Dialog {
    Q_OBJECT
  public:
    GruppenkonfigDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Reads the groups again and selects the group grnr (0: the first).
    void lesen(int grnr = 0);
    int aktuelleGruppe() const;

    void neueGruppe();
    void automatisch();
    void aendern();
    void loeschen();

    QTableView* gruppenListe() const { return m_liste; }

  private:
    void knoepfeSetzen();

    Db& m_db;
    Systemfelder m_felder;
    AuslosungTab m_tab;
    int m_al_id = 0;
    ListenModell* m_modell = nullptr;
    QTableView* m_liste = nullptr;
    QLabel* m_nichtVerplant = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_aendern = nullptr;
    QPushButton* m_loeschen = nullptr;
    bool m_neuMoeglich = false;
};

} // namespace ralivo
