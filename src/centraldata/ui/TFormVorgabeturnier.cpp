/*
 * Configures handicap tournaments in a list of tournaments, a list of levels for the current
 * tournament, and a square grid of head-start points between those levels. Reloading cascades:
 * lesen fills the tournament list and calls klassenLesen, klassenLesen fills the levels and calls
 * rasterLesen, and rasterLesen fills the grid and then calls knoepfeSetzen. A change of the
 * current tournament restarts the cascade at klassenLesen. A change of the current level only
 * updates the buttons. Grid values change only through the context menu, which ends in
 * vorgabeSetzen. All reads and writes go through m_vt.
 */
#include "centraldata/ui/TFormVorgabeturnier.h"

#include "centraldata/ui/VorgabeKlasseDialog.h"
#include "centraldata/ui/VorgabeturnierDialog.h"
#include "core/Prompt.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// Produces the count label for both lists, e.g. 3 gives "Anzahl: 3".
QString anzahl(int n) {
    return QStringLiteral("Anzahl: ") + QString::number(n);
}

QPushButton* knopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    Dialog::nebenKnopf(k);
    return k;
}

QLabel* label(const QString& name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    return l;
}

// The key passed to gitterEinrichten gets the prefix "Vorgabeturnier/", e.g.
// "Vorgabeturnier/klassen", so the two lists get separate keys.
QTableView* liste(const QString& name, ListenModell* modell) {
    auto* t = new QTableView;
    t->setObjectName(name);
    gitterEinrichten(t, modell, QStringLiteral("Vorgabeturnier/") + name);
    return t;
}

} // namespace

// The replacement is wrapped in a model reset, so attached views drop every index into the old
// grid.
void VorgabeRasterModell::setzen(VorgabeRaster raster) {
    beginResetModel();
    m_raster = std::move(raster);
    endResetModel();
}

// Rows and columns both count the levels, so the grid is square: n levels give n×n cells. A valid
// parent has no children, which keeps the table flat.
int VorgabeRasterModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_raster.klassen.size());
}

int VorgabeRasterModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_raster.klassen.size());
}

QVariant VorgabeRasterModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // This relies on werte holding a row of klassen.size() entries for each level, indexed
    // [row][column]. An unset value shows as an empty cell, not as 0.
    const std::optional<int>& w = m_raster.werte[size_t(index.row())][size_t(index.column())];
    return w ? QVariant(QString::number(*w)) : QVariant(QString());
}

// Both orientations show the same level name, which is why the orientation parameter goes unused.
QVariant VorgabeRasterModell::headerData(int section, Qt::Orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0 || size_t(section) >= m_raster.klassen.size())
        return {};
    return m_raster.klassen[size_t(section)].klasse;
}

