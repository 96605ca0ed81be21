#pragma once

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ralivo::MainMenu {

// The main menu, every title and entry with its Alt key. Entries whose windows do not
// exist yet are present but disabled.
// spielbetriebMenu/spielbetrieb receive the game-operation menu and its action.
struct Hooks {
    std::function<void()> datenCenter;
    std::function<void()> spielsysteme;
    std::function<void()> halleTische;
    std::function<void()> vorgabeturnier;
    std::function<void()> tcpServer;
    std::function<void()> lokaleIp;
};
void build(QMenuBar* bar, QWidget* owner, const Hooks& hooks, QMenu*& spielbetriebMenu,
           QAction*& spielbetrieb);

} // namespace ralivo::MainMenu
