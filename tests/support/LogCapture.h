/*
 * Routes Qt log output into a list while an instance lives. The constructor turns on debug output
 * for all categories and installs a static handler that appends "category: text" to the list that
 * s_lines points at. The destructor restores the previous handler, clears the filter rules and
 * detaches the list.
 */
#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

namespace ralivo::test {

// Collects every Qt log line of every category and level while it lives.
class LogCapture {
  public:
    LogCapture() {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_lines = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    QString all() const { return m_lines.join(QLatin1Char('\n')); }

  private:
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (s_lines)
            *s_lines << QString::fromUtf8(context.category ? context.category : "") + QStringLiteral(": ") +
                            text;
    }
    inline static QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace ralivo::test
