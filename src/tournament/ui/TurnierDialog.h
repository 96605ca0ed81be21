#pragma once

#include "tournament/Turniere.h"

#include "widgets/Dialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ralivo {

class Prompt;

// "Turnier Neu/Ändern".
class TurnierDialog : public Dialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(const TurnierDaten&)>;
    using Vereine = std::function<std::vector<VereinEintrag>()>;

    // datencenter (may be empty: the button is then disabled) opens the central data on
    // the selected club; the club list is read again afterwards.
    TurnierDialog(const TurnierDaten& daten, Vereine vereine, Speichern speichern,
                  std::function<void(int v_id)> datencenter, Prompt& prompt, QWidget* parent = nullptr);

    TurnierDaten daten() const;

  protected:
    bool speichern() override;

  private:
    void fuelleVereine(int v_id);

    Vereine m_vereine;
    Speichern m_speichern;
    std::function<void(int)> m_datencenter;
    QLineEdit* m_bez = nullptr;
    QLineEdit* m_stgmax = nullptr;
    QLineEdit* m_wkz = nullptr;
    QLineEdit* m_ng = nullptr;
    QComboBox* m_verein = nullptr;
    QLineEdit* m_clTournament = nullptr;
};

} // namespace ralivo
