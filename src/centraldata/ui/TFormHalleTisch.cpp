/*
 * Shows halls, the layouts of the selected hall, and the table grid and picture of the selected
 * layout. The chain runs lesen → aufbautenLesen → rasterLesen → knoepfeSetzen: each level rereads
 * its list, keeps or picks a row with selection signals blocked, then calls the next level
 * explicitly. Buttons and the grid menu run their actions through alsBefehl with a callback that
 * rereads the lists. TischRasterModell feeds the grid and AufbauBildFlaeche draws the picture.
 * Export and import move chosen layouts through XML files behind a busy panel.
 */
#include "centraldata/ui/TFormHalleTisch.h"

#include "centraldata/ui/AufbauDialog.h"
#include "centraldata/ui/HalleDialog.h"
#include "centraldata/ui/TFormZD_impexp.h"
#include "centraldata/ui/TischDialog.h"
#include "centraldata/ui/TischOnlineDialog.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// Default section sizes of the grid view, so every column is 30 wide and every row 24 high.
constexpr int kZellBreite = 30;
constexpr int kZellHoehe = 24;

// For example, anzahl(3) gives "Anzahl: 3".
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

// The list's setup key is "HallenTischaufbau/" plus its object name, e.g.
// "HallenTischaufbau/hallen".
QTableView* liste(const QString& name, ListenModell* modell) {
    auto* t = new QTableView;
    t->setObjectName(name);
    gitterEinrichten(t, modell, QStringLiteral("HallenTischaufbau/") + name);
    return t;
}

// Builds a column with the optional title on top, then the content taking all spare height
// (stretch 1). Below it comes a row with the optional count on the left, a stretch, and the
// buttons on the right. A null title or count is skipped.
QVBoxLayout* block(QLabel* titel, QWidget* inhalt, QLabel* zahl,
                   std::initializer_list<QPushButton*> knoepfe) {
    auto* v = new QVBoxLayout;
    if (titel)
        v->addWidget(titel);
    v->addWidget(inhalt, 1);
    auto* unten = new QHBoxLayout;
    if (zahl)
        unten->addWidget(zahl);
    unten->addStretch();
    for (QPushButton* k : knoepfe)
        unten->addWidget(k);
    v->addLayout(unten);
    return v;
}

// " Bitte warten!" while a file is written or read.
class Warten {
  public:
    // A range of 0 to 0 makes the progress dialog a busy indicator. With no cancel button and
    // minimum duration 0 it appears at once, and repaint draws it immediately, before the blocking
    // work that follows.
    Warten(QWidget* parent, const QString& text) : m_dlg(text, QString(), 0, 0, parent) {
        m_dlg.setWindowTitle(QStringLiteral("Bitte warten!"));
        m_dlg.setCancelButton(nullptr);
        m_dlg.setMinimumDuration(0);
        m_dlg.setWindowModality(Qt::WindowModal);
        m_dlg.show();
        m_dlg.repaint();
    }
    // Used as the import's progress callback; repaint shows each new text at once.
    void text(const QString& t) {
        m_dlg.setLabelText(t);
        m_dlg.repaint();
    }

  private:
    QProgressDialog m_dlg;
};

} // namespace

// The reset brackets tell attached views to requery the row and column counts of the new grid.
void TischRasterModell::setzen(Raster raster) {
    beginResetModel();
    m_raster = std::move(raster);
    endResetModel();
}

// Weiss, and any value not listed, falls through to white.
QColor TischRasterModell::farbe(Zellfarbe f) {
    switch (f) {
    case Zellfarbe::Gruen:
        return QColor(0x00, 0x80, 0x00);
    case Zellfarbe::Rot:
        return QColor(0xFF, 0x00, 0x00);
    case Zellfarbe::Navy:
        return QColor(0x00, 0x00, 0x80);
    case Zellfarbe::Maroon:
        return QColor(0x80, 0x00, 0x00);
    case Zellfarbe::Weiss:
        break;
    }
    return QColor(0xFF, 0xFF, 0xFF);
}

// Rows come from the grid's y extent and columns from its x extent; the model is flat, so a valid
// parent has no children.
int TischRasterModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_raster.y;
}

int TischRasterModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_raster.x;
}

