// The workbench's bench runs: the test tab's Start, Stop and sensor choice, the calibration
// reading of a point with its result, the threshold sweep, and what the runs show on the window.

#include <algorithm>
#include <array>

#include "calibration/CalibPoints.h"
#include "calibration/CalibState.h"
#include "calibration/CalibTestControls.h"
#include "calibration/ThresholdGraph.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "datafiles/lumbra_file.h"
#include "display/TestPlot.h"
#include "equipment/EquipmentState.h"
#include "link/LinkScreen.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "runs/BenchState.h"
#include "runs/RunStatusDisplays.h"

using namespace platform;

namespace {

// Palette entries of the result box's background: light grey while reading, light green after
// a full reading, light yellow after one that took fewer readings than asked, light red after one
// that took none.
constexpr int ReadingGrey = 7;
constexpr int ResultGreen = 10;
constexpr int PartResultYellow = 14;
constexpr int NoResultRed = 12;

void refuse(const QString& text) {
    MsgBox(text, vbOKOnly + vbExclamation, "Calibration point");
}

// Marks a bench run in progress for as long as its handler runs, however it ends, and holds off
// meanwhile the buttons that would start another run or power the tool: a message box to refuse
// them would hold the run's loop while the box streams on.
class BenchRunMark {
  public:
    // Binds to the window's own flag and buttons, so the window must outlive the mark. The
    // handlers keep the mark as a local variable, which ties it to their run.
    explicit BenchRunMark(CalibTestControls& w)
        : flag_(w.benchRunInProgress),
          held_{&w.comstart, &w.comstartcal, &w.comstartth, &w.comcaliper, &w.comcaliper2} {
        flag_ = true;
        for (CommandButton* b : held_) b->setHeldOff(true);
    }
    // Runs on a normal end, an early return and an exception alike, so a run that breaks off does
    // not leave the flag set or the buttons held.
    ~BenchRunMark() {
        flag_ = false;
        for (CommandButton* b : held_) b->setHeldOff(false);
    }
    // A copy would release the buttons and clear the flag when it died, while the run it was
    // copied from still went on.
    BenchRunMark(const BenchRunMark&) = delete;
    BenchRunMark& operator=(const BenchRunMark&) = delete;

  private:
    bool& flag_;
    const std::array<CommandButton*, 5> held_;
};

}  // namespace

// ---- what the bench runs show

LinkLamps& CalibTestControls::benchLamps() {
    return lamps;
}

void CalibTestControls::showVekCurrent() {
    linkScreenHooks().showWorkbenchCurrent();
}

void CalibTestControls::setBusyPointer(bool busy) {
    setHourglass(busy);
}

void CalibTestControls::setCloseEnabled(bool on) {
    cmdclose.setEnabled(on);
}

// Option 1 gives 30 seconds and anything else 5. The constructor selects option 0, so 5 is the
// default.
int CalibTestControls::warmUpSeconds() const {
    return optwarmperiod[1].Value() ? 30 : 5;
}

void CalibTestControls::frmEventLog() {
    calibTestHooks().frmEventLog();
}

void CalibTestControls::setTestStartEnabled(bool on) {
    comstart.setEnabled(on);
}

void CalibTestControls::setTestStopEnabled(bool on) {
    comstop.setEnabled(on);
}

void CalibTestControls::setScaleBoxesEnabled(bool on) {
    dataLHSvalue.setEnabled(on);
    dataRHSvalue.setEnabled(on);
}

std::optional<BenchTestStyle> CalibTestControls::testStyle() const {
    return benchTestStyleOfCaption(showstyle.Text());
}

bool CalibTestControls::testZoomed() const {
    return chkzoom.Value() == 1;
}

int CalibTestControls::testSensorCount() const {
    return sensornames.ListCount();
}

// Sensors count from 1, so no choice in the list (index -1) gives 0.
int CalibTestControls::testSensorShown() const {
    return sensornames.ListIndex() + 1;
}

int CalibTestControls::testPlotHeight() const {
    return int(pictlog->ScaleHeight());
}

// Without `standby` the plot is left blank; with it the bold notice stays until something else is
// drawn.
void CalibTestControls::clearTestPlot(bool standby) {
    pictlog->Cls();
    if (!standby) return;
    pictlog->setFontBold(true);
    pictlog->Print("STANDBY ... ");
}

