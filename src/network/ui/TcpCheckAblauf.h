#pragma once

#include "network/ClientCheck.h"
#include "network/ui/TFormTCPCheck.h"
#include "network/ui/TFormWarten.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace ralivo {

class Db;
class Erreichbarkeit;
class Prompt;

// The reachability check as the user sees it: the waiting window while the probes run
// (the main window keeps responding), then the check list when someone did not answer;
// "&OK" deactivates the ticked ones, "A&bbrechen" changes nothing.
class TcpCheckAblauf : public QObject {
    Q_OBJECT
  public:
    TcpCheckAblauf(Db& db, Prompt& prompt, Erreichbarkeit& erreichbarkeit, QWidget* fenster);
    ~TcpCheckAblauf() override;

    // A start while a check runs is ignored.
    void starten(int ownUserId);
    bool laeuft() const { return m_laeuft; }
    TFormWarten* warten() const { return m_warten; }
    TFormTCPCheck* dialog() const { return m_dialog; }

  signals:
    void dialogOffen(TFormTCPCheck* dialog);
    void fertig();

  private:
    void geprueft(const QList<Unerreichbar>& unerreichbar);
    void beenden();

    Db& m_db;
    Prompt& m_prompt;
    QWidget* m_fenster;
    ClientCheck m_check;
    QPointer<TFormWarten> m_warten;
    QPointer<TFormTCPCheck> m_dialog;
    bool m_laeuft = false;
};

} // namespace ralivo
