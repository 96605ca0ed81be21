/*
 * The main window: a tournament tree on the left and, on the right, a header above either a "no
 * tournament" label or the tabbed tournament pages, plus a status bar and timers. The constructor
 * only builds widgets and reports progress. The database is opened after the first show: showEvent
 * runs startconnect, which uses Startup to connect, then NeuTurnierDB registers the user,
 * configures the TCP server, builds the tree and shows the active tournament. m_aktturnier and
 * m_selected are the shared state: tree clicks, context-menu and tab hooks set them, and
 * StartShow_Turnier chooses the visible tabs and fills every page from them. m_connected gates
 * every database command until registration succeeds.
 */
#include "app/TFormHaupt.h"

#include "app/MainMenu.h"
#include "app/Startup.h"
#include "app/TurnierBaumAnsicht.h"
#include "app/TurnierKopfAnsicht.h"
#include "centraldata/ui/DatenCenterDialog.h"
#include "centraldata/ui/SpielsystemeDialog.h"
#include "centraldata/ui/TFormHalleTisch.h"
#include "centraldata/ui/TFormSchiedsrichter.h"
#include "centraldata/ui/TFormVorgabeturnier.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "db/Upgrade.h"
#include "draw/AuslosungProtokoll.h"
#include "draw/ui/AuslosungSeite.h"
#include "network/ClientRegistry.h"
#include "network/Erreichbarkeit.h"
#include "network/TcpKonfiguration.h"
#include "network/TcpServer.h"
#include "network/ui/TFormLocalIp.h"
#include "network/ui/TFormTCPServer.h"
#include "network/ui/TcpCheckAblauf.h"
#include "tournament/TurnierAnzeige.h"
#include "tournament/TurnierKopf.h"
#include "tournament/TurnierStatus.h"
#include "tournament/ui/DoppelTab.h"
#include "tournament/ui/KonfigurationTab.h"
#include "tournament/ui/StartgeldTab.h"
#include "tournament/ui/TeilnehmerTab.h"
#include "tournament/ui/TurnierKontextMenu.h"
#include "widgets/Ansicht.h"
#include "widgets/Befehl.h"
#include "widgets/Dialog.h"
#include "widgets/ListenTasten.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// Key prefix for the saved window size and the splitter position ("Haupt/teiler").
const QString kAnsicht = QStringLiteral("Haupt");

// Monday first, so QDate::dayOfWeek (1–7) minus one is the index.
const char* const kWochentage[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                   "Freitag", "Samstag",  "Sonntag"};
} // namespace

// Wraps commands through alsBefehl with the prompt, passing neuLesen as the second callable.
template <class F> auto TFormHaupt::befehlVon(F f) {
    return alsBefehl(m_prompt, std::move(f), [this] { neuLesen(); });
}

TFormHaupt::TFormHaupt(const AppPaths& paths, Settings& settings, Prompt& prompt, const Clock& clock,
                       const std::function<void(int)>& progress, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings), m_prompt(prompt), m_clock(clock) {
    // The progress callback may be empty.
    auto step = [&progress](int p) {
        if (progress)
            progress(p);
    };
    setWindowTitle(QStringLiteral("Tischtennis Ralivo 5.0"));
    m_tcpServer = new TcpServer(this);
    m_eigeneErreichbarkeit = std::make_unique<Erreichbarkeit>();
    // The reachability check starts with the window's own Erreichbarkeit; setErreichbarkeit can
    // replace it.
    m_tcpCheck = new TcpCheckAblauf(m_db, m_prompt, *m_eigeneErreichbarkeit, this);
    step(10);
    buildMenu();
    step(30);
    buildCentral();
    step(70);
    buildStatusBar();
    step(80);
    buildTimers();
    step(100);
}

TFormHaupt::~TFormHaupt() {
    // The check's probes refer to the stand-in: they go first.
    delete m_tcpCheck;
}

// The old check is deleted before a new one is built around the given object.
void TFormHaupt::setErreichbarkeit(Erreichbarkeit& erreichbarkeit) {
    delete m_tcpCheck;
    m_tcpCheck = new TcpCheckAblauf(m_db, m_prompt, erreichbarkeit, this);
}

