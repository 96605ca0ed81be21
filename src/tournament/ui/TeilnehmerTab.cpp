/*
 * Shows and edits a tournament's registrations in one tab: a search panel, the registration grid
 * with its display mode and command buttons, the fee box, and the competitions and criteria of the
 * current registration. Data flows one way. lesen fills m_zeilen and the grid from Anmeldungen and
 * picks a row, then zeileGewechselt refreshes the lower tables, the fee box and the button states
 * from that row. zeigeTurnier only marks the data stale; laden runs when the tab is visible or
 * next shown, and m_laedt keeps lesen and the mode handler idle while laden rebuilds the
 * competition choice. Commands run through befehlVon, and after a change nachAenderung refreshes
 * the tree texts through a hook and reads the list again at the changed registration.
 */
#include "tournament/ui/TeilnehmerTab.h"

#include "centraldata/ui/SpielerDialog.h"
#include "centraldata/ui/VereinDialog.h"
#include "core/Prompt.h"
#include "db/Db.h"
#include "tournament/TeilnehmerListen.h"
#include "tournament/ui/AnmeldungDialog.h"
#include "tournament/ui/KonkurrenzCheckDialog.h"
#include "tournament/ui/ListenVorschau.h"
#include "tournament/ui/StartgeldDialog.h"
#include "tournament/ui/StilModell.h"
#include "tournament/ui/SucheDialog.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"
#include "widgets/Navigator.h"

#include <QAbstractProxyModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// Indexes into the grid's header list below (1 Name, 4 Verein, 5 NG); a change to the header order
// must change these too.
constexpr int kSpalteName = 1;
constexpr int kSpalteVerein = 4;
constexpr int kSpalteNg = 5;

// Maps the late-entry colour to a cell background; Weiss, and any value the switch does not list,
// gives white.
QColor ngFarbe(NgFarbe f) {
    switch (f) {
    case NgFarbe::Gelb:
        return Qt::yellow;
    case NgFarbe::Gruen:
        return Qt::green;
    case NgFarbe::Weiss:
        break;
    }
    return Qt::white;
}

// A legend entry drawn in the style the grid uses.
QLabel* legende(const QString& text, const ZellStil& s) {
    auto* l = new QLabel(text);
    l->setObjectName(text);
    // Only valid colours become CSS, so a style without a text or background colour keeps the
    // label's default; the padding goes with the background only.
    QString css;
    if (s.text.isValid())
        css += QStringLiteral("color: %1;").arg(s.text.name());
    if (s.hintergrund.isValid())
        css += QStringLiteral("background-color: %1; padding: 1px 4px;").arg(s.hintergrund.name());
    if (s.fett)
        css += QStringLiteral("font-weight: bold;");
    l->setStyleSheet(css);
    return l;
}
} // namespace

