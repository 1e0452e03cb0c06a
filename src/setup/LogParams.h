#pragma once
// What the per-log settings window does to the review display, apart from its widgets: its
// controls as plain objects, what its opening shows, Apply, the colour band, the calibration
// style, the plot type, the running-mean smoothing of a track's display copy, and keeping a
// track's scale pairs in the tool record of the run file under review when the window closes.
// Every change acts at once on the review display table's selected track and redraws.

#include "platform/Controls.h"

// The window's controls (each opening starts from these design states).
class LogParamsControls {
  public:
    LogParamsControls();
    virtual ~LogParamsControls() = default;
    LogParamsControls(const LogParamsControls&) = delete;
    LogParamsControls& operator=(const LogParamsControls&) = delete;

    platform::Label loglabel;
    // The range boxes, in their frame; the note shown in their place in auto-scale mode.
    platform::Frame frame_logrange1;
    platform::TextBox logdisp_LHSvalue;
    platform::TextBox logdisp_RHSvalue;
    platform::Label rangelabel;
    platform::Label lbminmax;
    platform::OptionArray newoptfilter{{"None", "Light", "Moderate", "Strong"}};
    platform::OptionArray optstyle{{"Uncalibrated", "Calibrated "}};
    platform::ComboBox plottype;
    platform::CommandButton comapply{"Apply"};
    platform::CommandButton cmdclose{"Close"};
};

// The window's load: the auto-scale note set and hidden.
void loadLogParams(LogParamsControls& w);
// Each showing, for the selected track: range boxes or the auto-scale note, title, values,
// calibration style, plot type, data extremes.
void activateLogParams(LogParamsControls& w);
// Apply: the typed range becomes the track's range and its pair for the style shown; the setup
// window's range boxes of the place follow.
void applyLogParams(LogParamsControls& w);
// A press on the colour band at x of a band `width` wide: the left button recolours the track;
// any button redraws.
void pickLogColour(int button, double x, double width);
// A calibration style chosen: 0 counts ("CPS"), 1 calibrated values; each with its own pair.
void chooseLogStyle(LogParamsControls& w, int index);
// The plot type chosen in the window's box.
void chooseLogPlotType(const LogParamsControls& w);
// A filtering option chosen: "None", "Light", "Moderate", "Strong" smooth over 1, 3, 7, 15 scans.
void chooseLogFilter(int index);
// The extremes of the track's data in the style it shows.
void showLogMinMax(LogParamsControls& w);

// Smooths the display copy of the selected track's log with a centred running mean of n scans
// (1 puts the values as read back), both values of each scan; a null in the window nulls the
// scan. Redraws the review display.
void filterlogs(int n);

// Writes the scale pairs of track t into the reviewed run file's tool record, for every channel
// named like the track; the names are stored back trimmed. Only for a run file, only to the
// file that was loaded, never creating one. False, with a message, when the file no longer reads
// as a run file.
bool SaveScaleSettings(int t);

// The window's Close: redraws, then keeps the selected track's scale pairs in the file unless
// the file has the read-only attribute (the operator is told, and the file is left alone).
void closeLogParams();
