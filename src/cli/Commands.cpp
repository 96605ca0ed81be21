/*
 * Entry point and dispatcher of ralivo-cli. run hands the argument list to dispatch, which looks
 * up the first word in a fixed table of command functions and calls the match with the remaining
 * words and the output stream. Each command parses its own arguments, opens the database named
 * first through openExisting or openCurrent, and writes its result to the stream. Failures travel
 * as exceptions. run turns them into a message on stderr and an exit code: 2 for wrong arguments,
 * with the usage text, and 1 for refusals, database errors and anything else.
 */
#include "cli/Commands.h"

#include "centraldata/Standardsysteme.h"
#include "cli/CliPrompt.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "db/DbCheck.h"
#include "db/Template.h"
#include "db/Upgrade.h"
#include "tournament/TurnierBaum.h"
#include "tournament/TurnierKopf.h"
#include "tournament/Turniere.h"

#include <QFileInfo>
#include <functional>
#include <map>

namespace ralivo::cli {

namespace {

// Usage text that run prints after every ArgumentError, alone when the error has no message. It is
// plain text: a command added to the table in dispatch appears here only if its line is added by
// hand.
const char* const kUsage =
    "Aufruf: ralivo-cli BEFEHL ...\n"
    "  newdb DB            neue Datenbank aus der Vorlage anlegen\n"
    "  upgrade DB          Tabellen aktualisieren, ausgeführte Schritte ausgeben\n"
    "  tree DB             Turnierbaum ausgeben\n"
    "  header DB T_ID      Kopfdaten eines Turniers ausgeben\n"
    "  tournament-delete DB T_ID   Turnier komplett löschen\n"
    "  fees DB T_ID [--club V_ID] [--player AM_ID] [--auslosung [--ohne-ausser-konkurrenz]]\n"
    "  fee-clubs DB T_ID [--pdf FILE] | fee-totals DB T_ID | fee-box DB AM_ID   Startgeld der Vereine/des "
    "Turniers\n"
    "  bookings DB T_ID [--club V_ID] | booking DB RECH_ID [--pdf FILE] | open-items DB T_ID [--club V_ID]\n"
    "  fee-set DB T_ID [--stgmax BETRAG] [--ng BETRAG] [--wkz TEXT] [--stg KN_ID=BETRAG]...\n"
    "  invoice-number DB T_ID [--date D]\n"
    "  invoice-options DB [--hinweis TEXT] [--layout 0|1] [--bild FILE] [--start TEXT] [--format TEXT]\n"
    "  invoice DB T_ID V_ID [--kind rechnung|quittung|abbuchung] [--player AM_ID]... [--skip "
    "AM_ID:KN_ID]...\n"
    "      [--rabatt BETRAG] [--gebuehr BETRAG] [--date D] [--pdf FILE] [--no-book] [--auslosung "
    "[--ohne-ausser-konkurrenz]]\n"
    "  invoice-all DB T_ID [--kind …] [--date D] [--pdf-dir DIR] [--no-book]\n"
    "  booking-status DB RECH_ID (--gebucht | --bezahlt BETRAG [--add]) [--date D]\n"
    "  booking-cancel DB RECH_ID | booking-cancel-entries DB AM_ID:KN_ID... [--date D] [--time T]\n"
    "  generate DB --regions N --clubs N --players N [--seed S]   Stammdaten erzeugen\n"
    "  generate-day DB --tables N --groups G --size P [--doubles] [--seed S]   Spieltag erzeugen\n"
    "  job-run DB T_ID --workstation N --for SECONDS [--until-idle] [--yes] [--poll MS]\n"
    "           [--wait-step MS] [--wait-steps K] [--no-push] [--no-tcp] [--stay-registered]\n"
    "           [--slips DIR]   SR-Zettel gestarteter Spiele als DIR/SRZ_<erg_id>.pdf\n"
    "  systems DB          Spielsysteme ausgeben\n"
    "  system DB SY_ID     Spiele eines Spielsystems ausgeben\n"
    "  rounds DB SY_ID     Runden eines Spielsystems ausgeben\n"
    "  byes DB [FRL_ID]    Freilostabellen bzw. ihre Zeilen ausgeben\n"
    "  system-new DB --typ 1|2 --bez TEXT --gr N [--frl FRL_ID]\n"
    "  system-change DB SY_ID [--bez TEXT] [--gr N] [--frl FRL_ID]\n"
    "  system-delete DB SY_ID | system-copy DB SY_ID\n"
    "  round-new DB SY_ID --nr N --bez TEXT | round-change DB RD_ID [--nr N] [--bez TEXT]\n"
    "  round-delete DB RD_ID\n"
    "  match-new DB RD_ID --a SRC --b SRC [--platz N] [--seite N] [--zeile N] [--laenge N]\n"
    "      [--bis-seite N] [--spalte N] [--rand links|rechts] [--sieger 0|1] [--format hoch|quer]\n"
    "  match-change DB SP_ID [wie match-new] | match-delete DB SP_ID\n"
    "      SRC: P+Startposition, W+Spiel (Gewinner), L+Spiel (Verlierer)\n"
    "  draws DB T_ID       Auslosungen eines Turniers ausgeben\n"
    "  draw-new DB KN_ID --typ 1|2|3 [--bez TEXT] [--anzahl N] [--anwesend]   neue Auslosung\n"
    "  draw-change DB AL_ID [--anzahl N] [--bez TEXT]   Auslosung ändern\n"
    "  draw-delete DB AL_ID   Auslosung löschen\n"
    "  draw-active DB AL_ID 1|0   Auslosung aktiv setzen bzw. zurücknehmen\n"
    "  draw-options DB AL_ID [NAME=WERT ...] [--tische ID,...] [--sr-konkurrenzen ID,...]   Optionen\n"
    "  draw-systems DB AL_ID [--gr N]   wählbare Spielsysteme\n"
    "  group-new DB AL_ID --gr N [--nr G] [--system SY_ID] [--ab-platz P]   neue Gruppe\n"
    "  group-auto DB AL_ID G   G Gruppen automatisch anlegen\n"
    "  group-change DB AL_ID GRNR [--gr N] [--nr G] [--system SY_ID] [--ab-platz P]   Gruppe ändern\n"
    "  group-delete DB AL_ID GRNR   Gruppe löschen\n"
    "  ko-field DB AL_ID SY_ID | ko-field DB AL_ID --delete   KO-Feld anlegen, ändern, löschen\n"
    "  fields DB AL_ID | positions DB AL_ID | matches DB AL_ID   Felder, Startplätze, Spiele\n"
    "  standings DB AL_ID [GRNR] [--baelle 0|1] [--limit N] [--kurz]   Tabellen berechnen (Limit 1-256)\n"
    "  standings-grid DB AL_ID GRNR [--baelle 0|1]   Ergebnisraster einer Gruppe\n"
    "  unplaced DB AL_ID [--sort 1..5]   nicht verplante Teilnehmer\n"
    "  draw DB AL_ID [--seeding K] [--raster 2|4] [--seed S]   Auslosen (Setzen K: 0 ohne)\n"
    "  ko-groups DB AL_ID [--by-rating] [--raster 2|4] [--seed S]   Auslosen Gruppe in KO\n"
    "  place DB AL_ID GRNR POSNR assign AMKD_ID|remove|swap GRNR2 POSNR2|bye|nobye|lock|unlock|out|in\n"
    "  draw-clear DB AL_ID [GRNR]   alle Spieler bzw. die einer Gruppe löschen\n"
    "  draw-check DB AL_ID [--items LISTE]   Auslosung prüfen (1-6 Kriterien, 7 Verein, 8 Platz, 9 Gruppe)\n"
    "  register DB T_ID SL_ID... [--competition K_ID]... [--club V_ID] [--stnr TEXT] [--rating TEXT]\n"
    "           [--present] [--late] [--criterion STUFE=WERT]... [--handicap KL_ID=VG_KLID]... [--yes]\n"
    "  registration-change DB AM_ID [--add K_ID]... [--remove K_ID]... [--player SL_ID] [--club V_ID]\n"
    "           [--stnr TEXT] [--rating TEXT] [--present 0|1] [--late 0|1] [--criterion STUFE=WERT]...\n"
    "           [--handicap KL_ID=VG_KLID]... [--yes]\n"
    "  unregister DB AM_ID... [--entries]   Anmeldungen löschen\n"
    "  presence DB AM_ID...                An-/Abwesend umschalten\n"
    "  presence-reset DB T_ID              Anwesend alle zurücksetzen\n"
    "  pair-new DB K_ID AM_ID [--yes]      neues Doppel/Mixed\n"
    "  pair-set DB AMD_ID 1|2 AM_ID [--yes]   Partner ändern\n"
    "  pair-delete DB AMD_ID               Doppel/Mixed löschen\n"
    "  entries DB T_ID [K_ID] [--sort name|club]   Anmeldeliste\n"
    "  registration DB AM_ID               eine Anmeldung\n"
    "  competition-check DB K_ID 1|2 QTTR GEBURTSDATUM\n"
    "  entry-check DB                      Teilnehmer Konkurrenz Check\n"
    "  pairs DB K_ID                       Doppel/Mixedpaarungen\n"
    "  pair-candidates DB K_ID             Teilnehmer für Doppel\n"
    "  list DB teilnehmer T_ID [--sort startnummer|verein|spieler|qttr]\n"
    "  list DB starter K_ID [--sort verein|spieler|qttr]\n"
    "  list DB vereine T_ID | list DB vereine-konkurrenz T_ID\n"
    "  list DB doppel-starter K_ID [--sort verein|qttr]\n"
    "  umpires DB T_ID | umpire-options DB T_ID   feste Schiedsrichter, wählbare Tische und Konkurrenzen\n"
    "  umpire-add DB T_ID N_ID [--srti 0|1] [--tables TS,TS] [--srkn 0|1] [--competitions KN,KN]\n"
    "      [--status 0|1]   neuer Schiedsrichter\n"
    "  umpire-change DB SR_ID [--n-id N] [wie umpire-add] | umpire-delete DB SR_ID\n"
    "  umpire-activate DB SR_ID ... | umpire-deactivate DB SR_ID ...\n"
    "  match-status DB T_ID [--kn KN_ID] [ERG_ID ...] | table-status DB T_ID | umpire-status DB T_ID\n"
    "  match-check DB [T_ID]               Spiele und Tischbelegung prüfen\n"
    "  match-op DB T_ID --workstation N [--yes] reset ERG | reset-field SYF_ID | betrieb-ein AL_ID |\n"
    "           betrieb-aus AL_ID | lock ERG | result ERG SG SV [--winner 1|2] | result-cancel ERG\n"
    "  result DB T_ID ERG_ID [SETS] --workstation N [--saetze L:R] [--winner 1|2] [--yes]\n"
    "                                      Ergebnis erfassen (SETS: \"11:8 -7 _ ...\")\n"
    "  ko-matches DB AL_ID [--workstation N]   Spiele des KO-Feldes mit Seiten und Bearbeitbarkeit\n"
    "  job-post DB T_ID --workstation N AKTION [ID] [--satzerg TEXT] [--raw] | ... - "
    "(AKTION\\tID[\\tSATZERG] je Zeile)\n"
    "  job-list DB T_ID [--pending]        Jobs des Turniers\n"
    "  handicaps DB | handicap-show DB VG_ID   Vorgabeturniere, Klassen und Punkteraster\n"
    "  handicap-new DB NAME [--doppel hoechster|mittelwert] | handicap-change DB VG_ID NAME [--doppel ...]\n"
    "  handicap-delete DB VG_ID\n"
    "  handicap-level-add DB VG_ID NAME | handicap-level-rename DB VG_KLID NAME\n"
    "  handicap-level-delete DB VG_KLID | handicap-level-move DB VG_KLID hoeher|tiefer\n"
    "  handicap-set DB VG_ID KLASSE_Z KLASSE_S PUNKTE   Vorgabe setzen (KLASSE: Name oder #VG_KLID)\n"
    "  handicap DB VG_ID KLASSE1 KLASSE2   Vorgabe eines Spiels (- für keine Klasse)\n"
    "  handicap-apply DB AL_ID | handicap-pair DB AMD_ID   Vorgaben einer Auslosung, Klasse eines Doppels\n"
    "  halls DB   Hallen, Aufbauten und Tische ausgeben\n"
    "  hall-add DB N_ID NAME [NAME2] | hall-change DB HA_ID N_ID NAME [NAME2] | hall-delete DB HA_ID\n"
    "  layout-add DB HA_ID NAME X Y [URL] | layout-change DB HAB_ID NAME X Y [URL] | layout-delete DB "
    "HAB_ID\n"
    "  table-set DB HAB_ID X Y NR [normal|laengs] | table-delete DB TS_ID\n"
    "  table-lock DB TS_ID | table-unlock DB TS_ID | table-online DB TS_ID on|off [USER PASSWD]\n"
    "  hall-raster DB HAB_ID | hall-picture DB HAB_ID [--png FILE]   Raster bzw. Bild eines Aufbaus\n"
    "  hall-export DB FILE [HAB_ID ...] | hall-import DB FILE [--list | HAB_ID ...]\n"
    "  report DB teilnehmerliste T_ID [--sort startnummer|verein|spieler|qttr] | report DB starterliste "
    "K_ID\n"
    "      [--sort verein|spieler|qttr] [--geburtsdatum] | report DB doppel-starterliste K_ID [--sort "
    "verein|qttr]\n"
    "      | report DB kein-doppelpartner|vereine|vereine-konkurrenz|meldestatistik|spielsystem ID\n"
    "      jeweils [--stand \"TT.MM.JJJJ hh:mm\"] (--rows | --pdf DATEI | --rtf DATEI)\n"
    "  bracket DB (AL_ID [--optionen startnummer,gebiet,verein,zeitplandaten,satzergebnisse] | --system "
    "SY_ID)\n"
    "      [--lines N] [--width N] [--orientation hoch|quer] [--stand T] (--rows | --pdf DATEI)   KO-Feld\n"
    "  slips DB AL_ID (--spiel ERG_ID | --runde GRNR RD_NR | --gruppe GRNR | --alle | --alle-nach-runde)\n"
    "      [--optionen verein,gebiet,startnummer] [--format 0..4] (--rows | --pdf DATEI)   SR-Zettel\n"
    "  workstation-register DB IP | workstation-deregister DB N   Anwender an- bzw. abmelden\n"
    "  workstations DB [--active]          Anwender ausgeben\n"
    "  tcp-config DB PORT                  Start-Portnr. aller Anwender setzen\n"
    "  probe DB N                          Anwender N prüfen (TCP oder Ping)\n"
    "  client-check DB --workstation N [--deactivate all|ID,ID...]   nicht erreichbare Anwender\n"
    "  deactivate DB N [--yes]             Anwender N und seine Jobs deaktivieren\n"
    "DB ist eine SQLite-Datei oder postgresql://benutzer@host:port/datenbank";

// Turns a command-line database argument into a DbDescriptor or throws ArgumentError, so a bad
// address ends the run with code 2 and the usage text.
DbDescriptor descriptorOf(const QString& text) {
    // Blank or whitespace-only text is rejected before parsing, with its own message instead of
    // the invalid-address one.
    if (text.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("Keine Datenbank angegeben."));
    // parse yields no value for text it cannot read. The message then shows the address as
    // returned by Settings::withoutPassword, not the raw argument.
    const auto d = DbDescriptor::parse(text);
    if (!d)
        throw ArgumentError(QStringLiteral("Ungültige Datenbankadresse: ") + Settings::withoutPassword(text));
    return *d;
}

// Writes one line per node, parent before children, depth first: two blanks of indent per level,
// the node text, a tab and its klstat. A node at level 2, for example, starts with four blanks.
void printTree(const TreeNode& node, int level, QTextStream& out) {
    out << QString(level * 2, QLatin1Char(' ')) << node.text << '\t' << node.info.klstat << '\n';
    for (const TreeNode& c : node.children)
        printTree(c, level + 1, out);
}

// newdb DB: creates a database from the template file given by AppPaths and fills it through
// Standardsysteme::anlegen. The success note goes to stderr, so stdout stays empty.
int cmdNewdb(const QStringList& a, QTextStream&) {
    // The database must be the only argument. Anything else throws an ArgumentError without a
    // message, which prints just the usage.
    if (a.size() != 1)
        throw ArgumentError();
    const DbDescriptor d = descriptorOf(a[0]);
    // The file checks apply only to SQLite paths. A folder or an existing file at the path is
    // refused with code 1 rather than overwritten; a PostgreSQL address goes straight to
    // createDatabase.
    if (!d.isPostgres()) {
        const QFileInfo info(d.path);
        if (info.isDir())
            throw Refusal(QStringLiteral("„%1“ ist ein Ordner.").arg(d.path));
        if (info.exists())
            throw Refusal(QStringLiteral("Die Datei „%1“ ist bereits vorhanden.").arg(d.path));
    }
    const AppPaths paths = AppPaths::standard();
    // The template path comes from the standard application paths, never from the command line.
    Template::createDatabase(d, paths.templateDb(), &Standardsysteme::anlegen);
    CliPrompt::print(QStringLiteral("Neue Datenbank angelegt: ") + d.display());
    return 0;
}

// upgrade DB: opens with openExisting rather than openCurrent because it runs Tabellen_Aenderung
// itself and keeps the result.
int cmdUpgrade(const QStringList& a, QTextStream& out) {
    if (a.size() != 1)
        throw ArgumentError();
    Db db;
    openExisting(db, a[0]);
    // Each step number reported by Tabellen_Aenderung goes on its own line of stdout.
    for (int step : Tabellen_Aenderung(db))
        out << step << '\n';
    return 0;
}

// tree DB: prints the tournament tree, each node with its status, indented by printTree.
int cmdTree(const QStringList& a, QTextStream& out) {
    if (a.size() != 1)
        throw ArgumentError();
    Db db;
    // openCurrent runs Tabellen_Aenderung before anything is read.
    openCurrent(db, a[0]);
    const SystemClock clock;
    // The clock's nowText is the reference time against which each node's status is computed.
    printTree(turnierBaumMitStatus(db, clock.nowText()), 0, out);
    return 0;
}

// header DB T_ID: prints the participant, start and club counts of one tournament, then four lines
// of series title and count, all tab-separated.
int cmdHeader(const QStringList& a, QTextStream& out) {
    if (a.size() != 2)
        throw ArgumentError();
    // The number is checked before the database is opened, so "0" or "x" fails with code 2 without
    // touching the database.
    const int t_id = turnierNummer(a[1]);
    Db db;
    openCurrent(db, a[0]);
    // A plain CliPrompt: any question Turniere asks is printed to stderr and gets the cautious
    // answer.
    CliPrompt prompt;
    // A missing tournament is a Refusal, exit code 1, with the text built by
    // Turniere::nichtVorhanden.
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
    const Kopfdaten k = kopfdatenLesen(db, t_id);
    out << "Teilnehmer:\t" << k.teilnehmer << '\n';
    out << "Starts:\t" << k.starts << '\n';
    out << "Vereine:\t" << k.vereine << '\n';
    // Series indices 0 to 3, each written as title, tab and count.
    for (int i = 0; i < 4; ++i)
        out << k.serienTitel(i) << '\t' << k.serienAnzahl(i) << '\n';
    return 0;
}

// Picks the command function by the first argument and passes it the rest. Throws ArgumentError
// when there is no argument or the word is not in the table.
int dispatch(const QStringList& args, QTextStream& out) {
    // The table is built once, on the first call, and is keyed by exact, case-sensitive command
    // names. A word without an entry here is reported as unknown even when kUsage lists it.
    static const std::map<QString, std::function<int(const QStringList&, QTextStream&)>> commands = {
        {QStringLiteral("newdb"), cmdNewdb},
        {QStringLiteral("upgrade"), cmdUpgrade},
        {QStringLiteral("tree"), cmdTree},
        {QStringLiteral("header"), cmdHeader},
        {QStringLiteral("tournament-delete"), cmdTournamentDelete},
        {QStringLiteral("fees"), cmdFees},
        {QStringLiteral("fee-clubs"), cmdFeeClubs},
        {QStringLiteral("fee-totals"), cmdFeeTotals},
        {QStringLiteral("fee-box"), cmdFeeBox},
        {QStringLiteral("bookings"), cmdBookings},
        {QStringLiteral("booking"), cmdBooking},
        {QStringLiteral("open-items"), cmdOpenItems},
        {QStringLiteral("invoice-number"), cmdInvoiceNumber},
        {QStringLiteral("invoice-options"), cmdInvoiceOptions},
        {QStringLiteral("invoice"), cmdInvoice},
        {QStringLiteral("invoice-all"), cmdInvoiceAll},
        {QStringLiteral("booking-status"), cmdBookingStatus},
        {QStringLiteral("booking-cancel"), cmdBookingCancel},
        {QStringLiteral("booking-cancel-entries"), cmdBookingCancelEntries},
        {QStringLiteral("fee-set"), cmdFeeSet},
        {QStringLiteral("generate"), cmdGenerate},
        {QStringLiteral("generate-day"), cmdGenerateDay},
        {QStringLiteral("job-run"), cmdJobRun},
        {QStringLiteral("systems"), cmdSystems},
        {QStringLiteral("system"), cmdSystem},
        {QStringLiteral("rounds"), cmdRounds},
        {QStringLiteral("byes"), cmdByes},
        {QStringLiteral("system-new"), cmdSystemNew},
        {QStringLiteral("system-change"), cmdSystemChange},
        {QStringLiteral("system-delete"), cmdSystemDelete},
        {QStringLiteral("system-copy"), cmdSystemCopy},
        {QStringLiteral("round-new"), cmdRoundNew},
        {QStringLiteral("round-change"), cmdRoundChange},
        {QStringLiteral("round-delete"), cmdRoundDelete},
        {QStringLiteral("match-new"), cmdMatchNew},
        {QStringLiteral("match-change"), cmdMatchChange},
        {QStringLiteral("match-delete"), cmdMatchDelete},
        {QStringLiteral("draws"), cmdDraws},
        {QStringLiteral("draw-new"), cmdDrawNew},
        {QStringLiteral("draw-change"), cmdDrawChange},
        {QStringLiteral("draw-delete"), cmdDrawDelete},
        {QStringLiteral("draw-active"), cmdDrawActive},
        {QStringLiteral("draw-options"), cmdDrawOptions},
        {QStringLiteral("draw-systems"), cmdDrawSystems},
        {QStringLiteral("group-new"), cmdGroupNew},
        {QStringLiteral("group-auto"), cmdGroupAuto},
        {QStringLiteral("group-change"), cmdGroupChange},
        {QStringLiteral("group-delete"), cmdGroupDelete},
        {QStringLiteral("ko-field"), cmdKoField},
        {QStringLiteral("fields"), cmdFields},
        {QStringLiteral("standings"), cmdStandings},
        {QStringLiteral("standings-grid"), cmdStandingsGrid},
        {QStringLiteral("positions"), cmdPositions},
        {QStringLiteral("matches"), cmdMatches},
        {QStringLiteral("unplaced"), cmdUnplaced},
        {QStringLiteral("draw"), cmdDraw},
        {QStringLiteral("ko-groups"), cmdKoGroups},
        {QStringLiteral("place"), cmdPlace},
        {QStringLiteral("draw-clear"), cmdDrawClear},
        {QStringLiteral("draw-check"), cmdDrawCheck},
        {QStringLiteral("register"), cmdRegister},
        {QStringLiteral("registration-change"), cmdRegistrationChange},
        {QStringLiteral("unregister"), cmdUnregister},
        {QStringLiteral("presence"), cmdPresence},
        {QStringLiteral("presence-reset"), cmdPresenceReset},
        {QStringLiteral("entries"), cmdEntries},
        {QStringLiteral("registration"), cmdRegistration},
        {QStringLiteral("competition-check"), cmdCompetitionCheck},
        {QStringLiteral("entry-check"), cmdEntryCheck},
        {QStringLiteral("list"), cmdList},
        {QStringLiteral("report"), cmdReport},
        {QStringLiteral("bracket"), cmdBracket},
        {QStringLiteral("slips"), cmdSlips},
        {QStringLiteral("pairs"), cmdPairs},
        {QStringLiteral("pair-candidates"), cmdPairCandidates},
        {QStringLiteral("pair-new"), cmdPairNew},
        {QStringLiteral("pair-set"), cmdPairSet},
        {QStringLiteral("pair-delete"), cmdPairDelete},
        {QStringLiteral("umpires"), cmdUmpires},
        {QStringLiteral("umpire-options"), cmdUmpireOptions},
        {QStringLiteral("umpire-add"), cmdUmpireAdd},
        {QStringLiteral("umpire-change"), cmdUmpireChange},
        {QStringLiteral("umpire-delete"), cmdUmpireDelete},
        {QStringLiteral("umpire-activate"), cmdUmpireActivate},
        {QStringLiteral("umpire-deactivate"), cmdUmpireDeactivate},
        {QStringLiteral("match-status"), cmdMatchStatus},
        {QStringLiteral("table-status"), cmdTableStatus},
        {QStringLiteral("umpire-status"), cmdUmpireStatus},
        {QStringLiteral("match-check"), cmdMatchCheck},
        {QStringLiteral("match-op"), cmdMatchOp},
        {QStringLiteral("result"), cmdResult},
        {QStringLiteral("ko-matches"), cmdKoMatches},
        {QStringLiteral("job-post"), cmdJobPost},
        {QStringLiteral("job-list"), cmdJobList},
        {QStringLiteral("handicaps"), cmdHandicaps},
        {QStringLiteral("handicap-new"), cmdHandicapNew},
        {QStringLiteral("handicap-change"), cmdHandicapChange},
        {QStringLiteral("handicap-delete"), cmdHandicapDelete},
        {QStringLiteral("handicap-level-add"), cmdHandicapLevelAdd},
        {QStringLiteral("handicap-level-rename"), cmdHandicapLevelRename},
        {QStringLiteral("handicap-level-delete"), cmdHandicapLevelDelete},
        {QStringLiteral("handicap-level-move"), cmdHandicapLevelMove},
        {QStringLiteral("handicap-set"), cmdHandicapSet},
        {QStringLiteral("handicap-show"), cmdHandicapShow},
        {QStringLiteral("handicap"), cmdHandicap},
        {QStringLiteral("handicap-apply"), cmdHandicapApply},
        {QStringLiteral("handicap-pair"), cmdHandicapPair},
        {QStringLiteral("hall-add"), cmdHallAdd},
        {QStringLiteral("hall-change"), cmdHallChange},
        {QStringLiteral("hall-delete"), cmdHallDelete},
        {QStringLiteral("layout-add"), cmdLayoutAdd},
        {QStringLiteral("layout-change"), cmdLayoutChange},
        {QStringLiteral("layout-delete"), cmdLayoutDelete},
        {QStringLiteral("table-set"), cmdTableSet},
        {QStringLiteral("table-delete"), cmdTableDelete},
        {QStringLiteral("table-lock"), cmdTableLock},
        {QStringLiteral("table-unlock"), cmdTableUnlock},
        {QStringLiteral("table-online"), cmdTableOnline},
        {QStringLiteral("halls"), cmdHalls},
        {QStringLiteral("hall-raster"), cmdHallRaster},
        {QStringLiteral("hall-picture"), cmdHallPicture},
        {QStringLiteral("hall-export"), cmdHallExport},
        {QStringLiteral("hall-import"), cmdHallImport},
        {QStringLiteral("workstation-register"), cmdWorkstationRegister},
        {QStringLiteral("workstation-deregister"), cmdWorkstationDeregister},
        {QStringLiteral("workstations"), cmdWorkstations},
        {QStringLiteral("tcp-config"), cmdTcpConfig},
        {QStringLiteral("probe"), cmdProbe},
        {QStringLiteral("client-check"), cmdClientCheck},
        {QStringLiteral("deactivate"), cmdDeactivate},
    };
    // No arguments at all throws an ArgumentError without a message, so only the usage is printed.
    if (args.isEmpty())
        throw ArgumentError();
    const auto it = commands.find(args.first());
    if (it == commands.end())
        throw ArgumentError(QStringLiteral("Unbekannter Befehl: ") + args.first());
    // mid(1) drops the command word, so each command sees its own arguments from index 0, the
    // database first. "header x.db 5", for example, calls cmdHeader with [x.db, 5].
    return it->second(args.mid(1), out);
}

} // namespace

// Opens a database that must already exist. descriptorOf checks the address first, so a bad one
// throws ArgumentError before any open is tried.
void openExisting(Db& db, const QString& text) {
    openExistingDatabase(db, descriptorOf(text));
}

// Opens like openExisting, then runs Tabellen_Aenderung and discards the steps it reports. cmdTree
// and cmdHeader use this so that they work on updated tables.
void openCurrent(Db& db, const QString& text) {
    openExisting(db, text);
    Tabellen_Aenderung(db);
}

// Same rule as nummer: a whole number above 0, else ArgumentError. "0", "-1" and "12a" all fail,
// with a message naming the tournament number.
int turnierNummer(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Turnier-Nummer: ") + text);
    return v;
}

// Runs one ralivo-cli invocation and returns the exit code: the command's own value on success, 2
// for argument errors, 1 for every other failure.
int run(const QStringList& args, QTextStream& out) {
    // Whatever was printed before a failure stays printed.
    auto fail = [&out](const QString& text, int code) {
        // Flushing out before writing to stderr puts all output produced up to the failure on
        // stdout before the message.
        out.flush();
        CliPrompt::print(text);
        return code;
    };
    try {
        const int rc = dispatch(args, out);
        // Buffered output is also flushed on success, before the code is returned.
        out.flush();
        return rc;
    } catch (const ArgumentError& e) {
        const QString text = QString::fromUtf8(e.what());
        return fail(text.isEmpty() ? QString::fromUtf8(kUsage) : text + u'\n' + QString::fromUtf8(kUsage), 2);
    } catch (const Refusal& e) {
        return fail(QString::fromUtf8(e.what()), 1);
    } catch (const DbError& e) {
        return fail(e.message(), 1);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("Nicht genug Arbeitsspeicher."), 1);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Unerwarteter Fehler: ") + QString::fromUtf8(e.what()), 1);
    } catch (...) {
        return fail(QStringLiteral("Unerwarteter Fehler."), 1);
    }
}

} // namespace ralivo::cli
