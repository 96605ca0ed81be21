/*
 * Edits a hall in a modal dialog: two names, plus an address picked from a combo box filled from
 * `Hallen`. `neu` and `aendern` set `m_ha_id` (0 means create), reset the result, load the
 * addresses and run `exec`. `speichern` builds a `HalleDaten` from the form and keeps the new or
 * changed key in `m_ergebnis`. The Anschriften button opens the address list and then reloads the
 * combo box, keeping the chosen address while it still exists.
 */
#include "centraldata/ui/HalleDialog.h"

#include "centraldata/ui/AnschriftenDialog.h"
#include "widgets/Befehl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

HalleDialog::HalleDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_hallen(db, prompt) {
    setWindowTitle(QStringLiteral("Halle Neu/Ändern"));
    m_lokal1 = new QLineEdit;
    m_lokal1->setObjectName(QStringLiteral("ha_lokal1"));
    m_lokal2 = new QLineEdit;
    m_lokal2->setObjectName(QStringLiteral("ha_lokal2"));
    for (QLineEdit* e : {m_lokal1, m_lokal2})
        e->setMaxLength(Hallen::kLaenge);
    m_anschrift = new QComboBox;
    m_anschrift->setObjectName(QStringLiteral("n_id"));
    m_anschrift->setMinimumContentsLength(40);
    m_anschrift->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bezeichnung:"), m_lokal1);
    form->addRow(QStringLiteral("&weitere Bezeichnung:"), m_lokal2);
    form->addRow(QStringLiteral("Ans&chrift:"), m_anschrift);

    auto* anschriften = new QPushButton(QStringLiteral("A&nschriften"));
    anschriften->setObjectName(QStringLiteral("anschriften"));
    nebenKnopf(anschriften);
    // The second callable given to `alsBefehl` reloads the addresses while keeping the current
    // choice.
    connect(anschriften, &QPushButton::clicked, this,
            alsBefehl(
                m_prompt, [this] { anschriftenOeffnen(); }, [this] { anschriftenLaden(anschrift()); }));
    QDialogButtonBox* knoepfe = okAbbrechen();
    knoepfe->addButton(anschriften, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
    pflichtfeld(m_lokal1);
    // The address is required: the check reports it missing while the blank entry, key 0, is
    // selected.
    pflichtfeld(m_anschrift, [this] { return anschrift() == 0; });
    tabReihenfolge({m_lokal1, m_lokal2, m_anschrift, anschriften});
}

int HalleDialog::anschrift() const {
    // `currentIndex` is -1 only while the combo box is empty. That case gives 0, the same key as
    // the blank entry.
    return m_anschrift->currentIndex() >= 0 ? m_anschrift->currentData().toInt() : 0;
}

void HalleDialog::anschriftenLaden(int n_id) {
    m_anschrift->clear();
    // The blank first entry with key 0 is both a selectable "no address" and the fallback for an
    // unknown key.
    m_anschrift->addItem(QString(), 0);
    for (const AnschriftEintrag& a : m_hallen.anschriften())
        m_anschrift->addItem(a.text, a.n_id);
    // A key not in the list gives -1, and the selection falls back to the blank entry. For
    // example, `aendern` with an `n_id` no longer listed shows a blank address, which the
    // required-field check then rejects.
    const int i = m_anschrift->findData(n_id);
    m_anschrift->setCurrentIndex(i >= 0 ? i : 0);
}

void HalleDialog::anschriftenOeffnen() {
    AnschriftenDialog liste(m_db, m_prompt, this);
    // The list dialog opens on the current address. Afterwards `anschrift()` is read before
    // `anschriftenLaden` clears the combo box, so the previous choice is selected again if it
    // still exists.
    liste.positioniere(anschrift());
    liste.exec();
    anschriftenLaden(anschrift());
}

std::optional<int> HalleDialog::neu() {
    // `m_ha_id` 0 makes `speichern` create a hall rather than change one.
    m_ha_id = 0;
    m_ergebnis.reset();
    anschriftenLaden(0);
    exec();
    return m_ergebnis;
}

bool HalleDialog::aendern(const HalleZeile& h) {
    m_ha_id = h.ha_id;
    m_ergebnis.reset();
    m_lokal1->setText(h.ha_lokal1);
    m_lokal2->setText(h.ha_lokal2);
    anschriftenLaden(h.n_id);
    exec();
    return m_ergebnis.has_value();
}

bool HalleDialog::speichern() {
    const HalleDaten w{anschrift(), m_lokal1->text(), m_lokal2->text()};
    // On a change the key is stored only when `aendern` succeeds; otherwise `m_ergebnis` stays
    // empty and `speichern` returns false.
    if (m_ha_id == 0)
        m_ergebnis = m_hallen.neu(w);
    else if (m_hallen.aendern(m_ha_id, w))
        m_ergebnis = m_ha_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
