/*
 * Edits a criterion's name and level. The constructor fills a line edit and a combo of the offered
 * levels, daten() reads both back, and speichern forwards them to the callback held from
 * construction and returns its answer.
 */
#include "tournament/ui/KriteriumDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

KriteriumDialog::KriteriumDialog(const KriteriumDaten& d, const std::vector<int>& stufen, Speichern speichern,
                                 Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_speichern(std::move(speichern)) {
    setWindowTitle(QStringLiteral("Neu/Ändern Kriterium Gebiet"));
    m_bez = new QLineEdit(d.kr_bez);
    m_bez->setObjectName(QStringLiteral("kr_bez"));
    m_stufe = new QComboBox;
    m_stufe->setObjectName(QStringLiteral("stufe"));
    for (int s : stufen)
        m_stufe->addItem(QString::number(s), s);
    // If d.stufe is not offered, findData gives -1 and no level is selected. For example, stufe 3
    // with stufen {1, 2} leaves the combo empty.
    m_stufe->setCurrentIndex(m_stufe->findData(d.stufe));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bezeichnung"), m_bez);
    form->addRow(QStringLiteral("Stufe Gebiet"), m_stufe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
    pflichtfeld(m_stufe);
    tabReihenfolge({m_bez, m_stufe});
}

KriteriumDaten KriteriumDialog::daten() const {
    // An empty selection yields level 0, not an invalid lookup.
    return {m_bez->text(), m_stufe->currentIndex() >= 0 ? m_stufe->currentData().toInt() : 0};
}

bool KriteriumDialog::speichern() {
    return m_speichern(daten());
}

} // namespace ralivo
