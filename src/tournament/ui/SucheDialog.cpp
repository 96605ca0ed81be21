/*
 * Runs a modal search for a player or club to register in tournament t_id: suchen sets the mode
 * and the starting text, reads the lists once and waits for one of the end buttons. The two lists
 * depend on each other by mode. In Spieler mode the text searches players and the club list shows
 * the current player's club. In Verein mode the text searches clubs and the player list shows the
 * current club's players. In Weiter mode the club list holds the fixed club and the text searches
 * its players. m_spieler and m_vereine keep the rows behind the two models, beenden writes the
 * choice into m_wahl, and suchen returns it once the dialog is accepted.
 */
#include "tournament/ui/SucheDialog.h"

#include "centraldata/Vereine.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ralivo {

// Builds the widgets and connections only; no list is read until suchen runs lesen.
SucheDialog::SucheDialog(Db& db, Prompt& prompt, int t_id, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_dienst(db, prompt), m_t_id(t_id) {
    setWindowTitle(QStringLiteral("Suchen nach Spieler/Verein"));
    auto* layout = new QVBoxLayout(this);

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Suchen nach:")));
    m_feld = new QLineEdit;
    m_feld->setObjectName(QStringLiteral("suchtext"));
    m_feld->setPlaceholderText(QStringLiteral("Wildcards *, ?"));
    oben->addWidget(m_feld, 1);
    layout->addLayout(oben);

    auto* listen = new QGridLayout;
    // Rows of this model carry sl_id as their key (see lesen), which gewaehlterSpieler reads back;
    // the club model below carries v_id the same way.
    m_spielerModell = new ListenModell({QStringLiteral("Name"), QStringLiteral("Vorname"),
                                        QStringLiteral("Geburtsdatum"), QStringLiteral("Verein")},
                                       this);
    m_spielerListe = new QTableView;
    m_spielerListe->setObjectName(QStringLiteral("spieler"));
    gitterEinrichten(m_spielerListe, m_spielerModell, QStringLiteral("Suche/spieler"));
    m_vereinModell =
        new ListenModell({QStringLiteral("Nr."), QStringLiteral("Verein"), QStringLiteral("Gebiet")}, this);
    m_vereinListe = new QTableView;
    m_vereinListe->setObjectName(QStringLiteral("vereine"));
    gitterEinrichten(m_vereinListe, m_vereinModell, QStringLiteral("Suche/vereine"));
    m_spielerAnzahl = new QLabel;
    m_spielerAnzahl->setObjectName(QStringLiteral("spielerAnzahl"));
    m_vereinAnzahl = new QLabel;
    m_vereinAnzahl->setObjectName(QStringLiteral("vereinAnzahl"));
    m_vereinLabel = new QLabel(QStringLiteral("Verein: "));
    m_vereinLabel->setObjectName(QStringLiteral("verein"));
    listen->addWidget(new QLabel(QStringLiteral("Spieler")), 0, 0);
    listen->addWidget(new QLabel(QStringLiteral("Vereine")), 0, 1);
    listen->addWidget(m_spielerListe, 1, 0);
    listen->addWidget(m_vereinListe, 1, 1);
    listen->addWidget(m_spielerAnzahl, 2, 0);
    listen->addWidget(m_vereinAnzahl, 2, 1);
    // The club label spans both columns under the two lists.
    listen->addWidget(m_vereinLabel, 3, 0, 1, 2);
    listen->setColumnStretch(0, 3);
    listen->setColumnStretch(1, 2);
    layout->addLayout(listen, 1);

    auto* knoepfe = new QHBoxLayout;
    const auto knopf = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        nebenKnopf(b);
        knoepfe->addWidget(b);
        return b;
    };
    m_uebernehmen = knopf(QStringLiteral("&Spieler übernehmen"), "uebernehmen");
    m_uebernehmen->setDefault(true);
    m_neuerSpieler = knopf(QStringLiteral("Spieler &nicht in Liste beim Verein"), "neuerSpieler");
    m_neuerVerein = knopf(QStringLiteral("Verein nicht in Liste"), "neuerVerein");
    knoepfe->addStretch();
    auto* abbruch = knopf(QStringLiteral("&Abbruch"), "abbrechen");
    layout->addLayout(knoepfe);

    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { beenden(Ende::Uebernehmen); });
    connect(m_neuerSpieler, &QPushButton::clicked, this, [this] { beenden(Ende::NeuerSpieler); });
    connect(m_neuerVerein, &QPushButton::clicked, this, [this] { beenden(Ende::NeuerVerein); });
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the player over only while the button is enabled, that is, while a
    // player row is current.
    connect(m_spielerListe, &QTableView::doubleClicked, this, [this] {
        if (m_uebernehmen->isEnabled())
            beenden(Ende::Uebernehmen);
    });
    // Typing re-reads the lists once the user pauses.
    auto* pause = new QTimer(this);
    // Each edit restarts the single-shot timer, so lesen runs once, 200 ms after the last
    // keystroke; setText in suchen does not emit textEdited and starts no timer.
    pause->setSingleShot(true);
    pause->setInterval(200);
    connect(m_feld, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
    connect(pause, &QTimer::timeout, this, alsBefehl(m_prompt, [this] { lesen(); }));
    // Return reads at once, without waiting for the pause.
    connect(m_feld, &QLineEdit::returnPressed, this, alsBefehl(m_prompt, [this] { lesen(); }));
    // A new current row refreshes the list that depends on it in the current mode.
    connect(m_spielerListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { spielerGewechselt(); }));
    connect(m_vereinListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { vereinGewechselt(); }));
    resize(900, 520);
}