QVariant TischRasterModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Cells are addressed as (x, y), so the column comes first.
    const RasterZelle& z = m_raster.zelle(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Only cells holding a table (ts_id not 0) show its number; empty cells stay blank.
        return z.ts_id ? QVariant(QString::number(z.ti_nr)) : QVariant();
    case Qt::BackgroundRole:
        return farbe(z.farbe);
    case Qt::ForegroundRole:
        return QColor(Qt::white);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // kontextMenue reads the table id from here; 0 means the cell has no table.
    case Qt::UserRole:
        return z.ts_id;
    default:
        return {};
    }
}

// Cells can be selected but have no editable flag.
Qt::ItemFlags TischRasterModell::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// A fixed size equal to the computed picture size lets the enclosing scroll area scroll when the
// picture is larger.
void AufbauBildFlaeche::setzen(AufbauBild::Masse masse) {
    m_masse = std::move(masse);
    setFixedSize(m_masse.breite, m_masse.hoehe);
    update();
}

// Each repaint draws the whole picture from the stored dimensions.
void AufbauBildFlaeche::paintEvent(QPaintEvent*) {
    QPainter p(this);
    AufbauBild::zeichnen(p, m_masse);
}

TFormHalleTisch::TFormHalleTisch(Db& db, Prompt& prompt, const QString& datenOrdner, const Clock& zeit,
                                 QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_datenOrdner(datenOrdner), m_zeit(zeit), m_hallen(db, prompt),
      m_tische(db, prompt) {
    setWindowTitle(QStringLiteral("Hallen Tischaufbau"));
    resize(1100, 700);
    // These eight headers match the order of the eight texts built per hall in lesen.
    m_hallenModell = new ListenModell(
        {QStringLiteral("Bezeichnung Sporthalle"), QStringLiteral("weitere Bez."), QStringLiteral("PLZ"),
         QStringLiteral("Ort"), QStringLiteral("Strasse"), QStringLiteral("Ansprechpartner"),
         QStringLiteral("Tel. (pr.)"), QStringLiteral("Mobil")},
        this);
    // The four headers match the texts built per layout in aufbautenLesen.
    m_aufbauModell = new ListenModell({QStringLiteral("Aufbau Bezeichnung"), QStringLiteral("Raster Y"),
                                       QStringLiteral("Raster X"), QStringLiteral("Tische Anzahl")},
                                      this);
    m_hallenListe = liste(QStringLiteral("hallen"), m_hallenModell);
    m_aufbauListe = liste(QStringLiteral("aufbauten"), m_aufbauModell);

    m_rasterModell = new TischRasterModell(this);
    m_raster = new QTableView;
    m_raster->setObjectName(QStringLiteral("raster"));
    m_raster->setModel(m_rasterModell);
    // The grid has hidden, fixed-size headers, so every cell keeps kZellBreite × kZellHoehe.
    m_raster->horizontalHeader()->hide();
    m_raster->verticalHeader()->hide();
    m_raster->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_raster->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_raster->horizontalHeader()->setMinimumSectionSize(4);
    m_raster->verticalHeader()->setMinimumSectionSize(4);
    m_raster->horizontalHeader()->setDefaultSectionSize(kZellBreite);
    m_raster->verticalHeader()->setDefaultSectionSize(kZellHoehe);
    m_raster->setSelectionMode(QAbstractItemView::SingleSelection);
    m_raster->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_raster->setDragEnabled(false);
    // With CustomContextMenu the view emits a viewport position, which kontextMenue turns into a
    // cell and a screen point. The grid is reread afterwards.
    m_raster->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_raster, &QTableView::customContextMenuRequested, this,
            alsBefehl(
                m_prompt, [this](const QPoint& pos) { kontextMenue(pos); }, [this] { rasterLesen(); }));

    m_bild = new AufbauBildFlaeche;
    m_bild->setObjectName(QStringLiteral("bild"));
    m_bildRahmen = new QScrollArea;
    m_bildRahmen->setWidget(m_bild);
    m_bildRahmen->setMinimumWidth(520);

    m_hallenAnzahl = label(QStringLiteral("hallenAnzahl"));
    m_aufbauTitel = label(QStringLiteral("aufbauTitel"));
    m_aufbauAnzahl = label(QStringLiteral("aufbauAnzahl"));
    m_rasterTitel = label(QStringLiteral("rasterTitel"));
    m_bildTitel = label(QStringLiteral("bildTitel"));

    m_halleNeu = knopf(QStringLiteral("&Neu "), QStringLiteral("halleNeu"));
    m_halleAendern = knopf(QStringLiteral("&Ändern"), QStringLiteral("halleAendern"));
    m_halleLoeschen = knopf(QStringLiteral("&Löschen"), QStringLiteral("halleLoeschen"));
    m_aufbauNeu = knopf(QStringLiteral("Ne&u"), QStringLiteral("aufbauNeu"));
    m_aufbauAendern = knopf(QStringLiteral("Ä&ndern"), QStringLiteral("aufbauAendern"));
    m_aufbauLoeschen = knopf(QStringLiteral("L&öschen"), QStringLiteral("aufbauLoeschen"));
    m_export = knopf(QStringLiteral("&Export Hallen"), QStringLiteral("export"));
    m_import = knopf(QStringLiteral("&Import Hallen"), QStringLiteral("import"));
    m_online = knopf(QStringLiteral("Ergebniseingabe ONLINE initialisieren"), QStringLiteral("onlineInit"));
    // Its action comes with the online scoring.
    m_online->setVisible(false);
    auto* schliessen = knopf(QStringLiteral("&Schließen"), QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    // Each button's action is wrapped so that its reread keeps the current hall and layout
    // selected.
    const std::pair<QPushButton*, std::function<void()>> befehle[] = {
        {m_halleNeu, [this] { halleNeu(); }},           {m_halleAendern, [this] { halleAendern(); }},
        {m_halleLoeschen, [this] { halleLoeschen(); }}, {m_aufbauNeu, [this] { aufbauNeu(); }},
        {m_aufbauAendern, [this] { aufbauAendern(); }}, {m_aufbauLoeschen, [this] { aufbauLoeschen(); }},
        {m_export, [this] { exportieren(); }},          {m_import, [this] { importieren(); }},
    };
    for (const auto& [k, f] : befehle)
        connect(k, &QPushButton::clicked, this,
                alsBefehl(m_prompt, f, [this] { lesen(aktuelleHalle(), aktuellerAufbau()); }));
    listenTasten(m_hallenListe, m_halleAendern, m_halleLoeschen);
    listenTasten(m_aufbauListe, m_aufbauAendern, m_aufbauLoeschen);
    // Choosing another hall rereads its layouts with no particular layout requested.
    connect(m_hallenListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { aufbautenLesen(0); }));
    connect(m_aufbauListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { rasterLesen(); }));

    // The top row splits width 3:2 between halls and layouts; vertically the top and middle rows
    // share height 2:3.
    auto* oben = new QHBoxLayout;
    oben->addLayout(
        block(nullptr, m_hallenListe, m_hallenAnzahl, {m_halleNeu, m_halleAendern, m_halleLoeschen}), 3);
    oben->addLayout(
        block(m_aufbauTitel, m_aufbauListe, m_aufbauAnzahl, {m_aufbauNeu, m_aufbauAendern, m_aufbauLoeschen}),
        2);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(block(m_rasterTitel, m_raster, nullptr, {}), 1);
    mitte->addLayout(block(m_bildTitel, m_bildRahmen, nullptr, {}));
    auto* unten = new QHBoxLayout;
    for (QPushButton* k : {m_export, m_import, m_online})
        unten->addWidget(k);
    unten->addStretch();
    unten->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 2);
    layout->addLayout(mitte, 3);
    layout->addLayout(unten);
    // Starts with no particular hall requested.
    lesen(0);
}

