#pragma once

#include "centraldata/Hallen.h"

#include "widgets/Dialog.h"

#include <optional>

class QLineEdit;
class QSpinBox;

namespace ralivo {

class Db;

// "Sporthalle  Aufbau Neu/Ändern": name, raster and scoring server of a layout.
class AufbauDialog : public Dialog {
    Q_OBJECT
  public:
    AufbauDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new hab_id or nullopt.
    std::optional<int> neu(int ha_id);
    // Modal; true when the layout was changed. The raster cannot shrink below its tables.
    bool aendern(const AufbauZeile& a);

    QSpinBox* rasterX() const { return m_x; }
    QSpinBox* rasterY() const { return m_y; }

  protected:
    bool speichern() override;

  private:
    Hallen m_hallen;
    int m_ha_id = 0;
    int m_hab_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_bez = nullptr;
    QSpinBox* m_y = nullptr;
    QSpinBox* m_x = nullptr;
    QLineEdit* m_url = nullptr;
};

} // namespace ralivo
