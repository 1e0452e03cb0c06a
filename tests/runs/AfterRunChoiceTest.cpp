// The after-run choice: the review of the file just logged laid out from the run's own log order,
// and the five choices with the states and main-screen parts they leave behind.
#include <QStringList>

#include "../app/WindowFit.h"
#include "../review/ReviewFixture.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/RunPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/RecordCodec.h"
#include "review/AfterRunReview.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "runs/AcquireRun.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmContinue.h"
#include "runs/frmTrip.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/ModeNames.h"

namespace {

QStringList trimmed(QStringList l) {
    for (QString& s : l) s = s.trimmed();
    return l;
}

}  // namespace

class AfterRunChoiceTest : public ReviewTest {
  protected:
    // What the choices did on the main screen, in order.
    QStringList calls;
    std::vector<LogRedraw> redraws;
    ReviewLists lastLists;
    bool lithology = false;

    void SetUp() override {
        ReviewTest::SetUp();
        AfterRunHooks& h = afterRunHooks();
        h.restoreLogBackColour = [this] { calls << "back colour"; };
        h.showSetupWinchTool = [this] { calls << "setup winch-tool"; };
        h.showReviewModeIndicators = [this] { calls << "review lamps"; };
        h.reviewFileJustLogged = reviewFileJustLogged;
        RunPanelHooks& rp = runPanelHooks();
        rp.clearlogdisplay = [this] { calls << "clear"; };
        rp.setprogrammode = [this](ProgramMode mode) {
            calls << "mode " + testing_support::modeName(mode);
        };
        FileManagerHooks& fm = fileManagerHooks();
        fm.clearLogPicture = [] {};
        fm.setmaincaption = [this](const QString& suffix) { calls << "caption" + suffix; };
        fm.hideMoveLogs = [] {};
        fm.pictureWidth = [] { return 1000; };
        fm.pictureTextWidth = [](const QString& text) { return 6 * int(text.size()); };
        fm.showReviewScroll = [this] { calls << "scroll at 0"; };
        fm.resetBullseyePanel = [this] { calls << "bullseye panel"; };
        fm.showLithology = [this] { return lithology; };
        fm.showReviewLists = [this](const ReviewLists& l) { lastLists = l; };
        logPictureHooks().redraw = [this](LogRedraw what) { redraws.push_back(what); };
        appState().ProgramMode = ProgramMode::Acquire;
        appState().ProgramState = ProgramState::Off;
    }

    // Presses a button of the after-run window; `then` scripts the windows the choice opens.
    void choose(const char* button, const std::function<void()>& then = {}) {
        modal.expect("frmContinue",
                     [button](QDialog& d) { d.findChild<QPushButton*>(button)->click(); });
        if (then) then();
        showAfterRunChoice();
        EXPECT_FALSE(frmContinue::isLoaded());
    }
};

TEST_F(AfterRunChoiceTest, OneSensorRunShowsTheSensorAndTheCurrentEachHalfTheFreeWidth) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2, 12.5f});
    const PlotOutcome out = reviewRunJustLogged(
        path, 1000, [](const QString& t) { return 6 * int(t.size()); }, false);
    ASSERT_TRUE(out.loaded);
    EXPECT_EQ(trimmed(out.lists.logavailable_list), (QStringList{"Speed", "Gamma", "Current"}));
    EXPECT_EQ(trimmed(out.lists.logdisplay_list), (QStringList{"Gamma", "Current"}));
    const ReviewDisplayTable& t = reviewDisplayTable();
    ASSERT_EQ(t.DisplayLogCount, 2);
    // "12.50": a depth column of 60, two tracks of (1000 - 60) / 2.
    EXPECT_EQ(t.Track(1).DispLeftPixel, 0);
    EXPECT_EQ(t.Track(1).DispRightPixel, 469);
    EXPECT_EQ(t.Track(2).DispLeftPixel, 470);
    EXPECT_EQ(t.Track(2).DispChannel, 3);
    EXPECT_EQ(loadedLogStore().DisplayLithCount, 0);
}

