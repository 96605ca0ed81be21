/*
 * Sits as a proxy between a list model and its view. setFilterText() splits the filter into words
 * and refilters; a row stays when every word occurs, case-insensitively, in at least one of its
 * column texts. Sorting compares display texts through vergleiche(). It tries a numeric reading of
 * both texts, then a date reading, and otherwise falls back to a German, case-insensitive,
 * numeric-aware collation.
 */
#include "widgets/ListenFilter.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <optional>

namespace ralivo {

namespace {
// "12", "-3", "12,50" (the program's decimal texts) as a number.
std::optional<double> alsZahl(const QString& s) {
    // The comma is the only decimal sign accepted; texts such as "1.5" or " 12" do not match and
    // are compared as text.
    static const QRegularExpression zahl(QStringLiteral("^-?\\d+(,\\d+)?$"));
    if (!zahl.match(s).hasMatch())
        return std::nullopt;
    return QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

std::optional<QDate> alsDatum(const QString& s) {
    // The exact length admits only the dd.MM.yyyy shape with leading zeros before fromString
    // parses it.
    if (s.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

template <class T> int vergleich(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

ListenFilter::ListenFilter(QObject* parent)
    : QSortFilterProxyModel(parent), m_collator(QLocale(QLocale::German, QLocale::Germany)) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
    setSortRole(Qt::DisplayRole);
    // Until a header is clicked the rows stand in the model's order.
    sort(-1);
}

void ListenFilter::setFilterText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // simplified() collapses runs of whitespace, so "  meier   12 " yields the words "meier" and
    // "12". An all-blank text yields no words and lets every row through.
    m_woerter = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    invalidateFilter();
}

int ListenFilter::vergleiche(const QString& a, const QString& b) const {
    // Both texts must read as numbers: "9" against "10,5" compares 9 < 10.5, while "9" against
    // "n/a" falls through to the collator.
    if (const auto x = alsZahl(a), y = alsZahl(b); x && y)
        return vergleich(*x, *y);
    if (const auto x = alsDatum(a), y = alsDatum(b); x && y)
        return vergleich(*x, *y);
    return m_collator.compare(a, b);
}

bool ListenFilter::filterAcceptsRow(int zeile, const QModelIndex& eltern) const {
    if (m_woerter.isEmpty())
        return true;
    const QAbstractItemModel* m = sourceModel();
    const int spalten = m->columnCount(eltern);
    for (const QString& wort : m_woerter) {
        bool gefunden = false;
        for (int s = 0; s < spalten && !gefunden; ++s)
            gefunden = m->index(zeile, s, eltern).data().toString().contains(wort, Qt::CaseInsensitive);
        if (!gefunden)
            return false;
    }
    return true;
}

bool ListenFilter::lessThan(const QModelIndex& links, const QModelIndex& rechts) const {
    // The sort is stable: equal cells keep the model's order.
    return vergleiche(links.data().toString(), rechts.data().toString()) < 0;
}

} // namespace ralivo
