#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace ralivo {

class Db;

// Tells other workstations that jobs wait for them ("QZ40UPD"), so that they poll at once
// instead of at their next timer. Fire and forget: a notification that fails changes
// nothing and shows nothing; the receivers' polls remain the fallback.
class Benachrichtigung : public QObject {
    Q_OBJECT
  public:
    static constexpr int kVerbindenMs = 1000;
    static constexpr int kAntwortMs = 1000;

    explicit Benachrichtigung(QObject* parent = nullptr);

    // The sender of this process (created on first use, on the main thread).
    static Benachrichtigung& instanz();

    // After a commit that wrote jobs or ended an action job of tournament t_id: every
    // other active workstation with a TCP server and a pending job there is notified;
    // mitSelbst notifies ownUserId too (a job written for it by another process).
    static void nachCommit(Db& db, int t_id, int ownUserId, bool mitSelbst = false);

    // Switched off (--no-push): nothing is sent.
    void setAktiv(bool aktiv) { m_aktiv = aktiv; }
    bool aktiv() const { return m_aktiv; }
    // The own registered address notifications are sent from (empty: the system's choice).
    void setAbsender(const QString& ip) { m_absender = ip; }
    // Nothing queued and nothing in flight.
    bool ruhig() const { return m_peers.isEmpty() && !m_geplant; }

    // Queues one notification; those of one event-loop turn go out as one line per peer,
    // and a peer never has more than one connection in flight.
    void senden(const QString& ip, quint16 port);

  signals:
    // A notification ended (for tests and traces); angenommen when "QZ40UPD_JOB" came back.
    void gesendet(const QString& ip, quint16 port, bool angenommen);

  private:
    struct Peer {
        bool wartet = false;    // queued for the next turn
        bool unterwegs = false; // a connection is in flight
        bool nochmal = false;   // queued while in flight: once more after it
    };
    void abschicken();
    void starten(const QString& key);

    QHash<QString, Peer> m_peers; // "ip:port"
    bool m_geplant = false;
    bool m_aktiv = true;
    QString m_absender;
};

} // namespace ralivo
