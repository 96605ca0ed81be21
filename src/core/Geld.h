#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace ralivo {

// An amount of money as a whole number of cents: sums and comparisons stay exact.
class Geld {
  public:
    constexpr Geld() = default;
    static constexpr Geld cent(qint64 c) {
        Geld g;
        g.m_cent = c;
        return g;
    }

    constexpr qint64 cents() const { return m_cent; }
    // "1234,50", "-5,00": no thousands separator.
    QString text() const;

    // What a user may type: one to five digits, optionally "," and one or two digits.
    static std::optional<Geld> eingabe(const QString& text);
    // A stored text: empty is 0; an optional "-", digits, optionally "," or "." and digits;
    // more than two decimals are rounded once, half away from zero.
    static std::optional<Geld> gespeichert(const QString& text);

    constexpr Geld operator+(Geld o) const { return cent(m_cent + o.m_cent); }
    constexpr Geld operator-(Geld o) const { return cent(m_cent - o.m_cent); }
    constexpr Geld operator-() const { return cent(-m_cent); }
    constexpr Geld operator*(qint64 n) const { return cent(m_cent * n); }
    constexpr Geld& operator+=(Geld o) {
        m_cent += o.m_cent;
        return *this;
    }
    constexpr Geld& operator-=(Geld o) {
        m_cent -= o.m_cent;
        return *this;
    }
    constexpr auto operator<=>(const Geld&) const = default;

  private:
    qint64 m_cent = 0;
};

namespace Meldung {
// The refusal of a typed amount.
QString betragUngueltig(const QString& label, const QString& text);
// The refusal of a stored amount that cannot be read.
QString betragGespeichertUngueltig(const QString& text, const QString& wo);
} // namespace Meldung

} // namespace ralivo
