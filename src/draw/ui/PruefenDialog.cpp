/*
 * Lets the user pick which criteria to check in a draw, then runs the check. The constructor fills
 * a checkable list from AuslosungPruefen::dialog, storing each criterion's number in its item. It
 * shows the red hint only when that hint has text. speichern gathers the numbers of the checked
 * items and passes them to AuslosungPruefen::pruefen; pruefen returns whether the dialog was
 * accepted.
 */
#include "draw/ui/PruefenDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace ralivo {

PruefenDialog::PruefenDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_pruefen(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("Auslosung prüfen"));
    m_punkte = new QListWidget;
    m_punkte->setObjectName(QStringLiteral("punkte"));
    auto* hinweis = new QLabel;
    hinweis->setObjectName(QStringLiteral("hinweis"));
    hinweis->setStyleSheet(QStringLiteral("color: red"));
    const PruefDialog d = m_pruefen.dialog(al_id).value_or(PruefDialog{});
    for (const PruefPunkt& p : d.punkte) {
        auto* item = new QListWidgetItem(p.text, m_punkte);
        item->setData(Qt::UserRole, p.nummer);
        // Items that are not waehlbar get no flags, so they show their preset check state but
        // cannot be changed.
        item->setFlags(p.waehlbar ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemFlags{});
        item->setCheckState(p.gewaehlt ? Qt::Checked : Qt::Unchecked);
    }
    hinweis->setText(d.hinweis);
    hinweis->setVisible(!d.hinweis.isEmpty());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Kriterium zur Prüfung auswählen")));
    layout->addWidget(m_punkte);
    layout->addWidget(hinweis);
    layout->addWidget(okAbbrechen());
    tabReihenfolge({m_punkte});
}

bool PruefenDialog::pruefen() {
    return exec() == QDialog::Accepted;
}

bool PruefenDialog::speichern() {
    std::set<int> punkte;
    for (int i = 0; i < m_punkte->count(); ++i)
        if (m_punkte->item(i)->checkState() == Qt::Checked)
            punkte.insert(m_punkte->item(i)->data(Qt::UserRole).toInt());
    return m_pruefen.pruefen(m_al_id, punkte);
}

} // namespace ralivo
