/*
 * Lists the groups of one draw with their system, player count and first place, and offers create,
 * automatic creation, change and delete. Each command opens GruppeDialog or GruppenAnzahlDialog,
 * or deletes through Systemfelder; on success it re-reads the list through lesen and selects the
 * affected group. lesen also fetches from AuslosungTab the text about unplanned participants and
 * whether new groups are possible. knoepfeSetzen enables the buttons from that flag and from the
 * current row.
 */
#include "draw/ui/GruppenkonfigDialog.h"

#include "draw/ui/GruppeDialog.h"
#include "draw/ui/GruppenAnzahlDialog.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// A side button with an object name, styled through Dialog::nebenKnopf.
QPushButton* knopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    Dialog::nebenKnopf(k);
    return k;
}
} // namespace

GruppenkonfigDialog::GruppenkonfigDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_felder(db, prompt), m_tab(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("Gruppenkonfiguration"));
    resize(560, 420);
    m_modell = new ListenModell({QStringLiteral("Gruppe Nr."), QStringLiteral("Spielsystem"),
                                 QStringLiteral("Anzahl Spieler"), QStringLiteral("Ab Platz")},
                                this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("gruppen"));
    gitterEinrichten(m_liste, m_modell, QStringLiteral("Gruppenkonfiguration/gruppen"));
    m_nichtVerplant = new QLabel;
    m_nichtVerplant->setObjectName(QStringLiteral("nichtVerplant"));
    m_neu = knopf(QStringLiteral("Neue Gruppe"), QStringLiteral("neu"));
    m_auto = knopf(QStringLiteral("Autom. &Gruppen"), QStringLiteral("automatisch"));
    m_aendern = knopf(QStringLiteral("Ändern"), QStringLiteral("aendern"));
    m_loeschen = knopf(QStringLiteral("Löschen"), QStringLiteral("loeschen"));
    auto* schliessen = knopf(QStringLiteral("&Schließen"), QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    // Each button's command goes to alsBefehl together with a re-read that keeps the current group
    // selected.
    const std::pair<QPushButton*, std::function<void()>> befehle[] = {
        {m_neu, [this] { neueGruppe(); }},
        {m_auto, [this] { automatisch(); }},
        {m_aendern, [this] { aendern(); }},
        {m_loeschen, [this] { loeschen(); }},
    };
    for (const auto& [k, f] : befehle)
        connect(k, &QPushButton::clicked, this, alsBefehl(m_prompt, f, [this] { lesen(aktuelleGruppe()); }));
    listenTasten(m_liste, m_aendern, m_loeschen);
    connect(m_liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { knoepfeSetzen(); });

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k : {m_neu, m_auto, m_aendern, m_loeschen})
        knoepfe->addWidget(k);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    auto* oben = new QHBoxLayout;
    oben->addWidget(m_liste, 1);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addWidget(m_nichtVerplant);
    lesen();
}

// Returns 0 when no row is current, otherwise that row's key, which lesen fills with the group
// number; callers treat values of 0 or less as no group.
int GruppenkonfigDialog::aktuelleGruppe() const {
    const int zeile = aktuelleZeile(m_liste);
    return zeile < 0 ? 0 : m_modell->schluessel(zeile);
}

void GruppenkonfigDialog::lesen(int grnr) {
    std::vector<ListenModell::Zeile> zeilen;
    for (const SystemfeldZeile& g : m_felder.liste(m_al_id))
        zeilen.push_back(
            {g.grnr,
             {QString::number(g.grnr), g.sy_bez, QString::number(g.granz), QString::number(g.ab_platz)},
             false});
    {
        // Blocks currentRowChanged while the model is replaced and a row is chosen; knoepfeSetzen
        // then runs once at the end instead.
        const QSignalBlocker still(m_liste->selectionModel());
        m_modell->setzen(std::move(zeilen));
        const int zeile = m_modell->zeileVon(grnr);
        // Selects the row of grnr, else the first row, else nothing (-1).
        zeileWaehlen(m_liste, zeile >= 0 ? zeile : (m_modell->rowCount() > 0 ? 0 : -1));
    }
    const std::optional<GruppenBereiche> b = m_tab.gruppenBereiche(m_al_id);
    m_nichtVerplant->setText(b ? b->nichtVerplantText : QString());
    // When the ranges cannot be read, neither new nor automatic groups are offered.
    m_neuMoeglich = b && b->neuMoeglich;
    knoepfeSetzen();
}

void GruppenkonfigDialog::knoepfeSetzen() {
    m_neu->setEnabled(m_neuMoeglich);
    m_auto->setEnabled(m_neuMoeglich);
    m_aendern->setEnabled(aktuelleGruppe() > 0);
    m_loeschen->setEnabled(aktuelleGruppe() > 0);
}

void GruppenkonfigDialog::neueGruppe() {
    GruppeDialog d(m_db, m_prompt, m_al_id, this);
    if (const std::optional<int> grnr = d.neu())
        lesen(*grnr);
}

void GruppenkonfigDialog::automatisch() {
    GruppenAnzahlDialog d(m_db, m_prompt, m_al_id, this);
    // Selects the first created group; a cancel or an empty result leaves the list as it was.
    if (const auto neue = d.erstellen(); neue && !neue->empty())
        lesen(neue->front().grnr);
}

void GruppenkonfigDialog::aendern() {
    const int grnr = aktuelleGruppe();
    if (grnr <= 0)
        return;
    GruppeDialog d(m_db, m_prompt, m_al_id, this);
    // Re-reads at the returned number, which differs from grnr when the number was changed.
    if (const std::optional<int> neu = d.aendern(grnr))
        lesen(*neu);
}

void GruppenkonfigDialog::loeschen() {
    const int grnr = aktuelleGruppe();
    // The neighbour's key is taken before deleting, because the deleted row can no longer supply
    // it; lesen then selects that neighbour.
    const int danach = nachbarSchluessel(m_liste);
    if (grnr > 0 && m_felder.gruppeLoeschen(m_al_id, grnr))
        lesen(danach);
}

} // namespace ralivo
