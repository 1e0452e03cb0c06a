/*
 * Acts on the review display's selected track: each choice or typed range is written into that
 * track's entry of the shared display table, and the review display is then redrawn. The
 * constructor ties the option buttons, the plot-type box and Apply to the free functions below,
 * which look the track up afresh instead of keeping a pointer to it. Smoothing changes the loaded
 * log store's display columns, while ranges and styles change the table entry. On closing, the
 * track's two range pairs are put into the tool record of the run file that was loaded, unless
 * that file is read-only.
 */
#include "setup/LogParams.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "core/BoxNumbers.h"
#include "core/FileHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileRecords.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewTracks.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "setup/LogReviewControls.h"

using namespace platform;

namespace {

// Tracks count from 1, so a SelectedLog of 0 or one above MaxTracks gives nullptr. Callers must
// test the result before using it.
ReviewTrack* selectedTrack() {
    ReviewDisplayTable& table = reviewDisplayTable();
    const int t = table.SelectedLog;
    if (t < 1 || t > ReviewDisplayTable::MaxTracks) return nullptr;
    return &table.Track(t);
}

bool runFileLoaded() {
    return loadedLogStore().FileOrigin == LoadedFileOrigin::Tarvik;
}

}  // namespace

LogParamsControls::LogParamsControls() : plottype(ComboBox::DropdownList, kPlotTypeTexts) {
    loglabel.setFontBold(true);
    // The default choices are made before the click handlers are attached below, so building the
    // window cannot run a handler against the selected track.
    newoptfilter[0].setValue(true);
    optstyle[0].setValue(true);
    // The operator's choices act on the track at once.
    optstyle.onClick = [this](int index) { chooseLogStyle(*this, index); };
    newoptfilter.onClick = [](int index) { chooseLogFilter(index); };
    plottype.onClick = [this] { chooseLogPlotType(*this); };
    comapply.onClick = [this] { applyLogParams(*this); };
}

void loadLogParams(LogParamsControls& w) {
    // The note's text is set once here; activateLogParams only switches whether it is visible.
    w.rangelabel.setVisible(false);
    w.rangelabel.setCaption(
        "Currently in log AUTO scale mode.  To be able to change log range values, uncheck "
        "option in SETUP.");
}

void showLogMinMax(LogParamsControls& w) {
    const ReviewTrack* t = selectedTrack();
    if (!t) return;
    const LoadedLogStore& st = loadedLogStore();
    // The store is indexed by the track's channel, held within 0 to MaxLogs so that a stray
    // DispChannel cannot index past the channel arrays.
    const size_t c = size_t(std::clamp<int>(t->DispChannel, 0, LoadedLogStore::MaxLogs));
    if (t->DispCalibrated) {
        w.lbminmax.setCaption("Data (calib) :  Min " + Format(st.ChanCalMin(c), "####0.0##") +
                              "    Max " + Format(st.ChanCalMax(c), "####0.0##"));
    } else {
        w.lbminmax.setCaption("Data (CPS) :  Min " + CStr(st.ChanRawMin(c)) + "    Max " +
                              CStr(st.ChanRawMax(c)));
    }
}