TEST_F(AfterRunChoiceTest, FiveSensorRunDrawsTheFirstThreeSensorsInPaletteColours) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"A", "B", "C", "D", "E"}, {1, 2});
    const PlotOutcome out = reviewRunJustLogged(
        path, 1000, [](const QString& t) { return 6 * int(t.size()); }, false);
    EXPECT_EQ(trimmed(out.lists.logavailable_list),
              (QStringList{"Speed", "A", "B", "C", "D", "E", "Current"}));
    EXPECT_EQ(trimmed(out.lists.logdisplay_list), (QStringList{"A", "B", "C"}));
    const ReviewDisplayTable& t = reviewDisplayTable();
    ASSERT_EQ(t.DisplayLogCount, 3);
    // "2.00": a column of 48; thirds of 952.
    EXPECT_EQ(t.Track(2).DispLeftPixel, 317);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(t.Track(k).DispColour, 2 * k - 1);  // drawn in entries 0, 2, 4
        EXPECT_EQ(out.lists.logdisp_colour(k), k - 1);
    }
}

TEST_F(AfterRunChoiceTest, ReviewIsOfferedOnlyForAWrittenFileWithScansOfANonSonicRun) {
    // When a file the run kept cannot be reviewed (a sonic run's, one with no scan, which would
    // draw an empty grid), the window says why, as Plot in the file manager does.
    const QString withScans = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2});
    const QString noScan = recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {});
    struct Case {
        QString file;
        const char* tool;
        bool offered;
        const char* note;
    } cases[] = {{withScans, "K120", true, ""},
                 {"", "K120", false, ""},
                 {noScan, "K120", false,
                  "The run file BH1_K120_02.trv cannot be reviewed: it holds no data scans."},
                 {"/p/BH1_K318_01.trv", "K318", false,
                  "The run file BH1_K318_01.trv cannot be reviewed: it holds the waveforms of a "
                  "sonic run, which the review does not draw."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(afterRunReviewOffered(c.file, c.tool), c.offered) << c.tool;
        runState().RunFileName = c.file;
        equipmentState().CurrentToolRec.ToolID = c.tool;
        frmContinue& w = frmContinue::instance();
        EXPECT_EQ(w.comreview->isEnabled(), c.offered);
        EXPECT_EQ(w.lbnoreview->isVisibleTo(&w), QString(c.note) != "");
        EXPECT_EQ(w.lbnoreview->text(), c.note);
        // The note lies inside the window, below the choice it explains.
        if (w.lbnoreview->isVisibleTo(&w)) {
            EXPECT_GE(w.lbnoreview->geometry().top(), w.comreview->geometry().bottom());
            EXPECT_LE(w.lbnoreview->geometry().bottom(), w.height());
        }
        frmContinue::unload();
    }
}

