/*
 * Builds a detached strip of four tool buttons that move a table view's current row to the first,
 * previous, next or last row. Each click handler reads the view's model only when clicked, so a
 * model set or replaced later is used. The handler takes the step from the current index, clamps
 * it to the model's rows, then selects the whole row and scrolls to it. The caller places the
 * strip, usually below the view.
 */
#include "widgets/Navigator.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

namespace ralivo {

QWidget* navigator(QTableView* view) {
    auto* leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(leiste);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    struct Schritt {
        const char* text;
        const char* tipp;
        int ziel; // -2 first, -1 previous, 1 next, 2 last
    };
    const Schritt schritte[] = {{"|<", "Erster Datensatz", -2},
                                {"<", "Voriger Datensatz", -1},
                                {">", "Nächster Datensatz", 1},
                                {">|", "Letzter Datensatz", 2}};
    for (const Schritt& s : schritte) {
        auto* b = new QToolButton;
        b->setText(QString::fromUtf8(s.text));
        b->setToolTip(QString::fromUtf8(s.tipp));
        b->setAutoRaise(true);
        const int ziel = s.ziel;
        // Passing view as the context object ends the connection when the view is destroyed.
        QObject::connect(b, &QToolButton::clicked, view, [view, ziel] {
            const QAbstractItemModel* m = view->model();
            if (!m || m->rowCount() == 0)
                return;
            // Without a current index the step counts from row 0, so the first "next" click lands
            // on row 1.
            const int jetzt = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
            int zeile = ziel == -2 ? 0 : ziel == 2 ? m->rowCount() - 1 : jetzt + ziel;
            // Clamps out-of-range steps: with 5 rows and row 4 current, "next" gives 5, which
            // becomes 4.
            zeile = qBound(0, zeile, m->rowCount() - 1);
            const QModelIndex i = m->index(zeile, 0);
            view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
            view->scrollTo(i);
        });
        layout->addWidget(b);
    }
    layout->addStretch();
    return leiste;
}

} // namespace ralivo