void activateLogParams(LogParamsControls& w) {
    const RoutineScope routineScope("Form activate", "Log Params");
    ReviewTrack* t = selectedTrack();
    if (!t) return;
    // Auto scale belongs to the setup window and not to the track, so it is read from that
    // window's shared controls at each showing. While it is ticked the range frame is disabled and
    // the note shown.
    const bool autoscale = logReviewControls().logdisp_autoscale.ticked();
    w.frame_logrange1.setEnabled(!autoscale);
    w.rangelabel.setVisible(autoscale);
    w.loglabel.setCaption(t->DispTitle.trimmed());
    w.logdisp_LHSvalue.setText(CStr(t->DispLeftValue));
    w.logdisp_RHSvalue.setText(CStr(t->DispRightValue));
    if (runFileLoaded()) {
        w.optstyle[0].setEnabled(true);
        // Without calibrated data the second option is hidden, so the first must be the one
        // chosen; otherwise the window would show no visible choice.
        if (!t->DispHasCalibration) {
            w.optstyle[0].setCaption("Uncalibrated  (No calibrated data available)");
            if (!w.optstyle[0].Value()) w.optstyle[0].setValue(true);
            w.optstyle[1].setVisible(false);
        } else {
            w.optstyle[0].setCaption("Uncalibrated");
            w.optstyle[1].setVisible(true);
            w.optstyle[1].setEnabled(true);
            // Choosing "Calibrated " here is the operator's choice: its pair and units follow.
            if (t->DispCalibrated) {
                w.optstyle[1].setValue(true);
            } else if (!w.optstyle[0].Value()) {
                w.optstyle[0].setValue(true);
            }
        }
    } else {
        // Other kinds of file show both styles but let neither be changed.
        for (int i = 0; i < 2; ++i) {
            w.optstyle[i].setVisible(true);
            w.optstyle[i].setEnabled(false);
        }
        w.optstyle[0].setCaption("Uncalibrated");
    }
    // The stored type is held to the list's range before it is selected: with four texts, a stored
    // 7 selects index 3.
    w.plottype.setListIndex(std::clamp<int>(t->DispPlotType, 0, kPlotTypeTexts.size() - 1));
    showLogMinMax(w);
}

void applyLogParams(LogParamsControls& w) {
    // Waiting events are handled before the track is looked up, so a change of selection among
    // them is already in force when the values are applied.
    DoEvents();
    const RoutineScope routineScope("comapply click", "Log Params");
    ReviewTrack* t = selectedTrack();
    if (!t) return;
    // Both ends or neither: the track keeps the scale it has.
    const QString title = QStringLiteral("Log characteristics");
    const std::optional<double> lhs =
        boxNumber(BoxNumber::ScaleEnd, w.logdisp_LHSvalue.Text(), "the LHS value", title);
    if (!lhs) return;
    const std::optional<double> rhs =
        boxNumber(BoxNumber::ScaleEnd, w.logdisp_RHSvalue.Text(), "the RHS value", title);
    if (!rhs) return;
    // Both boxes have been read as numbers by this point. Nothing in the track changes earlier, so
    // a refused RHS cannot leave a new left end with an old right one.
    const float left = float(*lhs);
    const float right = float(*rhs);
    // The range goes into the pair of the style shown as well as into the displayed values.
    // Without the pair, switching style and back in chooseLogStyle would bring the old range back.
    if (t->DispCalibrated) {
        t->ChanCalLeftSet = left;
        t->ChanCalRightSet = right;
    } else {
        t->ChanUncalLeftSet = left;
        t->ChanUncalRightSet = right;
    }
    t->DispLeftValue = left;
    t->DispRightValue = right;
    const int place = reviewDisplayTable().SelectedLog;
    // The table may hold more tracks than the setup window has rows, so a place beyond the sixth
    // has no boxes to update. Place 1 is row 0.
    if (place <= LogReviewControls::Places) {
        LogReviewControls& setup = logReviewControls();
        setup.logdisp_LHSvalue[size_t(place - 1)].setText(w.logdisp_LHSvalue.Text());
        setup.logdisp_RHSvalue[size_t(place - 1)].setText(w.logdisp_RHSvalue.Text());
    }
    redrawReviewDisplay();
}

void pickLogColour(int button, double x, double width) {
    ReviewTrack* t = selectedTrack();
    if (t && button == vbLeftButton) t->DispColour = colourPicked(x, width);
    redrawReviewDisplay();
}

