/*
 * Sets up the Qt application: name, the Fusion style when present, fonts and the German Qt
 * translation. Every event delivery goes through notify. An exception that escapes a handler is
 * turned into a message for showError, which passes it to a replaceable sink or else shows a modal
 * error box. run shows the splash window, builds the main window on the first turn of the event
 * loop and returns 1 if that fails, otherwise the code exec returns.
 */
#include "app/Application.h"

#include "app/SplashWindow.h"
#include "app/TFormHaupt.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "db/DbError.h"
#include "reports/Schriften.h"
#include "widgets/GuiPrompt.h"

#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <memory>

namespace ralivo {

namespace {
Q_LOGGING_CATEGORY(lcApplication, "ralivo.app")
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Tischtennis Ralivo 5.0"));
    setOrganizationName(QStringLiteral("korvani"));
    // Fusion is used only when the platform offers it; otherwise the default style stays.
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion")))
        setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    schriftenErsetzen();
    // Qt's own texts (standard buttons, file and colour dialogs, context menus) in German.
    auto* qtDeutsch = new QTranslator(this);
    // The translator is parented to the application. If loading fails, only a warning naming the
    // folder is logged and Qt's texts stay in English.
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtDeutsch->load(QStringLiteral("qtbase_de"), ordner))
        installTranslator(qtDeutsch);
    else
        qCWarning(lcApplication).noquote() << "Qt-Übersetzung qtbase_de fehlt in" << ordner;
}

namespace {
// A function-local static: it is empty until setErrorSink is called and keeps whatever sink was
// set last.
std::function<void(const QString&)>& errorSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void Application::setErrorSink(std::function<void(const QString&)> sink) {
    errorSink() = std::move(sink);
}

void Application::showError(const QString& text) {
    // An empty std::function tests false, so the dialog is used until a sink is set.
    if (errorSink()) {
        errorSink()(text);
        return;
    }
    QMessageBox::critical(activeWindow(), QStringLiteral("Fehler"), text, QMessageBox::Ok);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // Catching here lets the program keep running after a failed handler; the event then
        // counts as not handled.
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        // DbError is caught first so its own message is shown rather than a generic text.
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

int Application::run() {
    const AppPaths paths = AppPaths::standard();
    Settings settings;
    GuiPrompt prompt;
    SystemClock clock;

    std::unique_ptr<TFormHaupt> haupt;
    auto splash = std::make_unique<SplashWindow>(paths.versionText());
    splash->show();
    int fehlschlag = 0;
    // The windows are built on the first turn of the event loop, so the splash is painted first.
    QTimer::singleShot(0, this, [&] {
        try {
            haupt = std::make_unique<TFormHaupt>(paths, settings, prompt, clock,
                                                 [&splash](int percent) { splash->setProgress(percent); });
        } catch (const std::exception& e) {
            // The stay-on-top splash is closed first so it cannot cover the error box.
            splash.reset();
            showError(QString::fromUtf8(e.what()));
            fehlschlag = 1;
            // exit makes exec return; fehlschlag makes sure run reports 1 in any case.
            exit(1);
            return;
        }
        prompt.setParent(haupt.get());
        haupt->show();
        splash.reset();
    });
    const int rc = exec();
    // A failed construction wins over exec's code.
    return fehlschlag ? fehlschlag : rc;
}

} // namespace ralivo
