#pragma once

#include "centraldata/Tische.h"

#include "widgets/Dialog.h"

class QCheckBox;
class QLineEdit;

namespace ralivo {

class Db;

// "Tisch - Ergebniseingabe Online": the credentials of a table's online result entry.
class TischOnlineDialog : public Dialog {
    Q_OBJECT
  public:
    TischOnlineDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal, after the service allowed the change; true when saved.
    bool bearbeiten(const TischDaten& t);

  protected:
    bool speichern() override;

  private:
    Tische m_tische;
    int m_ts_id = 0;
    bool m_gespeichert = false;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_passwd = nullptr;
    QCheckBox* m_aktiv = nullptr;
};

} // namespace ralivo
