#pragma once

#include <QString>
#include <QtGlobal>
#include <random>

namespace ralivo {

// Seeded random choices that repeat on every platform: only raw mt19937 output is used,
// because the standard distributions differ between libraries.
class Random {
  public:
    explicit Random(quint32 seed) : m_seed(seed), m_g(seed) {}

    // A seed for an operation the user did not give one: reported, so it can be repeated.
    static quint32 freshSeed() {
        std::random_device rd;
        return static_cast<quint32>(rd());
    }
    quint32 seed() const { return m_seed; }

    // 0 … n-1; 0 for n <= 1.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(m_g() % static_cast<quint32>(n)); }
    // a … b inclusive.
    int between(int a, int b) { return a + below(b - a + 1); }
    // True in p of 100 cases.
    bool percent(int p) { return below(100) < p; }
    template <typename A> auto pick(const A& a) -> decltype(a[0]) {
        return a[below(static_cast<int>(a.size()))];
    }
    // n random decimal digits.
    QString digits(int n) {
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s += QLatin1Char(static_cast<char>('0' + below(10)));
        return s;
    }

  private:
    quint32 m_seed;
    std::mt19937 m_g;
};

} // namespace ralivo
