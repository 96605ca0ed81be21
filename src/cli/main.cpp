#include "cli/CliPrompt.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv) {
    try {
        QCoreApplication app(argc, argv);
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
