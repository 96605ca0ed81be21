/*
 * Chooses the knockout system for a draw's field, or deletes the field. The constructor takes the
 * current system from the draw's Systemfelder rows and preselects it among the offered knockout
 * systems. It enables deletion only when such a system exists. OK stores the chosen system through
 * speichern, while the delete button removes the field and closes the dialog; bearbeiten reports
 * whether either of these succeeded.
 */
#include "draw/ui/KoFeldDialog.h"

#include "widgets/Befehl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

KoFeldDialog::KoFeldDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_felder(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("KO-Feld Konfiguration"));
    m_sy = new QComboBox;
    m_sy->setObjectName(QStringLiteral("sy_id"));
    // The sy_id of the last listed row counts as the current one; it is 0 when the list is empty.
    int aktuell = 0;
    for (const SystemfeldZeile& f : m_felder.liste(al_id))
        aktuell = f.sy_id;
    for (const SystemAngebot& s : m_felder.koSysteme(al_id))
        m_sy->addItem(s.sy_bez, s.sy_id);
    const int i = m_sy->findData(aktuell);
    m_sy->setCurrentIndex(i >= 0 ? i : (m_sy->count() > 0 ? 0 : -1));
    m_loeschen = new QPushButton(
        QStringLiteral("Konfiguration Löschen (Bei abh. Auslosungen abhängig von Auswahl Starter)"));
    m_loeschen->setObjectName(QStringLiteral("loeschen"));
    nebenKnopf(m_loeschen);
    m_loeschen->setEnabled(aktuell > 0);
    connect(m_loeschen, &QPushButton::clicked, this, alsBefehl(m_prompt, [this] { feldLoeschen(); }));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Spielsystem:"), m_sy);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_loeschen);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_sy);
    tabReihenfolge({m_sy, m_loeschen});
}

bool KoFeldDialog::bearbeiten() {
    m_geaendert = false;
    exec();
    return m_geaendert;
}

bool KoFeldDialog::speichern() {
    // When no system is offered, 0 is passed as the system.
    m_geaendert = m_felder.koFeld(m_al_id, m_sy->currentIndex() < 0 ? 0 : m_sy->currentData().toInt());
    return m_geaendert;
}

void KoFeldDialog::feldLoeschen() {
    if (!m_felder.koFeldLoeschen(m_al_id))
        return;
    m_geaendert = true;
    // After a successful delete the dialog closes as Accepted right away; a failed delete leaves
    // it open.
    done(QDialog::Accepted);
}

} // namespace ralivo
