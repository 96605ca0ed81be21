/*
 * Declares the dialog that edits a class's KlasseDaten. The caller passes in the starting data,
 * the Vorgabeturnier entries to offer and the Speichern function that speichern() forwards the
 * edited data to.
 */
#pragma once

#include "tournament/Klassen.h"

#include "widgets/Dialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ralivo {

class Prompt;

// "Klassen Neu/Ändern".
class KlasseDialog : public Dialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(const KlasseDaten&)>;

    KlasseDialog(const KlasseDaten& daten, const std::vector<VorgabeturnierEintrag>& vorgabeturniere,
                 Speichern speichern, Prompt& prompt, QWidget* parent = nullptr);

    KlasseDaten daten() const;

  protected:
    bool speichern() override;

  private:
    Speichern m_speichern;
    QLineEdit* m_bez = nullptr;
    QCheckBox* m_vorgabe = nullptr;
    QComboBox* m_vgTurnier = nullptr;
};

} // namespace ralivo
