#pragma once

#include "core/AppPaths.h"
#include "widgets/Dialog.h"

class QListWidget;

namespace ralivo {

// "Drucker - SR-Zettel": the printer for umpire slips of this user, "Standarddrucker" or one of
// the installed printers (given by the caller, so tests need no printer).
class SrDruckerDialog : public Dialog {
    Q_OBJECT
  public:
    SrDruckerDialog(Prompt& prompt, const AppPaths& pfade, const QStringList& drucker,
                    QWidget* parent = nullptr);

  protected:
    bool speichern() override;

  private:
    AppPaths m_pfade;
    QListWidget* m_liste = nullptr;
};

} // namespace ralivo
