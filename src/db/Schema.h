#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ralivo {

// The one description of the tables, from which the SQLite template and the
// PostgreSQL schema are both made.
struct ColumnDef {
    enum class Type { Integer, Text, Memo };

    QString name;
    Type type = Type::Integer;
    int width = 0;        // Text: declared width, 0 = unbounded
    bool key = false;     // PRIMARY KEY
    QString defaultValue; // SQL literal, empty for none
    int upgradeStep = 0;  // >0: added by that step of the schema upgrade, <0: added silently on open
    int legacyWidth = 0;  // width before the upgrade widened it, 0 = never widened
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList indexed;     // reference columns that lists and joins use
    QStringList unique = {}; // columns no two rows may share

    const ColumnDef* column(const QString& name) const;
};

namespace Schema {
const std::vector<TableDef>& tables();
const TableDef* table(const QString& name);
bool hasTable(const QString& name);
bool hasColumn(const QString& table, const QString& column);
} // namespace Schema

} // namespace ralivo