TFormVorgabeturnier::TFormVorgabeturnier(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_vt(db, prompt) {
    setWindowTitle(QStringLiteral("Vorgabeturnier - Konfiguration"));
    resize(1000, 700);
    m_turnierModell =
        new ListenModell({QStringLiteral("Vorgabeturnier"), QStringLiteral("Klassenwert für Doppel")}, this);
    m_klassenModell = new ListenModell({QStringLiteral("Klasse")}, this);
    m_turnierListe = liste(QStringLiteral("turniere"), m_turnierModell);
    m_klassenListe = liste(QStringLiteral("klassen"), m_klassenModell);
    m_rasterModell = new VorgabeRasterModell(this);
    m_raster = new QTableView;
    m_raster->setObjectName(QStringLiteral("raster"));
    m_raster->setModel(m_rasterModell);
    // Only one cell can be selected and cells cannot be edited in place, because the context menu
    // acts on a single cell and is the only way to change a value.
    m_raster->setSelectionMode(QAbstractItemView::SingleSelection);
    m_raster->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_raster->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_raster->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu runs through alsBefehl with rasterLesen as the callback.
    connect(m_raster, &QTableView::customContextMenuRequested, this,
            alsBefehl(
                m_prompt, [this](const QPoint& pos) { kontextMenue(pos); }, [this] { rasterLesen(); }));

    m_turnierAnzahl = label(QStringLiteral("turnierAnzahl"));
    m_klassenTitel = label(QStringLiteral("klassenTitel"));
    m_klassenAnzahl = label(QStringLiteral("klassenAnzahl"));
    m_neu = knopf(QStringLiteral("&Neu "), QStringLiteral("neu"));
    m_aendern = knopf(QStringLiteral("&Ändern"), QStringLiteral("aendern"));
    m_loeschen = knopf(QStringLiteral("&Löschen"), QStringLiteral("loeschen"));
    // The level buttons use other mnemonic letters (u, n, ö) than the tournament buttons (N, Ä,
    // L), so every shortcut in the window stays distinct.
    m_klasseNeu = knopf(QStringLiteral("Ne&u "), QStringLiteral("klasseNeu"));
    m_klasseAendern = knopf(QStringLiteral("Ä&ndern"), QStringLiteral("klasseAendern"));
    m_klasseLoeschen = knopf(QStringLiteral("L&öschen"), QStringLiteral("klasseLoeschen"));
    m_hoeher = knopf(QStringLiteral("&Höher stufen"), QStringLiteral("hoeher"));
    m_tiefer = knopf(QStringLiteral("&Tiefer stufen"), QStringLiteral("tiefer"));
    // Their transfer between databases comes later.
    m_export = knopf(QStringLiteral("&Export Vorgabeturnier"), QStringLiteral("export"));
    m_import = knopf(QStringLiteral("&Import Vorgabeturnier"), QStringLiteral("import"));
    m_export->setEnabled(false);
    m_import->setEnabled(false);
    auto* schliessen = knopf(QStringLiteral("&Schließen"), QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    const std::pair<QPushButton*, std::function<void()>> befehle[] = {
        {m_neu, [this] { neu(); }},
        {m_aendern, [this] { aendern(); }},
        {m_loeschen, [this] { loeschen(); }},
        {m_klasseNeu, [this] { klasseNeu(); }},
        {m_klasseAendern, [this] { klasseAendern(); }},
        {m_klasseLoeschen, [this] { klasseLoeschen(); }},
        {m_hoeher, [this] { verschieben(true); }},
        {m_tiefer, [this] { verschieben(false); }},
    };
    // After each command, the callback reloads and keeps the current tournament and level.
    for (const auto& [k, f] : befehle)
        connect(k, &QPushButton::clicked, this,
                alsBefehl(m_prompt, f, [this] { lesen(aktuellesTurnier(), aktuelleKlasse()); }));
    listenTasten(m_turnierListe, m_aendern, m_loeschen);
    listenTasten(m_klassenListe, m_klasseAendern, m_klasseLoeschen);
    connect(m_turnierListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { klassenLesen(0); }));
    connect(m_klassenListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { knoepfeSetzen(); }));

    auto* turniere = new QGroupBox(QStringLiteral("Vorgabeturniere"));
    auto* tv = new QVBoxLayout(turniere);
    tv->addWidget(m_turnierListe, 1);
    auto* tu = new QHBoxLayout;
    tu->addWidget(m_turnierAnzahl);
    tu->addStretch();
    for (QPushButton* k : {m_neu, m_aendern, m_loeschen})
        tu->addWidget(k);
    tv->addLayout(tu);

    auto* klassen = new QGroupBox(QStringLiteral("Vorgabeturnier Spielklassen"));
    auto* kv = new QVBoxLayout(klassen);
    kv->addWidget(m_klassenTitel);
    kv->addWidget(m_klassenListe, 1);
    auto* ku = new QHBoxLayout;
    ku->addWidget(m_klassenAnzahl);
    ku->addStretch();
    for (QPushButton* k : {m_klasseNeu, m_klasseAendern, m_klasseLoeschen, m_hoeher, m_tiefer})
        ku->addWidget(k);
    kv->addLayout(ku);

    auto* raster = new QGroupBox(QStringLiteral("Punkteraster"));
    auto* rv = new QVBoxLayout(raster);
    rv->addWidget(m_raster);

    auto* oben = new QHBoxLayout;
    // The tournament and level boxes share the top row 2:3, and the top row and the grid share the
    // height 2:3.
    oben->addWidget(turniere, 2);
    oben->addWidget(klassen, 3);
    auto* unten = new QHBoxLayout;
    unten->addWidget(m_export);
    unten->addWidget(m_import);
    unten->addStretch();
    unten->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 2);
    layout->addWidget(raster, 3);
    layout->addLayout(unten);
    lesen(0);
}

