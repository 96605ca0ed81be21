#pragma once

#include "widgets/Dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace ralivo {

class Db;

// "Teilnehmer - Konkurrenz Check": every entry of the database against the conditions
// of its competition, one log line per failure.
class KonkurrenzCheckDialog : public Dialog {
    Q_OBJECT
  public:
    KonkurrenzCheckDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    void durchfuehren();
    QPlainTextEdit* protokoll() const { return m_protokoll; }

  private:
    Db& m_db;
    QPlainTextEdit* m_protokoll = nullptr;
};

} // namespace ralivo
