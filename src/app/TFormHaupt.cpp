#include "app/TFormHaupt.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "app/Startup.h"
#include "tournament/TurnierAnzeige.h"
#include "tournament/TurnierKopf.h"
#include "tournament/TurnierStatus.h"
#include "app/MainMenu.h"
#include "centraldata/ui/TFormDatenCenter.h"
#include "db/Upgrade.h"
#include "tournament/ui/KonfigurationTab.h"
#include "tournament/ui/TurnierKontextMenu.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace ralivo {

namespace {
constexpr int kInfoRole = Qt::UserRole + 1;

QVariant packInfo(const TNodeInfo& i) { return QVariantList{i.t_id, i.kl_id, i.kn_id, i.al_id, i.syf_id, i.klstat}; }

TNodeInfo unpackInfo(const QVariant& v) {
    const QVariantList l = v.toList();
    if (l.size() != 6)
        return {};
    return {l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt(), l[4].toInt(), l[5].toInt()};
}

// Small coloured marks standing for the node kinds.
QIcon nodeIcon(int image) {
    static const QColor colours[] = {QColor(0x1f, 0x4e, 0x9c), QColor(0x6a, 0x6a, 0x6a), QColor(0x2e, 0x8b, 0x57),
                                     QColor(0xb8, 0x86, 0x0b), QColor(0x8b, 0x45, 0x13), QColor(0x70, 0x3f, 0x9a)};
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[qBound(0, image, 5)]);
    p.setPen(Qt::NoPen);
    if (image == TreeNode::Einzel || image == TreeNode::Doppel)
        p.drawEllipse(1, 1, 12, 12);
    else
        p.drawRoundedRect(1, 1, 12, 12, 3, 3);
    return QIcon(pm);
}

const char* const kWochentage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
} // namespace

TFormHaupt::TFormHaupt(const AppPaths& paths, Settings& settings, Prompt& prompt, const Clock& clock,
                       const std::function<void(int)>& progress, QWidget* parent)
    : QMainWindow(parent), m_paths(paths), m_settings(settings), m_prompt(prompt), m_clock(clock) {
    auto step = [&progress](int p) {
        if (progress)
            progress(p);
    };
    setWindowTitle(QStringLiteral("Tischtennis Ralivo 5.0"));
    step(10);
    buildMenu();
    step(30);
    buildCentral();
    step(70);
    buildStatusBar();
    step(80);

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TFormHaupt::onTimer1);
    m_timer1->start();
    onTimer1();

    m_timer2 = new QTimer(this);
    m_timer2->setInterval(300000);
    connect(m_timer2, &QTimer::timeout, this, &TFormHaupt::onTimer2);

    m_timerUser = new QTimer(this);
    m_timerUser->setInterval(5000);
    connect(m_timerUser, &QTimer::timeout, this, &TFormHaupt::onTimerUser);

    m_timerMainForm = new QTimer(this);
    m_timerMainForm->setInterval(1000);
    m_timerMainForm->setSingleShot(true);
    connect(m_timerMainForm, &QTimer::timeout, this, [this] {
        showMaximized();
        m_tree->viewport()->update();
    });
    step(100);
}

TFormHaupt::~TFormHaupt() = default;

void TFormHaupt::buildMenu() {
    MainMenu::Hooks hooks;
    hooks.datenCenter = [this] { datenCenter(0); };
    MainMenu::build(menuBar(), this, hooks, m_spielbetriebMenu, m_spielbetrieb);
}

