#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace ralivo {

class Db;
class Prompt;
class WriteScope;

// The general operations every window relies on: keys, reference checks, entry counts.
class TDM {
  public:
    TDM(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}
    // Keys are handed out inside a write; its messages wait for the end of the scope.
    explicit TDM(WriteScope& scope);

    // Next key of a table: largest + 1, 1 for an empty table. nullopt (after the
    // "Max. Anzahl an ID" message) when the ceiling would be passed.
    // Must run inside the transaction that inserts the row: only then is the key
    // still free when the row is written, whatever other workstations do.
    std::optional<int> max_ID_table(const QString& table, const QString& column, int ceiling);

    // The same for the tournament setup tables, where a key equal to the ceiling is never
    // handed out either: that case counts as the ceiling reached, but nothing is said.
    std::optional<int> neuerSchluessel(const QString& table, const QString& column, int ceiling);

    // Whether max_ID_table / neuerSchluessel could give a key now, checked before an edit
    // window opens so nobody fills in a form that cannot be saved. The look runs in a
    // transaction that is rolled back; the ceiling message comes after it.
    bool schluesselFrei(const QString& table, const QString& column, int ceiling);
    bool neuerSchluesselFrei(const QString& table, const QString& column, int ceiling);

    // True (after showing message + "!") when some row of table has column = value,
    // i.e. the value is still in use and must not be deleted.
    bool prf_del(const QString& table, const QString& column, const QString& message, const QVariant& value);

    // Entries of a competition: amklasse rows for singles (typ 1), amdoppel rows otherwise.
    int klasse_anzahl(int kn_id, int typ);

  private:
    qint64 naechster(const QString& table, const QString& column);
    bool frei(const QString& table, const QString& column, int ceiling, bool deckeAusgenommen);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
