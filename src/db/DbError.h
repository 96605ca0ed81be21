#pragma once

#include <QString>
#include <stdexcept>

namespace ralivo {

// A failed statement: carries the driver's text and the statement (never bound values,
// so no secret or user text ends up in a message by accident).
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& statement = {})
        : std::runtime_error(compose(driverText, statement).toStdString()), m_driverText(driverText),
          m_statement(statement) {}

    const QString& driverText() const { return m_driverText; }
    const QString& statement() const { return m_statement; }
    QString message() const { return QString::fromStdString(what()); }

private:
    static QString compose(const QString& driverText, const QString& statement) {
        if (statement.isEmpty())
            return QStringLiteral("Datenbankfehler: ") + driverText;
        return QStringLiteral("Datenbankfehler: ") + driverText + QStringLiteral("\nAnweisung: ") + statement;
    }
    QString m_driverText;
    QString m_statement;
};

} // namespace ralivo