void TFormHaupt::buildCentral() {
    auto* splitter = new QSplitter(this);

    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumWidth(120);
    m_tree->resize(190, m_tree->height());
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onNodeClicked(item); });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &TFormHaupt::onTreeMenu);
    TurnierKontextMenu::Hooks menuHooks;
    menuHooks.turnierNeu = [this](int t_id) { turnierAktivieren(t_id); };
    menuHooks.turnierGeaendert = [this](int) {
        baumNachAenderung();
        StartShow_Turnier();
    };
    menuHooks.turnierGeloescht = [this](int t_id) {
        if (m_aktturnier == t_id) {
            m_aktturnier = 0;
            m_selected = TNodeInfo{};
        }
        baumNachAenderung();
        StartShow_Turnier();
    };
    menuHooks.status = [this](const QString& text) {
        m_status[0]->setText(text);
        m_status[0]->repaint();
    };
    menuHooks.userId = [this] { return m_qzUserId; };
    m_turnierMenu = new TurnierKontextMenu(m_db, m_prompt, menuHooks, this);
    m_turnierMenu->setDatencenter([this](int v_id) { datenCenter(v_id); });
    splitter->addWidget(m_tree);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);

    // Header: name, counts, active workstations, database folder, match chart.
    auto* header = new QWidget;
    header->setToolTip(QStringLiteral("DoppelKlick für Meldestatsitik"));
    auto* hl = new QHBoxLayout(header);
    auto* counts = new QGridLayout;
    m_turnierName = new QLabel;
    QFont big = m_turnierName->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_turnierName->setFont(big);
    counts->addWidget(m_turnierName, 0, 0, 1, 2);
    const QString captions[] = {QStringLiteral("Teilnehmer:"), QStringLiteral("Starts:"), QStringLiteral("Vereine:")};
    QLabel** values[] = {&m_teilnehmer, &m_starts, &m_vereine};
    for (int i = 0; i < 3; ++i) {
        counts->addWidget(new QLabel(captions[i]), i + 1, 0);
        *values[i] = new QLabel(QStringLiteral("0"));
        (*values[i])->setObjectName(captions[i]);
        counts->addWidget(*values[i], i + 1, 1);
    }
    counts->addWidget(new QLabel(QStringLiteral("DB-Verzeichnis:")), 4, 0);
    m_dbVerzeichnis = new QLabel;
    counts->addWidget(m_dbVerzeichnis, 4, 1);
    hl->addLayout(counts, 2);

    auto* users = new QVBoxLayout;
    users->addWidget(new QLabel(QStringLiteral("Aktive Anwender:")));
    m_aktiveAnwender = new QListWidget;
    m_aktiveAnwender->setMaximumHeight(90);
    users->addWidget(m_aktiveAnwender);
    hl->addLayout(users, 1);

    m_chart = new QChart;
    m_chart->setTitle(QString());
    m_chart->legend()->setAlignment(Qt::AlignRight);
    auto* series = new QHorizontalBarSeries;
    for (int i = 0; i < 4; ++i) {
        m_sets[i] = new QBarSet(Kopfdaten::serienName(i) + QStringLiteral("[0]"));
        *m_sets[i] << 0;
        series->append(m_sets[i]);
    }
    m_chart->addSeries(series);
    auto* axisY = new QBarCategoryAxis;
    axisY->append(QStringLiteral("Anzahl Spiele"));
    m_chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    auto* axisX = new QValueAxis;
    axisX->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    m_chartView = new QChartView(m_chart);
    m_chartView->setMinimumHeight(150);
    hl->addWidget(m_chartView, 3);
    rightLayout->addWidget(header);

    m_wartenPanel = new QWidget;
    auto* wl = new QVBoxLayout(m_wartenPanel);
    wl->addWidget(new QLabel(QStringLiteral("Bitte Warten!")));
    wl->addWidget(
        new QLabel(QStringLiteral("Prüfung auf weitere Anwender die über das Netzwerk erreicht werden können läuft!")));
    m_wartenPanel->hide();
    rightLayout->addWidget(m_wartenPanel);

    m_rightStack = new QStackedWidget;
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
    for (const char* name : {"Teilnehmer", "Doppel/Mixed", "Startgeld", "Auslosung"})
        m_pages->addTab(new QWidget, QString::fromUtf8(name));
    m_rightStack->addWidget(m_pages);
    rightLayout->addWidget(m_rightStack, 1);

    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({190, 900});
    setCentralWidget(splitter);
    resize(1200, 800);
}

void TFormHaupt::buildStatusBar() {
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

void TFormHaupt::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (m_status[0])
        m_status[0]->setFixedWidth(qMax(100, width() - 470));
}

