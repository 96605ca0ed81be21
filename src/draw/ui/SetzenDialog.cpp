/*
 * Asks for the seeding rule before a draw, listing Auslosen::setzenAuswahl for the system type in
 * a combo box. sy_typ 2 gives the frame the knockout title, and any other value the ranking list
 * title. waehlen returns the chosen index, or nullopt on cancel.
 */
#include "draw/ui/SetzenDialog.h"

#include "draw/Auslosen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ralivo {

SetzenDialog::SetzenDialog(Prompt& prompt, int sy_typ, QWidget* parent) : Dialog(prompt, parent) {
    setWindowTitle(QStringLiteral("Setzen nach Q-TTR"));
    auto* rahmen =
        new QGroupBox(sy_typ == 2 ? QStringLiteral("KO setzen") : QStringLiteral("Rangliste setzen"));
    rahmen->setObjectName(QStringLiteral("rahmen"));
    m_setzen = new QComboBox;
    m_setzen->setObjectName(QStringLiteral("setzen"));
    m_setzen->addItems(Auslosen::setzenAuswahl(sy_typ));
    m_setzen->setCurrentIndex(0);
    auto* innen = new QVBoxLayout(rahmen);
    innen->addWidget(m_setzen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rahmen);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_setzen});
}

std::optional<int> SetzenDialog::waehlen() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // With an empty list the index is -1.
    return m_setzen->currentIndex();
}

} // namespace ralivo
