/*
 * Turns raw file-name bytes into QString text and back without losing a byte, and makes a display
 * form of such text. nameText walks the bytes with utf8At, decodes what it accepts and stores each
 * refused byte as KeptBase plus its value. nameBytes undoes this, using isKept to spot those units
 * and appendUtf8 for the rest. readableName is for showing only: it replaces characters, so its
 * result must not be turned back into a path.
 */
#include "platform/NameBytes.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

// Byte 0xE9 becomes the unit 0xDCE9, a low surrogate, which utf8At refuses to decode; so a kept
// byte cannot be confused with a decoded character.
constexpr char16_t KeptBase = 0xDC00;  // a kept byte b is KeptBase + b (b from 0x80)

bool isKept(char16_t u) {
    return u >= KeptBase + 0x80 && u <= KeptBase + 0xFF;
}

// Does not check c: the caller must pass no surrogate and nothing beyond U+10FFFF. U+00E9 comes
// out as 0xC3 0xA9.
void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at bytes[at] (1 to 4) and its character, or 0
// when the byte there begins none: no overlong form, no surrogate, nothing beyond U+10FFFF.
int utf8At(const unsigned char* bytes, qsizetype size, qsizetype at, char32_t& c) {
    const unsigned char b = bytes[at];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int length = 0;
    char32_t least = 0;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms, so
    // they fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused before its missing bytes are read.
    if (at + length > size) return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = bytes[at + i];
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // 0xED 0xB3 0xA9 would decode to 0xDCE9, the very unit that keeps byte 0xE9, and nameBytes
    // would then write one byte for three. Refused here, the three bytes are kept one by one.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// The Windows code page's characters for the bytes 0x80 to 0x9F (U+FFFD where it has none); from
// 0xA0 on it is Latin-1.
constexpr std::array<char16_t, 32> WindowsHigh = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

QByteArray nameBytes(const QString& name) {
    QByteArray out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n &&
                   QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            // Steps over the low half, which can itself lie in the kept range: U+10080 is 0xD800
            // 0xDC80, and its second unit taken alone would be written as byte 0x80.
            ++i;
        } else if (isKept(u)) {
            out += char(u - KeptBase);
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);  // as Qt writes a surrogate on its own
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString nameText(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at < n;) {
        char32_t c = 0;
        const int length = utf8At(b, n, at, c);
        if (length == 0) {
            out += QChar(char16_t(KeptBase + b[at]));
            // Moves on by one byte only, so that good text after a bad byte is still read: in 0xE9
            // 0x74 the first is kept and the second is read as "t".
            ++at;
            continue;
        }
        if (c >= 0x10000) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        at += length;
    }
    return out;
}

QString nameText(const char* bytes) {
    // The bytes must end in a zero, since strlen finds the length.
    return nameText(QByteArray(bytes, qsizetype(std::strlen(bytes))));
}

bool holdsKeptBytes(const QString& name) {
    for (const QChar c : name)
        if (isKept(c.unicode())) return true;
    return false;
}

QString readableName(const QString& name) {
    QString out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        if (u == '\n' || u == '\r') {
            out += QChar(char16_t(0x21B5));  // a line break
        } else if (u == '\t') {
            out += QChar(char16_t(0x2192));
        } else if (u < 0x20 || u == 0x7F) {
            out += QChar(char16_t(0xFFFD));
        } else if (isKept(u)) {
            const int byte = u - KeptBase;
            // isKept guarantees a byte of at least 0x80, so the index stays within 0 to 31: byte
            // 0x80 takes entry 0, the euro sign, while 0xE9 becomes U+00E9 directly.
            out += QChar(byte < 0xA0 ? WindowsHigh[size_t(byte - 0x80)] : char16_t(byte));
        } else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029) {
            out += QChar(char16_t(0xFFFD));  // controls and separators that would break the line
        } else if (QChar::isHighSurrogate(u) && i + 1 < n &&
                   QChar::isLowSurrogate(name[i + 1].unicode())) {
            out += name[i];
            out += name[++i];
        } else if (QChar::isSurrogate(u)) {
            out += QChar(char16_t(0xFFFD));
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace platform
