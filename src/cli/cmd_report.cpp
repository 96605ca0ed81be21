/*
 * Implements the report command, which builds a named list and writes it as text rows, a PDF or an
 * RTF file. A static table keyed by report name records, for each report, what its number names,
 * which --sort values it allows and whether it takes --geburtsdatum, and holds a function that
 * builds the Liste from a Listen. cmdReport checks the options against that entry, checks that
 * exactly one output is chosen, then builds the list once with the default order to check the
 * object before the sort and the stand time are checked, and builds it again with the real values.
 * BerichtFehler from building becomes Refusal.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "db/Db.h"
#include "reports/Ausgabe.h"
#include "reports/BerichtFehler.h"
#include "reports/BerichtTexte.h"
#include "reports/listen/Listen.h"

#include <functional>
#include <map>
#include <optional>

namespace ralivo::cli {

namespace {

using Sortierung = TeilnehmerListen::Sortierung;

// Builds the message for a rejected sort or stand value, naming the field and quoting the value.
QString ungueltig(const QString& label, const QString& wert) {
    return QStringLiteral("Ungültiger Wert für ") + label + QStringLiteral(": ") + wert;
}

// Unlike the mapping in the other command file, "verein" is named here and an unknown word gives
// nullopt instead of a fallback.
std::optional<Sortierung> sortierung(const QString& s) {
    if (s == QStringLiteral("startnummer"))
        return Sortierung::Startnummer;
    if (s == QStringLiteral("verein"))
        return Sortierung::VereinGebiet;
    if (s == QStringLiteral("spieler"))
        return Sortierung::Spieler;
    if (s == QStringLiteral("qttr"))
        return Sortierung::Qttr;
    return std::nullopt;
}

struct Bericht {
    // Used as the label when the number argument is not a valid number.
    QString id;         // what the number names, for its usage message
    QStringList sorten; // allowed --sort values, the first the default; empty: no --sort
    // True only for reports that accept --geburtsdatum; cmdReport refuses the flag for all others.
    bool geburtsdatum = false;
    std::function<Liste(Listen&, int id, const QString& sort, bool geburtsdatum, const QString& stand)>
        machen;
};

// The table is built on first use and then shared by every call; iteration order is by name.
const std::map<QString, Bericht>& berichte() {
    static const std::map<QString, Bericht> b{
        {QStringLiteral("teilnehmerliste"),
         {QStringLiteral("Turnier"),
          {"startnummer", "verein", "spieler", "qttr"},
          false,
          [](Listen& l, int id, const QString& s, bool, const QString& st) {
              // The optional is dereferenced as given, so this entry relies on s being one of its
              // sorten.
              return l.teilnehmerliste(id, *sortierung(s), st);
          }}},
        {QStringLiteral("starterliste"),
         {QStringLiteral("Konkurrenz"),
          {"verein", "spieler", "qttr"},
          true,
          [](Listen& l, int id, const QString& s, bool g, const QString& st) {
              return l.starterliste(id, *sortierung(s), g, st);
          }}},
        {QStringLiteral("doppel-starterliste"),
         {QStringLiteral("Konkurrenz"),
          {"verein", "qttr"},
          false,
          [](Listen& l, int id, const QString& s, bool, const QString& st) {
              // The doubles list takes a numeric order: "qttr" gives 2 and anything else gives 1.
              return l.doppelStarterliste(id, s == QStringLiteral("qttr") ? 2 : 1, st);
          }}},
        {QStringLiteral("kein-doppelpartner"),
         {QStringLiteral("Konkurrenz"),
          {},
          false,
          [](Listen& l, int id, const QString&, bool, const QString& st) {
              return l.keinDoppelpartner(id, st);
          }}},
        {QStringLiteral("vereine"),
         {QStringLiteral("Turnier"),
          {},
          false,
          [](Listen& l, int id, const QString&, bool, const QString& st) { return l.vereine(id, st); }}},
        {QStringLiteral("vereine-konkurrenz"),
         {QStringLiteral("Turnier"),
          {},
          false,
          [](Listen& l, int id, const QString&, bool, const QString& st) {
              return l.vereineKonkurrenz(id, st);
          }}},
        {QStringLiteral("meldestatistik"),
         {QStringLiteral("Turnier"),
          {},
          false,
          [](Listen& l, int id, const QString&, bool, const QString& st) {
              return l.meldestatistik(id, st);
          }}},
        {QStringLiteral("spielsystem"),
         {QStringLiteral("Spielsystem"),
          {},
          false,
          [](Listen& l, int id, const QString&, bool, const QString&) { return l.spielsystem(id); }}},
    };
    return b;
}

} // namespace

// report DB NAME ID [--sort S] [--geburtsdatum] [--stand T] (--rows | --pdf FILE | --rtf FILE)
int cmdReport(const QStringList& args, QTextStream& out) {
    // --rows and --geburtsdatum are flags, and the other four options take a value.
    const Argumente a = zerlegen(args, {"--sort", "--stand", "--pdf", "--rtf"}, {"--rows", "--geburtsdatum"});
    if (a.positional.size() != 3)
        throw ArgumentError();
    const auto it = berichte().find(a.positional[1]);
    if (it == berichte().end())
        throw ArgumentError(QStringLiteral("Unbekannter Bericht: ") + a.positional[1]);
    const Bericht& bericht = it->second;
    // A report without sort words refuses --sort, and a report without the birth-date flag refuses
    // --geburtsdatum, both before the database is opened.
    if ((bericht.sorten.isEmpty() && a.hat(QStringLiteral("--sort"))) ||
        (!bericht.geburtsdatum && a.hat(QStringLiteral("--geburtsdatum"))))
        throw ArgumentError(QStringLiteral("Diese Option gibt es für ") + a.positional[1] +
                            QStringLiteral(" nicht."));
    // Counts the chosen outputs so that none, or two such as --rows with --pdf, is refused; e.g.
    // --pdf alone gives 1.
    const int ausgaben = int(a.hat(QStringLiteral("--rows"))) + int(a.werte.count(QStringLiteral("--pdf"))) +
                         int(a.werte.count(QStringLiteral("--rtf")));
    if (ausgaben != 1)
        throw ArgumentError(QStringLiteral("Genau eine der Optionen --rows, --pdf oder --rtf ist nötig."));
    const int id = nummer(a.positional[2], bericht.id);

    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    Listen listen(db, prompt);
    // Without --sort the first allowed word is used; for reports with no sort words, value(0)
    // gives an empty string that their functions ignore.
    const QString sort =
        a.hat(QStringLiteral("--sort")) ? a.wert(QStringLiteral("--sort")) : bericht.sorten.value(0);
    // The stand defaults to the current time and is replaced only by a valid --stand.
    QString stand = BerichtTexte::zeit(systemClock().now());
    Liste liste;
    try {
        // The object and its kind are checked first, with the default order.
        liste = bericht.machen(listen, id, bericht.sorten.value(0), a.hat(QStringLiteral("--geburtsdatum")),
                               stand);
        if (!bericht.sorten.isEmpty() && !bericht.sorten.contains(sort))
            throw Refusal(ungueltig(QStringLiteral("Sortierung"), sort));
        if (a.hat(QStringLiteral("--stand"))) {
            const QString t = a.wert(QStringLiteral("--stand"));
            // --stand must match day.month.year hour:minute with two-digit parts and a four-digit
            // year, or it is refused.
            const QDateTime z = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy HH:mm"));
            if (!z.isValid())
                throw Refusal(ungueltig(QStringLiteral("Stand"), t));
            stand = BerichtTexte::zeit(z);
        }
        // The list is built again with the chosen sort, the birth-date flag and the final stand,
        // and this result is the one written out.
        liste = bericht.machen(listen, id, sort, a.hat(QStringLiteral("--geburtsdatum")), stand);
    } catch (const BerichtFehler& e) {
        throw Refusal(e.text());
    }

    if (a.hat(QStringLiteral("--rows"))) {
        // Each row of the list is written as one output record.
        for (const QStringList& z : listenZeilen(liste))
            ausgabe(out, z);
        return 0;
    }
    const bool pdf = a.hat(QStringLiteral("--pdf"));
    const QString pfad = a.wert(pdf ? QStringLiteral("--pdf") : QStringLiteral("--rtf"));
    // PDF goes through a document built from the list, while RTF is written from the list
    // directly; a write failure is refused with the path.
    const bool ok = pdf ? pdfSchreiben(listenDokument(liste), pfad) : rtfSchreiben(liste, pfad);
    if (!ok)
        throw Refusal(nichtSchreibbar(pfad));
    return 0;
}

} // namespace ralivo::cli
