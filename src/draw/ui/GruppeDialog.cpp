/*
 * Edits one group of a draw in a modal form: its number, player count, system and first place. neu
 * and aendern each load ranges from AuslosungTab, plus the defaults or the stored row from
 * Systemfelder, and then run the dialog. speichern creates or changes the group depending on
 * whether m_grnr is set, and leaves the group number in m_ergebnis, which both of them return.
 * Whenever the player count changes, the system combo is refilled with the offers for that count,
 * and m_system stays selected while it is offered.
 */
#include "draw/ui/GruppeDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace ralivo {

namespace {
// Creates a spin box with an object name; neu and aendern set its range and value later.
QSpinBox* zahl(const QString& name) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    return s;
}
} // namespace

GruppeDialog::GruppeDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_felder(db, prompt), m_tab(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("Gruppe Neu/Ändern"));
    m_nr = zahl(QStringLiteral("grnr"));
    m_anzahl = zahl(QStringLiteral("granz"));
    m_sy = new QComboBox;
    m_sy->setObjectName(QStringLiteral("sy_id"));
    m_abPlatz = zahl(QStringLiteral("ab_platz"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Gruppe &Nr.:"), m_nr);
    form->addRow(QStringLiteral("Gruppe &Anzahl Spieler:"), m_anzahl);
    form->addRow(QStringLiteral("&Spielsystem:"), m_sy);
    form->addRow(QStringLiteral("A&b Platz:"), m_abPlatz);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_sy);
    tabReihenfolge({m_nr, m_anzahl, m_sy, m_abPlatz});
    // m_system changes only when the user activates an item. Example: with system 5 chosen, a size
    // that does not offer 5 shows the first offer, but m_system stays 5; going back to a size that
    // offers 5 selects 5 again.
    connect(m_anzahl, &QSpinBox::valueChanged, this, [this] { systemeLesen(); });
    connect(m_sy, &QComboBox::activated, this, [this] { m_system = m_sy->currentData().toInt(); });
}

void GruppeDialog::systemeLesen() {
    // Clearing and refilling would emit the combo's index signals; the blocker keeps them quiet
    // until the selection is restored.
    const QSignalBlocker still(m_sy);
    m_sy->clear();
    for (const SystemAngebot& s : m_felder.gruppenSysteme(m_anzahl->value()))
        m_sy->addItem(s.sy_bez, s.sy_id);
    const int i = m_sy->findData(m_system);
    // Falls back to the first offer, or to no selection (-1) when the size offers nothing.
    m_sy->setCurrentIndex(i >= 0 ? i : (m_sy->count() > 0 ? 0 : -1));
}

std::optional<int> GruppeDialog::neu() {
    const std::optional<GruppenBereiche> b = m_tab.gruppenBereiche(m_al_id);
    if (!b)
        return std::nullopt;
    const GruppenDaten v = m_felder.gruppenVorgabe(m_al_id);
    m_grnr.reset();
    m_ergebnis.reset();
    // m_system is set before the count, so the refill that setValue may trigger already keeps the
    // preset system.
    m_system = v.sy_id.value_or(0);
    m_nr->setRange(b->nrMin, b->nrMax);
    m_nr->setValue(v.grnr.value_or(b->nrMax));
    // max keeps the range valid when anzahlMax is below anzahlMin; setValue then clamps the value
    // to anzahlMin.
    m_anzahl->setRange(b->anzahlMin, std::max(b->anzahlMin, b->anzahlMax));
    m_anzahl->setValue(b->anzahlMax);
    m_abPlatz->setRange(1, b->abPlatzMax);
    m_abPlatz->setValue(1);
    // setValue emits valueChanged only when the count actually differs, so the list is refilled
    // explicitly here.
    systemeLesen();
    exec();
    return m_ergebnis;
}

std::optional<int> GruppeDialog::aendern(int grnr) {
    const std::optional<GruppenBereiche> b = m_tab.gruppenBereiche(m_al_id, grnr);
    if (!b)
        return std::nullopt;
    std::optional<SystemfeldZeile> g;
    // If several rows carry this number, the last one wins; if none does, the dialog does not
    // open.
    for (const SystemfeldZeile& z : m_felder.liste(m_al_id))
        if (z.grnr == grnr)
            g = z;
    if (!g)
        return std::nullopt;
    m_grnr = grnr;
    m_ergebnis.reset();
    m_system = g->sy_id;
    m_nr->setRange(b->nrMin, b->nrMax);
    m_nr->setValue(grnr);
    m_anzahl->setRange(b->anzahlMin, b->anzahlMax);
    m_anzahl->setValue(g->granz);
    // The range is widened to include the group's own place so setValue does not clamp it; e.g.
    // abPlatzMax 3 with a stored place of 5 gives 1..5.
    m_abPlatz->setRange(1, std::max(b->abPlatzMax, g->ab_platz));
    m_abPlatz->setValue(g->ab_platz);
    systemeLesen();
    // When the system is fixed, the combo is disabled and speichern then sends no sy_id.
    m_sy->setEnabled(!b->systemFest);
    exec();
    return m_ergebnis;
}

bool GruppeDialog::speichern() {
    GruppenDaten d;
    d.grnr = m_nr->value();
    d.granz = m_anzahl->value();
    if (m_sy->isEnabled() && m_sy->currentIndex() >= 0)
        d.sy_id = m_sy->currentData().toInt();
    d.ab_platz = m_abPlatz->value();
    // Only aendern sets m_grnr, so it decides between create and change; a change reports d.grnr,
    // which may be a new number.
    if (!m_grnr)
        m_ergebnis = m_felder.gruppeNeu(m_al_id, d);
    else if (m_felder.gruppeAendern(m_al_id, *m_grnr, d))
        m_ergebnis = d.grnr;
    return m_ergebnis.has_value();
}

} // namespace ralivo
