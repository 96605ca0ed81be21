#pragma once

#include "centraldata/Spielsysteme.h"
#include "centraldata/SystemSpiele.h"

#include "widgets/Dialog.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;

// "Spielsysteme": the playing systems, the rounds of the selected system and the matches
// of the selected round, each list with its commands.
class SpielsystemeDialog : public Dialog {
    Q_OBJECT
  public:
    SpielsystemeDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // The buttons of other windows, each enabled once its hook is set; the preview gets
    // the selected system.
    void setExport(std::function<void()> hook);
    void setImport(std::function<void()> hook);
    void setVorschau(std::function<void(int sy_id)> hook);

    // Reads the lists again and selects the system, round and match given (0: the first).
    void lesen(int sy_id, int rd_id = 0, int sp_id = 0);
    int aktuellesSystem() const;
    int aktuelleRunde() const;
    int aktuellesSpiel() const;

    void systemNeu(int sy_typ);
    void systemAendern();
    void systemLoeschen();
    void systemKopieren();
    void rundeNeu();
    void rundeAendern();
    void rundeLoeschen();
    void spielNeu();
    void spielAendern();
    void spielLoeschen();

    QTableView* systemListe() const { return m_systemListe; }
    QTableView* rundenListe() const { return m_rundenListe; }
    QTableView* spielListe() const { return m_spielListe; }

  private:
    void rundenLesen(int rd_id, int sp_id);
    void spieleLesen(int sp_id);
    void knoepfeSetzen();
    // Refuses a change of a system a draw uses, before its editor opens.
    bool inAuslosung(int sy_id);

    Db& m_db;
    Spielsysteme m_systeme;
    SystemSpiele m_spiele;
    ListenModell* m_systemModell = nullptr;
    ListenModell* m_rundenModell = nullptr;
    ListenModell* m_spielModell = nullptr;
    QTableView* m_systemListe = nullptr;
    QTableView* m_rundenListe = nullptr;
    QTableView* m_spielListe = nullptr;
    QLabel* m_systemAnzahl = nullptr;
    QLabel* m_rundenTitel = nullptr;
    QLabel* m_rundenAnzahl = nullptr;
    QLabel* m_spieleTitel = nullptr;
    QLabel* m_spieleAnzahl = nullptr;
    QPushButton* m_neuKo = nullptr;
    QPushButton* m_neuRg = nullptr;
    QPushButton* m_aendern = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_kopieren = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_vorschau = nullptr;
    QPushButton* m_rundeNeu = nullptr;
    QPushButton* m_rundeAendern = nullptr;
    QPushButton* m_rundeLoeschen = nullptr;
    QPushButton* m_spielNeu = nullptr;
    QPushButton* m_spielAendern = nullptr;
    QPushButton* m_spielLoeschen = nullptr;
    std::function<void()> m_exportHook;
    std::function<void()> m_importHook;
    std::function<void(int)> m_vorschauHook;
};

} // namespace ralivo
