#pragma once

#include "tournament/Klassen.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ralivo {

class Prompt;

// "Klassen Neu/Ändern".
class KlasseDialog : public QDialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(const KlasseDaten&)>;

    KlasseDialog(const KlasseDaten& daten, const std::vector<VorgabeturnierEintrag>& vorgabeturniere,
                 Speichern speichern, Prompt& prompt, QWidget* parent = nullptr);

    KlasseDaten daten() const;

    void accept() override;

  private:
    Prompt& m_prompt;
    Speichern m_speichern;
    QLineEdit* m_bez = nullptr;
    QCheckBox* m_vorgabe = nullptr;
    QComboBox* m_vgTurnier = nullptr;
};

} // namespace ralivo
