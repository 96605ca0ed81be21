#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace ralivo {

class Prompt;

// Runs one command of a window (a click, a menu entry, a timer tick). An exception must
// not leave through the Qt signal that started the command: a database error or any other
// one is shown through the prompt, and `danach` then re-reads the window so that it shows
// what the database holds. One failure, one message: errors that come up while a failure
// is being reported (in `danach`, or from a timer firing under the message box) are only
// logged. Returns false when the command failed.
bool befehl(Prompt& prompt, const std::function<void()>& f, const std::function<void()>& danach = {});

// The save behind OK of an edit window: true when it ran and succeeded. On an error the
// window stays open with what the user typed.
inline bool gespeichert(Prompt& prompt, const std::function<bool()>& speichern) {
    bool ok = false;
    befehl(prompt, [&] { ok = speichern(); });
    return ok;
}

// f as a slot for connect(), every call run through befehl(). Like any slot, f takes the
// signal's arguments or fewer.
template <class F> auto alsBefehl(Prompt& prompt, F f, std::function<void()> danach = {}) {
    return [&prompt, f = std::move(f), danach = std::move(danach) ](
        auto&&... args) requires std::invocable<const F&, decltype(args)...> {
        befehl(
            prompt, [&] { std::invoke(f, std::forward<decltype(args)>(args)...); }, danach);
    };
}

} // namespace ralivo
