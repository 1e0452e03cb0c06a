// Frame buffers: elements 1..size, an index outside is a subscript fault for a read and for a
// write, and only the decoders' own accessor reads 0 there.

#include "platform/OneBasedBuffer.h"

#include "support/TarvikTest.h"

TEST(OneBasedBuffer, AnIndexOutsideIsASubscriptFaultAndOnlyByteOrZeroReadsZeroThere) {
    OneBasedBuffer<qint32> b(4, 7);
    b(1) = 10;
    b(4) = 40;
    const OneBasedBuffer<qint32>& c = b;
    EXPECT_EQ(c.size(), 4);
    EXPECT_EQ(c.byteOrZero(1), 10);
    EXPECT_EQ(c.byteOrZero(2), 7);
    EXPECT_EQ(c(4), 40);
    const OneBasedBuffer<qint32> before = b;
    for (int i : {-1, 0, 5, 1001, 1 << 20}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(faultNumberOf([&] { b(i) = 1; }), platform::errSubscript);
        EXPECT_EQ(faultNumberOf([&] { (void)c(i); }), platform::errSubscript);
        EXPECT_EQ(c.byteOrZero(i), 0);
        EXPECT_FALSE(c.holds(i));
    }
    EXPECT_EQ(b, before);  // nothing written anywhere
    EXPECT_EQ(faultNumberOf([] { (void)OneBasedBuffer<qint32>()(1); }), platform::errSubscript);
}
