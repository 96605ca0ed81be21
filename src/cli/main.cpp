#include "cli/CliPrompt.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstring>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    try {
        // Only the picture of a layout paints text, which needs the fonts of a GUI application.
        bool bild = argc > 1 && std::strcmp(argv[1], "hall-picture") == 0;
        bool png = false;
        for (int i = 2; i < argc; ++i)
            png = png || std::strcmp(argv[i], "--png") == 0;
        if (bild && png && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::unique_ptr<QCoreApplication> anwendung = bild && png
                                                          ? std::make_unique<QGuiApplication>(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication& app = *anwendung;
        // stderr carries the messages for the user here; the SQL of a failed statement only
        // when asked for (QT_LOGGING_RULES="ralivo.sql=true" takes precedence).
        QLoggingCategory::setFilterRules(QStringLiteral("ralivo.sql=false"));
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        return ralivo::cli::run(app.arguments().mid(1), out);
    } catch (const std::exception& e) {
        ralivo::CliPrompt::print(QStringLiteral("Unerwarteter Fehler: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        ralivo::CliPrompt::print(QStringLiteral("Unerwarteter Fehler."));
    }
    return 1;
}