void TFormHaupt::onTimer1() {
    const QDateTime now = QDateTime::currentDateTime();
    const QString tag = QString::fromUtf8(kWochentage[now.date().dayOfWeek() - 1]).left(2);
    m_status[2]->setText(tag + QStringLiteral(". ") + now.toString(QStringLiteral("dd.MM.yyyy")));
    m_status[3]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void TFormHaupt::onTimer2() {
    if (m_aktturnier > 0 && m_connected) {
        Kopfdaten_Turnier(m_aktturnier);
        KlasseStatus_Turnier(m_aktturnier);
    }
}

void TFormHaupt::onTimerUser() {
    if (!m_connected)
        return;
    const UserPoll p = ClientRegistry::UserCheck(m_db, m_qzUserId);
    m_userAktivList = p.aktiv;
    m_aktiveAnwender->clear();
    m_aktiveAnwender->addItems(p.zeilen);
    if (!p.selbstAktiv) {
        m_timerUser->stop();
        m_prompt.info(QStringLiteral("Programm wird beendet, da kein aktiver Nutzer mehr vorhanden."));
        close();
    }
}

void TFormHaupt::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_tcpcheck) {
        // Once the window is on screen: locate the database, upgrade, register.
        QTimer::singleShot(0, this, [this] {
            if (!m_tcpcheck)
                return;
            startconnect();
            if (!m_appclose)
                m_timerMainForm->start();
        });
    }
}

void TFormHaupt::abort() {
    m_appclose = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFormHaupt::startconnect() {
    if (!m_tcpcheck)
        return;
    m_tcpcheck = false;
    Startup startup(m_paths, m_settings, m_prompt);
    startup.ensureUserFolder();
    if (startup.DBConnect(m_db) != Startup::Outcome::Connected) {
        abort();
        return;
    }
    m_dbpath = startup.dbpath();
    m_dbVerzeichnis->setText(m_dbpath);
    m_dbVerzeichnis->setToolTip(m_dbpath);
    m_userAktivList.clear();
    // Draw options offered for a new draw until the first draw is saved.
    optionen_akt = 17, kohoehe = 32, kobr = 3, kosicht = 0, tiopt = 0, sropt = 1, sglopt = 9, sglep = 3, sgldp = 3,
    srzopt = 1, srzdr = 2, gse = 3;
    sim_panel = 1, job_panel = 0, erg_panel = 1, job_tcp = 0, speak_panel = 1, info_panel = 1, ergboard_panel = 1;
    NeuTurnierDB();
}

void TFormHaupt::NeuTurnierDB() {
    Tabellen_Aenderung(m_db);
    const auto reg =
        ClientRegistry::UserDB(m_db, m_prompt, ClientRegistry::eigeneAdresse(m_paths.localIpFile()));
    if (!reg) {
        abort();
        return;
    }
    m_connected = true;
    m_qzUserId = reg->user_id;
    m_qzUserIp = reg->ip;
    m_aktturnier = reg->aktturnier;
    onTimerUser();
    m_sortstarterliste = 5;

    TurnierAnzeige anzeige(m_db, m_clock);
    if (m_aktturnier > 0 && anzeige.turnierName(m_aktturnier).isNull())
        m_aktturnier = 0; // the tournament was deleted meanwhile
    TreeNeu();
    m_selected = TNodeInfo{};
    selectTournament(m_aktturnier);
    StartShow_Turnier();
    m_timer2->start();
    m_timerUser->start();
}

QTreeWidgetItem* TFormHaupt::addNode(QTreeWidgetItem* parent, const TreeNode& node) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, node.text);
    item->setIcon(0, nodeIcon(node.image));
    item->setData(0, kInfoRole, packInfo(node.info));
    item->setData(0, Qt::UserRole, node.image);
    for (const TreeNode& c : node.children)
        addNode(item, c);
    return item;
}

void TFormHaupt::TreeNeu() {
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    addNode(nullptr, turnierBaumLesen(m_db));
    m_tree->expandAll();
    m_tree->setUpdatesEnabled(true);
    faerbeBaum();
}

void TFormHaupt::selectTournament(int t_id) {
    if (t_id <= 0)
        return;
    const QString name = TurnierAnzeige(m_db, m_clock).turnierName(t_id);
    // With duplicate names the last such node stays selected.
    QTreeWidgetItem* hit = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->text(0) == name && unpackInfo((*it)->data(0, kInfoRole)).kl_id == 0)
            hit = *it;
    if (hit)
        m_tree->setCurrentItem(hit);
}

void TFormHaupt::TreeNodeAendern(const QString& text, int t_id, int syf_id, int al_id, int kn_id, int kl_id) {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const TNodeInfo i = unpackInfo((*it)->data(0, kInfoRole));
        if (i.t_id == t_id && i.syf_id == syf_id && i.al_id == al_id && i.kn_id == kn_id && i.kl_id == kl_id)
            (*it)->setText(0, text);
    }
}