SucheDialog::Wahl SucheDialog::suchen(Modus modus, const QString& text, int v_id) {
    m_modus = modus;
    // Only Weiter keeps a fixed club; the other modes set it to 0, so no club from an earlier call
    // is left behind.
    m_festerVerein = modus == Modus::Weiter ? v_id : 0;
    // Reset so that a choice from an earlier call is never returned.
    m_wahl = {};
    // Weiter starts with an empty text, so all players of the fixed club show, up to kGrenze.
    m_feld->setText(modus == Modus::Weiter ? QString() : text);
    befehl(m_prompt, [this] { lesen(); });
    m_feld->setFocus();
    // Anything but an accept (Abbruch, closing the window, Escape) returns the default Wahl:
    // Abbruch, sl_id 0, v_id 0.
    if (exec() != QDialog::Accepted)
        return {};
    return m_wahl;
}

int SucheDialog::gewaehlterSpieler() const {
    const int z = aktuelleZeile(m_spielerListe);
    // 0 when no row is current, which the callers treat as no choice.
    return z >= 0 ? m_spielerModell->schluessel(z) : 0;
}

int SucheDialog::gewaehlterVerein() const {
    const int z = aktuelleZeile(m_vereinListe);
    return z >= 0 ? m_vereinModell->schluessel(z) : 0;
}

void SucheDialog::lesen() {
    const QString text = m_feld->text();
    // Player mode: the text searches players, the club list follows the chosen player.
    // Club mode: the text searches clubs, the player list follows the chosen club.
    if (m_modus == Modus::Spieler) {
        // The player search is not limited to a club (0).
        m_spieler = m_dienst.spielerSuche(m_t_id, text, 0, kGrenze);
    } else if (m_modus == Modus::Verein) {
        m_vereine = m_dienst.vereinSuche(text, kGrenze);
    } else {
        m_vereine.clear();
        // Weiter reads the fixed club by id, searches by its name and keeps only results with the
        // same v_id, so the list holds that one club in search-row form; a name shared by clubs 12
        // and 40 yields both, and only 12 is kept. If the club can't be read, the list stays
        // empty.
        if (const auto v = Vereine(m_db, m_prompt).lesen(m_festerVerein))
            for (const SuchVerein& s : m_dienst.vereinSuche(v->verein, kGrenze))
                if (s.v_id == m_festerVerein)
                    m_vereine.push_back(s);
        m_spieler = m_dienst.spielerSuche(m_t_id, text, m_festerVerein, kGrenze);
    }
    // Only the list the text searched is filled here; the other one is filled by the change
    // handler called after it.
    if (m_modus == Modus::Spieler) {
        std::vector<ListenModell::Zeile> zeilen;
        for (const SuchSpieler& s : m_spieler)
            zeilen.push_back({s.sl_id, {s.name, s.vorname, s.gebdatum, s.verein}, false});
        m_spielerModell->setzen(std::move(zeilen));
        zeileWaehlen(m_spielerListe, m_spielerModell->rowCount() > 0 ? 0 : -1);
        // Also called directly, so the labels and buttons match the new rows even when no
        // row-change signal arrives, as with an empty result.
        spielerGewechselt();
    } else {
        std::vector<ListenModell::Zeile> zeilen;
        for (const SuchVerein& v : m_vereine)
            zeilen.push_back({v.v_id, {v.vnr, v.verein, v.gebiet}, false});
        m_vereinModell->setzen(std::move(zeilen));
        zeileWaehlen(m_vereinListe, m_vereinModell->rowCount() > 0 ? 0 : -1);
        vereinGewechselt();
    }
}

