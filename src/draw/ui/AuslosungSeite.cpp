/*
 * Shows a page for the draws of one tournament. It has a draw selector, header labels, command
 * buttons, group tabs, the position list of the current group and the list of entries not yet
 * placed. zeigeTurnier fills the selector, and auslosungZeigen reads the draw's state to set
 * labels, tabs and button visibility and enablement before positionenLesen and teilnehmerLesen
 * fill both tables. Buttons are kept in m_knoepfe and commands in m_befehle, both keyed by caption
 * without '&'. Each click runs through alsBefehl, and most clicks end in geaendert, which rebuilds
 * the page and calls the baumNeu hook. Position commands take the selected group number and
 * position, call Positionen, and then reselect that place.
 */
#include "draw/ui/AuslosungSeite.h"

#include "core/Prompt.h"
#include "draw/Auslosen.h"
#include "draw/AuslosungPruefen.h"
#include "draw/Positionen.h"
#include "draw/Positionsliste.h"
#include "draw/Systemfelder.h"
#include "draw/Teilnehmerliste.h"
#include "draw/ui/AuslosungKonfigDialog.h"
#include "draw/ui/AuslosungOptionenDialog.h"
#include "draw/ui/GruppeInKoDialog.h"
#include "draw/ui/GruppenkonfigDialog.h"
#include "draw/ui/KoFeldDialog.h"
#include "draw/ui/PruefenDialog.h"
#include "draw/ui/SetzenDialog.h"
#include "widgets/Befehl.h"
#include "widgets/Dialog.h"
#include "widgets/ListenModell.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// Makes captions with and without shortcut marks the same key: "Freil&os löschen" becomes "Freilos
// löschen".
QString ohneKuerzel(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The buttons of each kind and of the positions, in the order they stand.
const char* const kArtKnoepfe[] = {"Gruppenkonfiguration",
                                   "KO-Feld Konfiguration",
                                   "&Freilos setzen",
                                   "Freil&os löschen",
                                   "Gr&uppe Spieler löschen",
                                   "Sp&ieler sperren",
                                   "Sp&ieler entsperren",
                                   "Spieler a&usser Konkurrenz",
                                   "Sp&ieler in Konkurrenz",
                                   "CH Nächste Runde auslosen",
                                   "CH Spiel&paarungen ändern",
                                   "Auslosen Gruppe in RG",
                                   "&Auslosen Gruppe in KO",
                                   "&KO Auslosung setzen",
                                   "&KO Auslosung entfernen",
                                   "Zeitplan",
                                   "Spielplan",
                                   "Spieler &zuordnen",
                                   "Spieler lösc&hen",
                                   "Spieler &tauschen",
                                   "Auslosen",
                                   "&Auslosen &Rückgängig",
                                   "Auslosung &prüfen",
                                   "Alle Spieler l&öschen"};

// Commands that edit positions: not while the draw is active.
const char* const kBearbeiten[] = {"Spieler löschen",     "Spieler tauschen",       "Auslosen",
                                   "Auslosen Rückgängig", "Gruppe Spieler löschen", "Alle Spieler löschen",
                                   "Freilos setzen",      "Freilos löschen",        "Auslosen Gruppe in KO"};

// Maroon, teal and purple for the markers 2, 3 and 5.
QColor markerFarbe(int auswahl) {
    // 2 is maroon and 3 teal; every other value falls to purple, which the callers use for 5.
    switch (auswahl) {
    case 2:
        return QColor(0x80, 0x00, 0x00);
    case 3:
        return QColor(0x00, 0x80, 0x80);
    default:
        return QColor(0x80, 0x00, 0x80);
    }
}

// Positions drawn by their marker (bold 2 maroon, 3 teal, 5 purple) and lock (red, orange).
class PositionsModell : public ListenModell {
  public:
    using ListenModell::ListenModell;
    // The positions are stored before the base model takes the rows, so the row indexes data()
    // uses match the rows shown.
    void setzen(std::vector<Zeile> zeilen, std::vector<PositionsZeile> positionen) {
        m_positionen = std::move(positionen);
        ListenModell::setzen(std::move(zeilen));
    }
    // Rows past the stored positions fall back to the base model's data.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(m_positionen.size()))
            return ListenModell::data(index, role);
        const PositionsZeile& p = m_positionen[static_cast<size_t>(index.row())];
        const bool markiert = p.auswahl == 2 || p.auswahl == 3 || p.auswahl == 5;
        if (role == Qt::FontRole && markiert) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // The lock colour takes precedence over the marker colour (1 red, 2 orange); a marked,
        // locked row stays bold but takes the lock colour.
        if (role == Qt::ForegroundRole) {
            if (p.sperre == 1)
                return QColor(Qt::red);
            if (p.sperre == 2)
                return QColor(0xFF, 0xA5, 0x00);
            if (markiert)
                return markerFarbe(p.auswahl);
        }
        return ListenModell::data(index, role);
    }

  private:
    std::vector<PositionsZeile> m_positionen;
};

// An empty optional gives an empty cell rather than "0".
QString zahlText(std::optional<int> v) {
    return v ? QString::number(*v) : QString();
}

} // namespace

