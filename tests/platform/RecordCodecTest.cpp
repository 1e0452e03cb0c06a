/*
 * Checks how records are turned into fixed-size byte blocks and back. The first tests use
 * RecordWriter and RecordReader directly, with byte offsets given by hand, and cover byte order,
 * text padding and offsets outside the block. The later ones use records that list their fields
 * once in a static fields function; encoding, decoding, offset lookup and the byte count all run
 * over that single list. Sample and Inner are complete layouts, while Faulty is wrong on purpose
 * so that the byte count has something to find.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/ErrorTrap.h"
#include "platform/OneBased.h"
#include "platform/RecordCodec.h"
#include "platform/RecordLayout.h"
#include "support/RecordChecks.h"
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
    // The padding blanks come back as part of the text; reading does not trim them.
    EXPECT_EQ(r.text(24, 4), "ab  ");
    EXPECT_EQ(r.u8(28), 0xAB);
    EXPECT_EQ(r.raw(29, 3), QByteArray(3, '\0'));  // spare bytes stay zero
}

TEST_F(RecordCodecTest, RoundTripsKeepEveryBit) {
    // The negative zero and the very small value are here because a conversion on the way could
    // lose a sign or flush a tiny number to zero.
    const float singles[] = {0.0f, -0.0f, 3.14159265f, -1e-38f, 3.4e38f, 12345678.0f};
    const double doubles[] = {0.0, 1.0 / 3.0, -1e300, 5e-324, 2.5};
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus is applied.
    const qint32 longs[] = {0, -1, 2147483647, -2147483647 - 1, 100000};
    const qint16 ints[] = {0, -1, 32767, -32768};
    for (float f : singles) {
        RecordWriter w(7);
        // The odd offset means the value is not aligned in memory, so the codec cannot count on
        // alignment. The loops below do the same.
        w.f32(3, f);
        // Zero and negative zero compare equal, so the sign bit needs a check of its own.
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
    // The degree sign is two bytes in UTF-8 but one in Latin-1, so the width of 3 leaves room for
    // one blank. The literals are split because C is a hex digit and would otherwise be read as
    // part of the escape before it.
    EXPECT_EQ(fixedText(QString::fromUtf8("\xc2\xb0"
                                          "C"),
                        3),
              QByteArray("\xb0"
                         "C "));                                                   // degree
    // The euro sign has no place in Latin-1 and becomes a single question mark; the width counts
    // characters, not UTF-8 bytes.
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
    // A size smaller than the old record cuts it, here to the first field.
    EXPECT_EQ(RecordWriter(first.bytes(), 4).size(), 4);
}

TEST_F(RecordCodecTest, OffsetsOutsideTheRecordAreSubscriptFaults) {
    // With 8 bytes, a four-byte field may start at 4 at the latest and an eight-byte one only at
    // 0. Most cases below start inside the record and run over its end; the others have a negative
    // offset or length.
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
    // The refused i32 at 5 would have had three of its bytes inside, so the range must be checked
    // before the first byte is stored.
    EXPECT_EQ(w.bytes(), QByteArray(8, '\0'));  // nothing written past or inside
    // The last offsets that still fit are accepted, which guards against a check that is one byte
    // too strict.
    EXPECT_EQ(faultNumberOf([&] { w.i32(4, 1); }), 0);
    EXPECT_EQ(faultNumberOf([&] { r.f64(0); }), 0);
}

// The one field list of a record: a made-up record with every kind of field the program's records
// use.
namespace {

// A nested record of 2 + 4 = 6 bytes. Its offsets count from its own start, so the same list
// serves wherever an outer record places it.
struct Inner {
    static constexpr int Size = 6;
    qint16 a = 0;
    FixedText<4> b;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.a);
        io(2, r.b);
    }
    bool operator==(const Inner&) const = default;
};

struct Sample {
    // The sum of the fields: 3 + 1 + 4 + 8 + 8 + 12 + 8 + 4 + 16 = 64. A field added or resized
    // below must keep this total and the offsets after it in step.
    static constexpr int Size = 64;
    FixedText<3> name;
    quint8 flag = 0;
    qint32 count = 0;
    OneBased<float, 2> values;
    std::array<std::array<qint16, 2>, 2> grid{};  // [a][b] stored a fastest
    std::array<Inner, 2> inner{};
    double scale = 0;
    QByteArray kept = QByteArray(4, '\0');
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.name);
        io(3, r.flag);
        io(4, r.count);
        io.array(8, r.values);
        io.grid(16, r.grid);
        io.array(24, r.inner);
        io(36, r.scale);
        io.bytes(44, 4, r.kept);
        // Spare bytes have no member, but they must be listed or the byte check would take them
        // for a gap. They are written as zeros.
        io.spare(48, 16);
    }
    bool operator==(const Sample&) const = default;
};

// A layout with a gap at 2-3, an overlap at 6-7 and a field past the end.
struct Faulty {
    static constexpr int Size = 10;
    qint16 a = 0;
    qint32 b = 0;
    qint32 c = 0;
    qint16 d = 0;
    template <class IO, class R>
    static void fields(IO& io, R& r) {
        io(0, r.a);
        io(4, r.b);
        io(6, r.c);
        // This field takes bytes 9 and 10: byte 9 already belongs to c, and byte 10 is beyond the
        // Size of 10.
        io(9, r.d);
    }
};

}  // namespace

TEST_F(RecordCodecTest, OneFieldListWritesReadsAndAccountsForEveryByte) {
    Sample s;
    s.name = "AB";
    s.flag = 0xC1;
    s.count = -2;
    s.values(2) = 1.0f;
    // An element lies at 16 + 2 * (a + 2 * b), so this one is at 18 and the next at 20. Two
    // different values show up a swapped index order.
    s.grid[1][0] = 0x0102;  // a = 1, b = 0: the second element stored
    s.grid[0][1] = 0x0304;  // a = 0, b = 1: the third
    s.inner[1] = {7, "xy"};
    s.scale = -2.0;
    s.kept = QByteArray("\x01\x02\x03\x04", 4);
    const QByteArray b = record::encode(s);
    EXPECT_EQ(b.toHex().toStdString(),
              "414220"    // name
              "c1"        // flag
              "feffffff"  // count
              "00000000"
              "0000803f"  // values(1), values(2)
              "0000"
              "0201"
              "0403"
              "0000"  // grid
              "000020202020"
              "070078792020"                      // inner
              "00000000000000c0"                  // scale
              "01020304"                          // kept
              "00000000000000000000000000000000"  // spare
    );
    Sample back;
    record::decode(b, back);
    EXPECT_TRUE(back == s);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(Sample);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(Inner);

    // Short bytes: a fault of the caller, or zero-filled where a file's last record may be cut.
    EXPECT_EQ(faultNumberOf([&] { record::decode(b.left(40), back); }), platform::errSubscript);
    const Sample cut = record::decodePadded<Sample>(b.left(6));
    EXPECT_EQ(cut.name.str(), "AB ");
    EXPECT_EQ(cut.count, 0xFFFE);  // the two bytes kept of -2: FE FF 00 00
    EXPECT_EQ(cut.scale, 0.0);
}

// One field changed in place in a stored record is found where the field list puts it.
TEST_F(RecordCodecTest, AFieldsOffsetComesFromTheFieldList) {
    const Sample s;
    EXPECT_EQ(record::offsetOf(s, s.flag), 3);
    EXPECT_EQ(record::offsetOf(s, s.values(2)), 12);
    EXPECT_EQ(record::offsetOf(s, s.grid[0][1]), 20);  // stored third
    // The second inner record starts at 24 + 6 = 30, and b is 2 bytes into it.
    EXPECT_EQ(record::offsetOf(s, s.inner[1].b), 32);  // a nested record's field
    EXPECT_EQ(record::offsetOf(s, s.inner[1]), 30);
    EXPECT_EQ(record::offsetOf(s, s.kept), 44);
    // This has the same type and value as s.count, so the lookup must go by where the field lies
    // and not by what it holds.
    const qint32 elsewhere = 0;
    EXPECT_EQ(faultNumberOf([&] { record::offsetOf(s, elsewhere); }), platform::errSubscript);
}

TEST_F(RecordCodecTest, TheByteCheckFindsGapsOverlapsAndFieldsPastTheEnd) {
    const std::vector<int> counts = record::coverage<Faulty>();
    // One count for each byte, with an extra entry for byte 10: bytes 2 and 3 are in no field, and
    // bytes 6, 7 and 9 are in two.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 0, 1, 1, 2, 2, 1, 2, /*past the end*/ 1}));
    EXPECT_FALSE(testing_support::everyByteInOneField<Faulty>("Faulty"));
}
