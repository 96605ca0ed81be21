/*
 * Collects info, warning and error messages and hands them to the target prompt in one replay.
 * Every question method goes through frage, which always throws, so none of them returns a value.
 */
#include "core/BufferedPrompt.h"

#include <stdexcept>

namespace ralivo {

void BufferedPrompt::frage(const QString& text) {
    throw std::logic_error("question while messages are held back: " + text.toStdString());
}

bool BufferedPrompt::confirm(const QString& text) {
    frage(text);
}
bool BufferedPrompt::yesNo(const QString& text) {
    frage(text);
}
Prompt::Answer BufferedPrompt::yesNoCancel(const QString& text) {
    frage(text);
}
QString BufferedPrompt::saveFileName(const QString& title, const QString&, const QString&, const QString&) {
    frage(title);
}
QString BufferedPrompt::openFileName(const QString& title, const QString&, const QString&) {
    frage(title);
}

int BufferedPrompt::choice(const Auswahl& auswahl) {
    frage(auswahl.feld);
}

void BufferedPrompt::replay() {
    // The list is moved out and then cleared before anything is shown. Messages added while
    // showing are kept for a later replay and do not disturb this loop.
    auto meldungen = std::move(m_meldungen);
    m_meldungen.clear();
    for (const auto& [art, text] : meldungen) {
        switch (art) {
        case Art::Info:
            m_ziel.info(text);
            break;
        case Art::Warnung:
            m_ziel.warning(text);
            break;
        case Art::Fehler:
            m_ziel.error(text);
            break;
        }
    }
}

} // namespace ralivo
