/*
 * A tab for the doubles and mixed pairings of one competition of a tournament. A combo selects the
 * competition. The left table lists the players from QDoppelMixedSpieler, the same query the
 * no-partner preview prints, and the right table lists the pairs. lesen reloads m_spieler and
 * m_paare, and the two StilModell style callbacks index into these vectors by row. Every button
 * and selection handler goes through befehlVon, which also supplies alsBefehl with a re-read that
 * keeps the current pair, player and rows. zeigeTurnier only marks the data stale when hidden, and
 * showEvent loads it on the next show.
 */
#include "tournament/ui/DoppelTab.h"

#include "tournament/ui/ListenVorschau.h"
#include "tournament/ui/StilModell.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/Navigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// Column indexes in the pair table: column 3 is the "---" separator and column 7 is "Vorgabe
// Klasse", matching the header list order below.
constexpr int kTrenner = 3;
constexpr int kVorgabe = 7;

// Builds a legend label whose style sheet reproduces a cell style; invalid colours are left out.
QLabel* legende(const QString& text, const ZellStil& s) {
    auto* l = new QLabel(text);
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

DoppelTab::DoppelTab(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_hooks(std::move(hooks)) {
    // Wraps a handler for alsBefehl and passes it a callback that re-reads both lists on the
    // current pair, player and row positions.
    const auto befehlVon = [this](auto f) {
        return alsBefehl(m_prompt, f, [this] {
            lesen(aktuellesPaar(), aktuellerSpieler(), aktuelleZeile(m_spielerListe),
                  aktuelleZeile(m_paarListe));
        });
    };
    // Inside a scroll area: a small main window still shows the whole tab.
    auto* inhalt = new QWidget;
    auto* layout = new QVBoxLayout(inhalt);
    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Doppel/Mixedkonkurrenz auswählen:")));
    m_konkurrenz = new QComboBox;
    m_konkurrenz->setObjectName(QStringLiteral("konkurrenz"));
    m_konkurrenz->setMinimumContentsLength(24);
    oben->addWidget(m_konkurrenz);
    oben->addStretch();
    layout->addLayout(oben);

    auto* mitte = new QHBoxLayout;
    auto* spielerBox = new QGroupBox(QStringLiteral("Teilnehmer für Doppel"));
    auto* sl = new QVBoxLayout(spielerBox);
    m_spielerModell = new StilModell(
        {QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Geschlecht"),
         QStringLiteral("Verein")},
        [this](int zeile, int, bool ausgewaehlt) {
            // Indexes m_spieler by model row, so the model rows must stay in the same order as
            // m_spieler; lesen fills both from the same loop.
            return Doppel::spielerStil(m_spieler[static_cast<size_t>(zeile)].dp, ausgewaehlt);
        },
        this);
    m_spielerListe = new QTableView;
    m_spielerListe->setObjectName(QStringLiteral("spieler"));
    stilGitter(m_spielerListe, m_spielerModell, QStringLiteral("Doppel/spieler"));
    sl->addWidget(m_spielerListe, 1);
    auto* su = new QHBoxLayout;
    m_spielerAnzahl = new QLabel(QStringLiteral("Anzahl: 0"));
    m_spielerAnzahl->setObjectName(QStringLiteral("spielerAnzahl"));
    su->addWidget(m_spielerAnzahl);
    su->addWidget(navigator(m_spielerListe));
    sl->addLayout(su);
    mitte->addWidget(spielerBox, 2);

    auto* paarBox = new QGroupBox(QStringLiteral("Doppel/Mixedpaarungen"));
    auto* pl = new QVBoxLayout(paarBox);
    m_paarModell = new StilModell(
        {QStringLiteral("Partner 1 Name"), QStringLiteral("Partner 1 Vorname"),
         QStringLiteral("Partner 1 Verein"), QStringLiteral("---"), QStringLiteral("Partner 2 Name"),
         QStringLiteral("Partner 2 Vorname"), QStringLiteral("Partner 2 Verein"),
         QStringLiteral("Vorgabe Klasse")},
        [this](int zeile, int spalte, bool ausgewaehlt) {
            const DoppelPaar& p = m_paare[static_cast<size_t>(zeile)];
            // Columns 0 to 2 are coloured for partner 1 from klstat and anwesend1. Columns 4 to 6
            // are coloured for partner 2 only when a second partner exists. The handicap column
            // turns green only when partnerFarbe gives green for klstat with 1; otherwise it stays
            // normal.
            if (spalte == kTrenner)
                return Doppel::trennerStil();
            ZeilenFarbe f = ZeilenFarbe::Normal;
            if (spalte < kTrenner)
                f = Doppel::partnerFarbe(p.klstat, p.anwesend1);
            else if (spalte < kVorgabe)
                f = p.am_id2 > 0 ? Doppel::partnerFarbe(p.klstat, p.anwesend2) : ZeilenFarbe::Normal;
            else if (Doppel::partnerFarbe(p.klstat, 1) == ZeilenFarbe::Gruen)
                f = ZeilenFarbe::Gruen;
            return Anmeldungen::zeilenStil(f, ausgewaehlt);
        },
        this);
    m_paarListe = new QTableView;
    m_paarListe->setObjectName(QStringLiteral("paare"));
    stilGitter(m_paarListe, m_paarModell, QStringLiteral("Doppel/paare"));
    pl->addWidget(m_paarListe, 1);
    auto* pu = new QHBoxLayout;
    m_paarAnzahl = new QLabel(QStringLiteral("Anzahl: 0"));
    m_paarAnzahl->setObjectName(QStringLiteral("paarAnzahl"));
    pu->addWidget(m_paarAnzahl);
    pu->addWidget(navigator(m_paarListe));
    pl->addLayout(pu);
    mitte->addWidget(paarBox, 3);
    layout->addLayout(mitte, 1);

    auto* knoepfe = new QGridLayout;
    int kn = 0;
    // Each entry holds the button key, label, object name and handler. kn / 3 and kn % 3 place the
    // six buttons in two rows of three, e.g. the fourth (Loeschen, kn 3) lands in row 1, column 0.
    const std::tuple<Knopf, const char*, const char*, void (DoppelTab::*)()> befehle[] = {
        {Neu, "&Neues Doppel/Mixed", "neu", &DoppelTab::neuesPaar},
        {Partner1, "Partner&1 ändern", "partner1", &DoppelTab::partner1},
        {Partner2, "Partner&2 ändern", "partner2", &DoppelTab::partner2},
        {Loeschen, "Doppel/Mixed &löschen", "loeschen", &DoppelTab::paarLoeschen},
        {Starterliste, "&Starterliste", "starterliste", &DoppelTab::starterliste},
        {KeinPartner, "&Kein Doppel/Mixedpartner", "keinPartner", &DoppelTab::keinPartner}};
    for (const auto& [k, text, name, methode] : befehle) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QString::fromLatin1(name));
        m_knoepfe[k] = b;
        knoepfe->addWidget(b, kn / 3, kn % 3);
        ++kn;
        connect(b, &QPushButton::clicked, this, befehlVon([this, m = methode] { (this->*m)(); }));
    }
    // The empty stretching column 3 keeps the buttons packed to the left.
    knoepfe->setColumnStretch(3, 1);
    layout->addLayout(knoepfe);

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
    // The last two legend entries show sample competition styles from meldungStil rather than row
    // colours.
    neben(legende(QStringLiteral("Spieler fertig in Konkurrenz"), Anmeldungen::meldungStil(1, 2, 0, true)));
    neben(legende(QStringLiteral("Spieler aktiv in Konkurrenz"), Anmeldungen::meldungStil(0, 2, 0, true)));
    legenden->setColumnStretch(3, 1);
    layout->addLayout(legenden);

    // activated fires only on a user choice. The lists are then read from the top with no key to
    // keep.
    connect(m_konkurrenz, &QComboBox::activated, this, befehlVon([this] {
                m_kn_id = m_konkurrenz->currentData().toInt();
                lesen(0, 0, 0, 0);
            }));
    // A change of the current pair row re-evaluates which buttons are enabled.
    connect(m_paarListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            befehlVon([this] { knoepfeSetzen(); }));
    auto* rahmen = new QScrollArea;
    rahmen->setFrameShape(QFrame::NoFrame);
    rahmen->setWidgetResizable(true);
    rahmen->setWidget(inhalt);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);
}

