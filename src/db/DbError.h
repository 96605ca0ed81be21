#pragma once

#include <QLoggingCategory>
#include <QString>
#include <stdexcept>

namespace ralivo {

// Failed statements go here with their SQL; the user sees only the driver's text.
Q_DECLARE_LOGGING_CATEGORY(lcSql)

// A failed statement or connection. The message shows the driver's text in a German frame;
// the statement (never bound values, so no secret or user text) goes to the log only.
class DbError : public std::runtime_error {
  public:
    DbError(const QString& driverText, const QString& statement = {});

    const QString& driverText() const { return m_driverText; }
    const QString& statement() const { return m_statement; }
    QString message() const { return QString::fromUtf8(what()); }

  protected:
    // For texts that are complete as they stand, without the frame.
    struct AsIs {};
    DbError(AsIs, const QString& text);

  private:
    QString m_driverText;
    QString m_statement;
};

} // namespace ralivo
