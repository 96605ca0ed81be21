#pragma once

#include "draw/Systemfelder.h"

#include "widgets/Dialog.h"

#include <optional>
#include <vector>

class QLabel;
class QSpinBox;

namespace ralivo {

class Db;

// "Erstellung von Gruppen nach Anzahl": the unplanned participants split into groups.
class GruppenAnzahlDialog : public Dialog {
    Q_OBJECT
  public:
    GruppenAnzahlDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Modal; the groups made, nullopt when none.
    std::optional<std::vector<NeueGruppe>> erstellen();

  protected:
    bool speichern() override;

  private:
    Systemfelder m_felder;
    int m_al_id = 0;
    std::optional<std::vector<NeueGruppe>> m_ergebnis;
    QSpinBox* m_anzahl = nullptr;
    QLabel* m_teilnehmer = nullptr;
};

} // namespace ralivo
