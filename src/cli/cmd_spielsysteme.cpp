/*
 * Provides the commands that list and show match systems, their rounds, matches and bye tables,
 * and that create, change, copy and delete them. Each command opens the database named by the
 * first argument and hands the work to Spielsysteme or SystemSpiele; fertig turns their success
 * into exit code 0 or 1, and new ids are printed on stdout. Options are parsed by Optionen, which
 * holds back value errors: zahl and auswahl record only the first bad value, the command then
 * checks that the object exists and is not used in a draw, and only then does werteGeprueft throw.
 * So a missing or used object is reported before a bad value. Output rows are tab-separated, with
 * line breaks and tabs inside texts turned into spaces by einzeilig.
 */
#include "centraldata/Spielsysteme.h"
#include "centraldata/SystemSpiele.h"
#include "cli/CliPrompt.h"
#include "cli/Commands.h"
#include "core/Meldungen.h"
#include "db/Db.h"

#include <map>
#include <set>

namespace ralivo::cli {

namespace {

// Texts as stored, each on one line of the output.
QString einzeilig(QString text) {
    // CRLF is replaced first, so a Windows line break becomes one space rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(u'\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// Joins the fields with tabs, which is why einzeilig must remove tabs from texts first.
void zeile(QTextStream& out, const QStringList& felder) {
    out << felder.join(QLatin1Char('\t')) << '\n';
}

// Refuses zero and negative numbers as well as non-numbers, so "0" is not a valid id.
int nummer(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + text);
    return v;
}

// Options after the positional arguments, each at most once.
class Optionen {
  public:
    // positional is the number of leading plain arguments. Everything after them must come as
    // name-value pairs.
    Optionen(const QStringList& args, int positional, const std::set<QString>& erlaubt) {
        if (args.size() < positional)
            throw ArgumentError();
        // A plain argument that starts with "--" means an option appeared before all positionals
        // were given.
        for (qsizetype i = 0; i < positional; ++i)
            if (args[i].startsWith(QStringLiteral("--")))
                throw ArgumentError();
        // Steps two at a time, over each name followed by its value.
        for (qsizetype i = positional; i < args.size(); i += 2) {
            const QString& name = args[i];
            // An option outside erlaubt, or one given twice, is refused at once rather than being
            // deferred.
            if (!erlaubt.count(name) || m_werte.count(name))
                throw ArgumentError(QStringLiteral("Unbekannte oder doppelte Angabe: ") + name);
            // A trailing option name without a value is refused.
            if (i + 1 >= args.size())
                throw ArgumentError(QStringLiteral("Zu %1 fehlt der Wert.").arg(name));
            m_werte[name] = args[i + 1];
        }
    }
    bool hat(const QString& name) const { return m_werte.count(name) > 0; }
    QString text(const QString& name) const {
        const auto it = m_werte.find(name);
        return it == m_werte.end() ? QString() : it->second;
    }
    // A whole number; otherwise the refusal of the value, kept for after the state checks.
    std::optional<int> zahl(const QString& name, const QString& label, const QString& bereich = QString()) {
        if (!hat(name))
            return std::nullopt;
        bool ok = false;
        // The value is trimmed before conversion, so " 5 " gives 5.
        const int v = text(name).trimmed().toInt(&ok);
        // On failure this returns 0 rather than nullopt, so callers still see the option as given.
        // Only the first failure is recorded, with bereich appended to its message.
        if (ok)
            return v;
        if (m_fehler.isEmpty())
            m_fehler = Meldung::ungueltig(label, text(name)) + bereich;
        return 0;
    }
    // One item of a list, as its index.
    int auswahl(const QString& name, const QString& label, const QStringList& items, int vorgabe) {
        if (!hat(name))
            return vorgabe;
        // Matches the untrimmed text exactly against items. For example, --rand rechts gives 1;
        // any other text keeps vorgabe and records a refusal.
        const qsizetype i = items.indexOf(text(name));
        if (i >= 0)
            return static_cast<int>(i);
        if (m_fehler.isEmpty())
            m_fehler = Meldung::ungueltig(label, text(name));
        return vorgabe;
    }
    // Throws the first refused value, once the state of the object has been checked.
    void werteGeprueft() const {
        if (!m_fehler.isEmpty())
            throw Refusal(m_fehler);
    }

