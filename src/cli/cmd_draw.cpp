/*
 * Provides the command-line tools for managing a tournament's draws: listing, creating, changing,
 * deleting and activating them, reading and setting their options, and listing the playing systems
 * a draw can take. Each command parses DrawArgs, opens the database with openCurrent and hands the
 * work to Auslosungen, AuslosungOptionen or Systemfelder. Results are printed with zeile, and exit
 * code 1 means the domain call declined. draw-delete runs with a CliZustimmung prompt, and every
 * other command here uses CliPrompt.
 */
#include "cli/Commands.h"

#include "cli/DrawArgs.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "draw/AuslosungOptionen.h"
#include "draw/Auslosungen.h"
#include "draw/Systemfelder.h"
#include "tournament/Turniere.h"

namespace ralivo::cli {

namespace {

const QString kDraw = QStringLiteral("AL_ID");

// Throws Refusal when Auslosungen::lesen finds no draw with this id.
void nurVorhanden(Db& db, int al_id) {
    CliPrompt p;
    if (!Auslosungen(db, p).lesen(al_id))
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
}

// Joins the ids with commas: {3, 5} gives "3,5", and an empty vector gives an empty string.
QString liste(const std::vector<int>& ids) {
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return t.join(u',');
}

} // namespace

// draws DB T_ID
int cmdDraws(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {});
    a.erwarte(2, 2);
    const int t_id = turnierNummer(a.positional()[1]);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    // The tournament is checked first, so a wrong T_ID is refused instead of printing an empty
    // list.
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(Turniere::nichtVorhanden(t_id));
    for (const AuslosungZeile& z : Auslosungen(db, prompt).liste(t_id))
        zeile(out, z.al_id, z.kn_id, z.sy_typ, z.alanz, z.al_anw, z.al_freigabe, z.al_betrieb, z.altyp,
              z.nichtVerplant ? QString::number(*z.nichtVerplant) : QStringLiteral("-"),
              einzeilig(z.caption));
    return 0;
}

// draw-new DB KN_ID --typ 1|2|3 [--bez TEXT] [--anzahl N] [--anwesend]
int cmdDrawNew(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--typ"), QStringLiteral("--bez"), QStringLiteral("--anzahl")},
                     {QStringLiteral("--anwesend")});
    a.erwarte(2, 2);
    AuslosungDaten d;
    d.kn_id = DrawArgs::id(QStringLiteral("KN_ID"), a.positional()[1]);
    // An absent --typ gives 0, and an absent --bez gives an empty string. --anzahl stays optional
    // when it is passed on.
    d.sy_typ = a.zahl(QStringLiteral("--typ")).value_or(0);
    d.al_bez = a.text(QStringLiteral("--bez")).value_or(QString());
    d.alanz = a.zahl(QStringLiteral("--anzahl"));
    d.anwesend = a.flag(QStringLiteral("--anwesend"));
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    // neu returns the new AL_ID, which is printed on its own line. An empty result returns 1.
    const auto al_id = Auslosungen(db, prompt).neu(d);
    if (!al_id)
        return 1;
    out << *al_id << '\n';
    return 0;
}