void TFormHaupt::faerbeBaum() {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const TNodeInfo i = unpackInfo((*it)->data(0, kInfoRole));
        const NodeColour c = nodeColour(i, m_aktturnier);
        QFont f = m_tree->font();
        f.setBold(c != NodeColour::Normal);
        (*it)->setFont(0, f);
        QColor colour = palette().color(QPalette::Text);
        switch (c) {
        case NodeColour::Blue:
            colour = Qt::blue;
            break;
        case NodeColour::Red:
            colour = Qt::red;
            break;
        case NodeColour::Green:
            colour = QColor(0, 128, 0);
            break;
        case NodeColour::Black:
            colour = Qt::black;
            break;
        case NodeColour::Normal:
            break;
        }
        (*it)->setForeground(0, colour);
    }
}

void TFormHaupt::onNodeClicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    const TNodeInfo i = unpackInfo(item->data(0, kInfoRole));
    m_aktturnier = i.t_id;
    m_selected = i;
    StartShow_Turnier();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        TNodeInfo j = unpackInfo((*it)->data(0, kInfoRole));
        j.klstat = i.klstat;
        if (j == i) {
            m_tree->setCurrentItem(*it);
            break;
        }
    }
}

void TFormHaupt::onTreeMenu(const QPoint& pos) {
    // A right click selects the node like a left click, so the menu works on what it shows.
    if (QTreeWidgetItem* item = m_tree->itemAt(pos))
        onNodeClicked(item);
    const QTreeWidgetItem* current = m_tree->currentItem();
    m_turnierMenu->zustandFuer(current ? unpackInfo(current->data(0, kInfoRole)).t_id : 0);
    m_turnierMenu->menu()->popup(m_tree->viewport()->mapToGlobal(pos));
}

void TFormHaupt::datenCenter(int v_id) {
    if (!m_connected)
        return;
    // Modal, also above the tournament window whose "&Datencenter" button opens it.
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Ralivo - Daten-Center"));
    auto* center = new TFormDatenCenter(m_db, m_prompt, &dlg);
    center->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(center);
    dlg.resize(center->size());
    center->showPositioned(v_id);
    m_datenCenterOffen = &dlg;
    dlg.exec();
    m_datenCenterOffen = nullptr;
    // Clubs and addresses shown in the header may have changed.
    if (m_aktturnier > 0)
        StartShow_Turnier();
}

void TFormHaupt::setDatencenter(std::function<void(int)> datencenter) {
    m_turnierMenu->setDatencenter(std::move(datencenter));
}

void TFormHaupt::baumNachAenderung() {
    const TNodeInfo auswahl = m_selected;
    TreeNeu();
    QTreeWidgetItem* hit = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it && !hit; ++it) {
        TNodeInfo j = unpackInfo((*it)->data(0, kInfoRole));
        j.klstat = auswahl.klstat;
        if (auswahl.t_id > 0 && j == auswahl)
            hit = *it;
    }
    if (hit) {
        m_tree->setCurrentItem(hit);
        return;
    }
    // The node is gone (deleted class or competition): its tournament stays selected.
    m_selected = TNodeInfo{};
    m_selected.t_id = qMax(0, m_aktturnier);
    selectTournament(m_aktturnier);
}

void TFormHaupt::turnierAktivieren(int t_id) {
    m_aktturnier = t_id;
    m_selected = TNodeInfo{};
    m_selected.t_id = t_id;
    baumNachAenderung();
    StartShow_Turnier();
}

bool TFormHaupt::tabVisible(Tab tab) const { return m_pages->isTabVisible(tab) && m_rightStack->currentWidget() == m_pages; }

void TFormHaupt::Turnier_TabOpen(int t_id) {
    const TabSichtbarkeit s = TurnierAnzeige(m_db, m_clock).Turnier_TabOpen(t_id);
    m_pages->setTabVisible(TabTeilnehmer, s.teilnehmer);
    m_pages->setTabVisible(TabDoppel, s.teilnehmer);
    m_pages->setTabVisible(TabStartgeld, s.teilnehmer);
    m_pages->setTabVisible(TabAuslosung, s.auslosung);
    m_pages->setTabVisible(TabKonfiguration, true);
}

