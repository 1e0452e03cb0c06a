// The per-log settings window's controls and choices, driven with no window (what an opening
// shows, the calibration style, Apply, the colour band, the plot type, the filter), and once as
// the rendered window.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>

#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "setup/LogParams.h"
#include "setup/LogReviewControls.h"
#include "setup/frmLogParams.h"
#include "support/TarvikTest.h"

using platform::QBColor;

namespace {

// The first three tests fill a bare LogParamsControls with loadLogParams and then
// activateLogParams, and drive its controls directly. The last two open the real frmLogParams
// through showModal, with a handler queued in advance. What the controls change lives in shared
// state that SetUp prepares: the loaded log store, the review table and the setup window's
// controls. The tests therefore read results back from the track as well as from the window.
class LogParamsWindowTest : public TarvikTest {
  protected:
    // Track 2 shows channel 3 ("Gamma", API): counts pair (0, 500), calibrated pair (0, 150).
    void SetUp() override {
        TarvikTest::SetUp();
        // Redraw requests are only counted here. Tests compare against a count taken after the
        // opening, so redraws made by the opening itself do not matter.
        logPictureHooks().redraw = [this](LogRedraw) { ++redraws; };
        LoadedLogStore& st = loadedLogStore();
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        st.ChanRawMin(3) = 12;
        st.ChanRawMax(3) = 480.5f;
        st.ChanCalMin(3) = 1.25f;
        st.ChanCalMax(3) = 140;
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 2;
        // The selected place (2) and its channel (3) differ on purpose: code that indexed one
        // table with the other's number would read different values.
        t.SelectedLog = 2;
        ReviewTrack& g = t.Track(2);
        g.DispName = "GAM";
        g.DispTitle = "  Gamma  ";
        g.DispUnits = g.DispLabel = "API";
        g.DispChannel = 3;
        g.DispColour = 3;
        g.DispHasCalibration = true;
        g.DispCalibrated = true;
        g.ChanUncalLeftSet = 0;
        g.ChanUncalRightSet = 500;
        g.ChanCalLeftSet = 0;
        g.ChanCalRightSet = 150;
        // The range shown starts as the calibrated pair, in step with DispCalibrated. Both pairs
        // start at 0, so only the right end, 150 or 500, tells which one is in use.
        g.DispLeftValue = 0;
        g.DispRightValue = 150;
        g.DispPlotType = 2;
    }
    static ReviewTrack& track() { return reviewDisplayTable().Track(2); }
    int redraws = 0;
};

}  // namespace

