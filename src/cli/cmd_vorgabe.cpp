/*
 * Command-line handlers for handicap tournaments: listing, creating, changing and deleting them,
 * managing their levels, setting and showing the value grid, computing the value between two
 * levels, applying values to a draw and finding the level of a double. Most handlers check the
 * argument count and parse keys before the database is opened, so a bad argument fails without
 * touching it. They then open the current database and wrap it in Vorgabeturniere or Vorgabewerte
 * with a prompt. The helpers turnier and klasse confirm the target exists or throw Refusal. A
 * handler returns 1 when the underlying call reports failure.
 */
#include "centraldata/Vorgabeturniere.h"
#include "centraldata/Vorgabewerte.h"
#include "cli/Zentraldaten.h"
#include "db/Db.h"

#include <cstdlib>

namespace ralivo::cli {

using namespace zentral;

namespace {

// The value of the --doppel option must be one of kRegeln, and the position that wort reports for
// it is stored as the tournament type.
const QString kDoppel = QStringLiteral("--doppel");
const QStringList kRegeln = {QStringLiteral("hoechster"), QStringLiteral("mittelwert")};

// Shared by turnier and stufe so both report a missing tournament or level with the same wording.
QString turnierFehlt(int vg_id) {
    return QStringLiteral("Vorgabeturnier nicht vorhanden: %1").arg(vg_id);
}
QString klasseFehlt(const QString& text) {
    return QStringLiteral("Vorgabeturnier Klasse nicht vorhanden: ") + text;
}

// Callers use this both as an existence check, discarding the row, and to read the stored type; a
// missing key throws instead of returning.
VorgabeturnierZeile turnier(Vorgabeturniere& v, int vg_id) {
    const std::optional<VorgabeturnierZeile> t = v.lesen(vg_id);
    if (!t)
        throw Refusal(turnierFehlt(vg_id));
    return *t;
}

// Used only as an existence check before level operations, so a missing level is a Refusal rather
// than exit code 1.
VorgabeKlasse klasse(Vorgabeturniere& v, int vg_klid) {
    const std::optional<VorgabeKlasse> k = v.klasseLesen(vg_klid);
    if (!k)
        throw Refusal(klasseFehlt(QString::number(vg_klid)));
    return *k;
}

// A level of the tournament by name or "#" + key; "-" (where allowed) for none.
int stufe(Vorgabeturniere& v, int vg_id, const QString& text, bool keineErlaubt) {
    // Only cmdHandicap allows "-", mapped to 0; in cmdHandicapSet a "-" is looked up as an
    // ordinary level name and fails unless one is named that.
    if (keineErlaubt && text == QStringLiteral("-"))
        return 0;
    const std::vector<VorgabeKlasse> alle = v.klassen(vg_id);
    // For "#12" the key 12 is accepted only if it is a level of this tournament; "#x" is an
    // argument error, and an unknown number falls through to the Refusal below.
    if (text.startsWith(u'#')) {
        bool ok = false;
        const int id = text.mid(1).toInt(&ok);
        if (!ok)
            throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + text);
        for (const VorgabeKlasse& k : alle)
            if (k.vg_klid == id)
                return id;
    } else {
        // Only the input is trimmed, so " A " matches a stored "A" but a stored name with spaces
        // never matches.
        for (const VorgabeKlasse& k : alle)
            if (k.klasse == text.trimmed())
                return k.vg_klid;
    }
    throw Refusal(klasseFehlt(text));
}

// The default shows whether the option is absent: new passes 0, change passes -1, which means keep
// the current type.
int regel(const Optionen& o, int vorgabe) {
    return o.hat(kDoppel) ? wort(o.text(kDoppel), kRegeln) : vorgabe;
}

} // namespace

int cmdHandicaps(const QStringList& args, QTextStream& out) {
    if (args.size() != 1)
        throw ArgumentError();
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    // Each tournament prints as key, name and doppelText.
    for (const VorgabeturnierZeile& t : Vorgabeturniere(db, prompt).liste())
        zeile(out, {QString::number(t.vg_id), t.vg_bez, t.doppelText()});
    return 0;
}

