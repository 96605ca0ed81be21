/*
 * Renders the KO bracket of a draw, or of a bare playing system, either as rows of drawing
 * geometry on out or as a PDF file. The starting settings come from KoDaten, through auslosung for
 * a draw or system for --system. Options on the command line then override the line count, width,
 * orientation, display options and timestamp. The bracket data passes through koGeometrie, and for
 * a PDF through KoZeichner::dokument as well. Any BerichtFehler from the report layer is turned
 * into a Refusal carrying its text.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Clock.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "reports/Ausgabe.h"
#include "reports/BerichtFehler.h"
#include "reports/BerichtTexte.h"
#include "reports/KoDaten.h"
#include "reports/KoZeichner.h"

namespace ralivo::cli {

namespace {

// Parses a comma-separated list, skipping empty parts and trimming each word. Each known word sets
// one flag: "verein, gebiet" sets verein and gebiet, and the other flags keep their KoOptionen
// defaults. An unknown word throws Refusal.
KoOptionen koOptionen(const QString& text) {
    KoOptionen o;
    for (const QString& w : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = w.trimmed();
        if (t == QStringLiteral("startnummer"))
            o.startnummer = true;
        else if (t == QStringLiteral("gebiet"))
            o.gebiet = true;
        else if (t == QStringLiteral("verein"))
            o.verein = true;
        else if (t == QStringLiteral("zeitplandaten"))
            o.zeitplandaten = true;
        else if (t == QStringLiteral("satzergebnisse"))
            o.satzergebnisse = true;
        else
            throw Refusal(Meldung::ungueltig(QStringLiteral("Optionen"), t));
    }
    return o;
}

// Unlike the argument checks, a bad number here throws Refusal with the given label, not
// ArgumentError.
int zahl(const QString& text, const QString& label) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        throw Refusal(Meldung::ungueltig(label, text));
    return n;
}

} // namespace

// bracket DB AL_ID [--lines N] [--width N] [--orientation hoch|quer] [--optionen …] [--stand T]
//   (--rows | --pdf FILE), or bracket DB --system SY_ID … without --optionen.
int cmdBracket(const QStringList& args, QTextStream& out) {
    const Argumente a =
        zerlegen(args, {"--system", "--lines", "--width", "--orientation", "--optionen", "--stand", "--pdf"},
                 {"--rows"});
    // In --system mode only DB is positional, and the system id comes from the option value.
    const bool bloss = a.hat(QStringLiteral("--system"));
    if (a.positional.size() != (bloss ? 1 : 2))
        throw ArgumentError();
    if (bloss && a.hat(QStringLiteral("--optionen")))
        throw ArgumentError(QStringLiteral("--optionen gibt es nur für eine Auslosung."));
    // Exactly one output form is required: --rows as a flag, or --pdf counted through werte.
    // Neither or both throws ArgumentError.
    if (int(a.hat(QStringLiteral("--rows"))) + int(a.werte.count(QStringLiteral("--pdf"))) != 1)
        throw ArgumentError(QStringLiteral("Genau eine der Optionen --rows oder --pdf ist nötig."));
    const int id = bloss ? nummer(a.wert(QStringLiteral("--system")), QStringLiteral("Spielsystem"))
                         : nummer(a.positional[1], QStringLiteral("Auslosung"));

    Db db;
    openCurrent(db, a.positional[0]);
    KoDaten daten(db);
    // Everything that reads data or lays out the report stays inside this try, so a BerichtFehler
    // becomes a Refusal.
    try {
        const KoDaten::Voreinstellung v = bloss ? daten.system(id) : daten.auslosung(id);
        KoEinstellungen e = v.einstellungen;
        if (a.hat(QStringLiteral("--lines"))) {
            const QString t = a.wert(QStringLiteral("--lines"));
            e.linien = zahl(t, QStringLiteral("Spielfelder Anzahl"));
            // The number must parse and must also pass KoWerte::linienErlaubt, or the whole
            // command is refused.
            if (!KoWerte::linienErlaubt(e.linien))
                throw Refusal(Meldung::ungueltig(QStringLiteral("Spielfelder Anzahl"), t));
        }
        if (a.hat(QStringLiteral("--width"))) {
            const QString t = a.wert(QStringLiteral("--width"));
            e.breite = zahl(t, QStringLiteral("Spielfeld Breite"));
            if (!KoWerte::breiteErlaubt(e.breite))
                throw Refusal(Meldung::ungueltig(QStringLiteral("Spielfeld Breite"), t, 1, 10));
        }
        if (a.hat(QStringLiteral("--orientation"))) {
            const QString t = a.wert(QStringLiteral("--orientation"));
            if (t != QStringLiteral("hoch") && t != QStringLiteral("quer"))
                throw Refusal(Meldung::ungueltig(QStringLiteral("Ausrichtung"), t));
            // hoch leaves e.quer false, and quer sets it to true.
            e.quer = t == QStringLiteral("quer");
        }
        // A given --optionen replaces the stored options completely rather than adding to them.
        const KoOptionen o = a.hat(QStringLiteral("--optionen"))
                                 ? koOptionen(a.wert(QStringLiteral("--optionen")))
                                 : v.optionen;
        // The timestamp defaults to the current time. --stand must match "dd.MM.yyyy HH:mm"
        // exactly, or it is refused.
        QString stand = BerichtTexte::zeit(systemClock().now());
        if (a.hat(QStringLiteral("--stand"))) {
            const QString t = a.wert(QStringLiteral("--stand"));
            const QDateTime z = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy HH:mm"));
            if (!z.isValid())
                throw Refusal(Meldung::ungueltig(QStringLiteral("Stand"), t));
            stand = BerichtTexte::zeit(z);
        }
        // A bare system is laid out with ohneFeld, which takes no display options.
        const KoBild bild = koGeometrie(bloss ? daten.ohneFeld(id, e, stand) : daten.feld(id, e, o, stand));

        // Row format: one "seiten" header, then a "seite" line for each page followed by its
        // "linie" and "text" lines, all with integer coordinates.
        if (a.hat(QStringLiteral("--rows"))) {
            const auto n = [](int i) { return QString::number(i); };
            ausgabe(out,
                    {QStringLiteral("seiten"), n(bild.px), n(bild.py), n(bild.prd), n(bild.w), n(bild.h)});
            for (const KoSeite& s : bild.seiten) {
                ausgabe(out, {QStringLiteral("seite"), n(s.nummer), n(s.spalte), n(s.zeile)});
                for (const KoLinie& l : s.linien)
                    ausgabe(out, {QStringLiteral("linie"), n(l.x1), n(l.y1), n(l.x2), n(l.y2)});
                for (const KoText& t : s.texte)
                    ausgabe(out, {QStringLiteral("text"), n(t.x), n(t.y), n(t.groesse), t.text});
            }
            return 0;
        }
        const QString pfad = a.wert(QStringLiteral("--pdf"));
        // A failed write throws Refusal naming the path.
        if (!pdfSchreiben(KoZeichner::dokument(bild, v.titel), pfad))
            throw Refusal(nichtSchreibbar(pfad));
    } catch (const BerichtFehler& f) {
        throw Refusal(f.text());
    }
    return 0;
}

} // namespace ralivo::cli
