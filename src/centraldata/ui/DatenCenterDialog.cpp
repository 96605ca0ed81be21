/*
 * Shows a region tree with a player search below it, and on the right the clubs of the chosen
 * region's subtree above the players of the chosen club. A chain drives it: a tree node sets
 * m_gids and loads the clubs, the current club row sets m_v_id and loads its players. Every signal
 * handler is wrapped by befehlVon, which shows an error and runs neuLesen afterwards. neuLesen
 * does nothing until the first non-spontaneous show has set m_gezeigt and run GebietInit. The root
 * item has no region of its own and stands for region 1's subtree.
 */
#include "centraldata/ui/DatenCenterDialog.h"

#include "centraldata/ui/GebietDialog.h"
#include "centraldata/ui/SpielerDialog.h"
#include "centraldata/ui/SpielerSucheAnsicht.h"
#include "centraldata/ui/VereinDialog.h"
#include "widgets/Ansicht.h"
#include "widgets/Befehl.h"
#include "widgets/Kuerzung.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// Item data role that holds a node's g_id.
constexpr int kGebietRolle = Qt::UserRole;

QString anzahlText(int n) {
    return QStringLiteral("Anzahl: ") + QString::number(n);
}

// A list with its title and filter above and its button row below: counter left, commands right.
QWidget* listenBereich(QWidget* kopf, QLineEdit* filter, QTableView* liste, QLabel* anzahl,
                       std::initializer_list<QPushButton*> knoepfe) {
    // Zero margins so the area sits flush inside its splitter; with no header widget a stretch
    // pushes the filter to the right.
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* oben = new QHBoxLayout;
    if (kopf)
        oben->addWidget(kopf, 1);
    else
        oben->addStretch(1);
    oben->addWidget(filter);
    layout->addLayout(oben);
    layout->addWidget(liste);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(anzahl);
    zeile->addStretch();
    for (QPushButton* k : knoepfe)
        zeile->addWidget(k);
    layout->addLayout(zeile);
    return w;
}
} // namespace

