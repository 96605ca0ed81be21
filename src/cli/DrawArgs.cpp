/*
 * Parses a draw subcommand's arguments once into positional values, option values and flags, then
 * answers typed lookups from that stored state. The constructor checks only option names and
 * whether a value is present; zahl, liste and id reject a malformed number only when asked for it.
 */
#include "cli/DrawArgs.h"

namespace ralivo::cli {

// Any argument not starting with "--" is positional wherever it stands, so "5 --x 2 7" gives
// positionals 5 and 7. The word after a value option is taken by ++i even if it itself begins with
// "--".
DrawArgs::DrawArgs(const QStringList& args, const QSet<QString>& mitWert, const QSet<QString>& flags) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            m_pos << a;
            continue;
        }
        if (m_werte.contains(a) || m_flags.contains(a))
            throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + a);
        // Flags are tested first, so a name listed in both sets counts as a flag; the check above
        // makes any repeat fail.
        if (flags.contains(a)) {
            m_flags.insert(a);
        } else if (mitWert.contains(a)) {
            if (i + 1 >= args.size())
                throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(a));
            m_werte.insert(a, args[++i]);
        } else {
            throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + a);
        }
    }
}

void DrawArgs::erwarte(int min, int max) const {
    if (m_pos.size() < min || m_pos.size() > max)
        throw ArgumentError();
}

std::optional<QString> DrawArgs::text(const QString& name) const {
    if (!m_werte.contains(name))
        return std::nullopt;
    return m_werte.value(name);
}

std::optional<int> DrawArgs::zahl(const QString& name) const {
    if (!m_werte.contains(name))
        return std::nullopt;
    return zahl(name, m_werte.value(name));
}

std::optional<std::vector<int>> DrawArgs::liste(const QString& name) const {
    if (!m_werte.contains(name))
        return std::nullopt;
    std::vector<int> ids;
    // An option given as "" or blanks yields an empty vector rather than nullopt, so callers can
    // tell it from an absent option; "3, 4" gives {3,4}, while "3,,4" fails on the empty piece
    // inside zahl.
    const QString wert = m_werte.value(name).trimmed();
    if (wert.isEmpty())
        return ids;
    for (const QString& teil : wert.split(u','))
        ids.push_back(id(name, teil.trimmed()));
    return ids;
}

int DrawArgs::zahl(const QString& name, const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Keine gültige Zahl für %1: %2").arg(name, text));
    return v;
}

int DrawArgs::id(const QString& name, const QString& text) {
    const int v = zahl(name, text);
    // Zero and negatives pass zahl but not id, so "0" is a valid number yet not a valid key.
    if (v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer für %1: %2").arg(name, text));
    return v;
}

QString einzeilig(QString text) {
    // "\r\n" is replaced before a lone '\r', so a Windows line ending becomes one blank instead of
    // two.
    text.replace(u'\t', u' ')
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\r', u' ')
        .replace(u'\n', u' ');
    return text;
}

} // namespace ralivo::cli
