#pragma once
// The controls of the setup window's "Log review" tab, apart from any widget: the list of
// displayed logs, the list of logs available, each shown place's colour box, range boxes and
// plot-type box, the tab's buttons, spins, options and blinking marker, and the tab's two copies
// of the review display table (the working list it edits, the copy Cancel restores). They live
// apart from the window, so the track moves of the review display, the file manager's plot and
// the per-log settings window set them whether the window is shown or not; the window binds its
// views to them and the tab's procedures (LogReviewTab.h) act on them.

#include <QString>

#include <array>
#include <memory>

#include "display/ReviewDisplayTable.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/GdiObjects.h"
#include "platform/OneBased.h"

// A colour box beside a row of the displayed logs: its back colour, shown or hidden.
class ReviewColourBox : public platform::Control {
  public:
    ReviewColourBox& operator=(platform::COLORREF colour) {
        colour_ = colour;
        changed();
        return *this;
    }
    operator platform::COLORREF() const { return colour_; }

  private:
    platform::COLORREF colour_ = 0;
};

// The blinking marker: shown or hidden, beside the colour box of a row (0 to 5); its top is that
// box's top less 2 pixels.
class ReviewMarker : public platform::Control {
  public:
    int Row() const { return row_; }
    void setRow(int row) {
        row_ = row;
        changed();
    }

  private:
    int row_ = 0;
};

class LogReviewControls {
  public:
    static constexpr int Places = 6;
    // The move-log spin's resting value, half way along its range.
    static constexpr int MoveLogRest = 5000;

    LogReviewControls();
    LogReviewControls(const LogReviewControls&) = delete;
    LogReviewControls& operator=(const LogReviewControls&) = delete;

    // "Logs displayed" and "Logs available" (lists: the selected entry is ListIndex).
    platform::ComboBox logdisplay_list{platform::ComboBox::DropdownList};
    platform::ComboBox logavailable_list{platform::ComboBox::DropdownList};
    // Place r (0 to 5): its colour box, its range boxes and its plot-type box (the four
    // plot-type texts).
    std::array<ReviewColourBox, Places> logdisp_colour;
    std::array<platform::TextBox, Places> logdisp_LHSvalue;
    std::array<platform::TextBox, Places> logdisp_RHSvalue;
    std::array<std::unique_ptr<platform::ComboBox>, Places> logdisp_plottype;

    // The marker blinking beside the selected place's colour box, and its 500 ms timer.
    ReviewMarker setup_flash;
    platform::Timer setup_timer1;

    platform::UpDown logdisp_movelog;
    platform::CommandButton logdisp_removelog{"Remove log from display"};
    platform::CommandButton logdisp_addlog{" ADD log to display"};
    platform::CheckBox logdisp_autoscale{"Auto scale log range values"};
    // The depth column's place and the line thickness; the spins report their own value.
    platform::UpDown logdisp_depthspin;
    platform::UpDown logdisp_thickspin;
    platform::OptionArray logdisp_backcolour{{"White", "Black", "Blue"}};
    platform::CommandButton comadvanced{"Advanced options...."};
    // "Selection": the note shown without a file, or the frame of the logs available.
    platform::Label msg_nologs{"No data file currently selected"};
    platform::Frame frame_logsavailable{" Logs available "};
    // "Range": the frame of the range boxes and its note.
    platform::Frame frame_logrange1;
    platform::Label Lb_range;
    // "Filtering": a level nothing reads (smoothing is chosen per log).
    platform::ComboBox LogSmoothing{platform::ComboBox::DropdownList,
                                    {"None", "Low", "Medium", "High"}};
    // "Advanced options": extra channels offered as logs.
    platform::CheckBox optshowcurrentvoltage{"Include tool current and voltage as logs"};
    platform::CheckBox optshowmagmarker{"Include magnetic marker channel as log"};

    // The working list (places 1 to 6; as many entries as `logdisplay_list`), the copy of the
    // table taken at activation with its count, and the background colours then in force.
    OneBased<ReviewTrack, Places> WorkList{};
    OneBased<ReviewTrack, Places> OrigList{};
    int OrigCount = 0;
    qint16 OrigReviewBackColour = 1;
    qint16 OrigAcqBackColour = 0;
    int OrigBackChoice = 0;
    // The place (1 to 6) whose range and plot-type boxes are the visible ones.
    int shownPlace = 1;

    // Back to the design state (empty lists, "10.0" in the range boxes, plot type 0).
    void reset();
};

// The four plot types in value order, as every plot-type box lists them.
extern const QStringList kPlotTypeTexts;

// The one set of these controls (reset between test cases).
LogReviewControls& logReviewControls();