TeilnehmerTab::TeilnehmerTab(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_hooks(std::move(hooks)) {
    // Every button and list command connected below goes through this wrapper, so all of them hand
    // alsBefehl the same second callable, which reads the list again at the current registration.
    const auto befehlVon = [this](auto f) {
        return alsBefehl(m_prompt, f, [this] { lesen(aktuelleAnmeldung()); });
    };
    const auto neuerKnopf = [this](Knopf k, const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        // m_knoepfe is filled only here, by key; later code indexes it by Knopf, so every key used
        // there must be created through this helper.
        m_knoepfe[k] = b;
        return b;
    };
    // Inside a scroll area: a small main window still shows the whole tab.
    auto* inhalt = new QWidget;
    auto* layout = new QVBoxLayout(inhalt);

    // Search panel.
    auto* suche = new QGroupBox(QStringLiteral("Suchen nach Spieler/Verein"));
    auto* sg = new QGridLayout(suche);
    m_such = new QLineEdit;
    m_such->setObjectName(QStringLiteral("suchtext"));
    m_such->setPlaceholderText(QStringLiteral("Wildcards *, ?"));
    sg->addWidget(m_such, 0, 0);
    const std::tuple<Knopf, const char*, const char*> suchKnoepfe[] = {
        {SucheSpieler, "&Spieler", "spieler"},
        {SucheVerein, "&Verein", "verein"},
        {SucheDirekt, "S&uchen direkt", "direkt"},
        {Teilnehmerliste, "Teil&nehmerliste", "teilnehmerliste"},
        {ClickTT, "Registration &CLICK-TT", "clicktt"},
        {Schiedsrichter, "Schie&dsrichter", "schiedsrichter"},
        {ListeVereine, "Liste Vereine", "listeVereine"},
        {ListeVereineKonk, "Liste Vereine n. Konk.", "listeVereineKonk"},
        {Import, "&Import Teilnehmer", "import"}};
    int n = 0;
    for (const auto& [k, text, name] : suchKnoepfe) {
        QPushButton* b = neuerKnopf(k, QString::fromUtf8(text), name);
        // The field sits in column 0 and the buttons run five per row from column 1: index n goes
        // to row n / 5, column 1 + n % 5, so n = 6 lands in row 1, column 2.
        sg->addWidget(b, n / 5, 1 + n % 5);
        ++n;
    }
    sg->setColumnStretch(0, 1);
    layout->addWidget(suche);

    auto* mitte = new QHBoxLayout;
    // The registration grid.
    auto* gitter = new QVBoxLayout;
    m_modell = new StilModell(
        {QStringLiteral("Startnr."), QStringLiteral("Name"), QStringLiteral("Vorname"),
         QStringLiteral("Geschlecht"), QStringLiteral("Verein"), QStringLiteral("NG")},
        [this](int zeile, int spalte, bool ausgewaehlt) {
            // The callback indexes m_zeilen by model row, so m_zeilen and the model must hold the
            // same rows in the same order; lesen fills both from one vector.
            const AnmeldungZeile& z = m_zeilen[static_cast<size_t>(zeile)];
            ZellStil s = Anmeldungen::zeilenStil(
                Anmeldungen::zeilenFarbe(z.minklstat, z.maxaktiv, z.anwesend), ausgewaehlt);
            // Unselected rows get the yellow background from klanz, and in the NG column the
            // colour from nachmeld replaces it; selected rows keep the selection style.
            if (!ausgewaehlt && Anmeldungen::gelberHintergrund(z.klanz))
                s.hintergrund = Qt::yellow;
            if (spalte == kSpalteNg && !ausgewaehlt)
                s.hintergrund = ngFarbe(Anmeldungen::ngFarbe(z.nachmeld));
            return s;
        },
        this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("anmeldungen"));
    stilGitter(m_liste, m_modell, QStringLiteral("Teilnehmer/anmeldungen"));
    // Several rows may be chosen; anwesendUmschalten works on all of them.
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gitter->addWidget(m_liste, 1);
    auto* unterGitter = new QHBoxLayout;
    m_anzahl = new QLabel(QStringLiteral("Anzahl: 0"));
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    m_sortText = new QLabel;
    m_sortText->setObjectName(QStringLiteral("sortiert"));
    unterGitter->addWidget(m_anzahl);
    unterGitter->addWidget(navigator(m_liste));
    unterGitter->addStretch();
    unterGitter->addWidget(m_sortText);
    gitter->addLayout(unterGitter);
    mitte->addLayout(gitter, 3);

    // Mode and commands.
    auto* rechts = new QVBoxLayout;
    auto* modus = new QGroupBox(QStringLiteral("Anmeldung Liste"));
    modus->setObjectName(QStringLiteral("modus"));
    auto* ml = new QVBoxLayout(modus);
    m_modus = new QButtonGroup(this);
    m_alle = new QRadioButton(QStringLiteral("Alle"));
    m_alle->setObjectName(QStringLiteral("alle"));
    m_klasse = new QRadioButton(QStringLiteral("Nach Klasse"));
    m_klasse->setObjectName(QStringLiteral("nachKlasse"));
    // The ids 0 and 1 separate the two modes in the group; the handlers read m_klasse directly.
    m_modus->addButton(m_alle, 0);
    m_modus->addButton(m_klasse, 1);
    m_alle->setChecked(true);
    m_konkurrenz = new QComboBox;
    m_konkurrenz->setObjectName(QStringLiteral("konkurrenz"));
    auto* mz = new QHBoxLayout;
    mz->addWidget(m_alle);
    mz->addWidget(m_klasse);
    // The fee box below widens the column; the choices keep their own width.
    mz->addStretch();
    ml->addLayout(mz);
    ml->addWidget(m_konkurrenz);
    rechts->addWidget(modus);
    const std::tuple<Knopf, const char*, const char*> befehle[] = {
        {Starterliste, "Sta&rterliste", "starterliste"},
        {Aendern, "&Ändern", "aendern"},
        {Loeschen, "&Löschen", "loeschen"},
        {AnAbwesend, "&An-/Abwesend", "anwesend"},
        {Zuruecksetzen, "Anwesend alle &zurücksetzen", "zuruecksetzen"},
        {Check, "Teilnehmer Konkurrenz C&heck", "check"}};
    for (const auto& [k, text, name] : befehle)
        rechts->addWidget(neuerKnopf(k, QString::fromUtf8(text), name));
    m_startgeldBox = new QGroupBox(QStringLiteral("Startgeld"));
    m_startgeldBox->setObjectName(QStringLiteral("startgeld"));
    auto* sgb = new QGridLayout(m_startgeldBox);
    // Row 0 is the header; grid rows 1 and 2 hold m_startgeld[0] (player) and m_startgeld[1]
    // (club), with SOLL, IST and Saldo from column 1. The club row's title is set for each
    // registration in startgeldZeigen.
    const char* const koepfe[] = {"", "SOLL", "IST", "Saldo"};
    for (int c = 0; c < 4; ++c)
        sgb->addWidget(new QLabel(QString::fromUtf8(koepfe[c])), 0, c);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            m_startgeld[r][c] = new QLabel(r == 0 && c == 0 ? QStringLiteral("Spieler") : QString());
            if (c > 0)
                m_startgeld[r][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sgb->addWidget(m_startgeld[r][c], r + 1, c);
        }
    auto* sgk = new QHBoxLayout;
    sgk->addWidget(neuerKnopf(SpielerStartgeld, QStringLiteral("Spieler Start&geld"), "spielerStartgeld"));
    sgk->addWidget(neuerKnopf(VereinStartgeld, QStringLiteral("Verein Star&tgeld"), "vereinStartgeld"));
    sgb->addLayout(sgk, 3, 0, 1, 4);
    rechts->addWidget(m_startgeldBox);
    rechts->addStretch();
    mitte->addLayout(rechts, 1);
    layout->addLayout(mitte, 3);

    // Competitions and criteria of the current registration.
    auto* unten = new QHBoxLayout;
    m_meldungenBox = new QGroupBox(QStringLiteral("Konkurrenzen für "));
    auto* mb = new QVBoxLayout(m_meldungenBox);
    m_meldungModell = new StilModell(
        {QStringLiteral("Konkurrenz"), QStringLiteral("Doppel/Mixedpartner"), QStringLiteral("Verein"),
         QStringLiteral("Vorgabe Klasse")},
        [this](int zeile, int spalte, bool ausgewaehlt) {
            const MeldungZeile& m = m_meldungZeilen[static_cast<size_t>(zeile)];
            return Anmeldungen::meldungStil(m.fstat, m.typ, spalte, ausgewaehlt);
        },
        this);
    m_meldungen = new QTableView;
    m_meldungen->setObjectName(QStringLiteral("meldungen"));
    stilGitter(m_meldungen, m_meldungModell, QStringLiteral("Teilnehmer/meldungen"));
    mb->addWidget(m_meldungen);
    unten->addWidget(m_meldungenBox, 3);
    m_kriterienBox = new QGroupBox(QStringLiteral("Kriterium für "));
    auto* kb = new QVBoxLayout(m_kriterienBox);
    m_kriterienModell = new ListenModell({QStringLiteral("Gebiet"), QStringLiteral("Kennzeichen")}, this);
    m_kriterien = new QTableView;
    m_kriterien->setObjectName(QStringLiteral("kriterien"));
    gitterEinrichten(m_kriterien, m_kriterienModell, QStringLiteral("Teilnehmer/kriterien"));
    kb->addWidget(m_kriterien);
    unten->addWidget(m_kriterienBox, 2);
    layout->addLayout(unten, 2);

    auto* legenden = new QGridLayout;
    int nr = 0;
    const auto neben = [&](QLabel* l) {
        legenden->addWidget(l, nr / 3, nr % 3);
        ++nr;
    };
    neben(legende(QStringLiteral("Spieler hat alle Spiele erledigt"),
                  Anmeldungen::zeilenStil(ZeilenFarbe::Gruen, false)));
    neben(legende(QStringLiteral("Spieler ist nicht anwesend"),
                  Anmeldungen::zeilenStil(ZeilenFarbe::Rot, false)));
    neben(legende(QStringLiteral("Spieler ist anwesend"), Anmeldungen::zeilenStil(ZeilenFarbe::Fett, false)));
    neben(legende(QStringLiteral("Spieler hat keine relevante Spiele"),
                  Anmeldungen::zeilenStil(ZeilenFarbe::Normal, false)));
    // Both competition entries use typ 2, column 0 and the selected style, with fstat 1 for
    // finished and 0 for active.
    neben(legende(QStringLiteral("Spieler fertig in Konkurrenz"), Anmeldungen::meldungStil(1, 2, 0, true)));
    neben(legende(QStringLiteral("Spieler aktiv in Konkurrenz"), Anmeldungen::meldungStil(0, 2, 0, true)));
    // The legend runs in three columns (row nr / 3, column nr % 3); the stretching fourth column
    // keeps it to the left.
    legenden->setColumnStretch(3, 1);
    layout->addLayout(legenden);

    // Until their windows exist.
    m_knoepfe[ClickTT]->setEnabled(false);
    m_knoepfe[Import]->setEnabled(false);
    // Enabled only when the hook is set; the click checks it again before calling.
    m_knoepfe[Schiedsrichter]->setEnabled(static_cast<bool>(m_hooks.schiedsrichter));

    const std::pair<Knopf, void (TeilnehmerTab::*)()> verbindungen[] = {
        {SucheSpieler, &TeilnehmerTab::spielerSuchen},
        {SucheVerein, &TeilnehmerTab::vereinSuchen},
        {SucheDirekt, &TeilnehmerTab::direktSuchen},
        {Teilnehmerliste, &TeilnehmerTab::teilnehmerliste},
        {ListeVereine, &TeilnehmerTab::listeVereine},
        {ListeVereineKonk, &TeilnehmerTab::listeVereineKonkurrenz},
        {Starterliste, &TeilnehmerTab::starterliste},
        {Aendern, &TeilnehmerTab::aendern},
        {Loeschen, &TeilnehmerTab::loeschen},
        {AnAbwesend, &TeilnehmerTab::anwesendUmschalten},
        {Zuruecksetzen, &TeilnehmerTab::anwesendZuruecksetzen},
        {Check, &TeilnehmerTab::konkurrenzCheck}};
    for (const auto& [k, methode] : verbindungen)
        connect(m_knoepfe[k], &QPushButton::clicked, this, befehlVon([this, m = methode] { (this->*m)(); }));
    connect(m_knoepfe[SpielerStartgeld], &QPushButton::clicked, this, befehlVon([this] { startgeld(true); }));
    connect(m_knoepfe[VereinStartgeld], &QPushButton::clicked, this, befehlVon([this] { startgeld(false); }));
    connect(m_knoepfe[Schiedsrichter], &QPushButton::clicked, this, befehlVon([this] {
                if (m_hooks.schiedsrichter)
                    m_hooks.schiedsrichter();
            }));
    // Return in the search field acts as the Spieler button.
    connect(m_such, &QLineEdit::returnPressed, m_knoepfe[SucheSpieler], &QPushButton::click);
    listenTasten(m_liste, m_knoepfe[Aendern], m_knoepfe[Loeschen]);
    connect(m_liste, &QTableView::doubleClicked, m_knoepfe[Aendern], [this] {
        if (m_knoepfe[Aendern]->isEnabled())
            m_knoepfe[Aendern]->click();
    });
    // Only the Name and Verein headers sort: Name gives sort 1, Verein sort 2, and other columns
    // do nothing.
    connect(m_liste->horizontalHeader(), &QHeaderView::sectionClicked, this, befehlVon([this](int spalte) {
                if (spalte == kSpalteName || spalte == kSpalteVerein)
                    sortieren(spalte == kSpalteName ? 1 : 2);
            }));
    connect(m_liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            befehlVon([this] { zeileGewechselt(); }));
    // selectionChanged also fires when the number of chosen rows changes without a new current
    // row, and knoepfeSetzen counts them.
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            befehlVon([this] { knoepfeSetzen(); }));
    connect(m_modus, &QButtonGroup::idClicked, this, befehlVon([this] { modusGewechselt(); }));
    connect(m_konkurrenz, &QComboBox::activated, this, befehlVon([this] { modusGewechselt(); }));
    connect(m_meldungen, &QTableView::doubleClicked, this,
            befehlVon([this](const QModelIndex&) { meldungDoppelklick(aktuelleZeile(m_meldungen)); }));
    auto* rahmen = new QScrollArea;
    rahmen->setFrameShape(QFrame::NoFrame);
    rahmen->setWidgetResizable(true);
    rahmen->setWidget(inhalt);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);
}

