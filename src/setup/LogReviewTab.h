#pragma once
// The setup window's "Log review" tab as procedures over its controls (LogReviewControls): the
// working list loaded from the review display table at each activation, adding, removing and
// moving logs, the selection and its blinking marker, colour picks, the auto-scale note, OK's
// commit and Cancel's restore. The window calls them and shows the controls; tests call them
// with no window.

namespace platform {
class TabStrip;
}

// The width the tracks share: the main screen's log picture less the depth column and, when
// the lithology column is wanted, the lithology column.
struct ReviewTrackArea {
    double pictureWidth = 0;
    bool showLithology = false;
};

// ---- Procedures
// Adds loaded channel c as the last displayed log; a seventh is refused with a message.
void addlog_to_display(int c, const ReviewTrackArea& area);
// Removes the log at place p (1 to 6).
void removelog_from_display(int p, const ReviewTrackArea& area);
// Moves the log at place p one place up (-1) or down (+1).
void setup_movelogposition(int p, int direction);
// Exchanges track `track` with its neighbour track + step (step -1 left, +1 right) with every
// setting, its units label included, and refreshes the setup window's rows and list; the moved
// track stays selected. The two impossible moves change nothing. Does not redraw.
void Movelogposition(int track, int step);
// Puts the marker beside the colour box of place p.
void move_flasher(int p);
// The auto-scale note, and whether the range boxes can be typed into.
void setup_logscaling();
// OK, first: whether every range box OK reads holds a number a track's scale can take; the first
// that does not is refused with a message naming it, and the table is left as it is.
bool reviewRangesUsable();
// OK: the working list into the review display table, with the ranges and plot types the boxes
// hold and the background chosen.
void log_savesettings();
// Cancel: the table, the lists, the boxes and the background back as the activation found them.
void log_saveORIGsettings();

// ---- The window's showing and tab changes
// Activation: the working list and the copy for Cancel taken from the table, the boxes filled,
// the first entries selected, the spins set.
void loadReviewTab();
// The tab chosen (or current at activation): the marker's timer, and which of the selection
// frames shows; `TbLogDisplay` enabled only with logs to offer, and at activation the
// "Advanced options...." button likewise.
void prepareReviewTab(platform::TabStrip& TbLogDisplay, bool activation);
// OK and Cancel: the marker stopped and hidden.
void stopReviewMarker();
// OK, before the commit: the first displayed log selected again.
void selectFirstDisplayedLog();

// ---- Handlers
void logdisp_addlog_Click(const ReviewTrackArea& area);
void logavailable_list_DblClick(const ReviewTrackArea& area);
void logdisp_removelog_Click(const ReviewTrackArea& area);
void logdisp_movelog_UpClick();
void logdisp_movelog_DownClick();
void logdisplay_list_Click();
void logdisp_colour_Click(int index);
// A press on the colour band at x of a band `width` wide (both in the band's units).
void logdisp_colourbox_MouseDown(int button, double x, double width);
void logdisp_autoscale_Click();
// A spin stepped by one (+1 up, -1 down) within its range; true when its value changed.
bool stepReviewSpin(int spin, int direction);
void setup_timer1_Timer();
void optshowcurrentvoltage_Click();
void optshowmagmarker_Click();

// The spins of stepReviewSpin.
enum ReviewSpin { DepthSpin = 0, ThickSpin = 1 };