int cmdHandicapNew(const QStringList& args, QTextStream& out) {
    const Optionen o(args, 2, {kDoppel});
    const int typ = regel(o, 0);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    const std::optional<int> vg_id = Vorgabeturniere(db, prompt).neu(args[1], typ);
    // An empty result means the creation did not happen, so nothing is printed and the exit code
    // is 1.
    if (!vg_id)
        return 1;
    out << *vg_id << '\n';
    return 0;
}

int cmdHandicapChange(const QStringList& args, QTextStream&) {
    const Optionen o(args, 3, {kDoppel});
    const int vg_id = schluessel(args[1]);
    const int typ = regel(o, -1);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    const VorgabeturnierZeile t = turnier(v, vg_id);
    // With -1 from regel, the type read from the existing row is passed back unchanged, so
    // renaming alone keeps the rule.
    return v.aendern(vg_id, args[2], typ < 0 ? t.vg_typ : typ) ? 0 : 1;
}

int cmdHandicapDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int vg_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    // Deletion passes OhneFrage here, not the CliPrompt used by the other commands.
    OhneFrage prompt;
    Vorgabeturniere v(db, prompt);
    turnier(v, vg_id);
    return v.loeschen(vg_id) ? 0 : 1;
}

int cmdHandicapLevelAdd(const QStringList& args, QTextStream& out) {
    if (args.size() != 3)
        throw ArgumentError();
    const int vg_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    turnier(v, vg_id);
    // The new level key is printed so scripts can use it in later commands.
    const std::optional<int> vg_klid = v.klasseNeu(vg_id, args[2]);
    if (!vg_klid)
        return 1;
    out << *vg_klid << '\n';
    return 0;
}

int cmdHandicapLevelRename(const QStringList& args, QTextStream&) {
    if (args.size() != 3)
        throw ArgumentError();
    const int vg_klid = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    klasse(v, vg_klid);
    return v.klasseAendern(vg_klid, args[2]) ? 0 : 1;
}

int cmdHandicapLevelDelete(const QStringList& args, QTextStream&) {
    if (args.size() != 2)
        throw ArgumentError();
    const int vg_klid = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    OhneFrage prompt;
    Vorgabeturniere v(db, prompt);
    klasse(v, vg_klid);
    return v.klasseLoeschen(vg_klid) ? 0 : 1;
}

int cmdHandicapLevelMove(const QStringList& args, QTextStream&) {
    if (args.size() != 3)
        throw ArgumentError();
    const int vg_klid = schluessel(args[1]);
    // "hoeher" gives true, "tiefer" gives false; any other word is rejected by wort.
    const bool hoeher = wort(args[2], {QStringLiteral("hoeher"), QStringLiteral("tiefer")}) == 0;
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    klasse(v, vg_klid);
    return v.klasseVerschieben(vg_klid, hoeher) ? 0 : 1;
}

int cmdHandicapSet(const QStringList& args, QTextStream&) {
    if (args.size() != 5)
        throw ArgumentError();
    const int vg_id = schluessel(args[1]);
    bool ok = false;
    // Trimmed before parsing, so " 15 " becomes 15, while "abc" is an argument error raised before
    // the database opens.
    const int punkte = args[4].trimmed().toInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Keine gültige Punktzahl: ") + args[4]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    turnier(v, vg_id);
    // Row and column levels must both name real levels of this tournament.
    const int r = stufe(v, vg_id, args[2], false);
    const int c = stufe(v, vg_id, args[3], false);
    return v.vorgabeSetzen(r, c, punkte) ? 0 : 1;
}

