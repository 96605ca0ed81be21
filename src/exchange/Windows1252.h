#pragma once

#include <QByteArray>
#include <QString>

namespace ralivo {

// The single-byte code page of the exchange files. A table of its own: Qt's codec depends
// on ICU being linked, and the tests compare the two where it is.
namespace Windows1252 {

// The byte of a code point, or -1 when the code page cannot hold it.
int byteOf(char32_t codePoint);
// Every byte decodes; the five bytes the code page leaves open map to the C1 code point.
char32_t codePointOf(unsigned char byte);

QString decode(const QByteArray& bytes);
// Code points the code page cannot hold become '?'.
QByteArray encode(const QString& text);

} // namespace Windows1252
} // namespace ralivo