void TFormHaupt::buildMenu() {
    MainMenu::Hooks hooks;
    hooks.datenCenter = befehlVon([this] { datenCenter(0); });
    hooks.spielsysteme = befehlVon([this] { spielsysteme(); });
    hooks.halleTische = befehlVon([this] { halleTische(); });
    hooks.vorgabeturnier = befehlVon([this] { vorgabeturnier(); });
    hooks.tcpServer = befehlVon([this] { tcpServerDialog(); });
    hooks.lokaleIp = befehlVon([this] { lokaleIpDialog(); });
    // The game-operation menu and its action come back through the last two arguments.
    MainMenu::build(menuBar(), this, hooks, m_spielbetriebMenu, m_spielbetrieb);
}

void TFormHaupt::buildCentral() {
    auto* splitter = new QSplitter(this);
    m_teiler = splitter;

    m_baum = new TurnierBaumAnsicht;
    connect(m_baum, &QTreeWidget::itemClicked, this,
            befehlVon([this](QTreeWidgetItem* item) { onNodeClicked(item); }));
    connect(m_baum, &QTreeWidget::customContextMenuRequested, this,
            befehlVon([this](const QPoint& pos) { onTreeMenu(pos); }));
    TurnierKontextMenu::Hooks menuHooks;
    menuHooks.turnierNeu = [this](int t_id) { turnierAktivieren(t_id); };
    menuHooks.turnierGeaendert = [this](int) {
        baumNachAenderung();
        StartShow_Turnier();
    };
    menuHooks.turnierGeloescht = [this](int t_id) {
        // Deleting the active tournament also clears the selection, so nothing points at it any
        // more.
        if (m_aktturnier == t_id) {
            m_aktturnier = 0;
            m_selected = TNodeInfo{};
        }
        baumNachAenderung();
        StartShow_Turnier();
    };
    menuHooks.neuLesen = [this] { neuLesen(); };
    menuHooks.status = [this](const QString& text) {
        // Repainted at once so the text is visible while the menu command is still working.
        m_status[0]->setText(text);
        m_status[0]->repaint();
    };
    menuHooks.userId = [this] { return m_qzUserId; };
    m_turnierMenu = new TurnierKontextMenu(m_db, m_prompt, menuHooks, this);
    m_turnierMenu->setDatencenter([this](int v_id) { datenCenter(v_id); });
    // The keys change or delete a tournament, as its menu does; other nodes have no such command.
    auto turnierBefehl = [this](TurnierKontextMenu::Aktion aktion) {
        return befehlVon([this, aktion] {
            const TNodeInfo k = m_baum->aktuell();
            // Only tournament nodes act: the tournament id must be positive and the class id zero.
            // For example, {t_id 3, kl_id 0} triggers the action, while {t_id 3, kl_id 5} is
            // ignored.
            if (!m_baum->currentItem() || k.t_id <= 0 || k.kl_id > 0)
                return;
            // The menu's state is set for this tournament before the action fires, as it is before
            // the menu pops up.
            m_turnierMenu->zustandFuer(k.t_id);
            m_turnierMenu->aktion(aktion)->trigger();
        });
    };
    listenTasten(m_baum, turnierBefehl(TurnierKontextMenu::Aendern),
                 turnierBefehl(TurnierKontextMenu::Loeschen));
    splitter->addWidget(m_baum);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    m_kopf = new TurnierKopfAnsicht;
    rightLayout->addWidget(m_kopf);

    rightLayout->addWidget(buildPages(), 1);

    splitter->addWidget(right);
    // The tree keeps its width on resize and the right side takes all extra space.
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(0, 0);
    splitter->setSizes({m_baum->sizeHint().width(), 900});
    // The splitter position is remembered under the window's key.
    teilerMerken(splitter, kAnsicht + QStringLiteral("/teiler"));
    setCentralWidget(splitter);
    // True when a saved size was restored; the start timer maximises the window only when it is
    // false.
    m_groesseGemerkt = fensterWiederherstellen(this, kAnsicht, QSize(1200, 800));
}

