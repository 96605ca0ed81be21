#pragma once

#include "cli/CliPrompt.h"
#include "cli/Commands.h"

#include <QStringList>
#include <QTextStream>
#include <map>
#include <set>
#include <vector>

// Pieces the central-data subcommands share: output lines, keys and options.
namespace ralivo::cli::zentral {

// Deletions run without their question; every refusal still applies.
class OhneFrage : public CliPrompt {
  public:
    bool confirm(const QString&) override { return true; }
};

// A stored text on one output field: tab, CR, LF (and CR LF) become one blank.
inline QString feld(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(u'\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

inline void zeile(QTextStream& out, const QStringList& felder) {
    QStringList f;
    for (const QString& t : felder)
        f << feld(t);
    out << f.join(QLatin1Char('\t')) << '\n';
}

// A key argument: a positive whole number.
inline int schluessel(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + text);
    return v;
}

// One of a fixed set of words; its index.
inline int wort(const QString& text, const QStringList& erlaubt) {
    const qsizetype i = erlaubt.indexOf(text);
    if (i < 0)
        throw ArgumentError(QStringLiteral("Erlaubt sind %1: %2").arg(erlaubt.join(QLatin1Char('|')), text));
    return int(i);
}

// "1,2,3" as keys; an empty text is an empty list.
inline std::vector<int> schluesselListe(const QString& text) {
    std::vector<int> out;
    if (text.trimmed().isEmpty())
        return out;
    for (const QString& t : text.split(QLatin1Char(',')))
        out.push_back(schluessel(t));
    return out;
}

inline QString liste(const std::vector<int>& werte) {
    QStringList t;
    for (int v : werte)
        t << QString::number(v);
    return t.join(QLatin1Char(','));
}

// Options "--name value" after the positional arguments, each at most once.
class Optionen {
  public:
    Optionen(const QStringList& args, int positional, const std::set<QString>& erlaubt) {
        if (args.size() < positional)
            throw ArgumentError();
        for (qsizetype i = 0; i < positional; ++i)
            if (args[i].startsWith(QStringLiteral("--")))
                throw ArgumentError();
        for (qsizetype i = positional; i < args.size(); i += 2) {
            const QString& name = args[i];
            if (!erlaubt.count(name) || m_werte.count(name))
                throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + name);
            if (i + 1 >= args.size())
                throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(name));
            m_werte[name] = args[i + 1];
        }
    }
    bool hat(const QString& name) const { return m_werte.count(name) > 0; }
    QString text(const QString& name) const {
        const auto it = m_werte.find(name);
        return it == m_werte.end() ? QString() : it->second;
    }

  private:
    std::map<QString, QString> m_werte;
};

} // namespace ralivo::cli::zentral
