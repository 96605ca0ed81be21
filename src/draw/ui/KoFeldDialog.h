#pragma once

#include "draw/Systemfelder.h"

#include "widgets/Dialog.h"

class QComboBox;
class QPushButton;

namespace ralivo {

class Db;

// "KO-Feld Konfiguration": the knockout system of the draw's field, or its deletion.
class KoFeldDialog : public Dialog {
    Q_OBJECT
  public:
    KoFeldDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Modal; true when the field was made, changed or deleted.
    bool bearbeiten();

    QPushButton* loeschKnopf() const { return m_loeschen; }

  protected:
    bool speichern() override;

  private:
    void feldLoeschen();

    Systemfelder m_felder;
    int m_al_id = 0;
    bool m_geaendert = false;
    QComboBox* m_sy = nullptr;
    QPushButton* m_loeschen = nullptr;
};

} // namespace ralivo
