/*
 * Implements the umpire commands: listing a tournament's umpires and the tables and competitions
 * they can be given, adding, changing and deleting one, and switching several on or off. Values
 * passed as options are parsed into SchiedsrichterDaten by werte before the database is opened, so
 * a bad option changes nothing. A change loads the stored values, lays the given options over them
 * and saves the result, so options left out keep their stored values. Commands that change data
 * check first that the umpire exists.
 */
#include "centraldata/Schiedsrichter.h"
#include "cli/Zentraldaten.h"
#include "db/Db.h"
#include "tournament/Turniere.h"

namespace ralivo::cli {

using namespace zentral;

namespace {

// Option names shared by the parsing of add and change, so both spell them the same way.
const QString kSrti = QStringLiteral("--srti"), kTables = QStringLiteral("--tables"),
              kSrkn = QStringLiteral("--srkn"), kCompetitions = QStringLiteral("--competitions"),
              kStatus = QStringLiteral("--status"), kNId = QStringLiteral("--n-id");
// The only values srti, srkn and status accept.
const QStringList kNullEins = {QStringLiteral("0"), QStringLiteral("1")};

// Refuses a missing tournament with the text Turniere gives for it.
void turnierPruefen(Db& db, int t_id) {
    CliPrompt prompt;
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
}

QString nichtVorhanden(int sr_id) {
    return QStringLiteral("Schiedsrichter nicht vorhanden: %1").arg(sr_id);
}

// The given options over w.
void werte(const Optionen& o, SchiedsrichterDaten& w) {
    if (o.hat(kSrti))
        w.srti = wort(o.text(kSrti), kNullEins);
    if (o.hat(kSrkn))
        w.srkn = wort(o.text(kSrkn), kNullEins);
    if (o.hat(kStatus))
        w.status = wort(o.text(kStatus), kNullEins);
    if (o.hat(kTables))
        w.tische = schluesselListe(o.text(kTables));
    if (o.hat(kCompetitions))
        w.konkurrenzen = schluesselListe(o.text(kCompetitions));
}

// Parses every key from the second argument on before opening the database, so one bad key stops
// the whole command.
int status(const QStringList& args, int status) {
    if (args.size() < 2)
        throw ArgumentError();
    std::vector<int> ids;
    for (qsizetype i = 1; i < args.size(); ++i)
        ids.push_back(schluessel(args[i]));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Schiedsrichter sr(db, prompt);
    // Every key first: an unknown one changes nothing.
    for (int id : ids)
        if (!sr.lesen(id))
            throw Refusal(nichtVorhanden(id));
    // All keys exist at this point, and they are changed in one call.
    sr.statusSetzen(ids, status);
    return 0;
}

} // namespace

int cmdUmpires(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    CliPrompt prompt;
    // Tables and competitions are each joined into one field by liste.
    for (const SchiedsrichterZeile& z : Schiedsrichter(db, prompt).liste(t_id))
        zeile(out,
              {QString::number(z.sr_id), z.name, z.vorname, QString::number(z.srti), QString::number(z.srkn),
               QString::number(z.status), QString::number(z.erg_id), liste(z.tische), liste(z.konkurrenzen)});
    return 0;
}

int cmdUmpireOptions(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    CliPrompt prompt;
    Schiedsrichter sr(db, prompt);
    // Each choice row is tagged "tisch" or "konkurrenz" so a reader can tell the two kinds apart
    // in one stream.
    for (const SchiedsrichterAuswahl& a : sr.tischAuswahl(t_id))
        zeile(out, {QStringLiteral("tisch"), QString::number(a.id), a.text});
    for (const SchiedsrichterAuswahl& a : sr.konkurrenzAuswahl(t_id))
        zeile(out, {QStringLiteral("konkurrenz"), QString::number(a.id), a.text});
    return 0;
}

int cmdUmpireAdd(const QStringList& args, QTextStream& out) {
    // The database, tournament and number come first, followed only by the listed options.
    const Optionen o(args, 3, {kSrti, kTables, kSrkn, kCompetitions, kStatus});
    const int t_id = turnierNummer(args[1]);
    bool ok = false;
    SchiedsrichterDaten w;
    // The number is trimmed before parsing, so " 12" is accepted.
    w.n_id = args[2].trimmed().toInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + args[2]);
    werte(o, w);
    Db db;
    openCurrent(db, args[0]);
    turnierPruefen(db, t_id);
    CliPrompt prompt;
    const std::optional<int> sr_id = Schiedsrichter(db, prompt).neu(t_id, w);
    // Without a new id the command ends with 1 and prints nothing; otherwise the new id is
    // printed.
    if (!sr_id)
        return 1;
    out << *sr_id << '\n';
    return 0;
}

int cmdUmpireChange(const QStringList& args, QTextStream&) {
    const Optionen o(args, 2, {kNId, kSrti, kTables, kSrkn, kCompetitions, kStatus});
    const int sr_id = schluessel(args[1]);
    // Used only when --n-id is given; without it the stored number is kept.
    int n_id = 0;
    if (o.hat(kNId)) {
        bool ok = false;
        n_id = o.text(kNId).trimmed().toInt(&ok);
        if (!ok)
            throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + o.text(kNId));
    }
    SchiedsrichterDaten neu;
    // Parsed into a throwaway object, so a bad option throws before anything is read or written.
    werte(o, neu); // the values are checked before the database is opened
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Schiedsrichter sr(db, prompt);
    // The umpire's stored values are the base, so only the given options change.
    std::optional<SchiedsrichterDaten> w = sr.dialogWerte(sr_id);
    if (!w)
        throw Refusal(nichtVorhanden(sr_id));
    if (o.hat(kNId))
        w->n_id = n_id;
    werte(o, *w);
    return sr.aendern(sr_id, *w) ? 0 : 1;
}

// The umpire must exist before deleting, so a wrong key gives Refusal rather than exit code 1.
int cmdUmpireDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sr_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    OhneFrage prompt;
    Schiedsrichter sr(db, prompt);
    if (!sr.lesen(sr_id))
        throw Refusal(nichtVorhanden(sr_id));
    return sr.loeschen(sr_id) ? 0 : 1;
}

int cmdUmpireActivate(const QStringList& args, QTextStream&) {
    // Status 1 for every key given.
    return status(args, 1);
}

int cmdUmpireDeactivate(const QStringList& args, QTextStream&) {
    // Status 0 for every key given.
    return status(args, 0);
}

} // namespace ralivo::cli