void TeilnehmerTab::zeigeTurnier(int t_id, int kn_id) {
    m_t_id = t_id;
    m_kn_id = kn_id;
    // Loading waits for the tab to be visible; showEvent picks up the stale flag.
    m_veraltet = true;
    if (isVisible())
        befehl(m_prompt, [this] { laden(); });
}

void TeilnehmerTab::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Other tabs change entries and pairs: shown again, the list is read again.
    befehl(m_prompt, [this] {
        // Stale data gets a full load; otherwise a loaded tournament is read again keeping the
        // current registration, and with m_t_id 0 nothing runs.
        if (m_veraltet)
            laden();
        else if (m_t_id > 0)
            lesen(aktuelleAnmeldung());
    });
}

void TeilnehmerTab::laden() {
    m_veraltet = false;
    // While m_laedt is set, modusGewechselt and lesen return at once, so filling the combo box and
    // setting the radio buttons never reads the list with half-set choices; the scope guard clears
    // it also when the loop throws.
    m_laedt = true;
    const auto fertig = qScopeGuard([this] { m_laedt = false; });
    // The singles competitions of the lookup; the tree's competition selects "Nach Klasse".
    m_konkurrenz->clear();
    for (const auto& [kn_id, bez] : Anmeldungen(m_db, m_prompt).einzelKonkurrenzen(m_t_id))
        m_konkurrenz->addItem(bez, kn_id);
    const bool einzel = m_konkurrenz->count() > 0;
    // The tree's kn_id selects "Nach Klasse" only if it is among the singles entries; otherwise,
    // or with kn_id 0, the tab shows all registrations.
    const int i = m_kn_id > 0 ? m_konkurrenz->findData(m_kn_id) : -1;
    (i >= 0 ? m_klasse : m_alle)->setChecked(true);
    if (i >= 0)
        m_konkurrenz->setCurrentIndex(i);
    // Without singles competitions both radio buttons are disabled.
    m_alle->setEnabled(einzel);
    m_klasse->setEnabled(einzel);
    m_konkurrenz->setEnabled(einzel && i >= 0);
    m_knoepfe[Starterliste]->setVisible(i >= 0);
    m_sort = 1;
    // Cleared before the final read, because lesen returns at once while m_laedt is set.
    m_laedt = false;
    lesen();
}

