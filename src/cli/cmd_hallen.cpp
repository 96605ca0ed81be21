/*
 * Implements the commands for halls, their layouts and the tables in them: create, change, delete,
 * lock and online switching, listings, a text raster, a picture of a layout, and export and import
 * of layouts. Each command checks its argument count and parses its numbers before any database
 * work. It then calls mitDb, which opens the database named by the first argument and runs a
 * lambda with a HallenPrompt. Inside the lambda, halleDa, aufbauDa or tischDa make sure the target
 * exists, throwing Refusal if not, before the change is made. Output lines come from zeile, and
 * fertig turns success into the exit status.
 */
#include "centraldata/AufbauBild.h"
#include "centraldata/Hallen.h"
#include "centraldata/HallenAustausch.h"
#include "centraldata/Tische.h"
#include "cli/CliPrompt.h"
#include "cli/Commands.h"
#include "db/Db.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <map>

namespace ralivo::cli {

namespace {

// Deletions run without their question; closing texts are kept for stdout.
class HallenPrompt : public CliPrompt {
  public:
    // Every question is answered yes, so deleting or overwriting needs no interaction.
    bool confirm(const QString&) override { return true; }
    // Texts are kept in the order they arrive; export and import print them after their own rows.
    void info(const QString& text) override { infos << text; }
    QStringList infos;
};

// CRLF is replaced first so it becomes one space instead of two; then each lone newline, carriage
// return or tab becomes a space. For example, "a\r\nb\tc" becomes "a b c", which keeps one record
// per line and tabs free as column separators.
QString einzeilig(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(u'\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// Every field is cleaned before joining, so a tab inside a value cannot shift the columns.
void zeile(QTextStream& out, const QStringList& felder) {
    QStringList f;
    for (const QString& s : felder)
        f << einzeilig(s);
    out << f.join(QLatin1Char('\t')) << '\n';
}

// Ids must be positive: "0", "-4" and "abc" are all refused.
int schluessel(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v <= 0)
        throw ArgumentError(QStringLiteral("Keine gültige Nummer: ") + text);
    return v;
}

// Unlike schluessel, this accepts zero, negatives and surrounding whitespace, because it reads
// sizes, coordinates and numbers rather than ids.
int ganzzahl(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw ArgumentError(QStringLiteral("Keine ganze Zahl: ") + text);
    return v;
}

// Maps the bool result of an operation to the exit status: 0 for success, 1 for failure.
int fertig(bool ok) {
    return ok ? 0 : 1;
}

QString n(int v) {
    return QString::number(v);
}

void halleDa(Hallen& h, int ha_id) {
    if (!h.lesen(ha_id))
        throw Refusal(QStringLiteral("Halle nicht vorhanden: ") + n(ha_id));
}

AufbauZeile aufbauDa(Hallen& h, int hab_id) {
    const std::optional<AufbauZeile> a = h.aufbau(hab_id);
    if (!a)
        throw Refusal(QStringLiteral("Hallenaufbau nicht vorhanden: ") + n(hab_id));
    return *a;
}

TischDaten tischDa(Tische& t, int ts_id) {
    const std::optional<TischDaten> d = t.lesen(ts_id);
    if (!d)
        throw Refusal(QStringLiteral("Tisch nicht vorhanden: ") + n(ts_id));
    return *d;
}

// Opens the database of args[0] and runs f with it.
template <typename F> int mitDb(const QStringList& args, F f) {
    Db db;
    openCurrent(db, args[0]);
    HallenPrompt prompt;
    return f(db, prompt);
}

// Reads the layout values starting at index ab: a text, two integers and an optional fourth text.
// With ab = 2 and five arguments the fourth text is empty; with six arguments it is a[5].
AufbauDaten aufbauWerte(const QStringList& a, int ab) {
    return {a[ab], ganzzahl(a[ab + 1]), ganzzahl(a[ab + 2]), a.size() > ab + 3 ? a[ab + 3] : QString()};
}

} // namespace

int cmdHallAdd(const QStringList& a, QTextStream& out) {
    if (a.size() < 3 || a.size() > 4)
        throw ArgumentError();
    // value(3) yields an empty string when the optional third field is absent.
    const HalleDaten w{ganzzahl(a[1]), a[2], a.value(3)};
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        // On success the new hall id is printed; on failure only the exit status reports it.
        const std::optional<int> id = Hallen(db, p).neu(w);
        if (id)
            out << *id << '\n';
        return fertig(id.has_value());
    });
}

