#include "db/WriteScope.h"

#include <exception>

namespace ralivo {

WriteScope::WriteScope(Db& db, Prompt& prompt)
    : m_db(db), m_puffer(prompt), m_ausnahmen(std::uncaught_exceptions()) {
    m_tx.emplace(db);
}

WriteScope::~WriteScope() {
    m_tx.reset();
    if (std::uncaught_exceptions() > m_ausnahmen) {
        m_puffer.discard();
        return;
    }
    try {
        m_puffer.replay();
    } catch (...) {
        // A destructor cannot pass it on; a prompt that shows a message does not throw.
    }
}

void WriteScope::commit() {
    m_tx->commit();
    m_committed = true;
}

} // namespace ralivo