AuslosungSeite::AuslosungSeite(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_hooks(std::move(hooks)), m_auslosungen(db, prompt),
      m_tab(db, prompt) {
    m_auswahl = new QComboBox;
    m_auswahl->setObjectName(QStringLiteral("auslosung"));
    // Long captions must not widen the main window: the selector may shrink.
    m_auswahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the size policy above, this keeps the selector at least 12 characters wide.
    m_auswahl->setMinimumContentsLength(12);
    m_konkurrenz = new QLabel;
    m_anzahl = new QLabel;
    m_abhaengig = new QLabel;
    m_aktiv = new QCheckBox(QStringLiteral("Auslosung Aktiv"));
    m_aktiv->setObjectName(QStringLiteral("aktiv"));
    m_betrieb = new QLabel;
    m_betrieb->setObjectName(QStringLiteral("betrieb"));
    m_gruppen = new QTabBar;
    m_gruppen->setObjectName(QStringLiteral("gruppen"));
    m_gruppen->setExpanding(false);

    auto* kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Auslosung auswählen:"), m_auswahl);
    kopf->addRow(QStringLiteral("Konkurrenz:"), m_konkurrenz);
    kopf->addRow(QStringLiteral("Anzahl Spieler:"), m_anzahl);
    kopf->addRow(QStringLiteral("abhängige Auslosung:"), m_abhaengig);

    auto* befehle = new QGridLayout;
    int k = 0;
    // Six commands, four to a row: Neu, Ändern, Löschen and Optionen in row 0, the two übernehmen
    // buttons in row 1.
    for (const char* t :
         {"Neu", "Ändern", "Löschen", "Optionen", "Ergebnisse &übernehmen", "Platzierung &übernehmen"}) {
        befehle->addWidget(neuerKnopf(QString::fromUtf8(t)), k / 4, k % 4);
        ++k;
    }
    m_raster = new QComboBox;
    m_raster->setObjectName(QStringLiteral("raster"));
    // auslosen and gruppeInKo read the current text as the number 2 or 4.
    m_raster->addItems({QStringLiteral("2"), QStringLiteral("4")});
    m_rasterText = new QLabel(QStringLiteral("Rasterzahl KO Auslosung"));
    auto* status = new QHBoxLayout;
    status->addWidget(m_aktiv);
    status->addWidget(m_betrieb);
    status->addStretch();
    status->addWidget(m_rasterText);
    status->addWidget(m_raster);
    m_tauschText = new QLabel;
    m_tauschText->setObjectName(QStringLiteral("tausch"));
    status->addWidget(m_tauschText);

    m_ausStarterliste = new QLabel(AktivLabels::starterlisteText());
    m_ausStarterliste->setObjectName(QStringLiteral("ausStarterliste"));
    m_inAuslosung = new QLabel(AktivLabels::auslosungText());
    m_inAuslosung->setObjectName(QStringLiteral("inAuslosung"));
    auto* aktivAnderswo = new QHBoxLayout;
    // Both stay hidden until auslosungZeigen finds players active elsewhere.
    for (QLabel* l : {m_ausStarterliste, m_inAuslosung}) {
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        l->hide();
        aktivAnderswo->addWidget(l);
    }
    aktivAnderswo->addStretch();

    // The legend of the markers, in the colours of the position list.
    auto* legende = new QHBoxLayout;
    // Marker 5 shows both legend texts joined.
    const std::pair<int, QString> marker[] = {{2, AuslosungPruefen::legendeNichtOptimal()},
                                              {3, AuslosungPruefen::legendeGleicherVerein()},
                                              {5, AuslosungPruefen::legendeNichtOptimal() +
                                                      QStringLiteral("; ") +
                                                      AuslosungPruefen::legendeGleicherVerein()}};
    for (const auto& [nr, text] : marker) {
        auto* l = new QLabel(text);
        l->setObjectName(QStringLiteral("legende%1").arg(nr));
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(markerFarbe(nr).name()));
        // The legend must not widen the main window: its lines wrap instead.
        l->setWordWrap(true);
        legende->addWidget(l);
    }
    legende->addStretch();

    // Shown while an automatic draw runs; painted directly, since the run takes no events.
    m_warten = new QWidget;
    m_warten->setObjectName(QStringLiteral("warten"));
    auto* warten = new QHBoxLayout(m_warten);
    warten->addWidget(new QLabel(QStringLiteral("Auslosung wird durchgeführt! Bitte warten!")));
    m_fortschritt = new QProgressBar;
    m_fortschritt->setRange(0, 100);
    warten->addWidget(m_fortschritt, 1);
    m_warten->hide();

    m_art = new QGridLayout;
    // Each kind button is created disabled and registered by caption; artKnoepfeLegen places the
    // ones shown.
    for (const char* t : kArtKnoepfe)
        neuerKnopf(QString::fromUtf8(t));
    artKnoepfeLegen();

    m_positionsModell = new PositionsModell(
        {QStringLiteral("Pos."), QStringLiteral("Name"), QStringLiteral("Verein"), QStringLiteral("Gebiet"),
         QStringLiteral("Q-TTR"), QStringLiteral("Sperre"), QStringLiteral("Auswahl")},
        this);
    m_positionen = new QTableView;
    m_positionen->setObjectName(QStringLiteral("positionen"));
    gitterEinrichten(m_positionen, m_positionsModell);
    m_teilnehmerModell = new ListenModell(
        {QStringLiteral("Q-TTR"), QStringLiteral("Anw."), QStringLiteral("Name"), QStringLiteral("Verein"),
         QStringLiteral("Gebiet"), QStringLiteral("Gr."), QStringLiteral("Platz"), QStringLiteral("Ausw.")},
        this);
    m_teilnehmer = new QTableView;
    m_teilnehmer->setObjectName(QStringLiteral("teilnehmer"));
    gitterEinrichten(m_teilnehmer, m_teilnehmerModell);
    // The column titles choose one of the list's own sorts, kept for the program run.
    m_teilnehmer->setSortingEnabled(false);
    m_teilnehmer->horizontalHeader()->setSectionsClickable(true);
    m_teilnehmer->horizontalHeader()->setSortIndicatorShown(true);
    connect(m_teilnehmer->horizontalHeader(), &QHeaderView::sectionClicked, this,
            alsBefehl(m_prompt, [this](int spalte) { sortieren(spalte); }));

    auto* listen = new QHBoxLayout;
    listen->addWidget(m_positionen, 1);
    listen->addWidget(m_teilnehmer, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(befehle);
    layout->addLayout(status);
    layout->addWidget(m_warten);
    layout->addLayout(aktivAnderswo);
    layout->addLayout(m_art);
    layout->addWidget(m_gruppen);
    layout->addLayout(listen, 1);
    layout->addLayout(legende);

    // After each command this rebuilds the page for whichever draw is selected then.
    const auto danach = [this] { geaendert(aktuelleAuslosung()); };
    connect(knopf(QStringLiteral("Neu")), &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { neu(); }, danach));
    connect(knopf(QStringLiteral("Ändern")), &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { aendern(); }, danach));
    connect(knopf(QStringLiteral("Löschen")), &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { loeschen(); }, danach));
    connect(m_aktiv, &QCheckBox::clicked, this,
            alsBefehl(
                m_prompt, [this](bool an) { aktivSchalten(an); }, danach));
    // A switch of draw clears the after-undo state before the page is rebuilt.
    connect(m_auswahl, &QComboBox::currentIndexChanged, this, alsBefehl(m_prompt, [this] {
                m_nachRueckgaengig = false;
                auslosungZeigen();
            }));
    connect(m_gruppen, &QTabBar::currentChanged, this, alsBefehl(m_prompt, [this] { positionenLesen(); }));
    // These three buttons are connected directly below, with the rebuild afterwards.
    const std::pair<const char*, std::function<void()>> eigene[] = {
        {"Gruppenkonfiguration", [this] { gruppenkonfiguration(); }},
        {"KO-Feld Konfiguration", [this] { koFeldKonfiguration(); }},
        {"Optionen", [this] { optionen(); }},
    };
    // Each setBefehl also reruns auslosungZeigen, so the button's enablement reflects the command
    // just registered.
    setBefehl(QStringLiteral("Auslosen"), [this] { auslosen(); });
    setBefehl(QStringLiteral("&Auslosen &Rückgängig"), [this] { rueckgaengig(); });
    setBefehl(QStringLiteral("&Auslosen Gruppe in KO"), [this] { gruppeInKo(); });
    setBefehl(QStringLiteral("&KO Auslosung setzen"), [this] { koAuswahl(true); });
    setBefehl(QStringLiteral("&KO Auslosung entfernen"), [this] { koAuswahl(false); });
    const std::pair<const char*, std::function<void()>> position[] = {
        {"Spieler zuordnen", [this] { zuordnen(); }},
        {"Spieler löschen", [this] { entfernen(); }},
        {"Spieler tauschen", [this] { tauschen(); }},
        {"Gruppe Spieler löschen", [this] { gruppeLeeren(); }},
        {"Alle Spieler löschen", [this] { alleLeeren(); }},
        {"Freilos setzen", [this] { freilos(true); }},
        {"Freilos löschen", [this] { freilos(false); }},
        {"Spieler sperren", [this] { sperren(true); }},
        {"Spieler entsperren", [this] { sperren(false); }},
        {"Spieler ausser Konkurrenz", [this] { ausserKonkurrenz(true); }},
        {"Spieler in Konkurrenz", [this] { ausserKonkurrenz(false); }},
    };
    // Names are written without '&' here; setBefehl strips it anyway, so both forms reach the same
    // key.
    for (const auto& [name, f] : position)
        setBefehl(QString::fromUtf8(name), f);
    setBefehl(QStringLiteral("Auslosung prüfen"), [this] { pruefen(); });
    connect(m_positionen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { paareZeigen(); }));
    connect(m_teilnehmer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { teilnehmerKnoepfe(); }));
    for (const auto& [name, f] : eigene)
        connect(knopf(QString::fromUtf8(name)), &QPushButton::clicked, this, alsBefehl(m_prompt, f, danach));
    // Every other button looks up its command at click time, so a command registered later still
    // applies; a button with no command does nothing.
    for (const auto& [name, k] : m_knoepfe) {
        if (name == QStringLiteral("Neu") || name == QStringLiteral("Ändern") ||
            name == QStringLiteral("Löschen") || name == QStringLiteral("Gruppenkonfiguration") ||
            name == QStringLiteral("KO-Feld Konfiguration") || name == QStringLiteral("Optionen"))
            continue;
        connect(k, &QPushButton::clicked, this,
                alsBefehl(
                    m_prompt,
                    [this, name = name] {
                        // The lookup uses the stripped name, which is the key setBefehl stores
                        // under.
                        if (const auto it = m_befehle.find(name); it != m_befehle.end() && it->second)
                            it->second();
                    },
                    danach));
    }
}