QWidget* TFormHaupt::buildPages() {
    m_rightStack = new QStackedWidget;
    // First page of the stack, shown whenever no tournament is active.
    m_keinTurnier = new QLabel(QStringLiteral("Bitte legen Sie ein Turnier an!"));
    m_keinTurnier->setAlignment(Qt::AlignCenter);
    QFont kf = m_keinTurnier->font();
    kf.setPointSize(kf.pointSize() + 6);
    m_keinTurnier->setFont(kf);
    m_rightStack->addWidget(m_keinTurnier);

    m_pages = new QTabWidget;
    KonfigurationTab::Hooks tabHooks;
    tabHooks.baumNeu = [this] {
        baumNachAenderung();
        if (m_aktturnier > 0)
            KlasseStatus_Turnier(m_aktturnier); // colours of the rebuilt nodes
    };
    tabHooks.tabsNeu = [this] { Turnier_TabOpen(m_aktturnier); };
    m_konfig = new KonfigurationTab(m_db, m_prompt, m_clock, tabHooks);
    m_pages->addTab(m_konfig, QStringLiteral("Konfiguration"));
    TeilnehmerTab::Hooks teilnehmerHooks;
    // Renames the affected competition nodes in place instead of rebuilding the tree.
    teilnehmerHooks.baumTexte = [this](const std::vector<BaumText>& texte) {
        for (const BaumText& t : texte)
            TreeNodeAendern(t.text, m_aktturnier, 0, 0, t.kn_id, t.kl_id);
    };
    // Shows the doubles of the competition first, so positioning finds the pair.
    teilnehmerHooks.zuDoppel = [this](int kn_id, int amd_id, int am_id) {
        m_doppel->zeigeTurnier(m_aktturnier, kn_id);
        m_pages->setCurrentIndex(TabDoppel);
        m_doppel->positionieren(amd_id, am_id);
    };
    teilnehmerHooks.schiedsrichter = [this] {
        TFormSchiedsrichter::oeffnen(this, m_db, m_prompt, m_aktturnier);
    };
    m_teilnehmer = new TeilnehmerTab(m_db, m_prompt, teilnehmerHooks);
    m_pages->addTab(m_teilnehmer, QStringLiteral("Teilnehmer"));
    DoppelTab::Hooks doppelHooks;
    doppelHooks.baumNeu = [this] {
        // Rebuilds the node texts of every competition of the active tournament from its
        // registrations.
        for (const BaumText& t : Anmeldungen(m_db, m_prompt).baumTexte(m_aktturnier))
            TreeNodeAendern(t.text, m_aktturnier, 0, 0, t.kn_id, t.kl_id);
    };
    m_doppel = new DoppelTab(m_db, m_prompt, doppelHooks);
    m_pages->addTab(m_doppel, QStringLiteral("Doppel/Mixed"));
    m_startgeld = new StartgeldTab(m_db, m_prompt, nullptr, m_clock);
    {
        // Its two grids side by side are wide: scrolled rather than squeezing the tree.
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        rollen->setFrameShape(QFrame::NoFrame);
        rollen->setWidget(m_startgeld);
        m_pages->addTab(rollen, QStringLiteral("Startgeld"));
    }
    AuslosungSeite::Hooks auslosungHooks;
    auslosungHooks.baumNeu = [this] {
        baumNachAenderung();
        // Without an active tournament only the tree is rebuilt.
        if (m_aktturnier < 1)
            return;
        KlasseStatus_Turnier(m_aktturnier);
        // Whether game operation is allowed depends on the tournament's draws; the menu follows
        // its action.
        m_spielbetrieb->setEnabled(TurnierAnzeige(m_db, m_clock).spielbetriebFreigegeben(m_aktturnier));
        m_spielbetriebMenu->setEnabled(m_spielbetrieb->isEnabled());
    };
    auslosungHooks.status = [this](const QString& text) { m_status[0]->setText(text); };
    auslosungHooks.protokoll = [this](int al_id, const QString& caption, const QString& setzen,
                                      quint32 seed) {
        // Appends one line per draw to the log file for this database; a failed write gives a
        // warning only.
        const QString datei = AuslosungProtokoll::datei(m_db.descriptor(), m_paths);
        if (!AuslosungProtokoll::anhaengen(
                datei, AuslosungProtokoll::zeile(m_clock.now(), m_qzUserId, al_id, caption, setzen, seed)))
            m_prompt.warning(QStringLiteral("Die Datei ") + datei +
                             QStringLiteral(" kann nicht geschrieben werden!"));
    };
    m_auslosung = new AuslosungSeite(m_db, m_prompt, auslosungHooks);
    m_pages->addTab(m_auslosung, QStringLiteral("Auslosung"));
    m_rightStack->addWidget(m_pages);
    return m_rightStack;
}

