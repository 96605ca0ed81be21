#pragma once

#include "tournament/Kriterien.h"

#include "widgets/Dialog.h"

#include <functional>

class QComboBox;
class QLineEdit;

namespace ralivo {

class Prompt;

// "Neu/Ändern Kriterium Gebiet".
class KriteriumDialog : public Dialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(const KriteriumDaten&)>;

    // stufen: the levels offered, in the order given; daten.stufe is preselected when offered.
    KriteriumDialog(const KriteriumDaten& daten, const std::vector<int>& stufen, Speichern speichern,
                    Prompt& prompt, QWidget* parent = nullptr);

    KriteriumDaten daten() const;

  protected:
    bool speichern() override;

  private:
    Speichern m_speichern;
    QLineEdit* m_bez = nullptr;
    QComboBox* m_stufe = nullptr;
};

} // namespace ralivo