void AuslosungSeite::setBefehl(const QString& name, std::function<void()> befehl) {
    // Stored under the stripped caption, the same key neuerKnopf uses for the button.
    m_befehle[ohneKuerzel(name)] = std::move(befehl);
    auslosungZeigen();
}

QPushButton* AuslosungSeite::neuerKnopf(const QString& text) {
    auto* k = new QPushButton(text);
    // The object name is the stripped caption as well, so tests and lookups need no '&'.
    k->setObjectName(ohneKuerzel(text));
    Dialog::nebenKnopf(k);
    // Commands of later steps keep their place and stay disabled until they come.
    k->setEnabled(false);
    // A second button with the same stripped caption would replace the first in the map.
    m_knoepfe[ohneKuerzel(text)] = k;
    return k;
}

QPushButton* AuslosungSeite::knopf(const QString& text) const {
    const auto it = m_knoepfe.find(ohneKuerzel(text));
    // An unknown caption gives nullptr; the callers in this file dereference the result directly.
    return it == m_knoepfe.end() ? nullptr : it->second;
}

QString AuslosungSeite::wert(const QString& label) const {
    // Any caption not matched below returns the operating-state text.
    if (label == QStringLiteral("Konkurrenz:"))
        return m_konkurrenz->text();
    if (label == QStringLiteral("Anzahl Spieler:"))
        return m_anzahl->text();
    if (label == QStringLiteral("abhängige Auslosung:"))
        return m_abhaengig->text();
    return m_betrieb->text();
}