void TFormHaupt::buildStatusBar() {
    // The first label stretches; the last one holds the right-aligned clock.
    const int widths[] = {400, 270, 120, 80};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel;
        m_status[i]->setMinimumWidth(widths[i]);
        if (i == 3)
            m_status[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addWidget(m_status[i], i == 0 ? 1 : 0);
    }
    m_status[1]->setText(QStringLiteral("Ralivo – Turnierverwaltung Tischtennis"));
}

void TFormHaupt::buildTimers() {
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, [this] { onTimer1(); });
    m_timer1->start();
    // Filled at once so date and time are shown before the first second has passed.
    onTimer1();

    m_timer2 = new QTimer(this);
    // Every five minutes the header and class states of the active tournament are re-read.
    m_timer2->setInterval(300000);
    connect(m_timer2, &QTimer::timeout, this, befehlVon([this] { onTimer2(); }));

    m_timerUser = new QTimer(this);
    m_timerUser->setInterval(5000);
    connect(m_timerUser, &QTimer::timeout, this, befehlVon([this] { onTimerUser(); }));

    m_timerMainForm = new QTimer(this);
    m_timerMainForm->setInterval(1000);
    // Fires once, one second after the start-up has run.
    m_timerMainForm->setSingleShot(true);
    connect(m_timerMainForm, &QTimer::timeout, this, [this] {
        // Maximised until the user has given the window a size of his own.
        if (!m_groesseGemerkt)
            showMaximized();
        m_baum->viewport()->update();
    });
}

void TFormHaupt::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Guarded because resize events can arrive before buildStatusBar has created the labels. The
    // first label gets the window width minus 470, at least 100; for example, a width of 1200
    // gives 730.
    if (m_status[0])
        m_status[0]->setFixedWidth(qMax(100, width() - 470));
}

void TFormHaupt::onTimer1() {
    const QDateTime now = QDateTime::currentDateTime();
    // For example, Donnerstag becomes "Do", followed by ". " and the date.
    const QString tag = QString::fromUtf8(kWochentage[now.date().dayOfWeek() - 1]).left(2);
    m_status[2]->setText(tag + QStringLiteral(". ") + now.toString(QStringLiteral("dd.MM.yyyy")));
    m_status[3]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void TFormHaupt::onTimer2() {
    // Skipped until a database is registered and a tournament is active.
    if (m_aktturnier > 0 && m_connected) {
        Kopfdaten_Turnier(m_aktturnier);
        KlasseStatus_Turnier(m_aktturnier);
    }
}

void TFormHaupt::onTimerUser() {
    if (!m_connected)
        return;
    const UserPoll p = ClientRegistry::UserCheck(m_db, m_qzUserId);
    m_kopf->setAnwender(p.zeilen);
    // When the own registration is gone, the poll is stopped before the modal message, so it
    // cannot fire again while the message is open, and the window closes.
    if (!p.selbstAktiv) {
        m_timerUser->stop();
        m_prompt.info(QStringLiteral("Programm wird beendet, da kein aktiver Nutzer mehr vorhanden."));
        close();
    }
}

void TFormHaupt::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // m_tcpcheck is true only until startconnect runs, so the start-up happens on the first show
    // only.
    if (m_tcpcheck) {
        // Once the window is on screen: locate the database, upgrade, register.
        QTimer::singleShot(0, this, [this] {
            // Checked again because two shows could queue two of these calls.
            if (!m_tcpcheck)
                return;
            // startconnect runs as a command, with nachFehlstart as the second callable.
            befehl(
                m_prompt, [this] { startconnect(); }, [this] { nachFehlstart(); });
            // When the start-up has already asked to close, neither the maximising timer nor the
            // check is started.
            if (!m_appclose)
                m_timerMainForm->start();
            // The other workstations are checked once the start-up is through.
            if (!m_appclose && m_connected)
                m_tcpCheck->starten(m_qzUserId);
        });
    }
}

void TFormHaupt::nachFehlstart() {
    // Without a database it can work with, the program ends; once registered, it goes on
    // with what it can show.
    if (!m_connected) {
        // Not registered: nothing can be shown, so the window closes.
        abort();
        return;
    }
    // These are the steps NeuTurnierDB would have done last.
    m_timer2->start();
    m_timerUser->start();
    neuLesen();
}

