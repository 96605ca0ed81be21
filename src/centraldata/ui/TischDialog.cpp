/*
 * Asks for the number and orientation of a new table on one raster cell of a hall layout, and
 * stores it through Tische. setzen records the layout and cell, fills the number list with the
 * free numbers of that layout, and allows "längs" only where Tische permits it. It then runs
 * modally. speichern checks the number and stores the table, leaving the new key in m_ergebnis,
 * which setzen returns after exec.
 */
#include "centraldata/ui/TischDialog.h"

#include "core/Input.h"

#include <QComboBox>
#include <QFormLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace ralivo {

TischDialog::TischDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_tische(db, prompt) {
    setWindowTitle(QStringLiteral("Tisch Neu"));
    m_nr = new QComboBox;
    m_nr->setObjectName(QStringLiteral("ti_nr"));
    m_hq = new QComboBox;
    m_hq->setObjectName(QStringLiteral("ti_hq"));
    // The index of these entries is the orientation passed to Tische::setzen: 0 normal, 1 längs.
    m_hq->addItems({QStringLiteral("normal"), QStringLiteral("längs")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tisch &Nr."), m_nr);
    form->addRow(QStringLiteral("Tisch &Ausrichtung"), m_hq);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_nr);
    tabReihenfolge({m_nr, m_hq});
}

std::optional<int> TischDialog::setzen(int hab_id, int x, int y) {
    m_hab_id = hab_id;
    m_x = x;
    m_y = y;
    // Cleared so that a cancelled run returns nullopt rather than the key of an earlier run.
    m_ergebnis.reset();
    m_nr->clear();
    for (int nr : m_tische.freieNummern(hab_id))
        m_nr->addItem(QString::number(nr), nr);
    m_hq->setCurrentIndex(0);
    // QComboBox's default model is a QStandardItemModel. Its item 1 ("längs") is disabled when
    // laengsMoeglich denies it for this cell.
    if (auto* modell = qobject_cast<QStandardItemModel*>(m_hq->model()))
        modell->item(1)->setEnabled(m_tische.laengsMoeglich(hab_id, x, y));
    exec();
    return m_ergebnis;
}

bool TischDialog::speichern() {
    if (!Utils::pruefeEingabe(m_nr->currentText(), QStringLiteral("Tisch"), m_prompt))
        return false;
    // The number comes from the item data, not from the shown text.
    m_ergebnis = m_tische.setzen(m_hab_id, m_x, m_y, m_nr->currentData().toInt(), m_hq->currentIndex());
    return m_ergebnis.has_value();
}

} // namespace ralivo
