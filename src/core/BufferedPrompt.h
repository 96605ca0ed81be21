#pragma once

#include "core/Prompt.h"

#include <utility>
#include <vector>

namespace ralivo {

// Holds the messages of checks that run inside a write transaction and shows them once
// the transaction has ended: a message box must not keep the other workstations waiting
// for the write lock. Questions are never asked inside a transaction; they pass through.
class BufferedPrompt : public Prompt {
  public:
    explicit BufferedPrompt(Prompt& ziel) : m_ziel(ziel) {}

    void info(const QString& text) override { m_meldungen.push_back({Art::Info, text}); }
    void warning(const QString& text) override { m_meldungen.push_back({Art::Warnung, text}); }
    void error(const QString& text) override { m_meldungen.push_back({Art::Fehler, text}); }
    bool confirm(const QString& text) override { return m_ziel.confirm(text); }
    bool yesNo(const QString& text) override { return m_ziel.yesNo(text); }
    Answer yesNoCancel(const QString& text) override { return m_ziel.yesNoCancel(text); }
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         const QString& proposedPath) override {
        return m_ziel.saveFileName(title, filter, defaultSuffix, proposedPath);
    }
    QString openFileName(const QString& title, const QString& filter, const QString& startDir) override {
        return m_ziel.openFileName(title, filter, startDir);
    }

    // Shows what was collected, in order, and forgets it.
    void replay() {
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

  private:
    enum class Art { Info, Warnung, Fehler };
    Prompt& m_ziel;
    std::vector<std::pair<Art, QString>> m_meldungen;
};

} // namespace ralivo
