#include "db/DbError.h"

namespace ralivo {

Q_LOGGING_CATEGORY(lcSql, "ralivo.sql")

DbError::DbError(const QString& driverText, const QString& statement)
    : std::runtime_error((QStringLiteral("Datenbankfehler: ") + driverText).toStdString()),
      m_driverText(driverText), m_statement(statement) {
    // Only the first line of the driver's text: further lines may echo values.
    if (!statement.isEmpty())
        qCWarning(lcSql).noquote() << "Fehlgeschlagen:" << driverText.section(QLatin1Char('\n'), 0, 0)
                                   << "\n  Anweisung:" << statement;
}

DbError::DbError(AsIs, const QString& text) : std::runtime_error(text.toStdString()), m_driverText(text) {}

} // namespace ralivo