// Collects the texts of the boxes and the chosen sensor's stored scans, then hands them to the
// free function of the same name. The leading :: is needed there, or the method would be looked up
// instead.
void CalibTestControls::drawtestlogs() {
    const BenchState& b = benchState();
    const int s = sensornames.ListIndex() + 1;
    TestPlotInputs in;
    // 0 stands for no sensor to draw. The test below then skips both series, so they are not asked
    // for with an index outside the channels.
    in.sensor = s >= 1 && s <= BenchState::Channels ? s : 0;
    in.sensorName = sensornames.Text();
    in.logscale = logscale.Text();
    in.lhs = dataLHSvalue.Text();
    in.rhs = dataRHSvalue.Text();
    in.zoomed = testZoomed();
    if (in.sensor > 0) {
        in.uncalibrated = b.series(in.sensor, 1);
        in.calibrated = b.series(in.sensor, 2);
    }
    in.first = b.BenchCount;
    in.last = b.BenchIndex;
    ::drawtestlogs(pictlog->hdc(), int(pictlog->ScaleWidth()), int(pictlog->ScaleHeight()), in);
    pictlog->Refresh();
}

void CalibTestControls::printListing(const BenchListing& listing) {
    PictureBox& p = *pictlog;
    p.Cls();
    p.setFontSize(listing.points);
    for (const ListingLine& line : listing.lines) {
        p.setFontBold(line.bold);
        // A piece with a negative x goes on where the last one stopped; the others move the pen
        // first. The pieces share one line until the empty Print after the loop ends it.
        for (const ListingPiece& piece : line.pieces) {
            if (piece.x >= 0) p.setCurrentX(piece.x);
            p.Print(piece.text, false);
        }
        p.Print();
    }
    p.Refresh();
}

// Adds to the lines shown so far and sets the whole text again. A new calibration reading empties
// the list first.
void CalibTestControls::printStatusLine(const QString& text) {
    statusLines << text;
    picstatusText.setCaption(statusLines.join('\n'));
}

void CalibTestControls::setWarmUpCaption(const QString& text) {
    lbwarmup.setCaption(text);
}

void CalibTestControls::showReadingSoFar(const QString& last, const QString& average,
                                         const QString& variation) {
    lastreading.setText(last);
    avgsofar.setText(average);
    varsofar.setText(variation);
}

void CalibTestControls::showCalibrationProgress(int done, int total) {
    ::ShowCalibrationProgress(*picprogcal, done, total);
}

void CalibTestControls::setThresholdStartEnabled(bool on) {
    comstartth.setEnabled(on);
}

void CalibTestControls::setThresholdStopEnabled(bool on) {
    comstopth.setEnabled(on);
}

void CalibTestControls::showThresholdText(const QString& text) {
    pictthresh->Cls();
    pictthresh->setFontBold(true);
    pictthresh->Print(text);
    pictthresh->Refresh();
}

void CalibTestControls::drawthreshholdgraph(int steps) {
    ::drawthreshholdgraph(pictthresh->hdc(), int(pictthresh->ScaleWidth()),
                          int(pictthresh->ScaleHeight()), logscaleth.Text(), steps);
    pictthresh->Refresh();
}

void CalibTestControls::showThresholdProgress(int done, int total) {
    ::Vek_ShowThreshholdProgress(*picprogPicture, done, total);
}

// Keeps the look and tells the window, if it has set a callback; nothing is painted here.
void CalibTestControls::setFinalResultLook(int backColour, bool centred) {
    finalresultBackColour = backColour;
    finalresultCentred = centred;
    if (finalresultLookChanged) finalresultLookChanged();
}

// The first test of the handlers that start a run or open the arm control. True means the handler
// must return before it has changed anything.
bool CalibTestControls::benchRunRefused() {
    if (!benchRunInProgress) return false;
    // Said in the event log, not in a message box, which would hold the running loop.
    logstatus("Another run on the bench is in progress.  Stop it, or wait for it to end, first.",
              true, "RED");
    return true;
}

// ---- "Test"

