/*
 * Implements the command-line draw commands: running a draw or a groups-to-KO draw, editing single
 * positions by hand, clearing positions and checking a draw. Each command parses its arguments
 * with DrawArgs and checks ids and options before openCurrent opens the database. It then hands
 * the work to Auslosen, Positionen or AuslosungPruefen and prints the resulting positions through
 * zeile. The editing commands use CliJa, which answers every question with yes, while drawing and
 * checking use CliPrompt. A command returns 0 on success and 1 when the domain call declines, and
 * bad arguments throw ArgumentError.
 */
#include "cli/Commands.h"

#include "cli/DrawArgs.h"
#include "core/Meldungen.h"
#include "core/Random.h"
#include "db/Db.h"
#include "draw/Auslosen.h"
#include "draw/AuslosungPruefen.h"
#include "draw/Auslosungen.h"
#include "draw/Positionen.h"

#include <set>

namespace ralivo::cli {

namespace {

// Label given to DrawArgs::id for the AL_ID positional, shared by every command in this file.
const QString kDraw = QStringLiteral("AL_ID");

// ralivo-cli asks nothing: the command itself is the answer to the program's question.
class CliJa : public CliPrompt {
  public:
    bool confirm(const QString&) override { return true; }
    bool yesNo(const QString&) override { return true; }
    Answer yesNoCancel(const QString&) override { return Answer::Yes; }
};

// Without --seed, Random::freshSeed supplies the value. A given --seed must parse with toUInt as
// an unsigned 32-bit number: "42" gives 42, while "-1" or "abc" throw ArgumentError with the text.
quint32 startwert(const DrawArgs& a) {
    const auto text = a.text(QStringLiteral("--seed"));
    if (!text)
        return Random::freshSeed();
    bool ok = false;
    const quint32 s = text->toUInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Kein gültiger Zufallsstartwert: ") + *text);
    return s;
}

// An absent --raster gives 2. Only 2 and 4 pass, so "--raster 3" throws ArgumentError.
int raster(const DrawArgs& a) {
    const int r = a.zahl(QStringLiteral("--raster")).value_or(2);
    if (r != 2 && r != 4)
        throw ArgumentError(QStringLiteral("Rasterzahl ist 2 oder 4: %1").arg(r));
    return r;
}

// Lists the draw's positions after a run and adds the seeding rank from lauf.gesetzt, looked up by
// amkd_id. An entrant missing from the map is printed with rank 0. Names and ratings go through
// einzeilig so that each record stays on one output line.
void auslosungszeilen(Db& db, Prompt& prompt, QTextStream& out, int al_id, const AuslosungsLauf& lauf) {
    for (const AuslosungsZeile& z : Positionen(db, prompt).liste(al_id)) {
        const auto g = lauf.gesetzt.find(z.amkd_id);
        zeile(out, z.grnr, z.posnr, z.amkd_id, einzeilig(z.teilnehmer), z.verein, einzeilig(z.wertung),
              z.sperre, z.auswahl, g == lauf.gesetzt.end() ? 0 : g->second);
    }
}

// Shorter listing used after manual edits: group, position, entrant, lock and selection only, with
// no names or seeding.
void positionen(Db& db, Prompt& prompt, QTextStream& out, int al_id) {
    for (const AuslosungsZeile& z : Positionen(db, prompt).liste(al_id))
        zeile(out, z.grnr, z.posnr, z.amkd_id, z.sperre, z.auswahl);
}

// An empty lauf means the draw did not run: it returns 1 and prints nothing. Otherwise the seed
// goes out through CliPrompt::print, a channel apart from out, and the position lines follow on
// out.
int seedMelden(const std::optional<AuslosungsLauf>& lauf, Db& db, Prompt& prompt, QTextStream& out,
               int al_id) {
    if (!lauf)
        return 1;
    CliPrompt::print(QStringLiteral("Zufallsstartwert: %1").arg(lauf->seed));
    auslosungszeilen(db, prompt, out, al_id, *lauf);
    return 0;
}

} // namespace

// draw DB AL_ID [--seeding K] [--raster 2|4] [--seed S]
int cmdDraw(const QStringList& args, QTextStream& out) {
    // Three valued options are accepted, and erwarte(2, 2) demands exactly the DB and AL_ID
    // positionals.
    const DrawArgs a(args,
                     {QStringLiteral("--seeding"), QStringLiteral("--raster"), QStringLiteral("--seed")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // An absent --seeding gives 0, which is passed to auslosen as it is.
    const int setzen = a.zahl(QStringLiteral("--seeding")).value_or(0);
    const int r = raster(a);
    // Raster and seed are checked before the database is opened, so a bad value fails without
    // touching it.
    const quint32 seed = startwert(a);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    return seedMelden(Auslosen(db, prompt).auslosen(al_id, setzen, r, seed), db, prompt, out, al_id);
}

// ko-groups DB AL_ID [--by-rating] [--raster 2|4] [--seed S]
int cmdKoGroups(const QStringList& args, QTextStream& out) {
    // --by-rating is passed in the second list, as a flag without a value.
    const DrawArgs a(args, {QStringLiteral("--raster"), QStringLiteral("--seed")},
                     {QStringLiteral("--by-rating")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const int r = raster(a);
    const quint32 seed = startwert(a);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    // The flag's truth value goes straight to gruppeInKo. The run is reported the same way as in
    // draw.
    return seedMelden(Auslosen(db, prompt).gruppeInKo(al_id, a.flag(QStringLiteral("--by-rating")), r, seed),
                      db, prompt, out, al_id);
}

// place DB AL_ID GRNR POSNR ACTION [ARG…]
int cmdPlace(const QStringList& args, QTextStream& out) {
    // No options are allowed. The positional count is checked by hand because it depends on the
    // action.
    const DrawArgs a(args, {});
    if (a.positional().size() < 5)
        throw ArgumentError();
    const QStringList& p = a.positional();
    const int al_id = DrawArgs::id(kDraw, p[1]);
    const int grnr = DrawArgs::id(QStringLiteral("GRNR"), p[2]);
    const int posnr = DrawArgs::id(QStringLiteral("POSNR"), p[3]);
    const QString aktion = p[4];
    // Number of extra positionals after ACTION: assign takes AMKD_ID, swap takes GRNR2 and POSNR2,
    // and every other action takes none. For example, "swap" gives 2, so exactly 7 positionals are
    // required.
    const qsizetype extra = aktion == QStringLiteral("assign") ? 1 : aktion == QStringLiteral("swap") ? 2 : 0;
    static const QSet<QString> aktionen = {
        QStringLiteral("assign"), QStringLiteral("remove"), QStringLiteral("swap"),
        QStringLiteral("bye"),    QStringLiteral("nobye"),  QStringLiteral("lock"),
        QStringLiteral("unlock"), QStringLiteral("out"),    QStringLiteral("in")};
    // An unknown action is refused before the count check, so the message names the action and not
    // just a wrong count.
    if (!aktionen.contains(aktion))
        throw ArgumentError(QStringLiteral("Unbekannte Aktion: ") + aktion);
    a.erwarte(static_cast<int>(5 + extra), static_cast<int>(5 + extra));
    // The label for the first extra argument depends on the action, so an error names AMKD_ID for
    // assign and GRNR2 for swap.
    const int arg1 =
        extra > 0 ? DrawArgs::id(extra == 1 ? QStringLiteral("AMKD_ID") : QStringLiteral("GRNR2"), p[5]) : 0;
    const int arg2 = extra > 1 ? DrawArgs::id(QStringLiteral("POSNR2"), p[6]) : 0;
    Db db;
    openCurrent(db, p[0]);
    // Any question raised by Positionen during the edit is answered yes.
    CliJa prompt;
    Positionen pos(db, prompt);
    bool ok = false;
    // Only out and in reach the final else, because the set check above let only the nine listed
    // actions through; out passes true and in passes false.
    if (aktion == QStringLiteral("assign"))
        ok = pos.zuordnen(al_id, grnr, posnr, arg1);
    else if (aktion == QStringLiteral("remove"))
        ok = pos.entfernen(al_id, grnr, posnr);
    else if (aktion == QStringLiteral("swap"))
        ok = pos.tauschen(al_id, grnr, posnr, arg1, arg2);
    else if (aktion == QStringLiteral("bye") || aktion == QStringLiteral("nobye"))
        ok = pos.freilos(al_id, grnr, posnr, aktion == QStringLiteral("bye"));
    else if (aktion == QStringLiteral("lock") || aktion == QStringLiteral("unlock"))
        ok = pos.sperren(al_id, grnr, posnr, aktion == QStringLiteral("lock"));
    else
        ok = pos.ausserKonkurrenz(al_id, grnr, posnr, aktion == QStringLiteral("out"));
    // A declined edit returns 1 without printing the positions.
    if (!ok)
        return 1;
    positionen(db, prompt, out, al_id);
    return 0;
}

// draw-clear DB AL_ID [GRNR]
int cmdDrawClear(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    // Two or three positionals: the third, GRNR, is optional.
    a.erwarte(2, 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const std::optional<int> grnr =
        a.positional().size() > 2
            ? std::optional<int>(DrawArgs::id(QStringLiteral("GRNR"), a.positional()[2]))
            : std::nullopt;
    Db db;
    openCurrent(db, a.positional()[0]);
    CliJa prompt;
    Positionen pos(db, prompt);
    // With GRNR only that group is emptied, otherwise every group of the draw. On failure nothing
    // is printed.
    if (!(grnr ? pos.gruppeLeeren(al_id, *grnr) : pos.alleLeeren(al_id)))
        return 1;
    positionen(db, prompt, out, al_id);
    return 0;
}

// draw-check DB AL_ID [--items LIST]
int cmdDrawCheck(const QStringList& args, QTextStream& out) {
    // --items takes a comma-separated list of check numbers.
    const DrawArgs a(args, {QStringLiteral("--items")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // By default only check 7 runs. A given --items replaces this set completely: "--items 1, 3"
    // yields {1, 3} after trimming, and the set drops duplicates.
    std::set<int> punkte{7};
    if (const auto text = a.text(QStringLiteral("--items"))) {
        punkte.clear();
        for (const QString& teil : text->split(u','))
            punkte.insert(DrawArgs::zahl(QStringLiteral("--items"), teil.trimmed()));
    }
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    AuslosungPruefen pruefen(db, prompt);
    // A failed check returns 1 before any position or entrant is listed.
    if (!pruefen.pruefen(al_id, punkte))
        return 1;
    // Only flagged positions are printed: auswahl 2 adds the not-optimal legend, 3 the same-club
    // legend, and 5 both, joined with "; ".
    for (const AuslosungsZeile& z : Positionen(db, prompt).liste(al_id)) {
        QStringList texte;
        if (z.auswahl == 2 || z.auswahl == 5)
            texte << AuslosungPruefen::legendeNichtOptimal();
        if (z.auswahl == 3 || z.auswahl == 5)
            texte << AuslosungPruefen::legendeGleicherVerein();
        if (!texte.isEmpty())
            zeile(out, z.grnr, z.posnr, z.amkd_id, z.auswahl, texte.join(QStringLiteral("; ")));
    }
    // Next come entrants active in other draws: one line per other draw, first those from the
    // start list and then those placed in a draw.
    const AktivLabels labels = pruefen.aktivAnderswo(al_id);
    // Each pair holds a label and a pointer to its list, so one nested loop prints both groups.
    for (const auto& [text, liste] : {std::pair{AktivLabels::starterlisteText(), &labels.ausStarterliste},
                                      std::pair{AktivLabels::auslosungText(), &labels.inAuslosung}})
        for (const AktivAnderswo& s : *liste)
            for (const QString& auslosung : s.auslosungen)
                zeile(out, text, einzeilig(s.vorname + QLatin1Char(' ') + s.name), einzeilig(auslosung));
    return 0;
}

} // namespace ralivo::cli
