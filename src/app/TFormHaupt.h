#pragma once

#include "core/AppPaths.h"
#include "tournament/TurnierBaum.h"
#include "db/Db.h"
#include "network/ClientRegistry.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QStackedWidget;

class QChartView;
class QBarSet;
class QChart;

namespace ralivo {

class Clock;
class KonfigurationTab;
class Prompt;
class Settings;
class TurnierKontextMenu;

// The main window: tournament tree, header with counts and match chart, the tabs of
// the current tournament, menu, status bar and timers. It owns the connection.
class TFormHaupt : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { TabKonfiguration, TabTeilnehmer, TabDoppel, TabStartgeld, TabAuslosung };

    TFormHaupt(const AppPaths& paths, Settings& settings, Prompt& prompt, const Clock& clock,
               const std::function<void(int)>& progress = {}, QWidget* parent = nullptr);
    ~TFormHaupt() override;

    // Connect, upgrade, register, show. Runs once, on the first activation.
    void startconnect();
    void NeuTurnierDB();
    void TreeNeu();
    void StartShow_Turnier();
    void Turnier_TabOpen(int t_id);
    void Kopfdaten_Turnier(int t_id);
    void KlasseStatus_Turnier(int t_id);
    void TreeNodeAendern(const QString& text, int t_id, int syf_id, int al_id, int kn_id, int kl_id);
    void selectTournament(int t_id);
    // The central-data window, modal, positioned on a club when v_id > 0.
    void datenCenter(int v_id = 0);
    QDialog* datenCenterOffen() const { return m_datenCenterOffen; }
    // Replaces what "&Datencenter" of the tournament window opens.
    void setDatencenter(std::function<void(int v_id)> datencenter);

    Db& db() { return m_db; }
    int aktturnier() const { return m_aktturnier; }
    int qzUserId() const { return m_qzUserId; }
    bool appclose() const { return m_appclose; }
    const QString& dbpath() const { return m_dbpath; }
    bool tabVisible(Tab tab) const;
    QTabWidget* pages() const { return m_pages; }
    QTreeWidget* tree() const { return m_tree; }
    QChart* chart() const { return m_chart; }
    QLabel* statusPanel(int i) const { return m_status[i]; }
    QAction* spielbetriebAction() const { return m_spielbetrieb; }
    QString headerValue(const QString& caption) const;
    KonfigurationTab* konfiguration() const { return m_konfig; }
    TurnierKontextMenu* turnierMenu() const { return m_turnierMenu; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildMenu();
    void buildCentral();
    void buildStatusBar();
    void onTimer1();
    void onTimer2();
    void onTimerUser();
    void onNodeClicked(QTreeWidgetItem* item);
    void onTreeMenu(const QPoint& pos);
    // The tree after a change of the setup: rebuilt, the selected node selected again.
    void baumNachAenderung();
    void turnierAktivieren(int t_id);
    void faerbeBaum();
    void abort();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const TreeNode& node);

    AppPaths m_paths;
    Settings& m_settings;
    Prompt& m_prompt;
    const Clock& m_clock;
    Db m_db;

    // State of the window
    QString m_dbpath;
    int m_aktturnier = 0;
    int m_qzUserId = 0;
    QString m_qzUserIp;
    int m_sortstarterliste = 0;
    QList<TUserAktiv> m_userAktivList;
    bool m_appclose = false;
    bool m_tcpcheck = true;
    bool m_connected = false;
    // Remembered draw options offered for a new draw.
    int optionen_akt = 0, kohoehe = 0, kobr = 0, kosicht = 0, tiopt = 0, sropt = 0, sglopt = 0, sglep = 0,
        sgldp = 0, srzopt = 0, srzdr = 0, gse = 0;
    // Display options of the game-operation window.
    int sim_panel = 1, job_panel = 0, erg_panel = 1, job_tcp = 0, speak_panel = 1, info_panel = 1,
        ergboard_panel = 1;
    // Ids of the selected node.
    TNodeInfo m_selected;

    // Widgets
    QTreeWidget* m_tree = nullptr;
    QLabel* m_turnierName = nullptr;
    QLabel* m_teilnehmer = nullptr;
    QLabel* m_starts = nullptr;
    QLabel* m_vereine = nullptr;
    QLabel* m_dbVerzeichnis = nullptr;
    QListWidget* m_aktiveAnwender = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    QBarSet* m_sets[4] = {};
    QWidget* m_wartenPanel = nullptr;
    QStackedWidget* m_rightStack = nullptr;
    QWidget* m_turnierPage = nullptr;
    QLabel* m_keinTurnier = nullptr;
    QTabWidget* m_pages = nullptr;
    KonfigurationTab* m_konfig = nullptr;
    TurnierKontextMenu* m_turnierMenu = nullptr;
    QDialog* m_datenCenterOffen = nullptr;
    QLabel* m_status[4] = {};
    QAction* m_spielbetrieb = nullptr;
    QMenu* m_spielbetriebMenu = nullptr;

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timerUser = nullptr;
    QTimer* m_timerMainForm = nullptr;
};

} // namespace ralivo