// Each style keeps its own pair, so switching loses neither. With 0 to 200 set for counts and 0 to
// 10 for calibrated values, index 1 shows 0 to 10 and index 0 brings back 0 to 200.
void chooseLogStyle(LogParamsControls& w, int index) {
    ReviewTrack* t = selectedTrack();
    if (!t) return;
    if (index == 0) {
        t->DispCalibrated = false;
        t->DispLeftValue = t->ChanUncalLeftSet;
        t->DispRightValue = t->ChanUncalRightSet;
        t->DispUnits = "CPS";
    } else {
        t->DispCalibrated = true;
        t->DispLeftValue = t->ChanCalLeftSet;
        t->DispRightValue = t->ChanCalRightSet;
        t->DispUnits = t->DispLabel;
    }
    w.logdisp_LHSvalue.setText(CStr(t->DispLeftValue));
    w.logdisp_RHSvalue.setText(CStr(t->DispRightValue));
    showLogMinMax(w);
    redrawReviewDisplay();
}

void chooseLogPlotType(const LogParamsControls& w) {
    ReviewTrack* t = selectedTrack();
    // A list index of -1 means nothing is selected, and the track then keeps its type.
    if (!t || w.plottype.ListIndex() < 0) return;
    t->DispPlotType = qint16(w.plottype.ListIndex());
    redrawReviewDisplay();
}

void chooseLogFilter(int index) {
    // The window sizes are odd, so each window has a middle scan with the same number on either
    // side: 7 gives three before and three after.
    static constexpr int points[] = {1, 3, 7, 15};
    if (index < 0 || index > 3) return;
    filterlogs(points[index]);
}

void filterlogs(int n) {
    const RoutineScope routineScope("filter logs", "Log Params");
    setStep(1);
    LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    const int t = table.SelectedLog;
    if (t < 1 || t > ReviewDisplayTable::MaxTracks) return;
    // A channel's data stand one column further on than its number: channel 3 is column 4. Channel
    // 0 would give column 1, which the test below turns away.
    const int log = table.Track(t).DispChannel + 1;
    if (log < 2 || log > LoadedLogStore::MaxLogs) return;
    const int scans = st.ScanCount;
    const float null = st.LoadedNullValue;
    // Means are worked out from these read-back columns and written to the separate display
    // columns, so smoothing never overwrites its own input.
    const float* raw = st.logDataColumn(1, log);
    const float* current = st.logDataColumn(2, log);
    float* shownRaw = st.changeLogDataDisplay(1, log);
    float* shownCurrent = st.changeLogDataDisplay(2, log);
    setStep(2);
    if (n <= 1) {
        std::copy(raw, raw + scans, shownRaw);
        std::copy(current, current + scans, shownCurrent);
    } else if (scans >= n) {
        // With n = 3, h is 1 and the first full window is centred on scan 2, covering indexes 0 to
        // 2. Raw values 3, 6 and 9 there give scan 2 a mean of 6.
        const int h = n / 2;
        // Sums and nulls over the window, carried along the trace (scan s at [s - 1]). A null
        // scan stays out of the sums: it nulls every window it is in anyway, and a file's null
        // can be so large (a LAS file's -1.0E+30) that it would swallow the values summed with
        // it and spoil every mean after it.
        double sumRaw = 0, sumCurrent = 0;
        int nulls = 0;
        // Sign 1 takes a scan into the window and -1 takes it out. Both pass the same null test,
        // so whatever was added on entry is exactly what is removed on leaving, and the null count
        // returns to 0 once the nulls have passed.
        const auto add = [&](int i, int sign) {
            if (isNoData(raw[i], null)) {
                nulls += sign;
                return;
            }
            sumRaw += sign * double(raw[i]);
            sumCurrent += sign * double(current[i]);
        };
        // The first window is filled in full; after that each step costs one addition and one
        // removal, whatever the window's size.
        for (int i = 0; i < n; ++i) add(i, 1);
        for (int s = h + 1; s <= scans - h; ++s) {
            if (nulls > 0) {
                shownRaw[s - 1] = null;
                shownCurrent[s - 1] = null;
            } else {
                // A mean is a value: one landing on the null is held apart from it.
                shownRaw[s - 1] = heldApartFromNull(float(sumRaw / n), null);
                shownCurrent[s - 1] = heldApartFromNull(float(sumCurrent / n), null);
            }
            const int out = s - h;     // leaves the window
            const int in = s + h + 1;  // enters it
            // The last window has no scan after it, and stopping here keeps the read inside the
            // column. With 5 scans and n = 3, at scan 4 the entering scan would be 6.
            if (in > scans) break;
            add(in - 1, 1);
            add(out - 1, -1);
        }
    }
    redrawReviewDisplay();
}