int cmdHandicapShow(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int vg_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    const VorgabeturnierZeile t = turnier(v, vg_id);
    zeile(out, {QStringLiteral("vorgabeturnier"), QString::number(t.vg_id), t.vg_bez, t.doppelText()});
    // werte is indexed in parallel with klassen: row i belongs to klassen[i], and an empty cell
    // prints as "-".
    const VorgabeRaster r = v.raster(vg_id);
    QStringList kopf{QStringLiteral("raster")};
    for (const VorgabeKlasse& k : r.klassen) {
        zeile(out,
              {QStringLiteral("klasse"), QString::number(k.vg_klid), QString::number(k.stufe), k.klasse});
        kopf << k.klasse;
    }
    // Header line: "raster" followed by the level names in grid order.
    zeile(out, kopf);
    for (size_t i = 0; i < r.klassen.size(); ++i) {
        QStringList z{r.klassen[i].klasse};
        for (const std::optional<int>& w : r.werte[i])
            z << (w ? QString::number(*w) : QStringLiteral("-"));
        zeile(out, z);
    }
    return 0;
}

int cmdHandicap(const QStringList& args, QTextStream& out) {
    if (args.size() != 4)
        throw ArgumentError();
    const int vg_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    CliPrompt prompt;
    Vorgabeturniere v(db, prompt);
    turnier(v, vg_id);
    const int a = stufe(v, vg_id, args[2], true);
    const int b = stufe(v, vg_id, args[3], true);
    // Either level may be 0 when "-" was given.
    const int w = Vorgabewerte(db, prompt).spielwert(a, b);
    // Prints the signed value, the side (1 if positive, 2 if negative, 0 if even) and the amount;
    // for example -3 gives "-3, 2, 3" separated by tabs.
    out << w << '\t' << (w > 0 ? 1 : w < 0 ? 2 : 0) << '\t' << std::abs(w) << '\n';
    return 0;
}

int cmdHandicapApply(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int al_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    // The draw must have an al_conf row, otherwise nothing is written.
    if (!db.scalar(QStringLiteral("SELECT al_id FROM al_conf WHERE al_id = :a"),
                   {{QStringLiteral(":a"), al_id}})
             .isValid())
        throw Refusal(QStringLiteral("Auslosung nicht vorhanden: %1").arg(al_id));
    CliPrompt prompt;
    // After the values are set, every result of the draw's system fields is listed in erg_id order
    // as erg_id, status and vg_wert.
    Vorgabewerte(db, prompt).VG_wert_setzen(al_id);
    Query q =
        db.prepare(QStringLiteral("SELECT e.erg_id, e.status, e.vg_wert FROM sb_ergebnisse e "
                                  "INNER JOIN al_systemfeld f ON f.syf_id = e.syf_id WHERE f.al_id = :a "
                                  "ORDER BY e.erg_id"));
    q.bind(QStringLiteral(":a"), al_id).exec();
    while (q.next())
        out << q.toInt(0) << '\t' << q.toInt(1) << '\t' << q.toInt(2) << '\n';
    return 0;
}

int cmdHandicapPair(const QStringList& args, QTextStream& out) {
    if (args.size() != 2)
        throw ArgumentError();
    const int amd_id = schluessel(args[1]);
    Db db;
    openCurrent(db, args[0]);
    Query q = db.prepare(QStringLiteral("SELECT kn_id, am_id1, am_id2 FROM amdoppel WHERE amd_id = :d"));
    q.bind(QStringLiteral(":d"), amd_id).exec();
    if (!q.next())
        throw Refusal(QStringLiteral("Doppel nicht vorhanden: %1").arg(amd_id));
    const int kn_id = q.toInt(0), am_id1 = q.toInt(1), am_id2 = q.toInt(2);
    // Ends the first query before Vorgabewerte and Vorgabeturniere run their own queries on the
    // same database.
    q.finish();
    CliPrompt prompt;
    const int vg_klid = Vorgabewerte(db, prompt).VorgabeturnierDoppel(kn_id, am_id1, amd_id, am_id2);
    Vorgabeturniere v(db, prompt);
    // A non-positive key means no level was found, and the name column is then left empty.
    const std::optional<VorgabeKlasse> k = vg_klid > 0 ? v.klasseLesen(vg_klid) : std::nullopt;
    zeile(out, {QString::number(amd_id), QString::number(vg_klid), k ? k->klasse : QString()});
    return 0;
}

} // namespace ralivo::cli