TEST_F(LogParamsWindowTest, AnOpeningShowsTheTrackInItsStyle) {
    struct Case {
        LoadedFileOrigin origin;
        bool hasCalibration, calibrated;
        const char* uncalCaption;
        bool calVisible, calEnabled, uncalEnabled;
        int selected;
        const char* minmax;
    };
    // Without a calibration the calibrated choice is hidden but stays enabled. For a LAS file both
    // choices are disabled and the first is selected even though the track is calibrated, while
    // the extremes shown are still the calibrated ones.
    const Case cases[] = {
        {LoadedFileOrigin::Tarvik, true, true, "Uncalibrated", true, true, true, 1,
         "Data (calib) :  Min 1.25    Max 140.0"},
        {LoadedFileOrigin::Tarvik, true, false, "Uncalibrated", true, true, true, 0,
         "Data (CPS) :  Min 12    Max 480.5"},
        {LoadedFileOrigin::Tarvik, false, false, "Uncalibrated  (No calibrated data available)",
         false, true, true, 0, "Data (CPS) :  Min 12    Max 480.5"},
        {LoadedFileOrigin::LAS, true, true, "Uncalibrated", true, false, false, 0,
         "Data (calib) :  Min 1.25    Max 140.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3")
                         .arg(loadedFileOriginText(c.origin))
                         .arg(c.hasCalibration)
                         .arg(c.calibrated)
                         .toStdString());
        loadedLogStore().FileOrigin = c.origin;
        track().DispHasCalibration = c.hasCalibration;
        track().DispCalibrated = c.calibrated;
        // Stale units and range: only a style step rewrites them.
        track().DispUnits = "?";
        // A left end of 1 belongs to neither stored pair, so a 0 in the box afterwards shows that
        // the pair was copied in again. The right end already agrees with its pair.
        track().DispLeftValue = 1;
        track().DispRightValue = c.calibrated ? 150 : 500;
        LogParamsControls w;
        loadLogParams(w);
        activateLogParams(w);
        EXPECT_EQ(w.loglabel.Caption(), "Gamma");
        EXPECT_EQ(w.logdisp_RHSvalue.Text(), c.calibrated ? "150" : "500");
        EXPECT_EQ(w.optstyle[0].Caption(), c.uncalCaption);
        EXPECT_EQ(w.optstyle[0].Enabled(), c.uncalEnabled);
        EXPECT_EQ(w.optstyle[1].Visible(), c.calVisible);
        EXPECT_EQ(w.optstyle[1].Enabled(), c.calEnabled);
        EXPECT_EQ(w.optstyle.selectedIndex(), c.selected);
        EXPECT_EQ(w.plottype.ListIndex(), 2);
        EXPECT_EQ(w.lbminmax.Caption(), c.minmax);
        EXPECT_TRUE(w.frame_logrange1.Enabled());
        EXPECT_FALSE(w.rangelabel.Visible());
        EXPECT_EQ(w.newoptfilter.selectedIndex(), 0);
        // A run file's calibrated track opens as if the operator chose "Calibrated ": its
        // units and its calibrated pair (0 to 150) follow.
        const bool styleStep = c.calibrated && c.origin == LoadedFileOrigin::Tarvik;
        // Only the first row takes this step. The LAS row is calibrated too, yet keeps "?" and 1.
        EXPECT_EQ(track().DispUnits, styleStep ? "API" : "?");
        EXPECT_EQ(w.logdisp_LHSvalue.Text(), styleStep ? "0" : "1");
    }
    // In auto-scale mode the note stands in place of the range boxes.
    logReviewControls().logdisp_autoscale.setValue(1);
    LogParamsControls w;
    loadLogParams(w);
    activateLogParams(w);
    // The loop ended on the LAS row, where the frame was still enabled, so it is the auto-scale
    // setting alone that disables it here.
    EXPECT_FALSE(w.frame_logrange1.Enabled());
    EXPECT_TRUE(w.rangelabel.Visible());
    EXPECT_EQ(w.rangelabel.Caption(),
              "Currently in log AUTO scale mode.  To be able to change log range values, "
              "uncheck option in SETUP.");
}

TEST_F(LogParamsWindowTest, TheStyleSwitchesUnitsAndPairsAndApplyKeepsThePairShown) {
    LogParamsControls w;
    loadLogParams(w);
    activateLogParams(w);
    const int before = redraws;
    w.optstyle[0].setValue(true);
    EXPECT_FALSE(track().DispCalibrated);
    EXPECT_EQ(track().DispUnits, "CPS");
    EXPECT_EQ(track().DispRightValue, 500.0f);
    EXPECT_EQ(w.logdisp_RHSvalue.Text(), "500");
    EXPECT_EQ(w.lbminmax.Caption(), "Data (CPS) :  Min 12    Max 480.5");
    // One choice of style costs one redraw, although units, range and caption all change.
    EXPECT_EQ(redraws, before + 1);
    w.optstyle[1].setValue(true);
    EXPECT_TRUE(track().DispCalibrated);
    EXPECT_EQ(track().DispUnits, "API");
    EXPECT_EQ(track().DispRightValue, 150.0f);

    // Apply on the calibrated track: the calibrated pair only, and the setup window's boxes of
    // the place as typed.
    w.logdisp_LHSvalue.setText("5");
    // The typed range runs backwards, 5 to 0. Apply stores it as typed and does not swap the ends.
    w.logdisp_RHSvalue.setText("0");
    w.comapply.Click();
    EXPECT_EQ(track().ChanCalLeftSet, 5.0f);
    EXPECT_EQ(track().ChanCalRightSet, 0.0f);
    EXPECT_EQ(track().DispLeftValue, 5.0f);
    EXPECT_EQ(track().ChanUncalLeftSet, 0.0f);
    EXPECT_EQ(track().ChanUncalRightSet, 500.0f);
    // The boxes count from 0, so index 1 belongs to place 2.
    EXPECT_EQ(logReviewControls().logdisp_LHSvalue[1].Text(), "5");
    EXPECT_EQ(logReviewControls().logdisp_RHSvalue[1].Text(), "0");
    // The count pair waits for a later switch.
    w.optstyle[0].setValue(true);
    EXPECT_EQ(track().DispRightValue, 500.0f);
}

