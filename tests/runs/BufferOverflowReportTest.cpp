/*
 * Checks the text report written when more bytes arrive than one scan announced. A test builds raw
 * scan bytes, stores them with their announced length in the shared decoded-scan state, then
 * compares the returned lines. The report reads its inputs from global settings, run, equipment
 * and link state, so these have to be set before the call. The cases cover the wording, the byte
 * count at which a second scan is decoded, the depth comparison, the byte listing and long scans.
 */
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/Version.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "runs/BufferOverflowReport.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {
// A Vek2Plus scan of `length` bytes (the length byte not counted): depth count, time step, then
// filler bytes counting up from `fill`.
std::vector<int> scanBytes(int length, qint32 depthCount, int timeStep, int fill) {
    std::vector<int> b(size_t(length), 0);
    // The count goes high byte first: 123450 becomes 1, 226, 58. Five bytes are written whatever
    // the length, so `length` must be at least 5.
    b[0] = (depthCount >> 16) & 0xFF;
    b[1] = (depthCount >> 8) & 0xFF;
    b[2] = depthCount & 0xFF;
    b[3] = (timeStep >> 8) & 0xFF;
    b[4] = timeStep & 0xFF;
    for (int k = 5; k < length; ++k) b[size_t(k)] = (fill + k) & 0xFF;
    return b;
}
}  // namespace

// Gives each test fixed report inputs and a way to store an interrupted read.
class BufferOverflowReportTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // These values show up in the expected heading lines: DEPTH, interval 2.5, and a speed of
        // 9.25 printed as 9.3.
        settings().LoggingMethod = SamplingMethod::Depth;
        settings().SamplingInterval = 2.5f;
        runState().LastSpeed = 9.25f;
        setOverflowScanDecoder(plainDepthAndTime);
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;  // a winch counting plain hundredths
    }
    // Fills the interrupted read: the announced length and the bytes stored from 1 on.
    void received(int expected, const std::vector<int>& bytes, int overflowType = 1) {
        auto& s = decodedScan();
        s.RxScanLength = qint16(expected);
        // This is the full stored count; the report prints one less, so 23 stored bytes read as
        // "received 22".
        s.ScanBytesRead = qint16(bytes.size());
        s.OverflowType = qint16(overflowType);
        // Entries past the new bytes are not cleared, so after a longer read only ScanBytesRead
        // marks where the current data ends.
        for (size_t i = 0; i < bytes.size(); ++i) s.ScanBuffer(int(i) + 1) = bytes[i];
    }
};

TEST_F(BufferOverflowReportTest, AFullSecondScanIsDecodedAndEveryByteListed) {
    // Two 11-byte scans and one byte more: R = 2E + 1.
    std::vector<int> bytes = scanBytes(11, 10000, 5000, 10);
    const std::vector<int> second = scanBytes(11, 123450, 4996, 50);
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.push_back(255);
    received(11, bytes);

    // Time steps are tenths of a millisecond, so 4996 is 499.6 and prints as 500. The second
    // depth, 123450 hundredths, is 1,234.50 m against 100.00 m, hence the corrupted verdict.
    EXPECT_EQ(bufferOverflowReport("Monday 16-Mar-26 09:00:00"),
              (QStringList{
                  "Monday 16-Mar-26 09:00:00  Tarvik - Version " + versionAndBuildText(),
                  "   Buffer overflow type 1 expected 11 chars, received 22",
                  "   Sampling method DEPTH  interval 2.5  Speed 9.3",
                  "   Initial buffer bytes give values :  Depth 100.00  time 500 msecs ",
                  "   Additional buffer bytes give values :  Depth 1,234.50  time 500 msecs",
                  "   The additional buffer bytes appear to indicate corrupted",
                  "   or spurious Vek data as the depth value is not sensible",
                  "   Byte values 000 039 016 019 136 015 016 017 018 019 ",
                  "   Byte values 020 001 226 058 019 132 055 056 057 058 ",
                  "   Byte values 059 060 255 ",
                  "",
              }));
}