// draw-change DB AL_ID [--anzahl N] [--bez TEXT]
int cmdDrawChange(const QStringList& args, QTextStream&) {
    const DrawArgs a(args, {QStringLiteral("--bez"), QStringLiteral("--anzahl")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    // Both optional values are passed on as given, so an option left out arrives as nullopt.
    return Auslosungen(db, prompt)
                   .aendern(al_id, a.zahl(QStringLiteral("--anzahl")), a.text(QStringLiteral("--bez")))
               ? 0
               : 1;
}

// draw-delete DB AL_ID
int cmdDrawDelete(const QStringList& args, QTextStream&) {
    const DrawArgs a(args, {});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    Db db;
    openCurrent(db, a.positional()[0]);
    // Deleting uses CliZustimmung in place of CliPrompt.
    CliZustimmung prompt;
    return Auslosungen(db, prompt).loeschen(al_id) ? 0 : 1;
}

// draw-active DB AL_ID 1|0
int cmdDrawActive(const QStringList& args, QTextStream&) {
    const DrawArgs a(args, {});
    a.erwarte(3, 3);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const QString wert = a.positional()[2];
    // Only the literal strings "1" and "0" are accepted.
    if (wert != QStringLiteral("1") && wert != QStringLiteral("0"))
        throw ArgumentError(QStringLiteral("Aktiv ist 1 oder 0: ") + wert);
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    return Auslosungen(db, prompt).aktivieren(al_id, wert == QStringLiteral("1")) ? 0 : 1;
}

// draw-options DB AL_ID [NAME=WERT …] [--tische ID,…] [--sr-konkurrenzen ID,…]
int cmdDrawOptions(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--tische"), QStringLiteral("--sr-konkurrenzen")});
    if (a.positional().size() < 2)
        throw ArgumentError();
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    OptionAenderung aenderung;
    const auto& namen = OptionWerte::namen();
    // Every positional from index 2 on must be NAME=WERT with NAME taken from OptionWerte::namen.
    // The position of that name in namen selects the slot in aenderung.werte.
    for (qsizetype i = 2; i < a.positional().size(); ++i) {
        const QString& zuweisung = a.positional()[i];
        // Without '=', indexOf gives -1 and left(-1) returns the whole string. The gleich < 0 test
        // below therefore still refuses "foo" even when "foo" matches a name.
        const qsizetype gleich = zuweisung.indexOf(u'=');
        const QString name = zuweisung.left(gleich);
        const auto it = std::find_if(namen.begin(), namen.end(),
                                     [&name](const char* n) { return name == QLatin1String(n); });
        if (gleich < 0 || it == namen.end())
            throw ArgumentError(QStringLiteral("Unbekannte Option: ") + zuweisung);
        auto& ziel = aenderung.werte[static_cast<size_t>(it - namen.begin())];
        // Setting the same name twice is refused instead of the last value winning.
        if (ziel)
            throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + name);
        ziel = DrawArgs::zahl(name, zuweisung.mid(gleich + 1));
    }
    aenderung.tische = a.liste(QStringLiteral("--tische"));
    aenderung.srKonkurrenzen = a.liste(QStringLiteral("--sr-konkurrenzen"));
    // Only when something was given are the options saved; otherwise the command just reads and
    // prints them.
    const bool aendern = a.positional().size() > 2 || aenderung.tische || aenderung.srKonkurrenzen;

    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    AuslosungOptionen optionen(db, prompt);
    // Existence is checked before saving, so an unknown AL_ID is refused with a clear message.
    nurVorhanden(db, al_id);
    if (aendern && !optionen.speichern(al_id, aenderung))
        return 1;
    // The options are read back after saving, so the output shows what is stored and not what was
    // typed.
    const OptionWerte w = *optionen.lesen(al_id);
    for (size_t i = 0; i < namen.size(); ++i)
        zeile(out, namen[i], w.wert(static_cast<int>(i)));
    zeile(out, "tische", liste(w.tische));
    zeile(out, "sr-konkurrenzen", liste(w.srKonkurrenzen));
    return 0;
}

// draw-systems DB AL_ID [--gr N]
int cmdDrawSystems(const QStringList& args, QTextStream& out) {
    const DrawArgs a(args, {QStringLiteral("--gr")});
    a.erwarte(2, 2);
    const int al_id = DrawArgs::id(kDraw, a.positional()[1]);
    const auto gr = a.zahl(QStringLiteral("--gr"));
    Db db;
    openCurrent(db, a.positional()[0]);
    CliPrompt prompt;
    const auto z = Auslosungen(db, prompt).lesen(al_id);
    if (!z)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Auslosung"), al_id));
    std::vector<SystemAngebot> angebot;
    Systemfelder felder(db, prompt);
    // A draw with sy_typ 1 needs --gr, which is passed to gruppenSysteme. sy_typ 2 asks koSysteme
    // for this draw, and any other type prints nothing.
    if (z->sy_typ == 1) {
        if (!gr)
            throw ArgumentError(QStringLiteral("Für Ranglisten-Auslosungen ist --gr anzugeben."));
        angebot = felder.gruppenSysteme(*gr);
    } else if (z->sy_typ == 2) {
        angebot = felder.koSysteme(al_id);
    }
    for (const SystemAngebot& s : angebot)
        zeile(out, s.sy_id, s.sy_gr, einzeilig(s.sy_bez));
    return 0;
}

} // namespace ralivo::cli
