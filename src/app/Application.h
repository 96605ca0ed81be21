#pragma once

#include <QApplication>
#include <functional>

namespace ralivo {

// The program: an error that escapes a window is shown in an error dialog and the
// program goes on.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Creates the windows behind the splash window and runs the message loop.
    int run();

    static void showError(const QString& text);
    // Where escaped errors go; the error dialog unless replaced (tests).
    static void setErrorSink(std::function<void(const QString&)> sink);
};

} // namespace ralivo