// While the tab is hidden, only the stale flag is set; showEvent loads the data on the next show.
void DoppelTab::zeigeTurnier(int t_id, int kn_id) {
    m_t_id = t_id;
    m_kn_id = kn_id;
    m_veraltet = true;
    if (isVisible())
        befehl(m_prompt, [this] { laden(); });
}

void DoppelTab::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Registrations change on the other tab: shown again, both lists are read again.
    befehl(m_prompt, [this] {
        if (m_veraltet)
            laden();
        else if (m_t_id > 0)
            lesen(aktuellesPaar(), aktuellerSpieler(), aktuelleZeile(m_spielerListe),
                  aktuelleZeile(m_paarListe));
    });
}

// The stored m_kn_id is kept when the new list contains it; otherwise the first entry is chosen,
// or none when the list is empty. m_kn_id is then synced to the combo, e.g. to 0 when the
// tournament has no such competition.
void DoppelTab::laden() {
    m_veraltet = false;
    m_konkurrenz->clear();
    for (const auto& [kn_id, bez] : Doppel(m_db, m_prompt).QDopMixKonkurrenzen(m_t_id))
        m_konkurrenz->addItem(bez, kn_id);
    const int i = m_konkurrenz->findData(m_kn_id);
    m_konkurrenz->setCurrentIndex(i >= 0 ? i : (m_konkurrenz->count() > 0 ? 0 : -1));
    m_kn_id = konkurrenz();
    lesen(0, 0, 0, 0);
}

