#pragma once

#include "cli/CliPrompt.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <utility>

namespace ralivo::cli {

// Arguments of a subcommand: positional ones, options with a value (repeatable), switches.
struct Argumente {
    QStringList positional;
    std::multimap<QString, QString> werte;
    QSet<QString> schalter;

    bool hat(const QString& option) const { return werte.count(option) > 0 || schalter.contains(option); }
    QStringList alle(const QString& option) const;
    // The last value given.
    QString wert(const QString& option) const;
};

// Throws ArgumentError on an unknown option or a missing value.
Argumente zerlegen(const QStringList& args, const QSet<QString>& mitWert, const QSet<QString>& ohneWert = {});
// A positive whole number, else ArgumentError naming what it should be.
int nummer(const QString& text, const QString& was);
// "LEVEL=VALUE" with a whole number before "=".
std::pair<int, QString> paarArgument(const QString& text, const QString& option);

// One TSV line: tabs and line breaks inside a value become blanks.
void ausgabe(QTextStream& out, const QStringList& felder);

// Questions of ralivo-cli: the command's own confirmations are answered Yes, the warnings
// about entry conditions Yes only when --yes was given. Every text goes to stderr.
class AntwortPrompt : public CliPrompt {
  public:
    explicit AntwortPrompt(bool bedingungenJa) : m_ja(bedingungenJa) {}
    bool confirm(const QString& text) override { return yesNo(text); }
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override { return yesNo(text) ? Answer::Yes : Answer::No; }

  private:
    bool m_ja;
};

} // namespace ralivo::cli