// lesen rebuilds the hall list with signals blocked, so currentRowChanged does not fire
// aufbautenLesen(0) and lose hab_id. The layouts are then read explicitly with hab_id.
void TFormHalleTisch::lesen(int ha_id, int hab_id) {
    std::vector<ListenModell::Zeile> zeilen;
    for (const HalleZeile& h : m_hallen.liste())
        zeilen.push_back(
            {h.ha_id,
             {h.ha_lokal1, h.ha_lokal2, h.plz, h.ort, h.strasse, h.ansprechpartner(), h.telpr, h.handy},
             false});
    {
        const QSignalBlocker still(m_hallenListe->selectionModel());
        m_hallenModell->setzen(std::move(zeilen));
        const int zeile = m_hallenModell->zeileVon(ha_id);
        // The requested hall's row is chosen if present, otherwise the first row, or -1 for an
        // empty list.
        zeileWaehlen(m_hallenListe, zeile >= 0 ? zeile : (m_hallenModell->rowCount() > 0 ? 0 : -1));
    }
    m_hallenAnzahl->setText(anzahl(m_hallenModell->rowCount()));
    aufbautenLesen(hab_id);
}

void TFormHalleTisch::aufbautenLesen(int hab_id) {
    // Without a current hall, h stays empty and the layout list is cleared.
    const std::optional<HalleZeile> h = aktuelleHalle() ? m_hallen.lesen(aktuelleHalle()) : std::nullopt;
    std::vector<ListenModell::Zeile> zeilen;
    if (h)
        for (const AufbauZeile& a : m_hallen.aufbauten(h->ha_id))
            zeilen.push_back(
                {a.hab_id,
                 {a.hab_bez, QString::number(a.ha_y), QString::number(a.ha_x), QString::number(a.tische)},
                 false});
    {
        // Blocking here keeps currentRowChanged from running rasterLesen before the count and
        // title are set; rasterLesen runs at the end instead.
        const QSignalBlocker still(m_aufbauListe->selectionModel());
        m_aufbauModell->setzen(std::move(zeilen));
        const int zeile = m_aufbauModell->zeileVon(hab_id);
        zeileWaehlen(m_aufbauListe, zeile >= 0 ? zeile : (m_aufbauModell->rowCount() > 0 ? 0 : -1));
    }
    m_aufbauTitel->setText(QStringLiteral("Sporthalle Aufbau ") + (h ? h->ha_lokal1 : QString()));
    m_aufbauAnzahl->setText(anzahl(m_aufbauModell->rowCount()));
    rasterLesen();
}

