/*
 * Checks the report output layer: the substitute for the report font, writing a list as PDF, and
 * producing and writing its RTF text. umlautListe builds a three-column list with umlauts and a
 * euro amount so that encoding problems show up in every format. The PDF is read back through the
 * poppler tools pdfinfo, pdftotext and pdffonts, which must be installed. The failure cases
 * require that a write into a missing folder leaves no file, and that a successful write replaces
 * an existing file with no other file left beside it.
 */
#include "reports/Ausgabe.h"
#include "reports/Liste.h"
#include "reports/Schriften.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ralivo;

namespace {

// Waits up to 30 seconds; on a timeout or non-zero exit it returns "FEHLER", the program name and
// its stderr, so content checks fail and print the cause.
QString lauf(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("FEHLER ") + programm + QLatin1Char(' ') +
               QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Row 1 holds the umlaut name and the others "Spieler n"; anzahl equals the row count, so 60 rows
// print "Anzahl: 60".
Liste umlautListe(int zeilen) {
    Liste l;
    ListenDefinition& d = l.definition;
    d.exportName = QStringLiteral("Größenliste");
    d.turnier = QStringLiteral("Stadtmeisterschaft Weißenburg");
    d.titel = {QStringLiteral("Teilnehmerliste")};
    d.stand = QStringLiteral("14.12.2026 09:30");
    d.anzahl = zeilen;
    d.spalten = {ListenSpalte{QStringLiteral("Nr."), 0, 10},
                 ListenSpalte{QStringLiteral("Name, Vorname"), 12, 80},
                 ListenSpalte{QStringLiteral("Startgeld"), 100, 30, Qt::AlignRight}};
    for (int i = 1; i <= zeilen; ++i) {
        Band b;
        b.zellen = {QString::number(i) + QLatin1Char('.'),
                    i == 1 ? QStringLiteral("ÄÖÜ äöü ß, Jürgen") : QStringLiteral("Spieler %1").arg(i),
                    QStringLiteral("8,00 €")};
        l.baender.push_back(b);
    }
    return l;
}

} // namespace

TEST(Berichtschrift, LiberationSansIsInstalled) {
    ASSERT_TRUE(berichtSchriftVorhanden())
        << "fontconfig findet \"Liberation Sans\" nicht: das Debian-Paket fonts-liberation2 fehlt.";
    // Only after the substitution must a request for Arial resolve to Liberation Sans.
    schriftenErsetzen();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

TEST(PdfAusgabe, TextTitleAndFontsComeBackFromTheFile) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("liste.pdf"));
    // Sixty rows must give exactly two pages, with rows 1 to 48 on the first.
    ASSERT_TRUE(pdfSchreiben(listenDokument(umlautListe(60)), pfad));

    const QString info = lauf(QStringLiteral("pdfinfo"), {pfad});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Größenliste\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Ralivo\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();

    const QString text =
        lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pfad, QStringLiteral("-")});
    for (const char* s : {"Stadtmeisterschaft Weißenburg", "Stand: 14.12.2026 09:30", "ÄÖÜ äöü ß, Jürgen",
                          "8,00 €", "Anzahl: 60", "1 von 2", "2 von 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // In reading order: the title before the first row, row 48 on page 1, row 49 on page 2.
    EXPECT_LT(text.indexOf(QStringLiteral("Teilnehmerliste")), text.indexOf(QStringLiteral("ÄÖÜ")));
    // pdftotext separates pages with a form feed, so its first position is where page 2 begins.
    const qsizetype seite2 = text.indexOf(QLatin1Char('\f'));
    EXPECT_LT(text.indexOf(QStringLiteral("Spieler 48 ")), seite2);
    EXPECT_GT(text.indexOf(QStringLiteral("Spieler 49 ")), seite2);

    const QStringList fonts =
        lauf(QStringLiteral("pdffonts"), {pfad}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two header lines before one line per font, so more than two lines means at
    // least one font.
    ASSERT_GT(fonts.size(), 2);
    for (const QString& zeile : fonts.mid(2)) {
        EXPECT_TRUE(zeile.startsWith(QStringLiteral("LiberationSans"))) << zeile.toStdString();
        const QStringList f = zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The emb column is followed by sub, uni and the two numbers of the object ID, which makes
        // it the fifth field from the end.
        EXPECT_EQ(f.value(f.size() - 5), QStringLiteral("yes")) << zeile.toStdString(); // "emb"
    }
}

TEST(PdfAusgabe, AFailedWriteLeavesTheOldFileOrNone) {
    QTemporaryDir dir;
    // The folder "kein" does not exist, so the write must fail and leave no file.
    const QString fehlt = dir.filePath(QStringLiteral("kein/ordner.pdf"));
    EXPECT_FALSE(pdfSchreiben(listenDokument(umlautListe(1)), fehlt));
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_EQ(nichtSchreibbar(fehlt),
              QStringLiteral("Die Datei ") + fehlt + QStringLiteral(" kann nicht geschrieben werden."));

    // An existing file is replaced as a whole.
    const QString pfad = dir.filePath(QStringLiteral("alt.pdf"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    // The four bytes "alt" must be gone entirely: the file now starts as a PDF.
    ASSERT_TRUE(pdfSchreiben(listenDokument(umlautListe(1)), pfad));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    // Only the target file may remain, with no temporary or backup file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.pdf")});
}

TEST(RtfAusgabe, MatchesTheGoldenText) {
    Liste l = umlautListe(1);
    // A group header band in front of the first row, with braces that RTF must escape as "\{" and
    // "\}".
    Band g;
    g.art = BandArt::Gruppe1;
    g.zellen = {QStringLiteral("Herren {A}")};
    l.baender.insert(l.baender.begin(), g);
    const QByteArray erwartet =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n"
        "\\fs20\n"
        "\\pard{\\b Stadtmeisterschaft Wei\\u223?enburg}\\par\n"
        "\\pard Teilnehmerliste\\par\n"
        "\\pard Anzahl: 1\\par\n"
        "\\trowd\\trgaph70\\cellx567\\cellx5216\\cellx7370\n"
        "\\pard\\intbl {\\b Nr.}\\cell\n"
        "\\pard\\intbl {\\b Name, Vorname}\\cell\n"
        "\\pard\\intbl\\qr {\\b Startgeld}\\cell\n"
        "\\row\n"
        "\\pard{\\b Herren \\{A\\}}\\par\n"
        "\\trowd\\trgaph70\\cellx567\\cellx5216\\cellx7370\n"
        "\\pard\\intbl 1.\\cell\n"
        "\\pard\\intbl \\u196?\\u214?\\u220? \\u228?\\u246?\\u252? \\u223?, J\\u252?rgen\\cell\n"
        "\\pard\\intbl\\qr 8,00 \\u8364?\\cell\n"
        "\\row\n"
        "\\pard\\par\n"
        "}\n";
    EXPECT_EQ(rtfText(l), erwartet);

    QTemporaryDir dir;
    // A missing folder makes the write fail; the successful write must store exactly the golden
    // bytes.
    EXPECT_FALSE(rtfSchreiben(l, dir.filePath(QStringLiteral("kein/x.rtf"))));
    ASSERT_TRUE(rtfSchreiben(l, dir.filePath(QStringLiteral("x.rtf"))));
    QFile f(dir.filePath(QStringLiteral("x.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), erwartet);
}
