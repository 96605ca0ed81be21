#pragma once

#include "network/ClientCheck.h"

#include <QDialog>

class QListWidget;

namespace ralivo {

// The workstations that did not answer, each a line to tick for deactivation.
class TFormTCPCheck : public QDialog {
    Q_OBJECT
  public:
    TFormTCPCheck(const QList<Unerreichbar>& unerreichbar, QWidget* parent = nullptr);

    QListWidget* liste() const { return m_liste; }
    // The ticked ones, in list order.
    QList<Unerreichbar> ausgewaehlt() const;

  private:
    QList<Unerreichbar> m_unerreichbar;
    QListWidget* m_liste;
};

} // namespace ralivo
