/*
 * Builds a modal choice window from an Auswahl. Each pair in angaben becomes a read-only label
 * row, followed by one combo box of eintraege that starts with nothing chosen. The combo box is
 * registered as a required field, so a refused OK puts the focus on it. speichern() refuses while
 * no entry is chosen and warns through the prompt with the field's name. waehlen() runs the window
 * and turns Cancel into -1.
 */
#include "widgets/AuswahlDialog.h"

#include "core/Meldungen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ralivo {

AuswahlDialog::AuswahlDialog(Prompt& prompt, const Auswahl& auswahl, QWidget* parent)
    : Dialog(prompt, parent), m_feld(auswahl.feld) {
    setWindowTitle(auswahl.titel);
    auto* form = new QFormLayout;
    for (const auto& [label, wert] : auswahl.angaben)
        form->addRow(label, new QLabel(wert));
    m_liste = new QComboBox;
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->addItems(auswahl.eintraege);
    // Nothing preselected: the choice is the user's.
    m_liste->setCurrentIndex(-1);
    form->addRow(auswahl.feld, m_liste);
    pflichtfeld(m_liste, [this] { return m_liste->currentIndex() < 0; });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
}

int AuswahlDialog::gewaehlt() const {
    return m_liste->currentIndex();
}

bool AuswahlDialog::speichern() {
    if (m_liste->currentIndex() < 0) {
        m_prompt.warning(Meldung::erforderlich(m_feld));
        return false;
    }
    return true;
}

int AuswahlDialog::waehlen(Prompt& prompt, const Auswahl& auswahl, QWidget* parent) {
    AuswahlDialog d(prompt, auswahl, parent);
    // gewaehlt() is read while d still exists. Accepted means speichern() passed, so the result is
    // then at least 0.
    return d.exec() == QDialog::Accepted ? d.gewaehlt() : -1;
}

} // namespace ralivo