void AuslosungSeite::zeigeTurnier(int t_id, int al_id) {
    m_t_id = t_id;
    {
        // Blocked so that clearing and adding items do not each trigger a rebuild; auslosungZeigen
        // runs once afterwards.
        const QSignalBlocker still(m_auswahl);
        m_auswahl->clear();
        for (const AuslosungZeile& z : m_auslosungen.liste(t_id))
            m_auswahl->addItem(z.caption, z.al_id);
        // If al_id is not listed, findData gives -1 and max selects the first draw, or -1 when the
        // list is empty.
        m_auswahl->setCurrentIndex(std::max(m_auswahl->findData(al_id), m_auswahl->count() > 0 ? 0 : -1));
    }
    auslosungZeigen();
}

void AuslosungSeite::waehle(int al_id, int syf_id) {
    int grnr = 0;
    // grnr stays 0 when no field has this syf_id.
    for (const SystemfeldZeile& f : Systemfelder(m_db, m_prompt).liste(al_id))
        if (f.syf_id == syf_id)
            grnr = f.grnr;
    const int i = m_auswahl->findData(al_id);
    if (i < 0)
        return;
    // A change of index fires currentIndexChanged, which rebuilds the tabs before the search
    // below.
    if (i != m_auswahl->currentIndex())
        m_auswahl->setCurrentIndex(i);
    // A grnr of 0 skips the search; tabs are matched by their caption "Gr. N".
    const int tab = grnr > 0 ? m_gruppen->count() : -1;
    for (int t = 0; t < tab; ++t)
        if (m_gruppen->tabText(t) == QStringLiteral("Gr. ") + QString::number(grnr))
            m_gruppen->setCurrentIndex(t);
}

int AuslosungSeite::aktuelleAuslosung() const {
    return m_auswahl->currentIndex() < 0 ? 0 : m_auswahl->currentData().toInt();
}

