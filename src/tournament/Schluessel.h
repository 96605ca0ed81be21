#pragma once

#include <QString>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

// Keys of the setup tables. A key equal to the ceiling is never handed out: the
// program treats it like the ceiling being reached, silently.
namespace Schluessel {

// Next key; must run inside the transaction that inserts the row. nullopt when the
// ceiling is reached (after the "Max. Anzahl an ID" message) or the key would be the ceiling.
std::optional<int> neu(Db& db, Prompt& prompt, const QString& table, const QString& column, int ceiling);

// Whether a new row could get a key now; checked before an edit window opens, so the
// user does not fill in a form that cannot be saved.
bool frei(Db& db, Prompt& prompt, const QString& table, const QString& column, int ceiling);

} // namespace Schluessel
} // namespace ralivo