TEST_F(BufferOverflowReportTest, ASecondScanNeedsTwiceTheAnnouncedLengthAndOneByteMore) {
    // With 11 bytes announced the threshold is 2 * 11 + 1 = 23. 22 falls one short, and 5 does not
    // even fill the first scan.
    struct Case {
        int received;
        bool analysed;
    } cases[] = {{22, false}, {23, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        std::vector<int> bytes = scanBytes(11, 10000, 5000, 10);
        const std::vector<int> more = scanBytes(12, 10005, 5000, 10);
        bytes.insert(bytes.end(), more.begin(), more.end());
        bytes.resize(size_t(c.received));
        received(11, bytes);
        const QStringList lines = bufferOverflowReport("t");
        // contains() needs the whole line to match, while filter() below accepts a part of it.
        EXPECT_EQ(lines.contains("   Insufficient remaining bytes to analyse as a full scan"),
                  !c.analysed);
        EXPECT_EQ(lines.filter("Additional buffer bytes").size(), c.analysed ? 1 : 0);
    }
}

TEST_F(BufferOverflowReportTest, DepthsApartByAFifthOfAMetreOrMoreAreCorruptData) {
    // A Vek4 counts quarter centimetres.
    linkState().DepthCountScale = 0.25;
    // The first scan's 40000 quarter centimetres are 100.00 m. Differences of 0.25 m either way
    // count as corrupt and 0.125 m does not, so the sign must not matter.
    struct Case {
        qint32 secondCount;
        const char* verdict;
    } cases[] = {
        {40100, "   The additional buffer bytes appear to indicate corrupted"},  // 100.25 m
        {40050, "   It appears that the Vek sent valid scan data therefore"},    // 100.125 m
        {39900, "   The additional buffer bytes appear to indicate corrupted"},  // 99.75 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondCount);
        std::vector<int> bytes = scanBytes(12, 40000, 100, 0);
        const std::vector<int> second = scanBytes(12, c.secondCount, 100, 0);
        bytes.insert(bytes.end(), second.begin(), second.end());
        bytes.push_back(0);
        received(12, bytes, 2);
        const QStringList lines = bufferOverflowReport("t");
        // Stops this test before the indexing below could run past a shorter list.
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[5], c.verdict);
        EXPECT_EQ(lines[3], "   Initial buffer bytes give values :  Depth 100.00  time 10 msecs ");
    }
}

TEST_F(BufferOverflowReportTest, TwentyFiveBytesGiveThreeLinesOfTenTenAndFive) {
    // 25 bytes against 20 announced is too few for a second scan (41 needed), yet all of them are
    // still listed.
    std::vector<int> bytes(25);
    for (int i = 0; i < 25; ++i) bytes[size_t(i)] = i * 10;
    received(20, bytes);
    const QStringList dump = bufferOverflowReport("t").filter("   Byte values ");
    EXPECT_EQ(dump, (QStringList{
                        "   Byte values 000 010 020 030 040 050 060 070 080 090 ",
                        "   Byte values 100 110 120 130 140 150 160 170 180 190 ",
                        "   Byte values 200 210 220 230 240 ",
                    }));
}

TEST_F(BufferOverflowReportTest, AScanLongerThanTwoHundredBytesIsAnalysedWhole) {
    // The box's length byte can announce up to 255 bytes; the second scan is decoded from a
    // work copy of that length.
    std::vector<int> bytes(501);
    // Repeating after 251 values makes the two scans differ: the first starts at 0, the second at
    // 250 and then 0, 1, 2. Decoding the first one twice would therefore be noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = int(i % 251);
    received(250, bytes);
    std::vector<std::vector<qint32>> decoded;
    // Records what each decoder call is handed, reading from index 1. SetUp puts the plain decoder
    // back before the fixture's next test.
    setOverflowScanDecoder([&](qint16 n, const OneBasedBuffer<qint32>& b) {
        std::vector<qint32> bytes;
        for (int k = 1; k <= n; ++k) bytes.push_back(b(k));
        decoded.push_back(bytes);
        return ScanDepthAndTime{};
    });
    const QStringList lines = bufferOverflowReport("t");
    ASSERT_EQ(decoded.size(), 2u);
    ASSERT_EQ(decoded[1].size(), 250u);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(decoded[1][size_t(i)], (250 + i) % 251) << i;
    // Fifty lines of ten bytes and one line for the last byte.
    EXPECT_EQ(lines.filter("   Byte values ").size(), 51);
}