int cmdHallChange(const QStringList& a, QTextStream&) {
    if (a.size() < 4 || a.size() > 5)
        throw ArgumentError();
    const int ha_id = schluessel(a[1]);
    const HalleDaten w{ganzzahl(a[2]), a[3], a.value(4)};
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        // The existence check runs first, so an unknown ha_id is refused before aendern is called.
        halleDa(h, ha_id);
        return fertig(h.aendern(ha_id, w));
    });
}

int cmdHallDelete(const QStringList& a, QTextStream&) {
    if (a.size() != 2)
        throw ArgumentError();
    const int ha_id = schluessel(a[1]);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        halleDa(h, ha_id);
        return fertig(h.loeschen(ha_id));
    });
}

int cmdLayoutAdd(const QStringList& a, QTextStream& out) {
    if (a.size() < 5 || a.size() > 6)
        throw ArgumentError();
    // The hall must exist before a layout can be added to it, and the layout values start at a[2].
    const int ha_id = schluessel(a[1]);
    const AufbauDaten w = aufbauWerte(a, 2);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        halleDa(h, ha_id);
        const std::optional<int> id = h.aufbauNeu(ha_id, w);
        if (id)
            out << *id << '\n';
        return fertig(id.has_value());
    });
}

int cmdLayoutChange(const QStringList& a, QTextStream&) {
    if (a.size() < 5 || a.size() > 6)
        throw ArgumentError();
    const int hab_id = schluessel(a[1]);
    const AufbauDaten w = aufbauWerte(a, 2);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        aufbauDa(h, hab_id);
        return fertig(h.aufbauAendern(hab_id, w));
    });
}

int cmdLayoutDelete(const QStringList& a, QTextStream&) {
    if (a.size() != 2)
        throw ArgumentError();
    const int hab_id = schluessel(a[1]);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        aufbauDa(h, hab_id);
        return fertig(h.aufbauLoeschen(hab_id));
    });
}

int cmdTableSet(const QStringList& a, QTextStream& out) {
    if (a.size() < 5 || a.size() > 6)
        throw ArgumentError();
    const int hab_id = schluessel(a[1]);
    const int x = ganzzahl(a[2]), y = ganzzahl(a[3]), nr = ganzzahl(a[4]);
    // The orientation is optional: "laengs" gives 1, while "normal" or no fifth value gives 0, and
    // any other word is refused.
    int hq = 0;
    if (a.size() == 6) {
        if (a[5] == QStringLiteral("laengs"))
            hq = 1;
        else if (a[5] != QStringLiteral("normal"))
            throw ArgumentError(QStringLiteral("Ausrichtung normal oder laengs: ") + a[5]);
    }
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        aufbauDa(h, hab_id);
        // The layout is checked first; setzen returns the id of the table, which is printed.
        const std::optional<int> id = Tische(db, p).setzen(hab_id, x, y, nr, hq);
        if (id)
            out << *id << '\n';
        return fertig(id.has_value());
    });
}

namespace {
// Shared by delete, lock and unlock, which differ only in which Tische member they call with
// ts_id. The table's existence is checked before that call.
int tischBefehl(const QStringList& a, bool (Tische::*befehl)(int)) {
    if (a.size() != 2)
        throw ArgumentError();
    const int ts_id = schluessel(a[1]);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Tische t(db, p);
        tischDa(t, ts_id);
        return fertig((t.*befehl)(ts_id));
    });
}
} // namespace

int cmdTableDelete(const QStringList& a, QTextStream&) {
    return tischBefehl(a, &Tische::loeschen);
}

int cmdTableLock(const QStringList& a, QTextStream&) {
    return tischBefehl(a, &Tische::sperren);
}

int cmdTableUnlock(const QStringList& a, QTextStream&) {
    return tischBefehl(a, &Tische::entsperren);
}

