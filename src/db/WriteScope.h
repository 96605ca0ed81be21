#pragma once

#include "core/BufferedPrompt.h"
#include "db/Db.h"

#include <optional>

namespace ralivo {

// One write of a service: the transaction, and the messages of everything that runs
// inside it. When the scope ends, the transaction ends first (committed when commit() was
// called, else rolled back), then the messages are shown in order: a message box must
// never keep the other workstations waiting for the write lock.
//
// Everything called inside gets prompt(), never the caller's prompt. Questions belong
// before the scope; whatever they protect is checked again inside it. A question asked
// inside throws std::logic_error.
//
// Scopes nest (the inner transaction becomes a savepoint) when the inner one is given the
// outer one's prompt: its messages then wait for the outer scope.
class WriteScope {
  public:
    WriteScope(Db& db, Prompt& prompt);
    // Leaving by an exception rolls back and drops the messages: the caller reports the
    // exception, and the messages would speak of a change that did not happen.
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    Db& db() { return m_db; }
    Prompt& prompt() { return m_puffer; }

    // Makes the change permanent now; the messages still wait for the end of the scope.
    void commit();
    bool committed() const { return m_committed; }

  private:
    Db& m_db;
    BufferedPrompt m_puffer;
    std::optional<Transaction> m_tx;
    bool m_committed = false;
    int m_ausnahmen;
};

} // namespace ralivo
