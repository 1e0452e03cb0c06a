/*
 * Edits the list of logs shown in the review display. Adding, removing, moving and recolouring act
 * on a working list of up to six entries and on the matching row of controls, and the display
 * table takes them only when log_savesettings runs. loadReviewTab fills the working list and a
 * second copy from the table, and log_saveORIGsettings puts that copy back. The displayed list's
 * entry count is the working list's length, so the two must change together. reviewRangesUsable
 * has to accept the boxes before log_savesettings reads them. Movelogposition is apart from this:
 * it swaps tracks in the table itself.
 */
#include "setup/LogReviewTab.h"

#include <algorithm>
#include <utility>

#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewTracks.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/TypedNumber.h"
#include "setup/LogReviewControls.h"
#include "state/LiveDisplayTable.h"

using namespace platform;

namespace {

LogReviewControls& tab() {
    return logReviewControls();
}

// The list box is the only record of how many working entries are in use, so procedures that add
// or remove take this count before they change the list.
int displayedCount() {
    return tab().logdisplay_list.ListCount();
}

// Place p's colour box, range boxes and plot-type box from the working entry there.
void showPlace(int p, const ReviewTrack& entry) {
    LogReviewControls& c = tab();
    const size_t r = size_t(p - 1);
    // Track colours count from 1 and QBColor from 0, so colour 1 is QBColor(0), black.
    c.logdisp_colour[r] = QBColor(entry.DispColour - 1);
    c.logdisp_LHSvalue[r].setText(CStr(entry.DispLeftValue));
    c.logdisp_RHSvalue[r].setText(CStr(entry.DispRightValue));
    c.logdisp_plottype[r]->setListIndex(entry.DispPlotType);
}

// Algorithms of the track layout: n equal tracks across the width the tracks share.
void layOutWorkList(int n, const ReviewTrackArea& area) {
    // With no tracks there is nothing to lay out, and the division below would be by zero.
    if (n < 1) return;
    double width = area.pictureWidth - reviewDisplayTable().DepthTrackWidth;
    if (area.showLithology) width -= loadedLogStore().DisplayLithCount;
    // Whole-number division gives every track the same width and leaves any remainder unused at
    // the right. A shared width of 601 over 3 tracks gives 200 each: 0 to 199, 200 to 399 and 400
    // to 599.
    const qint32 w = CLng(width) / n;
    for (int i = 1; i <= n; ++i) {
        ReviewTrack& e = tab().WorkList(i);
        e.DispLeftPixel = (i - 1) * w;
        e.DispRightPixel = e.DispLeftPixel + w - 1;
    }
}

// The background choice as a colour number: 1 white, 2 black, 3 blue; 0 with none chosen.
int backColourChosen() {
    const OptionArray& o = tab().logdisp_backcolour;
    for (int i = 0; i < o.count(); ++i)
        if (o[i].Value()) return i + 1;
    return 0;
}

// The channel of the store a listed name stands for, 0 when none: the last of channels 1 to
// `last` whose trimmed name (or title) equals the trimmed text.
int channelNamed(const QString& text, int last, bool byTitle) {
    const LoadedLogStore& st = loadedLogStore();
    const QString wanted = text.trimmed();
    // Channels count from 1, so 0 is free to mean that no name matched.
    int found = 0;
    for (int c = 1; c <= std::min(last, LoadedLogStore::MaxLogs); ++c) {
        const QString& name = byTitle ? st.ChanTitle(c) : st.ChanName(c);
        if (name.trimmed() == wanted) found = c;
    }
    return found;
}

// Searches from the end because the extra channels are appended: if a file's own channel has the
// same text earlier in the list, that one stays. An entry that is not there changes nothing.
void removeLast(ComboBox& list, const QString& entry) {
    for (int i = list.ListCount() - 1; i >= 0; --i) {
        if (list.List(i) == entry) {
            list.RemoveItem(i);
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Procedures

void addlog_to_display(int c, const ReviewTrackArea& area) {
    const platform::RoutineScope routineScope("addlog to display ");
    setStep(0);
    LogReviewControls& t = tab();
    // The count before adding is also the new log's row, counted from 0, while its place is one
    // more: with two logs shown, the third takes row 2 and place 3.
    const int n = displayedCount();
    if (n >= LogReviewControls::Places) {
        MsgBox("Maximum number of logs already displayed", vbOKOnly);
        return;
    }
    // Channel c uses column c + 1 of the store, so the last column must still exist for it.
    if (c < 1 || c + 1 > LoadedLogStore::MaxLogs) return;
    setStep(1);
    const LoadedLogStore& st = loadedLogStore();
    const size_t k = size_t(c);
    const int m = n + 1;
    ReviewTrack& e = t.WorkList(m);
    // This replaces the whole entry, so the display settings must be put on it afterwards. It also
    // clears whatever an earlier log left at this place.
    e = reviewTrackOfChannel(c);
    e.DispCalibrated = st.ChanShowCalibrated(k);
    e.DispColour = 1;
    e.DispFilter = 0;
    e.DispPlotType = 0;
    e.DispLeftValue = st.ChanCalibrated(k) ? st.ChanCalLeft(k) : st.ChanUncalLeft(k);
    e.DispRightValue = st.ChanCalibrated(k) ? st.ChanCalRight(k) : st.ChanUncalRight(k);
    showPlace(m, e);
    setStep(2);
    // Adding a log narrows the others, so all m tracks are laid out again and not just the new
    // one.
    layOutWorkList(m, area);
    t.logdisp_colour[size_t(n)].setVisible(true);
    t.logdisplay_list.AddItem(st.ChanTitle(k));
    t.logdisplay_list.setListIndex(n);
    // The depth column can stand before, between or after the logs, which gives one more position
    // than there are logs.
    t.logdisp_depthspin.setMax(m + 1);
    t.logdisp_removelog.setEnabled(true);
    if (!t.setup_timer1.Enabled()) t.setup_timer1.setEnabled(true);
}

void removelog_from_display(int p, const ReviewTrackArea& area) {
    const platform::RoutineScope routineScope("remove-log-from-display");
    setStep(0);
    LogReviewControls& t = tab();
    const int n = displayedCount();
    if (p < 1 || p > n) return;
    // Later entries move down one place to close the gap: removing place 2 of 4 copies 3 to 2 and
    // 4 to 3. The old fourth entry stays in the array but lies beyond the list's count, so saving
    // does not reach it.
    for (int i = p; i < n; ++i) {
        t.WorkList(i) = t.WorkList(i + 1);
        showPlace(i, t.WorkList(i));
    }
    if (n - 1 > 0) layOutWorkList(n - 1, area);
    // After the removal n - 1 logs remain, so n is again one more than the logs shown; an empty
    // list uses 2, as loadReviewTab does.
    t.logdisp_depthspin.setMax(n - 1 > 0 ? n : 2);
    // The rows have moved down, so the colour box to hide is the last one in use and not the
    // removed log's.
    t.logdisp_colour[size_t(n - 1)].setVisible(false);
    t.logdisplay_list.RemoveItem(p - 1);
    if (n - 1 > 0) {
        t.logdisplay_list.setListIndex(0);
    } else {
        t.logdisp_removelog.setEnabled(false);
        // Each tick only flips the marker, so stopping the timer could leave it showing; it is
        // hidden explicitly.
        t.setup_timer1.setEnabled(false);
        t.setup_flash.setVisible(false);
    }
}

void setup_movelogposition(int p, int direction) {
    const platform::RoutineScope routineScope("setup_movelogposition");
    setStep(0);
    LogReviewControls& t = tab();
    const int n = displayedCount();
    const int other = p + direction;
    // A move past either end is ignored: place 1 moved by -1 would be place 0. With no selection p
    // is 0 and is turned away too.
    if (p < 1 || p > n || other < 1 || other > n) return;
    std::swap(t.WorkList(p), t.WorkList(other));
    showPlace(p, t.WorkList(p));
    showPlace(other, t.WorkList(other));
    // The titles are listed again from the swapped entries, keeping list and working list in step,
    // and the selection then follows the moved log.
    t.logdisplay_list.Clear();
    for (int i = 1; i <= n; ++i) t.logdisplay_list.AddItem(t.WorkList(i).DispTitle);
    t.logdisplay_list.setListIndex(other - 1);
}

void move_flasher(int p) {
    if (p < 1 || p > LogReviewControls::Places) return;
    tab().setup_flash.setRow(p - 1);
}

void setup_logscaling() {
    LogReviewControls& t = tab();
    if (t.logdisp_autoscale.ticked()) {
        t.Lb_range.setCaption("NOTE : Currently in AUTO scale mode - values cannot be changed");
        t.frame_logrange1.setEnabled(false);
    } else {
        t.Lb_range.setCaption("Adjust log range values by changing values below.");
        // The frame is enabled only when the display table has a log; with none it is left as it
        // was.
        if (reviewDisplayTable().DisplayLogCount >= 1) t.frame_logrange1.setEnabled(true);
    }
}

bool reviewRangesUsable() {
    LogReviewControls& t = tab();
    // Under auto scale OK puts each log's own extremes into the boxes.
    if (t.logdisp_autoscale.ticked()) return true;
    // Only the boxes of displayed places are checked, since log_savesettings reads no others. The
    // check stops at the first refused box.
    const int count = std::min(displayedCount(), int(LogReviewControls::Places));
    for (int i = 1; i <= count; ++i) {
        const size_t r = size_t(i - 1);
        for (const auto& [box, side] :
             {std::pair{&t.logdisp_LHSvalue[r], "LHS"}, std::pair{&t.logdisp_RHSvalue[r], "RHS"}}) {
            const QString name = QStringLiteral("the %1 value of log %2").arg(side).arg(i);
            if (!boxNumber(BoxNumber::ScaleEnd, box->Text(), name, "Error", vbCritical))
                return false;
        }
    }
    return true;
}

void log_savesettings() {
    const platform::RoutineScope routineScope("log_savesettings");
    setStep(0);
    LogReviewControls& t = tab();
    ReviewDisplayTable& table = reviewDisplayTable();
    const int count = std::min(displayedCount(), int(LogReviewControls::Places));
    table.DisplayLogCount = qint16(count);
    if (count > 0 && t.logdisp_autoscale.ticked()) {
        const LoadedLogStore& st = loadedLogStore();
        for (int i = 1; i <= count; ++i) {
            ReviewTrack& e = t.WorkList(i);
            // The search is by the entry's name and not its title, so it finds the channel
            // whichever text the list shows.
            const int c = channelNamed(e.DispName, st.ChanCount, false);
            if (c == 0) continue;
            // A track showing calibrated values takes the calibrated extremes, not the counts.
            const size_t k = size_t(c);
            e.DispLeftValue = e.DispCalibrated ? st.ChanCalMin(k) : st.ChanRawMin(k);
            e.DispRightValue = e.DispCalibrated ? st.ChanCalMax(k) : st.ChanRawMax(k);
            // The extremes must go into the boxes as well as the entry: the loop below reads the
            // range back from the box text and would otherwise overwrite them with the old
            // numbers.
            t.logdisp_LHSvalue[size_t(i - 1)].setText(CStr(e.DispLeftValue));
            t.logdisp_RHSvalue[size_t(i - 1)].setText(CStr(e.DispRightValue));
        }
    }
    for (int i = 1; i <= count; ++i) {
        const ReviewTrack& e = t.WorkList(i);
        ReviewTrack& d = table.Track(i);
        // The whole entry is copied first, then the range and plot type are replaced by what the
        // boxes show, so the boxes have the last word.
        d = e;
        // Numbers reviewRangesUsable took.
        d.DispLeftValue = float(readTypedNumber(t.logdisp_LHSvalue[size_t(i - 1)].Text()).value);
        d.DispRightValue = float(readTypedNumber(t.logdisp_RHSvalue[size_t(i - 1)].Text()).value);
        // A box with nothing selected reports -1, which is saved as type 0.
        d.DispPlotType = qint16(std::max(t.logdisp_plottype[size_t(i - 1)]->ListIndex(), 0));
    }
    const int back = backColourChosen();
    // With no background chosen both tables keep the colours they have; otherwise the review and
    // live displays take the same one.
    if (back != 0) {
        table.ReviewBackColour = qint16(back);
        liveDisplayTable().AcqBackColour = qint16(back);
    }
}

void log_saveORIGsettings() {
    const platform::RoutineScope routineScope("log_saveORIGsettings");
    setStep(0);
    LogReviewControls& t = tab();
    ReviewDisplayTable& table = reviewDisplayTable();
    // The list is rebuilt from the saved copy, undoing additions, removals and moves made since
    // loadReviewTab. Rows beyond the saved count only have their colour box hidden.
    t.logdisplay_list.Clear();
    for (int i = 1; i <= LogReviewControls::Places; ++i) {
        const size_t r = size_t(i - 1);
        if (i > t.OrigCount) {
            t.logdisp_colour[r].setVisible(false);
            continue;
        }
        const ReviewTrack& o = t.OrigList(i);
        table.Track(i) = o;
        t.logdisplay_list.AddItem(o.DispTitle);
        showPlace(i, o);
        t.logdisp_colour[r].setVisible(true);
    }
    // The background the activation found, in the table and in the choice shown.
    table.ReviewBackColour = t.OrigReviewBackColour;
    liveDisplayTable().AcqBackColour = t.OrigAcqBackColour;
    // The saved choice counts from 1 and the options from 0; a saved 0 means none was chosen and
    // leaves the options alone.
    if (t.OrigBackChoice >= 1) t.logdisp_backcolour[t.OrigBackChoice - 1].setValue(true);
}

// ---------------------------------------------------------------------------------------------
// The window's showing and tab changes

void loadReviewTab() {
    LogReviewControls& t = tab();
    const ReviewDisplayTable& table = reviewDisplayTable();
    // The list must be filled before this runs, because its count decides how many tracks are
    // copied from the table.
    const int n = std::min(displayedCount(), int(LogReviewControls::Places));
    t.logdisp_movelog.setValue(LogReviewControls::MoveLogRest);
    t.logdisp_depthspin.setMax(n > 0 ? n + 1 : 2);
    setup_logscaling();
    for (int i = 1; i <= LogReviewControls::Places; ++i) {
        t.logdisp_colour[size_t(i - 1)].setVisible(i <= n);
        if (i > n) continue;
        t.WorkList(i) = table.Track(i);
        showPlace(i, t.WorkList(i));
    }
    // The copy is taken from the table and not from the working list, together with both
    // background colours and the choice shown, so that log_saveORIGsettings can put all of them
    // back.
    t.OrigCount = n;
    for (int i = 1; i <= n; ++i) t.OrigList(i) = table.Track(i);
    t.OrigReviewBackColour = table.ReviewBackColour;
    t.OrigAcqBackColour = liveDisplayTable().AcqBackColour;
    t.OrigBackChoice = backColourChosen();
    if (n > 0) {
        t.logdisp_LHSvalue[0].setVisible(true);
        t.logdisp_RHSvalue[0].setVisible(true);
        t.logdisplay_list.setListIndex(0);
        t.logdisp_removelog.setEnabled(true);
    }
    if (t.logavailable_list.ListCount() > 0) {
        t.logavailable_list.setListIndex(0);
        t.logdisp_addlog.setEnabled(true);
    }
}

void prepareReviewTab(TabStrip& TbLogDisplay, bool activation) {
    LogReviewControls& t = tab();
    if (displayedCount() > 0) t.setup_timer1.setEnabled(true);
    const bool available = t.logavailable_list.ListCount() > 0;
    t.frame_logsavailable.setVisible(available);
    t.msg_nologs.setVisible(!available);
    TbLogDisplay.setEnabled(available);
    // The advanced button is set only when the window is activated; on other calls it keeps its
    // state.
    if (activation) t.comadvanced.setEnabled(available);
}

void stopReviewMarker() {
    tab().setup_timer1.setEnabled(false);
    tab().setup_flash.setVisible(false);
}

void selectFirstDisplayedLog() {
    LogReviewControls& t = tab();
    if (displayedCount() == 0) return;
    t.logdisplay_list.setListIndex(0);
    t.logdisp_removelog.setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void logdisp_addlog_Click(const ReviewTrackArea& area) {
    const ComboBox& available = tab().logavailable_list;
    const int selected = available.ListIndex();
    if (selected < 0) return;
    const LoadedLogStore& st = loadedLogStore();
    // A run file lists its channels by name; the other kinds list titles and count their logs
    // without the depth curve.
    const bool runFile = st.FileOrigin == LoadedFileOrigin::Tarvik;
    // A run file's channel count includes the depth curve, so the search ends one short of it.
    // With a count of 5, a run file searches channels 1 to 4 and the other kinds 1 to 5.
    const int c = runFile ? channelNamed(available.List(selected), st.ChanCount - 1, false)
                          : channelNamed(available.List(selected), st.ChanCount, true);
    if (c == 0) return;
    addlog_to_display(c, area);
}

void logavailable_list_DblClick(const ReviewTrackArea& area) {
    logdisp_addlog_Click(area);
}

void logdisp_removelog_Click(const ReviewTrackArea& area) {
    // No selection is index -1, which becomes place 0 and is turned away by
    // removelog_from_display.
    removelog_from_display(tab().logdisplay_list.ListIndex() + 1, area);
}

void logdisp_movelog_UpClick() {
    if (displayedCount() > 0) setup_movelogposition(tab().logdisplay_list.ListIndex() + 1, -1);
}

void logdisp_movelog_DownClick() {
    if (displayedCount() > 0) setup_movelogposition(tab().logdisplay_list.ListIndex() + 1, 1);
}

void logdisplay_list_Click() {
    LogReviewControls& t = tab();
    const int selected = t.logdisplay_list.ListIndex() + 1;
    if (selected < 1 || selected > LogReviewControls::Places) return;
    // The place last shown is remembered so that only its boxes need hiding. They are hidden
    // before the new ones are shown, so selecting the same place again leaves them visible.
    const size_t before = size_t(std::clamp(t.shownPlace, 1, int(LogReviewControls::Places)) - 1);
    t.logdisp_LHSvalue[before].setVisible(false);
    t.logdisp_RHSvalue[before].setVisible(false);
    t.logdisp_plottype[before]->setVisible(false);
    const size_t now = size_t(selected - 1);
    t.logdisp_LHSvalue[now].setVisible(true);
    t.logdisp_RHSvalue[now].setVisible(true);
    t.logdisp_plottype[now]->setVisible(true);
    t.shownPlace = selected;
    move_flasher(selected);
}

void logdisp_colour_Click(int index) {
    LogReviewControls& t = tab();
    // A box beyond the displayed logs selects nothing.
    if (displayedCount() == 0 || index < 0 || index >= displayedCount()) return;
    t.logdisplay_list.setListIndex(index);
}

void logdisp_colourbox_MouseDown(int button, double x, double width) {
    if (button != vbLeftButton) return;
    LogReviewControls& t = tab();
    const int selected = t.logdisplay_list.ListIndex() + 1;
    if (selected < 1 || selected > displayedCount()) return;
    const int k = colourPicked(x, width);
    // The colour goes to the working entry and the box beside it; the table keeps its own until
    // the settings are saved.
    t.WorkList(selected).DispColour = k;
    t.logdisp_colour[size_t(selected - 1)] = QBColor(k - 1);
}

void logdisp_autoscale_Click() {
    setup_logscaling();
}

// Returns whether the value moved, so a press at a limit can be told apart: thickness 4 stepped by
// 1 is held to 4 and gives false.
bool stepReviewSpin(int spin, int direction) {
    UpDown& s = spin == DepthSpin ? tab().logdisp_depthspin : tab().logdisp_thickspin;
    const int value = std::clamp(s.Value() + direction, s.Min(), s.Max());
    if (value == s.Value()) return false;
    s.setValue(value);
    return true;
}

void setup_timer1_Timer() {
    ReviewMarker& marker = tab().setup_flash;
    // Flipping on every tick of the 500 ms timer gives half a second shown and half a second
    // hidden.
    marker.setVisible(!marker.Visible());
}

void optshowcurrentvoltage_Click() {
    DoEvents();
    LogReviewControls& t = tab();
    if (t.optshowcurrentvoltage.ticked()) {
        t.logavailable_list.AddItem("Current");
        t.logavailable_list.AddItem("Voltage");
    } else {
        // Entries are removed by text and not by position, so it does not matter in which order
        // the two extra-channel options were ticked.
        removeLast(t.logavailable_list, "Current");
        removeLast(t.logavailable_list, "Voltage");
    }
}

void optshowmagmarker_Click() {
    DoEvents();
    LogReviewControls& t = tab();
    if (t.optshowmagmarker.ticked()) {
        t.logavailable_list.AddItem("Magnetic Marker");
    } else {
        removeLast(t.logavailable_list, "Magnetic Marker");
    }
}

namespace {

// The setup window's row r for track r + 1: its colour box and range boxes.
void refreshRow(int r) {
    // The table can hold more tracks than this tab has rows, so a move beyond the sixth track
    // refreshes nothing here.
    if (r < 0 || r >= LogReviewControls::Places) return;
    const ReviewTrack& t = reviewDisplayTable().Track(r + 1);
    LogReviewControls& c = logReviewControls();
    c.logdisp_colour[size_t(r)] = QBColor(t.DispColour - 1);
    c.logdisp_LHSvalue[size_t(r)].setText(CStr(t.DispLeftValue));
    c.logdisp_RHSvalue[size_t(r)].setText(CStr(t.DispRightValue));
}

}  // namespace

void Movelogposition(int track, int step) {
    const RoutineScope routineScope("Logdisplay1-Movelogposition");
    setStep(0);
    ReviewDisplayTable& table = reviewDisplayTable();
    const int count = table.DisplayLogCount;
    const int other = track + step;
    // Both ends of the swap must be displayed tracks, so moving the first up or the last down does
    // nothing.
    if (other < 1 || other > count || track < 1 || track > count) return;
    // The whole track moves, its units label with it, so the per-log window restores the right
    // units after the move.
    std::swap(table.Track(track), table.Track(other));
    refreshRow(track - 1);
    refreshRow(other - 1);
    LogReviewControls& c = logReviewControls();
    // The list is rebuilt from the table in its new order, and the moved track stays the selected
    // one.
    c.logdisplay_list.Clear();
    for (int k = 1; k <= count; ++k) c.logdisplay_list.AddItem(table.Track(k).DispTitle);
    c.logdisplay_list.setListIndex(other - 1);
}
