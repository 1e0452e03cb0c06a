#include "runs/RunStatusDisplays.h"

#include <functional>
#include <memory>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "platform/DrawingRecorder.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/TarvikTest.h"

using platform::DrawingRecorder;
using platform::PictureBox;

namespace {

// A picture of the given size whose drawing calls are recorded under its name.
struct RecordedPicture {
    RecordedPicture(const QString& name, int width, int height) {
        picture.resize(width, height);
        picture.setBackColor(statuscolour::white);
        picture.hdc().setRecorder(log, name);
    }
    QStringList fills() const {
        QStringList out;
        for (const auto& call : log->calls("FillRect")) out << call.toString();
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& call : log->calls("TextOut")) out << call.text;
        return out;
    }
    std::shared_ptr<DrawingRecorder> log = std::make_shared<DrawingRecorder>();
    PictureBox picture;
};

}  // namespace

class RunStatusDisplaysTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        clock().advance(100000);  // a tick count of 0 means "no reference yet"
    }
    // Sets the box's depth and shows it after `ms` more milliseconds.
    void pollAfter(qint64 ms, float depth) {
        clock().advance(ms);
        linkState().CurrentDepth = depth;
        Vek_ShowDepthSpeed();
    }
    const OdometerDisplay& depthOdometer() { return runDisplays().Odometer[0]; }
    const OdometerDisplay& speedOdometer() { return runDisplays().Odometer[1]; }
};

// ---- gauges

TEST_F(RunStatusDisplaysTest, Vek4GaugeDrawsTheShutdownZonesUnderTheCurrentBar) {
    RecordedPicture current("probecurrent", 250, 20), voltage("probevoltage", 100, 20);
    linkState().VekModel = VekBoxModel::Vek4;
    appState().CurrentShutdown = true;
    equipmentState().CurrentToolRec.MaxCurrent = 100;
    decodedScan().ToolCurrent = 110;
    decodedScan().ToolVoltage = 48.5f;
    Vek_ShowVekCurrent({&current.picture, &voltage.picture});

    // Orange 40 % to 48 % of the width, red from one past 48 % to the edge, magenta to 110 mA
    // (over the orange's left half); each box includes its right-hand column.
    EXPECT_EQ(current.fills(), (QStringList{"FillRect(100, 0, 121, 21, RGB(255, 170, 30))",
                                            "FillRect(121, 0, 251, 21, RGB(255, 100, 60))",
                                            "FillRect(0, 0, 111, 21, RGB(255, 0, 255))"}));
    EXPECT_EQ(current.texts(), QStringList{"110"});
    EXPECT_EQ(voltage.fills(), QStringList{"FillRect(0, 0, 50, 21, RGB(255, 0, 255))"});
    EXPECT_EQ(voltage.texts(), QStringList{"48.5"});
    // Texts centred on the picture, at the top, bold.
    ASSERT_FALSE(current.log->calls("TextOut").empty());
    const auto text = current.log->calls("TextOut")[0];
    const int width = current.picture.hdc().GetTextExtentPoint32("110").cx;
    EXPECT_NEAR(text.args[0], (250 - width) / 2, 1);
    EXPECT_EQ(text.args[1], 0);
    EXPECT_TRUE(current.picture.FontBold());

    // Without the shutdown no zones.
    appState().CurrentShutdown = false;
    current.log->clear();
    Vek_ShowVekCurrent({&current.picture, &voltage.picture});
    EXPECT_EQ(current.fills(), QStringList{"FillRect(0, 0, 111, 21, RGB(255, 0, 255))"});
}

TEST_F(RunStatusDisplaysTest, Vek2PlusGaugeRunsTo255WithNoZonesAndNoVoltage) {
    RecordedPicture current("probecurrent", 250, 20), voltage("probevoltage", 100, 20);
    linkState().VekModel = VekBoxModel::Vek2Plus;
    appState().CurrentShutdown = true;
    equipmentState().CurrentToolRec.MaxCurrent = 100;
    decodedScan().ToolCurrent = 255;
    Vek_ShowVekCurrent({&current.picture, &voltage.picture});
    EXPECT_EQ(current.fills(), QStringList{"FillRect(0, 0, 251, 21, RGB(255, 0, 255))"});
    EXPECT_EQ(current.texts(), QStringList{"255"});
    EXPECT_TRUE(voltage.log->calls().empty());

    // No box: nothing drawn anywhere.
    linkState().VekModel = VekBoxModel::None;
    current.log->clear();
    Vek_ShowVekCurrent({&current.picture, &voltage.picture});
    EXPECT_TRUE(current.log->calls().empty());
}

