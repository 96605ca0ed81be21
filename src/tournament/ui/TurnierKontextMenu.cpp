/*
 * Builds the tournament tree's popup menu and runs its commands on the tournament that zustandFuer
 * last remembered; the constructor starts with 0, the root. Each command opens Turniere or
 * TurnierLoeschung on the shared Db and Prompt and, on success, reports to the main window through
 * the matching hook. Four actions are wired through alsBefehl with neuLesen as the second handler.
 * The CLICK-TT and export entries have no handler here and stay disabled.
 */
#include "tournament/ui/TurnierKontextMenu.h"

#include "tournament/TurnierLoeschung.h"
#include "tournament/Turniere.h"
#include "tournament/ui/TurnierDialog.h"
#include "widgets/Befehl.h"

#include <QMenu>
#include <QWidget>

namespace ralivo {

TurnierKontextMenu::TurnierKontextMenu(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent)
    : QObject(parent), m_db(db), m_prompt(prompt), m_hooks(std::move(hooks)), m_parent(parent) {
    m_menu = new QMenu(parent);
    // The order must match the Aktion enum, because m_aktionen is indexed by it: index 2 is
    // Aendern, 3 Loeschen.
    const char* const texte[] = {"Neu Turnier",
                                 "Neu Turnier mit CLICK-TT Turnierdatei",
                                 "Ändern Turnier",
                                 "Löschen Turnier",
                                 "Turnier &komplett löschen",
                                 "Turnier &exportieren"};
    for (int i = 0; i < 6; ++i) {
        m_aktionen[i] = m_menu->addAction(QString::fromUtf8(texte[i]));
        // Separators before entries 3 and 4 make three groups: new and change, delete, and
        // complete deletion with export.
        if (i == 3 || i == 4)
            m_menu->insertSeparator(m_aktionen[i]);
    }
    // Wraps a member command so that it runs through alsBefehl with the neuLesen hook as its
    // second handler.
    auto verbinden = [this](Aktion a, void (TurnierKontextMenu::*methode)()) {
        connect(m_aktionen[a], &QAction::triggered, this,
                alsBefehl(
                    m_prompt, [this, methode] { (this->*methode)(); }, m_hooks.neuLesen));
    };
    verbinden(Neu, &TurnierKontextMenu::neuTurnier);
    verbinden(Aendern, &TurnierKontextMenu::aendernTurnier);
    verbinden(Loeschen, &TurnierKontextMenu::loeschenTurnier);
    verbinden(KomplettLoeschen, &TurnierKontextMenu::komplettLoeschen);
    zustandFuer(0);
}

void TurnierKontextMenu::zustandFuer(int t_id) {
    m_t_id = t_id;
    // Turniere::menuZustand decides which of the four wired entries apply to t_id.
    const TurnierMenuZustand z = Turniere(m_db, m_prompt).menuZustand(t_id);
    m_aktionen[Neu]->setEnabled(z.neu);
    m_aktionen[Aendern]->setEnabled(z.aendern);
    m_aktionen[Loeschen]->setEnabled(z.loeschen);
    m_aktionen[KomplettLoeschen]->setEnabled(z.komplettLoeschen);
    // The click-TT file and the export come with their own windows.
    m_aktionen[NeuClickTT]->setEnabled(false);
    m_aktionen[Exportieren]->setEnabled(false);
}

void TurnierKontextMenu::neuTurnier() {
    Turniere turniere(m_db, m_prompt);
    // When neuMoeglich says no, no dialog opens and no hook is called.
    if (!turniere.neuMoeglich())
        return;
    // The save callback stores the new id here; the hook runs only on Accepted, so a cancelled
    // dialog never reports the 0.
    int neu = 0;
    TurnierDialog dlg(
        TurnierDaten{}, [&turniere] { return turniere.vereine(); },
        [&](const TurnierDaten& d) {
            // Saving counts as done only when Turniere::neu returns an id; an empty optional
            // returns false.
            const auto id = turniere.neu(d);
            neu = id.value_or(0);
            return id.has_value();
        },
        m_datencenter, m_prompt, m_parent);
    if (dlg.exec() == QDialog::Accepted && m_hooks.turnierNeu)
        m_hooks.turnierNeu(neu);
}

void TurnierKontextMenu::aendernTurnier() {
    // Copied once, so the save callback and the hook both use the id the dialog was opened for.
    const int t_id = m_t_id;
    Turniere turniere(m_db, m_prompt);
    // An id of 0 or below is the root: nothing is read, and the command ends quietly, as it does
    // when lesen finds no tournament.
    const auto d = t_id > 0 ? turniere.lesen(t_id) : std::nullopt;
    if (!d)
        return;
    TurnierDialog dlg(
        *d, [&turniere] { return turniere.vereine(); },
        [&](const TurnierDaten& neu) { return turniere.aendern(t_id, neu); }, m_datencenter, m_prompt,
        m_parent);
    if (dlg.exec() == QDialog::Accepted && m_hooks.turnierGeaendert)
        m_hooks.turnierGeaendert(t_id);
}

void TurnierKontextMenu::loeschenTurnier() {
    const int t_id = m_t_id;
    // The hook runs only when the deletion reports success; a refused deletion leaves the tree as
    // it is.
    if (t_id > 0 && Turniere(m_db, m_prompt).loeschen(t_id) && m_hooks.turnierGeloescht)
        m_hooks.turnierGeloescht(t_id);
}

void TurnierKontextMenu::komplettLoeschen() {
    const int t_id = m_t_id;
    if (t_id <= 0)
        return;
    // Without a userId hook the deletion gets user 0.
    const int user = m_hooks.userId ? m_hooks.userId() : 0;
    if (TurnierLoeschung(m_db, m_prompt).komplettLoeschen(t_id, user, m_hooks.status) &&
        m_hooks.turnierGeloescht)
        m_hooks.turnierGeloescht(t_id);
}

} // namespace ralivo