int cmdTableOnline(const QStringList& a, QTextStream&) {
    // The command takes either "DB TS on|off" or the same with two more values. The extra values
    // form a Tischzugang; without them zugang stays empty.
    if (a.size() != 3 && a.size() != 5)
        throw ArgumentError();
    const int ts_id = schluessel(a[1]);
    if (a[2] != QStringLiteral("on") && a[2] != QStringLiteral("off"))
        throw ArgumentError(QStringLiteral("on oder off: ") + a[2]);
    const bool an = a[2] == QStringLiteral("on");
    std::optional<Tischzugang> zugang;
    if (a.size() == 5)
        zugang = Tischzugang{a[3], a[4]};
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Tische t(db, p);
        tischDa(t, ts_id);
        return fertig(t.online(ts_id, an, zugang));
    });
}

int cmdHalls(const QStringList& a, QTextStream& out) {
    if (a.size() != 1)
        throw ArgumentError();
    // Prints a tree as flat rows: each hall row is followed by its layouts, and each layout by its
    // tables. The first column names the row kind.
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        Tische t(db, p);
        for (const HalleZeile& z : h.liste(true)) {
            zeile(out, {QStringLiteral("halle"), n(z.ha_id), z.ha_lokal1, z.ha_lokal2, n(z.n_id), z.name,
                        z.vorname, z.strasse, z.plz, z.ort});
            for (const AufbauZeile& ab : h.aufbauten(z.ha_id, true)) {
                zeile(out, {QStringLiteral("aufbau"), n(ab.hab_id), n(ab.ha_id), ab.hab_bez, n(ab.ha_x),
                            n(ab.ha_y), ab.ha_url, n(ab.tische)});
                for (const TischDaten& d : t.liste(ab.hab_id))
                    zeile(out,
                          {QStringLiteral("tisch"), n(d.ts_id), n(d.hab_id), n(d.ti_nr), n(d.ti_x), n(d.ti_y),
                           n(d.ti_hq), n(d.ti_sperre), n(d.ti_srz), Tische::zugangLesen(d.ti_srz_user).user});
            }
        }
        return 0;
    });
}

int cmdHallRaster(const QStringList& a, QTextStream& out) {
    if (a.size() != 2)
        throw ArgumentError();
    const int hab_id = schluessel(a[1]);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        aufbauDa(h, hab_id);
        const Raster r = Tische(db, p).raster(hab_id);
        static const std::map<Zellfarbe, QString> farben = {{Zellfarbe::Gruen, QStringLiteral("gruen")},
                                                            {Zellfarbe::Rot, QStringLiteral("rot")},
                                                            {Zellfarbe::Navy, QStringLiteral("navy")},
                                                            {Zellfarbe::Maroon, QStringLiteral("maroon")}};
        // Prints one line per grid row. An empty cell (ts_id 0) shows "-", and an occupied one
        // shows number/colour, such as "12/rot".
        for (int y = 0; y < r.y; ++y) {
            QStringList zellen;
            for (int x = 0; x < r.x; ++x) {
                const RasterZelle& c = r.zelle(x, y);
                zellen << (c.ts_id == 0 ? QStringLiteral("-")
                                        : n(c.ti_nr) + QLatin1Char('/') + farben.at(c.farbe));
            }
            zeile(out, zellen);
        }
        return 0;
    });
}

