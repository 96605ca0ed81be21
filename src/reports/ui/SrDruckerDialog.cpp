/*
 * Lets the user pick the printer for umpire slips from "Standarddrucker" plus a printer list given
 * by the caller. The dialog preselects the choice stored through SrDruckerDatei. Saving either
 * deletes that stored choice, for the standard entry, or writes the chosen printer name, and it
 * warns with the file's path when this fails.
 */
#include "reports/ui/SrDruckerDialog.h"

#include "core/Meldungen.h"
#include "core/Prompt.h"
#include "reports/Ausgabe.h"
#include "reports/SrZettelDrucker.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace ralivo {

namespace {
const QString kStandard = QStringLiteral("Standarddrucker");
}

SrDruckerDialog::SrDruckerDialog(Prompt& prompt, const AppPaths& pfade, const QStringList& drucker,
                                 QWidget* parent)
    : Dialog(prompt, parent), m_pfade(pfade) {
    setWindowTitle(QStringLiteral("Drucker - SR-Zettel"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& t :
         {QStringLiteral("Sofern Sie die SR-Zettel an einem anderen Drucker im Netzwerk oder am "
                         "Computer ausgeben möchten, wählen Sie diesen hier bitte aus."),
          QStringLiteral("Wenn der Drucker nicht mehr vorhanden ist, erfolgt die Ausgabe auf dem "
                         "Standard-Drucker. Die Änderungen sind mit erneutem Aufruf des "
                         "Spielbetriebes aktiv!")}) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    m_liste = new QListWidget(this);
    m_liste->setObjectName(QStringLiteral("drucker"));
    m_liste->addItem(kStandard);
    m_liste->addItems(drucker);
    const int i = SrDruckerDatei::index(m_pfade, drucker);
    // The index refers to the caller's printer list, so 1 is added to skip the "Standarddrucker"
    // row at the top. A negative index selects row 0, the standard printer.
    m_liste->setCurrentRow(i < 0 ? 0 : i + 1);
    layout->addWidget(m_liste);
    pflichtfeld(m_liste, [this] { return m_liste->selectedItems().isEmpty(); });
    layout->addWidget(okAbbrechen());
}

bool SrDruckerDialog::speichern() {
    const QList<QListWidgetItem*> wahl = m_liste->selectedItems();
    if (wahl.isEmpty()) {
        m_prompt.warning(Meldung::erforderlich(QStringLiteral("Drucker SR-Zettel")));
        return false;
    }
    const QString name = wahl.first()->text();
    // Choosing the standard entry removes the stored file instead of writing the literal text
    // "Standarddrucker" into it.
    const bool ok =
        name == kStandard ? SrDruckerDatei::loeschen(m_pfade) : SrDruckerDatei::schreiben(m_pfade, name);
    if (!ok)
        m_prompt.warning(nichtSchreibbar(SrDruckerDatei::pfad(m_pfade)));
    return ok;
}

} // namespace ralivo
