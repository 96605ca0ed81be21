#pragma once

#include "centraldata/Gebiete.h"
#include "centraldata/Spieler.h"
#include "centraldata/Vereine.h"

#include <QWidget>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace ralivo {

class Db;
class ListenModell;
class Prompt;
class SpielerSucheAnsicht;

// "Ralivo - Daten-Center": the region tree, the clubs of the selected subtree and the
// players of the current club, with their commands.
class DatenCenterDialog : public QWidget {
    Q_OBJECT
  public:
    DatenCenterDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Shows the window and, for v_id > 0, makes that club current (selecting its
    // region when the club is not in the listed subtree).
    void showPositioned(int v_id = 0);

    // Builds the tree, selects the root and lists the clubs of region 1's subtree.
    void GebietInit();

    // Region commands of the tree's context menu.
    void regionNeu();
    void regionAendern();
    void regionLoeschen();
    // Enables the menu items for the current node; runs before the menu opens.
    void menueVorbereiten();

    void vereinNeu();
    void vereinAendern();
    void vereinLoeschen();
    void spielerNeu();
    void spielerAendern();
    void spielerLoeschen();

    int aktuellerVerein() const { return m_v_id; }
    int aktuellerSpieler() const;
    const std::vector<int>& gidListe() const { return m_gids; }

    QTreeWidget* baum() const { return m_baum; }
    QMenu* gebietMenue() const { return m_menue; }
    QAction* menueNeu() const { return m_actNeu; }
    QAction* menueAendern() const { return m_actAendern; }
    QAction* menueLoeschen() const { return m_actLoeschen; }
    ListenModell* vereinModell() const { return m_vereinModell; }
    ListenModell* spielerModell() const { return m_spielerModell; }
    QTableView* vereinListe() const { return m_vereinListe; }
    QTableView* spielerListe() const { return m_spielerListe; }
    QLabel* vereinAnzahl() const { return m_vereinAnzahl; }
    QLabel* spielerAnzahl() const { return m_spielerAnzahl; }
    QLabel* vereinTitel() const { return m_vereinTitel; }
    QPushButton* vereinNeuKnopf() const { return m_vNeu; }
    QPushButton* vereinAendernKnopf() const { return m_vAendern; }
    QPushButton* vereinLoeschenKnopf() const { return m_vLoeschen; }
    QPushButton* spielerNeuKnopf() const { return m_sNeu; }
    QPushButton* spielerAendernKnopf() const { return m_sAendern; }
    QPushButton* spielerLoeschenKnopf() const { return m_sLoeschen; }
    QLineEdit* vereinFilter() const { return m_vereinFilter; }
    QLineEdit* spielerFilter() const { return m_spielerFilter; }
    SpielerSucheAnsicht* suche() const { return m_suche; }
    QSplitter* teiler() const { return m_teiler; }

    // A player of any club: his club current (its region when needed), then he.
    void zeigeSpieler(int v_id, int sl_id);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTreeWidgetItem* knotenAnlegen(QTreeWidgetItem* eltern, const GebietKnoten& k);
    QTreeWidgetItem* knotenVon(int g_id) const;
    int knotenGebiet(const QTreeWidgetItem* item) const;
    void knotenGewaehlt(QTreeWidgetItem* item);
    // The region tree read again, the node of g_id current (else the root); sets the id list.
    void baumLesen(int g_id);
    // After a failed command: tree and lists as the database has them, positions kept.
    void neuLesen();
    // SQLcode of the window: the clubs of the current id list, current row on v_id.
    void vereineLaden(int v_id);
    void vereinGewaehlt();
    void vereinZeigen(int zeile);
    void spielerLaden(int sl_id);
    void knoepfeSetzen();

    Db& m_db;
    Prompt& m_prompt;
    Gebiete m_gebiete;
    Vereine m_vereine;
    Spieler m_spieler;

    bool m_gezeigt = false;
    std::vector<int> m_gids; // ids of the listed subtree
    int m_v_id = 0;          // club of the club list's current row
    std::vector<VereinZeile> m_vereinZeilen;

    QTreeWidget* m_baum = nullptr;
    QMenu* m_menue = nullptr;
    QAction* m_actNeu = nullptr;
    QAction* m_actAendern = nullptr;
    QAction* m_actLoeschen = nullptr;
    ListenModell* m_vereinModell = nullptr;
    ListenModell* m_spielerModell = nullptr;
    QTableView* m_vereinListe = nullptr;
    QTableView* m_spielerListe = nullptr;
    QLabel* m_vereinAnzahl = nullptr;
    QLabel* m_spielerAnzahl = nullptr;
    QLabel* m_vereinTitel = nullptr;
    QPushButton* m_vNeu = nullptr;
    QPushButton* m_vAendern = nullptr;
    QPushButton* m_vLoeschen = nullptr;
    QPushButton* m_sNeu = nullptr;
    QPushButton* m_sAendern = nullptr;
    QPushButton* m_sLoeschen = nullptr;
    QLineEdit* m_vereinFilter = nullptr;
    QLineEdit* m_spielerFilter = nullptr;
    SpielerSucheAnsicht* m_suche = nullptr;
    QSplitter* m_teiler = nullptr;
};

} // namespace ralivo
