#pragma once

#include "core/Prompt.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace ralivo {
class Db;
}

namespace ralivo::test {

// Answers every question from a script and records every text, so a test can assert
// the exact German message. The test fails on an unscripted question, on scripted
// answers left unused at the end, and on any message or question that arrives while the
// watched database has an open transaction (it would hold the write lock on screen).
class ScriptPrompt : public Prompt {
  public:
    struct Entry {
        QString kind; // "info", "warning", "error", "confirm", "yesNo", "yesNoCancel", "save", "open"
        QString text;
    };
    // Runs when its question is asked, before the answer is given: what another
    // workstation does while the question is on screen.
    using Action = std::function<void()>;

    ScriptPrompt() = default;
    explicit ScriptPrompt(const Db& db) : m_db(&db) {}
    ~ScriptPrompt() override;
    ScriptPrompt(const ScriptPrompt&) = delete;
    ScriptPrompt& operator=(const ScriptPrompt&) = delete;

    void watch(const Db& db) { m_db = &db; }
    void unwatch() { m_db = nullptr; }

    // Scripted answers, taken in order.
    void answer(Answer a, Action action = {}) { m_answers.push_back({a, std::move(action)}); }
    void answerFile(const QString& path) { m_files.push_back(path); }
    // Index of the entry a choice takes, -1 for Cancel.
    void answerChoice(int index, Action action = {}) { m_choices.push_back({index, std::move(action)}); }
    // The choices offered, in order.
    const std::vector<Auswahl>& choices() const { return m_offered; }

    const std::vector<Entry>& log() const { return m_log; }
    QStringList texts() const;
    QString lastText() const { return m_log.empty() ? QString() : m_log.back().text; }
    bool empty() const { return m_log.empty(); }

    void info(const QString& text) override { record("info", text); }
    void warning(const QString& text) override { record("warning", text); }
    void error(const QString& text) override { record("error", text); }
    bool confirm(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         const QString& proposedPath) override;
    QString openFileName(const QString& title, const QString& filter, const QString& startDir) override;
    int choice(const Auswahl& auswahl) override;

  private:
    struct Scripted {
        Answer answer;
        Action action;
    };
    void record(const char* kind, const QString& text);
    Answer next(const char* kind, const QString& text);
    QString nextFile(const char* kind, const QString& title);

    const Db* m_db = nullptr;
    std::deque<Scripted> m_answers;
    std::deque<QString> m_files;
    std::deque<std::pair<int, Action>> m_choices;
    std::vector<Auswahl> m_offered;
    std::vector<Entry> m_log;
};

} // namespace ralivo::test
