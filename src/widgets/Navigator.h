#pragma once

class QTableView;
class QWidget;

namespace ralivo {

// First, previous, next and last row of a list, as buttons below it.
QWidget* navigator(QTableView* view);

} // namespace ralivo
