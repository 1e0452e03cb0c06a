// The sonic logging run against vek-sim on a real pseudo-terminal, in real time: the sonic tool at
// 1250 samples a waveform, depth sampling with the winch going down, the live record drawn on a
// picture, and the run file read back against the frames the box says it sent.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <functional>

#include "OperatorHand.h"
#include "core/AppState.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "display/SonicDisplay.h"
#include "link/LinkLamps.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "runs/SonicRun.h"
#include "support/VekSimProcess.h"

namespace {

// The sonic panel and the live record as the main screen has them, drawn on a picture.
class PictureSonicScreen : public SonicScreen {
  public:
    static constexpr int Width = 800;
    static constexpr int Height = 500;
    static constexpr int PanelHeight = 120;

    int showSonicPanel() override { return Height - PanelHeight - 3; }
    void hideSonicPanel() override {}
    QString nearAmplitudeText() const override { return "500"; }
    QString farAmplitudeText() const override { return "500"; }
    void drawsonicwavelogs() override {
        ::drawsonicwavelogs(view());
        ++rows;
    }
    void drawsonicdensitylogs() override {
        ::drawsonicdensitylogs(view());
        ++rows;
    }

    platform::Canvas picture{Width, Height};
    int rows = 0;

  private:
    SonicPicture view() { return SonicPicture{picture, Width, Height, PanelHeight, false}; }
};

class SonicRunPtyTest : public AcquireRunWorld {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        appState().VekComms = 1;
        testing_support::useShippedTool("K318");
        equipmentState().CurrentWinchRec.CableLength = 400;
        setSonicScreen(&sonic);
    }
    void TearDown() override {
        setSonicScreen(nullptr);
        AcquireRunWorld::TearDown();
    }

    void runWith(const std::function<void()>& operatorHand) {
        runWithOperatorHand([this] { startSonic(); }, operatorHand);
    }
    // The sonic set-up window's choice: `samples` a waveform, gain 3, a shot a second.
    static void shootEverySecond(int samples) {
        runState().SonicSampleCount = samples;
        runState().SonicGain = 3;
        runState().SonicFiringRate = 1.0f;
    }

    PictureSonicScreen sonic;
};