void AuslosungSeite::auslosungZeigen() {
    const int al_id = aktuelleAuslosung();
    // Without a draw, z is empty and the default-built state drives every control as for no draw.
    const std::optional<AuslosungZeile> z = al_id ? m_auslosungen.lesen(al_id) : std::nullopt;
    const std::optional<AuslosungTabZustand> s = z ? m_tab.zustand(al_id) : std::nullopt;
    const AuslosungTabZustand leer;
    const AuslosungTabZustand& st = s ? *s : leer;

    QString konkurrenz;
    // The competition name is found by scanning the tournament's competitions for the draw's
    // kn_id.
    if (z)
        for (const auto& [kn_id, kn_bez] : m_auslosungen.konkurrenzen(m_t_id))
            if (kn_id == z->kn_id)
                konkurrenz = kn_bez;
    m_konkurrenz->setText(konkurrenz);
    m_anzahl->setText(z ? QString::number(z->alanz) : QString());
    m_abhaengig->setText(st.abhaengig);
    {
        const QSignalBlocker still(m_aktiv);
        m_aktiv->setChecked(st.aktiv);
    }
    m_aktiv->setEnabled(z && st.aktivSchalter);
    m_betrieb->setText(z ? st.betrieb : QString());
    // Red when the state text is "IN BETRIEB", green for anything else.
    const bool inBetrieb = st.betrieb == QStringLiteral("IN BETRIEB");
    m_betrieb->setStyleSheet(inBetrieb ? QStringLiteral("color: red; font-weight: bold")
                                       : QStringLiteral("color: green; font-weight: bold"));
    {
        // Blocked so that rebuilding the tabs does not reread positions for each change;
        // positionenLesen runs once at the end.
        const QSignalBlocker still(m_gruppen);
        const int vorher = m_gruppen->currentIndex();
        while (m_gruppen->count() > 0)
            m_gruppen->removeTab(0);
        for (const QString& t : st.tabs)
            m_gruppen->addTab(t);
        // The tabs stand in the order of the fields, by grnr.
        int t = 0;
        m_gruppenNr.clear();
        // Tab t gets the t-th field's syf_id and grnr; a tab with no field gets no data, so
        // aktuellesFeld gives 0 and gewaehltePosition rejects it.
        for (const SystemfeldZeile& f :
             z ? Systemfelder(m_db, m_prompt).liste(al_id) : std::vector<SystemfeldZeile>{})
            if (t < m_gruppen->count()) {
                m_gruppen->setTabData(t++, f.syf_id);
                m_gruppenNr.push_back(f.grnr);
            }
        // Another draw starts at its first group; the same one keeps the group shown.
        const int tab = al_id == m_gezeigt ? std::max(vorher, 0) : 0;
        // With no tabs, min(tab, -1) leaves no tab selected.
        m_gruppen->setCurrentIndex(std::min(tab, m_gruppen->count() - 1));
        m_gezeigt = al_id;
    }
    // Tabs added while the page is hidden would otherwise keep the bar at no height.
    m_gruppen->setMinimumHeight(m_gruppen->count() > 0 ? m_gruppen->sizeHint().height() : 0);

    knopf(QStringLiteral("Neu"))->setEnabled(m_t_id > 0);
    knopf(QStringLiteral("Ändern"))->setEnabled(z.has_value());
    knopf(QStringLiteral("Löschen"))->setEnabled(z && st.loeschen);
    // Entsperren, in Konkurrenz and the two KO Auslosung buttons start hidden here; paareZeigen
    // and teilnehmerKnoepfe show them for the selected row.
    const std::pair<const char*, bool> sichtbar[] = {
        {"Gruppenkonfiguration", st.gruppenkonfiguration},
        {"KO-Feld Konfiguration", st.koFeldKonfiguration},
        {"Freilos setzen", st.freilosSetzen},
        {"Freilos löschen", st.freilosSetzen},
        {"Gruppe Spieler löschen", st.gruppeSpielerLoeschen},
        {"Spieler sperren", st.spielerSperren},
        {"Spieler entsperren", false},
        {"Spieler ausser Konkurrenz", st.spielerAusserKonkurrenz},
        {"Spieler in Konkurrenz", false},
        {"CH Nächste Runde auslosen", st.chNaechsteRunde},
        {"CH Spielpaarungen ändern", st.chSpielpaarungen},
        {"Auslosen Gruppe in RG", st.auslosenGruppeInRg},
        {"Auslosen Gruppe in KO", st.auslosenGruppeInKo},
        {"KO Auslosung setzen", false},
        {"KO Auslosung entfernen", false},
        {"Ergebnisse übernehmen", st.ergebnisseUebernehmen},
        {"Platzierung übernehmen", st.platzierungUebernehmen},
    };
    for (const auto& [name, an] : sichtbar)
        knopf(QString::fromUtf8(name))->setVisible(an);
    m_sperrenSichtbar = st.spielerSperren;
    m_bearbeiten = z && st.bearbeiten;
    // The KO marker buttons apply only when Group-in-KO is possible and there is exactly one tab.
    m_koAuswahlSichtbar = st.auslosenGruppeInKo && st.tabs.size() == 1;
    m_ausserSichtbar = st.spielerAusserKonkurrenz;
    const bool ko = z && z->sy_typ == 2;
    m_raster->setVisible(ko);
    m_rasterText->setVisible(ko);
    knopf(QStringLiteral("Gruppenkonfiguration"))->setEnabled(z.has_value());
    knopf(QStringLiteral("KO-Feld Konfiguration"))->setEnabled(z && st.koFeldKonfigurationAktiv);
    knopf(QStringLiteral("Optionen"))->setEnabled(z && st.mitFeld);
    // Only buttons with a registered command are set here; the others keep the disabled state
    // neuerKnopf gave them.
    for (const auto& [name, k] : m_knoepfe) {
        const auto befehl = m_befehle.find(name);
        if (befehl == m_befehle.end() || !befehl->second)
            continue;
        // The default needs a draw with a field; the editing commands need st.bearbeiten instead,
        // and the two übernehmen commands only a draw.
        bool an = z && st.mitFeld;
        for (const char* b : kBearbeiten)
            if (name == QString::fromUtf8(b))
                an = z && st.bearbeiten;
        if (name == QStringLiteral("Ergebnisse übernehmen") ||
            name == QStringLiteral("Platzierung übernehmen"))
            an = z.has_value();
        k->setEnabled(an);
    }
    // A pending swap started in another draw is dropped.
    if (m_tausch && m_tausch->al_id != al_id)
        m_tausch.reset();
    // tauschText returns the label's own text only while a swap is pending, so this clears the
    // label once m_tausch is reset.
    m_tauschText->setText(tauschText());
    // Without a draw, both label lists are empty and both labels are hidden.
    const AktivLabels aktiv = z ? AuslosungPruefen(m_db, m_prompt).aktivAnderswo(al_id) : AktivLabels{};
    const std::pair<QLabel*, const std::vector<AktivAnderswo>*> labels[] = {
        {m_ausStarterliste, &aktiv.ausStarterliste}, {m_inAuslosung, &aktiv.inAuslosung}};
    for (const auto& [label, spieler] : labels) {
        QString hinweis;
        for (const AktivAnderswo& a : *spieler)
            hinweis += a.hinweis();
        label->setToolTip(hinweis);
        label->setVisible(!spieler->empty());
    }
    // Runs after the flags above are set, because the button checks in both readers use
    // m_bearbeiten and the visibility flags.
    positionenLesen();
    teilnehmerLesen();
}

int AuslosungSeite::aktuellesFeld() const {
    const int t = m_gruppen->currentIndex();
    // 0 when no tab is selected or the tab has no syf_id.
    return t < 0 ? 0 : m_gruppen->tabData(t).toInt();
}

void AuslosungSeite::positionenLesen() {
    const int syf_id = aktuellesFeld();
    // syf_id 0 gives empty lists.
    std::vector<PositionsZeile> positionen =
        syf_id ? Positionsliste(m_db).liste(syf_id) : std::vector<PositionsZeile>{};
    std::vector<ListenModell::Zeile> zeilen;
    for (const PositionsZeile& p : positionen)
        zeilen.push_back(
            {p.posnr,
             {QString::number(p.posnr), p.name, p.verein, p.gebiet, p.qttr,
              Positionsliste::sperreText(p.sperre), p.auswahl ? QString::number(p.auswahl) : QString()},
             false});
    // m_sperren lines up row by row with the model, so paareZeigen can read the selected row's
    // lock.
    m_sperren.clear();
    for (const PositionsZeile& p : positionen)
        m_sperren.push_back(p.sperre);
    // This cast matches the type m_positionsModell was created with in the constructor.
    static_cast<PositionsModell*>(m_positionsModell)->setzen(std::move(zeilen), std::move(positionen));
    paareZeigen();
}

