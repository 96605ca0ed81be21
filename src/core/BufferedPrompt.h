#pragma once

#include "core/Prompt.h"

#include <utility>
#include <vector>

namespace ralivo {

// Holds messages back and shows them later, in order, on the prompt it stands in for.
// It has nobody to ask: a question arriving here is a fault of the program (it would hold
// whatever the messages are held back for), so it throws std::logic_error.
class BufferedPrompt : public Prompt {
  public:
    explicit BufferedPrompt(Prompt& ziel) : m_ziel(ziel) {}

    void info(const QString& text) override { m_meldungen.push_back({Art::Info, text}); }
    void warning(const QString& text) override { m_meldungen.push_back({Art::Warnung, text}); }
    void error(const QString& text) override { m_meldungen.push_back({Art::Fehler, text}); }
    bool confirm(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         const QString& proposedPath) override;
    QString openFileName(const QString& title, const QString& filter, const QString& startDir) override;
    int choice(const Auswahl& auswahl) override;

    // Shows what was collected, in order, and forgets it.
    void replay();
    // Forgets what was collected without showing it.
    void discard() { m_meldungen.clear(); }
    bool empty() const { return m_meldungen.empty(); }

  private:
    [[noreturn]] static void frage(const QString& text);

    enum class Art { Info, Warnung, Fehler };
    Prompt& m_ziel;
    std::vector<std::pair<Art, QString>> m_meldungen;
};

} // namespace ralivo
