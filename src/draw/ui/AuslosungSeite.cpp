#include "draw/ui/AuslosungSeite.h"

#include "core/Prompt.h"
#include "draw/Systemfelder.h"
#include "draw/ui/AuslosungKonfigDialog.h"
#include "widgets/Befehl.h"
#include "widgets/Dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace ralivo {

namespace {

QString ohneKuerzel(QString text) {
    return text.remove(QLatin1Char('&'));
}

// The buttons of each kind and of the positions, in the order they stand.
const char* const kArtKnoepfe[] = {"Gruppenkonfiguration",
                                   "KO-Feld Konfiguration",
                                   "Freilos setzen",
                                   "Freil&os löschen",
                                   "Gr&uppe Spieler löschen",
                                   "Sp&ieler sperren",
                                   "Spieler ausser Konkurrenz",
                                   "CH Nächste Runde auslosen",
                                   "CH Spiel&paarungen ändern",
                                   "Auslosen Gruppe in RG",
                                   "Auslosen Gruppe in KO",
                                   "Zeitplan",
                                   "Spielplan",
                                   "Spieler löschen",
                                   "Spieler &tauschen",
                                   "Auslosen",
                                   "&Auslosen &Rückgängig",
                                   "Alle Spieler l&öschen"};

} // namespace

AuslosungSeite::AuslosungSeite(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_hooks(std::move(hooks)), m_auslosungen(db, prompt),
      m_tab(db, prompt) {
    m_auswahl = new QComboBox;
    m_auswahl->setObjectName(QStringLiteral("auslosung"));
    // Long captions must not widen the main window: the selector may shrink.
    m_auswahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    for (const char* t :
         {"Neu", "Ändern", "Löschen", "Optionen", "Ergebnisse &übernehmen", "Platzierung &übernehmen"}) {
        befehle->addWidget(neuerKnopf(QString::fromUtf8(t)), k / 4, k % 4);
        ++k;
    }
    auto* status = new QHBoxLayout;
    status->addWidget(m_aktiv);
    status->addWidget(m_betrieb);
    status->addStretch();

    m_art = new QGridLayout;
    for (const char* t : kArtKnoepfe)
        neuerKnopf(QString::fromUtf8(t));
    artKnoepfeLegen();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(befehle);
    layout->addLayout(status);
    layout->addLayout(m_art);
    layout->addWidget(m_gruppen);
    layout->addStretch();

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
    connect(m_auswahl, &QComboBox::currentIndexChanged, this,
            alsBefehl(m_prompt, [this] { auslosungZeigen(); }));
}

QPushButton* AuslosungSeite::neuerKnopf(const QString& text) {
    auto* k = new QPushButton(text);
    k->setObjectName(ohneKuerzel(text));
    Dialog::nebenKnopf(k);
    // Commands of later steps keep their place and stay disabled until they come.
    k->setEnabled(false);
    m_knoepfe[ohneKuerzel(text)] = k;
    return k;
}

QPushButton* AuslosungSeite::knopf(const QString& text) const {
    const auto it = m_knoepfe.find(ohneKuerzel(text));
    return it == m_knoepfe.end() ? nullptr : it->second;
}

QString AuslosungSeite::wert(const QString& label) const {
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
        const QSignalBlocker still(m_auswahl);
        m_auswahl->clear();
        for (const AuslosungZeile& z : m_auslosungen.liste(t_id))
            m_auswahl->addItem(z.caption, z.al_id);
        m_auswahl->setCurrentIndex(std::max(m_auswahl->findData(al_id), m_auswahl->count() > 0 ? 0 : -1));
    }
    auslosungZeigen();
}

void AuslosungSeite::waehle(int al_id, int syf_id) {
    int grnr = 0;
    for (const SystemfeldZeile& f : Systemfelder(m_db, m_prompt).liste(al_id))
        if (f.syf_id == syf_id)
            grnr = f.grnr;
    const int i = m_auswahl->findData(al_id);
    if (i < 0)
        return;
    if (i != m_auswahl->currentIndex())
        m_auswahl->setCurrentIndex(i);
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
    const std::optional<AuslosungZeile> z = al_id ? m_auslosungen.lesen(al_id) : std::nullopt;
    const std::optional<AuslosungTabZustand> s = z ? m_tab.zustand(al_id) : std::nullopt;
    const AuslosungTabZustand leer;
    const AuslosungTabZustand& st = s ? *s : leer;

    QString konkurrenz;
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
    const bool inBetrieb = st.betrieb == QStringLiteral("IN BETRIEB");
    m_betrieb->setStyleSheet(inBetrieb ? QStringLiteral("color: red; font-weight: bold")
                                       : QStringLiteral("color: green; font-weight: bold"));
    {
        const QSignalBlocker still(m_gruppen);
        while (m_gruppen->count() > 0)
            m_gruppen->removeTab(0);
        for (const QString& t : st.tabs)
            m_gruppen->addTab(t);
    }
    // Tabs added while the page is hidden would otherwise keep the bar at no height.
    m_gruppen->setMinimumHeight(m_gruppen->count() > 0 ? m_gruppen->sizeHint().height() : 0);

    knopf(QStringLiteral("Neu"))->setEnabled(m_t_id > 0);
    knopf(QStringLiteral("Ändern"))->setEnabled(z.has_value());
    knopf(QStringLiteral("Löschen"))->setEnabled(z && st.loeschen);
    const std::pair<const char*, bool> sichtbar[] = {
        {"Gruppenkonfiguration", st.gruppenkonfiguration},
        {"KO-Feld Konfiguration", st.koFeldKonfiguration},
        {"Freilos setzen", st.freilosSetzen},
        {"Freilos löschen", st.freilosSetzen},
        {"Gruppe Spieler löschen", st.gruppeSpielerLoeschen},
        {"Spieler sperren", st.spielerSperren},
        {"Spieler ausser Konkurrenz", st.spielerAusserKonkurrenz},
        {"CH Nächste Runde auslosen", st.chNaechsteRunde},
        {"CH Spielpaarungen ändern", st.chSpielpaarungen},
        {"Auslosen Gruppe in RG", st.auslosenGruppeInRg},
        {"Auslosen Gruppe in KO", st.auslosenGruppeInKo},
        {"Ergebnisse übernehmen", st.ergebnisseUebernehmen},
        {"Platzierung übernehmen", st.platzierungUebernehmen},
    };
    for (const auto& [name, an] : sichtbar)
        knopf(QString::fromUtf8(name))->setVisible(an);
    artKnoepfeLegen();
}

void AuslosungSeite::artKnoepfeLegen() {
    // The buttons shown close up, three to a row, so a kind leaves no holes.
    int i = 0;
    for (const char* t : kArtKnoepfe) {
        QPushButton* k = knopf(QString::fromUtf8(t));
        m_art->removeWidget(k);
        const bool versteckt = k->isHidden() && k->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!versteckt) {
            m_art->addWidget(k, i / 3, i % 3);
            ++i;
        }
    }
}

void AuslosungSeite::geaendert(int al_id) {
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
    if (m_auslosungen.loeschen(al_id))
        geaendert(0);
}

void AuslosungSeite::aktivSchalten(bool aktiv) {
    const int al_id = aktuelleAuslosung();
    if (al_id && m_auslosungen.aktivieren(al_id, aktiv))
        geaendert(al_id);
}

} // namespace ralivo
