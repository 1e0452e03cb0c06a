// The buffer-overflow report decodes the interrupted scan with the runs' own decoder.

#include "equipment/EquipmentState.h"
#include "runs/BufferOverflowReport.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "support/TarvikTest.h"

namespace {

class OverflowReportDecodeTest : public TarvikTest {};

TEST_F(OverflowReportDecodeTest, DepthTakesTheWinchFactor) {
    linkState().VekModel = VekBoxModel::Vek2Plus;
    linkState().DepthCountScale = 1.0;
    equipmentState().CurrentWinchRec.DepthFactor = 2.0;
    DecodedScan& s = decodedScan();
    s.ScansReceived = 5;
    s.RxScanLength = 9;
    s.ScanBytesRead = 9;
    s.OverflowType = 1;
    // Depth count 10000, time step 5000, one channel, status, current.
    const int bytes[] = {0x00, 0x27, 0x10, 0x13, 0x88, 0, 7, 0x81, 40};
    for (int k = 0; k < 9; ++k) s.ScanBuffer(k + 1) = bytes[k];
    const QStringList lines = bufferOverflowReport("t");
    EXPECT_TRUE(
        lines.contains("   Initial buffer bytes give values :  Depth 200.00  time 500 msecs "))
        << lines.join("\n").toStdString();
}

}  // namespace