void TFormVorgabeturnier::lesen(int vg_id, int vg_klid) {
    std::vector<ListenModell::Zeile> zeilen;
    for (const VorgabeturnierZeile& v : m_vt.liste())
        zeilen.push_back({v.vg_id, {v.vg_bez, v.doppelText()}, false});
    {
        // Without the blocker, the selection change would run klassenLesen(0) and lose the level
        // vg_klid requested below.
        const QSignalBlocker still(m_turnierListe->selectionModel());
        m_turnierModell->setzen(std::move(zeilen));
        const int zeile = m_turnierModell->zeileVon(vg_id);
        zeileWaehlen(m_turnierListe, zeile >= 0 ? zeile : (m_turnierModell->rowCount() > 0 ? 0 : -1));
    }
    m_turnierAnzahl->setText(anzahl(m_turnierModell->rowCount()));
    klassenLesen(vg_klid);
}

void TFormVorgabeturnier::klassenLesen(int vg_klid) {
    // The tournament is read again from m_vt. If there is no current tournament or it can no
    // longer be read, the level list and the title name stay empty.
    const std::optional<VorgabeturnierZeile> v =
        aktuellesTurnier() ? m_vt.lesen(aktuellesTurnier()) : std::nullopt;
    std::vector<ListenModell::Zeile> zeilen;
    if (v)
        for (const VorgabeKlasse& k : m_vt.klassen(v->vg_id))
            zeilen.push_back({k.vg_klid, {k.klasse}, false});
    {
        const QSignalBlocker still(m_klassenListe->selectionModel());
        m_klassenModell->setzen(std::move(zeilen));
        const int zeile = m_klassenModell->zeileVon(vg_klid);
        zeileWaehlen(m_klassenListe, zeile >= 0 ? zeile : (m_klassenModell->rowCount() > 0 ? 0 : -1));
    }
    m_klassenTitel->setText(QStringLiteral("Spielkassen Vorgabeturnier: ") + (v ? v->vg_bez : QString()));
    m_klassenAnzahl->setText(anzahl(m_klassenModell->rowCount()));
    rasterLesen();
}

void TFormVorgabeturnier::rasterLesen() {
    // The current cell is restored only if it still fits the new grid. For example, cell (3,2)
    // survives a 4×4 grid but is dropped when the grid shrinks to 3×3.
    const QModelIndex vorher = m_raster->currentIndex();
    const int vg_id = aktuellesTurnier();
    m_rasterModell->setzen(vg_id ? m_vt.raster(vg_id) : VorgabeRaster{});
    if (vorher.isValid() && vorher.row() < m_rasterModell->rowCount() &&
        vorher.column() < m_rasterModell->columnCount())
        m_raster->setCurrentIndex(m_rasterModell->index(vorher.row(), vorher.column()));
    knoepfeSetzen();
}

void TFormVorgabeturnier::knoepfeSetzen() {
    const int vg_id = aktuellesTurnier();
    const int vg_klid = aktuelleKlasse();
    m_aendern->setEnabled(vg_id != 0);
    // Deleting, deleting a level and moving a level up or down are each enabled only when m_vt
    // allows that action for the current id. An id of 0 means there is no current row.
    m_loeschen->setEnabled(vg_id != 0 && m_vt.loeschbar(vg_id));
    m_klasseNeu->setEnabled(vg_id != 0);
    m_klasseAendern->setEnabled(vg_klid != 0);
    m_klasseLoeschen->setEnabled(vg_klid != 0 && m_vt.klasseLoeschbar(vg_klid));
    m_hoeher->setEnabled(vg_klid != 0 && m_vt.verschiebbar(vg_klid, true));
    m_tiefer->setEnabled(vg_klid != 0 && m_vt.verschiebbar(vg_klid, false));
}

int TFormVorgabeturnier::aktuellesTurnier() const {
    const int z = aktuelleZeile(m_turnierListe);
    return z >= 0 ? m_turnierModell->schluessel(z) : 0;
}