bool SaveScaleSettings(int t) {
    const RoutineScope routineScope("save scale settings", "Log Params");
    const LoadedLogStore& st = loadedLogStore();
    // Nothing to save counts as success: only a loaded run file has a tool record to hold these
    // values.
    if (st.FileOrigin != LoadedFileOrigin::Tarvik) return true;
    if (t < 1 || t > ReviewDisplayTable::MaxTracks) return true;
    const ReviewTrack& track = reviewDisplayTable().Track(t);
    // The file Plot loaded, by its kept path: the project chosen since may be another one.
    const QString path = st.ReviewFilePath;
    RunToolRecord tool;
    // The same test Plot's reader makes: a file it would refuse now is not written to.
    const bool ok = !path.isEmpty() && QFileInfo(path).isFile() && runFileLayout(path);
    BinaryFile f;
    if (ok) {
        // The whole record is read first, so that the write below can put it back with only the
        // names and scale pairs changed.
        f.open(path, BinaryFile::ReadOnly);
        tool.fromBytes(f.read(runfile::ToolRecordOffset, runfile::ToolRecordSize));
        f.close();
    }
    if (!ok) {
        MsgBox("Changed parameter values NOT saved to data file." + QString("\r\n\r\n") +
                   "The file no longer reads as a Tarvik run file.",
               vbOKOnly, "File error");
        return false;
    }
    const QString name = track.DispName.trimmed();
    for (int k = 0; k < tool.Channels; ++k) {
        const QString channel = tool.ChannelName[size_t(k)].trimmed();
        tool.ChannelName[size_t(k)] = channel;
        // The search does not stop at the first match, so channels sharing a trimmed name all take
        // the track's pairs.
        if (channel != name) continue;
        tool.CalMin[size_t(k)] = track.ChanCalLeftSet;
        tool.CalMax[size_t(k)] = track.ChanCalRightSet;
        tool.CpsMin[size_t(k)] = track.ChanUncalLeftSet;
        tool.CpsMax[size_t(k)] = track.ChanUncalRightSet;
    }
    try {
        f.open(path, BinaryFile::ReadWrite);
        f.write(runfile::ToolRecordOffset, tool.toBytes());
        f.close();
    } catch (const platform::WriteFault& e) {
        // A disk that refuses the record is told; the values stay in the window to save again.
        platform::resumeRoutine();
        MsgBox("Changed parameter values NOT saved to data file." + QString("\r\n\r\n") +
                   "The file " + QDir::toNativeSeparators(path) +
                   " is not written: " + platform::writeFailureText(e) + ".",
               vbOKOnly, "File error");
        return false;
    }
    return true;
}

void closeLogParams() {
    Wait(40);
    DoEvents();
    redrawReviewDisplay();
    const QString path = loadedLogStore().ReviewFilePath;
    // Tested before saving, so that a read-only file gets its own message instead of a failed
    // write.
    if (runFileReadOnly(path)) {
        MsgBox(
            "Changed parameter values NOT saved to data file.\r\n\r\nFile has READ-ONLY "
            "attribute set",
            vbOKOnly, "File READ-ONLY");
        return;
    }
    SaveScaleSettings(reviewDisplayTable().SelectedLog);
}
