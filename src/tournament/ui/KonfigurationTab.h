#pragma once

#include "tournament/KlassenBaum.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace ralivo {

class Clock;
class Db;
class ListenModell;
class Prompt;

// The "Konfiguration" tab of the main window: the tournament's name and fees, organiser
// and invoice address, the class/competition tree, the criteria and the halls.
class KonfigurationTab : public QWidget {
    Q_OBJECT
  public:
    // What the main window does after a change: rebuild its tree, decide the tabs.
    struct Hooks {
        std::function<void()> baumNeu;
        std::function<void()> tabsNeu;
    };
    enum KlassenAktion {
        NeueKlasse,
        AendernKlasse,
        LoeschenKlasse,
        NeueKonkurrenz,
        AendernKonkurrenz,
        LoescheKonkurrenz
    };

    KonfigurationTab(Db& db, Prompt& prompt, const Clock& clock, Hooks hooks, QWidget* parent = nullptr);

    // Reads everything of the tournament again (0: none).
    void zeigeTurnier(int t_id);
    void setAdressen(const QStringList& veranstalter, const QStringList& rechnung);

    int turnier() const { return m_t_id; }
    QTreeWidget* klassenBaum() const { return m_baum; }
    QTableView* kriterienListe() const { return m_kriterien; }
    QTableView* hallenListe() const { return m_hallen; }
    QMenu* klassenMenu() const { return m_klassenMenu; }
    QAction* klassenAktion(KlassenAktion a) const { return m_aktionen[a]; }
    QString wert(const QString& caption) const; // "Turnierbezeichnung:", "Max. Startgeld", …

    void neueKlasse();
    void aendernKlasse();
    void loeschenKlasse();
    void neueKonkurrenz();
    void aendernKonkurrenz();
    void loeschenKonkurrenz();
    void neuesKriterium();
    void aendernKriterium();
    void loeschenKriterium();
    void neueHalle();
    void loeschenHalle();

  private:
    void baueKlassenBaum(const TNodeKlasseInfo& auswahl);
    QTreeWidgetItem* knoten(QTreeWidgetItem* parent, const KlassenKnoten& k);
    std::optional<TNodeKlasseInfo> gewaehlt() const;
    void klassenMenuZustand();
    // The lists read again; the current row on the key, else where it was.
    void leseKriterien(int kr_id = 0);
    void leseHallen(int th_id = 0);
    // Key of the current row; the first row when none is current, 0 for an empty list.
    static int gewaehlterSchluessel(const QTableView* liste);
    void nachAenderung(const TNodeKlasseInfo& auswahl, bool tabs);
    // After a failed command: everything shown as the database has it.
    void neuLesen();

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    Hooks m_hooks;
    int m_t_id = 0;

    QLabel* m_name = nullptr;
    QLabel* m_stgmax = nullptr;
    QLabel* m_wkz = nullptr;
    QLabel* m_ng = nullptr;
    QLabel* m_veranstalter = nullptr;
    QLabel* m_rechnung = nullptr;
    QTreeWidget* m_baum = nullptr;
    QMenu* m_klassenMenu = nullptr;
    QAction* m_aktionen[6] = {};
    ListenModell* m_kriterienModell = nullptr;
    QTableView* m_kriterien = nullptr;
    QPushButton* m_krNeu = nullptr;
    QPushButton* m_krAendern = nullptr;
    QPushButton* m_krLoeschen = nullptr;
    ListenModell* m_hallenModell = nullptr;
    QTableView* m_hallen = nullptr;
    QPushButton* m_haNeu = nullptr;
    QPushButton* m_haLoeschen = nullptr;
};

} // namespace ralivo
