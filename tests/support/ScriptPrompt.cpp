#include "support/ScriptPrompt.h"

#include <gtest/gtest.h>

namespace ralivo::test {

QStringList ScriptPrompt::texts() const {
    QStringList out;
    for (const Entry& e : m_log)
        out << e.text;
    return out;
}

Prompt::Answer ScriptPrompt::next(const QString& kind, const QString& text) {
    m_log.push_back({kind, text});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return Answer::Cancel;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool ScriptPrompt::confirm(const QString& text) { return next("confirm", text) == Answer::Ok; }
bool ScriptPrompt::yesNo(const QString& text) { return next("yesNo", text) == Answer::Yes; }
Prompt::Answer ScriptPrompt::yesNoCancel(const QString& text) { return next("yesNoCancel", text); }

QString ScriptPrompt::saveFileName(const QString& title, const QString&, const QString&, const QString&) {
    m_log.push_back({"save", title});
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QString ScriptPrompt::openFileName(const QString& title, const QString&, const QString&) {
    m_log.push_back({"open", title});
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

} // namespace ralivo::test
