/*
 * Answers the program's questions from queues that a test fills in advance, and logs every message
 * and question. Each call first goes through record, which appends to the log and flags any call
 * made during an open transaction of the watched Db. A question then takes the front of its queue,
 * running the attached action first. The destructor fails the test for each queued answer that was
 * never used.
 */
#include "support/ScriptPrompt.h"

#include "db/Db.h"

#include <gtest/gtest.h>

namespace ralivo::test {

namespace {
const char* name(Prompt::Answer a) {
    switch (a) {
    case Prompt::Answer::Ok:
        return "Ok";
    case Prompt::Answer::Cancel:
        return "Cancel";
    case Prompt::Answer::Yes:
        return "Yes";
    case Prompt::Answer::No:
        return "No";
    }
    return "?";
}
} // namespace

ScriptPrompt::~ScriptPrompt() {
    for (const Scripted& s : m_answers)
        ADD_FAILURE() << "scripted answer never asked for: " << name(s.answer);
    for (const QString& f : m_files)
        ADD_FAILURE() << "scripted file never asked for: " << f.toStdString();
    for (const auto& c : m_choices)
        ADD_FAILURE() << "scripted choice never asked for: " << c.first;
}

QStringList ScriptPrompt::texts() const {
    QStringList out;
    for (const Entry& e : m_log)
        out << e.text;
    return out;
}

void ScriptPrompt::record(const char* kind, const QString& text) {
    m_log.push_back({QString::fromLatin1(kind), text});
    if (m_db && m_db->inTransaction())
        ADD_FAILURE() << kind << " while a transaction is open: " << text.toStdString();
}

Prompt::Answer ScriptPrompt::next(const char* kind, const QString& text) {
    record(kind, text);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        // Cancel makes confirm and yesNo return false.
        return Answer::Cancel;
    }
    Scripted s = std::move(m_answers.front());
    m_answers.pop_front();
    // The action runs before the answer is returned, while the caller is still waiting for it.
    if (s.action)
        s.action();
    return s.answer;
}

QString ScriptPrompt::nextFile(const char* kind, const QString& title) {
    record(kind, title);
    // An empty file queue yields an empty name without failing the test, unlike the other
    // questions.
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

int ScriptPrompt::choice(const Auswahl& auswahl) {
    record("choice", auswahl.feld);
    // The choice is stored before the queue is checked, so choices() also lists unscripted ones.
    m_offered.push_back(auswahl);
    if (m_choices.empty()) {
        ADD_FAILURE() << "unscripted choice: " << auswahl.feld.toStdString();
        return -1;
    }
    auto c = std::move(m_choices.front());
    m_choices.pop_front();
    if (c.second)
        c.second();
    return c.first;
}

bool ScriptPrompt::confirm(const QString& text) {
    return next("confirm", text) == Answer::Ok;
}
bool ScriptPrompt::yesNo(const QString& text) {
    return next("yesNo", text) == Answer::Yes;
}
Prompt::Answer ScriptPrompt::yesNoCancel(const QString& text) {
    return next("yesNoCancel", text);
}

QString ScriptPrompt::saveFileName(const QString& title, const QString&, const QString&, const QString&) {
    return nextFile("save", title);
}

QString ScriptPrompt::openFileName(const QString& title, const QString&, const QString&) {
    return nextFile("open", title);
}

} // namespace ralivo::test