void CalibTestControls::comstart_Click() {
    if (benchRunRefused()) return;
    // The calibrated track's ends, read at every scan while the boxes are closed to typing.
    const QString title = "Test or calibrate current tool";
    if (!boxNumber(BoxNumber::ScaleEnd, dataLHSvalue.Text(), "the calibrated from value", title) ||
        !boxNumber(BoxNumber::ScaleEnd, dataRHSvalue.Text(), "the calibrated to value", title))
        return;
    // Taken after the checks, so a refused start marks nothing, and held until the acquisition
    // call returns.
    const BenchRunMark running(*this);
    clearTestPlot(true);
    setBusyPointer(true);
    // This handler does not turn the controls on again after the run; the setters above exist so
    // that the run itself can do it.
    comstart.setEnabled(false);
    cmdclose.setEnabled(false);
    setScaleBoxesEnabled(false);
    Vek_AcquireData_Test();
}

void CalibTestControls::comstop_Click() {
    stopBenchTest(*this);
}

void CalibTestControls::sensornames_Click() {
    const int s = sensornames.ListIndex() + 1;
    // No choice, or a position beyond the stored channels, leaves the scale boxes as they are.
    if (s < 1 || s > BenchState::Channels) return;
    const EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    // Choosing a sensor replaces whatever ends were typed with the tool's calibrated limits for
    // the current mode.
    dataLHSvalue.setText(CStr(eq.CurrentToolRec.CalMin(m, s)));
    dataRHSvalue.setText(CStr(eq.CurrentToolRec.CalMax(m, s)));
}

// ---- a calibration reading

void CalibTestControls::comstartcal_Click() {
    // The checks come first, then the old result is cleared, the bench is read, the averages are
    // stored as the point in hand, and last it is decided whether Accept is offered.
    if (benchRunRefused()) return;
    const int entry = sensornamescal.ListIndex();
    // The entry also indexes the units rows, which supply the channel numbers below, so it must be
    // valid in that list too.
    if (entry < 0 || entry >= sensornamescalunits.count()) {
        refuse("Choose the sensor or sensor group to calibrate first.");
        return;
    }
    // The point's value is known before the tool is powered for it.
    const std::optional<double> real =
        boxNumber(BoxNumber::RealValue, realvalue.Text(), "the real value", "Calibration point");
    if (!real) return;
    const BenchRunMark running(*this);
    // Accept and Remove are not turned on with the others at the end: Accept depends on the
    // readings taken, Remove on a row being clicked.
    for (CommandButton* b : {&cmdclose, &comaccept, &comoptions, &comremove, &comstartcal})
        b->setEnabled(false);
    // Left running, the timer would go on writing the previous group's results into the box during
    // the new reading.
    timerfinal.setEnabled(false);
    DoEvents();
    setHourglass(true);
    for (Frame* notice : {&picmultichannel, &picmessage, &picgamma})
        if (notice->Visible()) notice->setVisible(false);
    const EquipmentState& eq = equipmentState();
    // The tool is named in the log once, ahead of its first reading; Form_Activate sets the flag
    // back to 0.
    if (CalibToolLogged == 0) {
        CalibToolLogged = 1;
        logstatus("Tool identifier " + eq.CurrentToolRec.ToolID.trimmed() + "  Serial number " +
                      eq.CurrentToolRec.SerialNumber.trimmed(),
                  true, "BLK");
        logstatus("Calibrating tool " + eq.CurrentToolRec.Description.str(), true, "BLK");
    }
    picstatus.setVisible(true);
    statusLines.clear();
    picstatusText.setCaption("");
    for (TextBox* box : {&lastreading, &avgsofar, &varsofar, &finalresult}) box->setText("");
    setFinalResultLook(ReadingGrey, finalresultCentred);
    printStatusLine(" ");
    printStatusLine(" Standby...");
    DoEvents();

    const int wanted = readingsWanted(optnumread.selectedIndex());
    CalibState& cs = calibState();
    // The count is 0 in fresh state and the arrays hold ten, so 0 becomes 1 and nothing runs past
    // the end.
    const int sensors = std::clamp(int(cs.CalibSensorCount), 1, MaxCalibSensors);
    const QString channelText = sensornamescalunits.at(entry).second;
    OneBased<qint16, 10> channels;
    // Field s of the entry's channel text is sensor s's channel: " 3, 4, 5" gives channels 3, 4
    // and 5.
    for (int s = 1; s <= sensors; ++s) channels(s) = CInt(Val(GetDelimitedField(channelText, s)));
    logstatus("Calibration of " + sensornamescal.Text().trimmed() + " at " +
                  realvalue.Text().trimmed() + " " + lbunits.Caption().trimmed(),
              true, "BLK");
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
    // The result is the number of readings really taken, which can be below `wanted`.
    const int taken = Vek_AcquireData_Calibration(sensors, channels, wanted, averages, variations);
    BenchState& b = benchState();
    for (int s = 1; s <= sensors; ++s) {
        // Averages go to the calibration state, where Accept finds them; variations go to the
        // bench state, where the timer reads them for display.
        cs.CalibAverageCounts(s) = averages(s);
        b.CalibVariations(s) = variations(s);
    }
    // The box stays open to typing while the reading runs; what it cannot take leaves the
    // value the reading was started at.
    cs.CalibRealValue =
        float(usableBoxNumber(BoxNumber::RealValue, realvalue.Text()).value_or(*real));
    // A reading that took no scan is no point and cannot be accepted; one that took fewer than
    // asked for is shown as such, so that the operator accepts it knowingly.
    pointRead = taken > 0;
    // Kept as members because timerfinal_Timer still needs both numbers after this handler has
    // returned.
    lastReadingsTaken = taken;
    lastReadingsWanted = wanted;
    if (pointRead) {
        // With 20 readings asked for, 9 taken give yellow and 20 give green. The text is centred
        // for a single sensor and not for a group.
        setFinalResultLook(taken < wanted ? PartResultYellow : ResultGreen, sensors == 1);
        if (sensors == 1) {
            finalresult.setText(readingResultText(0, cs.CalibAverageCounts(1), b.CalibVariations(1),
                                                  taken, wanted));
        } else {
            // A group's results are shown in turn by the timer, starting with sensor 1; the box
            // stays empty until the first tick.
            FinalResultSensor = 1;
            timerfinal.setEnabled(true);
        }
    } else {
        setFinalResultLook(NoResultRed, true);
        finalresult.setText(noReadingText());
    }
    picstatus.setVisible(false);
    // Even with a good reading, offerAccept keeps the button off while no operator name has been
    // typed.
    if (pointRead)
        offerAccept();
    else
        comaccept.setEnabled(false);
    for (CommandButton* b2 : {&cmdclose, &comoptions, &comstartcal}) b2->setEnabled(true);
    setHourglass(false);
}

