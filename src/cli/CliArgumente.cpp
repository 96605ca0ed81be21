/*
 * Splits the arguments of a ralivo-cli subcommand, checks numbers given in them, writes
 * tab-separated output lines and answers questions asked while a command runs. zerlegen sorts each
 * argument by the caller's option sets into positional, valued or switch. alle and wert then read
 * valued options back in the order they were given.
 */
#include "cli/CliArgumente.h"

#include "cli/Commands.h"

namespace ralivo::cli {

QStringList Argumente::alle(const QString& option) const {
    QStringList out;
    // A multimap keeps equal keys in insertion order. For example, "--club 3 --club 5" gives alle
    // ["3","5"] and wert "5".
    const auto [von, bis] = werte.equal_range(option);
    for (auto it = von; it != bis; ++it)
        out << it->second;
    return out;
}

QString Argumente::wert(const QString& option) const {
    const QStringList a = alle(option);
    return a.isEmpty() ? QString() : a.last();
}

Argumente zerlegen(const QStringList& args, const QSet<QString>& mitWert, const QSet<QString>& ohneWert) {
    Argumente a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& x = args[i];
        // Anything not starting with "--" is positional, including "-" and negative numbers such
        // as "-3".
        if (!x.startsWith(QStringLiteral("--"))) {
            a.positional << x;
        } else if (mitWert.contains(x)) {
            if (i + 1 >= args.size())
                throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(x));
            // The next argument is taken as the value whatever it looks like. "--bez --gr", for
            // example, stores "--gr" as the value of --bez.
            a.werte.emplace(x, args[++i]);
        } else if (ohneWert.contains(x)) {
            a.schalter.insert(x);
        } else {
            throw ArgumentError(QStringLiteral("Unbekannte Angabe: ") + x);
        }
    }
    return a;
}

int nummer(const QString& text, const QString& was) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that toInt cannot read fails, and so do 0 and negatives; "0", "-2" and "7x" all throw.
    if (!ok || v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer für %1: %2").arg(was, text));
    return v;
}

std::pair<int, QString> paarArgument(const QString& text, const QString& option) {
    const qsizetype gleich = text.indexOf(QLatin1Char('='));
    // A position of 0 or less covers both a missing "=" (-1) and an empty number such as "=5" (0).
    if (gleich <= 0)
        throw ArgumentError(QStringLiteral("%1 erwartet NUMMER=WERT: %2").arg(option, text));
    bool ok = false;
    const int n = text.left(gleich).toInt(&ok);
    // Unlike nummer, 0 is accepted, and the value may be empty. "0=A" gives {0,"A"}; "3=" gives
    // {3,""}.
    if (!ok || n < 0)
        throw ArgumentError(QStringLiteral("%1 erwartet NUMMER=WERT: %2").arg(option, text));
    return {n, text.mid(gleich + 1)};
}

void ausgabe(QTextStream& out, const QStringList& felder) {
    QStringList f;
    for (QString x : felder) {
        x.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        f << x;
    }
    out << f.join(QLatin1Char('\t')) << '\n';
}

bool AntwortPrompt::yesNo(const QString& text) {
    print(text);
    // Only these entry-condition warnings are answered with the --yes setting; every other
    // question is answered Yes.
    const bool bedingung = text.endsWith(QStringLiteral("wirklich aufgenommen werden ?")) ||
                           text.endsWith(QStringLiteral("wirklich eingesetzt werden ?")) ||
                           text.contains(QStringLiteral("ist nicht für Doppel/Mixedklasse vorgesehen!"));
    return bedingung ? m_ja : true;
}

} // namespace ralivo::cli
