#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ralivo {

class Db;
class Prompt;

// The context menu of the main tournament tree: new, change, delete and the complete
// deletion of a tournament.
class TurnierKontextMenu : public QObject {
    Q_OBJECT
  public:
    enum Aktion { Neu, NeuClickTT, Aendern, Loeschen, KomplettLoeschen, Exportieren };

    // What the main window does after a command.
    struct Hooks {
        std::function<void(int t_id)> turnierNeu;       // created: make it current, rebuild, show
        std::function<void(int t_id)> turnierGeaendert; // rebuild the tree, show again
        std::function<void(int t_id)>
            turnierGeloescht;                       // gone: rebuild, current tournament if it was that one
        std::function<void()> neuLesen;             // after a failed command
        std::function<void(const QString&)> status; // status panel 0
        std::function<int()> userId;                // this workstation
    };

    TurnierKontextMenu(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent);

    QMenu* menu() const { return m_menu; }
    QAction* aktion(Aktion a) const { return m_aktionen[a]; }

    // Enables the entries for a node of tournament t_id (0: the root) and remembers it as
    // the tournament the commands work on.
    void zustandFuer(int t_id);
    // Opens the central data on a club; while none is set, "&Datencenter" is disabled.
    void setDatencenter(std::function<void(int v_id)> datencenter) { m_datencenter = std::move(datencenter); }

    void neuTurnier();
    void aendernTurnier();
    void loeschenTurnier();
    void komplettLoeschen();

  private:
    Db& m_db;
    Prompt& m_prompt;
    Hooks m_hooks;
    std::function<void(int)> m_datencenter;
    QWidget* m_parent;
    QMenu* m_menu = nullptr;
    QAction* m_aktionen[6] = {};
    int m_t_id = 0;
};

} // namespace ralivo
