#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// The general operations every window relies on: keys, reference checks, entry counts.
class TDM {
public:
    TDM(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // Next key of a table: largest + 1, 1 for an empty table. nullopt (after the
    // "Max. Anzahl an ID" message) when the ceiling would be passed.
    // Must run inside the Transaction that inserts the row: only then is the key
    // still free when the row is written, whatever other workstations do.
    std::optional<int> max_ID_table(const QString& table, const QString& column, int ceiling);

    // Whether a new row could get a key now, checked before an edit window opens. The
    // look runs in a transaction that is rolled back; the ceiling message comes after it,
    // so no message box holds the write lock.
    bool schluesselFrei(const QString& table, const QString& column, int ceiling);

    // True (after showing message + "!") when some row of table has column = value,
    // i.e. the value is still in use and must not be deleted.
    bool prf_del(const QString& table, const QString& column, const QString& message, const QVariant& value);

    // Entries of a competition: amklasse rows for singles (typ 1), amdoppel rows otherwise.
    int klasse_anzahl(int kn_id, int typ);

private:
    qint64 naechster(const QString& table, const QString& column);
    void ceilingMessage(const QString& table);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