int DoppelTab::konkurrenz() const {
    // Returns 0 when nothing is selected, which lesen turns into empty lists.
    return m_konkurrenz->currentIndex() >= 0 ? m_konkurrenz->currentData().toInt() : 0;
}

int DoppelTab::aktuellerSpieler() const {
    const int z = aktuelleZeile(m_spielerListe);
    return z >= 0 ? m_spielerModell->schluessel(z) : 0;
}

int DoppelTab::aktuellesPaar() const {
    const int z = aktuelleZeile(m_paarListe);
    return z >= 0 ? m_paarModell->schluessel(z) : 0;
}

// A linear search over m_paare. It returns nullptr when no pair matches, including for the key 0
// that aktuellesPaar gives without a selection.
const DoppelPaar* DoppelTab::paar(int amd_id) const {
    for (const DoppelPaar& p : m_paare)
        if (p.amd_id == amd_id)
            return &p;
    return nullptr;
}

// Rows are reselected first by key. If the key is not found, the saved row index is clamped to the
// list size. For example, key -1 with paarZeile 5 on a list that now has 4 rows selects row 3.
void DoppelTab::lesen(int amd_id, int am_id, int spielerZeile, int paarZeile) {
    const int kn_id = konkurrenz();
    Doppel dienst(m_db, m_prompt);
    m_spieler = kn_id > 0 ? dienst.QDoppelMixedSpieler(kn_id) : std::vector<DoppelSpieler>{};
    m_paare = kn_id > 0 ? dienst.QDoppelMixedListe(kn_id) : std::vector<DoppelPaar>{};
    std::vector<ListenModell::Zeile> spieler;
    for (const DoppelSpieler& s : m_spieler)
        spieler.push_back({s.am_id, {s.name, s.vorname, s.geschlecht, s.verein}, false});
    std::vector<ListenModell::Zeile> paare;
    for (const DoppelPaar& p : m_paare)
        paare.push_back(
            {p.amd_id,
             {p.name1, p.vorname1, p.verein1, QString(), p.name2, p.vorname2, p.verein2, p.vorgabeKlasse},
             false});
    const auto setzen = [](QTableView* view, StilModell* modell, std::vector<ListenModell::Zeile> zeilen,
                           int schluessel, int zeile) {
        // Blocking the selection model keeps currentRowChanged from firing during the reset. lesen
        // calls knoepfeSetzen once at its end instead.
        const QSignalBlocker still(view->selectionModel());
        modell->setzen(std::move(zeilen));
        int z = modell->zeileVon(schluessel);
        if (z < 0 && modell->rowCount() > 0)
            z = qBound(0, zeile, modell->rowCount() - 1);
        zeileWaehlen(view, z);
    };
    setzen(m_spielerListe, m_spielerModell, std::move(spieler), am_id, spielerZeile);
    setzen(m_paarListe, m_paarModell, std::move(paare), amd_id, paarZeile);
    // The handicap column is shown only when the competition has one.
    const bool vorgabe = kn_id > 0 && dienst.vorgabeSpalte(kn_id);
    m_paarListe->setColumnHidden(kVorgabe, !vorgabe);
    if (vorgabe)
        m_paarListe->setColumnWidth(kVorgabe, Doppel::kVorgabeBreite);
    // Only the player count is set here; knoepfeSetzen sets the pair count.
    m_spielerAnzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_spieler.size()));
    knoepfeSetzen();
}