void AuslosungSeite::paareZeigen() {
    const QModelIndex i = m_positionen->currentIndex();
    // With no valid row the lock counts as 0.
    const int sperre = i.isValid() && i.row() < static_cast<int>(m_sperren.size())
                           ? m_sperren[static_cast<size_t>(i.row())]
                           : 0;
    // Which position buttons apply depends on the lock and on whether the last action was an undo.
    const PositionsKnoepfe k = Positionen::knoepfe(sperre, m_nachRueckgaengig);
    knopf(QStringLiteral("Spieler sperren"))->setVisible(m_sperrenSichtbar && k.sperren);
    knopf(QStringLiteral("Spieler entsperren"))->setVisible(m_sperrenSichtbar && k.entsperren);
    knopf(QStringLiteral("Spieler ausser Konkurrenz"))->setVisible(m_ausserSichtbar && k.ausserKonkurrenz);
    knopf(QStringLiteral("Spieler in Konkurrenz"))->setVisible(m_ausserSichtbar && k.inKonkurrenz);
    knopf(QStringLiteral("Spieler löschen"))->setEnabled(m_bearbeiten && k.entfernen);
    // Visibility may have changed, so the kind buttons are laid out again.
    artKnoepfeLegen();
}

void AuslosungSeite::teilnehmerKnoepfe() {
    const int zeile = aktuelleZeile(m_teilnehmer);
    // m_teilnehmerAuswahl lines up row by row with the participant model.
    const bool gewaehlt = zeile >= 0 && zeile < static_cast<int>(m_teilnehmerAuswahl.size());
    const int amkd_id = gewaehlt ? m_teilnehmerModell->schluessel(zeile) : 0;
    const int marker = gewaehlt ? m_teilnehmerAuswahl[static_cast<size_t>(zeile)] : 0;
    knopf(QStringLiteral("KO Auslosung setzen"))
        ->setVisible(m_koAuswahlSichtbar && Positionen::koAuswahlSetzbar(marker));
    knopf(QStringLiteral("KO Auslosung entfernen"))
        ->setVisible(m_koAuswahlSichtbar && Positionen::koAuswahlEntfernbar(marker));
    QPushButton* gruppeInKo = knopf(QStringLiteral("Auslosen Gruppe in KO"));
    // Enabled only with editing allowed, a row selected, the button shown, and Positionen agreeing
    // for this entry; that service is asked on each row change.
    gruppeInKo->setEnabled(m_bearbeiten && gewaehlt && !gruppeInKo->isHidden() &&
                           Positionen(m_db, m_prompt).gruppeInKoMoeglich(aktuelleAuslosung(), amkd_id));
    artKnoepfeLegen();
}

std::optional<std::pair<int, int>> AuslosungSeite::gewaehltePosition() const {
    const int t = m_gruppen->currentIndex();
    const int zeile = aktuelleZeile(m_positionen);
    // A tab without a group number, or no selected position row, gives nullopt; the pair is (group
    // number, position key).
    if (t < 0 || t >= static_cast<int>(m_gruppenNr.size()) || zeile < 0)
        return std::nullopt;
    return std::pair{m_gruppenNr[static_cast<size_t>(t)], m_positionsModell->schluessel(zeile)};
}

void AuslosungSeite::nachPositionsAenderung(int al_id, std::optional<std::pair<int, int>> position) {
    // Rebuilds first, then moves back to the group and row of the position changed.
    geaendert(al_id);
    if (!position)
        return;
    for (int t = 0; t < static_cast<int>(m_gruppenNr.size()); ++t)
        if (m_gruppenNr[static_cast<size_t>(t)] == position->first && t != m_gruppen->currentIndex())
            m_gruppen->setCurrentIndex(t);
    // zeileVon turns the position key back into its row in the rebuilt model.
    zeileWaehlen(m_positionen, m_positionsModell->zeileVon(position->second));
}

QString AuslosungSeite::tauschText() const {
    return m_tausch ? m_tauschText->text() : QString();
}

void AuslosungSeite::teilnehmerLesen() {
    const int al_id = aktuelleAuslosung();
    // Uses the process-wide sort choice, so every participant list opened in this run shares it.
    const int sortierung = Teilnehmerliste::sitzungsSortierung();
    std::vector<ListenModell::Zeile> zeilen;
    if (al_id)
        for (const TeilnehmerZeile& t : Teilnehmerliste(m_db).liste(al_id, sortierung))
            zeilen.push_back({t.amkd_id,
                              {t.qttr, t.anwesend ? QStringLiteral("ja") : QStringLiteral("nein"), t.name,
                               t.verein, t.gebiet, zahlText(t.grnr), zahlText(t.platz), zahlText(t.auswahl)},
                              false});
    m_teilnehmerAuswahl.clear();
    for (const ListenModell::Zeile& z : zeilen)
        m_teilnehmerAuswahl.push_back(z.werte.value(7).toInt());
    m_teilnehmerModell->setzen(std::move(zeilen));
    teilnehmerKnoepfe();
    // Sort number to column: 1 name→2, 2 club→3, 3 Q-TTR→0 shown descending, 4 group→5, 5 place→6.
    const std::pair<int, int> spalte[] = {{1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}};
    for (const auto& [s, c] : spalte)
        if (s == sortierung)
            m_teilnehmer->horizontalHeader()->setSortIndicator(c, s == 3 ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder);
}