bool TeilnehmerTab::nachKlasse() const {
    // "Nach Klasse" without a chosen competition counts as showing all.
    return m_klasse->isChecked() && m_konkurrenz->currentIndex() >= 0;
}

void TeilnehmerTab::modusGewechselt() {
    if (m_laedt)
        return;
    const bool klasse = m_klasse->isChecked();
    m_konkurrenz->setEnabled(klasse && m_konkurrenz->count() > 0);
    // Switching to the class mode with nothing chosen takes the first competition, so nachKlasse
    // holds.
    if (klasse && m_konkurrenz->currentIndex() < 0 && m_konkurrenz->count() > 0)
        m_konkurrenz->setCurrentIndex(0);
    m_knoepfe[Starterliste]->setVisible(klasse);
    // A mode change always goes back to sorting by name.
    m_sort = 1;
    lesen();
}

void TeilnehmerTab::sortieren(int sort) {
    m_sort = sort;
    lesen(aktuelleAnmeldung());
}

void TeilnehmerTab::lesen(int am_id) {
    if (m_laedt)
        return;
    // kn_id 0 lists all registrations; without a tournament the list is empty.
    const int kn_id = nachKlasse() ? m_konkurrenz->currentData().toInt() : 0;
    m_zeilen = m_t_id > 0 ? Anmeldungen(m_db, m_prompt).SQLAnmeldungListe(m_t_id, m_sort, kn_id)
                          : std::vector<AnmeldungZeile>{};
    std::vector<ListenModell::Zeile> zeilen;
    zeilen.reserve(m_zeilen.size());
    for (const AnmeldungZeile& z : m_zeilen)
        zeilen.push_back({z.am_id, {z.stnr, z.name, z.vorname, z.geschlecht, z.verein, z.ng}, false});
    {
        // Row-change signals are blocked while the model is refilled and a row chosen, so
        // zeileGewechselt runs once, through the call after this block.
        const QSignalBlocker still(m_liste->selectionModel());
        m_modell->setzen(std::move(zeilen));
        m_modell->setSortSpalte(m_sort == 2 ? kSpalteVerein : kSpalteName);
        m_sortText->setText(m_sort == 2 ? QStringLiteral("sortiert nach Verein")
                                        : QStringLiteral("sortiert nach Name"));
        m_anzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_modell->rowCount()));
        const int zeile = m_modell->zeileVon(am_id);
        // Keeps am_id's row when it is still listed, else the first row, else none; a registration
        // hidden by the class filter falls back to row 0.
        zeileWaehlen(m_liste, zeile >= 0 ? zeile : (m_modell->rowCount() > 0 ? 0 : -1));
    }
    zeileGewechselt();
}

