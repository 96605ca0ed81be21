#pragma once

#include "centraldata/Hallen.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace ralivo {

class Db;

// "Halle Neu/Ändern": name, further name and address of a hall.
class HalleDialog : public Dialog {
    Q_OBJECT
  public:
    HalleDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new ha_id or nullopt.
    std::optional<int> neu();
    // Modal; true when the hall was changed.
    bool aendern(const HalleZeile& h);

  protected:
    bool speichern() override;

  private:
    void anschriftenLaden(int n_id);
    void anschriftenOeffnen();
    int anschrift() const;

    Db& m_db;
    Hallen m_hallen;
    int m_ha_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_lokal1 = nullptr;
    QLineEdit* m_lokal2 = nullptr;
    QComboBox* m_anschrift = nullptr;
};

} // namespace ralivo
