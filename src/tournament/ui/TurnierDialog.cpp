/*
 * Builds the tournament form from a TurnierDaten record, with the organiser picked from a combo
 * box that the vereine callback fills. On OK, the edited fields go back through the speichern
 * callback. daten() reads the current widget contents into a new record, so what is saved is what
 * is shown. The optional datencenter callback runs on the selected club; the combo is then
 * refilled so its clubs match the central data again, and the same club id stays selected.
 */
#include "tournament/ui/TurnierDialog.h"

#include "widgets/Befehl.h"
#include "widgets/Feldpruefung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// setMaxLength also cuts the initial text, so an 85-character tur_bez shows only its first 80
// characters.
QLineEdit* feld(const QString& name, const QString& text, int laenge) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setMaxLength(laenge);
    return e;
}
} // namespace

TurnierDialog::TurnierDialog(const TurnierDaten& d, Vereine vereine, Speichern speichern,
                             std::function<void(int)> datencenter, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_vereine(std::move(vereine)), m_speichern(std::move(speichern)),
      m_datencenter(std::move(datencenter)) {
    setWindowTitle(QStringLiteral("Turnier Neu/Ändern"));
    auto* form = new QFormLayout;
    m_bez = feld(QStringLiteral("tur_bez"), d.tur_bez, 80);
    m_stgmax = feld(QStringLiteral("stgmax"), d.stgmax, 8);
    m_wkz = feld(QStringLiteral("wkz"), d.wkz, 5);
    m_ng = feld(QStringLiteral("ng"), d.ng, 8);
    betragFeld(m_stgmax);
    betragFeld(m_ng);
    m_clTournament = feld(QStringLiteral("cl_tournament"), d.cl_tournament, 50);
    m_verein = new QComboBox;
    m_verein->setObjectName(QStringLiteral("v_id"));
    m_verein->setMinimumWidth(260);
    // Selects d.v_id; an id that is not in the list, including 0, selects the empty first entry.
    fuelleVereine(d.v_id);
    auto* datencenterKnopf = new QPushButton(QStringLiteral("&Datencenter"));
    datencenterKnopf->setObjectName(QStringLiteral("datencenter"));
    // An empty std::function converts to false, so without a datencenter callback the button
    // cannot be clicked and the empty function is never called.
    datencenterKnopf->setEnabled(static_cast<bool>(m_datencenter));
    nebenKnopf(datencenterKnopf);
    connect(datencenterKnopf, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt,
                [this] {
                    // The combo keeps the selected id across the callback, and refilling with that
                    // id keeps the club selected if it is still listed.
                    m_datencenter(m_verein->currentData().toInt());
                    fuelleVereine(m_verein->currentData().toInt());
                },
                [this] { fuelleVereine(m_verein->currentData().toInt()); }));
    auto* veranstalter = new QHBoxLayout;
    veranstalter->addWidget(m_verein, 1);
    veranstalter->addWidget(datencenterKnopf);

    form->addRow(QStringLiteral("Bezeichnung"), m_bez);
    form->addRow(QStringLiteral("Max. Startgeld"), m_stgmax);
    form->addRow(QStringLiteral("Währung (EUR)"), m_wkz);
    form->addRow(QStringLiteral("Nachmeldegebühr"), m_ng);
    form->addRow(QStringLiteral("Veranstalter"), veranstalter);
    form->addRow(QStringLiteral("Tournament ID CLICK-TT"), m_clTournament);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    // Only these four text fields go through pflichtfeld; the organiser combo and the CLICK-TT id
    // do not.
    for (QLineEdit* e : {m_bez, m_stgmax, m_wkz, m_ng})
        pflichtfeld(e);
    // The Datencenter button comes right after the combo it works on.
    tabReihenfolge({m_bez, m_stgmax, m_wkz, m_ng, m_verein, datencenterKnopf, m_clTournament});
}

void TurnierDialog::fuelleVereine(int v_id) {
    m_verein->clear();
    // Id 0 always sits at index 0, which is where the qMax fallback below lands.
    m_verein->addItem(QString(), 0); // no organiser
    for (const VereinEintrag& v : m_vereine())
        m_verein->addItem(v.vav, v.v_id);
    // findData gives -1 for an id it doesn't know, and qMax turns that into index 0, the empty
    // entry.
    m_verein->setCurrentIndex(qMax(0, m_verein->findData(v_id)));
}

TurnierDaten TurnierDialog::daten() const {
    return {
        m_bez->text(),         m_stgmax->text(), m_wkz->text(), m_ng->text(), m_verein->currentData().toInt(),
        m_clTournament->text()};
}

// Passes the current field contents to the caller's callback and returns its answer unchanged.
bool TurnierDialog::speichern() {
    return m_speichern(daten());
}

} // namespace ralivo
