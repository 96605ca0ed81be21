#pragma once

#include "draw/AuslosungPruefen.h"

#include "widgets/Dialog.h"

class QListWidget;

namespace ralivo {

// "Auslosung prüfen": the items of "Kriterium zur Prüfung auswählen"; OK runs the checks of
// the draw's kind and writes their markers.
class PruefenDialog : public Dialog {
    Q_OBJECT
  public:
    PruefenDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Modal; true when the checks ran.
    bool pruefen();

  protected:
    bool speichern() override;

  private:
    AuslosungPruefen m_pruefen;
    int m_al_id = 0;
    QListWidget* m_punkte = nullptr;
};

} // namespace ralivo
