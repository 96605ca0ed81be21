#pragma once

#include <QDateTime>
#include <QString>

namespace ralivo {

// Time as the program sees it: the real time, or the simulated tournament clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // "yyyy-mm-dd hh:nn:ss", the form the match and job rows store.
    QString nowText() const { return now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
};

class SystemClock : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The real time, for services whose callers have no clock of their own.
inline const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

class FixedClock : public Clock {
  public:
    explicit FixedClock(QDateTime t) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime t) { m_now = std::move(t); }

  private:
    QDateTime m_now;
};

} // namespace ralivo
