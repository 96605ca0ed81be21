/*
 * A frameless, always-on-top start window whose progress bar moves during start-up.
 */
#pragma once

#include <QWidget>

class QProgressBar;
class QLabel;

namespace ralivo {

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(const QString& version, QWidget* parent = nullptr);
    void setProgress(int percent);

  private:
    QProgressBar* m_bar;
};

} // namespace ralivo
