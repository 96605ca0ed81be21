#include "widgets/Befehl.h"

#include "core/Prompt.h"
#include "db/DbError.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <optional>

namespace ralivo {

namespace {
Q_LOGGING_CATEGORY(lcBefehl, "ralivo.ui")

bool meldungOffen = false;

void zeigen(Prompt& prompt, const QString& text) {
    if (meldungOffen) {
        qCWarning(lcBefehl).noquote() << text;
        return;
    }
    meldungOffen = true;
    const auto zu = qScopeGuard([] { meldungOffen = false; });
    prompt.error(text);
}

// Runs f; the text of what it threw, if it threw.
std::optional<QString> fehlerVon(const std::function<void()>& f) {
    QString text;
    try {
        f();
        return std::nullopt;
    } catch (const DbError& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
}
} // namespace

bool befehl(Prompt& prompt, const std::function<void()>& f, const std::function<void()>& danach) {
    const std::optional<QString> fehler = fehlerVon(f);
    if (!fehler)
        return true;
    zeigen(prompt, *fehler);
    if (danach) {
        if (const std::optional<QString> auchDanach = fehlerVon(danach))
            qCWarning(lcBefehl).noquote() << *auchDanach;
    }
    return false;
}

} // namespace ralivo