void TFormHaupt::StartShow_Turnier() {
    setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] { setUpdatesEnabled(true); });
    if (m_aktturnier < 1) {
        m_rightStack->setCurrentWidget(m_keinTurnier);
        m_turnierName->clear();
        faerbeBaum();
        return;
    }
    TurnierAnzeige anzeige(m_db, m_clock);
    m_spielbetrieb->setEnabled(anzeige.spielbetriebFreigegeben(m_aktturnier));
    m_spielbetriebMenu->setEnabled(m_spielbetrieb->isEnabled());
    anzeige.setzeAktTurnier(m_qzUserId, m_aktturnier);
    anzeige.jobsAufraeumen(m_aktturnier);

    m_rightStack->setCurrentWidget(m_pages);
    m_pages->setTabVisible(TabAuslosung, false);
    Turnier_TabOpen(m_aktturnier);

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
            const bool doppel = m_selected.kn_id > 0 && anzeige.konkurrenzTyp(m_selected.kn_id) == 2;
            m_pages->setCurrentIndex(doppel ? TabDoppel : TabTeilnehmer);
        }
    }

    m_konfig->zeigeTurnier(m_aktturnier);
    m_konfig->setAdressen(anzeige.veranstalter(m_aktturnier), anzeige.rechnungsanschrift(m_aktturnier));
    m_turnierName->setText(anzeige.turnierName(m_aktturnier));
    Kopfdaten_Turnier(m_aktturnier);
    KlasseStatus_Turnier(m_aktturnier);
}

void TFormHaupt::Kopfdaten_Turnier(int t_id) {
    m_status[0]->setText(QStringLiteral("Turnierdaten werden aktualisiert!"));
    m_dbVerzeichnis->setText(m_dbpath);
    m_dbVerzeichnis->setToolTip(m_dbpath);
    const Kopfdaten k = ralivo::Kopfdaten_Turnier(m_db, t_id);
    m_teilnehmer->setText(QString::number(k.teilnehmer));
    m_starts->setText(QString::number(k.starts));
    m_vereine->setText(QString::number(k.vereine));
    int maxCount = 1;
    for (int i = 0; i < 4; ++i) {
        m_sets[i]->setLabel(k.serienTitel(i));
        m_sets[i]->replace(0, k.serienAnzahl(i));
        maxCount = qMax(maxCount, k.serienAnzahl(i));
    }
    if (auto* axis = qobject_cast<QValueAxis*>(m_chart->axes(Qt::Horizontal).value(0))) {
        // Whole-number ticks only: counts have no fractions.
        axis->setRange(0, maxCount);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(qMax(1, (maxCount + 4) / 5));
    }
    m_status[0]->clear();
}

void TFormHaupt::KlasseStatus_Turnier(int t_id) {
    m_status[0]->setText(QStringLiteral("Status Konkurrenzen/Auslosung werden aktualisiert!"));
    const StatusErgebnis s = ralivo::KlasseStatus_Turnier(m_db, t_id, m_clock.nowText());
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        TNodeInfo i = unpackInfo((*it)->data(0, kInfoRole));
        if (i.syf_id > 0 && s.feldstatus.contains(i.syf_id))
            i.klstat = s.feldstatus.value(i.syf_id);
        else if (i.kn_id > 0 && i.al_id == 0 && s.klstat.contains(i.kn_id))
            i.klstat = s.klstat.value(i.kn_id);
        else
            continue;
        (*it)->setData(0, kInfoRole, packInfo(i));
    }
    faerbeBaum();
    m_status[0]->clear();
}

QString TFormHaupt::headerValue(const QString& caption) const {
    if (caption == QLatin1String("Teilnehmer:"))
        return m_teilnehmer->text();
    if (caption == QLatin1String("Starts:"))
        return m_starts->text();
    if (caption == QLatin1String("Vereine:"))
        return m_vereine->text();
    if (caption == QLatin1String("DB-Verzeichnis:"))
        return m_dbVerzeichnis->text();
    return {};
}

void TFormHaupt::closeEvent(QCloseEvent* e) {
    if (m_connected && !m_appclose && (m_db.isPostgres() || QFileInfo::exists(m_dbpath))) {
        try {
            ClientRegistry::abmelden(m_db, m_qzUserId, m_aktturnier);
        } catch (const DbError& err) {
            m_prompt.error(err.message());
        }
    }
    m_timer2->stop();
    m_timerUser->stop();
    e->accept();
}

} // namespace ralivo