// Shows one member per tick and starts over after the last: with three sensors the order is 1, 2,
// 3, 1.
void CalibTestControls::timerfinal_Timer() {
    const CalibState& cs = calibState();
    int i = FinalResultSensor;
    // This also catches an index left over from a larger group.
    if (i > cs.CalibSensorCount || i < 1) i = 1;
    finalresult.setText(readingResultText(i, cs.CalibAverageCounts(i),
                                          benchState().CalibVariations(i), lastReadingsTaken,
                                          lastReadingsWanted));
    FinalResultSensor = i + 1;
}

// ---- "Threshhold setup"

void CalibTestControls::comstartth_Click() {
    if (benchRunRefused()) return;
    const int sensor = sensornamesth.ListIndex() + 1;
    if (sensor < 1) {
        MsgBox("Choose the sensor to test first.", vbOKOnly + vbExclamation, "Threshhold test");
        return;
    }
    showThresholdText("STANDBY ... ");
    picprog.setVisible(true);
    comstopth.setEnabled(true);
    comstartth.setEnabled(false);
    cmdclose.setEnabled(false);
    int steps = 0;
    float width = 0;
    thresholdSteps(thlevel.Text(), thlevel.List(0), steps, width);
    // The box holds seconds and the sweep takes milliseconds: "0.5" becomes 500.
    const int readMs = int(CLng(Val(readtime.Text()) * 1000));
    const BenchRunMark running(*this);
    // Raised before the sweep starts. The Stop button and closing the window end a sweep by
    // lowering it.
    benchState().ThresholdRunning = true;
    Vek_AcquireData_Threshhold(steps, width, sensor, readMs);
    picprog.setVisible(false);
    // Called directly so that the flag is also lowered when the sweep reached its last step
    // without the Stop button.
    comstopth_Click();
    ShowDataActivity(lamps, false);
}

// Lowers the flag and nothing else; the running comstartth_Click hides the progress display once
// the sweep has returned.
void CalibTestControls::comstopth_Click() {
    benchState().ThresholdRunning = false;
}
