/*
 * Binds F2, Return and Enter to an edit action and Del to a delete action of a list view. Each key
 * is a shortcut that fires only while the view has the focus, and a null action binds no key. The
 * button overload presses the buttons instead, so their enabled state and connected slots decide
 * what happens.
 */
#include "widgets/ListenTasten.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QShortcut>

namespace ralivo {

namespace {
void taste(QAbstractItemView* view, QKeySequence folge, const std::function<void()>& befehl) {
    // Only while the list has the focus: a line edit elsewhere keeps its Del and Enter.
    auto* k = new QShortcut(folge, view);
    k->setContext(Qt::WidgetShortcut);
    QObject::connect(k, &QShortcut::activated, view, befehl);
}
} // namespace

void listenTasten(QAbstractItemView* view, std::function<void()> aendern, std::function<void()> loeschen) {
    if (aendern)
        for (int key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter})
            taste(view, QKeySequence(key), aendern);
    if (loeschen)
        taste(view, QKeySequence(Qt::Key_Delete), loeschen);
}

void listenTasten(QAbstractItemView* view, QAbstractButton* aendern, QAbstractButton* loeschen) {
    auto klick = [](QAbstractButton* knopf) -> std::function<void()> {
        if (!knopf)
            return {};
        // The QPointer becomes null when the button is destroyed, so a key pressed after that does
        // nothing instead of clicking a deleted object.
        return [p = QPointer<QAbstractButton>(knopf)] {
            if (p)
                p->click();
        };
    };
    listenTasten(view, klick(aendern), klick(loeschen));
}

} // namespace ralivo
