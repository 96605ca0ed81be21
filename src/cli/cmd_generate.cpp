#include "cli/Commands.h"

#include "centraldata/Generator.h"
#include "cli/CliPrompt.h"
#include "db/Db.h"

#include <QElapsedTimer>
#include <QLocale>

namespace ralivo::cli {

namespace {
int anzahl(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        throw Usage{};
    return n;
}
} // namespace

// generate DB --regions N --clubs N --players N [--seed S]
int cmdGenerate(const QStringList& args, QTextStream&) {
    if (args.isEmpty() || args.first().startsWith(QStringLiteral("--")))
        throw Usage{};
    GeneratorAuftrag auftrag;
    bool gebiete = false, vereine = false, spieler = false;
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            throw Usage{};
        const QString& name = args[i];
        const QString& wert = args[i + 1];
        if (name == QStringLiteral("--regions") && !gebiete) {
            auftrag.gebiete = anzahl(wert);
            gebiete = true;
        } else if (name == QStringLiteral("--clubs") && !vereine) {
            auftrag.vereine = anzahl(wert);
            vereine = true;
        } else if (name == QStringLiteral("--players") && !spieler) {
            auftrag.spieler = anzahl(wert);
            spieler = true;
        } else if (name == QStringLiteral("--seed")) {
            bool ok = false;
            auftrag.seed = wert.toUInt(&ok);
            if (!ok)
                throw Usage{};
        } else {
            throw Usage{};
        }
    }
    if (!gebiete || !vereine || !spieler)
        throw Usage{};
    if ((auftrag.vereine > 0 && auftrag.gebiete == 0) || (auftrag.spieler > 0 && auftrag.vereine == 0))
        throw Usage{};

    Db db;
    openCurrent(db, args.first());

    CliPrompt prompt;
    QElapsedTimer uhr;
    uhr.start();
    const std::optional<GeneratorErgebnis> e = Generator(db, prompt).erzeugen(auftrag);
    if (!e)
        return 1;
    CliPrompt::print(
        QStringLiteral("Stammdaten erzeugt: %1 Gebiete, %2 Vereine, %3 Anschriften, %4 Spieler in %5 s")
            .arg(e->gebiete)
            .arg(e->vereine)
            .arg(e->anschriften)
            .arg(e->spieler)
            .arg(QLocale(QLocale::German).toString(uhr.elapsed() / 1000.0, 'f', 2)));
    return 0;
}

} // namespace ralivo::cli
