/*
 * Commands on the qz_user rows of workstations: register by IPv4 address, deregister, list, set
 * the TCP start port, probe one workstation, check every client and deactivate a workstation.
 * Commands that wait for the network run the one event loop through bisFertig until their callback
 * reports the result, then print a tab-separated line. Rows are read through anwenderLesen;
 * aktiverAnwender and vorhandenerAnwender refuse missing rows, and aktiverAnwender also refuses
 * inactive ones.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "db/Db.h"
#include "network/ClientCheck.h"
#include "network/ClientRegistry.h"
#include "network/Erreichbarkeit.h"
#include "network/TcpKonfiguration.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace ralivo::cli {

namespace {

// One qz_user row; status 1 means active, and tcp_server 1 means a server was reported running.
struct Anwender {
    int user_id = 0;
    QString ip;
    int status = 0;
    int aktturnier = 0;
    int tcp_port = 0;
    int tcp_server = 0;
};

// Empty when the user id has no row.
std::optional<Anwender> anwenderLesen(Db& db, int user_id) {
    Query q = db.prepare(QStringLiteral(
        "SELECT user_id, ip, status, aktturnier, tcp_port, tcp_server FROM qz_user WHERE user_id = :u"));
    q.bind(QStringLiteral(":u"), user_id).exec();
    if (!q.next())
        return std::nullopt;
    return Anwender{q.toInt(0), q.toString(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5)};
}

QString nichtAktiv(int user_id) {
    return QStringLiteral("Anwender %1 ist nicht aktiv!").arg(user_id);
}

// The row of a workstation that the command acts as: it must be active.
Anwender aktiverAnwender(Db& db, int user_id) {
    // A missing row and an inactive row give the same refusal.
    const auto a = anwenderLesen(db, user_id);
    if (!a || a->status != 1)
        throw Refusal(nichtAktiv(user_id));
    return *a;
}

Anwender vorhandenerAnwender(Db& db, int user_id) {
    const auto a = anwenderLesen(db, user_id);
    if (!a)
        throw Refusal(QStringLiteral("Anwender %1 ist nicht vorhanden!").arg(user_id));
    return *a;
}

// The process's only event loop, run until the asynchronous work calls fertig.
void bisFertig(const std::function<void(std::function<void()> fertig)>& start) {
    bool ende = false;
    start([&ende] {
        ende = true;
        QCoreApplication::exit(0);
    });
    if (!ende)
        QCoreApplication::exec();
}

} // namespace

int cmdWorkstationRegister(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const QString ip = a.positional[1].trimmed();
    QHostAddress host;
    static const QRegularExpression punkte(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    if (!punkte.match(ip).hasMatch() || !host.setAddress(ip) ||
        host.protocol() != QAbstractSocket::IPv4Protocol)
        throw ArgumentError(QStringLiteral("Keine gültige IP-Adresse: ") + a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    const auto reg = ClientRegistry::UserDB(db, prompt, ip);
    // The registry has refused or declined; the reason was shown through the prompt.
    if (!reg)
        return 1;
    // No server runs for this row here.
    db.exec(QStringLiteral("UPDATE qz_user SET tcp_server = 0 WHERE user_id = :u"),
            {{QStringLiteral(":u"), reg->user_id}});
    // Prints user id, address and current tournament.
    ausgabe(out, {QString::number(reg->user_id), reg->ip, QString::number(reg->aktturnier)});
    return 0;
}

int cmdWorkstationDeregister(const QStringList& args, QTextStream&) {
    const Argumente a = zerlegen(args, {});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int n = nummer(a.positional[1], QStringLiteral("N"));
    Db db;
    openCurrent(db, a.positional[0]);
    // Only an active workstation can be deregistered, and it is removed from the tournament stored
    // in its row.
    const Anwender w = aktiverAnwender(db, n);
    ClientRegistry::abmelden(db, w.user_id, w.aktturnier);
    return 0;
}

int cmdWorkstations(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {}, {QStringLiteral("--active")});
    if (a.positional.size() != 1)
        throw ArgumentError();
    Db db;
    openCurrent(db, a.positional[0]);
    if (a.hat(QStringLiteral("--active"))) {
        // With --active, UserCheck's text lines are printed as they are; otherwise every row in
        // user-id order.
        for (const QString& z : ClientRegistry::UserCheck(db, 0).zeilen)
            out << z << '\n';
        return 0;
    }
    Query q = db.prepare(QStringLiteral(
        "SELECT user_id, ip, status, aktturnier, tcp_port, tcp_server FROM qz_user ORDER BY user_id"));
    q.exec();
    while (q.next())
        ausgabe(out,
                {q.toString(0), q.toString(1), q.toString(2), q.toString(3), q.toString(4), q.toString(5)});
    return 0;
}

int cmdTcpConfig(const QStringList& args, QTextStream&) {
    const Argumente a = zerlegen(args, {});
    if (a.positional.size() != 2)
        throw ArgumentError();
    bool ok = false;
    // Only checks that it is an integer; TcpKonfiguration::startPortSetzen decides whether the
    // port is accepted.
    const int port = a.positional[1].toInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Keine gültige Portnummer: ") + a.positional[1]);
    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    return TcpKonfiguration::startPortSetzen(db, prompt, port) ? 0 : 1;
}

int cmdProbe(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int n = nummer(a.positional[1], QStringLiteral("N"));
    Db db;
    openCurrent(db, a.positional[0]);
    // Any existing row is probed, active or not.
    const Anwender w = vorhandenerAnwender(db, n);
    const quint16 port = hoerPort(w.tcp_port, w.user_id);
    // A row with a running server is probed by TCP and counts as reachable only for
    // ProbeErgebnis::Lebt; otherwise a ping at the same port decides.
    const bool tcp = w.tcp_server == 1;
    Erreichbarkeit e;
    // Callbacks are bound to this object and capture locals by reference, which stays valid
    // because bisFertig returns only after fertig.
    QObject context;
    bool erreichbar = false;
    bisFertig([&](std::function<void()> fertig) {
        if (tcp)
            e.probe(&context, w.ip, port, [&, fertig](ProbeErgebnis r) {
                erreichbar = r == ProbeErgebnis::Lebt;
                fertig();
            });
        else
            e.ping(&context, w.ip, port, [&, fertig](bool r) {
                erreichbar = r;
                fertig();
            });
    });
    // The port is printed as 0 when ping was used.
    ausgabe(out, {QString::number(w.user_id), w.ip, QString::number(tcp ? port : 0),
                  tcp ? QStringLiteral("tcp") : QStringLiteral("ping"),
                  erreichbar ? QStringLiteral("erreichbar") : QStringLiteral("nicht erreichbar")});
    return 0;
}

int cmdClientCheck(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {QStringLiteral("--workstation"), QStringLiteral("--deactivate")});
    if (a.positional.size() != 1 || !a.hat(QStringLiteral("--workstation")))
        throw ArgumentError();
    const int n = nummer(a.wert(QStringLiteral("--workstation")), QStringLiteral("N"));
    const bool deaktivieren = a.hat(QStringLiteral("--deactivate"));
    bool alle = false;
    QSet<int> ids;
    if (deaktivieren) {
        // "all" selects every unreachable workstation; otherwise a comma list of ids, each parsed
        // here, so a bad id fails before the database is opened.
        const QString w = a.wert(QStringLiteral("--deactivate")).trimmed();
        if (w == QLatin1String("all"))
            alle = true;
        else
            for (const QString& t : w.split(u','))
                ids.insert(nummer(t.trimmed(), QStringLiteral("ID")));
    }
    Db db;
    openCurrent(db, a.positional[0]);
    // The checking workstation must be active; the row itself is not used.
    aktiverAnwender(db, n);
    Erreichbarkeit e;
    ClientCheck check(db, e);
    QList<Unerreichbar> unerreichbar;
    bisFertig([&](std::function<void()> fertig) {
        // Connected before the check starts, so a result emitted during TCP_ClientCheck is not
        // missed.
        QObject::connect(&check, &ClientCheck::fertig, &check, [&, fertig](const QList<Unerreichbar>& u) {
            unerreichbar = u;
            fertig();
        });
        check.TCP_ClientCheck(n);
    });
    for (const Unerreichbar& u : unerreichbar)
        ausgabe(out, {QString::number(u.user_id), u.ip, u.zeile()});
    if (deaktivieren) {
        CliPrompt prompt;
        // Only unreachable workstations can be deactivated; listed ids that answered are ignored.
        for (const Unerreichbar& u : unerreichbar)
            if (alle || ids.contains(u.user_id))
                Deaktivierung::deaktivieren(db, prompt, u.user_id, u.ip);
    }
    return 0;
}

int cmdDeactivate(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {}, {QStringLiteral("--yes")});
    if (a.positional.size() != 2)
        throw ArgumentError();
    const int n = nummer(a.positional[1], QStringLiteral("N"));
    Db db;
    openCurrent(db, a.positional[0]);
    const Anwender w = vorhandenerAnwender(db, n);
    CliJaNein prompt(a.hat(QStringLiteral("--yes")));
    Erreichbarkeit e;
    QObject context;
    // Stays -1 unless the callback reports a value, so a negative result exits with 1.
    int geschlossen = -1;
    bisFertig([&](std::function<void()> fertig) {
        Deaktivierung::ausJobliste(&context, db, prompt, e, w.user_id, w.ip, [&, fertig](int r) {
            geschlossen = r;
            fertig();
        });
    });
    if (geschlossen < 0)
        return 1;
    // Prints the user id and the number returned by ausJobliste.
    ausgabe(out, {QString::number(w.user_id), QString::number(geschlossen)});
    return 0;
}

} // namespace ralivo::cli
