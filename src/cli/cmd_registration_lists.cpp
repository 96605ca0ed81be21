/*
 * Implements the command-line commands that read registrations and lists of a tournament and that
 * create, fill and delete doubles pairs. Each command checks its arguments first, throwing
 * ArgumentError, and only then opens the database given as the first positional argument. Before
 * any rows are listed, the tournament or competition is checked to exist and to be of the right
 * kind, and a failed check throws Refusal. Results are written through ausgabe, one record per
 * row, and numbers, colours and flags are turned into text by the helpers in the anonymous
 * namespace. Commands that change pairs return 1 when the Doppel call reports failure.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Numbers.h"
#include "db/Db.h"
#include "tournament/Anmeldungen.h"
#include "tournament/Doppel.h"
#include "tournament/KonkurrenzCheck.h"
#include "tournament/TeilnehmerListen.h"
#include "tournament/Turniere.h"

namespace ralivo::cli {

namespace {

// Writes an integer as decimal text so every numeric field in ausgabe is a QString.
QString zahl(int n) {
    return QString::number(n);
}

// Maps a row colour to its fixed output word; Normal and any value not listed both give "normal".
QString farbe(ZeilenFarbe f) {
    switch (f) {
    case ZeilenFarbe::Gruen:
        return QStringLiteral("gruen");
    case ZeilenFarbe::Rot:
        return QStringLiteral("rot");
    case ZeilenFarbe::Fett:
        return QStringLiteral("fett");
    case ZeilenFarbe::Normal:
        break;
    }
    return QStringLiteral("normal");
}

// Maps a late-registration colour to its output word; Weiss and any value not listed both give
// "weiss".
QString ngFarbe(NgFarbe f) {
    switch (f) {
    case NgFarbe::Gelb:
        return QStringLiteral("gelb");
    case NgFarbe::Gruen:
        return QStringLiteral("gruen");
    case NgFarbe::Weiss:
        break;
    }
    return QStringLiteral("weiss");
}

// Throws Refusal with the tournament number when Turniere reports it absent; it checks without
// reading anything else.
void turnierPruefen(Db& db, int t_id) {
    CliPrompt prompt;
    if (!Turniere(db, prompt).vorhanden(t_id))
        throw Refusal(QStringLiteral("Turnier nicht vorhanden: ") + zahl(t_id));
}

// The competition, refused unless it has the wanted kind (1 singles, 2 doubles) and, with t_id > 0,
// belongs to that tournament.
KonkurrenzKopf konkurrenzPruefen(Anmeldungen& am, int kn_id, int typ, int t_id = 0) {
    // The tournament check comes first, so a competition that belongs to another tournament is
    // refused on that ground even when its kind is also wrong.
    const auto k = am.konkurrenz(kn_id);
    if (k && t_id > 0 && k->t_id != t_id)
        throw Refusal(QStringLiteral("Konkurrenz ") + zahl(kn_id) +
                      QStringLiteral(" gehört nicht zum Turnier ") + zahl(t_id));
    // Only typ 2 counts as doubles, so a caller passing 1 accepts every competition whose typ is
    // anything but 2, and a missing competition gives the kind message.
    if (!k || (typ == 2) != (k->typ == 2))
        throw Refusal((typ == 2 ? QStringLiteral("Keine Doppel/Mixedkonkurrenz: ")
                                : QStringLiteral("Keine Einzelkonkurrenz: ")) +
                      zahl(kn_id));
    return *k;
}

// Picks the --sort value, or the first allowed entry when the option is absent, and throws
// ArgumentError when the value is not in the list; e.g. {"name","club"} with no --sort gives
// "name".
QString sortWahl(const Argumente& a, const QStringList& erlaubt) {
    const QString s = a.hat(QStringLiteral("--sort")) ? a.wert(QStringLiteral("--sort")) : erlaubt.first();
    if (!erlaubt.contains(s))
        throw ArgumentError(QStringLiteral("--sort erwartet ") + erlaubt.join(QLatin1Char('|')) +
                            QStringLiteral(": ") + s);
    return s;
}

// Only values already accepted by sortWahl reach this; "startnummer", "spieler" and "qttr" map
// directly, and every other value, including "verein", falls back to VereinGebiet.
TeilnehmerListen::Sortierung sortierung(const QString& s) {
    using S = TeilnehmerListen::Sortierung;
    if (s == QStringLiteral("startnummer"))
        return S::Startnummer;
    if (s == QStringLiteral("spieler"))
        return S::Spieler;
    if (s == QStringLiteral("qttr"))
        return S::Qttr;
    return S::VereinGebiet;
}

} // namespace

// entries DB T_ID [K_ID] [--sort name|club]
int cmdEntries(const QStringList& args, QTextStream& out) {
    // --sort is the only option here that takes a value; the database, tournament and optional
    // competition are positional.
    const Argumente a = zerlegen(args, {"--sort"});
    if (a.positional.size() < 2 || a.positional.size() > 3)
        throw ArgumentError();
    const int t_id = turnierNummer(a.positional[1]);
    // A competition number of 0 stands for no filter, so the whole tournament is listed.
    const int kn_id = a.positional.size() == 3 ? nummer(a.positional[2], QStringLiteral("Konkurrenz")) : 0;
    // Turns the sort word into the code SQLAnmeldungListe takes: "club" gives 2 and "name", the
    // default, gives 1.
    const int sort =
        sortWahl(a, {QStringLiteral("name"), QStringLiteral("club")}) == QStringLiteral("club") ? 2 : 1;
    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    Anmeldungen am(db, prompt);
    turnierPruefen(db, t_id);
    // A competition filter must be a singles competition of this tournament.
    if (kn_id > 0)
        konkurrenzPruefen(am, kn_id, 1, t_id);
    // Each row carries both the raw status numbers and the colours derived from them, so a reader
    // can use either; the late-entry column is "J" only when nachmeld is above 0.
    for (const AnmeldungZeile& z : am.SQLAnmeldungListe(t_id, sort, kn_id))
        ausgabe(out, {zahl(z.am_id), zahl(z.sl_id), z.stnr, z.name, z.vorname, z.geschlecht, z.verein,
                      z.nachmeld > 0 ? QStringLiteral("J") : QString(), zahl(z.anwesend), zahl(z.nachmeld),
                      z.amqttr, zahl(z.minklstat), zahl(z.maxaktiv), zahl(z.klanz),
                      farbe(Anmeldungen::zeilenFarbe(z.minklstat, z.maxaktiv, z.anwesend)),
                      Anmeldungen::gelberHintergrund(z.klanz) ? QStringLiteral("1") : QStringLiteral("0"),
                      ngFarbe(Anmeldungen::ngFarbe(z.nachmeld)), z.zd_gebiet});
    return 0;
}

// registration DB AM_ID
int cmdRegistration(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int am_id = nummer(args[1], QStringLiteral("Anmeldung"));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Anmeldungen am(db, prompt);
    const auto d = am.detail(am_id);
    if (!d)
        throw Refusal(QStringLiteral("Anmeldung nicht vorhanden: ") + zahl(am_id));
    ausgabe(out, {QStringLiteral("anmeldung"), zahl(d->am_id), zahl(d->t_id), zahl(d->sl_id), d->name,
                  d->vorname, d->gebdatum, d->geschlecht, zahl(d->v_id), d->verein, d->stnr, d->qttr,
                  zahl(d->anwesend), zahl(d->nachmeld), d->zd_gebiet});
    for (const MeldungZeile& m : am.meldungen(am_id)) {
        // The sex is passed as ges_id + 1, the same 1-or-2 form that competition-check takes, and
        // the check text is computed for each competition the player is registered in.
        const auto check = Konkurrenz_Check(db, prompt, m.kn_id, d->ges_id + 1, d->qttr, d->gebdatum);
        // A missing check result gives an empty last field, so every competition row has the same
        // number of fields.
        ausgabe(out, {QStringLiteral("konkurrenz"), zahl(m.kn_id), m.kn_bez, zahl(m.typ), zahl(m.amk_id),
                      zahl(m.am_id2), m.partner, m.partnerVerein, zahl(m.amd_id), m.vorgabeKlasse,
                      zahl(m.fstat), zahl(m.rech_id), m.ausgelost ? QStringLiteral("1") : QStringLiteral("0"),
                      check.value_or(QString())});
    }
    // Criteria rows follow the competition rows, tagged "kriterium" so a reader can tell the three
    // row kinds apart.
    for (const KriteriumFeld& k : am.kriterien(am_id))
        ausgabe(out, {QStringLiteral("kriterium"), zahl(k.stufe), k.kr_bez, k.wert});
    return 0;
}

// competition-check DB K_ID SEX RATING BIRTHDATE
int cmdCompetitionCheck(const QStringList& args, QTextStream& out) {
    if (args.size() != 5)
        throw ArgumentError();
    const int kn_id = nummer(args[1], QStringLiteral("Konkurrenz"));
    // The sex must be exactly "1" or "2"; it is checked before the database is opened, while the
    // rating is checked only after.
    if (args[2] != QStringLiteral("1") && args[2] != QStringLiteral("2"))
        throw ArgumentError(QStringLiteral("Geschlecht 1 oder 2 erwartet: ") + args[2]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    // A non-numeric rating is refused before the check runs; the birth date is passed on
    // unchecked.
    if (!Utils::istZahlText(args[3]))
        throw Refusal(QStringLiteral("In Q-TTR sind nur Zahlen erlaubt!"));
    const auto text = Konkurrenz_Check(db, prompt, kn_id, args[2].toInt(), args[3], args[4]);
    // Konkurrenz_Check gives no text when the competition does not exist, so that case becomes a
    // Refusal.
    if (!text)
        throw Refusal(QStringLiteral("Konkurrenz nicht vorhanden: ") + zahl(kn_id));
    out << *text << '\n';
    return 0;
}

// entry-check DB
int cmdEntryCheck(const QStringList& args, QTextStream& out) {
    if (args.size() != 1)
        throw ArgumentError();
    Db db;
    openCurrent(db, args[0]);
    // Each check row goes to out, while its messages are printed through CliPrompt::print instead
    // of being part of the row output.
    for (const CheckZeile& c : TeilnehmerListen::konkurrenzCheck(db)) {
        ausgabe(out, {zahl(c.t_id), zahl(c.am_id), zahl(c.kn_id), c.text});
        for (const QString& m : c.meldungen)
            CliPrompt::print(m);
    }
    return 0;
}

// list DB teilnehmer|starter|vereine|vereine-konkurrenz|doppel-starter ID [--sort …]
int cmdList(const QStringList& args, QTextStream& out) {
    const Argumente a = zerlegen(args, {"--sort"});
    if (a.positional.size() != 3)
        throw ArgumentError();
    const QString art = a.positional[1];
    // The id names a competition for the two starter lists and a tournament for every other list,
    // which only changes the wording of the number error.
    const int id =
        nummer(a.positional[2], art == QStringLiteral("starter") || art == QStringLiteral("doppel-starter")
                                    ? QStringLiteral("Konkurrenz")
                                    : QStringLiteral("Turnier"));
    QString sort;
    // Each list allows its own sort words, the first being the default; the two club lists take no
    // --sort, and an unknown list name is refused before the database is opened.
    if (art == QStringLiteral("teilnehmer"))
        sort = sortWahl(a, {"startnummer", "verein", "spieler", "qttr"});
    else if (art == QStringLiteral("starter"))
        sort = sortWahl(a, {"verein", "spieler", "qttr"});
    else if (art == QStringLiteral("doppel-starter"))
        sort = sortWahl(a, {"verein", "qttr"});
    else if (art != QStringLiteral("vereine") && art != QStringLiteral("vereine-konkurrenz"))
        throw ArgumentError(QStringLiteral("Unbekannte Liste: ") + art);
    else if (a.hat(QStringLiteral("--sort")))
        throw ArgumentError(QStringLiteral("Diese Liste hat keine Sortierung: ") + art);

    Db db;
    openCurrent(db, a.positional[0]);
    CliPrompt prompt;
    Anmeldungen am(db, prompt);
    if (art == QStringLiteral("teilnehmer")) {
        turnierPruefen(db, id);
        for (const auto& z : TeilnehmerListen::teilnehmerliste(db, id, sortierung(sort)))
            ausgabe(out, {zahl(z.am_id), z.stnr, z.name, z.vorname, z.qttr, z.verein, z.gebiet});
    } else if (art == QStringLiteral("starter")) {
        konkurrenzPruefen(am, id, 1);
        for (const auto& z : TeilnehmerListen::starterliste(db, id, sortierung(sort)))
            ausgabe(out, {zahl(z.am_id), z.stnr, z.name, z.vorname, z.gebdatum, z.geschlecht, z.verein,
                          z.gebiet, z.qttr, zahl(z.anwesend)});
    } else if (art == QStringLiteral("vereine")) {
        turnierPruefen(db, id);
        for (const auto& z : TeilnehmerListen::QGesamtvereine(db, id))
            ausgabe(out, {zahl(z.v_id), z.verein, z.email, z.abkz, zahl(z.anzahl)});
    } else if (art == QStringLiteral("vereine-konkurrenz")) {
        turnierPruefen(db, id);
        for (const auto& z : TeilnehmerListen::QVereineKonkurrenz(db, id))
            ausgabe(out, {zahl(z.kn_id), z.kn_bez, zahl(z.v_id), z.verein, zahl(z.anzahl)});
    } else {
        konkurrenzPruefen(am, id, 2);
        // The doubles starter list takes a numeric order: "qttr" gives 2 and "verein", the
        // default, gives 1.
        for (const DoppelPaar& p :
             Doppel(db, prompt).starterliste(id, sort == QStringLiteral("qttr") ? 2 : 1)) {
            bool ok = false;
            // The pair rating is printed only when it parses as an integer after trimming, e.g. "
            // 3120 " gives "3120"; any other text gives an empty field.
            const qlonglong d = p.dqttr.trimmed().toLongLong(&ok);
            ausgabe(out, {zahl(p.amd_id), ok ? QString::number(d) : QString(), p.stnr1, p.name1, p.vorname1,
                          p.verein1, p.gebiet1, zahl(p.anwesend1), p.stnr2, p.name2, p.vorname2, p.verein2,
                          p.gebiet2, zahl(p.anwesend2)});
        }
    }
    return 0;
}

// pairs DB K_ID
int cmdPairs(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int kn_id = nummer(args[1], QStringLiteral("Konkurrenz"));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Anmeldungen am(db, prompt);
    konkurrenzPruefen(am, kn_id, 2);
    for (const DoppelPaar& p : Doppel(db, prompt).QDoppelMixedListe(kn_id)) {
        // A pair without a second partner has am_id2 of 0 or less; its id is still printed, but
        // its name, club, attendance and colour fields stay empty.
        const bool zwei = p.am_id2 > 0;
        ausgabe(out, {zahl(p.amd_id), zahl(p.am_id1), p.name1, p.vorname1, p.verein1, zahl(p.anwesend1),
                      zahl(p.am_id2), zwei ? p.name2 : QString(), zwei ? p.vorname2 : QString(),
                      zwei ? p.verein2 : QString(), zwei ? zahl(p.anwesend2) : QString(), p.dqttr,
                      p.vorgabeKlasse, p.ausgelost ? QStringLiteral("1") : QStringLiteral("0"),
                      farbe(Doppel::partnerFarbe(p.klstat, p.anwesend1)),
                      zwei ? farbe(Doppel::partnerFarbe(p.klstat, p.anwesend2)) : QString()});
    }
    return 0;
}

// pair-candidates DB K_ID
int cmdPairCandidates(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    // The competition must exist and be a doubles or mixed one before its players are listed.
    const int kn_id = nummer(args[1], QStringLiteral("Konkurrenz"));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Anmeldungen am(db, prompt);
    konkurrenzPruefen(am, kn_id, 2);
    for (const DoppelSpieler& s : Doppel(db, prompt).QDoppelMixedSpieler(kn_id))
        ausgabe(out, {zahl(s.am_id), s.name, s.vorname, s.geschlecht, s.verein, zahl(s.dp), zahl(s.anwesend),
                      s.qttr});
    return 0;
}

// pair-new DB K_ID AM_ID [--yes]
int cmdPairNew(const QStringList& args, QTextStream& out) {
    // --yes takes no value and is handed to AntwortPrompt as the answer for any question Doppel
    // asks.
    const Argumente a = zerlegen(args, {}, {"--yes"});
    if (a.positional.size() != 3)
        throw ArgumentError();
    const int kn_id = nummer(a.positional[1], QStringLiteral("Konkurrenz"));
    const int am_id = nummer(a.positional[2], QStringLiteral("Anmeldung"));
    Db db;
    openCurrent(db, a.positional[0]);
    AntwortPrompt prompt(a.hat(QStringLiteral("--yes")));
    // No id back means the pair was not made; the command then ends with 1 and prints nothing.
    const auto amd = Doppel(db, prompt).neuesPaar(kn_id, am_id);
    if (!amd)
        return 1;
    out << *amd << '\n';
    return 0;
}

// pair-set DB AMD_ID 1|2 AM_ID [--yes]
int cmdPairSet(const QStringList& args, QTextStream&) {
    const Argumente a = zerlegen(args, {}, {"--yes"});
    if (a.positional.size() != 4)
        throw ArgumentError();
    const int amd = nummer(a.positional[1], QStringLiteral("Doppel/Mixed"));
    // The partner slot must be exactly "1" or "2" and is passed on as that integer.
    if (a.positional[2] != QStringLiteral("1") && a.positional[2] != QStringLiteral("2"))
        throw ArgumentError(QStringLiteral("Partner 1 oder 2 erwartet: ") + a.positional[2]);
    const int am_id = nummer(a.positional[3], QStringLiteral("Anmeldung"));
    Db db;
    openCurrent(db, a.positional[0]);
    AntwortPrompt prompt(a.hat(QStringLiteral("--yes")));
    return Doppel(db, prompt).partnerSetzen(amd, a.positional[2].toInt(), am_id) ? 0 : 1;
}

// pair-delete DB AMD_ID
int cmdPairDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int amd = nummer(args[1], QStringLiteral("Doppel/Mixed"));
    Db db;
    openCurrent(db, args[0]);
    // This command has no --yes option, and its prompt is always built with false.
    AntwortPrompt prompt(false);
    return Doppel(db, prompt).paarLoeschen(amd) ? 0 : 1;
}

} // namespace ralivo::cli
