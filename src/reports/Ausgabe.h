#pragma once

#include <QByteArray>
#include <QString>

namespace ralivo {

struct Dokument;
struct Liste;

// Writes the document as PDF: vector output with embedded fonts, title the export name, creator
// "Ralivo". The file is written under a temporary name beside the target and renamed at the end,
// so it is complete or absent; an existing file is replaced. False when it cannot be written.
bool pdfSchreiben(const Dokument& dokument, const QString& pfad);

// The list as RTF: title lines as paragraphs (the first bold), a table row per caption and detail
// line, a bold paragraph per group header; no page breaks.
QByteArray rtfText(const Liste& liste);
bool rtfSchreiben(const Liste& liste, const QString& pfad);

// "Die Datei " + path + " kann nicht geschrieben werden.".
QString nichtSchreibbar(const QString& pfad);

} // namespace ralivo
