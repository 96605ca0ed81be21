#pragma once

#include "core/Prompt.h"

#include <QStringList>
#include <deque>

namespace ralivo::test {

// Answers every question from a script and records every text, so a test can assert
// the exact German message. An unscripted question fails the test.
class ScriptPrompt : public Prompt {
public:
    struct Entry {
        QString kind; // "info", "warning", "error", "confirm", "yesNo", "yesNoCancel", "save", "open"
        QString text;
    };

    // Scripted answers, taken in order.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerFile(const QString& path) { m_files.push_back(path); }

    const std::vector<Entry>& log() const { return m_log; }
    QStringList texts() const;
    QString lastText() const { return m_log.empty() ? QString() : m_log.back().text; }
    bool empty() const { return m_log.empty(); }

    void info(const QString& text) override { m_log.push_back({"info", text}); }
    void warning(const QString& text) override { m_log.push_back({"warning", text}); }
    void error(const QString& text) override { m_log.push_back({"error", text}); }
    bool confirm(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         const QString& proposedPath) override;
    QString openFileName(const QString& title, const QString& filter, const QString& startDir) override;

private:
    Answer next(const QString& kind, const QString& text);
    std::deque<Answer> m_answers;
    std::deque<QString> m_files;
    std::vector<Entry> m_log;
};

} // namespace ralivo::test
