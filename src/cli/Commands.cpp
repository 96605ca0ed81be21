#include "cli/Commands.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "tournament/TurnierBaum.h"
#include "tournament/TurnierKopf.h"
#include "tournament/TurnierStatus.h"
#include "cli/CliPrompt.h"
#include "db/Db.h"
#include "db/Template.h"
#include "db/Upgrade.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <map>

namespace ralivo::cli {

namespace {

const char* const kUsage =
    "Aufruf: ralivo-cli BEFEHL ...\n"
    "  newdb DB            neue Datenbank aus der Vorlage anlegen\n"
    "  upgrade DB          Tabellen aktualisieren, ausgeführte Schritte ausgeben\n"
    "  tree DB             Turnierbaum ausgeben\n"
    "  header DB T_ID      Kopfdaten eines Turniers ausgeben\n"
    "  tournament-delete DB T_ID   Turnier komplett löschen\n"
    "  generate DB --regions N --clubs N --players N [--seed S]   Stammdaten erzeugen\n"
    "DB ist eine SQLite-Datei oder postgresql://benutzer@host:port/datenbank";

DbDescriptor descriptorOf(const QString& text) {
    const auto d = DbDescriptor::parse(text);
    if (!d || (!d->isPostgres() && d->path.isEmpty()))
        throw DbError(QStringLiteral("Ungültige Datenbankangabe: ") + text);
    return *d;
}

void printTree(const TreeNode& node, int level, QTextStream& out) {
    out << QString(level * 2, QLatin1Char(' ')) << node.text << '\t' << node.info.klstat << '\n';
    for (const TreeNode& c : node.children)
        printTree(c, level + 1, out);
}

int cmdNewdb(const QStringList& a, QTextStream&) {
    if (a.size() != 1)
        throw Usage{};
    const DbDescriptor d = descriptorOf(a[0]);
    if (!d.isPostgres() && QFileInfo::exists(d.path))
        throw DbError(QStringLiteral("Die Datei ist bereits vorhanden: ") + d.path);
    const AppPaths paths = AppPaths::standard();
    Template::createDatabase(d, paths.templateDb());
    CliPrompt::print(QStringLiteral("Neue Datenbank angelegt: ") + d.display());
    return 0;
}

int cmdUpgrade(const QStringList& a, QTextStream& out) {
    if (a.size() != 1)
        throw Usage{};
    Db db;
    openExisting(db, a[0]);
    for (int step : Tabellen_Aenderung(db))
        out << step << '\n';
    return 0;
}

int cmdTree(const QStringList& a, QTextStream& out) {
    if (a.size() != 1)
        throw Usage{};
    Db db;
    openCurrent(db, a[0]);
    const SystemClock clock;
    QHash<int, int> felder, konkurrenzen;
    QList<int> turniere;
    {
        Query q = db.prepare(QStringLiteral("SELECT t_id FROM turniere ORDER BY t_id"));
        q.exec();
        while (q.next())
            turniere << q.toInt(0);
    }
    for (int t : turniere) {
        const StatusErgebnis s = KlasseStatus_Turnier(db, t, clock.nowText());
        felder.insert(s.feldstatus);
        konkurrenzen.insert(s.klstat);
    }
    TreeNode root = turnierBaumLesen(db);
    applyFieldStatus(root, felder, konkurrenzen);
    printTree(root, 0, out);
    return 0;
}

int cmdHeader(const QStringList& a, QTextStream& out) {
    if (a.size() != 2)
        throw Usage{};
    Db db;
    openCurrent(db, a[0]);
    const int t_id = intArg(a[1]);
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM turniere WHERE t_id = :t"), {{QStringLiteral(":t"), t_id}}) == 0)
        throw DbError(QStringLiteral("Turnier nicht vorhanden: ") + a[1]);
    const Kopfdaten k = Kopfdaten_Turnier(db, t_id);
    out << "Teilnehmer:\t" << k.teilnehmer << '\n';
    out << "Starts:\t" << k.starts << '\n';
    out << "Vereine:\t" << k.vereine << '\n';
    for (int i = 0; i < 4; ++i)
        out << k.serienTitel(i) << '\t' << k.serienAnzahl(i) << '\n';
    return 0;
}

} // namespace

void openExisting(Db& db, const QString& text) {
    const DbDescriptor d = descriptorOf(text);
    if (!d.isPostgres() && !QFileInfo::exists(d.path))
        throw DbError(QStringLiteral("Die Datenbank ist nicht vorhanden: ") + d.path);
    db.open(d);
}

void openCurrent(Db& db, const QString& text) {
    openExisting(db, text);
    Tabellen_Aenderung(db);
}

int intArg(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Keine gültige Zahl: ") + s);
    return v;
}

int run(const QStringList& args, QTextStream& out) {
    static const std::map<QString, std::function<int(const QStringList&, QTextStream&)>> commands = {
        {QStringLiteral("newdb"), cmdNewdb},
        {QStringLiteral("upgrade"), cmdUpgrade},
        {QStringLiteral("tree"), cmdTree},
        {QStringLiteral("header"), cmdHeader},
        {QStringLiteral("tournament-delete"), cmdTournamentDelete},
        {QStringLiteral("generate"), cmdGenerate},
    };
    try {
        if (args.isEmpty())
            throw Usage{};
        const auto it = commands.find(args.first());
        if (it == commands.end())
            throw Usage{};
        const int rc = it->second(args.mid(1), out);
        out.flush();
        return rc;
    } catch (const Usage&) {
        CliPrompt::print(QString::fromUtf8(kUsage));
        return 2;
    } catch (const DbError& e) {
        out.flush();
        CliPrompt::print(e.message());
        return 1;
    }
}

} // namespace ralivo::cli
