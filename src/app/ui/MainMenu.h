#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ralivo::MainMenu {

// The main menu. Entries whose windows do not exist yet are present but disabled.
// spielbetriebMenu/spielbetrieb receive the game-operation menu and its action.
void build(QMenuBar* bar, QWidget* owner, QMenu*& spielbetriebMenu, QAction*& spielbetrieb);

} // namespace ralivo::MainMenu
