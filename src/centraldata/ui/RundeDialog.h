#pragma once

#include "centraldata/Spielsysteme.h"

#include "widgets/Dialog.h"

#include <optional>

class QLineEdit;

namespace ralivo {

class Db;

// "Runden Neu/Ändern": number and name of a round of a playing system.
class RundeDialog : public Dialog {
    Q_OBJECT
  public:
    RundeDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new rd_id or nullopt.
    std::optional<int> neu(int sy_id);
    // Modal; true when the round was changed.
    bool aendern(const RundeZeile& r);

  protected:
    bool speichern() override;

  private:
    Spielsysteme m_systeme;
    int m_sy_id = 0;
    int m_rd_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_nr = nullptr;
    QLineEdit* m_bez = nullptr;
};

} // namespace ralivo
