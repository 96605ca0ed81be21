/*
 * Runs the slips command for one draw: it takes exactly one choice of matches, works out the slip
 * options and the print format, builds one slip per data row, and either prints each slip as a row
 * or writes all of them into one PDF. The draw's stored settings are the defaults, and
 * command-line options replace them. The selection is checked against the database before any
 * option value is read. Any BerichtFehler raised inside the try block is passed on as a Refusal
 * carrying its text.
 */
#include "cli/CliArgumente.h"
#include "cli/Commands.h"
#include "core/Meldungen.h"
#include "db/Db.h"
#include "reports/Ausgabe.h"
#include "reports/BerichtFehler.h"
#include "reports/SrZettelZeilen.h"

namespace ralivo::cli {

// slips DB AL_ID (--spiel ERG_ID | --runde GRNR RD_NR | --gruppe GRNR | --alle | --alle-nach-runde)
//   [--optionen verein,gebiet,startnummer] [--format 0..4] (--rows | --pdf FILE)
int cmdSlips(const QStringList& args, QTextStream& out) {
    // Options in the first list are read with wert and so carry a value. Options in the second
    // list are only tested with hat.
    const Argumente a = zerlegen(args, {"--spiel", "--runde", "--gruppe", "--optionen", "--format", "--pdf"},
                                 {"--alle", "--alle-nach-runde", "--rows"});
    // Each present selection option adds 1 to the sum. For example, --spiel together with --gruppe
    // gives 2, which is refused.
    const int wahlen = int(a.hat(QStringLiteral("--spiel"))) + int(a.hat(QStringLiteral("--runde"))) +
                       int(a.hat(QStringLiteral("--gruppe"))) + int(a.hat(QStringLiteral("--alle"))) +
                       int(a.hat(QStringLiteral("--alle-nach-runde")));
    if (wahlen != 1)
        throw ArgumentError(QStringLiteral("Genau eine Auswahl --spiel, --runde, --gruppe, --alle oder "
                                           "--alle-nach-runde ist nötig."));
    const bool runde = a.hat(QStringLiteral("--runde"));
    // With --runde, the group is the option's value and the round number is a third positional
    // argument, so DB AL_ID RD_NR is expected. Every other selection takes only DB and AL_ID.
    if (a.positional.size() != (runde ? 3 : 2))
        throw ArgumentError();
    if (int(a.hat(QStringLiteral("--rows"))) + int(a.werte.count(QStringLiteral("--pdf"))) != 1)
        throw ArgumentError(QStringLiteral("Genau eine der Optionen --rows oder --pdf ist nötig."));
    const int al_id = nummer(a.positional[1], QStringLiteral("Auslosung"));
    // --alle matches none of the branches below and keeps this default.
    SrAuswahl auswahl = SrAuswahl::AlleGruppen;
    // Ids that the chosen selection does not use stay 0.
    int erg_id = 0, grnr = 0, rd_nr = 0;
    if (a.hat(QStringLiteral("--spiel"))) {
        auswahl = SrAuswahl::Spiel;
        erg_id = nummer(a.wert(QStringLiteral("--spiel")), QStringLiteral("Spiel"));
    } else if (runde) {
        auswahl = SrAuswahl::Runde;
        grnr = nummer(a.wert(QStringLiteral("--runde")), QStringLiteral("Gruppe"));
        rd_nr = nummer(a.positional[2], QStringLiteral("Runde"));
    } else if (a.hat(QStringLiteral("--gruppe"))) {
        auswahl = SrAuswahl::Gruppe;
        grnr = nummer(a.wert(QStringLiteral("--gruppe")), QStringLiteral("Gruppe"));
    } else if (a.hat(QStringLiteral("--alle-nach-runde"))) {
        auswahl = SrAuswahl::AlleGruppenNachRunde;
    }

    Db db;
    openCurrent(db, a.positional[0]);
    SrZettelZeilen zeilen(db);
    try {
        const SrZettelZeilen::Auslosung al = zeilen.auslosung(al_id);
        // The selection is checked before --optionen and --format are parsed, so a missing match
        // or group is reported ahead of a bad option value.
        zeilen.pruefen(al_id, auswahl, erg_id, grnr);
        SrZettelOptionen o = SrZettelOptionen::aus(al.srzopt);
        if (a.hat(QStringLiteral("--optionen"))) {
            // --optionen replaces the stored options instead of adding to them. "verein" alone
            // turns gebiet and startnummer off, and "," turns all three off because empty items
            // are skipped.
            o = {};
            for (const QString& w : a.wert(QStringLiteral("--optionen")).split(',', Qt::SkipEmptyParts)) {
                const QString t = w.trimmed();
                if (t == QStringLiteral("verein"))
                    o.verein = true;
                else if (t == QStringLiteral("gebiet"))
                    o.gebiet = true;
                else if (t == QStringLiteral("startnummer"))
                    o.startnummer = true;
                else
                    throw Refusal(Meldung::ungueltig(QStringLiteral("Optionen"), t));
            }
        }
        // A stored format is used only when it lies in 0..kFormate-1; any other stored value, such
        // as -1, falls back to 2.
        int format = al.srzdr >= 0 && al.srzdr < SrZettelSeiten::kFormate ? al.srzdr : 2;
        if (a.hat(QStringLiteral("--format"))) {
            const QString t = a.wert(QStringLiteral("--format"));
            bool ok = false;
            format = t.toInt(&ok);
            if (!ok || format < 0 || format >= SrZettelSeiten::kFormate)
                throw Refusal(
                    Meldung::ungueltig(QStringLiteral("Format"), t, 0, SrZettelSeiten::kFormate - 1));
        }
        std::vector<SrZettel> zettel;
        // Each data row of the selection becomes one slip, shaped by the options resolved above.
        for (const SrZettelDaten& d : zeilen.zeilen(al_id, auswahl, erg_id, grnr, rd_nr))
            zettel.push_back(SrZettelTexte::zettel(d, o));

        if (a.hat(QStringLiteral("--rows"))) {
            for (const SrZettel& z : zettel)
                ausgabe(out, {QStringLiteral("spiel"), QString::number(z.erg_id), z.turnier, z.konkurrenz,
                              z.runde, z.datum, z.zeit, z.tisch, z.aName, z.aZweite, z.bName, z.bZweite,
                              QString::number(z.saetze), z.schiedsrichter});
            // --rows prints and returns here, so no PDF is written.
            return 0;
        }
        const QString pfad = a.wert(QStringLiteral("--pdf"));
        if (!pdfSchreiben(SrZettelSeiten::dokument(zettel, format), pfad))
            throw Refusal(nichtSchreibbar(pfad));
    } catch (const BerichtFehler& f) {
        throw Refusal(f.text());
    }
    return 0;
}

} // namespace ralivo::cli
