#pragma once

#include "core/AppPaths.h"
#include "db/Db.h"
#include "tournament/TurnierBaum.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QChart;
class QDialog;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ralivo {

class Clock;
class AuslosungSeite;
class Erreichbarkeit;
class TcpCheckAblauf;
class TcpServer;
class DoppelTab;
class StartgeldTab;
class KonfigurationTab;
class Prompt;
class Settings;
class TeilnehmerTab;
class TurnierBaumAnsicht;
class TurnierKontextMenu;
class TurnierKopfAnsicht;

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
    // "Spielsysteme", modal.
    void spielsysteme();
    void halleTische();
    void vorgabeturnier();
    // "TCP Server" and "Anwender Lokale IP" of the settings menu, modal.
    void tcpServerDialog();
    void lokaleIpDialog();
    QDialog* datenCenterOffen() const { return m_datenCenterOffen; }
    // Replaces what "&Datencenter" of the tournament window opens.
    void setDatencenter(std::function<void(int v_id)> datencenter);

    Db& db() { return m_db; }
    int aktturnier() const { return m_aktturnier; }
    int qzUserId() const { return m_qzUserId; }
    const QString& qzUserIp() const { return m_qzUserIp; }
    TcpServer& tcpServer() { return *m_tcpServer; }
    TcpCheckAblauf* tcpCheck() const { return m_tcpCheck; }
    // Probes and pings of the reachability check (tests put a stand-in here).
    void setErreichbarkeit(Erreichbarkeit& erreichbarkeit);
    bool appclose() const { return m_appclose; }
    const QString& dbpath() const { return m_dbpath; }
    bool tabVisible(Tab tab) const;
    QTabWidget* pages() const { return m_pages; }
    QTreeWidget* tree() const;
    QChart* chart() const;
    QLabel* statusPanel(int i) const { return m_status[i]; }
    QAction* spielbetriebAction() const { return m_spielbetrieb; }
    QString headerValue(const QString& caption) const;
    KonfigurationTab* konfiguration() const { return m_konfig; }
    AuslosungSeite* auslosung() const { return m_auslosung; }
    TeilnehmerTab* teilnehmer() const { return m_teilnehmer; }
    DoppelTab* doppel() const { return m_doppel; }
    TurnierKontextMenu* turnierMenu() const { return m_turnierMenu; }
    QSplitter* teiler() const { return m_teiler; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void buildMenu();
    void buildCentral();
    QWidget* buildPages();
    void buildStatusBar();
    void buildTimers();
    // Every command of the window runs through this: an error is shown and the window
    // read again.
    template <class F> auto befehlVon(F f);
    void onTimer1();
    void onTimer2();
    void onTimerUser();
    void onNodeClicked(QTreeWidgetItem* item);
    void onTreeMenu(const QPoint& pos);
    // The tree after a change of the setup: rebuilt, the selected node selected again.
    void baumNachAenderung();
    // After a failed command: the tree and the current tournament as the database has them.
    void neuLesen();
    void turnierAktivieren(int t_id);
    // After a start-up that failed with an error.
    void nachFehlstart();
    void abort();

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
    bool m_appclose = false;
    bool m_tcpcheck = true;
    bool m_connected = false;
    bool m_groesseGemerkt = false; // a size of the user's came back
    // Ids of the selected node.
    TNodeInfo m_selected;

    // Widgets
    QSplitter* m_teiler = nullptr;
    TurnierBaumAnsicht* m_baum = nullptr;
    TurnierKopfAnsicht* m_kopf = nullptr;
    QStackedWidget* m_rightStack = nullptr;
    QLabel* m_keinTurnier = nullptr;
    QTabWidget* m_pages = nullptr;
    KonfigurationTab* m_konfig = nullptr;
    AuslosungSeite* m_auslosung = nullptr;
    TeilnehmerTab* m_teilnehmer = nullptr;
    DoppelTab* m_doppel = nullptr;
    StartgeldTab* m_startgeld = nullptr;
    TurnierKontextMenu* m_turnierMenu = nullptr;
    QDialog* m_datenCenterOffen = nullptr;
    QLabel* m_status[4] = {};
    QAction* m_spielbetrieb = nullptr;
    QMenu* m_spielbetriebMenu = nullptr;

    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timerUser = nullptr;
    QTimer* m_timerMainForm = nullptr;

    // Network: the own server and the check of the other workstations.
    TcpServer* m_tcpServer = nullptr;
    std::unique_ptr<Erreichbarkeit> m_eigeneErreichbarkeit;
    TcpCheckAblauf* m_tcpCheck = nullptr;
};

} // namespace ralivo