TEST_F(SonicRunPtyTest, ADepthRunWithTheWinchMovingRecordsEveryKeptFrameAsTheBoxSentIt) {
    testing_support::VekSimProcess sim(
        1, {"--tool", "K318", "--baud", "115200", "--depth", "20", "--speed", "6"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    depthSampling(5.0f);
    shootEverySecond(1250);

    // Three frames kept while the winch goes down; then the operator stops the winch and
    // presses Stop once the speed shows 0.
    bool winchStopped = false;
    runWith([&] {
        if (!winchStopped) {
            if (decodedScan().ScansReceived >= 5) {
                ASSERT_TRUE(sim.moveWinch("stop"));
                winchStopped = true;
            }
            return;
        }
        if (screen.stopEnabled) runState().LoggingActive = false;
    });

    ASSERT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_FALSE(linkState().ToolPowerOn);
    const QStringList sent = sim.settledCommands();
    EXPECT_TRUE(sent.contains("#Sp,200,100,3,3,1250"));
    EXPECT_EQ(sent.filter("#Sh").size(), 1);
    ComClose(1);

    const qint32 received = decodedScan().ScansReceived;
    ASSERT_GE(received, 5);
    EXPECT_EQ(sonic.rows, received - 2);
    const std::vector<veksim::SentSonicFrame> frames = sim.sonicFrames(500);
    ASSERT_GE(int(frames.size()), received);

    // The file as the reader sees it.
    const QString path = runFilePath(projectFolder(), "ABC-001", "SON", 1);
    ASSERT_TRUE(QFileInfo::exists(path));
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(path, 0, a, b));
    const auto& header = runFileRecords().FileHeaderRec;
    ASSERT_EQ(header.ScanLength, 5048);
    const qint64 dataBytes = QFileInfo(path).size() - header.DataStart;
    EXPECT_EQ(dataBytes % 5048, 0);
    const int scans = int(dataBytes / 5048);
    ASSERT_EQ(scans, received - 2);  // frames 1 and 2 are not kept

    // Scan k is frame k + 2: its depth, time step and the run's time so far as the box gave them,
    // and the tool's two waveforms.
    std::vector<int> near, far;
    veksim::sonicShotWaveforms(1250, near, far);
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    qint64 elapsed = 0;
    double firstDepth = 0, lastDepth = 0;
    for (int k = 1; k <= scans; ++k) {
        SCOPED_TRACE(k);
        const veksim::SentSonicFrame& frame = frames[size_t(k + 1)];
        ASSERT_EQ(frame.number, k + 2);
        RecordReader r(f.read(header.DataStart + qint64(k - 1) * 5048, 5048));
        const double metres = double(float(frame.depthCount * 0.01 * 0.25));
        EXPECT_NEAR(r.i32(0), metres * 1000.0, 1.0);
        EXPECT_EQ(r.i32(4), frame.timeStep);
        elapsed += frame.timeStep;
        EXPECT_EQ(r.i32(5048 - 20 + 6), elapsed);
        for (int i = 1; i <= 1250; ++i) {
            ASSERT_EQ(r.i16(12 + 2 * (i - 1)), near[size_t(i - 1)]) << "near sample " << i;
            ASSERT_EQ(r.i16(12 + 2500 + 2 * (i - 1)), far[size_t(i - 1)]) << "far sample " << i;
        }
        if (k == 1) firstDepth = metres;
        lastDepth = metres;
    }
    // The winch went down while frames 3 to 5 came: at 6 m/min about 0.1 m a second.
    const double down = (frames[4].depthCount - frames[2].depthCount) * 0.0025;
    EXPECT_NEAR(down, 0.1 * (frames[3].timeStep + frames[4].timeStep) * 0.0001, 0.02);
    const auto& info = runFileReader();
    EXPECT_NEAR(info.FileFirstDepth, firstDepth, 0.001);
    EXPECT_NEAR(info.FileLastDepth, lastDepth, 0.001);
    EXPECT_NEAR(info.FileTimeSpan, elapsed * 0.0001, 0.0005);
    EXPECT_NEAR(info.FileTimeSpan, scans * 1.0, 0.1);  // a shot a second

    // The live record: a trace row for each kept frame, the first on its baseline at y = 40.
    EXPECT_EQ(displayState().SonicRowCount, scans);
    int baseline = 0;
    for (int x = 64; x <= 384; ++x)
        baseline += sonic.picture.GetPixel(x, 40) == platform::QBColor(12);
    EXPECT_GT(baseline, 20);
}

TEST_F(SonicRunPtyTest, AStopWhileAFrameIsOnTheSlowLineEndsWithTheToolPoweredDown) {
    // At 9600 baud a frame of 1000 samples is on the line 3.15 s of every 4 s: the operator
    // presses Stop 1.5 s after the first frame came in, while the next one is on its way.
    testing_support::VekSimProcess sim(1, {"--tool", "K318", "--depth", "20", "--quiet"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(1.0f);
    shootEverySecond(1000);
    QElapsedTimer sinceFirstFrame;
    runWith([&] {
        if (!sinceFirstFrame.isValid()) {
            if (decodedScan().ScansReceived >= 1) sinceFirstFrame.start();
            return;
        }
        if (sinceFirstFrame.elapsed() >= 1500 && screen.stopEnabled)
            runState().LoggingActive = false;
    });

    ASSERT_EQ(screen.windows, QStringList{"frmContinue"});
    // The first frame was taken once the second one's marks had come, and the second, whole, at
    // Stop; the third, on its way, is not.
    EXPECT_EQ(decodedScan().ScansReceived, 2);
    // The power-down before the run and the one after it.
    const QStringList log = loggedTexts();
    EXPECT_EQ(log.filter("Vek powered down OK").size(), 2);
    EXPECT_TRUE(log.filter("Problems powering down Vek").isEmpty());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
    ComClose(1);
}

TEST_F(SonicRunPtyTest, AFrameOnTheSlowLineForLongerThanThreeShotsIsNoSilence) {
    // At 9600 baud a frame of 1000 samples takes 3.15 s on the line and a whole one comes every
    // 4 s, three shots and more after the one before: its bytes come all the while, and nothing
    // may say that no data comes.
    testing_support::VekSimProcess sim(1, {"--tool", "K318", "--depth", "20", "--quiet"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(1.0f);
    shootEverySecond(1000);
    const QString bar = linkScreen().StatusText;
    QStringList shown;
    runWith([&] {
        if (shown.isEmpty() || shown.last() != linkScreen().StatusText)
            shown << linkScreen().StatusText;
        // Stopped once a third frame is in: two gaps of 4 s between whole frames.
        if (decodedScan().ScansReceived >= 3 && screen.stopEnabled)
            runState().LoggingActive = false;
    });

    ASSERT_EQ(screen.windows, QStringList{"frmContinue"});
    // The third frame is taken once the fourth one's marks have come; the fourth at Stop when its
    // last bytes are in by then.
    EXPECT_GE(decodedScan().ScansReceived, 3);
    EXPECT_LE(decodedScan().ScansReceived, 4);
    EXPECT_EQ(shown, QStringList{bar});
    EXPECT_TRUE(loggedTexts().filter("No data from the Vek").isEmpty());
    ComClose(1);
}

TEST_F(SonicRunPtyTest, TheBoxPulledMidRunEndsTheRunWithAMessageAndTheFileKept) {
    testing_support::VekSimProcess sim(
        1, {"--tool", "K318", "--baud", "115200", "--depth", "20", "--quiet"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(1.0f);
    shootEverySecond(1000);
    // The box goes (killed outright) once two frames are on file; nobody presses Stop.
    bool killed = false;
    msgbox.expect(vbOK, "The link to the Vek on COM1 was lost during the run.");
    runWith([&] {
        if (killed || acquireRunState().RunScans < 2) return;
        killed = true;
        ASSERT_EQ(::kill(pid_t(sim.pid()), SIGKILL), 0);
    });

    ASSERT_TRUE(killed);
    expectEndedAsLostLink(screen, runFilePath(projectFolder(), "ABC-001", "SON", 1), 2);
    ComClose(1);
}

}  // namespace