  private:
    // One value per option name, since repeats are refused in the constructor.
    std::map<QString, QString> m_werte;
    // Empty until the first bad value; werteGeprueft throws it later.
    QString m_fehler;
};

const QString kTyp = QStringLiteral("--typ"), kBez = QStringLiteral("--bez"), kGr = QStringLiteral("--gr"),
              kFrl = QStringLiteral("--frl"), kNr = QStringLiteral("--nr");
const QString kA = QStringLiteral("--a"), kB = QStringLiteral("--b"), kPlatz = QStringLiteral("--platz"),
              kSeite = QStringLiteral("--seite"), kZeile = QStringLiteral("--zeile"),
              kLaenge = QStringLiteral("--laenge"), kBisSeite = QStringLiteral("--bis-seite"),
              kSpalte = QStringLiteral("--spalte"), kRand = QStringLiteral("--rand"),
              kSieger = QStringLiteral("--sieger"), kFormat = QStringLiteral("--format");
// Every match option. spielWerte also uses this set to find the ones allowed only for knockout
// systems.
const std::set<QString> kSpielOptionen = {kA,        kB,      kPlatz, kSeite,  kZeile, kLaenge,
                                          kBisSeite, kSpalte, kRand,  kSieger, kFormat};
const QString kRundeNrBereich = QStringLiteral(" (erlaubt 1 bis 99)");

// "P" + position, "W" + match (its winner) or "L" + match (its loser).
SpielQuelle quelle(const QString& text) {
    const QString t = text.trimmed();
    // The first letter selects the kind: P gives 0, W gives 1, L gives 2, and anything else gives
    // -1.
    const int gv = t.startsWith(u'P') ? 0 : t.startsWith(u'W') ? 1 : t.startsWith(u'L') ? 2 : -1;
    bool ok = false;
    const int wert = t.mid(1).toInt(&ok);
    // For example, "W3" gives {1, 3, "W3"} and "P2" gives {0, 2, empty text}. "X5" and "W" both
    // give {-1, nullopt, original text}, which is left for the caller to reject.
    if (gv < 0 || !ok)
        return {-1, std::nullopt, text};
    return {gv, wert, gv == 0 ? QString() : text};
}

// The given values of a match over e. Round robin takes only the two sides.
void spielWerte(Optionen& o, SpielEingabe& e, bool ko) {
    if (o.hat(kA))
        e.oben = quelle(o.text(kA));
    if (o.hat(kB))
        e.unten = quelle(o.text(kB));
    // For systems that are not knockout, any option besides --a and --b is refused at once with an
    // ArgumentError, not deferred.
    if (!ko) {
        for (const QString& name : kSpielOptionen)
            if (name != kA && name != kB && o.hat(name))
                throw ArgumentError(QStringLiteral("Nur für KO-Systeme: ") + name);
        return;
    }
    // Pairs each numeric option with the field it writes through a member pointer. A bad value
    // stores 0 in the field and defers the refusal.
    const std::pair<QString, std::optional<int> SpielEingabe::*> zahlen[] = {
        {kSeite, &SpielEingabe::seite},       {kZeile, &SpielEingabe::zeile},
        {kSpalte, &SpielEingabe::spalte},     {kLaenge, &SpielEingabe::laenge},
        {kBisSeite, &SpielEingabe::bisSeite}, {kPlatz, &SpielEingabe::platz}};
    const std::map<QString, QString> labels = {
        {kSeite, QStringLiteral("Seite")},        {kZeile, QStringLiteral("Zeile")},
        {kSpalte, QStringLiteral("Spalte")},      {kLaenge, QStringLiteral("Länge")},
        {kBisSeite, QStringLiteral("Bis Seite")}, {kPlatz, QStringLiteral("Verlierer Platz (Standard=0)")}};
    for (const auto& [name, feld] : zahlen)
        if (o.hat(name))
            e.*feld = o.zahl(name, labels.at(name));
    // Each auswahl call passes the field's current value as the default, so when a match is
    // changed, options that are not given keep the stored value.
    e.rand =
        o.auswahl(kRand, QStringLiteral("Rand"), {QStringLiteral("links"), QStringLiteral("rechts")}, e.rand);
    e.sieger =
        o.auswahl(kSieger, QStringLiteral("Sieger"), {QStringLiteral("0"), QStringLiteral("1")}, e.sieger);
    e.hq =
        o.auswahl(kFormat, QStringLiteral("Format"), {QStringLiteral("hoch"), QStringLiteral("quer")}, e.hq);
}

int fertig(bool ok) {
    return ok ? 0 : 1;
}

} // namespace

// Prints one row per match system: id, type, type text, size, bye table, number of rounds, number
// of matches, and name.
int cmdSystems(const QStringList& args, QTextStream& out) {
    if (args.size() != 1)
        throw ArgumentError();
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    for (const SystemZeile& s : Spielsysteme(db, prompt).liste())
        zeile(out, {QString::number(s.sy_id), QString::number(s.sy_typ), Spielsysteme::typText(s.sy_typ),
                    QString::number(s.sy_gr), QString::number(s.frl_id), QString::number(s.runden),
                    QString::number(s.spiele), einzeilig(s.sy_bez)});
    return 0;
}

int cmdSystem(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sy_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    const auto ablauf = SystemSpiele(db, prompt).ablauf(sy_id);
    // An empty result from ablauf gives exit code 1 without further output.
    if (!ablauf)
        return 1;
    for (const AblaufZeile& z : *ablauf) {
        const SpielZeile& s = z.spiel;
        QStringList f = {QString::number(z.rd_nr),
                         QString::number(s.sp_id),
                         QString::number(s.sp_idgv1),
                         QString::number(s.gv1),
                         QString::number(s.sp_idgv2),
                         QString::number(s.gv2),
                         QString::number(s.platz),
                         z.gewinnerNach,
                         z.verliererNach};
        // Prints the eight layout numbers when a layout exists, and eight "-" otherwise, so every
        // row has the same number of columns.
        if (const auto& l = s.layout)
            for (int v : {l->page, l->row, l->len, l->page2, l->column, l->rand, l->sieger, l->hq})
                f << QString::number(v);
        else
            for (int i = 0; i < 8; ++i)
                f << QStringLiteral("-");
        f << einzeilig(z.rd_bez);
        zeile(out, f);
    }
    return 0;
}

int cmdRounds(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sy_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    // Checks that the system exists before listing its rounds, so an unknown id is refused rather
    // than printing nothing.
    if (!systeme.lesen(sy_id))
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
    for (const RundeZeile& r : systeme.runden(sy_id))
        zeile(out, {QString::number(r.rd_id), QString::number(r.rd_nr), QString::number(r.spiele),
                    einzeilig(r.rd_bez)});
    return 0;
}

int cmdByes(const QStringList& args, QTextStream& out) {
    if (args.size() != 1 && args.size() != 2)
        throw ArgumentError();
    // One argument lists all bye-table types. A second argument lists the entries of that one
    // table.
    const std::optional<int> frl_id = args.size() == 2 ? std::optional<int>(nummer(args[1])) : std::nullopt;
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    if (!frl_id) {
        for (const FreiloseTypZeile& t : systeme.freiloseTypen())
            zeile(out, {QString::number(t.frl_id), QString::number(t.zeilen), einzeilig(t.frl_bez)});
        return 0;
    }
    const auto rows = systeme.freilose(*frl_id);
    if (!rows)
        return 1;
    for (const FreilosZeile& f : *rows)
        zeile(out, {QString::number(f.fr_sort), QString::number(f.fr_nr)});
    return 0;
}

int cmdSystemNew(const QStringList& args, QTextStream& out) {
    Optionen o(args, 1, {kTyp, kBez, kGr, kFrl});
    const QString typText = o.text(kTyp);
    // The type must be exactly "1" or "2"; a missing --typ gets its own message.
    if (typText != QStringLiteral("1") && typText != QStringLiteral("2"))
        throw ArgumentError(o.hat(kTyp) ? QStringLiteral("Ungültiger Typ: ") + typText
                                        : QStringLiteral("--typ ist anzugeben."));
    const int typ = typText.toInt();
    SystemEingabe e;
    e.sy_bez = o.text(kBez);
    // Size and bye table are parsed before the database is opened. Their refusals are held back
    // until werteGeprueft below.
    e.sy_gr = o.zahl(kGr, QStringLiteral("Feldgrösse"));
    const std::optional<int> frl = o.zahl(kFrl, QStringLiteral("KO-System Freilose"));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    o.werteGeprueft();
    // The editor presets the standard bye table of the size.
    e.frl_id = frl ? *frl : typ == 2 && e.sy_gr ? systeme.standardFreilose(*e.sy_gr) : 0;
    const std::optional<int> sy_id = systeme.neu(typ, e);
    if (sy_id)
        out << *sy_id << '\n';
    return fertig(sy_id.has_value());
}

int cmdSystemChange(const QStringList& args, QTextStream&) {
    Optionen o(args, 2, {kBez, kGr, kFrl});
    const int sy_id = nummer(args[1]);
    const std::optional<int> gr = o.zahl(kGr, QStringLiteral("Feldgrösse"));
    const std::optional<int> frl = o.zahl(kFrl, QStringLiteral("KO-System Freilose"));
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    // The stored row supplies every field that is not given on the command line.
    const std::optional<SystemZeile> alt = systeme.lesen(sy_id);
    if (!alt)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
    // A system used in a draw is refused before any deferred value error.
    if (systeme.verwendet(sy_id))
        throw Refusal(Spielsysteme::kInAuslosung);
    o.werteGeprueft();
    SystemEingabe e{o.hat(kBez) ? o.text(kBez) : alt->sy_bez, gr ? gr : alt->sy_gr, frl ? *frl : alt->frl_id};
    // A knockout system with the standard bye table of its size keeps the standard one.
    if (!frl && gr && *gr != alt->sy_gr && alt->sy_typ == 2 && alt->frl_id != 0 &&
        alt->frl_id == systeme.standardFreilose(alt->sy_gr))
        e.frl_id = systeme.standardFreilose(*gr);
    return fertig(systeme.aendern(sy_id, e));
}

int cmdSystemDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sy_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    // Deleting, and copying further down, use CliZustimmung instead of CliPrompt.
    CliZustimmung prompt;
    return fertig(Spielsysteme(db, prompt).loeschen(sy_id));
}

