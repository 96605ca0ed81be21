/*
 * Converts between Windows-1252 bytes and Unicode without any codec. A table of its own covers
 * 0x80..0x9F, and the identity covers every other byte. encode and decode work one character at a
 * time through byteOf and codePointOf.
 */
#include "exchange/Windows1252.h"

namespace ralivo::Windows1252 {

namespace {
// 0x80..0x9F; the rest equals Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

// Code points below 0x80 or in 0xA0..0xFF map to the same byte, and any other code point is
// searched for in the table; e.g. U+00E9 gives 0xE9 directly, while U+4E2D finds no entry and
// gives -1.
int byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (codePointOf(static_cast<unsigned char>(0x80 + i)) == cp)
            return 0x80 + i;
    return -1;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(QChar(char16_t(codePointOf(static_cast<unsigned char>(c)))));
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        // A surrogate pair is joined first, so a character outside the BMP yields one '?' rather
        // than two; a lone surrogate becomes '?' on its own.
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int b = byteOf(cp);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace ralivo::Windows1252
