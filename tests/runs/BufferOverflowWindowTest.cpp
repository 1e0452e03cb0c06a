#include <QFile>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "link/ScanDecoder.h"
#include "runs/BufferOverflowReport.h"
#include "runs/LiveLogHooks.h"
#include "runs/frmBufferOverflow.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {
// A scan of `length` bytes whose depth count (hundredths of a metre) and time step lead.
std::vector<int> scan(int length, qint32 depthCount, int timeStep) {
    std::vector<int> b(size_t(length), 7);
    b[0] = (depthCount >> 16) & 0xFF;
    b[1] = (depthCount >> 8) & 0xFF;
    b[2] = depthCount & 0xFF;
    b[3] = (timeStep >> 8) & 0xFF;
    b[4] = timeStep & 0xFF;
    return b;
}
}  // namespace

class BufferOverflowWindowTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;  // a winch counting plain hundredths
    }
    // The run's first scans: the decoder would pass over them, the report reads them itself.
    void kept(int length, std::vector<int> bytes, int waiting) {
        DecodedScan& s = decodedScan();
        s.ScansReceived = 1;
        s.RxScanLength = qint16(length);
        s.RxBytesWaiting = qint16(waiting);
        s.ScanBytesRead = qint16(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) s.ScanBuffer(int(i) + 1) = bytes[i];
        linkState().CurrentDepth = -55.0f;  // a stale depth the report must not show
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b, int extra) {
        a.insert(a.end(), b.begin(), b.end());
        a.resize(a.size() + size_t(extra), 1);
        return a;
    }
};

TEST_F(BufferOverflowWindowTest, ReportLinesForFullAndShortBuffers) {
    struct Case {
        int bytes;
        qint32 second;  // depth count of the following scan
        const char* line13;
        const char* verdict;
    };
    const Case cases[] = {
        {121, 12015, "  Additional buffer bytes give values :  Depth 120.15  time 500 msecs",
         "  It appears that the Vek sent valid scan data therefore"},
        {121, 13500, "  Additional buffer bytes give values :  Depth 135.00  time 500 msecs",
         "  The additional buffer bytes appear to indicate corrupted"},
        {80, 12015, "  Insufficient remaining bytes to analyse as a full scan", nullptr},
    };
    runState().LastSpeed = 12.25f;
    for (const Case& c : cases) {
        std::vector<int> bytes = join(scan(40, 12000, 5000), scan(40, c.second, 5000), 41);
        bytes.resize(size_t(c.bytes));
        kept(40, bytes, 121);
        const QStringList lines = bufferOverflowWindowLines(analyseOverflow(), 121, 12.25f,
                                                            "/x/Tarvik_Errors.txt", "s@x");
        ASSERT_GE(lines.size(), 13);
        EXPECT_EQ(lines[7], "  Buffer should have contained 40 characters however there");
        EXPECT_EQ(lines[8], "  were 120 characters.  Speed was 12.3");
        EXPECT_EQ(lines[10], "  Initial buffer bytes give values :  Depth 120.00  time 500 msecs");
        EXPECT_EQ(lines[11], QString(c.line13));
        if (c.verdict) {
            EXPECT_EQ(lines[13], QString(c.verdict));
        }
        EXPECT_EQ(lastOf(lines), "  to s@x if you require further analysis.");
        EXPECT_EQ(lines[lines.size() - 2], "  Please email the file /x/Tarvik_Errors.txt");

        // The errors file's analysis says the same.
        const QStringList report = bufferOverflowReport("Monday 16-Mar-26 09:00:00");
        EXPECT_TRUE(report.join('\n').contains(c.verdict ? QString(c.verdict).mid(2)
                                                         : QString("Insufficient remaining")));
    }
}

TEST_F(BufferOverflowWindowTest, LongScansAndAnEmptyLengthByte) {
    // A length byte of 200: the work copy holds all of the following scan.
    kept(200, join(scan(200, 12000, 5000), scan(200, 12010, 5000), 1), 401);
    const OverflowAnalysis a = analyseOverflow();
    ASSERT_TRUE(a.followingDecoded);
    EXPECT_FLOAT_EQ(a.following.depth, 120.1f);
    EXPECT_FALSE(a.corrupted);

    // A length byte of 0: nothing decoded, the insufficient-bytes line.
    kept(0, {1, 2, 3}, 4);
    const OverflowAnalysis none = analyseOverflow();
    EXPECT_FALSE(none.decoded);
    const QStringList lines = bufferOverflowWindowLines(none, 4, 0, "f", "s");
    EXPECT_EQ(itemOf(lines, 10), "  Insufficient remaining bytes to analyse as a full scan");
}

TEST_F(BufferOverflowWindowTest, WindowPrintsTheReportAndAppendsItToTheErrorsFile) {
    kept(40, join(scan(40, 12000, 5000), scan(40, 12015, 5000), 1), 81);
    frmBufferOverflow& w = frmBufferOverflow::instance();
    EXPECT_EQ(w.windowTitle(), "  Serial port buffer overflow");
    QFile errors(errorsFilePath());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromLatin1(errors.readAll()).contains("this indicates too high a logging"));
    int redraws = 0;
    settings().LoggingMethod = SamplingMethod::Time;
    liveLogHooks().drawacquiretimelogs = [&] { ++redraws; };
    modal.expect("frmBufferOverflow", [&](QDialog&) { w.cmdclose->click(); });
    w.showModal();
    EXPECT_FALSE(frmBufferOverflow::isLoaded());
    EXPECT_EQ(redraws, 1);  // the live log it stood over is drawn again
}

TEST_F(BufferOverflowWindowTest, FirstScansOfARunGiveTheDepthWithTheWinchFactor) {
    // The report reads a run's first scans itself; the depth must be the one the run's decoder
    // and the odometer give, winch factor included.
    equipmentState().CurrentWinchRec.DepthFactor = 2.0f;
    kept(40, join(scan(40, 6000, 5000), scan(40, 6050, 5000), 1), 81);
    const OverflowAnalysis a = analyseOverflow();
    EXPECT_FLOAT_EQ(a.first.depth, scandecode::depthMetres(6000));
    EXPECT_FLOAT_EQ(a.first.depth, 120.0f);
    EXPECT_FLOAT_EQ(a.following.depth, 121.0f);
    EXPECT_TRUE(a.corrupted);
}