// Rereads the hall and layout and refills grid and picture. The grid cursor is kept when it still
// fits: with the cursor at row 5 and a new ha_y of 4, it is dropped.
void TFormHalleTisch::rasterLesen() {
    const std::optional<HalleZeile> h = aktuelleHalle() ? m_hallen.lesen(aktuelleHalle()) : std::nullopt;
    const std::optional<AufbauZeile> a =
        aktuellerAufbau() ? m_hallen.aufbau(aktuellerAufbau()) : std::nullopt;
    const QModelIndex vorher = m_raster->currentIndex();
    if (a) {
        m_rasterModell->setzen(m_tische.raster(a->hab_id));
        m_bild->setzen(AufbauBild::berechnen(a->ha_x, a->ha_y, m_tische.liste(a->hab_id)));
        if (vorher.isValid() && vorher.row() < a->ha_y && vorher.column() < a->ha_x)
            m_raster->setCurrentIndex(m_rasterModell->index(vorher.row(), vorher.column()));
    } else {
        m_rasterModell->setzen(Raster{});
        m_bild->setzen(AufbauBild::Masse{});
    }
    // The title reads "hall - layout". The picture gets it only when the layout has at least one
    // table.
    const QString titel = a ? (h ? h->ha_lokal1 : QString()) + QStringLiteral(" - ") + a->hab_bez : QString();
    m_rasterTitel->setText(titel);
    m_bildTitel->setText(a && a->tische > 0 ? titel : QString());
    knoepfeSetzen();
}

// A new layout needs a hall; changing or deleting needs the matching selection.
void TFormHalleTisch::knoepfeSetzen() {
    const bool halle = aktuelleHalle() != 0;
    const bool aufbau = aktuellerAufbau() != 0;
    m_halleAendern->setEnabled(halle);
    m_halleLoeschen->setEnabled(halle);
    m_aufbauNeu->setEnabled(halle);
    m_aufbauAendern->setEnabled(aufbau);
    m_aufbauLoeschen->setEnabled(aufbau);
    const std::optional<AufbauZeile> a = aufbau ? m_hallen.aufbau(aktuellerAufbau()) : std::nullopt;
    // The online button is hidden, but its enabled state still follows onlineInitialisierbar of
    // the current layout.
    m_online->setEnabled(a && a->onlineInitialisierbar());
}

// Gives the key of the current row, or 0 when nothing is selected; callers treat 0 as "none".
int TFormHalleTisch::aktuelleHalle() const {
    const int z = aktuelleZeile(m_hallenListe);
    return z >= 0 ? m_hallenModell->schluessel(z) : 0;
}