// Only a run that was not cut short and put scans on file is called complete; one that put none
// there says so under the heading, and the choices move down to make room for it.
TEST_F(AfterRunChoiceTest, ARunCutShortOrWithNoScanOnFileIsNotCalledComplete) {
    const QString cut = "the box broke off a scan part-way (the next scan began inside it)";
    const struct {
        const char* name;
        QString cause;
        bool record;
        const char* file;
        qint32 scans;
        const char* heading;
        const char* note;
    } cases[] = {
        {"stopped", "", true, "/p/BH1_K120_01.trv", 5, "LOGGING RUN COMPLETE", ""},
        {"cut short", cut, true, "/p/BH1_K120_01.trv", 5, "LOGGING RUN ENDED BEFORE STOP", ""},
        {"stopped, no scan", "", true, "/p/BH1_K120_01.trv", 0, "LOGGING RUN ENDED",
         "No data scans written to file."},
        {"cut short, file removed", cut, true, "", 0, "LOGGING RUN ENDED BEFORE STOP",
         "No data scans written to file."},
        {"not recording", "", false, "", 5, "LOGGING RUN ENDED",
         "Recording was off: no data written to file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        acquireRunState().EndCause = c.cause;
        acquireRunState().RunScans = c.scans;
        runState().RecordData = c.record;
        runState().RunFileName = c.file;
        frmContinue& w = frmContinue::instance();
        EXPECT_EQ(w.Label1->text(), c.heading);
        EXPECT_EQ(w.lbnoscans->text(), c.note);
        const bool noted = QString(c.note) != "";
        EXPECT_EQ(w.lbnoscans->isVisibleTo(&w), noted);
        if (noted) {
            EXPECT_GE(w.lbnoscans->geometry().top(), w.Label1->geometry().bottom());
            EXPECT_GE(w.Label2->geometry().top(), w.lbnoscans->geometry().bottom());
        }
        EXPECT_LE(w.comreview->geometry().bottom(), w.height());
        frmContinue::unload();
    }
}

TEST_F(AfterRunChoiceTest, ReviewChoiceShowsTheFileInReviewModeWithThePortOpen) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2});
    linkState().VekPort = 3;
    for (bool againstTime : {false, true}) {
        calls.clear();
        redraws.clear();
        appState().ProgramMode = ProgramMode::Acquire;
        appState().LogsAgainstTime = againstTime;
        runState().RunFileName = path;
        runPanel().ScansOnFile = "12";
        // A deviation run left on its plan view.
        appState().BullseyeViewCycle = 2;
        appState().ShowBullseye = true;
        choose("comreview");
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
        EXPECT_EQ(appState().ProgramState, ProgramState::Off);
        EXPECT_EQ(linkState().VekPort, 3);
        EXPECT_FALSE(calls.contains("mode Review"));  // review mode set by hand
        EXPECT_TRUE(calls.contains("review lamps"));
        // The review starts on the logs, the bullseye panel as Plot leaves it.
        EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"scroll at 0", "bullseye panel"}));
        EXPECT_EQ(appState().BullseyeViewCycle, 1);
        EXPECT_FALSE(appState().ShowBullseye);
        EXPECT_TRUE(runPanel().ScansOnFile.isEmpty());
        EXPECT_FALSE(runPanel().LoggingframeVisible);
        EXPECT_EQ(trimmed(lastLists.logdisplay_list), (QStringList{"Gamma", "Current"}));
        ASSERT_EQ(redraws.size(), 1u);
        EXPECT_EQ(redraws[0],
                  againstTime ? LogRedraw::ReviewAgainstTime : LogRedraw::ReviewAgainstDepth);
    }
}

TEST_F(AfterRunChoiceTest, ReviewChoiceReservesTheLithologyColumnOnlyWhenTicked) {
    // The hole of the run has a lithology file; the review takes the hole from the file just
    // read, which it finds only once the program is in review mode.
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2, 12.5f});
    RecordWriter lith(100);
    lith.f32(4, 10.0f);
    lith.text(8, 30, "Sand");
    writeBytes(projectFile("BH1_lithology.trv"), lith.bytes());
    struct Case {
        bool ticked;
        int lithWidth, firstRight, secondLeft;
    } cases[] = {
        {true, 75, 431, 432},  // (1000 - 60 - 75) / 2
        {false, 0, 469, 470},  // (1000 - 60) / 2
    };
    for (const Case& c : cases) {
        lithology = c.ticked;
        appState().ProgramMode = ProgramMode::Acquire;
        runState().RunFileName = path;
        choose("comreview");
        EXPECT_EQ(loadedLogStore().DisplayLithCount, c.lithWidth) << c.ticked;
        const ReviewDisplayTable& t = reviewDisplayTable();
        ASSERT_EQ(t.DisplayLogCount, 2);
        EXPECT_EQ(t.Track(1).DispRightPixel, c.firstRight) << c.ticked;
        EXPECT_EQ(t.Track(2).DispLeftPixel, c.secondLeft) << c.ticked;
    }
}

