#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;

namespace ralivo {

struct Seite;
struct Dokument;

// Draws one page of papierMm millimetres into the target rectangle of the painter's device
// (device pixels), scaled to fit and kept in proportion: PDF, printer, preview and thumbnail alike.
void seiteMalen(QPainter& painter, const Seite& seite, const QSizeF& papierMm, const QRectF& ziel);

// Every page of the document on a paged device (a PDF writer or a printer) set to the document's
// paper, without margins; false when the device cannot be painted on.
bool dokumentMalen(const Dokument& dokument, QPagedPaintDevice& geraet);

} // namespace ralivo