// The box unplugged with the tool drawing 45 mA at 45 V: the power-down that ends the run gets no
// answer, yet the gauges go to 0 instead of showing a powered tool that is not there.
TEST_F(RunStatusDisplaysTest, PowerDownOfABoxThatStoppedAnsweringShowsTheGaugesAtZero) {
    testing_support::BoxPorts ports{clock()};
    ports.installBox(1, veksim::BoxConfig{});
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    RecordedPicture current("probecurrent", 250, 20), voltage("probevoltage", 100, 20);
    linkScreenHooks().showVekCurrent = [&] {
        Vek_ShowVekCurrent({&current.picture, &voltage.picture});
    };
    decodedScan().ToolCurrent = 45;
    decodedScan().ToolVoltage = 45;
    showVekCurrentOnMainScreen();
    EXPECT_EQ(current.texts(), QStringList{"45"});

    ports.hangUp(1);
    linkState().LineLost = true;  // as the run ending on the lost line has it
    current.log->clear();
    voltage.log->clear();
    EXPECT_EQ(Vek_PowerOFF_Reset(), 0);
    EXPECT_EQ(current.texts(), QStringList{"0"});
    EXPECT_EQ(voltage.texts(), QStringList{"0"});
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);  // the box is not known any more
}

TEST_F(RunStatusDisplaysTest, GaugeTextsAreShortNumbers) {
    const std::pair<float, const char*> cases[] = {
        {52.25f, "52.25"}, {0.0f, "0"}, {48.5f, "48.5"}, {1234.567f, "1234.567"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(gaugeText(value), QString(text));
}

TEST_F(RunStatusDisplaysTest, MotorWindowGaugeFollowsItsRangeListInItsState) {
    RecordedPicture main("probecurrent", 250, 20), caliper("caliper", 200, 30);
    linkState().VekModel = VekBoxModel::Vek2Plus;
    decodedScan().ToolCurrent = 40;
    QString range = "80";
    motorGaugeHooks().caliperGauge = [&] { return MotorCurrentGauge{&caliper.picture, range}; };
    appState().ProgramState = ProgramState::Caliper;
    Vek_ShowVekCurrent({&main.picture, nullptr});
    EXPECT_EQ(caliper.fills(), QStringList{"FillRect(0, 0, 101, 31, RGB(255, 0, 255))"});
    EXPECT_EQ(caliper.texts(), QStringList{"40"});
    EXPECT_EQ(caliper.picture.FontSize(), 16);

    range = "";  // no positive range: no bar, the text still
    caliper.log->clear();
    Vek_ShowVekCurrent({&main.picture, nullptr});
    EXPECT_TRUE(caliper.fills().isEmpty());
    EXPECT_EQ(caliper.texts(), QStringList{"40"});

    // Not the caliper's run: its gauge is left alone.
    appState().ProgramState = ProgramState::Acquire;
    caliper.log->clear();
    Vek_ShowVekCurrent({&main.picture, nullptr});
    EXPECT_TRUE(caliper.log->calls().empty());
}

// ---- depth and speed

TEST_F(RunStatusDisplaysTest, SpeedIsMeasuredOverIntervalsAboveNineHundredMilliseconds) {
    struct Case {
        const char* units;
        double factor;
        float lastSpeed;
        double shown;
    };
    const Case cases[] = {{"metres", 1.0, 25.0f, 12.5}, {"feet", 3.28084, 82.02f, 41.0}};
    for (const Case& c : cases) {
        appState().ProgramState = ProgramState::Acquire;
        settings().DepthUnitFactor = c.factor;
        runState().SpeedRefTick = 0;
        runState().LastPollTick = 0;
        runDisplays().Odometer[1].Value = 7;
        pollAfter(1000, 100.0f);  // the reference point
        pollAfter(500, 100.2f);   // too soon: nothing measured yet
        EXPECT_EQ(speedOdometer().Value, 7) << c.units;
        EXPECT_EQ(runState().LastSpeed, 0.0f) << c.units;
        pollAfter(700, 100.5f);  // 1200 ms after the reference, 0.5 m further
        EXPECT_NEAR(runState().LastSpeed, c.lastSpeed, 0.005) << c.units;
        EXPECT_DOUBLE_EQ(speedOdometer().Value, c.shown) << c.units;
        EXPECT_EQ(runState().SpeedRefDepth, 100.5f);
    }
}

// A run's frames are timed by the box's clock, however the program reads them: frames read all at
// one moment, or late after the program was held up, measure what the box's time steps say. Time
// the box's clock does not count is the program's.
TEST_F(RunStatusDisplaysTest, ARunsFramesAreTimedByTheBoxsClock) {
    appState().ProgramState = ProgramState::Acquire;
    quint32 readAt = GetTickCount();
    struct Frame {
        float depth;
        qint32 step;         // 0.0001 s
        qint64 readAfterMs;  // after the frame before
        bool readWithNext;
        double shown;
        qint64 every = 0;
    };
    const auto play = [&readAt](const char* what, std::initializer_list<Frame> frames) {
        SCOPED_TRACE(what);
        for (const Frame& f : frames) {
            linkState().CurrentDepth = f.depth;
            readAt += quint32(f.readAfterMs);
            FrameTime t;
            t.timeStep = f.step;
            t.boxInterval = f.every;
            t.readAt = readAt;
            t.readWithNext = f.readWithNext;
            showFrameDepthSpeed(t);
            EXPECT_EQ(runState().FrameSpeed, f.shown) << f.depth;
            EXPECT_EQ(runDisplays().Odometer[1].Value, f.shown) << f.depth;
        }
    };
    // 0.3 m in 1.2 s of the box's time is 15 m/min; the first reading is its mean with none.
    play("read in one burst", {{100.0f, 4000, 0, true, 0},
                               {100.1f, 4000, 0, true, 0},
                               {100.2f, 4000, 0, true, 0},
                               {100.3f, 4000, 0, false, 7.5}});
    play("read 1.9 s late with the frames behind it", {{100.4f, 4000, 1900, true, 7.5},
                                                       {100.5f, 4000, 0, true, 7.5},
                                                       {100.6f, 4000, 0, true, 15}});
    // 1.2 m in the 9 s the program counted: 8 m/min.
    play("a depth run's winch stood longer than the box's clock counts",
         {{101.8f, BoxClockTopCount, 9000, false, 11.5}});
    // 1 m in 5 s: 12 m/min.
    play("frames the box never sent: read 5 s after the one before, 0.4 s by its clock",
         {{102.8f, 4000, 5000, false, 10}});
    // A slow line carries every fourth shot, the step counting from the frame sent before: 0.4 m
    // in 4 s is 6 m/min, the second frame read 1.5 s late.
    play("every fourth shot", {{103.2f, 40000, 4000, false, 9}, {103.6f, 40000, 5500, false, 6}});
    // A time run sampling every 10 s: the box's steps stand at the top count, its interval is the
    // sampling's; 0.5 m a frame is 3 m/min.
    play("a time run sampling every 10 s", {{104.1f, BoxClockTopCount, 10000, false, 4.5, 100000},
                                            {104.6f, BoxClockTopCount, 10000, false, 3, 100000}});
    // Neither clock tells the time: the measurement starts again there, the speed shown staying.
    play("a step at the top count read together with the next",
         {{110.0f, BoxClockTopCount, 20000, true, 3}, {110.5f, 20000, 2000, false, 9}});
}

// A fault while the depth and speed are shown is reported under the routine that showed them:
// the poll's, or a run's frame by frame.
TEST_F(RunStatusDisplaysTest, AFaultShowingDepthAndSpeedNamesItsOwnRoutine) {
    appState().ProgramState = ProgramState::Acquire;
    runDisplays().onChanged = [] { platform::raiseFault(platform::errOverflow); };
    const struct {
        const char* routine;
        std::function<void()> show;
    } cases[] = {
        {"VekFunctions-Vek_ShowDepthSpeed", [] { Vek_ShowDepthSpeed(); }},
        {"VekFunctions-showFrameDepthSpeed", [] { showFrameDepthSpeed(FrameTime{}); }},
    };
    for (const auto& c : cases) {
        platform::errorContext().RoutineName = "before";
        EXPECT_THROW(c.show(), platform::RuntimeFault) << c.routine;
        EXPECT_EQ(platform::errorContext().RoutineName, QString(c.routine));
    }
    runDisplays().onChanged = nullptr;
}

TEST_F(RunStatusDisplaysTest, OutsideARunOrWinchRunTheSpeedReadsZeroAndTheReferenceStays) {
    appState().ProgramState = ProgramState::Off;
    runState().SpeedRefTick = 1234;
    runDisplays().Odometer[1].Value = 12.5;
    pollAfter(2000, 50.0f);
    EXPECT_EQ(speedOdometer().Value, 0);
    EXPECT_EQ(runState().SpeedRefTick, 1234);
}

TEST_F(RunStatusDisplaysTest, DepthShowsItsSizeAndAboveZeroOnCyan) {
    appState().ProgramState = ProgramState::Off;
    pollAfter(10, -1.234f);
    EXPECT_DOUBLE_EQ(depthOdometer().Value, 1.23);
    EXPECT_EQ(depthOdometer().BackColour, statuscolour::negativeDepthCyan);
    settings().DepthUnitFactor = 3.28084;
    pollAfter(10, 10.0f);
    EXPECT_DOUBLE_EQ(depthOdometer().Value, 32.81);
    EXPECT_EQ(depthOdometer().BackColour, statuscolour::white);
}

TEST_F(RunStatusDisplaysTest, PollIntervalIsClampedTenthsBetweenCalls) {
    appState().ProgramState = ProgramState::Off;
    pollAfter(1, 0);
    const std::pair<qint64, int> cases[] = {{50, 2}, {5000, 20}, {700, 7}, {1000, 10}};
    for (const auto& [ms, tenths] : cases) {
        pollAfter(ms, 0);
        EXPECT_EQ(appState().PollInterval, tenths) << ms;
        EXPECT_EQ(depthOdometer().Roll28, tenths) << ms;
    }
    runState().DemoMode = true;
    pollAfter(10, 0);
    EXPECT_EQ(speedOdometer().Roll27, 20);
    EXPECT_EQ(speedOdometer().Roll28, 1);
}

TEST_F(RunStatusDisplaysTest, DigitColourWarnsOnlyDuringALoggingRun) {
    struct Case {
        ProgramState state;
        bool warning;
        bool inRange;
        platform::COLORREF colour;
    };
    const Case cases[] = {
        {ProgramState::Acquire, false, true, statuscolour::white},
        {ProgramState::Acquire, true, true, statuscolour::depthWarningOrange},
        {ProgramState::Acquire, true, false, statuscolour::warningRed},
        {ProgramState::RunWinch, true, false, statuscolour::warningRed},  // kept from the last run
    };
    for (const Case& c : cases) {
        appState().ProgramState = c.state;
        decodedScan().DepthWarning = c.warning;
        decodedScan().DepthInRange = c.inRange;
        pollAfter(100, 5.0f);
        EXPECT_EQ(depthOdometer().DigitColour, c.colour) << int(c.state) << c.warning << c.inRange;
    }
}

// ---- progress

TEST_F(RunStatusDisplaysTest, LoggingProgressIsThePartOfTheHoleInOneUnit) {
    struct Case {
        double unitFactor;
        float driller;  // displayed unit
        float depth;    // metres
        bool up;
        float percent;
    };
    const Case cases[] = {
        {1.0, 300, 150, false, 50.0f},
        {1.0, 300, 300, false, 99.9f},
        {1.0, 300, 350, false, 99.9f},
        {1.0, 300, 300, true, 0.0f},
        {1.0, 300, 75, true, 75.0f},
        {3.28084, 984.252f, 150, false, 50.0f},  // a run in feet shows the same bar
    };
    for (const Case& c : cases) {
        settings().DepthUnitFactor = c.unitFactor;
        displayState().DrillerDepthValue = c.driller;
        linkState().CurrentDepth = c.depth;
        equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
        Vek_ShowLoggingProgress();
        EXPECT_NEAR(linkScreen().ProgressBar1, c.percent, 0.001) << c.depth << " " << c.up;
    }
    // No driller's depth: the bar stays.
    displayState().DrillerDepthValue = 0;
    linkScreen().ProgressBar1 = 33;
    Vek_ShowLoggingProgress();
    EXPECT_EQ(linkScreen().ProgressBar1, 33.0f);
}

// ---- distance and time to go

TEST_F(RunStatusDisplaysTest, DistanceLeftTextsFractionsAndButtons) {
    struct Case {
        double driller;
        float depth;
        double speed;
        bool toolLength;
        const char* shown;
        const char* text;
        bool buttons;
    };
    const Case cases[] = {
        {100, 90, 0, false, "10.00", "Time left unknown : winch not running.", true},
        // Worked in single precision: in double the seconds come out as 32.
        {100, 54.5f, 10, false, "45.50", "Time left 4 min(s) 33 secs", false},
        {100, 95, 10, false, "5.00", "Time left 30 secs", false},
        {100, 54.5f, 10, true, "44.50", "Time left 4 min(s) 26 secs",
         false},  // 1 m tool; 4.45 min falls short in single precision
    };
    for (const Case& c : cases) {
        DistanceLeftInputs in;
        in.drillerDepth = c.driller;
        in.currentDepth = c.depth;
        in.speedShown = c.speed;
        in.addToolLength = c.toolLength;
        in.toolLengthCm = 100;
        in.winchRunDistance = 100;
        const DistanceLeftDisplay d = distanceLeft(in);
        EXPECT_EQ(d.distanceleft, QString(c.shown));
        EXPECT_EQ(d.text, QString(c.text));
        EXPECT_EQ(d.buttonsEnabled, c.buttons) << c.text;
    }
}

TEST_F(RunStatusDisplaysTest, TheWinchRunBarTurnsRedInsideTheWarningDistance) {
    struct Case {
        float depth;
        bool warning;
        double fraction;
    };
    const Case cases[] = {{90.01f, true, 0.9001}, {90.0f, false, 0.9}, {0.0f, false, 0.0}};
    for (const Case& c : cases) {
        DistanceLeftInputs in;
        in.drillerDepth = 100;
        in.warningDistance = 10;
        in.currentDepth = c.depth;
        in.winchRunDistance = 100;
        const DistanceLeftDisplay d = distanceLeft(in);
        EXPECT_EQ(d.warning, c.warning) << c.depth;
        EXPECT_NEAR(d.fraction, c.fraction, 1e-6) << c.depth;
    }
}

TEST_F(RunStatusDisplaysTest, ShowDistanceLeftDrawsOnTheWinchRunControls) {
    // A stand-in for the winch-run window's controls.
    platform::TextBox distanceleft;
    platform::CommandButton comready, comswap;
    platform::CheckBox chktoollength;
    RecordedPicture pictogo("pictogo", 200, 20);
    const WinchRunControls window{distanceleft, pictogo.picture, comready, comswap, chktoollength};

    EXPECT_NE(faultNumberOf([&] { ShowDistanceLeft(window); }), 0);  // no reader installed
    runStatusHooks().setupDistances = [] { return SetupDistances{100, 10}; };
    linkState().CurrentDepth = 95;
    runState().WinchRunDistance = 100;
    runDisplays().Odometer[1].Value = 10;
    ShowDistanceLeft(window);
    EXPECT_EQ(distanceleft.Text(), "5.00");
    EXPECT_EQ(pictogo.fills(), QStringList{"FillRect(0, 0, 191, 21, RGB(255, 0, 0))"});
    EXPECT_EQ(pictogo.texts(), QStringList{"Time left 30 secs"});
    ASSERT_FALSE(pictogo.log->calls("TextOut").empty());
    EXPECT_EQ(pictogo.log->calls("TextOut")[0].args[1], 1);
    EXPECT_FALSE(comready.Enabled());
    EXPECT_FALSE(comswap.Enabled());

    runDisplays().Odometer[1].Value = 0;
    ShowDistanceLeft(window);
    EXPECT_TRUE(comready.Enabled());
    EXPECT_TRUE(comswap.Enabled());
}

// ---- workbench bars

TEST_F(RunStatusDisplaysTest, BenchBarsShowThePartDoneAndTheCount) {
    struct Case {
        int done, total;
        QStringList fills;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, {}, "Completed 0 of 10"},
        {5, 10, {"FillRect(0, 0, 101, 21, RGB(0, 255, 0))"}, "Completed 5 of 10"},
        {12, 10, {"FillRect(0, 0, 201, 21, RGB(0, 255, 0))"}, "Completed 12 of 10"},
        {1, 200, {}, "Completed 1 of 200"},  // half a per cent: no bar yet
        {3, 0, {}, "Completed 3 of 0"},      // no total: no bar, no fault
    };
    for (const Case& c : cases) {
        RecordedPicture picprog("picprog", 200, 20);
        Vek_ShowThreshholdProgress(picprog.picture, c.done, c.total);
        EXPECT_EQ(picprog.fills(), c.fills) << c.text;
        EXPECT_EQ(picprog.texts(), QStringList{c.text});
        RecordedPicture picprogcal("picprogcal", 200, 20);
        ShowCalibrationProgress(picprogcal.picture, c.done, c.total);
        EXPECT_EQ(picprogcal.fills(), c.fills) << c.text;
    }
}
