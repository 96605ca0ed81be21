#pragma once

#include <QWidget>

namespace ralivo {

// "Bitte Warten!" while the other workstations are checked: always on top, with the busy
// cursor while it is shown.
class TFormWarten : public QWidget {
    Q_OBJECT
  public:
    explicit TFormWarten(QWidget* parent = nullptr);
    ~TFormWarten() override;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    bool m_cursor = false;
};

} // namespace ralivo