void TFormHaupt::abort() {
    m_appclose = true;
    // The close waits for the next loop turn so the current call can return first. m_appclose
    // makes closeEvent skip deregistering.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFormHaupt::startconnect() {
    if (!m_tcpcheck)
        return;
    // Cleared before connecting, so a failed attempt is not repeated by a later show.
    m_tcpcheck = false;
    rahmenAufBildschirm(this);
    Startup startup(m_paths, m_settings, m_prompt);
    startup.ensureUserFolder();
    if (startup.DBConnect(m_db) != Startup::Outcome::Connected) {
        abort();
        return;
    }
    // The display form of the path is shown in the header.
    m_dbpath = startup.dbpath();
    m_kopf->setDatenbank(m_dbpath);
    NeuTurnierDB();
}

void TFormHaupt::NeuTurnierDB() {
    // No probe is answered while the tables change.
    m_tcpServer->stoppen();
    Tabellen_Aenderung(m_db);
    const auto reg =
        ClientRegistry::UserDB(m_db, m_prompt, ClientRegistry::eigeneAdresse(m_paths.localIpFile()));
    // Without a registration the program ends.
    if (!reg) {
        abort();
        return;
    }
    m_connected = true;
    m_qzUserId = reg->user_id;
    m_qzUserIp = reg->ip;
    m_aktturnier = reg->aktturnier;
    TcpKonfiguration::TCP_Server(m_db, *m_tcpServer, m_qzUserId, m_qzUserIp);
    // One poll right away fills the user list in the header.
    onTimerUser();

    TurnierAnzeige anzeige(m_db, m_clock);
    if (m_aktturnier > 0 && anzeige.turnierName(m_aktturnier).isNull())
        m_aktturnier = 0; // the tournament was deleted meanwhile
    TreeNeu();
    m_selected = TNodeInfo{};
    // The tree selects the tournament by its name.
    selectTournament(m_aktturnier);
    StartShow_Turnier();
    // Periodic refreshes start only after everything has been loaded once.
    m_timer2->start();
    m_timerUser->start();
}

void TFormHaupt::TreeNeu() {
    // Read before the old nodes go: a failed read leaves the tree as it was.
    m_baum->aufbauen(turnierBaumLesen(m_db));
    m_baum->faerben(m_aktturnier);
}

void TFormHaupt::selectTournament(int t_id) {
    // Zero or negative ids select nothing.
    if (t_id > 0)
        m_baum->waehleTurnier(TurnierAnzeige(m_db, m_clock).turnierName(t_id));
}

void TFormHaupt::TreeNodeAendern(const QString& text, int t_id, int syf_id, int al_id, int kn_id, int kl_id) {
    m_baum->knotenText(text, {t_id, kl_id, kn_id, al_id, syf_id, 0});
}

void TFormHaupt::onNodeClicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    // A click on any node, at any level, makes its tournament the active one.
    const TNodeInfo i = TurnierBaumAnsicht::info(item);
    m_aktturnier = i.t_id;
    m_selected = i;
    StartShow_Turnier();
    m_baum->waehle(i);
}

void TFormHaupt::onTreeMenu(const QPoint& pos) {
    // A right click selects the node like a left click, so the menu works on what it shows.
    if (QTreeWidgetItem* item = m_baum->itemAt(pos))
        onNodeClicked(item);
    // Without a current node, the menu is prepared for no tournament (id 0).
    m_turnierMenu->zustandFuer(m_baum->currentItem() ? m_baum->aktuell().t_id : 0);
    m_turnierMenu->menu()->popup(m_baum->viewport()->mapToGlobal(pos));
}

void TFormHaupt::datenCenter(int v_id) {
    if (!m_connected)
        return;
    // Modal, also above the tournament window whose "&Datencenter" button opens it.
    Dialog dlg(m_prompt, this, QStringLiteral("DatenCenterDialog"));
    dlg.setWindowTitle(QStringLiteral("Ralivo - Daten-Center"));
    auto* center = new DatenCenterDialog(m_db, m_prompt, &dlg);
    // Embedded as a plain child widget inside the dialog frame.
    center->setWindowFlags(Qt::Widget);
    // Its buttons open windows or delete: Enter in a list must not press one of them.
    for (QPushButton* knopf : center->findChildren<QPushButton*>())
        Dialog::nebenKnopf(knopf);
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(center);
    dlg.resize(center->size());
    center->showPositioned(v_id);
    // Set while the dialog is open; the guard clears it even when exec throws.
    m_datenCenterOffen = &dlg;
    const auto zu = qScopeGuard([this] { m_datenCenterOffen = nullptr; });
    dlg.exec();
    // Clubs and addresses shown in the header may have changed.
    if (m_aktturnier > 0)
        StartShow_Turnier();
}

