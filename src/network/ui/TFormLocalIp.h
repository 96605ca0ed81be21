#pragma once

#include "widgets/Dialog.h"

class QLineEdit;
class QPushButton;

namespace ralivo {

// "Anwender Lokale IP": the own address typed by hand, for hosts where it is not found.
class TFormLocalIp : public Dialog {
    Q_OBJECT
  public:
    TFormLocalIp(Prompt& prompt, const QString& file, QWidget* parent = nullptr);

    QLineEdit* feld(int i) const { return m_felder[i]; }
    QPushButton* loeschenKnopf() const { return m_loeschen; }

  protected:
    bool speichern() override;

  private:
    QString m_file;
    QLineEdit* m_felder[4] = {};
    QPushButton* m_loeschen;
};

} // namespace ralivo