void SucheDialog::spielerGewechselt() {
    const int sl_id = gewaehlterSpieler();
    QString verein;
    int v_id = 0;
    // Takes the club from the player's search row; with no match the name stays empty and v_id 0.
    for (const SuchSpieler& s : m_spieler)
        if (s.sl_id == sl_id) {
            verein = s.verein;
            v_id = s.v_id;
        }
    m_vereinLabel->setText(QStringLiteral("Verein: ") + verein);
    // Taking a player over needs a current player row.
    m_uebernehmen->setEnabled(sl_id > 0);
    m_spielerAnzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_spielerModell->rowCount()));
    // In the other modes the player list follows the club list, not the reverse, and
    // vereinGewechselt sets the NeuerSpieler button.
    if (m_modus != Modus::Spieler)
        return;
    // The club list shows the chosen player's club.
    std::vector<ListenModell::Zeile> zeilen;
    m_vereine.clear();
    // A player without a club (v_id 0) leaves the club list empty, and that disables NeuerSpieler.
    if (v_id > 0)
        for (const SuchVerein& v : m_dienst.vereinSuche(verein, kGrenze))
            if (v.v_id == v_id) {
                m_vereine.push_back(v);
                zeilen.push_back({v.v_id, {v.vnr, v.verein, v.gebiet}, false});
            }
    // The club selection's signals are blocked during the refill, so vereinGewechselt is not
    // started from here.
    const QSignalBlocker still(m_vereinListe->selectionModel());
    m_vereinModell->setzen(std::move(zeilen));
    zeileWaehlen(m_vereinListe, m_vereinModell->rowCount() > 0 ? 0 : -1);
    m_vereinAnzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_vereinModell->rowCount()));
    m_neuerSpieler->setEnabled(m_vereinModell->rowCount() > 0);
}

void SucheDialog::vereinGewechselt() {
    m_vereinAnzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_vereinModell->rowCount()));
    // A new player at a club needs a club row.
    m_neuerSpieler->setEnabled(m_vereinModell->rowCount() > 0);
    if (m_modus == Modus::Spieler)
        return;
    // In Weiter, m_spieler already holds lesen's text search within the fixed club, so only Verein
    // queries again; the empty text lists all players of the club, capped at kGrenze.
    if (m_modus == Modus::Verein) {
        // The players of the chosen club.
        const int v_id = gewaehlterVerein();
        m_spieler =
            v_id > 0 ? m_dienst.spielerSuche(m_t_id, QString(), v_id, kGrenze) : std::vector<SuchSpieler>{};
    }
    std::vector<ListenModell::Zeile> zeilen;
    for (const SuchSpieler& s : m_spieler)
        zeilen.push_back({s.sl_id, {s.name, s.vorname, s.gebdatum, s.verein}, false});
    // Blocked so that spielerGewechselt runs once, through the direct call below.
    const QSignalBlocker still(m_spielerListe->selectionModel());
    m_spielerModell->setzen(std::move(zeilen));
    zeileWaehlen(m_spielerListe, m_spielerModell->rowCount() > 0 ? 0 : -1);
    spielerGewechselt();
}

void SucheDialog::beenden(Ende ende) {
    // Starts from {ende, 0, 0}; NeuerVerein keeps both ids at 0.
    m_wahl = {ende, 0, 0};
    if (ende == Ende::Uebernehmen) {
        m_wahl.sl_id = gewaehlterSpieler();
        // The chosen player's club comes from their search row; v_id stays 0 if the player has
        // none.
        for (const SuchSpieler& s : m_spieler)
            if (s.sl_id == m_wahl.sl_id)
                m_wahl.v_id = s.v_id;
        // Without a current player the dialog stays open.
        if (m_wahl.sl_id <= 0)
            return;
    } else if (ende == Ende::NeuerSpieler) {
        m_wahl.v_id = gewaehlterVerein();
        // Likewise, a new player without a current club keeps the dialog open.
        if (m_wahl.v_id <= 0)
            return;
    }
    QDialog::accept();
}

} // namespace ralivo
