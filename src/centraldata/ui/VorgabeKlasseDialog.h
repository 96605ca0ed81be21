#pragma once

#include "centraldata/Vorgabeturniere.h"

#include "widgets/Dialog.h"

#include <optional>

class QLineEdit;

namespace ralivo {

class Db;

// "Vorgabeturnier Klasse Neu/Ändern": the name of a level.
class VorgabeKlasseDialog : public Dialog {
    Q_OBJECT
  public:
    VorgabeKlasseDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new vg_klid or nullopt.
    std::optional<int> neu(int vg_id);
    // Modal; true when renamed.
    bool aendern(const VorgabeKlasse& k);

  protected:
    bool speichern() override;

  private:
    Vorgabeturniere m_vt;
    int m_vg_id = 0;
    int m_vg_klid = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_bez = nullptr;
};

} // namespace ralivo
