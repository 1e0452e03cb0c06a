// Sonic frames built by the box model's frame builder, decoded.

#include "VekFrames.h"
#include "equipment/EquipmentState.h"
#include "link/SonicScan.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {

class SonicScanTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        linkState().VekModel = VekBoxModel::Vek4;
        linkState().DepthCountScale = 0.25;
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        decodedScan().ScansReceived = 3;
    }
    // Decodes a frame as the sonic run takes it: its bytes from element 1 of a 5000-byte buffer.
    static void decode(const veksim::SonicScan& scan) {
        const QByteArray frame = veksim::sonicFrame(scan);
        runState().SonicSampleCount = qint16(scan.near.size());
        runState().SonicFrameLength = qint16(frame.size());
        OneBasedBuffer<qint32> buffer(SonicFrameBufferBytes);
        for (int k = 0; k < frame.size(); ++k) buffer(k + 1) = quint8(frame[k]);
        Vek_GetSonicValues(buffer);
    }
    static veksim::SonicScan shot(int samples) {
        veksim::SonicScan scan;
        scan.near.assign(size_t(samples), 0);
        scan.far.assign(size_t(samples), 0);
        return scan;
    }
};

TEST_F(SonicScanTest, AThousandSampleFrameCarriesItsDepthFromByte3001) {
    veksim::SonicScan scan = shot(1000);
    scan.near[0] = -1;
    scan.far[0] = -1;
    scan.near[1] = -2048;
    scan.far[1] = -2048;
    scan.near[2] = 2047;
    scan.far[2] = 2047;
    // The samples go as FF FF FF, 80 08 00 and 7F F7 FF; the depth count from byte 3001.
    scan.near[999] = 100;
    scan.far[999] = -300;
    scan.depthCount = 4000;
    scan.timeStep = 10000;
    scan.voltage = 2048;
    scan.current = 30;
    scan.aux = 0xABCD;
    scan.status = 0x91;
    decode(scan);
    const DecodedScan& s = decodedScan();
    const int expected[][2] = {{-1, -1}, {-2048, -2048}, {2047, 2047}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(s.SonicWaveforms(1, j), expected[j - 1][0]) << "sample " << j;
        EXPECT_EQ(s.SonicWaveforms(2, j), expected[j - 1][1]) << "sample " << j;
    }
    EXPECT_EQ(s.SonicWaveforms(1, 1000), 100);
    EXPECT_EQ(s.SonicWaveforms(2, 1000), -300);
    EXPECT_FLOAT_EQ(linkState().CurrentDepth, 10.0f);  // 4000 x 0.01 x 0.25
    EXPECT_EQ(s.ScanTimeStep, 10000);
    EXPECT_EQ(s.ToolVoltage, 99);  // 2048 counts as -2048: 99.328 V
    EXPECT_EQ(s.ToolCurrent, 16);  // 16.5 mA
    EXPECT_EQ(s.ScanAux, 0xABCD);
    EXPECT_EQ(linkState().VekLastStatus, 0x91);
    EXPECT_TRUE(s.ScanToRecord && s.DepthInRange && s.DepthPlausible);
    EXPECT_FALSE(s.DepthWarning);
}

TEST_F(SonicScanTest, TheLongestFramesAndTheFirstTwoOfARun) {
    veksim::SonicScan scan = shot(1500);
    scan.near[1499] = 5;
    scan.status = 0x95;
    decodedScan().RunTime = 77;
    decode(scan);
    EXPECT_EQ(decodedScan().SonicWaveforms(1, 1500), 5);
    EXPECT_EQ(linkState().VekLastStatus, 0x95);
    EXPECT_EQ(decodedScan().RunTime, 77);  // the sonic run keeps its own time

    decodedScan().ScansReceived = 2;
    scan.near[1499] = 6;
    decode(scan);
    EXPECT_EQ(decodedScan().SonicWaveforms(1, 1500), 5);
    EXPECT_FALSE(decodedScan().ScanToRecord);
}

}  // namespace

TEST(SonicWaveformPair, AWaveformOrSampleOutsideThePairIsASubscriptFault) {
    struct Case {
        int w, j;
    };
    // Outside in either index, each side; the last sample of waveform 1 sits next to the first
    // of waveform 2 in memory, so a sample one past it must not land there.
    const Case outside[] = {{0, 1}, {3, 1}, {1, 0}, {1, 2001}, {2, 2001}, {2, 0}, {-1, 5}};
    SonicWaveformPair pair;
    const SonicWaveformPair& c = pair;
    for (const Case& k : outside) {
        SCOPED_TRACE(testing::Message() << "(" << k.w << ", " << k.j << ")");
        EXPECT_EQ(faultNumberOf([&] { pair(k.w, k.j) = 7; }), platform::errSubscript);
        EXPECT_EQ(faultNumberOf([&] { (void)c(k.w, k.j); }), platform::errSubscript);
    }
    EXPECT_EQ(pair(2, 1), 0);
    EXPECT_EQ(pair(1, SonicWaveformPair::MaxSamples), 0);
    pair(1, SonicWaveformPair::MaxSamples) = 3;
    pair(2, 1) = -4;
    EXPECT_EQ(c(1, SonicWaveformPair::MaxSamples), 3);
    EXPECT_EQ(c(2, 1), -4);
}
