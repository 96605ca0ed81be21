#pragma once

#include <QString>
#include <QStringList>

namespace ralivo {

// The only way a service talks to the user. The GUI answers with message boxes,
// tests with a script, ralivo-cli with stderr and fixed answers.
class Prompt {
  public:
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompt() = default;

    virtual void info(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // OK/Cancel; true for OK.
    virtual bool confirm(const QString& text) = 0;
    virtual bool yesNo(const QString& text) = 0;
    // Yes, No or Cancel (closing the dialog counts as Cancel).
    virtual Answer yesNoCancel(const QString& text) = 0;

    // File choice; an empty result means the dialog was cancelled.
    // filter as Qt writes it, e.g. "Turnier-Datenbank (*.sqlite)".
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                 const QString& proposedPath) = 0;
    virtual QString openFileName(const QString& title, const QString& filter, const QString& startDir) = 0;
};

} // namespace ralivo
