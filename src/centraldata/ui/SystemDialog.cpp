/*
 * Edits a playing system's name and field size and, when sy_typ is 2, its bye table. neu and
 * aendern set m_sy_id (0 for a new system), clear m_ergebnis and run the dialog modally. The
 * overridden speichern builds a SystemEingabe from the fields and either creates or changes the
 * system through Spielsysteme, storing the resulting id in m_ergebnis. neu hands that id back,
 * while aendern reports only whether one was stored.
 */
#include "centraldata/ui/SystemDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

SystemDialog::SystemDialog(Db& db, Prompt& prompt, int sy_typ, QWidget* parent)
    : Dialog(prompt, parent), m_systeme(db, prompt), m_sy_typ(sy_typ) {
    setWindowTitle(QStringLiteral("Spielsysteme Neu/Ändern"));
    m_bez = new QLineEdit;
    m_bez->setObjectName(QStringLiteral("sy_bez"));
    m_bez->setMaxLength(50);
    m_gr = new QComboBox;
    m_gr->setObjectName(QStringLiteral("sy_gr"));
    for (int g : Spielsysteme::feldgroessen(sy_typ))
        m_gr->addItem(QString::number(g), g);
    // No size is preselected, so a new system starts blank and speichern leaves sy_gr out of the
    // input until the user picks one.
    m_gr->setCurrentIndex(-1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bezeichnung:"), m_bez);
    form->addRow(QStringLiteral("&Feldgrösse:"), m_gr);
    if (sy_typ == 2) {
        m_frl = new QComboBox;
        m_frl->setObjectName(QStringLiteral("frl_id"));
        // The first entry carries 0 and stands for no bye table; lookups that miss fall back to it
        // through std::max(0, ...).
        m_frl->addItem(QString(), 0);
        for (const FreiloseTypZeile& f : m_systeme.freiloseTypen())
            m_frl->addItem(f.frl_bez, f.frl_id);
        form->addRow(QStringLiteral("&KO-System Freilose:"), m_frl);
        // Only type 2 connects this, because m_frl exists only then and groesseGewaehlt uses it
        // unchecked.
        connect(m_gr, &QComboBox::currentIndexChanged, this, [this] { groesseGewaehlt(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());
    pflichtfeld(m_bez);
    pflichtfeld(m_gr);
    if (m_frl)
        tabReihenfolge({m_bez, m_gr, m_frl});
    else
        tabReihenfolge({m_bez, m_gr});
}

void SystemDialog::groesseGewaehlt() {
    // The standard table of the size, which the user may still clear.
    const int frl = m_systeme.standardFreilose(m_gr->currentData().toInt());
    // findData gives -1 when the standard id is not in the list, and std::max turns that into
    // index 0, the empty entry.
    m_frl->setCurrentIndex(std::max(0, m_frl->findData(frl)));
}

std::optional<int> SystemDialog::neu() {
    m_sy_id = 0;
    m_ergebnis.reset();
    exec();
    return m_ergebnis;
}

bool SystemDialog::aendern(const SystemZeile& s) {
    m_sy_id = s.sy_id;
    m_ergebnis.reset();
    m_bez->setText(s.sy_bez);
    // A stored size missing from this type's list gives -1, which leaves the combo box without a
    // selection.
    m_gr->setCurrentIndex(m_gr->findData(s.sy_gr));
    if (m_frl)
        m_frl->setCurrentIndex(std::max(0, m_frl->findData(s.frl_id)));
    exec();
    return m_ergebnis.has_value();
}

bool SystemDialog::speichern() {
    SystemEingabe e;
    e.sy_bez = m_bez->text();
    if (m_gr->currentIndex() >= 0)
        e.sy_gr = m_gr->currentData().toInt();
    e.frl_id = m_frl ? m_frl->currentData().toInt() : 0;
    // m_ergebnis was reset before exec, so a failed aendern leaves it empty and speichern returns
    // false.
    if (m_sy_id == 0)
        m_ergebnis = m_systeme.neu(m_sy_typ, e);
    else if (m_systeme.aendern(m_sy_id, e))
        m_ergebnis = m_sy_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