void TFormHaupt::spielsysteme() {
    if (!m_connected)
        return;
    SpielsystemeDialog dlg(m_db, m_prompt, this);
    dlg.exec();
}

void TFormHaupt::halleTische() {
    if (!m_connected)
        return;
    TFormHalleTisch dlg(m_db, m_prompt, m_paths.appPath, m_clock, this);
    // Opened maximised.
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    dlg.exec();
}

void TFormHaupt::vorgabeturnier() {
    if (!m_connected)
        return;
    TFormVorgabeturnier dlg(m_db, m_prompt, this);
    dlg.exec();
}

void TFormHaupt::tcpServerDialog() {
    if (!m_connected)
        return;
    TFormTCPServer dlg(
        m_db, m_prompt, *m_tcpServer, m_qzUserId, m_qzUserIp, [this] { m_tcpCheck->starten(m_qzUserId); },
        this);
    dlg.exec();
}

void TFormHaupt::lokaleIpDialog() {
    // Needs no database connection; it only works with the local IP file.
    TFormLocalIp dlg(m_prompt, m_paths.localIpFile(), this);
    dlg.exec();
}

void TFormHaupt::setDatencenter(std::function<void(int)> datencenter) {
    m_turnierMenu->setDatencenter(std::move(datencenter));
}

void TFormHaupt::baumNachAenderung() {
    const TNodeInfo auswahl = m_selected;
    TreeNeu();
    // waehle reports whether the node still exists; if it does, the selection stays as it was.
    if (auswahl.t_id > 0 && m_baum->waehle(auswahl))
        return;
    // The node is gone (deleted class or competition): its tournament stays selected.
    m_selected = TNodeInfo{};
    // qMax keeps the id at zero or above.
    m_selected.t_id = qMax(0, m_aktturnier);
    selectTournament(m_aktturnier);
}

void TFormHaupt::neuLesen() {
    // Without a database there is nothing to re-read.
    if (!m_connected)
        return;
    baumNachAenderung();
    StartShow_Turnier();
}

void TFormHaupt::turnierAktivieren(int t_id) {
    m_aktturnier = t_id;
    m_selected = TNodeInfo{};
    m_selected.t_id = t_id;
    baumNachAenderung();
    StartShow_Turnier();
}

bool TFormHaupt::tabVisible(Tab tab) const {
    // True only when the tab is visible and the pages, not the "no tournament" label, are shown.
    return m_pages->isTabVisible(tab) && m_rightStack->currentWidget() == m_pages;
}

QTreeWidget* TFormHaupt::tree() const {
    return m_baum;
}

QChart* TFormHaupt::chart() const {
    return m_kopf->chart();
}

void TFormHaupt::Turnier_TabOpen(int t_id) {
    const TabSichtbarkeit s = TurnierAnzeige(m_db, m_clock).Turnier_TabOpen(t_id);
    // The doubles and entry-fee tabs follow the participants tab; configuration is always visible.
    m_pages->setTabVisible(TabTeilnehmer, s.teilnehmer);
    m_pages->setTabVisible(TabDoppel, s.teilnehmer);
    m_pages->setTabVisible(TabStartgeld, s.teilnehmer);
    m_pages->setTabVisible(TabAuslosung, s.auslosung);
    m_pages->setTabVisible(TabKonfiguration, true);
}

