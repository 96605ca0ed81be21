/*
 * Provides the standings and standings-grid commands for draws whose system type is not 2; type 2
 * is refused with kNurGruppen. waehlen opens the database, checks the draw, decides whether balls
 * are counted, and collects the draw's fields, optionally limited to one group. Each command then
 * builds the table of every field with Tabelle_erstellen and skips fields where that fails.
 * standings prints ranked rows up to a limit, and standings-grid prints the grid cells.
 */
#include "cli/Commands.h"
#include "cli/DrawArgs.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "draw/Tabelle.h"

namespace ralivo::cli {

namespace {

const QString kNurGruppen = QStringLiteral("Nur für Ranglisten- und Schweizer-System-Auslosungen möglich!");

struct Auswahl {
    int al_id = 0;
    bool baelle = false;
    // syf_id and grnr of the chosen fields, in grnr order
    std::vector<std::pair<int, int>> felder;
};

// Opens the database, checks draw and group and reads the fields to compute.
Auswahl waehlen(Db& db, const DrawArgs& a, std::optional<int> grnr) {
    Auswahl w;
    // The draw id is parsed before the database is opened, so a malformed id fails without
    // touching the database.
    w.al_id = DrawArgs::id(QStringLiteral("AL_ID"), a.positional()[1]);
    std::optional<bool> baelle;
    if (const auto b = a.text(QStringLiteral("--baelle"))) {
        // --baelle must be exactly "0" or "1". When it is absent, the draw's stored option
        // decides.
        if (*b != QLatin1String("0") && *b != QLatin1String("1"))
            throw ArgumentError(QStringLiteral("--baelle ist 0 oder 1."));
        baelle = *b == QLatin1String("1");
    }
    openCurrent(db, a.positional()[0]);
    Query q = db.prepare(QStringLiteral("SELECT sy_typ, sglopt FROM al_conf WHERE al_id = :al"));
    q.bind(QStringLiteral(":al"), w.al_id).exec();
    if (!q.next())
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), w.al_id));
    if (q.toInt(0) == 2)
        throw Refusal(kNurGruppen);
    // "Bälle berücksichtigen" is bit 3 of the draw's table options.
    w.baelle = baelle.value_or((q.toInt(1) & 8) != 0);
    q.finish();
    Query f =
        db.prepare(QStringLiteral("SELECT syf_id, grnr FROM al_systemfeld WHERE al_id = :al ORDER BY grnr, "
                                  "syf_id"));
    f.bind(QStringLiteral(":al"), w.al_id).exec();
    while (f.next())
        if (!grnr || f.toInt(1) == *grnr)
            w.felder.emplace_back(f.toInt(0), f.toInt(1));
    // A group that has no fields in this draw is reported as a missing group.
    if (grnr && w.felder.empty())
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Gruppe"), *grnr));
    return w;
}

} // namespace

// standings DB AL_ID [GRNR] [--baelle 0|1] [--limit N] [--kurz]
int cmdStandings(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--baelle"), QStringLiteral("--limit")},
                     {QStringLiteral("--kurz")});
    a.erwarte(2, 3);
    std::optional<int> grnr;
    if (a.positional().size() == 3)
        grnr = DrawArgs::id(QStringLiteral("GRNR"), a.positional()[2]);
    // Defaults to 20 and must lie between 1 and 256.
    const int limit = a.zahl(QStringLiteral("--limit")).value_or(20);
    if (limit < 1 || limit > 256)
        throw ArgumentError(QStringLiteral("--limit ist 1 bis 256."));
    Db db;
    const Auswahl w = waehlen(db, a, grnr);
    CliPrompt prompt;
    Tabelle tabelle(db, prompt);
    TabellenOptionen o;
    o.kurz = a.flag(QStringLiteral("--kurz"));
    // The same limit applies to singles and doubles tables.
    o.limitEinzel = o.limitDoppel = limit;
    o.baelle = w.baelle;
    o.sort = 1;
    for (const auto& [syf_id, gr] : w.felder) {
        const auto e = tabelle.Tabelle_erstellen(syf_id, o);
        if (!e)
            continue;
        for (const TabellenZeile& z : e->zeilen) {
            // The break assumes rows come in rank order. Rows whose rank is within the limit all
            // print, so ties can give more rows than the limit.
            if (z.rang > limit)
                break;
            zeile(out, gr, z.rang, z.platz, z.posnr, einzeilig(z.stnr), einzeilig(z.starter),
                  einzeilig(z.verein), einzeilig(z.gebiet), z.sperre, z.tg, z.tv, z.gw, z.vl, z.sg, z.sv,
                  z.sg - z.sv, z.bg, z.bv, z.bg - z.bv, z.bhz, z.fbhz);
        }
    }
    return 0;
}

// standings-grid DB AL_ID GRNR [--baelle 0|1]
int cmdStandingsGrid(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--baelle")});
    a.erwarte(3, 3);
    const int grnr = DrawArgs::id(QStringLiteral("GRNR"), a.positional()[2]);
    Db db;
    const Auswahl w = waehlen(db, a, grnr);
    CliPrompt prompt;
    Tabelle tabelle(db, prompt);
    TabellenOptionen o;
    o.baelle = w.baelle;
    for (const auto& [syf_id, gr] : w.felder) {
        if (!tabelle.Tabelle_erstellen(syf_id, o))
            continue;
        // One row per grid cell: the row and column coordinates and the cell text.
        for (const auto& [r, s, text] : tabelle.rasterZellen(syf_id))
            zeile(out, r, s, einzeilig(text));
    }
    return 0;
}

} // namespace ralivo::cli
