#pragma once

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace ralivo {

// A text on one line, clipped to its box; positions and sizes in millimetres on the paper.
struct TextElement {
    QRectF box;
    QString text;
    QString familie = QStringLiteral("Liberation Sans");
    double punkt = 10;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    QColor farbe = Qt::black;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
};

struct LinienElement {
    QPointF von;
    QPointF bis;
    double breite = 0.2;
    QColor farbe = Qt::black;
};

struct RechteckElement {
    QRectF box;
    QColor farbe;
};

struct BildElement {
    QRectF box;
    QImage bild;
};

using Element = std::variant<TextElement, LinienElement, RechteckElement, BildElement>;

struct Seite {
    std::vector<Element> elemente;

    // Every text of the page, in drawing order: what "Suchen" looks in.
    QStringList texte() const;
};

// A printable document: paper, orientation and its finished pages.
struct Dokument {
    QString exportName;
    QPageSize::PageSizeId papier = QPageSize::A4;
    QPageLayout::Orientation ausrichtung = QPageLayout::Portrait;
    std::vector<Seite> seiten;

    // Paper size in millimetres, turned by the orientation.
    QSizeF papierMm() const;
    // The first page from start on (0-based, wrapping) whose text contains the text, ignoring case;
    // -1 when none has it.
    int suchen(const QString& text, int start) const;
};

} // namespace ralivo
