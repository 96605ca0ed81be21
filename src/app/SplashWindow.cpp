/*
 * The start window: two enlarged bold title lines, a 0–100 progress bar and the version text, at a
 * fixed 360×200 size.
 */
#include "app/SplashWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ralivo {

SplashWindow::SplashWindow(const QString& version, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Programm wird geladen:")));
    auto* title = new QLabel(QStringLiteral("Tischtennis"));
    QFont f = title->font();
    // Twice the default point size; the title and the product name share this font.
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* product = new QLabel(QStringLiteral("Ralivo"));
    product->setFont(f);
    layout->addWidget(product);
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    layout->addWidget(m_bar);
    layout->addWidget(new QLabel(QStringLiteral("Version ") + version));
    setFixedSize(360, 200);
}

void SplashWindow::setProgress(int percent) {
    m_bar->setValue(percent);
    // Paints at once, because progress arrives while the main window is being built and no events
    // are processed in between.
    m_bar->repaint();
}

} // namespace ralivo
