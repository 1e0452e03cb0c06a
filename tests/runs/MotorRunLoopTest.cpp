// The caliper-arm and fluid-sampler motor runs on the in-process box: what the box hears, what the
// window shows, and each way a run ends.

#include <gtest/gtest.h>

#include "AcquireRunSupport.h"
#include "link/LinkLamps.h"
#include "link/MotorRun.h"
#include "link/PolledScans.h"
#include "link/RunPanel.h"
#include "platform/PictureBox.h"

namespace {

class RecordingMotorView : public MotorRunView {
  public:
    RecordingMotorView() { graph.resize(300, 123); }
    void showStatus(const QString& text) override { status << text; }
    void showPicture(int frame) override { pictures.push_back(frame); }
    void showCaption(const QString& text) override {
        caption = text;
        ++scans;
        if (afterScan) afterScan();
    }
    platform::PictureBox& currentGraph() override { return graph; }
    double maximumCurrent() override { return 80; }
    void streamStarted() override { ++started; }
    void runEnded(MotorAction, bool ok) override {
        ++ended;
        confirmed = ok;
    }

    platform::PictureBox graph;
    QStringList status;
    std::vector<int> pictures;
    QString caption;
    int scans = 0, started = 0, ended = 0;
    bool confirmed = false;
    std::function<void()> afterScan;
};

const QStringList powerDown{"X", "Q", "P", "Q", "ER0", "Q", "Q"};

class MotorRunLoopTest : public AcquireRunTest {
  protected:
    // The operator presses the stop button once the run has seen `scans` scans.
    static void stopAfterScans(RecordingMotorView& v, int scans) {
        v.afterScan = [&v, scans] {
            if (v.scans >= scans) runState().LoggingActive = false;
        };
    }
    RecordingMotorView view;
};

TEST_F(MotorRunLoopTest, OpeningTheArmPowersTheToolForItsCableAndEndsAtTheOperatorsStop) {
    veksim::Faults faults;
    faults.currentMa = 40;
    veksim::VekBox& box = boxFor("K160", faults);
    equipmentState().CurrentWinchRec.CableLength = 500;
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    stopAfterScans(view, 8);
    Vek_Monitor_Caliper(MotorAction::Open, view);
    const QStringList sent = box.commandTexts();
    EXPECT_EQ(sent.mid(0, 17), powerDown + QStringList({"TT50", "Q", "ER0", "Q", "PA60", "Q", "IA1",
                                                        "Q", "V", "Q"}));
    EXPECT_EQ(sent.mid(sent.size() - 7), powerDown);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(firstOf(view.status), "Standby .....");
    EXPECT_EQ(view.status[1], "Caliper is now opening..");
    EXPECT_EQ(lastOf(view.status), "Caliper has been OPENED");
    // Frames 1, 2, 3, 1, ... while the arm moves; open at the end.
    EXPECT_EQ(std::vector<int>(view.pictures.begin(), view.pictures.begin() + 5),
              (std::vector<int>{1, 1, 2, 3, 1}));
    EXPECT_EQ(lastOf(view.pictures), 3);
    // Two scans a second, each shown as it comes (not half a second later, once the next begins).
    EXPECT_EQ(view.caption, "Graph of tool current  3 secs ");
    EXPECT_TRUE(view.confirmed);
    EXPECT_TRUE(linkState().CaliperOpen);
    EXPECT_FALSE(linkState().CaliperClosed);
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_EQ(decodedScan().ToolCurrent, 0.0f);
}

TEST_F(MotorRunLoopTest, TheSamplerSendsItsOwnCommandsAndRunsItsStrikerBackwardsToTakeASample) {
    veksim::VekBox& box = boxFor("K135", {}, veksim::BoxModel::Vek2Plus);
    stopAfterScans(view, 4);
    Vek_Monitor_WaterSampler(MotorAction::TakeSample, view);
    QStringList sent = box.commandTexts();
    sent.removeAll("Q");
    EXPECT_EQ(sent.mid(0, 7), QStringList({"X", "P", "TT50", "P1+A,A40", "IA1", "V", "X"}));
    EXPECT_EQ(view.status[1], "Closing sample chamber..");
    EXPECT_EQ(lastOf(view.status), "Sample has been taken");
    EXPECT_EQ(std::vector<int>(view.pictures.begin(), view.pictures.begin() + 5),
              (std::vector<int>{3, 3, 2, 1, 5}));
    EXPECT_EQ(lastOf(view.pictures), 1);
}

// The run's scans blink the main screen's data lamp; once the tool is powered down it rests grey,
// whichever phase the last scan left it in.
TEST_F(MotorRunLoopTest, AfterARunTheMainScreensDataLampRestsGrey) {
    for (int scans : {3, 4}) {
        SCOPED_TRACE(scans);
        prepare();
        RecordingMotorView view;
        boxFor("K160");
        bool litDuringRun = false;
        view.afterScan = [&] {
            litDuringRun =
                litDuringRun || mainScreenLamps().colour(Lamp::Status_Data) == lampGreen();
            if (view.scans >= scans) runState().LoggingActive = false;
        };
        Vek_Monitor_Caliper(MotorAction::Open, view);
        EXPECT_TRUE(litDuringRun);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
    }
}

// Stopped by the operator, each movement ends with its own text and picture; the caliper's two
// set the arm's state.
TEST_F(MotorRunLoopTest, EachMovementStoppedByTheOperatorShowsItsOutcome) {
    struct Case {
        MotorAction action;
        const char* status;
        int picture;
        bool open, closed;  // the arm's state after the run
    };
    const Case cases[] = {
        {MotorAction::Open, "Caliper has been OPENED", 3, true, false},
        {MotorAction::Close, "Caliper has been CLOSED", 1, false, true},
        {MotorAction::Reset, "Striker has been RESET", 3, false, false},
        {MotorAction::TakeSample, "Sample has been taken", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(motorActionText(c.action).toStdString());
        prepare();
        RecordingMotorView view;
        const bool caliper = c.action == MotorAction::Open || c.action == MotorAction::Close;
        boxFor(caliper ? "K160" : "K135");
        linkState().CaliperOpen = false;
        linkState().CaliperClosed = false;
        stopAfterScans(view, 3);
        if (caliper)
            Vek_Monitor_Caliper(c.action, view);
        else
            Vek_Monitor_WaterSampler(c.action, view);
        EXPECT_EQ(lastOf(view.status), c.status);
        EXPECT_EQ(lastOf(view.pictures), c.picture);
        EXPECT_TRUE(view.confirmed);
        EXPECT_EQ(linkState().CaliperOpen, c.open);
        EXPECT_EQ(linkState().CaliperClosed, c.closed);
    }
}

// A run the box ends by itself cannot say where the arm is: it says the movement was not
// confirmed and leaves the arm's state as it was.
TEST_F(MotorRunLoopTest, ARunTheBoxEndsIsNotConfirmedAndLeavesTheArmsStateAlone) {
    struct Case {
        const char* name;
        veksim::Faults faults;
        const char* line;  // the red line it ends with
        bool dataError;
        MotorRunFailure failure = MotorRunFailure::NoAnswer;
        int status = 0;  // the status the outcome names
    };
    veksim::Faults stops;
    stops.streamStops = true;
    veksim::Faults status;
    status.frameStatus = 137;
    veksim::Faults cut;
    cut.missingTail = 10;
    veksim::Faults longFrame;
    // A length byte of 58: more than the 52 bytes the loop's buffer holds.
    longFrame.channelDelta = 20;
    veksim::Faults overflow;
    overflow.extraAtStart = 60;
    const Case cases[] = {
        {"stream stops", stops,
         "No scan from the Vek for 2 seconds: the tool has been powered down", false},
        {"a status other than idle", status, "", false, MotorRunFailure::Status, 137},
        {"a scan broken off", cut, brokenScanLine, false, MotorRunFailure::BrokenScan},
        {"a frame over 52 bytes", longFrame, "Buffer overflow acquiring Vek data", true},
        {"overflow", overflow, "Buffer overflow acquiring Vek data", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        RecordingMotorView view;
        msgbox.answerAllWith(vbOK);
        veksim::VekBox& box = boxFor("K160", c.faults);
        linkState().CaliperOpen = false;
        linkState().CaliperClosed = true;
        runPanel().comstoplogging.enabled = false;
        const size_t boxesBefore = msgbox.shown().size();
        stopAfterScans(view, 40);  // a safety net: each case ends on its own well before
        Vek_Monitor_Caliper(MotorAction::Open, view);
        EXPECT_LT(view.scans, 40);
        EXPECT_EQ(lastOf(view.status),
                  motorNotConfirmedText(MotorAction::Open, c.failure, c.status));
        EXPECT_EQ(lastOf(view.pictures), 2);
        EXPECT_FALSE(view.confirmed);
        EXPECT_EQ(view.ended, 1);
        EXPECT_FALSE(linkState().CaliperOpen);
        EXPECT_TRUE(linkState().CaliperClosed);
        EXPECT_FALSE(box.toolPowered());
        if (*c.line) {
            EXPECT_TRUE(loggedTexts().contains(c.line)) << loggedTexts().join(" | ").toStdString();
        }
        // Nothing timed out: the box sent every byte it meant to, or went quiet between scans.
        EXPECT_FALSE(loggedTexts().contains("Time-out waiting for Vek data"));
        bool dataError = false;
        for (size_t i = boxesBefore; i < msgbox.shown().size(); ++i)
            dataError = dataError || msgbox.at(i).title == "Data error";
        EXPECT_EQ(dataError, c.dataError);
        EXPECT_EQ(runPanel().comstoplogging.enabled, c.dataError);
    }
}

// From the fifth scan on a Vek2Plus breaks each scan off half-way, so that the head of the next
// makes up exactly the missing bytes. No scan made up so reaches the current the operator
// watches: the run shows the four whole ones, then ends as the box failing.
TEST_F(MotorRunLoopTest, AScanMadeUpOfScansTheBoxBrokeOffIsNeverShown) {
    veksim::Faults cut;
    cut.currentMa = 40;
    cut.fromFrame = 5;
    cut.missingTail = 5;  // of the 10 bytes of a one-channel scan
    boxFor("K160", cut, veksim::BoxModel::Vek2Plus);
    msgbox.answerAllWith(vbOK);
    std::vector<float> currents;
    view.afterScan = [this, &currents] {
        currents.push_back(decodedScan().ToolCurrent);
        if (view.scans >= 20) runState().LoggingActive = false;
    };
    Vek_Monitor_Caliper(MotorAction::Open, view);
    // The first two scans are not decoded.
    ASSERT_EQ(currents.size(), 4u);
    EXPECT_EQ(currents[2], 40.0f);
    EXPECT_EQ(currents[3], 40.0f);
    EXPECT_TRUE(loggedTexts().contains(brokenScanLine));
    EXPECT_EQ(lastOf(view.status),
              motorNotConfirmedText(MotorAction::Open, MotorRunFailure::BrokenScan));
    EXPECT_FALSE(view.confirmed);
}

// The box breaks off a scan; the operator, seeing the graph stand still, presses the stop button
// as the run tells it. The box's failure still decides: the arm's movement is not confirmed.
TEST_F(MotorRunLoopTest, AStopPressedWhileTheBoxFailsDoesNotConfirmTheMovement) {
    veksim::Faults cut;
    cut.missingTail = 10;
    boxFor("K160", cut);
    msgbox.answerAllWith(vbOK);
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    clock().addListener([](qint64) {
        if (testing_support::loggedTexts().contains(brokenScanLine))
            runState().LoggingActive = false;
    });
    clock().awaiting("the broken scan's line in the event log");
    Vek_Monitor_Caliper(MotorAction::Open, view);
    EXPECT_EQ(lastOf(view.status),
              motorNotConfirmedText(MotorAction::Open, MotorRunFailure::BrokenScan));
    EXPECT_FALSE(view.confirmed);
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(linkState().CaliperClosed);
}

}  // namespace
