// Names as the file system gives them: every byte string comes back from its text as the same
// bytes, UTF-8 reads as the text it is, and a list shows any name on one line, readably.

#include <gtest/gtest.h>

#include <QString>

#include "platform/NameBytes.h"

namespace {

using platform::holdsKeptBytes;
using platform::nameBytes;
using platform::nameText;
using platform::readableName;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += char(v);
    return out;
}

// Every name of one and two bytes, and a sweep of three- and four-byte names spread over every
// lead byte, turns into text and back into the same bytes; a name that is UTF-8 is read as Qt
// reads it, and holds no kept byte.
TEST(NameBytes, EveryByteStringRoundTrips) {
    int kept = 0;
    for (int a = 1; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const QByteArray name = b == 0 ? bytes({a}) : bytes({a, b});
            const QString text = nameText(name);
            ASSERT_EQ(nameBytes(text), name) << name.toHex().toStdString();
            const bool utf8 = QString::fromUtf8(name).toUtf8() == name;
            ASSERT_EQ(holdsKeptBytes(text), !utf8) << name.toHex().toStdString();
            if (utf8) {
                ASSERT_EQ(text, QString::fromUtf8(name)) << name.toHex().toStdString();
            }
            kept += holdsKeptBytes(text) ? 1 : 0;
        }
    EXPECT_GT(kept, 10000);
    // Three and four bytes: every lead byte with continuation and other bytes after it.
    const int tails[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (int lead = 0x80; lead < 256; ++lead)
        for (int b : tails)
            for (int c : tails)
                for (int d : {-1, 0x80, 0xBF, 0x41}) {
                    QByteArray name = bytes({lead, b == 0 ? 0x20 : b, c == 0 ? 0x20 : c});
                    if (d >= 0) name += char(d);
                    ASSERT_EQ(nameBytes(nameText(name)), name) << name.toHex().toStdString();
                    if (QString::fromUtf8(name).toUtf8() == name) {
                        ASSERT_EQ(nameText(name), QString::fromUtf8(name));
                    }
                }
}

// The forms UTF-8 does not allow are kept byte by byte, never read as a character: an overlong
// "/", an encoded surrogate, a code beyond U+10FFFF, a sequence cut short.
TEST(NameBytes, WhatIsNoUtf8IsKeptByteForByte) {
    const struct {
        QByteArray name;
        int keptBytes;
    } cases[] = {
        {bytes({'B', 'H', 0xE9, '_', 'G'}), 1},  // Latin-1 "é"
        {bytes({0xC0, 0xAF}), 2},                // an overlong "/"
        {bytes({0xED, 0xA0, 0x80}), 3},          // U+D800 written out
        {bytes({0xF4, 0x90, 0x80, 0x80}), 4},    // U+110000
        {bytes({0xE2, 0x82}), 2},                // "€" cut short
        {bytes({0xE2, 0x82, 0xAC}), 0},          // "€" whole
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 0},    // a character beyond the first plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toHex().toStdString());
        const QString text = nameText(c.name);
        int kept = 0;
        for (const QChar ch : text) kept += ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF;
        EXPECT_EQ(kept, c.keptBytes);
        EXPECT_EQ(nameBytes(text), c.name);
    }
    // Text the program makes itself is written as UTF-8, as Qt writes it.
    for (const QString& text : {QString("BH1_K327_01.trv"), QString("Soci\u00e9t\u00e9 %1 \\ n")})
        EXPECT_EQ(nameBytes(text), text.toUtf8());
}

// A list shows a name on one line: a control character as its symbol, a kept byte as the Windows
// code page's character, anything else as it is.
TEST(NameBytes, ANameShowsReadablyOnOneLine) {
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {"BH1_GAM_01", "BH1_GAM_01"},
        {"BH\\4_GAM_01 %1", "BH\\4_GAM_01 %1"},
        {"BH1\nGAM\r01", "BH1\u21b5GAM\u21b501"},
        {"a\tb\x7f\x01", "a\u2192b\ufffd\ufffd"},
        {nameText(bytes({'S', 'o', 'c', 'i', 0xE9, 't', 0xE9})), "Soci\u00e9t\u00e9"},
        {nameText(bytes({0x80, 0x81, 0x9F})), "\u20ac\ufffd\u0178"},
        {"line\u2028break\u0085", "line\ufffdbreak\ufffd"},
        {nameText(bytes({0xF0, 0x9F, 0x98, 0x80})), "\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(readableName(c.name), c.shown);
    }
}

}  // namespace
