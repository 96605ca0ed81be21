#pragma once

#include "draw/AuslosungTab.h"
#include "draw/Systemfelder.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;
class QSpinBox;

namespace ralivo {

class Db;

// "Gruppe Neu/Ändern": number, size, system and first place of one group.
class GruppeDialog : public Dialog {
    Q_OBJECT
  public:
    GruppeDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Modal; the new group's number or nullopt.
    std::optional<int> neu();
    // Modal; the group's number after the change, nullopt when nothing changed.
    std::optional<int> aendern(int grnr);

  protected:
    bool speichern() override;

  private:
    // The systems of the size; keeps the chosen one (or the group's) while it fits.
    void systemeLesen();

    Systemfelder m_felder;
    AuslosungTab m_tab;
    int m_al_id = 0;
    std::optional<int> m_grnr; // the group changed
    int m_system = 0;          // the system to keep while it fits
    std::optional<int> m_ergebnis;
    QSpinBox* m_nr = nullptr;
    QSpinBox* m_anzahl = nullptr;
    QComboBox* m_sy = nullptr;
    QSpinBox* m_abPlatz = nullptr;
};

} // namespace ralivo
