#pragma once

class QAbstractItemView;

namespace ralivo {

// Cells and tree items whose text does not fit show it whole as their tooltip.
void kuerzungZeigen(QAbstractItemView* view);

} // namespace ralivo
