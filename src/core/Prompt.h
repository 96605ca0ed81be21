#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ralivo {

// The only way a service talks to the user. The GUI answers with message boxes,
// tests with a script, ralivo-cli with stderr and fixed answers.
// A choice from a list, shown with the facts it is about.
struct Auswahl {
    QString titel;
    std::vector<std::pair<QString, QString>> angaben; // label, value
    QString feld;                                     // label of the list ("Neuer Tisch:")
    QStringList eintraege;
};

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
    // Index of the chosen entry, -1 for Cancel (also where nobody can choose).
    virtual int choice(const Auswahl& auswahl) {
        (void)auswahl;
        return -1;
    }
};

} // namespace ralivo
