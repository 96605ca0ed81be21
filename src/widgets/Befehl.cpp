#include "widgets/Befehl.h"

#include "core/Prompt.h"
#include "db/DbError.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <optional>

namespace ralivo {

namespace {
Q_LOGGING_CATEGORY(lcBefehl, "ralivo.ui")

// A failed command is being reported: its message is open or its window is read again.
bool meldet = false;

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
    const bool zeigen = !meldet;
    meldet = true;
    const auto fertig = qScopeGuard([zeigen] {
        if (zeigen)
            meldet = false;
    });
    if (zeigen)
        prompt.error(*fehler);
    else
        qCWarning(lcBefehl).noquote() << *fehler;
    if (danach) {
        if (const std::optional<QString> auchDanach = fehlerVon(danach))
            qCWarning(lcBefehl).noquote() << *auchDanach;
    }
    return false;
}

} // namespace ralivo
