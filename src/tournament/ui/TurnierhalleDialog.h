/*
 * Declares the hall-layout dialog, which gets its entries and its save action from the caller and
 * keeps only the callback and the combo box.
 */
#pragma once

#include "tournament/Turnierhallen.h"

#include "widgets/Dialog.h"

#include <functional>

class QComboBox;

namespace ralivo {

class Prompt;

// "Turnier - Sporthallen Neu/Ändern": one hall layout of the central data.
class TurnierhalleDialog : public Dialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(int hab_id)>;

    TurnierhalleDialog(const std::vector<HallenaufbauEintrag>& aufbauten, Speichern speichern, Prompt& prompt,
                       QWidget* parent = nullptr);

    // The hab_id of the selected entry, or 0 while none is chosen.
    int hab_id() const;

  protected:
    bool speichern() override;

  private:
    Speichern m_speichern;
    QComboBox* m_aufbau = nullptr;
};

} // namespace ralivo