void DoppelTab::knoepfeSetzen() {
    m_paarAnzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_paare.size()));
    // The enabled state comes from both counts and the selected pair, which is nullptr when no
    // pair is selected.
    const DoppelKnoepfe k = Doppel::knoepfe(static_cast<int>(m_spieler.size()),
                                            static_cast<int>(m_paare.size()), paar(aktuellesPaar()));
    m_knoepfe[Neu]->setEnabled(k.neu);
    m_knoepfe[KeinPartner]->setEnabled(k.keinPartner);
    m_knoepfe[Partner1]->setEnabled(k.partner1);
    m_knoepfe[Partner2]->setEnabled(k.partner2);
    m_knoepfe[Loeschen]->setEnabled(k.loeschen);
    m_knoepfe[Starterliste]->setEnabled(k.starterliste);
}

void DoppelTab::positionieren(int amd_id, int am_id) {
    // Prefers the pair when one is given and present, then the player. If neither is found, the
    // selection and focus stay as they are.
    if (amd_id > 0 && m_paarModell->zeileVon(amd_id) >= 0) {
        zeileWaehlen(m_paarListe, m_paarModell->zeileVon(amd_id));
        m_paarListe->setFocus();
    } else if (m_spielerModell->zeileVon(am_id) >= 0) {
        zeileWaehlen(m_spielerListe, m_spielerModell->zeileVon(am_id));
        m_spielerListe->setFocus();
    }
}

void DoppelTab::neuesPaar() {
    const int am_id = aktuellerSpieler();
    // Does nothing unless a player is selected and the button is enabled.
    if (am_id <= 0 || !m_knoepfe[Neu]->isEnabled())
        return;
    const int spielerZeile = aktuelleZeile(m_spielerListe);
    const std::optional<int> amd_id = Doppel(m_db, m_prompt).neuesPaar(konkurrenz(), am_id);
    if (!amd_id)
        return;
    // The pair list on the new pair, the player list where it was (or the first row).
    lesen(*amd_id, 0, spielerZeile, 0);
    m_spielerListe->setFocus();
    // The optional hook is told that pairings changed.
    if (m_hooks.baumNeu)
        m_hooks.baumNeu();
}

void DoppelTab::partner1() {
    partnerSetzen(1);
}

