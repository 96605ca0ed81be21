/*
 * Implements the command-line handlers for the groups of a draw, its KO field, and listings of its
 * fields, starter positions, matches and unplaced participants. Each handler parses its arguments
 * with DrawArgs and checks the positional count with erwarte. It then opens the database named by
 * the first positional argument and hands the work to Systemfelder or Teilnehmerliste, or runs a
 * query itself, writing one row per result through zeile. Bad arguments raise ArgumentError, and a
 * handler returns 1 when the called operation reports failure. Only the listing commands go
 * through oeffnen, so only they refuse an unknown AL_ID before printing anything.
 */
#include "cli/Commands.h"

#include "cli/DrawArgs.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"
#include "draw/Teilnehmerliste.h"

namespace ralivo::cli {

namespace {

const QString kDraw = QStringLiteral("AL_ID");

// These are the options that take a value for group-new and group-change; group-change shares
// them, so each of its options is optional too.
const QSet<QString> kGruppenOptionen = {QStringLiteral("--gr"), QStringLiteral("--nr"),
                                        QStringLiteral("--system"), QStringLiteral("--ab-platz")};

// The brace order nr, gr, system, ab-platz must match the field order of GruppenDaten, and an
// option that was not given passes through as an empty value.
GruppenDaten gruppenDaten(const DrawArgs& a) {
    return {a.zahl(QStringLiteral("--nr")), a.zahl(QStringLiteral("--gr")),
            a.zahl(QStringLiteral("--system")), a.zahl(QStringLiteral("--ab-platz"))};
}

// Opens the database of a listing and makes sure the draw is there.
void oeffnen(Db& db, const DrawArgs& a, int al_id) {
    // Callers have already run erwarte, so positional()[0] exists and names the database.
    openCurrent(db, a.positional()[0]);
    CliPrompt p;
    if (!Auslosungen(db, p).lesen(al_id))
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
}

// An absent value becomes an empty column rather than a dropped one, so every row of unplaced
// keeps the same number of fields.
QString leerOder(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

} // namespace

// group-new DB AL_ID --gr N [--nr G] [--system SY_ID] [--ab-platz P]
int cmdGroupNew(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, kGruppenOptionen);
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // --gr is only mandatory when creating a group; group-change can leave the size unchanged.
    if (!a.zahl(QStringLiteral("--gr")))
        throw ArgumentError(QStringLiteral("--gr ist anzugeben."));
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    const auto grnr = Systemfelder(db, prompt).gruppeNeu(al_id, gruppenDaten(a));
    // An empty result from gruppeNeu means the operation declined, so nothing is printed and the
    // exit status is 1.
    if (!grnr)
        return 1;
    out << *grnr << '\n';
    return 0;
}

// group-auto DB AL_ID G
int cmdGroupAuto(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    a.erwarte(3, 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // G is the number of groups to create; it is parsed as a plain number rather than as an id.
    const int anzahl = DrawArgs::zahl(QStringLiteral("G"), a.positional()[2]);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    const auto gruppen = Systemfelder(db, prompt).gruppenAutomatisch(al_id, anzahl);
    if (!gruppen)
        return 1;
    // Prints one row for each group created, holding its number, size and system id.
    for (const NeueGruppe& g : *gruppen)
        zeile(out, g.grnr, g.granz, g.sy_id);
    return 0;
}

// group-change DB AL_ID GRNR [--gr N] [--nr G] [--system SY_ID] [--ab-platz P]
int cmdGroupChange(const QStringList& args, QTextStream&) {
    const DrawArgs a(args, kGruppenOptionen);
    a.erwarte(3, 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const int grnr = DrawArgs::id(QStringLiteral("GRNR"), a.positional()[2]);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    return Systemfelder(db, prompt).gruppeAendern(al_id, grnr, gruppenDaten(a)) ? 0 : 1;
}

// group-delete DB AL_ID GRNR
int cmdGroupDelete(const QStringList& args, QTextStream&) {
    const DrawArgs a(args, {});
    a.erwarte(3, 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const int grnr = DrawArgs::id(QStringLiteral("GRNR"), a.positional()[2]);
    Db db;
    openCurrent(db, a.positional()[0]);
    // Unlike the other commands here, deleting a group passes a CliZustimmung as the prompt to
    // gruppeLoeschen.
    CliZustimmung prompt;
    return Systemfelder(db, prompt).gruppeLoeschen(al_id, grnr) ? 0 : 1;
}

// ko-field DB AL_ID SY_ID | ko-field DB AL_ID --delete
int cmdKoField(const QStringList& args, QTextStream&) {
    // --delete is a flag without a value, so it changes how many positionals are expected:
    // "ko-field x.db 7 --delete" has 2, while "ko-field x.db 7 12" has 3.
    const DrawArgs a(args, {}, {QStringLiteral("--delete")});
    const bool loeschen = a.flag(QStringLiteral("--delete"));
    a.erwarte(loeschen ? 2 : 3, loeschen ? 2 : 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // On the delete path positional()[2] does not exist, so sy_id is set to 0 and never used.
    const int sy_id = loeschen ? 0 : DrawArgs::id(QStringLiteral("SY_ID"), a.positional()[2]);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    Systemfelder felder(db, prompt);
    return (loeschen ? felder.koFeldLoeschen(al_id) : felder.koFeld(al_id, sy_id)) ? 0 : 1;
}

// fields DB AL_ID
int cmdFields(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    Db db;
    oeffnen(db, a, al_id);
    CliPrompt prompt;
    for (const SystemfeldZeile& z : Systemfelder(db, prompt).liste(al_id))
        zeile(out, z.syf_id, z.grnr, z.granz, z.sy_id, z.ab_platz, z.spiele, z.caption);
    return 0;
}

// positions DB AL_ID
int cmdPositions(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    Db db;
    oeffnen(db, a, al_id);
    // Joins each starter slot to its system field so the slots can be filtered by draw; the stf_id
    // key orders slots that share a group and position.
    Query q = db.prepare(
        QStringLiteral("SELECT f.grnr, s.posnr, s.amkd_id, s.sperre, s.auswahl FROM al_starterfeld s JOIN "
                       "al_systemfeld f ON "
                       "f.syf_id = s.syf_id WHERE f.al_id = :al ORDER BY f.grnr, s.posnr, s.stf_id"));
    q.bind(QStringLiteral(":al"), al_id).exec();
    while (q.next())
        zeile(out, q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4));
    return 0;
}

// matches DB AL_ID
int cmdMatches(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    Db db;
    oeffnen(db, a, al_id);
    // Matches are linked to a draw only through their system field, hence the join; erg_id orders
    // rows that share a group and match id.
    Query q = db.prepare(
        QStringLiteral("SELECT f.grnr, e.sp_id, e.sp1, e.sp2, e.status, e.gsp, e.vsp FROM sb_ergebnisse e "
                       "JOIN al_systemfeld f ON "
                       "f.syf_id = e.syf_id WHERE f.al_id = :al ORDER BY f.grnr, e.sp_id, e.erg_id"));
    q.bind(QStringLiteral(":al"), al_id).exec();
    while (q.next())
        zeile(out, q.toInt(0), q.toInt(1), q.toInt(2), q.toInt(3), q.toInt(4), q.toInt(5), q.toInt(6));
    return 0;
}

// unplaced DB AL_ID [--sort 1..5]
int cmdUnplaced(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--sort")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    // Without --sort the list uses ordering 1, and the range is checked before the database is
    // opened.
    const int sortierung = a.zahl(QStringLiteral("--sort")).value_or(1);
    if (sortierung < 1 || sortierung > 5)
        throw ArgumentError(QStringLiteral("Keine gültige Sortierung (1 bis 5): %1").arg(sortierung));
    Db db;
    oeffnen(db, a, al_id);
    for (const TeilnehmerZeile& z : Teilnehmerliste(db).liste(al_id, sortierung))
        zeile(out, z.amkd_id, einzeilig(z.qttr), z.anwesend, einzeilig(z.name), einzeilig(z.verein),
              einzeilig(z.gebiet), leerOder(z.grnr), leerOder(z.platz), leerOder(z.auswahl));
    return 0;
}

} // namespace ralivo::cli
