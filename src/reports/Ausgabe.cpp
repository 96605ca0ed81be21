/*
 * Writes reports to disk: a Dokument as PDF through the painter, and a Liste as RTF built byte by
 * byte. Both go through QSaveFile, so the target file is replaced only by a successful commit and
 * is left untouched when painting or writing fails.
 */
#include "reports/Ausgabe.h"

#include "reports/Liste.h"
#include "reports/Maler.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace ralivo {

QString nichtSchreibbar(const QString& pfad) {
    return QStringLiteral("Die Datei ") + pfad + QStringLiteral(" kann nicht geschrieben werden.");
}

// The writer lives in its own block, so it is destroyed before the file is committed or cancelled;
// the page is painted at 1200 dpi.
bool pdfSchreiben(const Dokument& dokument, const QString& pfad) {
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        QPdfWriter pdf(&datei);
        pdf.setTitle(dokument.exportName);
        pdf.setCreator(QStringLiteral("Ralivo"));
        pdf.setResolution(1200);
        ok = dokumentMalen(dokument, pdf);
    }
    if (!ok) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

namespace {

QByteArray rtf(const QString& s) {
    QByteArray out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t' || u == '\n' || u == '\r') {
            out += ' ';
        } else if (u < 128) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// Column edges in twips from the left margin.
QByteArray zeile(const std::vector<ListenSpalte>& spalten, const QStringList& zellen, bool fett) {
    // The millimetre edge converts as mm × 1440 / 25.4; for example, links 10 and breite 30 give
    // 40 mm, which is 1574.8 twips and rounds to \cellx1575. A missing cell prints empty.
    QByteArray out = "\\trowd\\trgaph70";
    for (const ListenSpalte& s : spalten)
        out += "\\cellx" + QByteArray::number(qRound((s.links + s.breite) * 1440 / 25.4));
    out += '\n';
    for (size_t c = 0; c < spalten.size(); ++c) {
        out += "\\pard\\intbl";
        if (spalten[c].ausrichtung & Qt::AlignRight)
            out += "\\qr";
        out += ' ';
        const QByteArray t = rtf(zellen.value(static_cast<qsizetype>(c)));
        out += fett ? "{\\b " + t + "}" : t;
        out += "\\cell\n";
    }
    out += "\\row\n";
    return out;
}

} // namespace

// The tournament name, when present, becomes the bold first line above the title. The count line
// appears only when anzahl is 0 or more. Group bands become a bold paragraph of their first cell,
// and other bands use their own columns when they have any.
QByteArray rtfText(const Liste& liste) {
    const ListenDefinition& d = liste.definition;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n\\fs20\n";
    QStringList titel;
    if (!d.turnier.isEmpty())
        titel << d.turnier;
    titel << d.titel;
    for (qsizetype i = 0; i < titel.size(); ++i)
        out += i == 0 ? "\\pard{\\b " + rtf(titel[i]) + "}\\par\n" : "\\pard " + rtf(titel[i]) + "\\par\n";
    for (const auto& [label, wert] : d.zaehler)
        out += "\\pard " + rtf(label + QLatin1Char(' ') + wert) + "\\par\n";
    if (d.anzahl >= 0)
        out += "\\pard " + rtf(QStringLiteral("Anzahl: ") + QString::number(d.anzahl)) + "\\par\n";
    if (d.spaltenkopf()) {
        QStringList k;
        for (const ListenSpalte& s : d.spalten)
            k << s.titel;
        out += zeile(d.spalten, k, true);
    }
    for (const Band& b : liste.baender) {
        if (b.gruppe())
            out += "\\pard{\\b " + rtf(b.zellen.value(0)) + "}\\par\n";
        else
            out += zeile(b.eigeneSpalten.empty() ? d.spalten : b.eigeneSpalten, b.zellen, b.fett);
    }
    out += "\\pard\\par\n}\n";
    return out;
}

// A failed write cancels the save, so any existing file keeps its old contents.
bool rtfSchreiben(const Liste& liste, const QString& pfad) {
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    if (datei.write(rtfText(liste)) < 0) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

} // namespace ralivo