void DoppelTab::partner2() {
    partnerSetzen(2);
}

void DoppelTab::partnerSetzen(int partner) {
    const int amd_id = aktuellesPaar();
    const int am_id = aktuellerSpieler();
    if (amd_id <= 0 || am_id <= 0 || !m_knoepfe[partner == 1 ? Partner1 : Partner2]->isEnabled())
        return;
    const int spielerZeile = aktuelleZeile(m_spielerListe);
    const int paarZeile = aktuelleZeile(m_paarListe);
    if (!Doppel(m_db, m_prompt).partnerSetzen(amd_id, partner, am_id))
        return;
    // Both lists on their previous rows, or the last.
    lesen(-1, -1, spielerZeile, paarZeile);
    if (m_hooks.baumNeu)
        m_hooks.baumNeu();
}

void DoppelTab::paarLoeschen() {
    const int amd_id = aktuellesPaar();
    if (amd_id <= 0 || !m_knoepfe[Loeschen]->isEnabled())
        return;
    const int paarZeile = aktuelleZeile(m_paarListe);
    // After a deletion, the pair list keeps its old row index and the player list is reselected by
    // the current player's key.
    if (Doppel(m_db, m_prompt).paarLoeschen(amd_id))
        lesen(-1, aktuellerSpieler(), aktuelleZeile(m_spielerListe), paarZeile);
}

void DoppelTab::starterliste() {
    const int kn_id = konkurrenz();
    if (kn_id <= 0)
        return;
    // The callback receives the chosen option index s and passes s + 1 to starterliste. The header
    // has Q-TTR followed by six columns for each partner, 13 in all, matching the 13 values of
    // each row.
    ListenVorschau v(
        m_prompt, m_konkurrenz->currentText(), {QStringLiteral("Verein/Gebiet"), QStringLiteral("Q-TTR")},
        [this, kn_id](int s) {
            ListenVorschau::Liste l;
            l.kopf = QStringList{QStringLiteral("Q-TTR")};
            for (const char* n : {"1", "2"})
                for (const char* f : {"Startnr. ", "Name ", "Vorname ", "Verein ", "Gebiet ", "Anwesend "})
                    l.kopf << QString::fromLatin1(f) + QString::fromLatin1(n);
            // Marks attendance with "J" only when the value is 1.
            const auto ja = [](int a) { return a == 1 ? QStringLiteral("J") : QString(); };
            for (const DoppelPaar& p : Doppel(m_db, m_prompt).starterliste(kn_id, s + 1))
                l.zeilen.push_back({p.dqttr, p.stnr1, p.name1, p.vorname1, p.verein1, p.gebiet1,
                                    ja(p.anwesend1), p.stnr2, p.name2, p.vorname2, p.verein2, p.gebiet2,
                                    ja(p.anwesend2)});
            return l;
        },
        this);
    if (v.lesen())
        v.exec();
}

void DoppelTab::keinPartner() {
    const int kn_id = konkurrenz();
    if (kn_id <= 0)
        return;
    // A preview without options that prints the same player query as the left table.
    ListenVorschau v(
        m_prompt, QStringLiteral("Kein Doppel-Mixed Partner"), {},
        [this, kn_id](int) {
            ListenVorschau::Liste l;
            l.kopf = QStringList{QStringLiteral("Name"), QStringLiteral("Vorname"),
                                 QStringLiteral("Geschlecht"), QStringLiteral("Verein")};
            for (const DoppelSpieler& s : Doppel(m_db, m_prompt).QDoppelMixedSpieler(kn_id))
                l.zeilen.push_back({s.name, s.vorname, s.geschlecht, s.verein});
            return l;
        },
        this);
    // The export name is derived from the competition's text.
    v.setExportName(Doppel::keinPartnerExportName(m_konkurrenz->currentText()));
    // The preview opens only after its data was read successfully.
    if (v.lesen())
        v.exec();
}

} // namespace ralivo