void AuslosungSeite::sortieren(int spalte) {
    // Name, club, Q-TTR, group then place, place then group.
    const std::pair<int, int> sorte[] = {{2, 1}, {3, 2}, {0, 3}, {5, 4}, {6, 5}};
    for (const auto& [c, s] : sorte)
        if (c == spalte)
            Teilnehmerliste::sitzungsSortierung() = s;
    teilnehmerLesen();
}

void AuslosungSeite::artKnoepfeLegen() {
    // The buttons shown close up, three to a row, so a kind leaves no holes.
    int i = 0;
    for (const char* t : kArtKnoepfe) {
        QPushButton* k = knopf(QString::fromUtf8(t));
        // Each button leaves its old cell first, so positions are given out afresh.
        m_art->removeWidget(k);
        // Only buttons hidden with setVisible(false) are skipped; the attribute separates them
        // from buttons not yet shown because the page itself is hidden.
        const bool versteckt = k->isHidden() && k->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!versteckt) {
            // Three to a row: the fourth button shown goes to row 1, column 0.
            m_art->addWidget(k, i / 3, i % 3);
            ++i;
        }
    }
}

void AuslosungSeite::geaendert(int al_id) {
    // Rebuilds the page, then calls the tree hook when one is set.
    zeigeTurnier(m_t_id, al_id);
    if (m_hooks.baumNeu)
        m_hooks.baumNeu();
}

void AuslosungSeite::neu() {
    AuslosungKonfigDialog d(m_db, m_prompt, m_t_id, this);
    if (const std::optional<int> al_id = d.neu())
        geaendert(*al_id);
}

void AuslosungSeite::aendern() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    AuslosungKonfigDialog d(m_db, m_prompt, m_t_id, this);
    if (d.aendern(al_id))
        geaendert(al_id);
}

void AuslosungSeite::loeschen() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    // After a deletion, zeigeTurnier with 0 falls back to the first draw listed.
    if (m_auslosungen.loeschen(al_id))
        geaendert(0);
}

void AuslosungSeite::aktivSchalten(bool aktiv) {
    const int al_id = aktuelleAuslosung();
    if (al_id && m_auslosungen.aktivieren(al_id, aktiv))
        geaendert(al_id);
}

void AuslosungSeite::gruppenkonfiguration() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    GruppenkonfigDialog d(m_db, m_prompt, al_id, this);
    d.exec();
    // Rebuilds whatever the dialog returned.
    geaendert(al_id);
}

void AuslosungSeite::koFeldKonfiguration() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    KoFeldDialog d(m_db, m_prompt, al_id, this);
    if (d.bearbeiten())
        geaendert(al_id);
}

void AuslosungSeite::optionen() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    AuslosungOptionenDialog d(m_db, m_prompt, al_id, this);
    // No rebuild here; the button's connection runs danach after this returns.
    d.bearbeiten();
}

void AuslosungSeite::auslosen() {
    const int al_id = aktuelleAuslosung();
    const std::optional<AuslosungZeile> z = al_id ? m_auslosungen.lesen(al_id) : std::nullopt;
    if (!z)
        return;
    // Other kinds have no seeding; the service refuses them with its message.
    int setzen = 0;
    // Only sy_typ 1 and 2 ask for a seeding mode, and cancelling stops the draw; other kinds pass
    // 0.
    if (z->sy_typ == 1 || z->sy_typ == 2) {
        SetzenDialog d(m_prompt, z->sy_typ, this);
        const std::optional<int> wahl = d.waehlen();
        if (!wahl)
            return;
        setzen = *wahl;
    }
    // Reads 2 or 4 from the combo even when it is hidden for non-KO draws.
    const int raster = m_raster->currentText().toInt();
    // The text of the chosen mode goes to the log; the lambda captures by reference, which holds
    // because laufen calls it at once.
    laufen(*z, Auslosen::setzenAuswahl(z->sy_typ).value(setzen),
           [&](Auslosen& service) { return service.auslosen(al_id, setzen, raster); });
}

void AuslosungSeite::gruppeInKo() {
    const int al_id = aktuelleAuslosung();
    const std::optional<AuslosungZeile> z = al_id ? m_auslosungen.lesen(al_id) : std::nullopt;
    if (!z)
        return;
    GruppeInKoDialog d(m_prompt, this);
    const std::optional<int> wahl = d.waehlen();
    if (!wahl)
        return;
    const int raster = m_raster->currentText().toInt();
    // Choice 1 is passed as true to gruppeInKo.
    laufen(*z, Auslosen::gruppenSiegerAuswahl().value(*wahl),
           [&](Auslosen& service) { return service.gruppeInKo(al_id, *wahl == 1, raster); });
}

void AuslosungSeite::laufen(const AuslosungZeile& z, const QString& setzen,
                            const std::function<std::optional<AuslosungsLauf>(Auslosen&)>& lauf) {
    Auslosen service(m_db, m_prompt);
    // Each progress report sets the bar and repaints the waiting strip at once.
    service.fortschritt = [this](int prozent) {
        m_fortschritt->setValue(prozent);
        m_warten->repaint();
    };
    m_fortschritt->setValue(0);
    m_warten->show();
    m_warten->repaint();
    std::optional<AuslosungsLauf> ergebnis;
    // On an exception the waiting strip is hidden before the exception is passed on.
    try {
        ergebnis = lauf(service);
    } catch (...) {
        m_warten->hide();
        throw;
    }
    m_warten->hide();
    m_fortschritt->setValue(0);
    // A failed run changes nothing; the previous run kept for undo stays.
    if (!ergebnis)
        return;
    // The groups of this run are what rueckgaengig reverses.
    m_letzterLauf = ergebnis->gruppen;
    m_nachRueckgaengig = false;
    // Re-read first: the main window's refresh writes the status bar too.
    geaendert(z.al_id);
    // Both hooks are optional; the status line shows the random start value of the run.
    if (m_hooks.status)
        m_hooks.status(QStringLiteral("Zufallsstartwert: ") + QString::number(ergebnis->seed));
    if (m_hooks.protokoll)
        m_hooks.protokoll(z.al_id, z.caption, setzen, ergebnis->seed);
}

