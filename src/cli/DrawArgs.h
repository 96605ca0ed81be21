#pragma once

#include "cli/CliPrompt.h"
#include "cli/Commands.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

namespace ralivo::cli {

// Arguments of the draw subcommands: positional values, "--name value" options and flags.
class DrawArgs {
  public:
    // Throws ArgumentError for an unknown or repeated option or a missing value.
    DrawArgs(const QStringList& args, const QSet<QString>& mitWert, const QSet<QString>& flags = {});

    const QStringList& positional() const { return m_pos; }
    // The positional count must lie in min…max.
    void erwarte(int min, int max) const;
    bool flag(const QString& name) const { return m_flags.contains(name); }
    std::optional<QString> text(const QString& name) const;
    std::optional<int> zahl(const QString& name) const;
    std::optional<std::vector<int>> liste(const QString& name) const;

    // A whole number; ArgumentError otherwise.
    static int zahl(const QString& name, const QString& text);
    // al_id and friends: a positive whole number.
    static int id(const QString& name, const QString& text);

  private:
    QStringList m_pos;
    QMap<QString, QString> m_werte;
    QSet<QString> m_flags;
};

// A stored text on one output line.
QString einzeilig(QString text);

template <typename... T> void zeile(QTextStream& out, const T&... felder) {
    bool erstes = true;
    ((out << (erstes ? "" : "\t") << felder, erstes = false), ...);
    out << '\n';
}

} // namespace ralivo::cli
