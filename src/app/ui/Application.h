#pragma once

#include <QApplication>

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
};

} // namespace ralivo