int TFormHalleTisch::aktuellerAufbau() const {
    const int z = aktuelleZeile(m_aufbauListe);
    return z >= 0 ? m_aufbauModell->schluessel(z) : 0;
}

// The new hall becomes the selection.
void TFormHalleTisch::halleNeu() {
    HalleDialog d(m_db, m_prompt, this);
    if (const std::optional<int> ha_id = d.neu())
        lesen(*ha_id);
}

// The hall's current layout stays selected after the change.
void TFormHalleTisch::halleAendern() {
    const std::optional<HalleZeile> h = m_hallen.lesen(aktuelleHalle());
    if (!h)
        return;
    HalleDialog d(m_db, m_prompt, this);
    if (d.aendern(*h))
        lesen(h->ha_id, aktuellerAufbau());
}

// The neighbour key is taken before deleting, while the row still exists. lesen then selects it,
// or the first row if it is not found.
void TFormHalleTisch::halleLoeschen() {
    const int ha_id = aktuelleHalle();
    const int nachbar = nachbarSchluessel(m_hallenListe);
    if (ha_id && m_hallen.loeschen(ha_id))
        lesen(nachbar);
}

void TFormHalleTisch::aufbauNeu() {
    const int ha_id = aktuelleHalle();
    if (!ha_id)
        return;
    AufbauDialog d(m_db, m_prompt, this);
    if (const std::optional<int> hab_id = d.neu(ha_id))
        lesen(ha_id, *hab_id);
}

void TFormHalleTisch::aufbauAendern() {
    const std::optional<AufbauZeile> a = m_hallen.aufbau(aktuellerAufbau());
    if (!a)
        return;
    AufbauDialog d(m_db, m_prompt, this);
    if (d.aendern(*a))
        lesen(a->ha_id, a->hab_id);
}

// Deleting a layout works like deleting a hall, and the current hall stays selected.
void TFormHalleTisch::aufbauLoeschen() {
    const int hab_id = aktuellerAufbau();
    const int nachbar = nachbarSchluessel(m_aufbauListe);
    if (hab_id && m_hallen.aufbauLoeschen(hab_id))
        lesen(aktuelleHalle(), nachbar);
}

// A click outside any cell gives an invalid index and ts_id 0. tischMenue decides which actions
// are enabled from whether a layout and cell exist and whether the cell holds a table.
void TFormHalleTisch::kontextMenue(const QPoint& pos) {
    const QModelIndex zelle = m_raster->indexAt(pos);
    const int hab_id = aktuellerAufbau();
    const int ts_id = zelle.isValid() ? zelle.data(Qt::UserRole).toInt() : 0;
    if (zelle.isValid())
        m_raster->setCurrentIndex(zelle);
    const TischMenue zustand = tischMenue(hab_id != 0 && zelle.isValid(), ts_id != 0);
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("tischMenue"));
    QAction* setzen = menue.addAction(QStringLiteral("Tisch &setzen"));
    QAction* loeschen = menue.addAction(QStringLiteral("Tisch &löschen"));
    QAction* sperren = menue.addAction(QStringLiteral("Tisch sperren"));
    QAction* entsperren = menue.addAction(QStringLiteral("Tisch entsperren"));
    QAction* online = menue.addAction(QStringLiteral("Tisch Ergebniseingabe Online"));
    setzen->setEnabled(zustand.setzen);
    loeschen->setEnabled(zustand.loeschen);
    sperren->setEnabled(zustand.sperren);
    entsperren->setEnabled(zustand.entsperren);
    online->setEnabled(zustand.online);
    // exec blocks until the menu closes and returns null when it is dismissed without a choice.
    QAction* gewaehlt = menue.exec(m_raster->viewport()->mapToGlobal(pos));
    if (!gewaehlt || !gewaehlt->isEnabled())
        return;
    // The column is passed as x and the row as y, matching the model's (x, y) addressing.
    if (gewaehlt == setzen)
        tischSetzen(zelle.column(), zelle.row());
    else if (gewaehlt == loeschen)
        tischLoeschen(ts_id);
    else if (gewaehlt == sperren || gewaehlt == entsperren)
        tischSperren(ts_id, gewaehlt == sperren);
    else if (gewaehlt == online)
        tischOnline(ts_id);
}

void TFormHalleTisch::tischSetzen(int x, int y) {
    const int hab_id = aktuellerAufbau();
    if (!hab_id)
        return;
    TischDialog d(m_db, m_prompt, this);
    if (d.setzen(hab_id, x, y))
        lesen(aktuelleHalle(), hab_id);
}

