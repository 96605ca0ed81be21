#pragma once

#include <QList>

namespace ralivo {

class Db;

// Brings an older database up to the current columns in place. There is no version
// number: each step looks for its marker column and runs only when it is missing,
// each in its own transaction. Returns the numbers of the steps that ran.
QList<int> Tabellen_Aenderung(Db& db);

} // namespace ralivo
