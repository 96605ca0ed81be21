/*
 * Builds a frameless, always-on-top tool window with a bold title and a waiting text, and sets the
 * busy cursor while the window is visible.
 */
#include "network/ui/TFormWarten.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace ralivo {

TFormWarten::TFormWarten(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TFormWarten"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(QStringLiteral("Bitte Warten!"));
    QFont f = titel->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titel->setFont(f);
    titel->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(
        QStringLiteral("Prüfung auf weitere Anwender die über das Netzwerk erreicht werden können läuft!"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(titel);
    layout->addWidget(text);
    setMinimumWidth(420);
}

TFormWarten::~TFormWarten() {
    // Restores the cursor if the window is destroyed while m_cursor still records it as set.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

void TFormWarten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // m_cursor keeps exactly one override cursor pushed, since Qt stacks override cursors and each
    // set needs its own restore.
    if (!m_cursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
}

void TFormWarten::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

} // namespace ralivo