int cmdSystemCopy(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sy_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliZustimmung prompt;
    const std::optional<int> neu = Spielsysteme(db, prompt).kopieren(sy_id);
    if (neu)
        out << *neu << '\n';
    return fertig(neu.has_value());
}

int cmdRoundNew(const QStringList& args, QTextStream& out) {
    Optionen o(args, 2, {kNr, kBez});
    const int sy_id = nummer(args[1]);
    // The round number's refusal carries the allowed range text, and it is only thrown after the
    // system is found.
    const RundeEingabe e{o.zahl(kNr, QStringLiteral("Runde Nr."), kRundeNrBereich), o.text(kBez)};
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    if (!systeme.lesen(sy_id))
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Spielsystem"), sy_id));
    o.werteGeprueft();
    const std::optional<int> rd_id = systeme.rundeNeu(sy_id, e);
    if (rd_id)
        out << *rd_id << '\n';
    return fertig(rd_id.has_value());
}

int cmdRoundChange(const QStringList& args, QTextStream&) {
    Optionen o(args, 2, {kNr, kBez});
    const int rd_id = nummer(args[1]);
    const std::optional<int> nr = o.zahl(kNr, QStringLiteral("Runde Nr."), kRundeNrBereich);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    const std::optional<RundeZeile> alt = systeme.runde(rd_id);
    if (!alt)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Runde"), rd_id));
    // The round is refused when the system it belongs to is already used in a draw.
    if (systeme.verwendet(alt->sy_id))
        throw Refusal(Spielsysteme::kInAuslosung);
    o.werteGeprueft();
    return fertig(
        systeme.rundeAendern(rd_id, {nr ? nr : alt->rd_nr, o.hat(kBez) ? o.text(kBez) : alt->rd_bez}));
}

int cmdRoundDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int rd_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliZustimmung prompt;
    return fertig(Spielsysteme(db, prompt).rundeLoeschen(rd_id));
}

int cmdMatchNew(const QStringList& args, QTextStream& out) {
    Optionen o(args, 2, kSpielOptionen);
    const int rd_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    const std::optional<RundeZeile> runde = systeme.runde(rd_id);
    if (!runde)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Runde"), rd_id));
    const std::optional<SystemZeile> system = systeme.lesen(runde->sy_id);
    // The match is treated as knockout only when the round's system is found and has type 2.
    const bool ko = system && system->sy_typ == 2;
    SpielEingabe e;
    // The place is preset to 0 before the options are applied, so --platz can still override it.
    if (ko)
        e.platz = 0;
    spielWerte(o, e, ko);
    if (systeme.verwendet(runde->sy_id))
        throw Refusal(Spielsysteme::kInAuslosung);
    o.werteGeprueft();
    const std::optional<int> sp_id = SystemSpiele(db, prompt).neu(rd_id, e);
    if (sp_id)
        out << *sp_id << '\n';
    return fertig(sp_id.has_value());
}

int cmdMatchChange(const QStringList& args, QTextStream&) {
    Optionen o(args, 2, kSpielOptionen);
    const int sp_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Spielsysteme systeme(db, prompt);
    SystemSpiele spiele(db, prompt);
    const std::optional<SpielZeile> alt = spiele.lesen(sp_id);
    if (!alt)
        throw Refusal(Meldung::nichtVorhanden(QStringLiteral("Spiel"), sp_id));
    const std::optional<RundeZeile> runde = systeme.runde(alt->rd_id);
    // If the round is missing, sy_id 0 is looked up, which leaves ko false unless a system with id
    // 0 exists.
    const int sy_id = runde ? runde->sy_id : 0;
    const std::optional<SystemZeile> system = systeme.lesen(sy_id);
    // Starts from the stored match's values, so options change only the fields they name.
    SpielEingabe e = SystemSpiele::eingabe(*alt);
    spielWerte(o, e, system && system->sy_typ == 2);
    if (systeme.verwendet(sy_id))
        throw Refusal(Spielsysteme::kInAuslosung);
    o.werteGeprueft();
    return fertig(spiele.aendern(sp_id, e));
}

int cmdMatchDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int sp_id = nummer(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliZustimmung prompt;
    return fertig(SystemSpiele(db, prompt).loeschen(sp_id));
}

} // namespace ralivo::cli
