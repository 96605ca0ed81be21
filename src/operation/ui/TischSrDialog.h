#pragma once

#include "core/Prompt.h"
#include "widgets/Dialog.h"

class QComboBox;

namespace ralivo {

// The table/umpire dialog of a called or running match: its facts, and one list to choose
// from ("Neuer Tisch:" or "Neuer SR:"). The entries come from the service.
class TischSrDialog : public Dialog {
    Q_OBJECT
  public:
    TischSrDialog(Prompt& prompt, const Auswahl& auswahl, QWidget* parent = nullptr);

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
