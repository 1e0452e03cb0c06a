// Decoding a scan and reading or writing a run file read the settings model: no window is ever
// made on their way (the setup window's settings exist without it).

#include <QApplication>
#include <QWidget>

#include <cmath>

#include "RunFileFixture.h"
#include "VekFrames.h"
#include "app/IntroScreen.h"
#include "app/frmEventLog.h"
#include "core/EventLog.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/EquipmentSummary.h"
#include "link/ScanDecoder.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/DisplayState.h"

namespace {

// Every window of the program is a Form, made hidden at first and a top-level widget from then on.
int windowsMade() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (dynamic_cast<platform::Form*>(w)) ++n;
    return n;
}

// One data scan of a Vek2Plus at `metres`, through the frame reader's byte layout.
void decodeScanAt(float metres) {
    veksim::DataScan scan;
    scan.channels = {100, 200};
    scan.status = 0x91;
    scan.depthCount = qint32(std::lround(metres * 100));
    const QByteArray frame = veksim::dataScanFrame(veksim::BoxModel::Vek2Plus, scan);
    OneBasedBuffer<qint32> bytes(1000);
    for (int k = 1; k < frame.size(); ++k) bytes(k) = quint8(frame[k]);
    Vek_GetValues(int(frame.size()) - 1, bytes);
}

}  // namespace

class NoWindowTest : public RunFileTest {};

TEST_F(NoWindowTest, ADepthScanIsDecodedAndARunFileWrittenAndLoadedWithNoWindowMade) {
    ASSERT_EQ(windowsMade(), 0);
    LinkState& link = linkState();
    link.VekModel = vekBoxModelOf(veksim::modelName(veksim::BoxModel::Vek2Plus));
    link.DepthCountScale = 1.0;
    link.VekExpectedStatus = veksim::idleStatus(veksim::BoxModel::Vek2Plus);
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    equipmentState().LogDirection = LogDirection::Down;
    settings().LoggingMethod = SamplingMethod::Depth;
    displayState().DrillerDepthValue = 200;
    decodedScan().ScansReceived = 3;

    // The warning distance comes from the settings: 2.5 m of hole left below a 1.9 m tool.
    struct Case {
        const char* warningDistance;
        bool warning;
    };
    for (const Case& c : {Case{"3.0", true}, Case{"0.1", false}}) {
        setupModel().WarningDistance.setText(c.warningDistance);
        decodedScan().LastRecordedDepth = 197.0f;
        decodeScanAt(197.5f);
        EXPECT_TRUE(decodedScan().ScanToRecord) << c.warningDistance;
        EXPECT_EQ(decodedScan().DepthWarning, c.warning) << c.warningDistance;
    }

    link.VekModel = VekBoxModel::Vek4;
    appState().ProgramMode = ProgramMode::Acquire;

    // The run file's header fields and the pre-run summary read the settings too.
    setupModel().HoleID.setText("BH-7");
    setupModel().SamplingMethod.setText("DEPTH");
    EXPECT_EQ(runSetupFieldsFromHoleAndSampling().HoleID, "BH-7");
    EXPECT_EQ(runSetupFieldsFromHoleAndSampling().Loggingdate, Format(Now(), "dd-mmm-yyyy"))
        << "the settings carry today's date from the start";
    EXPECT_EQ(preRunSetupFromHoleAndEquipment().SamplingMethod, SamplingMethod::Depth);

    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f});
    qint32 scans = -1, again = -1;
    ASSERT_TRUE(Tarvikfileopen(path, 1, scans, again));
    EXPECT_EQ(scans, 2);
    logstatus("loaded", false, "BLACK");
    loadTarviklithology();  // the hole comes from the settings in acquire mode

    EXPECT_EQ(windowsMade(), 0);
    EXPECT_FALSE(frmSetup::isLoaded());
    EXPECT_FALSE(frmEventLog::isLoaded());
    EXPECT_FALSE(IntroScreen::isLoaded());
}
