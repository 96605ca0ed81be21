#pragma once

#include "centraldata/Spielsysteme.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace ralivo {

class Db;

// "Spielsysteme Neu/Ändern": name, size and, for knockout, the bye table of a playing system.
class SystemDialog : public Dialog {
    Q_OBJECT
  public:
    SystemDialog(Db& db, Prompt& prompt, int sy_typ, QWidget* parent = nullptr);

    // Modal; the new sy_id or nullopt.
    std::optional<int> neu();
    // Modal; true when the system was changed.
    bool aendern(const SystemZeile& s);

  protected:
    bool speichern() override;

  private:
    void groesseGewaehlt();

    Spielsysteme m_systeme;
    int m_sy_typ;
    int m_sy_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_bez = nullptr;
    QComboBox* m_gr = nullptr;
    QComboBox* m_frl = nullptr;
};

} // namespace ralivo
