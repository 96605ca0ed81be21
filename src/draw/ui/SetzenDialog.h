#pragma once

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;

namespace ralivo {

// "Setzen nach Q-TTR": the seeding choice before "&Auslosen", "Rangliste setzen" for round
// robin and "KO setzen" for knockout; it opens on the first item.
class SetzenDialog : public Dialog {
    Q_OBJECT
  public:
    SetzenDialog(Prompt& prompt, int sy_typ, QWidget* parent = nullptr);

    // Modal; the index of the chosen item, nullopt on cancel.
    std::optional<int> waehlen();

  private:
    QComboBox* m_setzen = nullptr;
};

} // namespace ralivo
