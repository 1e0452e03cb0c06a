/*
 * Builds and holds the one set of controls behind the setup window's log review tab, and returns
 * it to its starting state on request. The constructor creates the plot-type boxes, ties the blink
 * timer and the displayed list to their handlers, and ends with a reset, so first use and later
 * resets start from the same values. Other code reaches the set through logReviewControls.
 */
#include "setup/LogReviewControls.h"

#include "platform/SharedState.h"
#include "setup/LogReviewTab.h"

// A text's position is the plot type's stored value, so reordering these would change the meaning
// of values already held in tracks.
const QStringList kPlotTypeTexts = {"Truncation at edge of channel area",
                                    "Truncation at edge of plot", "Wrap at edge of channel area",
                                    "Wrap at edge of plot"};

LogReviewControls::LogReviewControls() {
    // The boxes are held by pointer and must exist before reset, which selects an entry in each.
    for (auto& box : logdisp_plottype)
        box =
            std::make_unique<platform::ComboBox>(platform::ComboBox::DropdownList, kPlotTypeTexts);
    setup_timer1.setInterval(500);
    setup_timer1.setOnTick([] { setup_timer1_Timer(); });
    logdisplay_list.onClick = [] { logdisplay_list_Click(); };
    reset();
}

void LogReviewControls::reset() {
    setup_timer1.setEnabled(false);
    logdisplay_list.Clear();
    logavailable_list.Clear();
    for (int r = 0; r < Places; ++r) {
        logdisp_colour[size_t(r)] = 0;
        logdisp_colour[size_t(r)].setVisible(false);
        logdisp_LHSvalue[size_t(r)].setText("10.0");
        logdisp_RHSvalue[size_t(r)].setText("10.0");
        // Places share one spot for their range and plot-type boxes, so only the first place's are
        // visible, matching shownPlace = 1 below.
        logdisp_LHSvalue[size_t(r)].setVisible(r == 0);
        logdisp_RHSvalue[size_t(r)].setVisible(r == 0);
        logdisp_plottype[size_t(r)]->setListIndex(0);
        logdisp_plottype[size_t(r)]->setVisible(r == 0);
    }
    setup_flash.setVisible(false);
    setup_flash.setRow(0);
    logdisp_movelog.setMin(0);
    logdisp_movelog.setMax(10000);
    logdisp_movelog.setValue(MoveLogRest);
    logdisp_removelog.setEnabled(false);
    logdisp_addlog.setEnabled(false);
    logdisp_autoscale.setValue(0);
    logdisp_depthspin.setMin(1);
    logdisp_depthspin.setMax(6);
    logdisp_depthspin.setValue(2);
    logdisp_thickspin.setMin(1);
    logdisp_thickspin.setMax(4);
    logdisp_thickspin.setValue(1);
    logdisp_backcolour[0].setValue(true);
    comadvanced.setEnabled(true);
    msg_nologs.setVisible(true);
    frame_logsavailable.setVisible(false);
    frame_logrange1.setEnabled(true);
    Lb_range.setCaption(QString());
    LogSmoothing.setListIndex(0);
    optshowcurrentvoltage.setValue(0);
    optshowmagmarker.setValue(0);
    WorkList.v.fill(ReviewTrack{});
    OrigList.v.fill(ReviewTrack{});
    OrigCount = 0;
    OrigReviewBackColour = 1;
    OrigAcqBackColour = 0;
    OrigBackChoice = 0;
    shownPlace = 1;
}

LogReviewControls& logReviewControls() {
    // Created on the first call and never deleted, so references to it stay valid. The reset hook
    // is registered once, with the creation.
    static LogReviewControls* controls = [] {
        auto* c = new LogReviewControls();
        platform::onReset([c] { c->reset(); });
        return c;
    }();
    return *controls;
}
