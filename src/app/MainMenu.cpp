/*
 * Fills the main menu bar. The central-data and settings menus get entries tied to the caller's
 * hooks, and entries without a hook are shown disabled, as are fixed placeholders such as the
 * import list. The game-operation menu is created disabled and handed back through the reference
 * parameters so the main window can enable it later. Object names are the entry texts without '&',
 * so tests and code can find the actions.
 */
#include "app/MainMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <utility>

namespace ralivo::MainMenu {

namespace {
// Adds an entry that is visible but cannot be triggered.
QAction* disabled(QMenu* menu, const char* text) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setEnabled(false);
    return a;
}
} // namespace

void build(QMenuBar* bar, QWidget* owner, const Hooks& hooks, QMenu*& spielbetriebMenu,
           QAction*& spielbetrieb) {
    QMenu* zentral = bar->addMenu(QStringLiteral("&Zentrale Daten"));
    QAction* datenCenter = zentral->addAction(QStringLiteral("&Daten-Center"));
    // The owner is the connection's context, so the connection ends when the owner is destroyed.
    QObject::connect(datenCenter, &QAction::triggered, owner, hooks.datenCenter);
    QAction* spielsysteme = zentral->addAction(QStringLiteral("Spiel&systeme"));
    spielsysteme->setObjectName(QStringLiteral("spielsysteme"));
    QObject::connect(spielsysteme, &QAction::triggered, owner, hooks.spielsysteme);
    // Pointers into hooks avoid copying the functions here. connect copies *hook, so hooks only
    // has to live during build.
    const std::pair<const char*, const std::function<void()>*> fenster[] = {
        {"&Halle/Tische", &hooks.halleTische}, {"&Vorgabeturnier", &hooks.vorgabeturnier}};
    for (const auto& [t, hook] : fenster) {
        QAction* a = zentral->addAction(QString::fromUtf8(t));
        // For example, "&Halle/Tische" becomes the object name "Halle/Tische".
        a->setObjectName(QString::fromUtf8(t).remove(u'&'));
        // An empty hook disables the entry instead of connecting nothing.
        if (*hook)
            QObject::connect(a, &QAction::triggered, owner, *hook);
        else
            a->setEnabled(false);
    }
    disabled(zentral, "&Urkunden Layout");
    QMenu* import = zentral->addMenu(QStringLiteral("&Import"));
    for (const char* t :
         {"CLICK-TT &Vereine", "CLICK-TT &Spieler", "CLICK-TT Q-TTR+Spieler (&Mannschaftsmeldung)",
          "CLICK-TT Q-TTR (&Rangliste)", "CLICK-TT Q-TTR (&Turnierteilnehmer)",
          "CLICK-TT Q-TTR+Spieler (&Datum)", "Turnier &5.0 Import", "Turnier &3.5 Import"})
        disabled(import, t);
    zentral->addSeparator();
    QAction* beenden = zentral->addAction(QStringLiteral("&Beenden"));
    beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    beenden->setObjectName(QStringLiteral("beenden"));
    // Ctrl+Q closes the owner, so the owner's own close handling runs as for any other close.
    QObject::connect(beenden, &QAction::triggered, owner, &QWidget::close);

    spielbetriebMenu = bar->addMenu(QStringLiteral("&Spielbetrieb"));
    spielbetrieb = spielbetriebMenu->menuAction();
    // Disabled until the caller finds an active tournament that allows game operation.
    spielbetriebMenu->setEnabled(false);

    QMenu* einst = bar->addMenu(QStringLiteral("&Einstellungen"));
    for (const char* t : {"Datenbank &wechseln", "&Neue Datenbank anlegen", "Datenbank &Sicherung"})
        disabled(einst, t);
    einst->addSeparator();
    const std::pair<const char*, const std::function<void()>*> netz[] = {
        {"&TCP Server", &hooks.tcpServer}, {"Anwender &Lokale IP", &hooks.lokaleIp}};
    // Same pattern as the window entries: connected when the hook is set, disabled otherwise.
    for (const auto& [t, hook] : netz) {
        QAction* a = einst->addAction(QString::fromUtf8(t));
        a->setObjectName(QString::fromUtf8(t).remove(u'&'));
        if (*hook)
            QObject::connect(a, &QAction::triggered, owner, *hook);
        else
            a->setEnabled(false);
    }
    einst->addSeparator();
    disabled(einst, "W&EBTOOL Konfigurationsdatei erstellen");
    disabled(einst, "&Drucker SR-Zettel");

    QMenu* hilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    QAction* info = hilfe->addAction(QStringLiteral("&Info"));
    info->setShortcut(QKeySequence(Qt::Key_F1));
    info->setObjectName(QStringLiteral("info"));
    // owner is captured so the about box is centred on and owned by the main window.
    QObject::connect(info, &QAction::triggered, owner, [owner] {
        QMessageBox::about(owner, QStringLiteral("Info"),
                           QStringLiteral("Tischtennis Ralivo 5.0\nTurnierverwaltung für Tischtennis"));
    });
}

} // namespace ralivo::MainMenu
