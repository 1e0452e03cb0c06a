/*
 * Compares the bytes built for both box models with expected bytes written out by hand: data
 * scans, single-scan replies and the long sonic frame, along with the depth-count and twelve-bit
 * encodings inside them. Each frame test fills a scan structure, builds the frame and compares it
 * whole or at chosen offsets, so a change in field order, width or sign handling shows up as a
 * byte difference.
 */
#include <gtest/gtest.h>

#include "Bytes.h"

#include "VekFrames.h"

using namespace veksim;

namespace {

TEST(VekFrames, DataScanLayoutsOfBothModels) {
    DataScan s;
    s.depthCount = -1;
    s.timeStep = 0x1388;
    s.channels = {0x0102, 0xA0B0};
    s.status = 0x81;
    s.current = 45;
    // Vek2Plus: L = 2C + 7, status at L-1, current (mA) at L.
    EXPECT_EQ(dataScanFrame(BoxModel::Vek2Plus, s),
              bytes({11, 0xFF, 0xFF, 0xFF, 0x13, 0x88, 0x01, 0x02, 0xA0, 0xB0, 0x81, 45}));
    // Vek4: L = 2C + 12, status at L-6, then aux, voltage and current words.
    s.status = 0x91;
    s.aux = 0x0A0B;
    s.voltage = voltageWord(50.0);
    s.current = currentWord(16.5);
    EXPECT_EQ(dataScanFrame(BoxModel::Vek4, s),
              bytes({16, 0xFF, 0xFF, 0xFF, 0x13, 0x88, 0x01, 0x02, 0xA0, 0xB0, 0x91, 0x0A, 0x0B,
                     0x04, 0x07, 0x00, 0x1E}));
    // Without channels C is 0: Vek2Plus gives L = 7 and 8 bytes in all, because L does not count
    // its own byte, and Vek4 gives L = 12.
    s.channels.clear();
    EXPECT_EQ(dataScanFrame(BoxModel::Vek2Plus, s).size(), 8);
    EXPECT_EQ(quint8(dataScanFrame(BoxModel::Vek4, s)[0]), 12);
}

TEST(VekFrames, DepthCountsAndTwelveBitWords) {
    struct Case {
        qint32 count;
        QByteArray sent;
    } cases[] = {
        {0, bytes({0, 0, 0})},
        {1, bytes({0, 0, 1})},
        {-1, bytes({0xFF, 0xFF, 0xFF})},
        {8388607, bytes({0x7F, 0xFF, 0xFF})},
        {-8388608, bytes({0x80, 0x00, 0x00})},
        {70000, bytes({0x01, 0x11, 0x70})},
    };
    for (const auto& c : cases) EXPECT_EQ(depthCountBytes(c.count), c.sent) << c.count;
    EXPECT_EQ(currentWord(16.5), 30);
    EXPECT_EQ(voltageWord(48.5), 1000);
    // Negative values keep their low twelve bits in two's complement.
    EXPECT_EQ(twelveBit(-1), 0xFFF);
    EXPECT_EQ(twelveBit(-2048), 0x800);
}

TEST(VekFrames, Vek4SingleScanReplyHasNineBytesAndNoLengthByte) {
    DataScan s;
    s.depthCount = 5;
    s.timeStep = 2;
    s.voltage = 0x123;
    s.current = 0xFFF;
    EXPECT_EQ(singleScanReply(BoxModel::Vek4, s), bytes({0, 0, 5, 0, 2, 0x01, 0x23, 0x0F, 0xFF}));
    s.status = 0x81;
    EXPECT_EQ(singleScanReply(BoxModel::Vek2Plus, s), dataScanFrame(BoxModel::Vek2Plus, s));
}

TEST(VekFrames, SonicFramePacksTwoWaveformsThenTheBoxFields) {
    SonicScan s;
    s.near.assign(1000, 0);
    s.far.assign(1000, 0);
    s.near[0] = -1;
    s.far[0] = -1;
    s.near[1] = -2048;
    s.far[1] = -2048;
    s.near[2] = 2047;
    s.far[2] = 2047;
    s.depthCount = 0x010203;
    s.status = 0x91;
    const QByteArray f = sonicFrame(s);
    // Two waveforms of 1000 twelve-bit samples take 3000 bytes, and the box fields add 24.
    ASSERT_EQ(f.size(), 3024);
    // A near and a far sample share three bytes: 0x800 with 0x800 becomes 80 08 00.
    EXPECT_EQ(f.left(9), bytes({0xFF, 0xFF, 0xFF, 0x80, 0x08, 0x00, 0x7F, 0xF7, 0xFF}));
    // Bytes are numbered from 1: the depth starts at byte 3001, the status is byte 3014.
    EXPECT_EQ(f.mid(3000, 3), bytes({1, 2, 3}));
    EXPECT_EQ(quint8(f[3013]), 0x91);
}

}  // namespace
