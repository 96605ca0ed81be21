/*
 * Declares the competition edit dialog. Its fields are created and filled in the constructor from
 * a KonkurrenzDaten and the offered types. daten() returns the current entries as a new
 * KonkurrenzDaten, and the overridden speichern passes that to the Speichern callback, whose bool
 * becomes the result.
 */
#pragma once

#include "tournament/Konkurrenzen.h"

#include "widgets/Dialog.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace ralivo {

class Prompt;

// "Turnierkonkurrenz Neu/Ändern".
class KonkurrenzDialog : public Dialog {
    Q_OBJECT
  public:
    using Speichern = std::function<bool(const KonkurrenzDaten&)>;

    KonkurrenzDialog(const KonkurrenzDaten& daten, const std::vector<KonkurrenzTyp>& typen,
                     Speichern speichern, Prompt& prompt, QWidget* parent = nullptr);

    KonkurrenzDaten daten() const;

  protected:
    bool speichern() override;

  private:
    // The callback is held by value for the dialog's lifetime and is called on each speichern.
    Speichern m_speichern;
    QLineEdit* m_bez = nullptr;
    QLineEdit* m_abkz = nullptr;
    QLineEdit* m_stg = nullptr;
    QComboBox* m_typ = nullptr;
    QDateEdit* m_datum = nullptr;
    QTimeEdit* m_zeit = nullptr;
    QLineEdit* m_ageGroup = nullptr;
    QButtonGroup* m_geschlecht = nullptr;
    QCheckBox* m_keinStichtag = nullptr;
    QDateEdit* m_bStichtag = nullptr;
    QDateEdit* m_eStichtag = nullptr;
    QCheckBox* m_keinTtr = nullptr;
    QLineEdit* m_bTtr = nullptr;
    QLineEdit* m_eTtr = nullptr;
};

} // namespace ralivo
