#pragma once

#include "widgets/Dialog.h"

#include <optional>

class QRadioButton;

namespace ralivo {

// "Gruppe - Platz 1 - KO setzen": how the group winners are seeded before "&Auslosen Gruppe in
// KO"; it opens on the group order.
class GruppeInKoDialog : public Dialog {
    Q_OBJECT
  public:
    explicit GruppeInKoDialog(Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the index of the chosen item of "Setzen Gruppen 1.", nullopt on cancel.
    std::optional<int> waehlen();

  private:
    QRadioButton* m_nachGruppe = nullptr;
    QRadioButton* m_nachWertung = nullptr;
};

} // namespace ralivo
