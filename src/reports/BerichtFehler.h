#pragma once

#include <QString>
#include <stdexcept>

namespace ralivo {

// A report that cannot be made: a missing object or one of the wrong kind. The text is the
// German message for the user.
class BerichtFehler : public std::runtime_error {
  public:
    explicit BerichtFehler(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

} // namespace ralivo