int TFormVorgabeturnier::aktuelleKlasse() const {
    const int z = aktuelleZeile(m_klassenListe);
    return z >= 0 ? m_klassenModell->schluessel(z) : 0;
}

void TFormVorgabeturnier::neu() {
    VorgabeturnierDialog d(m_db, m_prompt, this);
    if (const std::optional<int> vg_id = d.neu())
        lesen(*vg_id);
}

void TFormVorgabeturnier::aendern() {
    // With no current tournament or one that can no longer be read, nothing happens. After a save,
    // the current level is kept.
    const std::optional<VorgabeturnierZeile> v = m_vt.lesen(aktuellesTurnier());
    if (!v)
        return;
    VorgabeturnierDialog d(m_db, m_prompt, this);
    if (d.aendern(*v))
        lesen(v->vg_id, aktuelleKlasse());
}

void TFormVorgabeturnier::loeschen() {
    const int vg_id = aktuellesTurnier();
    // The neighbour is read before the delete, while its row still exists.
    const int nachbar = nachbarSchluessel(m_turnierListe);
    if (vg_id && m_vt.loeschen(vg_id))
        lesen(nachbar);
}

void TFormVorgabeturnier::klasseNeu() {
    const int vg_id = aktuellesTurnier();
    if (!vg_id)
        return;
    VorgabeKlasseDialog d(m_db, m_prompt, this);
    // Cancelling yields nothing. A new level is selected within its tournament.
    if (const std::optional<int> vg_klid = d.neu(vg_id))
        lesen(vg_id, *vg_klid);
}

void TFormVorgabeturnier::klasseAendern() {
    const std::optional<VorgabeKlasse> k = m_vt.klasseLesen(aktuelleKlasse());
    if (!k)
        return;
    VorgabeKlasseDialog d(m_db, m_prompt, this);
    // The reload uses the tournament stored in the level itself.
    if (d.aendern(*k))
        lesen(k->vg_id, k->vg_klid);
}

void TFormVorgabeturnier::klasseLoeschen() {
    const int vg_klid = aktuelleKlasse();
    const int nachbar = nachbarSchluessel(m_klassenListe);
    if (vg_klid && m_vt.klasseLoeschen(vg_klid))
        lesen(aktuellesTurnier(), nachbar);
}

void TFormVorgabeturnier::verschieben(bool hoeher) {
    const int vg_klid = aktuelleKlasse();
    // The moved level stays current, so the selection follows it to its new place.
    if (vg_klid && m_vt.klasseVerschieben(vg_klid, hoeher))
        lesen(aktuellesTurnier(), vg_klid);
}

void TFormVorgabeturnier::vorgabeSetzen(int zeile, int spalte, int punkte) {
    const VorgabeRaster& r = m_rasterModell->raster();
    // The cell indexes are checked against the level count, and the row and column are mapped to
    // the ids of their levels in the current grid.
    if (zeile < 0 || spalte < 0 || size_t(zeile) >= r.klassen.size() || size_t(spalte) >= r.klassen.size())
        return;
    if (m_vt.vorgabeSetzen(r.klassen[size_t(zeile)].vg_klid, r.klassen[size_t(spalte)].vg_klid, punkte))
        rasterLesen();
}

void TFormVorgabeturnier::kontextMenue(const QPoint& pos) {
    const QModelIndex zelle = m_raster->indexAt(pos);
    if (!zelle.isValid())
        return;
    // Making the clicked cell current lets rasterLesen restore it after the value changes.
    m_raster->setCurrentIndex(zelle);
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("vorgabeMenue"));
    const QStringList texte = Vorgabeturniere::vorgabeMenue();
    // Each action carries its position in the menu, and that position is the punkte value passed
    // on: the third entry sets 2.
    for (int n = 0; n < texte.size(); ++n)
        menue.addAction(texte[n])->setData(n);
    // pos comes in viewport coordinates, so it is mapped from the viewport to place the menu under
    // the cursor.
    if (QAction* a = menue.exec(m_raster->viewport()->mapToGlobal(pos)))
        vorgabeSetzen(zelle.row(), zelle.column(), a->data().toInt());
}

} // namespace ralivo
