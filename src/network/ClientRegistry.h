#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ralivo {

class Db;
class Prompt;

struct TUserAktiv {
    int user_id = 0;
    QString ip;
    int tcp_port = 51120;
    int tcp_server = 0;
};

struct Registrierung {
    int user_id = 0;
    QString ip;
    int aktturnier = 0;
};

struct UserPoll {
    QList<TUserAktiv> aktiv;
    QStringList zeilen; // lines of the list "Aktive Anwender:"
    bool selbstAktiv = false;
};

// Workstations registered in qz_user.
namespace ClientRegistry {

// The first address beginning with "192.168" other than 192.168.8.100, else the last one.
QString waehleAdresse(const QStringList& addresses);
// The hand-entered address of rlv_iplocal.ini, else the host's own.
QString eigeneAdresse(const QString& localIpFile);

// Registers (or re-activates) this workstation and closes the orphaned jobs of its
// tournament. nullopt when no workstation number is left (the message has been shown).
std::optional<Registrierung> UserDB(Db& db, Prompt& prompt, const QString& ip);

// Active workstations, in the order the database returns them.
UserPoll UserCheck(Db& db, int ownUserId);

// Open jobs of inactive workstations in a tournament are marked done.
void jobsInaktiverSchliessen(Db& db, int t_id);

// This workstation goes inactive; its open jobs are closed with the others'.
void abmelden(Db& db, int user_id, int aktturnier);

} // namespace ClientRegistry
} // namespace ralivo
