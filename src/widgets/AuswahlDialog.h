#pragma once

#include "core/Prompt.h"
#include "widgets/Dialog.h"

class QComboBox;

namespace ralivo {

// One choice for the user: the facts of the case and one list to choose from, e.g. the
// table/umpire dialog of a called match ("Neuer Tisch:", "Neuer SR:"). Entries come from the service.
class AuswahlDialog : public Dialog {
    Q_OBJECT
  public:
    AuswahlDialog(Prompt& prompt, const Auswahl& auswahl, QWidget* parent = nullptr);

    // The chosen entry, -1 while none.
    int gewaehlt() const;
    QComboBox* liste() const { return m_liste; }

    // Shows the dialog modally; the chosen entry or -1 for Cancel.
    static int waehlen(Prompt& prompt, const Auswahl& auswahl, QWidget* parent = nullptr);

  protected:
    bool speichern() override;

  private:
    QString m_feld;
    QComboBox* m_liste = nullptr;
};

} // namespace ralivo
