#pragma once

#include "centraldata/Tische.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;

namespace ralivo {

class Db;

// "Tisch Neu": number and orientation of a table set on a raster cell.
class TischDialog : public Dialog {
    Q_OBJECT
  public:
    TischDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new ts_id or nullopt.
    std::optional<int> setzen(int hab_id, int x, int y);

    QComboBox* nummer() const { return m_nr; }
    QComboBox* ausrichtung() const { return m_hq; }

  protected:
    bool speichern() override;

  private:
    Tische m_tische;
    int m_hab_id = 0;
    int m_x = 0;
    int m_y = 0;
    std::optional<int> m_ergebnis;
    QComboBox* m_nr = nullptr;
    QComboBox* m_hq = nullptr;
};

} // namespace ralivo
