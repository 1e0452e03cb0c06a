#include <gtest/gtest.h>

#include <cmath>

#include "platform/ErrorTrap.h"
#include "platform/RecordCodec.h"
#include "support/TarvikTest.h"

class RecordCodecTest : public TarvikTest {};

TEST_F(RecordCodecTest, FieldsLandLittleEndianAtTheirOffsets) {
    RecordWriter w(32);
    w.i16(0, -2);          // FE FF
    w.i32(2, 0x12345678);  // 78 56 34 12
    w.f32(6, 1.0f);        // 00 00 80 3F
    w.f64(10, -2.0);       // 00 .. 00 C0
    w.text(18, 6, "TARVIK");
    w.text(24, 4, "ab");  // blank-padded
    w.i8(28, 0xAB);
    const QByteArray expected = QByteArray::fromHex(
        "feff"
        "78563412"
        "0000803f"
        "00000000000000c0"
        "54415256494b"
        "61622020"
        "ab000000");
    EXPECT_EQ(w.bytes().toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(w.size(), 32);

    RecordReader r(w.bytes());
    EXPECT_EQ(r.i16(0), -2);
    EXPECT_EQ(r.i32(2), 0x12345678);
    EXPECT_EQ(r.f32(6), 1.0f);
    EXPECT_EQ(r.f64(10), -2.0);
    EXPECT_EQ(r.text(18, 6), "TARVIK");
    EXPECT_EQ(r.text(24, 4), "ab  ");
    EXPECT_EQ(r.u8(28), 0xAB);
    EXPECT_EQ(r.raw(29, 3), QByteArray(3, '\0'));  // spare bytes stay zero
}

TEST_F(RecordCodecTest, RoundTripsKeepEveryBit) {
    const float singles[] = {0.0f, -0.0f, 3.14159265f, -1e-38f, 3.4e38f, 12345678.0f};
    const double doubles[] = {0.0, 1.0 / 3.0, -1e300, 5e-324, 2.5};
    const qint32 longs[] = {0, -1, 2147483647, -2147483647 - 1, 100000};
    const qint16 ints[] = {0, -1, 32767, -32768};
    for (float f : singles) {
        RecordWriter w(7);
        w.f32(3, f);
        EXPECT_EQ(std::signbit(RecordReader(w.bytes()).f32(3)), std::signbit(f));
        EXPECT_EQ(RecordReader(w.bytes()).f32(3), f);
    }
    for (double d : doubles) {
        RecordWriter w(9);
        w.f64(1, d);
        EXPECT_EQ(RecordReader(w.bytes()).f64(1), d);
    }
    for (qint32 v : longs) {
        RecordWriter w(5);
        w.i32(1, v);
        EXPECT_EQ(RecordReader(w.bytes()).i32(1), v);
    }
    for (qint16 v : ints) {
        RecordWriter w(3);
        w.i16(1, v);
        EXPECT_EQ(RecordReader(w.bytes()).i16(1), v);
    }
}

TEST_F(RecordCodecTest, FixedTextIsCutPaddedAndLatin1) {
    EXPECT_EQ(fixedText("Feet", 6), QByteArray("Feet  "));
    EXPECT_EQ(fixedText("Caliper arm", 7), QByteArray("Caliper"));
    EXPECT_EQ(fixedText("", 3), QByteArray("   "));
    EXPECT_EQ(fixedText(QString::fromUtf8("\xc2\xb0"
                                          "C"),
                        3),
              QByteArray("\xb0"
                         "C "));                                                   // degree
    EXPECT_EQ(fixedText(QString::fromUtf8("\xe2\x82\xac"), 2), QByteArray("? "));  // euro
    RecordWriter w(4);
    w.text(0, 4, QString::fromUtf8("\xc2\xb5m"));
    EXPECT_EQ(RecordReader(w.bytes()).text(0, 4), QString::fromUtf8("\xc2\xb5m  "));
}

TEST_F(RecordCodecTest, ChangingFieldsOfARecordReadBack) {
    RecordWriter first(8);
    first.i32(0, 7);
    first.i32(4, 9);
    RecordWriter again(first.bytes(), 10);  // grown records get zero bytes
    again.i32(4, -9);
    RecordReader r(again.bytes());
    EXPECT_EQ(r.size(), 10);
    EXPECT_EQ(r.i32(0), 7);
    EXPECT_EQ(r.i32(4), -9);
    EXPECT_EQ(r.i16(8), 0);
    EXPECT_EQ(RecordWriter(first.bytes(), 4).size(), 4);
}

TEST_F(RecordCodecTest, OffsetsOutsideTheRecordAreSubscriptFaults) {
    RecordWriter w(8);
    RecordReader r(QByteArray(8, '\0'));
    const std::function<void()> outside[] = {
        [&] { w.i32(5, 1); },    [&] { w.f64(1, 1.0); },
        [&] { w.i16(-1, 1); },   [&] { w.text(6, 3, "abc"); },
        [&] { w.raw(7, "ab"); }, [&] { w.i8(8, 1); },
        [&] { r.i32(5); },       [&] { r.f64(1); },
        [&] { r.u8(-1); },       [&] { r.text(0, 9); },
        [&] { r.raw(4, -1); },   [&] { r.i16(7); },
    };
    for (const auto& f : outside) EXPECT_EQ(faultNumberOf(f), platform::errSubscript);
    EXPECT_EQ(w.bytes(), QByteArray(8, '\0'));  // nothing written past or inside
    EXPECT_EQ(faultNumberOf([&] { w.i32(4, 1); }), 0);
    EXPECT_EQ(faultNumberOf([&] { r.f64(0); }), 0);
}
