/*
 * Lists all addresses and runs new, change and delete on them through AnschriftDialog and
 * Anschriften. After each command the list is read again and the chosen or neighbouring address is
 * made current. The change and delete buttons are enabled only while the list has rows.
 */
#include "centraldata/ui/AnschriftenDialog.h"

#include "centraldata/ui/AnschriftDialog.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

AnschriftenDialog::AnschriftenDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_anschriften(db, prompt) {
    setWindowTitle(QStringLiteral("Anschriften"));
    resize(900, 500);
    m_modell = new ListenModell({QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Straße"),
                                 QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Tel. (pr.)"),
                                 QStringLiteral("Handy"), QStringLiteral("E-Mail")},
                                this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("anschriften"));
    gitterEinrichten(m_liste, m_modell, QStringLiteral("Anschriften/liste"));
    // Runs after every command, wrapped by alsBefehl, and rereads the list on the address that is
    // then current, so the row stays put even when a command returned early.
    const std::function<void()> danach = [this] { lesen(aktuelleAnschrift()); };
    connect(m_liste, &QTableView::doubleClicked, this,
            alsBefehl(
                m_prompt, [this] { aendern(); }, danach));

    m_neu = new QPushButton(QStringLiteral("&Neu"));
    m_aendern = new QPushButton(QStringLiteral("&Ändern"));
    m_loeschen = new QPushButton(QStringLiteral("&Löschen"));
    auto* schliessen = new QPushButton(QStringLiteral("&Schließen"));
    connect(m_neu, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { neu(); }, danach));
    connect(m_aendern, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { aendern(); }, danach));
    connect(m_loeschen, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { loeschen(); }, danach));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    m_anzahl = new QLabel;

    auto* unten = new QHBoxLayout;
    unten->addWidget(m_anzahl);
    unten->addStretch();
    for (QPushButton* k : {m_neu, m_aendern, m_loeschen, schliessen}) {
        k->setAutoDefault(false);
        unten->addWidget(k);
    }
    // Wires the list's keys to the change and delete buttons.
    listenTasten(m_liste, m_aendern, m_loeschen);
    QLineEdit* filter = filterFeld(m_liste);
    filter->setObjectName(QStringLiteral("anschriftFilter"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(m_liste);
    layout->addLayout(unten);
    // Key 0 matches no row, so the first row becomes current, or none when the list is empty.
    lesen(0);
}

void AnschriftenDialog::lesen(int n_id) {
    std::vector<ListenModell::Zeile> zeilen;
    for (const AnschriftZeile& a : m_anschriften.liste()) {
        const AnschriftDaten& d = a.daten;
        zeilen.push_back(
            {a.n_id, {d.name, d.vorname, d.strasse, d.plz, d.ort, d.telpr, d.handy, d.email}, false});
    }
    m_modell->setzen(std::move(zeilen));
    m_anzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_modell->rowCount()));
    const int zeile = m_modell->zeileVon(n_id);
    // Fallback order: the row of n_id, else the first row, else -1 for no selection when the list
    // is empty.
    zeileWaehlen(m_liste, zeile >= 0 ? zeile : (m_modell->rowCount() > 0 ? 0 : -1));
    knoepfeSetzen();
}

void AnschriftenDialog::knoepfeSetzen() {
    const bool zeilen = m_modell->rowCount() > 0;
    m_aendern->setEnabled(zeilen);
    m_loeschen->setEnabled(zeilen);
}

void AnschriftenDialog::positioniere(int n_id) {
    lesen(n_id);
}

int AnschriftenDialog::aktuelleAnschrift() const {
    return m_modell->schluessel(aktuelleZeile(m_liste));
}

void AnschriftenDialog::neu() {
    // When Anschriften refuses a new entry, the edit window is not opened.
    if (!m_anschriften.neuMoeglich())
        return;
    AnschriftDialog fenster(m_db, m_prompt, this);
    if (const std::optional<int> n_id = fenster.neu())
        lesen(*n_id);
}

void AnschriftenDialog::aendern() {
    const int n_id = aktuelleAnschrift();
    if (n_id <= 0)
        return;
    AnschriftDialog fenster(m_db, m_prompt, this);
    // The returned key may be a copy's, so the list is positioned on that key rather than on n_id.
    if (const std::optional<int> neu = fenster.aendern(n_id))
        lesen(*neu);
}

void AnschriftenDialog::loeschen() {
    const int n_id = aktuelleAnschrift();
    // The neighbour is taken while the row still exists; after the delete, lesen lands on it, or
    // on the first row when the key is no longer found.
    const int danach = nachbarSchluessel(m_liste);
    if (n_id <= 0)
        return;
    if (m_anschriften.loeschen(n_id))
        lesen(danach);
}

} // namespace ralivo