// Deleting does a full reread, because the layout list shows the table count.
void TFormHalleTisch::tischLoeschen(int ts_id) {
    if (m_tische.loeschen(ts_id))
        lesen(aktuelleHalle(), aktuellerAufbau());
}

// Locking leaves the lists unchanged, so only the grid and picture are reread.
void TFormHalleTisch::tischSperren(int ts_id, bool sperren) {
    if (sperren ? m_tische.sperren(ts_id) : m_tische.entsperren(ts_id))
        rasterLesen();
}

// onlinePruefen must succeed before the table is read and its editor opens.
void TFormHalleTisch::tischOnline(int ts_id) {
    if (!m_tische.onlinePruefen(ts_id))
        return;
    const std::optional<TischDaten> t = m_tische.lesen(ts_id);
    if (!t)
        return;
    TischOnlineDialog d(m_db, m_prompt, this);
    if (d.bearbeiten(*t))
        rasterLesen();
}

// Lists all layouts; with none it reports and stops. The user chooses layouts, and an empty choice
// or a cancelled file name ends quietly. The suggested file name comes from
// HallenAustausch::dateiVorschlag with the current time.
void TFormHalleTisch::exportieren() {
    HallenAustausch austausch(m_db, m_prompt);
    std::vector<TFormZD_impexp::Eintrag> eintraege;
    for (const AustauschZeile& z : austausch.exportListe())
        eintraege.push_back({z.hab_id, z.text});
    if (eintraege.empty()) {
        m_prompt.info(QStringLiteral("Es ist kein Hallenaufbau vorhanden!"));
        return;
    }
    TFormZD_impexp auswahl(m_prompt, TFormZD_impexp::Art::Sporthallen, false, this);
    const std::vector<int> hab_ids = auswahl.auswaehlen(eintraege);
    if (hab_ids.empty())
        return;
    const QString pfad = m_prompt.saveFileName(QStringLiteral("Exportdatei Ralivo"),
                                               QStringLiteral("Exportdatei (*.xml)"), QStringLiteral("xml"),
                                               m_datenOrdner + HallenAustausch::dateiVorschlag(m_zeit.now()));
    if (pfad.isEmpty())
        return;
    // If saving fails, XmlAustausch::speichern fills meldung, which is shown as a warning.
    QString meldung;
    bool ok = false;
    {
        Warten warten(this, QStringLiteral(" Bitte warten! Export-Datei wird erstellt!"));
        // The closing message waits until the panel is gone.
        ok = XmlAustausch::speichern(pfad, austausch.exportDokument(hab_ids), &meldung);
    }
    if (!ok) {
        m_prompt.warning(meldung);
        return;
    }
    m_prompt.info(HallenAustausch::kExportFertig);
}

// Loads the file and warns with datei.fehler if loading fails. The user chooses which layouts to
// import; an empty choice stops.
void TFormHalleTisch::importieren() {
    const QString pfad = m_prompt.openFileName(QStringLiteral("QZ Hallen importieren"),
                                               QStringLiteral("QZ Hallen (*.xml)"), m_datenOrdner);
    if (pfad.isEmpty())
        return;
    const HallenDatei datei = HallenAustausch::laden(pfad);
    if (!datei.ok) {
        m_prompt.warning(datei.fehler);
        return;
    }
    std::vector<TFormZD_impexp::Eintrag> eintraege;
    for (const HallenImportDaten& z : datei.zeilen)
        eintraege.push_back({z.hab_id, z.text});
    TFormZD_impexp auswahl(m_prompt, TFormZD_impexp::Art::Sporthallen, true, this);
    const std::vector<int> hab_ids = auswahl.auswaehlen(eintraege);
    if (hab_ids.empty())
        return;
    // The panel lives until the function returns, so it also covers the reread below.
    std::optional<Warten> warten;
    warten.emplace(this, QStringLiteral(" Bitte warten! Import wird durchgeführt!"));
    // The callback captures warten by reference and updates the panel text during the import.
    HallenAustausch(m_db, m_prompt).importieren(datei, hab_ids, [&](const QString& t) { warten->text(t); });
    lesen(aktuelleHalle(), aktuellerAufbau());
}

} // namespace ralivo