void TFormHaupt::StartShow_Turnier() {
    // Painting is paused while pages switch; the guard turns it back on on every way out,
    // including the early return.
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] { setUpdatesEnabled(true); });
    // No tournament: the label is shown, the header name is cleared and the tree colouring is
    // reset.
    if (m_aktturnier < 1) {
        m_rightStack->setCurrentWidget(m_keinTurnier);
        m_kopf->setTurnierName(QString());
        m_baum->faerben(m_aktturnier);
        return;
    }
    TurnierAnzeige anzeige(m_db, m_clock);
    m_spielbetrieb->setEnabled(anzeige.spielbetriebFreigegeben(m_aktturnier));
    m_spielbetriebMenu->setEnabled(m_spielbetrieb->isEnabled());
    anzeige.setzeAktTurnier(m_qzUserId, m_aktturnier);
    anzeige.jobsAufraeumen(m_aktturnier);

    m_rightStack->setCurrentWidget(m_pages);
    // The draw tab is hidden first. Turnier_TabOpen and the cases below decide whether it comes
    // back.
    m_pages->setTabVisible(TabAuslosung, false);
    Turnier_TabOpen(m_aktturnier);

    // A selected draw opens the draw tab. A tournament without entries opens configuration.
    // Otherwise the participants or doubles tab opens.
    if (m_selected.al_id > 0) {
        m_pages->setTabVisible(TabAuslosung, true);
        m_pages->setCurrentIndex(TabAuslosung);
    } else if (anzeige.anmeldungen(m_aktturnier) == 0) {
        m_pages->setCurrentIndex(TabKonfiguration);
    } else {
        // Entries can be drawn even before criteria and halls are set up.
        if (anzeige.konkurrenzMitMehrerenMeldungen(m_aktturnier))
            m_pages->setTabVisible(TabAuslosung, true);
        if (m_pages->isTabVisible(TabTeilnehmer)) {
            // A competition of type 2 opens the doubles tab.
            const bool doppel = m_selected.kn_id > 0 && anzeige.konkurrenzTyp(m_selected.kn_id) == 2;
            m_pages->setCurrentIndex(doppel ? TabDoppel : TabTeilnehmer);
        }
    }

    m_konfig->zeigeTurnier(m_aktturnier);
    {
        const int typ = m_selected.kn_id > 0 ? anzeige.konkurrenzTyp(m_selected.kn_id) : 0;
        // Each tab gets the selected competition only when it matches its type. For example,
        // competition 7 of type 2 gives participants 0 and doubles 7.
        m_teilnehmer->zeigeTurnier(m_aktturnier, typ == 1 ? m_selected.kn_id : 0);
        m_doppel->zeigeTurnier(m_aktturnier, typ == 2 ? m_selected.kn_id : 0);
    }
    m_startgeld->zeigeTurnier(m_aktturnier);
    m_auslosung->zeigeTurnier(m_aktturnier, m_selected.al_id);
    if (m_selected.al_id > 0)
        m_auslosung->waehle(m_selected.al_id, m_selected.syf_id);
    m_konfig->setAdressen(anzeige.veranstalter(m_aktturnier), anzeige.rechnungsanschrift(m_aktturnier));
    m_kopf->setTurnierName(anzeige.turnierName(m_aktturnier));
    Kopfdaten_Turnier(m_aktturnier);
    KlasseStatus_Turnier(m_aktturnier);
}

void TFormHaupt::Kopfdaten_Turnier(int t_id) {
    m_status[0]->setText(QStringLiteral("Turnierdaten werden aktualisiert!"));
    // The guard clears the status text even when the read throws.
    const auto fertig = qScopeGuard([this] { m_status[0]->clear(); });
    m_kopf->setDatenbank(m_dbpath);
    m_kopf->zeigen(kopfdatenLesen(m_db, t_id));
}

void TFormHaupt::KlasseStatus_Turnier(int t_id) {
    m_status[0]->setText(QStringLiteral("Status Konkurrenzen/Auslosung werden aktualisiert!"));
    const auto fertig = qScopeGuard([this] { m_status[0]->clear(); });
    // The current time is passed in, so the class states are computed against it.
    m_baum->statusSetzen(klassenStatusBerechnen(m_db, t_id, m_clock.nowText()), m_aktturnier);
}

QString TFormHaupt::headerValue(const QString& caption) const {
    return m_kopf->wert(caption);
}

void TFormHaupt::closeEvent(QCloseEvent* e) {
    // Deregisters only when registered, not aborting, and the database can still be reached: a
    // server database, or a local file that still exists. It runs as a command, so a failure is
    // reported and the close goes on.
    if (m_connected && !m_appclose && (m_db.isPostgres() || QFileInfo::exists(m_dbpath)))
        befehl(m_prompt, [this] { ClientRegistry::abmelden(m_db, m_qzUserId, m_aktturnier); });
    // Whatever happened before, the server and timers stop, the size is saved and the close is
    // accepted.
    m_tcpServer->stoppen();
    m_timer2->stop();
    m_timerUser->stop();
    fensterSpeichern(this, kAnsicht);
    e->accept();
}

} // namespace ralivo