// A linear search of the current rows; nullptr when am_id is 0 or not shown in the current mode.
const AnmeldungZeile* TeilnehmerTab::zeile(int am_id) const {
    for (const AnmeldungZeile& z : m_zeilen)
        if (z.am_id == am_id)
            return &z;
    return nullptr;
}

int TeilnehmerTab::aktuelleAnmeldung() const {
    const int z = aktuelleZeile(m_liste);
    return z >= 0 ? m_modell->schluessel(z) : 0;
}

std::vector<int> TeilnehmerTab::ausgewaehlteAnmeldungen() const {
    // The view may show the rows through a proxy; selected rows are mapped back to model rows
    // before their keys are read.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_liste->model());
    std::vector<int> zeilen;
    for (const QModelIndex& i : m_liste->selectionModel()->selectedRows())
        zeilen.push_back(proxy ? proxy->mapToSource(i).row() : i.row());
    // Sorting by model row gives ids in list order, not click order: picking rows 5 then 2 without
    // a proxy gives the keys of rows 2 and 5.
    std::sort(zeilen.begin(), zeilen.end());
    std::vector<int> out;
    for (int z : zeilen)
        out.push_back(m_modell->schluessel(z));
    return out;
}

void TeilnehmerTab::zeileGewechselt() {
    const int am_id = aktuelleAnmeldung();
    const AnmeldungZeile* z = zeile(am_id);
    const QString wer = z ? z->name + QLatin1Char(' ') + z->vorname : QString();
    m_meldungenBox->setTitle(QStringLiteral("Konkurrenzen für ") + wer);
    m_kriterienBox->setTitle(QStringLiteral("Kriterium für ") + wer);
    Anmeldungen dienst(m_db, m_prompt);
    // With no current row (am_id 0) both lower tables are emptied.
    m_meldungZeilen = am_id > 0 ? dienst.meldungen(am_id) : std::vector<MeldungZeile>{};
    std::vector<ListenModell::Zeile> meldungen;
    for (const MeldungZeile& m : m_meldungZeilen)
        meldungen.push_back({m.amk_id, {m.kn_bez, m.partner, m.partnerVerein, m.vorgabeKlasse}, false});
    m_meldungModell->setzen(std::move(meldungen));
    std::vector<ListenModell::Zeile> kriterien;
    if (am_id > 0)
        for (const KriteriumFeld& k : dienst.kriterien(am_id))
            kriterien.push_back({k.stufe, {k.kr_bez, k.wert}, false});
    m_kriterienModell->setzen(std::move(kriterien));
    startgeldZeigen();
    // Runs last, because knoepfeSetzen reads the m_meldungZeilen filled above.
    knoepfeSetzen();
}

