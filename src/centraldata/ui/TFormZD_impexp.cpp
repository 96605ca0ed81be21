/*
 * Lets the user tick entries of one kind (game systems, handicap tournaments or halls) for import
 * or export. auswaehlen fills the checklist, runs the dialog modally and returns the keys of the
 * ticked entries. The Alle and Keine buttons tick or clear every entry without closing the dialog.
 */
#include "centraldata/ui/TFormZD_impexp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

// The window title is the kind plus the direction, e.g. Sporthallen with import gives "Sporthallen
// - Importieren". The handicap kind uses the singular here, unlike beschriftung.
QString TFormZD_impexp::titel(Art art, bool import) {
    QString art_;
    switch (art) {
    case Art::Spielsysteme:
        art_ = QStringLiteral("Spielsysteme");
        break;
    case Art::Vorgabeturniere:
        art_ = QStringLiteral("Vorgabeturnier");
        break;
    case Art::Sporthallen:
        art_ = QStringLiteral("Sporthallen");
        break;
    }
    return art_ + (import ? QStringLiteral(" - Importieren") : QStringLiteral(" - Exportieren"));
}

// The Sporthallen case shares the return after the switch, which also catches any value outside
// the three cases.
QString TFormZD_impexp::beschriftung(Art art) {
    switch (art) {
    case Art::Spielsysteme:
        return QStringLiteral("Spielsysteme");
    case Art::Vorgabeturniere:
        return QStringLiteral("Vorgabeturniere");
    case Art::Sporthallen:
        break;
    }
    return QStringLiteral("Sporthallen");
}

TFormZD_impexp::TFormZD_impexp(Prompt& prompt, Art art, bool import, QWidget* parent)
    : Dialog(prompt, parent) {
    setWindowTitle(titel(art, import));
    resize(500, 450);
    auto* kopf = new QLabel(beschriftung(art));
    kopf->setObjectName(QStringLiteral("beschriftung"));
    m_liste = new QListWidget;
    m_liste->setObjectName(QStringLiteral("liste"));
    // With the list as buddy, the label's mnemonic moves focus to the list.
    kopf->setBuddy(m_liste);
    auto* alle = new QPushButton(QStringLiteral("&Alle"));
    alle->setObjectName(QStringLiteral("alle"));
    auto* keine = new QPushButton(QStringLiteral("&Keine"));
    keine->setObjectName(QStringLiteral("keine"));
    for (QPushButton* k : {alle, keine})
        nebenKnopf(k);
    connect(alle, &QPushButton::clicked, this, [this] { alleSetzen(true); });
    connect(keine, &QPushButton::clicked, this, [this] { alleSetzen(false); });
    QDialogButtonBox* knoepfe = okAbbrechen();
    // Action-role buttons stay in the button box without accepting or rejecting the dialog.
    knoepfe->addButton(alle, QDialogButtonBox::ActionRole);
    knoepfe->addButton(keine, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kopf);
    layout->addWidget(m_liste, 1);
    layout->addWidget(knoepfe);
}

// The list is cleared first, so calling it again replaces the entries. Every entry starts unticked
// and keeps its key under Qt::UserRole.
void TFormZD_impexp::setzen(const std::vector<Eintrag>& eintraege) {
    m_liste->clear();
    for (const Eintrag& e : eintraege) {
        auto* item = new QListWidgetItem(e.text, m_liste);
        item->setData(Qt::UserRole, e.schluessel);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (m_liste->count() > 0)
        m_liste->setCurrentRow(0);
}

// Keys come back in list order, not sorted.
std::vector<int> TFormZD_impexp::gewaehlt() const {
    std::vector<int> r;
    for (int i = 0; i < m_liste->count(); ++i)
        if (m_liste->item(i)->checkState() == Qt::Checked)
            r.push_back(m_liste->item(i)->data(Qt::UserRole).toInt());
    return r;
}

// Cancelling returns an empty vector, the same as accepting with nothing ticked.
std::vector<int> TFormZD_impexp::auswaehlen(const std::vector<Eintrag>& eintraege) {
    setzen(eintraege);
    if (exec() != QDialog::Accepted)
        return {};
    return gewaehlt();
}

void TFormZD_impexp::alleSetzen(bool an) {
    for (int i = 0; i < m_liste->count(); ++i)
        m_liste->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

} // namespace ralivo