int cmdHallPicture(const QStringList& a, QTextStream& out) {
    QString png;
    // --png must come third with the file fourth; any other shape besides the plain two arguments
    // is a usage error.
    if (a.size() == 4 && a[2] == QStringLiteral("--png"))
        png = a[3];
    else if (a.size() != 2)
        throw ArgumentError();
    const int hab_id = schluessel(a[1]);
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        Hallen h(db, p);
        const AufbauZeile ab = aufbauDa(h, hab_id);
        const AufbauBild::Masse m = AufbauBild::berechnen(ab.ha_x, ab.ha_y, Tische(db, p).liste(hab_id));
        // The measurement line is printed first, then one line per table with its rectangle, fill
        // colour, label position and online colour.
        zeile(out, {QStringLiteral("bild"), n(m.breite), n(m.hoehe), n(m.cw), n(m.ch), n(m.laenge),
                    n(m.schmal), n(m.schrift)});
        for (const AufbauBild::Tisch& t : m.tische)
            zeile(out, {QStringLiteral("tisch"), n(t.ti_nr), n(t.rechteck.left()), n(t.rechteck.top()),
                        n(t.rechteck.width()), n(t.rechteck.height()),
                        t.gesperrt ? QStringLiteral("grau") : QStringLiteral("blau"), n(t.nummer.x()),
                        n(t.nummer.y()), t.online ? QStringLiteral("gruen") : QStringLiteral("weiss")});
        // Without --png the command ends after the text output and needs no GUI.
        if (png.isEmpty())
            return 0;
        // Text needs the fonts of a GUI application; main() makes one for this command.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw Refusal(QStringLiteral("Das Bild kann ohne grafische Oberfläche nicht gezeichnet werden."));
        QImage bild(m.breite, m.hoehe, QImage::Format_RGB32);
        {
            QPainter painter(&bild);
            AufbauBild::zeichnen(painter, m);
        }
        if (!bild.save(png, "PNG"))
            throw Refusal(QStringLiteral("Die Datei ") + png +
                          QStringLiteral(" konnte nicht geschrieben werden."));
        return 0;
    });
}

int cmdHallExport(const QStringList& a, QTextStream& out) {
    if (a.size() < 2)
        throw ArgumentError();
    // The ids after the file name choose the layouts; they are parsed before the database is
    // opened.
    std::vector<int> gewaehlt;
    for (qsizetype i = 2; i < a.size(); ++i)
        gewaehlt.push_back(schluessel(a[i]));
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        HallenAustausch x(db, p);
        const std::vector<AustauschZeile> liste = x.exportListe();
        // An export with no layouts at all is refused before any file is written.
        if (liste.empty())
            throw Refusal(QStringLiteral("Es ist kein Hallenaufbau vorhanden!"));
        Hallen h(db, p);
        // Each requested id must exist, so one unknown id aborts the whole export.
        for (int k : gewaehlt)
            aufbauDa(h, k);
        // With no ids given, every layout in the list is exported.
        if (gewaehlt.empty())
            for (const AustauschZeile& z : liste)
                gewaehlt.push_back(z.hab_id);
        if (!x.exportieren(a[1], gewaehlt))
            return 1;
        // Prints only the exported layouts, in the order of the export list, followed by the texts
        // the prompt collected.
        for (const AustauschZeile& z : liste)
            if (std::find(gewaehlt.begin(), gewaehlt.end(), z.hab_id) != gewaehlt.end())
                zeile(out, {n(z.hab_id), z.text, n(z.tische)});
        for (const QString& t : p.infos)
            zeile(out, {t});
        return 0;
    });
}

int cmdHallImport(const QStringList& a, QTextStream& out) {
    if (a.size() < 2)
        throw ArgumentError();
    // --list only applies as the sole extra argument. "DB FILE --list 3" is parsed as ids, and
    // schluessel then refuses "--list".
    const bool nurListe = a.size() == 3 && a[2] == QStringLiteral("--list");
    std::vector<int> gewaehlt;
    if (!nurListe)
        for (qsizetype i = 2; i < a.size(); ++i)
            gewaehlt.push_back(schluessel(a[i]));
    return mitDb(a, [&](Db& db, HallenPrompt& p) {
        // The file is loaded inside mitDb, so the database is opened even when only listing.
        const HallenDatei datei = HallenAustausch::laden(a[1]);
        if (!datei.ok)
            throw Refusal(datei.fehler);
        if (nurListe) {
            for (const HallenImportDaten& z : datei.zeilen)
                zeile(out, {n(z.hab_id), z.text});
            return 0;
        }
        // With no ids given, every layout in the file is imported.
        if (gewaehlt.empty())
            for (const HallenImportDaten& z : datei.zeilen)
                gewaehlt.push_back(z.hab_id);
        const std::optional<QStringList> status = HallenAustausch(db, p).importieren(datei, gewaehlt);
        if (!status)
            return 1;
        // The status lines from importieren come first, then the collected prompt texts.
        for (const QString& t : *status + p.infos)
            zeile(out, {t});
        return 0;
    });
}

} // namespace ralivo::cli
