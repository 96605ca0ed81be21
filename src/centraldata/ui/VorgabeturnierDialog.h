#pragma once

#include "centraldata/Vorgabeturniere.h"

#include "widgets/Dialog.h"

#include <optional>

class QLineEdit;
class QRadioButton;

namespace ralivo {

class Db;

// "Vorgabeturnier Neu/Ändern": name and doubles rule of a handicap tournament.
class VorgabeturnierDialog : public Dialog {
    Q_OBJECT
  public:
    VorgabeturnierDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new vg_id or nullopt.
    std::optional<int> neu();
    // Modal; true when changed.
    bool aendern(const VorgabeturnierZeile& v);

  protected:
    bool speichern() override;

  private:
    Vorgabeturniere m_vt;
    int m_vg_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_bez = nullptr;
    QRadioButton* m_hoechster = nullptr;
    QRadioButton* m_mittelwert = nullptr;
};

} // namespace ralivo
