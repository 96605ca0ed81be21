/*
 * A two-list picker dialog. Entries move in either direction between a source and a destination
 * list through four buttons. Each list item keeps its entry's key under Qt::UserRole and its text
 * as the shown text. setzen fills both lists, and quelle, ziel and zielSchluessel read them back
 * in their current on-screen order. After every fill or move, knoepfeStellen enables a pair of
 * move buttons only while the list they take from has entries.
 */
#include "widgets/ZweiListenDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ralivo {

namespace {

QListWidget* liste(const QString& name) {
    auto* l = new QListWidget;
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

QPushButton* knopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    Dialog::nebenKnopf(k);
    return k;
}

QVBoxLayout* mitTitel(const QString& titel, QListWidget* l) {
    auto* v = new QVBoxLayout;
    auto* label = new QLabel(titel);
    // The buddy lets a mnemonic in the title text move focus to the list.
    label->setBuddy(l);
    v->addWidget(label);
    v->addWidget(l);
    return v;
}

std::vector<ZweiListenDialog::Eintrag> eintraege(const QListWidget* l) {
    std::vector<ZweiListenDialog::Eintrag> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back({l->item(i)->data(Qt::UserRole).toInt(), l->item(i)->text()});
    return r;
}

void fuellen(QListWidget* l, const std::vector<ZweiListenDialog::Eintrag>& e) {
    l->clear();
    for (const auto& x : e) {
        auto* item = new QListWidgetItem(x.text, l);
        // The key rides on the item itself, so it moves with the item between the lists.
        item->setData(Qt::UserRole, x.schluessel);
    }
}

} // namespace

ZweiListenDialog::ZweiListenDialog(Prompt& prompt, const QString& titel, const QString& quelleTitel,
                                   const QString& zielTitel, QWidget* parent, const QString& fensterName)
    : Dialog(prompt, parent, fensterName) {
    setWindowTitle(titel);
    m_quelle = liste(QStringLiteral("quelle"));
    m_ziel = liste(QStringLiteral("ziel"));
    m_hin = knopf(QStringLiteral(">"), QStringLiteral("hin"));
    m_alleHin = knopf(QStringLiteral(">>"), QStringLiteral("alleHin"));
    m_zurueck = knopf(QStringLiteral("<"), QStringLiteral("zurueck"));
    m_alleZurueck = knopf(QStringLiteral("<<"), QStringLiteral("alleZurueck"));

    auto* mitte = new QVBoxLayout;
    mitte->addStretch();
    for (QPushButton* k : {m_hin, m_alleHin, m_zurueck, m_alleZurueck})
        mitte->addWidget(k);
    mitte->addStretch();
    auto* listen = new QHBoxLayout;
    // Both lists get stretch factor 1 and share the extra width equally; the button column keeps
    // its natural width.
    listen->addLayout(mitTitel(quelleTitel, m_quelle), 1);
    listen->addLayout(mitte);
    listen->addLayout(mitTitel(zielTitel, m_ziel), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listen);
    layout->addWidget(okAbbrechen());

    connect(m_hin, &QPushButton::clicked, this, [this] { verschieben(m_quelle, m_ziel, false); });
    connect(m_alleHin, &QPushButton::clicked, this, [this] { verschieben(m_quelle, m_ziel, true); });
    connect(m_zurueck, &QPushButton::clicked, this, [this] { verschieben(m_ziel, m_quelle, false); });
    connect(m_alleZurueck, &QPushButton::clicked, this, [this] { verschieben(m_ziel, m_quelle, true); });
    // Both lists are still empty here, so all four buttons start disabled until setzen fills them.
    knoepfeStellen();
}

void ZweiListenDialog::setzen(const std::vector<Eintrag>& quelle, const std::vector<Eintrag>& ziel) {
    fuellen(m_quelle, quelle);
    fuellen(m_ziel, ziel);
    knoepfeStellen();
}

std::vector<ZweiListenDialog::Eintrag> ZweiListenDialog::quelle() const {
    return eintraege(m_quelle);
}

std::vector<ZweiListenDialog::Eintrag> ZweiListenDialog::ziel() const {
    return eintraege(m_ziel);
}

// Keys come out in the destination list's current row order.
std::vector<int> ZweiListenDialog::zielSchluessel() const {
    std::vector<int> r;
    for (const auto& e : ziel())
        r.push_back(e.schluessel);
    return r;
}

void ZweiListenDialog::verschieben(QListWidget* von, QListWidget* nach, bool alle) {
    std::vector<int> zeilen;
    for (int i = 0; i < von->count(); ++i)
        if (alle || von->item(i)->isSelected())
            zeilen.push_back(i);
    // The first chosen row is recorded before any removal, because removing rows shifts the later
    // ones.
    const int erste = zeilen.empty() ? 0 : zeilen.front();
    // Taking rows from the highest index down keeps the remaining indices valid; with rows 1 and 3
    // chosen, taking row 1 first would move the old row 3 to row 2.
    for (auto it = zeilen.rbegin(); it != zeilen.rend(); ++it) {
        QListWidgetItem* item = von->takeItem(*it);
        // Clears the moved item's selection so it does not arrive selected in the other list.
        item->setSelected(false);
        nach->addItem(item);
    }
    von->clearSelection();
    if (von->count() > 0) {
        // With rows 2 and 3 of 5 moved, 3 rows remain and min(2, 2) selects row 2, the entry that
        // followed the moved ones; if every entry moved, no row is set.
        von->setCurrentRow(std::min(erste, von->count() - 1), QItemSelectionModel::ClearAndSelect);
    }
    knoepfeStellen();
}

void ZweiListenDialog::knoepfeStellen() {
    m_hin->setEnabled(m_quelle->count() > 0);
    m_alleHin->setEnabled(m_quelle->count() > 0);
    m_zurueck->setEnabled(m_ziel->count() > 0);
    m_alleZurueck->setEnabled(m_ziel->count() > 0);
}

} // namespace ralivo
