#pragma once

#include "tournament/Turnierhallen.h"

#include <QDialog>
#include <functional>

class QComboBox;

namespace ralivo {

class Prompt;

// "Turnier - Sporthallen Neu/Ändern": one hall layout of the central data.
class TurnierhalleDialog : public QDialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(int hab_id)>;

    TurnierhalleDialog(const std::vector<HallenaufbauEintrag>& aufbauten, Speichern speichern, Prompt& prompt,
                       QWidget* parent = nullptr);

    int hab_id() const;

    void accept() override;

  private:
    Prompt& m_prompt;
    Speichern m_speichern;
    QComboBox* m_aufbau = nullptr;
};

} // namespace ralivo
