#pragma once

#include "core/Clock.h"
#include "widgets/Dialog.h"

class QCheckBox;
class QLineEdit;

namespace ralivo {

class Db;

// "Buchung <number> Status": the payment of a document, or back to booked only.
class BuchungStatusDialog : public Dialog {
    Q_OBJECT
  public:
    // nullptr-free: a document that does not exist leaves the fields empty and OK refuses.
    BuchungStatusDialog(Db& db, Prompt& prompt, qint64 rech_id, QWidget* parent = nullptr,
                        const Clock& clock = systemClock());

    QLineEdit* buchungstag() const { return m_tag; }
    QLineEdit* bezahlt() const { return m_summe; }
    QCheckBox* nurGebucht() const { return m_nurGebucht; }

  protected:
    bool speichern() override;

  private:
    Db& m_db;
    qint64 m_rech_id;
    QLineEdit* m_tag = nullptr;
    QLineEdit* m_summe = nullptr;
    QCheckBox* m_nurGebucht = nullptr;
};

} // namespace ralivo