void TeilnehmerTab::startgeldZeigen() {
    const int am_id = aktuelleAnmeldung();
    // Clears the amounts in both rows and the club title; the player title stays.
    for (auto& zeile : m_startgeld)
        for (int c = 1; c < 4; ++c)
            zeile[c]->clear();
    m_startgeld[1][0]->clear();
    m_startgeldBox->setToolTip(QString());
    if (am_id <= 0)
        return;
    try {
        const StartgeldBox b = Startgeld::stg_anmeldung_zeigen(StartgeldStand::laden(m_db, m_t_id), am_id);
        const auto betrag = [&b](Geld g) { return g.text() + u' ' + b.wkz; };
        m_startgeld[1][0]->setText(b.vereinTitel);
        // Saldo is SOLL minus IST, so 20 due and 15 paid shows 5; each amount is shown with a
        // space and b.wkz after it.
        const Geld werte[2][3] = {{b.spielerSoll, b.spielerIst, b.spielerSoll - b.spielerIst},
                                  {b.vereinSoll, b.vereinIst, b.vereinSoll - b.vereinIst}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                m_startgeld[r][c + 1]->setText(betrag(werte[r][c]));
    } catch (const StartgeldFehler& e) {
        // A broken stored amount: the box stays empty and says why; the list stays usable.
        m_startgeldBox->setToolTip(e.text());
    }
}

QString TeilnehmerTab::startgeldBox(const QString& zeile) const {
    // "verein" picks the club row and any other text the player row; the four cells are joined
    // with '|', so an empty player row gives "Spieler|||".
    const int r = zeile == QStringLiteral("verein") ? 1 : 0;
    QStringList t;
    for (QLabel* l : m_startgeld[r])
        t << l->text();
    return t.join(u'|');
}

void TeilnehmerTab::startgeld(bool nurSpieler) {
    const int am_id = aktuelleAnmeldung();
    const AnmeldungZeile* z = zeile(am_id);
    if (!z)
        return;
    // The registration's club is read from the database; with no such row the value is invalid and
    // no dialog opens.
    const QVariant v_id = m_db.scalar(QStringLiteral("SELECT v_id FROM anmeldung WHERE am_id = :a"),
                                      {{QStringLiteral(":a"), am_id}});
    if (!v_id.isValid())
        return;
    // nurSpieler passes am_id and limits the dialog to this registration; otherwise 0 opens it for
    // the whole club.
    StartgeldDialog d(m_db, m_prompt, m_t_id, v_id.toInt(), nurSpieler ? am_id : 0, {}, this);
    d.exec();
    // The box is refreshed after the dialog closes, whatever its result.
    startgeldZeigen();
}

void TeilnehmerTab::knoepfeSetzen() {
    const int am_id = aktuelleAnmeldung();
    const int ausgewaehlt = static_cast<int>(m_liste->selectionModel()->selectedRows().size());
    // aktivHeute is queried only when a registration is current.
    const bool aktiv = am_id > 0 && Anmeldungen(m_db, m_prompt).aktivHeute(am_id);
    const TeilnehmerKnoepfe k =
        Anmeldungen::knoepfe(m_modell->rowCount(), ausgewaehlt, !m_meldungZeilen.empty(), aktiv);
    m_knoepfe[Aendern]->setEnabled(k.aendern);
    m_knoepfe[Loeschen]->setEnabled(k.loeschen);
    m_knoepfe[AnAbwesend]->setEnabled(k.anwesend);
    // As "&Ändern": one registration chosen.
    m_knoepfe[SpielerStartgeld]->setEnabled(k.aendern);
    m_knoepfe[VereinStartgeld]->setEnabled(k.aendern);
}

void TeilnehmerTab::meldungDoppelklick(int zeile) {
    // Ignores rows out of range, such as -1 when no row is current, and does nothing without the
    // hook.
    if (zeile < 0 || zeile >= static_cast<int>(m_meldungZeilen.size()) || !m_hooks.zuDoppel)
        return;
    const MeldungZeile& m = m_meldungZeilen[static_cast<size_t>(zeile)];
    // Only rows of typ 2 go to the hook, with the competition, the row's amd_id and the current
    // registration.
    if (m.typ != 2)
        return;
    m_hooks.zuDoppel(m.kn_id, m.amd_id, aktuelleAnmeldung());
}

void TeilnehmerTab::nachAenderung(int am_id) {
    // The tree texts refresh only when the hook is set; the list is read either way.
    if (m_hooks.baumTexte)
        m_hooks.baumTexte(Anmeldungen(m_db, m_prompt).baumTexte(m_t_id));
    lesen(am_id);
}

// --- commands ---------------------------------------------------------------------------

bool TeilnehmerTab::anmelden(int sl_id, int v_id) {
    // An empty result means the registration dialog saved nothing, and the list is left as it is.
    const std::optional<int> am_id = AnmeldungDialog(m_db, m_prompt, this).neu(m_t_id, sl_id, v_id);
    if (!am_id)
        return false;
    nachAenderung(*am_id);
    return true;
}

void TeilnehmerTab::suchen(int modus, const QString& text, int v_id) {
    auto m = static_cast<SucheDialog::Modus>(modus);
    QString such = text;
    // Each round opens a new dialog, and cancelling it or any follow-up dialog ends the loop.
    // NeuerVerein creates a club and then a player in it, NeuerSpieler creates a player in the
    // chosen club, and Uebernehmen uses the chosen player and their club as found.
    for (;;) {
        SucheDialog dialog(m_db, m_prompt, m_t_id, this);
        const SucheDialog::Wahl w = dialog.suchen(m, such, v_id);
        int sl_id = w.sl_id;
        int verein = w.v_id;
        if (w.ende == SucheDialog::Ende::Abbruch)
            return;
        if (w.ende == SucheDialog::Ende::NeuerVerein) {
            const std::optional<int> neu = VereinDialog(m_db, m_prompt, this).neu();
            if (!neu)
                return;
            verein = *neu;
        }
        if (w.ende != SucheDialog::Ende::Uebernehmen) {
            const std::optional<int> neu = SpielerDialog(m_db, m_prompt, this).neu(verein);
            if (!neu)
                return;
            sl_id = *neu;
        }
        // After a saved registration the search goes on in the same club.
        if (!anmelden(sl_id, verein))
            return;
        // The next round runs in Weiter mode with an empty text and the club just used, so after a
        // player of club 12 is registered it lists club 12's players.
        m = SucheDialog::Modus::Weiter;
        such.clear();
        v_id = verein;
    }
}

void TeilnehmerTab::spielerSuchen() {
    if (m_t_id <= 0)
        return;
    const QString text = m_such->text().trimmed();
    // A registration already matching the text is shown instead of opening the dialog.
    if (const std::optional<int> am_id = Anmeldungen(m_db, m_prompt).spielerFinden(m_t_id, text)) {
        // Shown also when the current mode would hide it.
        if (!zeile(*am_id) && nachKlasse()) {
            m_alle->setChecked(true);
            modusGewechselt();
        }
        lesen(*am_id);
        return;
    }
    suchen(static_cast<int>(SucheDialog::Modus::Spieler), text, 0);
}

void TeilnehmerTab::vereinSuchen() {
    if (m_t_id > 0)
        suchen(static_cast<int>(SucheDialog::Modus::Verein), m_such->text().trimmed(), 0);
}

void TeilnehmerTab::direktSuchen() {
    // Like the Spieler search, but without first looking for an existing registration.
    if (m_t_id > 0)
        suchen(static_cast<int>(SucheDialog::Modus::Spieler), m_such->text().trimmed(), 0);
}

void TeilnehmerTab::aendern() {
    const int am_id = aktuelleAnmeldung();
    // The button state is checked too, because the list's double click and keys can also start
    // this method.
    if (am_id <= 0 || !m_knoepfe[Aendern]->isEnabled())
        return;
    // A save also refreshes the tree texts; otherwise only the list is read again.
    if (AnmeldungDialog(m_db, m_prompt, this).aendern(am_id))
        nachAenderung(am_id);
    else
        lesen(am_id);
}

void TeilnehmerTab::loeschen() {
    const int am_id = aktuelleAnmeldung();
    if (am_id <= 0 || !m_knoepfe[Loeschen]->isEnabled())
        return;
    // The row is taken before the deletion, because the new read changes the rows.
    const int zeile = aktuelleZeile(m_liste);
    if (!Anmeldungen(m_db, m_prompt).loeschen(am_id))
        return;
    // On the row before the deleted one, else the last.
    const int vorher = zeile > 0 ? m_modell->schluessel(zeile - 1) : 0;
    nachAenderung(vorher);
    // vorher is 0 when the first row was deleted or none was current, and then the last row is
    // chosen; deleting row 4 instead keeps row 3's registration current.
    if (vorher == 0 && m_modell->rowCount() > 0)
        zeileWaehlen(m_liste, m_modell->rowCount() - 1);
}

void TeilnehmerTab::anwesendUmschalten() {
    const int am_id = aktuelleAnmeldung();
    if (am_id <= 0)
        return;
    std::vector<int> ids = ausgewaehlteAnmeldungen();
    // With one chosen row or none, only the current registration toggles; with several, all chosen
    // ones do.
    if (ids.size() <= 1)
        ids = {am_id};
    // The list is read again only when the toggle reports success.
    if (Anmeldungen(m_db, m_prompt).anwesendUmschalten(ids))
        lesen(am_id);
}

void TeilnehmerTab::anwesendZuruecksetzen() {
    // Resets only with a loaded tournament, and reads again only on success, keeping the current
    // registration.
    if (m_t_id > 0 && Anmeldungen(m_db, m_prompt).anwesendZuruecksetzen(m_t_id))
        lesen(aktuelleAnmeldung());
}

void TeilnehmerTab::konkurrenzCheck() {
    KonkurrenzCheckDialog(m_db, m_prompt, this).exec();
}

namespace {
QString text(int wert) {
    return QString::number(wert);
}

// Columns are Startnr., Name, Vorname, then birth date and sex with mitGebdatum, then Verein,
// Gebiet, Q-TTR and Anwesend; anwesend 1 shows "J" and any other value an empty cell.
ListenVorschau::Liste personenListe(const std::vector<TeilnehmerListenZeile>& zeilen, bool mitGebdatum) {
    ListenVorschau::Liste l;
    l.kopf = QStringList{QStringLiteral("Startnr."), QStringLiteral("Name"), QStringLiteral("Vorname")};
    if (mitGebdatum)
        l.kopf << QStringLiteral("Geburtsdatum") << QStringLiteral("Geschlecht");
    l.kopf << QStringLiteral("Verein") << QStringLiteral("Gebiet") << QStringLiteral("Q-TTR")
           << QStringLiteral("Anwesend");
    for (const TeilnehmerListenZeile& z : zeilen) {
        QStringList w{z.stnr, z.name, z.vorname};
        if (mitGebdatum)
            w << z.gebdatum << z.geschlecht;
        w << z.verein << z.gebiet << z.qttr << (z.anwesend == 1 ? QStringLiteral("J") : QString());
        l.zeilen.push_back(w);
    }
    return l;
}
} // namespace

void TeilnehmerTab::starterliste() {
    // Only in the class mode, because the list belongs to one competition.
    if (!nachKlasse())
        return;
    // The competition is fixed when the preview opens, so every later sort choice reads the same
    // one.
    const int kn_id = m_konkurrenz->currentData().toInt();
    using S = TeilnehmerListen::Sortierung;
    ListenVorschau v(m_prompt, m_konkurrenz->currentText(),
                     {QStringLiteral("Verein/Gebiet"), QStringLiteral("Spieler"), QStringLiteral("Q-TTR")},
                     [this, kn_id](int s) {
                         // Sort option s picks from this array in the order of the labels above: 0
                         // club/area, 1 player, 2 Q-TTR.
                         const S sort[] = {S::VereinGebiet, S::Spieler, S::Qttr};
                         return personenListe(TeilnehmerListen::starterliste(m_db, kn_id, sort[s]), true);
                     },
                     this, {3});
    // The preview is shown only when lesen returns true.
    if (v.lesen())
        v.exec();
}

void TeilnehmerTab::teilnehmerliste() {
    if (m_t_id <= 0)
        return;
    using S = TeilnehmerListen::Sortierung;
    ListenVorschau v(
        m_prompt, QStringLiteral("Teilnehmerliste"),
        {QStringLiteral("Startnummer"), QStringLiteral("Verein/Gebiet"), QStringLiteral("Spieler"),
         QStringLiteral("Q-TTR")},
        [this](int s) {
            // Four sort orders, the first by start number; this list has no birth date or sex
            // columns.
            const S sort[] = {S::Startnummer, S::VereinGebiet, S::Spieler, S::Qttr};
            return personenListe(TeilnehmerListen::teilnehmerliste(m_db, m_t_id, sort[s]), false);
        },
        this);
    if (v.lesen())
        v.exec();
}

void TeilnehmerTab::listeVereine() {
    if (m_t_id <= 0)
        return;
    ListenVorschau v(
        m_prompt, QStringLiteral("Gesamtvereine"), {},
        [this](int) {
            ListenVorschau::Liste l;
            l.kopf = QStringList{QStringLiteral("Verein"), QStringLiteral("E-Mail"), QStringLiteral("Gebiet"),
                                 QStringLiteral("Anzahl")};
            for (const VereinListenZeile& z : TeilnehmerListen::QGesamtvereine(m_db, m_t_id))
                l.zeilen.push_back({z.verein, z.email, z.abkz, text(z.anzahl)});
            return l;
        },
        this);
    if (v.lesen())
        v.exec();
}

void TeilnehmerTab::listeVereineKonkurrenz() {
    if (m_t_id <= 0)
        return;
    ListenVorschau v(
        m_prompt, QStringLiteral("Vereine nach Konkurrenzen"), {},
        [this](int) {
            ListenVorschau::Liste l;
            l.kopf =
                QStringList{QStringLiteral("Konkurrenz"), QStringLiteral("Verein"), QStringLiteral("Anzahl")};
            for (const VereinKonkurrenzZeile& z : TeilnehmerListen::QVereineKonkurrenz(m_db, m_t_id))
                l.zeilen.push_back({z.kn_bez, z.verein, text(z.anzahl)});
            return l;
        },
        this);
    if (v.lesen())
        v.exec();
}

} // namespace ralivo