DatenCenterDialog::DatenCenterDialog(Db& db, Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_prompt(prompt), m_gebiete(db, prompt), m_vereine(db, prompt),
      m_spieler(db, prompt) {
    setWindowTitle(QStringLiteral("Ralivo - Daten-Center"));
    resize(1280, 800);

    // Every command runs through this: an error is shown and the window read again.
    auto befehlVon = [this](auto f) { return alsBefehl(m_prompt, std::move(f), [this] { neuLesen(); }); };

    m_baum = new QTreeWidget;
    m_baum->setHeaderHidden(true);
    // The menu is shown by the handler below rather than through Qt's default context menu.
    m_baum->setContextMenuPolicy(Qt::CustomContextMenu);
    kuerzungZeigen(m_baum);
    // Rebuilding the tree in baumLesen happens with signals blocked, so it does not re-enter this
    // handler.
    connect(m_baum, &QTreeWidget::currentItemChanged, this,
            befehlVon([this](QTreeWidgetItem* item) { knotenGewaehlt(item); }));
    // The node under the cursor becomes current first, then menueVorbereiten enables the actions
    // for it, so the menu acts on the node that was clicked.
    connect(m_baum, &QTreeWidget::customContextMenuRequested, this, befehlVon([this](const QPoint& pos) {
                if (QTreeWidgetItem* item = m_baum->itemAt(pos))
                    m_baum->setCurrentItem(item);
                menueVorbereiten();
                m_menue->exec(m_baum->viewport()->mapToGlobal(pos));
            }));
    m_menue = new QMenu(this);
    m_actNeu =
        m_menue->addAction(QStringLiteral("Neue Region einfügen"), this, befehlVon([this] { regionNeu(); }));
    m_actAendern = m_menue->addAction(QStringLiteral("Ändern"), this, befehlVon([this] { regionAendern(); }));
    m_actLoeschen =
        m_menue->addAction(QStringLiteral("Löschen"), this, befehlVon([this] { regionLoeschen(); }));

    // In each club row the flag is set when the club has registrations.
    m_vereinModell = new ListenModell({QStringLiteral("VNR"), QStringLiteral("Verein"),
                                       QStringLiteral("Gebiet"), QStringLiteral("Ansprechpartner Verein"),
                                       QStringLiteral("Mobil-Nr."), QStringLiteral("E-Mail"),
                                       QStringLiteral("RG vorh."), QStringLiteral("Anmeldungen")},
                                      this);
    m_vereinListe = new QTableView;
    m_vereinListe->setObjectName(QStringLiteral("vereine"));
    gitterEinrichten(m_vereinListe, m_vereinModell, QStringLiteral("DatenCenter/vereine"));
    // Fires on every change of the current club row; vereinZeigen blocks this signal and calls
    // vereinGewaehlt once itself.
    connect(m_vereinListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            befehlVon([this] { vereinGewaehlt(); }));
    connect(m_vereinListe, &QTableView::doubleClicked, this, befehlVon([this] { vereinAendern(); }));

    m_spielerModell = new ListenModell(
        {QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Geburtsdatum"),
         QStringLiteral("Geschlecht"), QStringLiteral("SpbNr."), QStringLiteral("Int. Liz. CLICK-TT"),
         QStringLiteral("Q-TTR"), QStringLiteral("Turnierlizenzen"), QStringLiteral("Anmeldungen")},
        this);
    m_spielerListe = new QTableView;
    m_spielerListe->setObjectName(QStringLiteral("spieler"));
    gitterEinrichten(m_spielerListe, m_spielerModell, QStringLiteral("DatenCenter/spieler"));
    connect(m_spielerListe, &QTableView::doubleClicked, this, befehlVon([this] { spielerAendern(); }));

    // Builds a button with an object name and connects it to a member function through befehlVon.
    auto knopf = [this, befehlVon](const QString& text, void (DatenCenterDialog::*methode)(),
                                   const char* name) {
        auto* k = new QPushButton(text);
        k->setObjectName(QLatin1String(name));
        connect(k, &QPushButton::clicked, this, befehlVon([this, methode] { (this->*methode)(); }));
        return k;
    };
    m_vNeu = knopf(QStringLiteral("&Neu"), &DatenCenterDialog::vereinNeu, "vereinNeu");
    m_vAendern = knopf(QStringLiteral("&Ändern"), &DatenCenterDialog::vereinAendern, "vereinAendern");
    m_vLoeschen = knopf(QStringLiteral("&Löschen"), &DatenCenterDialog::vereinLoeschen, "vereinLoeschen");
    m_sNeu = knopf(QStringLiteral("&Neu"), &DatenCenterDialog::spielerNeu, "spielerNeu");
    m_sAendern = knopf(QStringLiteral("&Ändern"), &DatenCenterDialog::spielerAendern, "spielerAendern");
    m_sLoeschen = knopf(QStringLiteral("&Löschen"), &DatenCenterDialog::spielerLoeschen, "spielerLoeschen");
    m_vereinAnzahl = new QLabel(anzahlText(0));
    m_spielerAnzahl = new QLabel(anzahlText(0));
    m_vereinTitel = new QLabel;
    QFont fett = m_vereinTitel->font();
    fett.setBold(true);
    m_vereinTitel->setFont(fett);

    listenTasten(m_vereinListe, m_vAendern, m_vLoeschen);
    listenTasten(m_spielerListe, m_sAendern, m_sLoeschen);
    // The region commands of the context menu, as far as the node allows them.
    auto regionBefehl = [this, befehlVon](QAction* DatenCenterDialog::*aktion) {
        // The enable state is recomputed for the current node just before the action fires,
        // because a key press does not pass through the context-menu handler.
        return befehlVon([this, aktion] {
            menueVorbereiten();
            (this->*aktion)->trigger();
        });
    };
    // The tree's keys reach the region change and delete commands.
    listenTasten(m_baum, regionBefehl(&DatenCenterDialog::m_actAendern),
                 regionBefehl(&DatenCenterDialog::m_actLoeschen));

    m_vereinFilter = filterFeld(m_vereinListe);
    m_vereinFilter->setObjectName(QStringLiteral("vereinFilter"));
    m_spielerFilter = filterFeld(m_spielerListe);
    m_spielerFilter->setObjectName(QStringLiteral("spielerFilter"));
    // A chosen hit selects its club and then the player in the lists.
    m_suche = new SpielerSucheAnsicht(m_db, m_prompt);
    connect(m_suche, &SpielerSucheAnsicht::spielerGewaehlt, this,
            befehlVon([this](int v_id, int sl_id) { zeigeSpieler(v_id, sl_id); }));

    auto* rechts = new QSplitter(Qt::Vertical);
    rechts->addWidget(listenBereich(nullptr, m_vereinFilter, m_vereinListe, m_vereinAnzahl,
                                    {m_vNeu, m_vAendern, m_vLoeschen}));
    rechts->addWidget(listenBereich(m_vereinTitel, m_spielerFilter, m_spielerListe, m_spielerAnzahl,
                                    {m_sNeu, m_sAendern, m_sLoeschen}));
    auto* links = new QSplitter(Qt::Vertical);
    links->addWidget(m_baum);
    links->addWidget(m_suche);
    links->setStretchFactor(0, 2);
    links->setStretchFactor(1, 1);
    // Room for a dozen hits from the start; the sizes are scaled to the window.
    links->setSizes({450, 350});
    m_teiler = new QSplitter(Qt::Horizontal);
    m_teiler->addWidget(links);
    m_teiler->addWidget(rechts);
    m_teiler->setStretchFactor(1, 3);
    // Initial proportions of tree side to list side.
    m_teiler->setSizes({300, 980});
    teilerMerken(m_teiler, QStringLiteral("DatenCenter/teiler"));
    teilerMerken(links, QStringLiteral("DatenCenter/links"));
    teilerMerken(rechts, QStringLiteral("DatenCenter/rechts"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_teiler);
    // The lists are still empty and m_v_id is 0, so all change, delete and player-new buttons
    // start disabled.
    knoepfeSetzen();
}

// Loading waits for the first real show; every later non-spontaneous show reads tree and clubs
// again from the start.
void DatenCenterDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // only restored from the task bar
    m_gezeigt = true;
    befehl(m_prompt, [this] { GebietInit(); });
}

// Calling show() on a hidden window delivers the show event, whose GebietInit fills the tree and
// the clubs before the lookup below; v_id 0 or below only brings the window forward.
void DatenCenterDialog::showPositioned(int v_id) {
    if (!isVisible())
        show();
    raise();
    activateWindow();
    if (v_id <= 0)
        return;
    // If the club is outside the listed subtree, making its region node current fires
    // currentItemChanged, which loads that region's clubs, and then the lookup is repeated. If
    // that node was already current, no signal fires and nothing is selected.
    int zeile = m_vereinModell->zeileVon(v_id);
    if (zeile < 0) {
        // Not in the listed subtree: list the club's own region.
        const std::optional<VereinDaten> v = m_vereine.lesen(v_id);
        if (!v)
            return;
        if (QTreeWidgetItem* k = knotenVon(v->g_id))
            m_baum->setCurrentItem(k);
        zeile = m_vereinModell->zeileVon(v_id);
    }
    if (zeile >= 0)
        vereinZeigen(zeile);
}

// Returns before the player lookup when the club could not be made current.
void DatenCenterDialog::zeigeSpieler(int v_id, int sl_id) {
    // Filters that would hide the club or the player give way.
    m_vereinFilter->clear();
    m_spielerFilter->clear();
    showPositioned(v_id);
    if (m_v_id != v_id)
        return;
    const int zeile = m_spielerModell->zeileVon(sl_id);
    if (zeile >= 0)
        zeileWaehlen(m_spielerListe, zeile);
}

// Builds the subtree recursively and returns the new node; a null parent makes it a top-level
// item.
QTreeWidgetItem* DatenCenterDialog::knotenAnlegen(QTreeWidgetItem* eltern, const GebietKnoten& k) {
    auto* item = eltern ? new QTreeWidgetItem(eltern, {k.text}) : new QTreeWidgetItem(m_baum, {k.text});
    item->setData(0, kGebietRolle, k.g_id);
    for (const GebietKnoten& kind : k.kinder)
        knotenAnlegen(item, kind);
    return item;
}

// Depth-first search from the root; the root itself never matches, and g_id 0 or below, or an
// empty tree, gives nullptr.
QTreeWidgetItem* DatenCenterDialog::knotenVon(int g_id) const {
    if (g_id <= 0 || m_baum->topLevelItemCount() == 0)
        return nullptr;
    std::vector<QTreeWidgetItem*> offen{m_baum->topLevelItem(0)};
    while (!offen.empty()) {
        QTreeWidgetItem* item = offen.back();
        offen.pop_back();
        if (item->data(0, kGebietRolle).toInt() == g_id && item != m_baum->topLevelItem(0))
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            offen.push_back(item->child(i));
    }
    return nullptr;
}

// The root and no item both map to 0, which callers read as "region 1's subtree" or "top level".
int DatenCenterDialog::knotenGebiet(const QTreeWidgetItem* item) const {
    if (!item || item == m_baum->topLevelItem(0))
        return 0;
    return item->data(0, kGebietRolle).toInt();
}

void DatenCenterDialog::GebietInit() {
    baumLesen(0);
    vereineLaden(0);
}

// Passing 0 or an unknown g_id leaves the root current.
void DatenCenterDialog::baumLesen(int g_id) {
    // Read before the old nodes go: a failed read leaves the tree as it was.
    const GebietKnoten gebiete = m_gebiete.GebietInit();
    QTreeWidgetItem* aktuell = nullptr;
    {
        // Blocked so that clear and setCurrentItem do not fire knotenGewaehlt, which would reload
        // the clubs in the middle of the rebuild.
        const QSignalBlocker sperre(m_baum);
        m_baum->clear();
        aktuell = knotenAnlegen(nullptr, gebiete);
        m_baum->expandAll();
        if (QTreeWidgetItem* k = knotenVon(g_id))
            aktuell = k;
        m_baum->setCurrentItem(aktuell);
    }
    // The root stands for the subtree of region 1.
    const int gewaehlt = knotenGebiet(aktuell);
    // m_gids is set here because the blocked signal kept knotenGewaehlt from doing it.
    m_gids = m_gebiete.gidwert(gewaehlt > 0 ? gewaehlt : 1);
}

// Club and player are saved before the reload. The player is restored only when the same club came
// back, because vereineLaden already loaded the players of whichever club became current.
void DatenCenterDialog::neuLesen() {
    if (!m_gezeigt)
        return;
    const int v_id = m_v_id;
    const int sl_id = aktuellerSpieler();
    baumLesen(knotenGebiet(m_baum->currentItem()));
    vereineLaden(v_id);
    if (m_v_id == v_id)
        spielerLaden(sl_id);
}

// Selection changes before the first show are ignored; GebietInit then does the loading.
void DatenCenterDialog::knotenGewaehlt(QTreeWidgetItem* item) {
    if (!m_gezeigt || !item)
        return;
    const int g_id = knotenGebiet(item);
    // The root stands for the subtree of region 1.
    m_gids = m_gebiete.gidwert(g_id > 0 ? g_id : 1);
    vereineLaden(0);
}

// m_vereinZeilen is kept alongside the model so vereinGewaehlt can read the long club name by row
// index.
void DatenCenterDialog::vereineLaden(int v_id) {
    m_vereinZeilen = m_vereine.SQLcode(m_gids, 1);
    std::vector<ListenModell::Zeile> zeilen;
    zeilen.reserve(m_vereinZeilen.size());
    for (const VereinZeile& v : m_vereinZeilen)
        zeilen.push_back({v.v_id,
                          {v.vnr, v.verein, v.gebiet, v.ansprechpartner, v.mobil, v.email, v.rgVorhanden,
                           QString::number(v.anmeldungen)},
                          v.anmeldungen > 0});
    m_vereinModell->setzen(std::move(zeilen));
    m_vereinAnzahl->setText(anzahlText(m_vereinModell->rowCount()));
    const int zeile = m_vereinModell->zeileVon(v_id);
    vereinZeigen(zeile >= 0 ? zeile : (m_vereinModell->rowCount() > 0 ? 0 : -1));
}

// Selection signals are blocked so vereinGewaehlt runs exactly once, directly, instead of also
// through the befehlVon wrapper and its neuLesen; the view is repainted explicitly afterwards.
void DatenCenterDialog::vereinZeigen(int zeile) {
    {
        const QSignalBlocker sperre(m_vereinListe->selectionModel());
        zeileWaehlen(m_vereinListe, zeile);
    }
    m_vereinListe->viewport()->update();
    vereinGewaehlt();
}

// The title is cleared when no club is current or the row index lies outside m_vereinZeilen. The
// players are reloaded on their first row.
void DatenCenterDialog::vereinGewaehlt() {
    const int zeile = aktuelleZeile(m_vereinListe);
    m_v_id = m_vereinModell->schluessel(zeile);
    if (m_v_id > 0 && zeile < static_cast<int>(m_vereinZeilen.size())) {
        const VereinZeile& v = m_vereinZeilen[static_cast<size_t>(zeile)];
        m_vereinTitel->setText(v.verein + QStringLiteral(" - ") + v.verein_lg);
    } else {
        m_vereinTitel->clear();
    }
    spielerLaden(0);
}

// No club gives an empty player list. knoepfeSetzen runs here because this is the last step of
// each reload chain, so it also covers the club buttons.
void DatenCenterDialog::spielerLaden(int sl_id) {
    std::vector<ListenModell::Zeile> zeilen;
    if (m_v_id > 0)
        for (const SpielerZeile& s : m_spieler.liste(m_v_id))
            zeilen.push_back({s.sl_id,
                              {s.name, s.vorname, s.gebdatum, s.geschlecht, s.spielnr, s.cl_intnr, s.qttr,
                               s.turlz, QString::number(s.anmeldungen)},
                              s.anmeldungen > 0});
    m_spielerModell->setzen(std::move(zeilen));
    m_spielerAnzahl->setText(anzahlText(m_spielerModell->rowCount()));
    const int zeile = m_spielerModell->zeileVon(sl_id);
    zeileWaehlen(m_spielerListe, zeile >= 0 ? zeile : (m_spielerModell->rowCount() > 0 ? 0 : -1));
    knoepfeSetzen();
}

void DatenCenterDialog::knoepfeSetzen() {
    const bool vereine = m_vereinModell->rowCount() > 0;
    const bool spieler = m_spielerModell->rowCount() > 0;
    m_vAendern->setEnabled(vereine);
    m_vLoeschen->setEnabled(vereine);
    m_sNeu->setEnabled(m_v_id > 0);
    m_sAendern->setEnabled(spieler);
    m_sLoeschen->setEnabled(spieler);
}

int DatenCenterDialog::aktuellerSpieler() const {
    return m_spielerModell->schluessel(aktuelleZeile(m_spielerListe));
}

// ---- Regions ----

void DatenCenterDialog::menueVorbereiten() {
    // New is always allowed, also below the root; change needs a real region, and delete also
    // needs the region to have no clubs.
    const int g_id = knotenGebiet(m_baum->currentItem());
    m_actNeu->setEnabled(true);
    m_actAendern->setEnabled(g_id > 0);
    m_actLoeschen->setEnabled(g_id > 0 && !m_gebiete.hatVereine(g_id));
}

void DatenCenterDialog::regionNeu() {
    // With no current node the root is the parent; knotenGebiet then yields 0.
    QTreeWidgetItem* eltern = m_baum->currentItem() ? m_baum->currentItem() : m_baum->topLevelItem(0);
    if (!eltern)
        return;
    // Below the root a region becomes a top-level region.
    GebietDialog fenster(m_db, m_prompt, this);
    const std::optional<int> g_id = fenster.neu(knotenGebiet(eltern));
    if (!g_id)
        return;
    const std::optional<GebietDaten> g = m_gebiete.lesen(*g_id);
    if (!g)
        return;
    // The node appears at once; the neuLesen that follows every command rebuilds the tree from the
    // database, keeping the parent current.
    knotenAnlegen(eltern, {*g_id, Gebiete::knotenText(g->gebiet, g->abkz), {}});
    eltern->setExpanded(true);
}

void DatenCenterDialog::regionAendern() {
    QTreeWidgetItem* item = m_baum->currentItem();
    const int g_id = knotenGebiet(item);
    if (g_id <= 0)
        return;
    GebietDialog fenster(m_db, m_prompt, this);
    if (!fenster.aendern(g_id))
        return;
    if (const std::optional<GebietDaten> g = m_gebiete.lesen(g_id))
        item->setText(0, Gebiete::knotenText(g->gebiet, g->abkz));
    vereineLaden(m_v_id); // the region name is a column of the club list
}

void DatenCenterDialog::regionLoeschen() {
    QTreeWidgetItem* item = m_baum->currentItem();
    const int g_id = knotenGebiet(item);
    if (g_id <= 0 || !m_gebiete.loeschen(g_id))
        return;
    // The parent becomes current before the node is deleted, so the tree never holds a deleted
    // current item. The selection change loads the parent's clubs; any region node has a parent,
    // at least the root.
    m_baum->setCurrentItem(item->parent());
    delete item;
}

// ---- Clubs ----

void DatenCenterDialog::vereinNeu() {
    if (!m_vereine.neuMoeglich())
        return;
    VereinDialog fenster(m_db, m_prompt, this);
    // The new club goes into the current region, or 0 when the root is current.
    if (const std::optional<int> v_id = fenster.neu(knotenGebiet(m_baum->currentItem())))
        vereineLaden(*v_id);
}

void DatenCenterDialog::vereinAendern() {
    if (m_v_id <= 0)
        return;
    VereinDialog fenster(m_db, m_prompt, this);
    if (const std::optional<int> v_id = fenster.aendern(m_v_id)) {
        vereineLaden(*v_id);
        m_suche->suchen(); // the club's name is a column of the hits
    }
}

void DatenCenterDialog::vereinLoeschen() {
    // The neighbour is taken before the row disappears.
    const int danach = nachbarSchluessel(m_vereinListe);
    if (m_v_id <= 0 || !m_vereine.loeschen(m_v_id))
        return;
    vereineLaden(danach);
    m_suche->suchen();
}

// ---- Players ----

void DatenCenterDialog::spielerNeu() {
    if (m_v_id <= 0 || !m_spieler.neuMoeglich())
        return;
    SpielerDialog fenster(m_db, m_prompt, this);
    if (const std::optional<int> sl_id = fenster.neu(m_v_id)) {
        spielerLaden(*sl_id);
        m_suche->suchen();
    }
}

void DatenCenterDialog::spielerAendern() {
    const int sl_id = aktuellerSpieler();
    if (sl_id <= 0)
        return;
    SpielerDialog fenster(m_db, m_prompt, this);
    // The returned key may differ from sl_id, so the list is positioned on the returned key.
    if (const std::optional<int> neu = fenster.aendern(sl_id, m_v_id)) {
        spielerLaden(*neu);
        m_suche->suchen();
    }
}

void DatenCenterDialog::spielerLoeschen() {
    const int sl_id = aktuellerSpieler();
    // The neighbour row's key is read while the deleted player is still listed.
    const int danach = nachbarSchluessel(m_spielerListe);
    if (sl_id <= 0 || !m_spieler.loeschen(sl_id))
        return;
    spielerLaden(danach);
    m_suche->suchen();
}

} // namespace ralivo
