#pragma once

#include <functional>

class QAbstractButton;
class QAbstractItemView;

namespace ralivo {

// Keys of a list: F2 and Enter run its change command, Del its delete command (each
// with the questions that command asks). An empty command leaves its keys alone.
void listenTasten(QAbstractItemView* view, std::function<void()> aendern, std::function<void()> loeschen);
// The same through the list's buttons: a key does what a click does, nothing while the
// button is disabled. Either button may be null.
void listenTasten(QAbstractItemView* view, QAbstractButton* aendern, QAbstractButton* loeschen);

} // namespace ralivo