TEST_F(LogParamsWindowTest, ColourPlotTypeAndFilterActAtOnce) {
    LogParamsControls w;
    loadLogParams(w);
    activateLogParams(w);
    int before = redraws;
    pickLogColour(vbLeftButton, 299, 300);  // the band's last pixel: 15, not white
    EXPECT_EQ(track().DispColour, 15);
    pickLogColour(vbLeftButton, 19, 300);  // 19 x 15 \ 300 + 1
    EXPECT_EQ(track().DispColour, 1);
    pickLogColour(vbLeftButton, 20, 300);
    EXPECT_EQ(track().DispColour, 2);
    pickLogColour(vbRightButton, 100, 300);
    EXPECT_EQ(track().DispColour, 2);
    // Four clicks give four redraws, the right-button one included, although it leaves the colour
    // at 2.
    EXPECT_EQ(redraws, before + 4);

    w.plottype.setListIndex(1);
    EXPECT_EQ(track().DispPlotType, 1);

    // "Light" smooths the track's display copy; "None" puts the values as read back.
    LoadedLogStore& st = loadedLogStore();
    // Channel 3 is held as log 4 of the store, one past its channel number.
    st.ScanCount = 5;
    st.LoadedNullValue = -999.25f;
    float* raw = st.loadLogData(1, 4);
    // The scans read 0, 10, 0, 10, 0, so the three-scan mean around scan 2 is (0 + 10 + 0) / 3.
    for (int s = 0; s < 5; ++s) raw[s] = s % 2 ? 10.0f : 0.0f;
    st.currentIsAsRead(4);
    // The display copy is taken from the log data, so the values must be filled in before this
    // call.
    st.displayFollowsLogData();
    w.newoptfilter[1].setValue(true);
    EXPECT_FLOAT_EQ(st.logDataDisplay(1, 4, 2), 10.0f / 3);
    w.newoptfilter[0].setValue(true);
    EXPECT_EQ(st.logDataDisplay(1, 4, 2), 10.0f);
}

TEST_F(LogParamsWindowTest, TheWindowShowsTheTrackAndItsColourBand) {
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;  // Close keeps nothing in a file
    // The handler has to be queued before showModal. It ends by closing the window itself, which
    // is what the check on isLoaded afterwards depends on.
    modal.expect("frmLogParams", [](QDialog& d) {
        auto& w = static_cast<frmLogParams&>(d);
        EXPECT_EQ(w.windowTitle(), "Log characteristics");
        EXPECT_EQ(w.findChild<QLabel*>("loglabel")->text(), "Gamma");
        w.adjustSize();
        w.show();
        const QImage band = w.logdisp_colourbox->Image();
        // Fifteen cells of (4500 - 60) \ 15 = 296 twips from 15 twips on a band 300 pixels
        // (4500 twips) wide: cell 1 black, cell 14 light magenta, cell 15 light yellow.
        const auto middle = [](int k) { return ((k - 1) * 296 + 15 + 148) / 15; };
        // The added 148 is half a cell, which puts the sample in the cell's middle: pixel 10 for
        // cell 1, 267 for cell 14 and 287 for cell 15.
        EXPECT_EQ(QColor(band.pixel(middle(1), 5)), QColor(0, 0, 0));
        EXPECT_EQ(QColor(band.pixel(middle(14), 5)), QColor(255, 0, 255));
        EXPECT_EQ(QColor(band.pixel(middle(15), 5)), QColor(255, 255, 0));
        w.grab().save(QDir(artefactFolder()).filePath("log-params-window.png"));
        w.cmdclose.Click();
    });
    frmLogParams::instance().showModal();
    EXPECT_FALSE(frmLogParams::isLoaded());
}

TEST_F(LogParamsWindowTest, TheCloseControlUnloadsTheWindowSoTheNextOpeningStartsAfresh) {
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;
    loadedLogStore().ScanCount = 20;
    for (const char* how : {"close control", "Esc"}) {
        SCOPED_TRACE(how);
        modal.expect("frmLogParams", [how](QDialog& d) {
            auto& w = static_cast<frmLogParams&>(d);
            // A choice other than the default is needed: a window that survived its closing would
            // still show index 3 at the next opening.
            w.newoptfilter[3].setValue(true);  // "Strong"
            if (QString(how) == "Esc") {
                d.reject();
            } else {
                d.close();
            }
        });
        frmLogParams::instance().showModal();
        EXPECT_FALSE(frmLogParams::isLoaded());
        // No choice has index -1, so a final 0 also proves that the second handler ran.
        int filter = -1;
        modal.expect("frmLogParams", [&](QDialog& d) {
            auto& w = static_cast<frmLogParams&>(d);
            filter = w.newoptfilter.selectedIndex();
            w.cmdclose.Click();
        });
        frmLogParams::instance().showModal();
        EXPECT_EQ(filter, 0);  // "None" again
    }
}
