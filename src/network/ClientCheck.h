#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace ralivo {

class Db;
class Erreichbarkeit;
class Prompt;

// An active workstation that did not answer.
struct Unerreichbar {
    int user_id = 0;
    QString ip;
    // Its line in the check list.
    QString zeile() const;
};

// The reachability check of the other active workstations: all probed at once (TCP when
// their server runs, else a ping), the main thread going on meanwhile.
class ClientCheck : public QObject {
    Q_OBJECT
  public:
    ClientCheck(Db& db, Erreichbarkeit& erreichbarkeit, QObject* parent = nullptr);

    // Starts the check from workstation ownUserId; fertig follows once, also when no other
    // workstation is active.
    void TCP_ClientCheck(int ownUserId);
    bool laeuft() const { return m_laeuft; }

  signals:
    // The unreachable ones in user_id order.
    void fertig(const QList<Unerreichbar>& unerreichbar);

  private:
    void einer(int user_id, const QString& ip, bool erreichbar);

    Db& m_db;
    Erreichbarkeit& m_erreichbarkeit;
    QList<Unerreichbar> m_unerreichbar;
    int m_offen = 0;
    bool m_laeuft = false;
    int m_lauf = 0;
};

// Listening port of a workstation: its start port plus its number; 0 when out of range.
quint16 hoerPort(int tcp_port, int user_id);

// Deactivation of a workstation that is gone.
namespace Deaktivierung {

// From the check list or the executor's question: the row goes inactive without TCP
// server, its pending jobs with that number and address (every tournament) are closed.
// Returns the number of jobs closed.
int deaktivieren(Db& db, Prompt& prompt, int user_id, const QString& ip);

// From the job list: the row goes inactive without TCP server and every job of it is closed.
int deaktivierenMitJobs(Db& db, Prompt& prompt, int user_id);

// The button on a job of workstation user_id: refused while ip answers a ping, else asked;
// fertig gets the number of jobs closed, or -1 when nothing changed.
void ausJobliste(QObject* context, Db& db, Prompt& prompt, Erreichbarkeit& erreichbarkeit, int user_id,
                 const QString& ip, std::function<void(int)> fertig);

} // namespace Deaktivierung
} // namespace ralivo
