/*
 * Command-line front end for tournament registrations: register, registration-change, unregister,
 * presence and presence-reset, each working through Anmeldungen with a prompt that answers on its
 * own. register builds and checks a form for every player first and writes all of them inside one
 * WriteScope, printing the new ids only after the commit. unregister also checks every id before
 * writing any. registration-change loads one registration and changes only the fields whose
 * options were given.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "db/Db.h"
#include "db/WriteScope.h"
#include "tournament/Anmeldungen.h"

namespace ralivo::cli {

namespace {

// --criterion and --handicap of register and registration-change.
void optionenAnwenden(const Argumente& a, AnmeldungEingabe& e) {
    // Both options may repeat; a later value for the same level or class overwrites an earlier
    // one. A handicap must be a non-negative integer, so "3=-1" or "3=x" is refused.
    for (const QString& k : a.alle(QStringLiteral("--criterion"))) {
        const auto [stufe, wert] = paarArgument(k, QStringLiteral("--criterion"));
        e.kriterien[stufe] = wert;
    }
    for (const QString& h : a.alle(QStringLiteral("--handicap"))) {
        const auto [kl, wert] = paarArgument(h, QStringLiteral("--handicap"));
        bool ok = false;
        const int vg = wert.toInt(&ok);
        if (!ok || vg < 0)
            throw ArgumentError(QStringLiteral("--handicap erwartet KL_ID=VG_KLID: ") + h);
        e.vorgabe[kl] = vg;
    }
}

int nullEins(const QString& text, const QString& option) {
    // Only the exact texts "0" and "1" are accepted; "true" or " 1" is refused.
    if (text == QStringLiteral("0"))
        return 0;
    if (text == QStringLiteral("1"))
        return 1;
    throw ArgumentError(QStringLiteral("%1 erwartet 0 oder 1: %2").arg(option, text));
}

} // namespace

// register DB T_ID SL_ID... [--competition K_ID]... [--club V_ID] [--stnr TEXT] [--rating TEXT]
//   [--present] [--late] [--criterion LEVEL=VALUE]... [--handicap KL_ID=VG_KLID]... [--yes]
int cmdRegister(const QStringList& args, QTextStream& out) {
    const Argumente a =
        zerlegen(args, {"--competition", "--club", "--stnr", "--rating", "--criterion", "--handicap"},
                 {"--present", "--late", "--yes"});
    // DB, T_ID and at least one player id are positional.
    if (a.positional.size() < 3)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    std::vector<int> spieler;
    for (const QString& s : a.positional.mid(2))
        spieler.push_back(nummer(s, QStringLiteral("Spieler")));
    // One start number cannot be given to several players.
    if (a.hat(QStringLiteral("--stnr")) && spieler.size() > 1)
        throw ArgumentError(QStringLiteral("--stnr ist nur mit einem Spieler erlaubt."));
    std::vector<int> konkurrenzen;
    for (const QString& k : a.alle(QStringLiteral("--competition")))
        konkurrenzen.push_back(nummer(k, QStringLiteral("Konkurrenz")));
    // 0 stands for no club given.
    const int club = a.hat(QStringLiteral("--club"))
                         ? nummer(a.wert(QStringLiteral("--club")), QStringLiteral("Verein"))
                         : 0;
    AnmeldungEingabe muster;
    optionenAnwenden(a, muster);

    Db db;
    openCurrent(db, a.positional[0]);
    AntwortPrompt prompt(a.hat(QStringLiteral("--yes")));
    Anmeldungen am(db, prompt);
    std::vector<AnmeldungEingabe> eingaben;
    // Every form is built and checked before anything is written; the first refusal returns 1 with
    // the database untouched.
    for (int sl : spieler) {
        auto f = am.formularNeu(t_id, sl, club);
        if (!f)
            return 1;
        AnmeldungEingabe& e = f->eingabe;
        e.konkurrenzen = konkurrenzen;
        if (a.hat(QStringLiteral("--stnr")))
            e.stnr = a.wert(QStringLiteral("--stnr"));
        if (a.hat(QStringLiteral("--rating")))
            e.qttr = a.wert(QStringLiteral("--rating"));
        e.anwesend = a.hat(QStringLiteral("--present"));
        e.nachmeldung = a.hat(QStringLiteral("--late"));
        // Criteria are merged level by level into the form's own values, while the handicap map
        // replaces the form's completely.
        for (const auto& [stufe, wert] : muster.kriterien)
            e.kriterien[stufe] = wert;
        e.vorgabe = muster.vorgabe;
        if (!am.pruefeNeu(t_id, e))
            return 1;
        eingaben.push_back(e);
    }
    std::vector<std::pair<int, int>> neu;
    {
        WriteScope scope(db, prompt);
        for (const AnmeldungEingabe& e : eingaben) {
            const auto id = am.schreibeNeu(scope, t_id, e);
            // A failed write returns before commit, so no new id is printed.
            if (!id)
                return 1;
            neu.emplace_back(*id, e.sl_id);
        }
        scope.commit();
    }
    // Prints one line per new registration: registration id and player id.
    for (const auto& [am_id, sl_id] : neu)
        ausgabe(out, {QString::number(am_id), QString::number(sl_id)});
    return 0;
}

// registration-change DB AM_ID [--add K_ID]... [--remove K_ID]... [--player SL_ID] [--club V_ID]
//   [--stnr TEXT] [--rating TEXT] [--present 0|1] [--late 0|1] [--criterion LEVEL=VALUE]...
//   [--handicap KL_ID=VG_KLID]... [--yes]
int cmdRegistrationChange(const QStringList& args, QTextStream&) {
    const Argumente a = zerlegen(args,
                                 {"--add", "--remove", "--player", "--club", "--stnr", "--rating",
                                  "--present", "--late", "--criterion", "--handicap"},
                                 {"--yes"});
    if (a.positional.size() != 2)
        throw ArgumentError();
    // Options that are not given leave the stored value unchanged.
    const int am_id = nummer(a.positional[1], QStringLiteral("Anmeldung"));
    std::vector<int> dazu, weg;
    for (const QString& k : a.alle(QStringLiteral("--add")))
        dazu.push_back(nummer(k, QStringLiteral("Konkurrenz")));
    for (const QString& k : a.alle(QStringLiteral("--remove")))
        weg.push_back(nummer(k, QStringLiteral("Konkurrenz")));
    const int spieler = a.hat(QStringLiteral("--player"))
                            ? nummer(a.wert(QStringLiteral("--player")), QStringLiteral("Spieler"))
                            : 0;
    const int club = a.hat(QStringLiteral("--club"))
                         ? nummer(a.wert(QStringLiteral("--club")), QStringLiteral("Verein"))
                         : 0;
    // -1: not given.
    const int anwesend = a.hat(QStringLiteral("--present"))
                             ? nullEins(a.wert(QStringLiteral("--present")), QStringLiteral("--present"))
                             : -1;
    // -1 stands for a missing option, as for --present above.
    const int spaet = a.hat(QStringLiteral("--late"))
                          ? nullEins(a.wert(QStringLiteral("--late")), QStringLiteral("--late"))
                          : -1;
    AnmeldungEingabe muster;
    optionenAnwenden(a, muster);

    Db db;
    openCurrent(db, a.positional[0]);
    AntwortPrompt prompt(a.hat(QStringLiteral("--yes")));
    Anmeldungen am(db, prompt);
    auto f = am.FormShow(am_id);
    if (!f)
        return 1;
    // Player and club are changed only for ids above 0, so these options cannot clear a value.
    if (spieler > 0 && !am.andererSpieler(*f, spieler))
        return 1;
    if (club > 0)
        am.vereinWaehlen(*f, club);
    AnmeldungEingabe& e = f->eingabe;
    for (const auto& [stufe, wert] : muster.kriterien)
        e.kriterien[stufe] = wert;
    for (const auto& [kl, vg] : muster.vorgabe)
        e.vorgabe[kl] = vg;
    if (a.hat(QStringLiteral("--stnr")))
        e.stnr = a.wert(QStringLiteral("--stnr"));
    if (a.hat(QStringLiteral("--rating")))
        e.qttr = a.wert(QStringLiteral("--rating"));
    if (anwesend >= 0)
        e.anwesend = anwesend == 1;
    if (spaet >= 0)
        e.nachmeldung = spaet == 1;
    // An added competition already present is not added twice. Removal deletes every occurrence
    // and runs after the additions, so an id given to both --add and --remove ends up removed.
    for (int kn : dazu)
        if (std::find(e.konkurrenzen.begin(), e.konkurrenzen.end(), kn) == e.konkurrenzen.end())
            e.konkurrenzen.push_back(kn);
    for (int kn : weg)
        e.konkurrenzen.erase(std::remove(e.konkurrenzen.begin(), e.konkurrenzen.end(), kn),
                             e.konkurrenzen.end());
    // aendern does the checking and writing; its result alone decides the exit code.
    return am.aendern(am_id, e) ? 0 : 1;
}

// unregister DB AM_ID... [--entries]
int cmdUnregister(const QStringList& args, QTextStream&) {
    // --entries is passed to both the check and the deletion.
    const Argumente a = zerlegen(args, {}, {"--entries"});
    if (a.positional.size() < 2)
        throw ArgumentError();
    std::vector<int> ids;
    for (const QString& x : a.positional.mid(1))
        ids.push_back(nummer(x, QStringLiteral("Anmeldung")));
    const bool mit = a.hat(QStringLiteral("--entries"));
    Db db;
    openCurrent(db, a.positional[0]);
    AntwortPrompt prompt(false);
    Anmeldungen am(db, prompt);
    // Every id is checked before the first deletion.
    for (int id : ids)
        if (!am.pruefeLoeschen(id, mit))
            return 1;
    WriteScope scope(db, prompt);
    for (int id : ids)
        if (!am.schreibeLoeschen(scope, id, mit))
            return 1;
    scope.commit();
    return 0;
}

// presence DB AM_ID...
int cmdPresence(const QStringList& args, QTextStream& out) {
    // Arguments are taken as they are, without option parsing: DB and at least one registration
    // id.
    if (args.size() < 2)
        throw ArgumentError();
    std::vector<int> ids;
    for (const QString& x : args.mid(1))
        ids.push_back(nummer(x, QStringLiteral("Anmeldung")));
    Db db;
    openCurrent(db, args[0]);
    AntwortPrompt prompt(false);
    const auto werte = Anmeldungen(db, prompt).anwesendUmschalten(ids);
    if (!werte)
        return 1;
    // Prints each id with the presence value returned at its position, in the order given.
    for (size_t i = 0; i < ids.size(); ++i)
        ausgabe(out, {QString::number(ids[i]), QString::number((*werte)[i])});
    return 0;
}

// presence-reset DB T_ID
int cmdPresenceReset(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int t_id = turnierNummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    AntwortPrompt prompt(false);
    const auto n = Anmeldungen(db, prompt).anwesendZuruecksetzen(t_id);
    if (!n)
        return 1;
    // Prints the count returned by anwesendZuruecksetzen.
    out << *n << '\n';
    return 0;
}

} // namespace ralivo::cli
