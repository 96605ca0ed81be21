#pragma once

#include "draw/Auslosungen.h"

#include "widgets/Dialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ralivo {

class Db;

// "Auslosung Konfiguration": competition, kind, name, count and presence of a draw.
class AuslosungKonfigDialog : public Dialog {
    Q_OBJECT
  public:
    AuslosungKonfigDialog(Db& db, Prompt& prompt, int t_id, QWidget* parent = nullptr);

    // Modal; the new al_id or nullopt.
    std::optional<int> neu();
    // Modal; true when the draw was changed. Competition, kind and presence stay.
    bool aendern(int al_id);

  protected:
    bool speichern() override;

  private:
    void maximumNeu();

    Auslosungen m_auslosungen;
    int m_al_id = 0;
    std::optional<int> m_ergebnis;
    QComboBox* m_konkurrenz = nullptr;
    QComboBox* m_system = nullptr;
    QLineEdit* m_bez = nullptr;
    QLabel* m_maximum = nullptr;
    QSpinBox* m_anzahl = nullptr;
    QCheckBox* m_anwesend = nullptr;
};

} // namespace ralivo