TEST_F(AfterRunChoiceTest, TripWindowCloseFaultsOnAMissingHook) {
    // A log picture whose colour cannot be put back would stay as the run left it.
    afterRunHooks().restoreLogBackColour = nullptr;
    EXPECT_EQ(faultNumberOf([] { frmTrip::instance().cmdclose_Click(); }),
              platform::errApplicationDefined);
    frmTrip::unload();
}

// The choice at the end of a run and the trip window its first button opens, as the operator
// meets them: every control inside its window, every caption whole.
TEST_F(AfterRunChoiceTest, TheChoiceAndTripWindowsShowWhole) {
    QStringList found;
    modal.expect("frmContinue", [&](QDialog& d) {
        d.show();
        found << windowfit::look(d, "frmContinue-after-run-1024x768");
        d.findChild<QPushButton*>("comrunwinch")->click();
    });
    modal.expect("frmTrip", [&](QDialog& d) {
        d.show();
        found << windowfit::look(d, "frmTrip-from-the-choice-1024x768");
        d.findChild<QPushButton*>("cmdclose")->click();
    });
    // With both notes: a sonic run's file that no scan reached.
    modal.expect("frmContinue", [&](QDialog& d) {
        d.show();
        found << windowfit::look(d, "frmContinue-no-scans-sonic-1024x768");
        d.findChild<QPushButton*>("comclear")->click();
    });
    runState().RecordData = true;
    acquireRunState().RunScans = 3;
    runState().RunFileName = "/p/BH1_GAM_01.trv";
    showAfterRunChoice();
    acquireRunState().RunScans = 0;
    runState().RunFileName = "/p/BH1_SON_01.trv";
    equipmentState().CurrentToolRec.ToolID = "K318";
    showAfterRunChoice();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

TEST_F(AfterRunChoiceTest, WinchOutRunsTheDepthTimerOnlyWhileTheTripWindowIsOpen) {
    for (bool byCloseBox : {false, true}) {
        calls.clear();
        ProgramState stateWhileOpen = ProgramState::Off;
        choose("comrunwinch", [&] {
            modal.expect("frmTrip", [&](QDialog& d) {
                stateWhileOpen = appState().ProgramState;
                EXPECT_TRUE(depthPollOn());
                // As the polls show the winch pulling out.
                runDisplays().Odometer[1].Value = 30.0;
                mainScreenLamps().setColour(Lamp::Status_Depth, lampGreen());
                if (byCloseBox)
                    d.close();
                else
                    d.findChild<QPushButton*>("cmdclose")->click();
            });
        });
        EXPECT_EQ(stateWhileOpen, ProgramState::RunWinch);
        EXPECT_EQ(appState().ProgramState, ProgramState::Off);
        EXPECT_FALSE(frmTrip::isLoaded());
        EXPECT_FALSE(depthPollOn());
        // Nothing measures the speed any more: the next run panel must not show the old one.
        EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Depth), lampGrey());
        EXPECT_EQ(calls, (QStringList{"clear", "back colour", "mode Review"})) << byCloseBox;
        EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
    }
}

TEST_F(AfterRunChoiceTest, RelogOfACaliperToolWaitsForTheCaliperWindow) {
    equipmentState().CurrentToolRec.CaliperArm = 1;
    runPanel().comstartlogging.enabled = true;
    choose("comrelog");
    EXPECT_FALSE(runPanel().comstartlogging.enabled);
    EXPECT_TRUE(runPanel().comcalipercontrol.visible);
    EXPECT_EQ(calls, QStringList{"clear"});
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Acquire);
}

TEST_F(AfterRunChoiceTest, ClearAndNewToolAndTheCloseBox) {
    choose("comclear");
    EXPECT_EQ(calls, (QStringList{"back colour", "mode Review"}));
    calls.clear();
    runPanel().framewinchVisible = true;
    choose("comnewtool");
    EXPECT_EQ(calls, QStringList{"setup winch-tool"});
    EXPECT_FALSE(runPanel().framewinchVisible);
    // The close box chooses nothing.
    calls.clear();
    modal.expect("frmContinue", [](QDialog& d) { d.close(); });
    showAfterRunChoice();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(frmContinue::isLoaded());
}
