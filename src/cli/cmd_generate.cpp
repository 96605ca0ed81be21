/*
 * Provides two commands that fill a database with generated data: generate creates master data
 * (regions, clubs, addresses, players) through Generator, and generate-day creates a match day
 * through Spieltag. Both parse their arguments by hand, taking the database first and then
 * option/value pairs, and run every count through anzahl. Missing or conflicting options are
 * rejected before the database is opened. A command returns 1 when the generator yields no result,
 * and otherwise reports its counts.
 */
#include "cli/Commands.h"

#include "centraldata/Generator.h"
#include "cli/CliPrompt.h"
#include "db/Db.h"
#include "operation/Spieltag.h"

#include <QElapsedTimer>
#include <QLocale>

namespace ralivo::cli {

namespace {

// More rows than any federation has; keeps a typing slip from running for hours.
constexpr int kHoechstens = 1000000;

// Zero is allowed, so "--clubs 0" is valid. "--clubs -3" and "--clubs x" are refused as invalid,
// and "--clubs 2000000" is refused with the upper limit in the message.
int anzahl(const QString& option, const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        throw ArgumentError(QStringLiteral("Keine gültige Anzahl für %1: %2").arg(option, text));
    if (n > kHoechstens)
        throw ArgumentError(QStringLiteral("Anzahl für %1 zu groß (höchstens %2): %3")
                                .arg(option)
                                .arg(kHoechstens)
                                .arg(text));
    return n;
}

} // namespace

// generate DB --regions N --clubs N --players N [--seed S]
int cmdGenerate(const QStringList& args, QTextStream&) {
    // The database must come first; if the first word is an option, the database is missing and
    // the usage error is raised.
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        throw ArgumentError();
    GeneratorAuftrag auftrag;
    bool gebiete = false, vereine = false, spieler = false;
    // Steps by two because every option here takes a value. A repeated --seed is accepted, and the
    // last value wins.
    for (qsizetype i = 1; i < args.size(); i += 2) {
        const QString& name = args[i];
        // For example, "x.db --regions" has size 2, so at i = 1 the value is missing.
        if (i + 1 >= args.size())
            throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(name));
        const QString& wert = args[i + 1];
        // The !gebiete guard sends a second --regions to the final branch, where it is reported as
        // unknown or duplicate.
        if (name == QStringLiteral("--regions") && !gebiete) {
            auftrag.gebiete = anzahl(name, wert);
            gebiete = true;
        } else if (name == QStringLiteral("--clubs") && !vereine) {
            auftrag.vereine = anzahl(name, wert);
            vereine = true;
        } else if (name == QStringLiteral("--players") && !spieler) {
            auftrag.spieler = anzahl(name, wert);
            spieler = true;
        } else if (name == QStringLiteral("--seed")) {
            bool ok = false;
            auftrag.seed = wert.toUInt(&ok);
            if (!ok)
                throw ArgumentError(QStringLiteral("Kein gültiger Startwert für --seed: ") + wert);
        } else {
            throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + name);
        }
    }
    if (!gebiete || !vereine || !spieler)
        throw ArgumentError(QStringLiteral("--regions, --clubs und --players sind alle anzugeben."));
    // Each level needs the one above it: "--regions 0 --clubs 5" is refused, but all three set to
    // zero passes.
    if (auftrag.vereine > 0 && auftrag.gebiete == 0)
        throw ArgumentError(QStringLiteral("Vereine brauchen mindestens ein Gebiet."));
    if (auftrag.spieler > 0 && auftrag.vereine == 0)
        throw ArgumentError(QStringLiteral("Spieler brauchen mindestens einen Verein."));

    Db db;
    openCurrent(db, args.first());

    CliPrompt prompt;
    // The timer starts just before erzeugen, so the reported seconds cover generation only and not
    // the opening of the database.
    QElapsedTimer uhr;
    uhr.start();
    const std::optional<GeneratorErgebnis> e = Generator(db, prompt).erzeugen(auftrag);
    if (!e)
        return 1;
    // German formatting gives a decimal comma with two places, so 1234 ms prints as "1,23".
    CliPrompt::print(
        QStringLiteral("Stammdaten erzeugt: %1 Gebiete, %2 Vereine, %3 Anschriften, %4 Spieler in %5 s")
            .arg(e->gebiete)
            .arg(e->vereine)
            .arg(e->anschriften)
            .arg(e->spieler)
            .arg(QLocale(QLocale::German).toString(uhr.elapsed() / 1000.0, 'f', 2)));
    return 0;
}

// generate-day DB --tables N --groups G --size P [--doubles] [--seed S]
int cmdGenerateDay(const QStringList& args, QTextStream& out) {
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        throw ArgumentError();
    SpieltagAuftrag auftrag;
    bool tische = false, gruppen = false, groesse = false, seed = false;
    // Steps by one because --doubles has no value; the value options advance i a second time with
    // the ++i in the read of wert.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& name = args[i];
        // A second --doubles fails this test and is then treated as an option with a value. It
        // ends either with the missing-value error or as unknown or duplicate.
        if (name == QStringLiteral("--doubles") && !auftrag.doppel) {
            auftrag.doppel = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(name));
        const QString& wert = args[++i];
        if (name == QStringLiteral("--tables") && !tische) {
            auftrag.tische = anzahl(name, wert);
            tische = true;
        } else if (name == QStringLiteral("--groups") && !gruppen) {
            auftrag.gruppen = anzahl(name, wert);
            gruppen = true;
        } else if (name == QStringLiteral("--size") && !groesse) {
            auftrag.groesse = anzahl(name, wert);
            groesse = true;
        } else if (name == QStringLiteral("--seed") && !seed) {
            bool ok = false;
            auftrag.seed = wert.toUInt(&ok);
            if (!ok)
                throw ArgumentError(QStringLiteral("Kein gültiger Startwert für --seed: ") + wert);
            seed = true;
        } else {
            throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + name);
        }
    }
    if (!tische || !gruppen || !groesse)
        throw ArgumentError(QStringLiteral("--tables, --groups und --size sind alle anzugeben."));

    Db db;
    openCurrent(db, args.first());
    CliPrompt prompt;
    std::optional<SpieltagErgebnis> e;
    // A std::invalid_argument from Spieltag is turned into ArgumentError, so an impossible
    // combination of counts is reported like a usage error.
    try {
        e = Spieltag(db, prompt).erzeugen(auftrag);
    } catch (const std::invalid_argument& ex) {
        throw ArgumentError(QString::fromUtf8(ex.what()));
    }
    if (!e)
        return 1;
    // Prints one tab-separated line with t_id, al_id, the number of matches and the number of
    // tables.
    out << e->t_id << '\t' << e->al_id << '\t' << e->spiele << '\t' << e->tische << '\n';
    return 0;
}

} // namespace ralivo::cli