void AuslosungSeite::koAuswahl(bool setzen) {
    const int al_id = aktuelleAuslosung();
    const int zeile = aktuelleZeile(m_teilnehmer);
    // Needs a draw and a selected participant.
    if (!al_id || zeile < 0)
        return;
    if (!Positionen(m_db, m_prompt).koAuswahl(al_id, m_teilnehmerModell->schluessel(zeile), setzen))
        return;
    geaendert(al_id);
    const int n = m_teilnehmerModell->rowCount();
    // The same row index is selected again, clamped when the list has shrunk.
    if (n > 0)
        zeileWaehlen(m_teilnehmer, std::min(zeile, n - 1));
}

void AuslosungSeite::zuordnen() {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    const int zeile = aktuelleZeile(m_teilnehmer);
    // Needs a draw, a selected position and a selected participant.
    if (!al_id || !pos || zeile < 0)
        return;
    if (!Positionen(m_db, m_prompt)
             .zuordnen(al_id, pos->first, pos->second, m_teilnehmerModell->schluessel(zeile)))
        return;
    nachPositionsAenderung(al_id, pos);
    // The list keeps its place: the next participant moves up into the row.
    const int n = m_teilnehmerModell->rowCount();
    if (n > 0)
        zeileWaehlen(m_teilnehmer, std::min(zeile, n - 1));
}

void AuslosungSeite::entfernen() {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    // Runs only with a draw and a selected position; on success the page returns to that position.
    if (al_id && pos && Positionen(m_db, m_prompt).entfernen(al_id, pos->first, pos->second))
        nachPositionsAenderung(al_id, pos);
}

void AuslosungSeite::tauschen() {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    if (!al_id || !pos)
        return;
    Positionen positionen(m_db, m_prompt);
    // The first click only records the position and shows its text; the second click swaps with
    // it.
    if (!m_tausch) {
        const std::optional<QString> anzeige = positionen.tauschAnzeige(al_id, pos->first, pos->second);
        if (!anzeige)
            return;
        m_tausch = Tausch{al_id, pos->first, pos->second};
        m_tauschText->setText(*anzeige);
        return;
    }
    const Tausch erste = *m_tausch;
    // The pending swap is cleared before the service call, so a failed swap also starts over.
    m_tausch.reset();
    m_tauschText->clear();
    // On success the page shows the second position.
    if (positionen.tauschen(al_id, erste.grnr, erste.posnr, pos->first, pos->second))
        nachPositionsAenderung(al_id, pos);
}

void AuslosungSeite::gruppeLeeren() {
    const int al_id = aktuelleAuslosung();
    const int t = m_gruppen->currentIndex();
    // Needs a selected tab that has a group number.
    if (!al_id || t < 0 || t >= static_cast<int>(m_gruppenNr.size()))
        return;
    if (Positionen(m_db, m_prompt).gruppeLeeren(al_id, m_gruppenNr[static_cast<size_t>(t)]))
        geaendert(al_id);
}

void AuslosungSeite::alleLeeren() {
    const int al_id = aktuelleAuslosung();
    if (al_id && Positionen(m_db, m_prompt).alleLeeren(al_id))
        geaendert(al_id);
}

void AuslosungSeite::freilos(bool setzen) {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    // Sets or clears a bye at the selected position, then returns to it.
    if (al_id && pos && Positionen(m_db, m_prompt).freilos(al_id, pos->first, pos->second, setzen))
        nachPositionsAenderung(al_id, pos);
}

void AuslosungSeite::sperren(bool sperren) {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    // Locks or unlocks the selected position, then returns to it.
    if (al_id && pos && Positionen(m_db, m_prompt).sperren(al_id, pos->first, pos->second, sperren))
        nachPositionsAenderung(al_id, pos);
}

void AuslosungSeite::ausserKonkurrenz(bool ausser) {
    const int al_id = aktuelleAuslosung();
    const auto pos = gewaehltePosition();
    // Moves the selected position out of the competition or back in, then returns to it.
    if (al_id && pos && Positionen(m_db, m_prompt).ausserKonkurrenz(al_id, pos->first, pos->second, ausser))
        nachPositionsAenderung(al_id, pos);
}

void AuslosungSeite::pruefen() {
    const int al_id = aktuelleAuslosung();
    if (!al_id)
        return;
    PruefenDialog d(m_db, m_prompt, al_id, this);
    // Rebuilds only when the check dialog reports a change.
    if (d.pruefen())
        geaendert(al_id);
}

void AuslosungSeite::rueckgaengig() {
    // Only the last run of this page can be undone; before any run there is nothing to undo.
    if (m_letzterLauf.empty())
        return;
    if (!Auslosen(m_db, m_prompt).rueckgaengig(m_letzterLauf))
        return;
    // Set before the rebuild, so paareZeigen passes it to Positionen::knoepfe during geaendert.
    m_nachRueckgaengig = true;
    geaendert(aktuelleAuslosung());
}

} // namespace ralivo
