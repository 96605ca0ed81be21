#include "cli/CliPrompt.h"
#include "cli/Commands.h"
#include "reports/Schriften.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <exception>

namespace {

QtMessageHandler vorheriger = nullptr;

// Qt falls back to a runtime folder of its own when none is set; that is no news for the user.
void ohneLaufzeitordner(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (!text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR")) && vorheriger)
        vorheriger(typ, kontext, text);
}

} // namespace

int main(int argc, char** argv) {
    try {
        // Reports and pictures paint text, which needs the fonts of a GUI application; no display
        // is needed for that.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        vorheriger = qInstallMessageHandler(ohneLaufzeitordner);
        QGuiApplication app(argc, argv);
        ralivo::schriftenErsetzen();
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
