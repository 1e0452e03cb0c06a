/*
 * Runs the workbench's controls: opening it for a tool, choosing a mode and sensor entry,
 * collecting points, and fitting, drawing and saving them. The chosen entry sets the sensor count
 * in the shared calibState(), and a reading or typed counts fill the point in hand there. Accept
 * writes that point as one row to each member's grid, so a group's rows match by position. The fit
 * tab copies the grids into the state, and the graph and the save work from that copy. A
 * successful save empties the entry's grids; a failed one leaves them.
 */
#include "calibration/CalibTestControls.h"

#include <cmath>
#include <tuple>

#include "calibration/CalibGraphGeometry.h"
#include "calibration/CalibPoints.h"
#include "calibration/CalibSensorLists.h"
#include "calibration/CalibState.h"
#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "datafiles/lumbra_file.h"
#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "runs/BenchState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

using platform::ListRow;

// Calls into other windows go through this one shared set of hooks, so the handlers need not know
// those windows.
CalibTestHooks& calibTestHooks() {
    return platform::ownedState<CalibTestHooks>();
}

namespace {

// The workbench's entry boxes edit their own text: an accepted character is appended, backspace
// takes the last one off, the caret goes to the end, and the box itself takes no key. A key typed
// or pasted over a selection replaces it ("10" selected and "5" typed is "5").
void editOwnText(platform::TextBox& box, int& key, int lowestAccepted) {
    const bool selected = box.SelLength() > 0;
    QString text = box.Text();
    // Backspace (8) removes the selection if there is one, otherwise the last character wherever
    // the caret stands. On an empty text it does nothing.
    if (key == 8) {
        if (selected)
            text = box.unselectedText();
        else
            text.chop(1);
    } else if (key >= lowestAccepted) {
        // Other keys below the limit are dropped: with a limit of 33 a blank (32) is refused, with
        // 32 it is taken.
        text = box.unselectedText() + QChar(key);
    }
    box.setText(text);
    box.setSelStart(int(text.size()));
    // A key of 0 counts as used up. Otherwise the box would put the same character in again after
    // the text was set here.
    key = 0;
}

}  // namespace

CalibTestControls::CalibTestControls() {
    // The first grid must exist from the start: grid(1) and caliblist.front() are used without
    // asking.
    caliblist.push_back(std::make_unique<PointsGrid>());
    polymaxcount.Clear();
    for (const QString& entry : polyMaxCountEntries()) polymaxcount.AddItem(entry);
    platform::OptionButton::group({&optfactorytype, &optfieldtype});
    lbstandby.setVisible(false);
    frwhoops.setVisible(false);
    comcaliper2.setVisible(false);
    comcaliper.setVisible(false);
    for (platform::Control* panel : std::initializer_list<platform::Control*>{
             &picstatus, &picmessage, &picgamma, &picmultichannel, &picoptions, &picnopoly,
             &picpolyoptions, &frprintcalib, &calibspin})
        panel->setVisible(false);
    picprog.setVisible(false);
    // Each picture box is owned by the first pointer of its row, and the drawing code uses the
    // plain second one. The two must keep naming the same object.
    for (auto [own, picture, w, h] :
         {std::tuple{&ownPictlog_, &pictlog, PictlogWidth, PictlogHeight},
          std::tuple{&ownPictthresh_, &pictthresh, PictthreshWidth, PictthreshHeight},
          std::tuple{&ownPicprogcal_, &picprogcal, 200, 16},
          std::tuple{&ownPicprog_, &picprogPicture, 200, 16}}) {
        *own = std::make_unique<platform::PictureBox>();
        (*own)->setFixedSize(w, h);
        *picture = own->get();
    }
    // The defaults are the second choice for the number of readings and the first for the warm-up,
    // which warmUpSeconds takes as 5 seconds.
    optnumread[1].setValue(true);
    optwarmperiod[0].setValue(true);
    // Idle: the runs' Start buttons on, their Stop buttons off.
    comstop.setEnabled(false);
    comstopth.setEnabled(false);
    // Not in this version: the printed sheet.
    comprintcalib.setEnabled(false);
    // Wired last, so nothing set above can set off a handler, such as a redraw of the graph, on a
    // half-built window.
    wireEvents();
}

CalibTestControls::~CalibTestControls() {
    // Withdraws this window's own registration, so no run is left with a pointer to a dead window.
    // If another screen has registered since, that one stays.
    if (benchScreen() == this) setBenchScreen(nullptr);
}

// The handlers hold a bare `this`, so the object must stay at its address once they are wired.
void CalibTestControls::wireEvents() {
    comstart.onClick = [this] { comstart_Click(); };
    comstop.onClick = [this] { comstop_Click(); };
    sensornames.onClick = [this] { sensornames_Click(); };
    comstartcal.onClick = [this] { comstartcal_Click(); };
    timerfinal.setOnTick([this] { timerfinal_Timer(); });
    comstartth.onClick = [this] { comstartth_Click(); };
    comstopth.onClick = [this] { comstopth_Click(); };
    Tbtest.onClick = [this](int previous) { Tbtest_Click(previous); };
    TbCalib.onClick = [this](int previous) { TbCalib_Click(previous); };
    sensornamescal.onClick = [this] { sensornamescal_Click(); };
    optsensors.onClick = [this](int index) { optsensors_Click(index); };
    realvalue.onKeyPress = [this](int& key) { realvalue_KeyPress(key); };
    countsvalue.onKeyPress = [this](int& key) { countsvalue_KeyPress(key); };
    username.onKeyPress = [this](int& key) { username_KeyPress(key); };
    comaccept.onClick = [this] { comaccept_Click(); };
    comremove.onClick = [this] { comremove_Click(); };
    calibspin.onDownClick = [this] { calibspin_DownClick(); };
    calibspin.onUpClick = [this] { calibspin_UpClick(); };
    comsavecalib.onClick = [this] { comsavecalib_Click(); };
    comoptions.onClick = [this] { comoptions_Click(); };
    comoptpic.onClick = [this] { comoptpic_Click(); };
    comcaliper.onClick = [this] { comcaliper_Click(); };
    comcaliper2.onClick = [this] { comcaliper2_Click(); };
    comgosetup.onClick = [this] { comgosetup_Click(); };
    cmdclose.onClick = [this] { cmdclose_Click(); };
    // Scale and order need no handler of their own, since drawGraph reads both lists afresh.
    polymaxcount.onClick = [this] { drawGraph(); };
    polyorder.onClick = [this] { drawGraph(); };
    comredraw.onClick = [this] { comredraw_Click(); };
    updownMIN.onDownClick = [this] { updownMIN_DownClick(); };
    updownMIN.onUpClick = [this] { updownMIN_UpClick(); };
    updownMAX.onDownClick = [this] { updownMAX_DownClick(); };
    updownMAX.onUpClick = [this] { updownMAX_UpClick(); };
    polyspin.onDownClick = [this] { polyspin_DownClick(); };
    polyspin.onUpClick = [this] { polyspin_UpClick(); };
    compolyhistory.onClick = [this] { compolyhistory_Click(); };
    comclosepolyopt.onClick = [this] { comclosepolyopt_Click(); };
}

// Grids count from 1 and the vector from 0. The check has to come before the cast, where k = 0
// would wrap round to a huge index.
PointsGrid& CalibTestControls::grid(int k) {
    platform::checkIndex(k, 1, int(caliblist.size()));
    return *caliblist[size_t(k - 1)];
}

// Adds grids up to number k and removes none, so after a large group there can be more grids than
// sensors. Loops over an entry's points therefore go by CalibSensorCount. The callback runs after
// the grid is in the list, so the number it gets is already valid for grid().
void CalibTestControls::ensureGrids(int k) {
    while (int(caliblist.size()) < k) {
        auto extra = std::make_unique<PointsGrid>();
        extra->shown.setVisible(false);
        caliblist.push_back(std::move(extra));
        if (onGridAdded) onGridAdded(int(caliblist.size()));
    }
}

void showCaliperControl() {
    calibTestHooks().frmCaliperControl();
}

// ---- opening

void CalibTestControls::prepareWithoutBox() {
    // With the test and calibration tabs off, Form_Activate leaves the tab chosen here alone: it
    // tests whether tab 0 is enabled.
    Tbtest.setTabEnabled(0, false);
    Tbtest.setTabEnabled(1, false);
    Tbtest.setTabEnabled(3, true);
    cmdcloseTop = 6340;
    Height = 7365;
    frtoolinfo.setVisible(false);
    // Only the history can be used: it is the tab shown.
    Tbtest.setTab(2);
}

void CalibTestControls::prepareWithBox() {
    frtoolinfo.setVisible(true);
    for (int tab : {0, 1, 3}) Tbtest.setTabEnabled(tab, true);
}

void CalibTestControls::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "Calibration/Test");
    CaliperControlShown = false;
    calibTestHooks().hideSplash();
    // Registers this window as the screen of the bench runs; the destructor takes the registration
    // back.
    setBenchScreen(this);

    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec.ToolID = eq.CurrentToolRec.ToolID.trimmed();
    eq.CurrentWinchRec.WinchID = eq.CurrentWinchRec.WinchID.trimmed();
    // A tool and a winch are both needed. If either is missing, the notice is shown and none of
    // the lists are filled.
    if (eq.CurrentToolRec.ToolID.trimmed().isEmpty() ||
        eq.CurrentWinchRec.WinchID.trimmed().isEmpty()) {
        frwhoops.setVisible(true);
    } else {
        frwhoops.setVisible(false);
        const ToolRecord& tool = eq.CurrentToolRec;
        lbtool.setCaption("Current tool : " + tool.Description.str());
        logscale.setListIndex(4);
        logscaleth.setListIndex(2);
        showstyle.setListIndex(0);
        thlevel.setListIndex(2);
        readtime.setListIndex(0);
        sensornames.Clear();

        // The mode is set first because GetCalibSensorNames and LoadCalibControls read it from the
        // shared state. The sensor factors are then loaded ahead of the names, which are filtered
        // by format type.
        eq.ToolModeIndex = 1;
        platform::setStep(1);
        getcurrentsensorfactors();
        const TestSensorNames mode1 = testSensorNames(tool, 1, &eq.SensorFormatType);
        sensornamesth.Clear();
        for (const QString& name : mode1.names) {
            sensornames.AddItem(name);
            sensornamesth.AddItem(name);
        }
        platform::setStep(2);
        GetCalibSensorNames();
        optsensors[0].setCaption(mode1.caption);
        if (tool.DualMode != 0) {
            frdual.setVisible(true);
            // Made without format types, because those loaded at this point belong to mode 1.
            optsensors[1].setCaption(testSensorNames(tool, 2).caption);
            frtoolinfoHeight = 1095;
            cmdcloseTop = 6720;
            Height = 7740;
        } else {
            frdual.setVisible(false);
            frtoolinfoHeight = 735;
            cmdcloseTop = 6340;
            Height = 7365;
        }
        // A tool may leave the test list empty, and then there is no first entry to choose.
        if (sensornames.ListCount() > 0) {
            sensornames.setListIndex(0);
            sensornamesth.setListIndex(0);
            sensornamescal.setListIndex(0);
        }
        if (tool.SensorCount(1) > 0) {
            dataLHSvalue.setText(CStr(tool.CalMin(1, 1)));
            dataRHSvalue.setText(CStr(tool.CalMax(1, 1)));
        }
        platform::setStep(3);
        CalibGridCount = 0;
        // Makes the grids for mode 1's group. Those for the other mode are made when it is chosen
        // in optsensors_Click.
        if (!tool.CalibGroupName(1).trimmed().isEmpty()) LoadCalibControls();
        CalibSensorIndex = 1;
        platform::setStep(4);
    }
    loadhistusertoollist(usertools);
    for (int i = 0; i < sensornames.ListCount(); ++i) {
        if (isCaliperEntry(sensornames.List(i))) {
            // Form_Activate takes this button's visibility as the sign of a caliper tool.
            comcaliper2.setVisible(true);
            comstartTop = 4920;
            comstopTop = 4920;
        }
    }
    DoEvents();
}

void CalibTestControls::Form_Activate() {
    const platform::RoutineScope routineScope("Form activate");
    // Tab 0 is enabled when the window was prepared with a box; without one the history tab stays
    // in front.
    if (Tbtest.TabEnabled(0)) {
        Tbtest.setTab(0);
        TbCalib.setTab(0);
        benchState().CalibToolWarmedUp = false;
        lbwarmup.setCaption("");
    }
    Tbtest.setTabEnabled(3, false);
    timerfinal.setEnabled(false);
    lbstandby.setVisible(false);
    for (platform::TextBox* box : {&realvalue, &finalresult, &username, &location})
        box->setText("");
    optfieldtype.setValue(true);
    frwhoopsPlace = {60, 60, 8595, 6885};
    frprintcalib.setVisible(false);
    // The next reading names the tool in the event log again.
    CalibToolLogged = 0;
    const bool vek4 = linkState().VekModel == VekBoxModel::Vek4;
    lbvoltage.setVisible(vek4);
    probevoltage.setVisible(vek4);
    DoEvents();
    if (linkState().VekModel != VekBoxModel::None && !CaliperControlShown &&
        comcaliper2.Visible()) {
        // Set before the arm window opens, so that an activation during that call cannot open it a
        // second time.
        CaliperControlShown = true;
        // A caliper tool's arm window opens by itself once, with the workbench.
        calibTestHooks().frmCaliperControl();
    }
}

// ---- tabs, panels, buttons

void CalibTestControls::Tbtest_Click(int previousTab) {
    if (Tbtest.Tab() != 1) return;
    realvalue.setText("");
    // Nothing can be started or accepted yet: typing a real value turns the Start button on.
    comstartcal.setEnabled(false);
    comaccept.setEnabled(false);
    comremove.setEnabled(false);
    username.setEnabled(true);
    location.setEnabled(true);
    const ToolKind& kind = toolKindOf(equipmentState().CurrentToolRec.ToolID.trimmed());
    // A tool kind that carries a refusal text is not calibrated on the bench, and the operator is
    // sent back to the test tab.
    if (kind.benchCalibrationRefusal) {
        MsgBox(QString(kind.benchCalibrationRefusal) + "\r\n\r\n" +
                   "Do NOT attempt to perform a calibration.",
               vbOKOnly + vbInformation, kind.benchCalibrationTitle);
        Tbtest.setTab(0);
    }
}

void CalibTestControls::TbCalib_Click(int previousTab) {
    const platform::RoutineScope routineScope("TbCalib_click");
    if (TbCalib.Tab() == 0) {
        // Going back to the points page drops the warmed-up mark, which cmdclose_Click also goes
        // by when it decides whether to power the tool off.
        benchState().CalibToolWarmedUp = false;
        return;
    }
    if (TbCalib.Tab() == 2) {
        platform::setStep(2);
        openToolLayoutPage();
        return;
    }
    if (TbCalib.Tab() != 1) return;
    platform::setStep(1);
    frprintcalib.setVisible(false);
    stopPrintIcon();
    frtypecalib.setVisible(true);
    if (calibState().CalibSensorCount < 2) {
        lbpoly.setCaption(" ");
        polyspin.setVisible(false);
    } else {
        showGroupCaption();
        polyspin.setVisible(true);
    }
    const int rows = grid(1).rows.count();
    // Saving needs at least two points, the fewest that fix a straight line; below that the notice
    // is shown instead.
    comsavecalib.setEnabled(rows >= 2);
    picnopoly.setVisible(rows < 2);
    DoEvents();
    Wait(50);
    SetupMinMaxValues();
    polyorder.Clear();
    // An order must be below the number of points, so three points offer "Linear" and "2nd".
    for (const QString& order : polyOrderEntries(rows)) polyorder.AddItem(order);
    polyorder.setListIndex(0);
}

void CalibTestControls::comoptions_Click() {
    for (platform::Frame* panel : {&picmultichannel, &picmessage, &picgamma})
        panel->setVisible(false);
    picoptions.setVisible(true);
    // The callback is optional. Where it is set, the pointer stays confined to the panel until
    // comoptpic_Click releases it.
    if (confinePointer) confinePointer(picoptions);
}

void CalibTestControls::comoptpic_Click() {
    picoptions.setVisible(false);
    if (releasePointer) releasePointer();
}

void CalibTestControls::picgamma_Click() {
    picgamma.setVisible(false);
}

void CalibTestControls::picmultichannel_Click() {
    picmultichannel.setVisible(false);
}

// The arm's motor runs power the tool themselves: not while a bench run streams from it.
void CalibTestControls::comcaliper_Click() {
    if (benchRunRefused()) return;
    showCaliperControl();
}

void CalibTestControls::comcaliper2_Click() {
    if (benchRunRefused()) return;
    showCaliperControl();
}

void CalibTestControls::comgosetup_Click() {
    // Copied before the window goes: unloading may destroy this object, so no member may be
    // touched after it.
    const Hook<void()> goToSetup = calibTestHooks().goToSetup;
    if (unloadWindow) unloadWindow();
    goToSetup();
}

void CalibTestControls::cmdclose_Click() {
    // Holds a direct call to the button's state as well: while a test, reading or sweep has
    // switched the button off, the window does not close.
    if (!cmdclose.Enabled()) return;
    const Hook<void()> review = calibTestHooks().review;
    if (benchState().CalibToolWarmedUp) {
        // Off before DoEvents, so a second click during the power-off cannot enter here again.
        cmdclose.setEnabled(false);
        frtoolinfo.setVisible(false);
        lbstandby.setVisible(true);
        DoEvents();
        Vek_PowerOFF_Reset();
    }
    // Lowering these flags lets a sweep or logging that is still marked as running come to its
    // end.
    benchState().ThresholdRunning = false;
    runState().LoggingActive = false;
    comstop.setEnabled(false);
    if (unloadWindow) unloadWindow();
    review();
}

// ---- sensors and modes

void CalibTestControls::GetCalibSensorNames() {
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    eq.CurrentToolRec.CalibGroupName(m) = eq.CurrentToolRec.CalibGroupName(m).trimmed();
    const CalibSensorLists lists = calibSensorLists(eq.CurrentToolRec, m);
    sensornamescal.Clear();
    // The units rows are refilled together with the names, because the click handlers use one
    // index for both lists.
    sensornamescalunits.clear();
    sensornamescalmulti.clear();
    for (const QString& name : lists.names) sensornamescal.AddItem(name);
    for (const ListRow& row : lists.units) sensornamescalunits.add(row);
    for (const QString& member : lists.members) sensornamescalmulti.add({member, QString(), 0});
}

void CalibTestControls::LoadCalibControls() {
    const EquipmentState& eq = equipmentState();
    CalibGridCount = calibGroupMemberCount(eq.CurrentToolRec, eq.ToolModeIndex);
    TbCalib.setTab(0);
    DoEvents();
    ensureGrids(CalibGridCount);
}

void CalibTestControls::showGroupCaption() {
    lbpoly.setCaption(" " + sensornamescalmulti.at(0).display.trimmed());
}

void CalibTestControls::sensornamescal_Click() {
    const platform::RoutineScope routineScope("sensornamescal_click");
    CalibState& state = calibState();
    const int k = sensornamescal.ListIndex();
    lbunits.setCaption(k >= 0 ? sensornamescalunits.at(k).display : QStringLiteral(" "));
    // The key is the entry's number of channels, and a value above 1 marks the group. A group with
    // a single member is therefore treated like a single sensor, without spinner or member names.
    const int n = k >= 0 ? sensornamescalunits.at(k).key : 0;
    if (n > 1) {
        picmultichannel.setVisible(true);
        lbtop.setCaption("Data - " + sensornamescalmulti.at(0).display.trimmed());
        calibspin.setVisible(true);
        state.CalibMultiChannel = true;
        state.CalibSensorCount = qint16(n);
        // The spinner and Accept reach for one grid per member, so they are made as soon as the
        // group is chosen.
        ensureGrids(n);
    } else {
        picmultichannel.setVisible(false);
        lbtop.setCaption("Calibration data");
        calibspin.setVisible(false);
        state.CalibMultiChannel = false;
        state.CalibSensorCount = 1;
    }
    realvalue.setEnabled(true);
    // The typed texts and the result belong to the entry chosen before.
    for (platform::TextBox* box : {&realvalue, &countsvalue, &finalresult}) box->setText("");
    picgamma.setVisible(isGammaEntry(sensornamescal.Text()));
    const bool caliper = isCaliperEntry(sensornamescal.Text());
    comoptionsTop = caliper ? 1800 : 1680;
    comcaliper.setVisible(caliper);
}

void CalibTestControls::optsensors_Click(int Index) {
    const platform::RoutineScope routineScope("optsensors_click");
    if (Index != 0 && Index != 1) return;
    EquipmentState& eq = equipmentState();
    sensornames.Clear();
    sensornamesth.Clear();
    sensornamescal.Clear();
    const int mode = Index + 1;
    for (const QString& name : testSensorNames(eq.CurrentToolRec, mode).names) {
        sensornames.AddItem(name);
        sensornamesth.AddItem(name);
    }
    // Set before the calls below, because GetCalibSensorNames takes its mode from here and not as
    // an argument.
    eq.ToolModeIndex = qint16(mode);
    GetCalibSensorNames();
    // A group of this mode larger than the grids made so far gets its grids now.
    ensureGrids(calibGroupMemberCount(eq.CurrentToolRec, mode));
    getcurrentsensorfactors();
    if (sensornames.ListCount() > 0) {
        sensornames.setListIndex(0);
        sensornamesth.setListIndex(0);
        sensornamescal.setListIndex(0);
    }
    for (platform::TextBox* box : {&realvalue, &countsvalue, &finalresult}) box->setText("");
}

// ---- points

void CalibTestControls::realvalue_KeyPress(int& KeyAscii) {
    editOwnText(realvalue, KeyAscii, 33);
    // Any text that is not blank turns Start on; whether it is a number is tested in
    // comstartcal_Click.
    comstartcal.setEnabled(!realvalue.Text().trimmed().isEmpty());
}

void CalibTestControls::countsvalue_KeyPress(int& KeyAscii) {
    editOwnText(countsvalue, KeyAscii, 33);
    // Counts without a real value make no point, so the point in hand is left as it was.
    if (realvalue.Text().trimmed().isEmpty()) {
        comaccept.setEnabled(false);
        return;
    }
    offerAccept();
    // A group's counts are typed as one list, member by member; a missing one reads 0. A text
    // being typed is no point yet: what no grid can keep reads 0 here, and Accept refuses it.
    CalibState& state = calibState();
    // For three sensors, "1200, 900" gives 1200, 900 and 0.
    for (int s = 1; s <= std::min<int>(state.CalibSensorCount, MaxCalibSensors); ++s)
        state.CalibAverageCounts(s) =
            float(usableBoxNumber(BoxNumber::CountRate, GetDelimitedField(countsvalue.Text(), s))
                      .value_or(0.0));
    state.CalibRealValue =
        float(usableBoxNumber(BoxNumber::RealValue, realvalue.Text()).value_or(0.0));
    // Typed counts take the place of a reading, so Accept now judges the text in the box.
    pointRead = false;
}

// An operator name is needed before a point can be taken. Once there is one, name and location are
// locked; a save or a fresh visit to the calibration tab unlocks them.
void CalibTestControls::offerAccept() {
    if (username.Text().trimmed().isEmpty()) {
        picmessage.setVisible(true);
        comaccept.setEnabled(false);
    } else {
        comaccept.setEnabled(true);
        username.setEnabled(false);
        location.setEnabled(false);
    }
}

void CalibTestControls::username_KeyPress(int& KeyAscii) {
    if (KeyAscii == 8 && username.Text().isEmpty()) {
        KeyAscii = 0;
    } else {
        editOwnText(username, KeyAscii, 32);
    }
    // The name needs three characters without the outer blanks: "ab" keeps Accept off and "abc"
    // turns it on. The button may come on before there is a point, since comaccept_Click does the
    // full check.
    const bool named = username.Text().trimmed().size() > 2;
    comaccept.setEnabled(named);
    picmessage.setVisible(!named);
}

void CalibTestControls::comaccept_Click() {
    CalibState& state = calibState();
    const bool gamma = isGammaEntry(sensornamescal.Text());
    // The first grid's row count can stand for the whole entry, because an accepted point adds a
    // row to the grid of each member.
    const QString refusal = acceptRefusal(realvalue.Text(), countsvalue.Text(), pointRead,
                                          state.CalibSensorCount, grid(1).rows.count(), gamma);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly + vbExclamation, "Calibration point");
        return;
    }
    // The point as the boxes say it: the typed texts are numbers, checked above.
    if (!pointRead) {
        // After a reading the averages are already in the state; typed counts are read again in
        // full here, not taken from the last key press.
        const TypedCounts typed = typedCounts(countsvalue.Text(), state.CalibSensorCount);
        for (int s = 1; s <= state.CalibSensorCount; ++s)
            state.CalibAverageCounts(s) = typed.counts(s);
    }
    // Read from the box even after a reading, so a value corrected since then is the one that
    // counts.
    state.CalibRealValue = float(*usableBoxNumber(BoxNumber::RealValue, realvalue.Text()));

    // Stopped first, or a tick could write an old result into the box that is emptied below.
    timerfinal.setEnabled(false);
    setFinalResultLook(15, finalresultCentred);
    comaccept.setEnabled(false);
    comstartcal.setEnabled(false);
    username.setEnabled(false);
    location.setEnabled(false);
    picmultichannel.setVisible(false);
    picgamma.setVisible(false);
    ensureGrids(state.CalibSensorCount);
    // The rows go in at the same position in each member's grid, which comremove_Click relies on.
    for (int s = 1; s <= state.CalibSensorCount; ++s)
        grid(s).rows.add(
            calibPointRow(state.CalibRealValue, lbunits.Caption(), state.CalibAverageCounts(s)));
    // The reading is used up, so the same averages cannot be accepted a second time as another
    // point.
    pointRead = false;
    if (!gamma) {
        realvalue.setEnabled(true);
        DoEvents();
        for (platform::TextBox* box : {&realvalue, &countsvalue, &finalresult}) box->setText("");
    } else {
        // Both gamma readings are taken at one API setting.
        realvalue.setEnabled(false);
        countsvalue.setText("");
        finalresult.setText("");
        // The real value is still in its box, so the second reading can be started without typing
        // it again.
        comstartcal.setEnabled(true);
    }
}

void CalibTestControls::caliblist_Click(int Index) {
    comremove.setEnabled(true);
}

void CalibTestControls::comremove_Click() {
    // The point goes from every grid of the entry, so the members' points stay paired with
    // their real values.
    // The grids beyond the entry's belong to another entry's points and keep them.
    const int row = grid(CalibSensorIndex).ListIndex;
    if (row < 0) return;
    // The sensor count can be larger than the number of grids made, so the smaller of the two
    // limits the loop.
    const int entryGrids = std::min<int>(calibState().CalibSensorCount, int(caliblist.size()));
    for (int s = 1; s <= entryGrids; ++s) {
        // The rows below move up by one, so the old selection would point at a different point and
        // is dropped.
        grid(s).rows.remove(row);
        grid(s).ListIndex = -1;
    }
    // The grid in view may lie beyond the entry's grids; its selection goes too, though its rows
    // stay.
    grid(CalibSensorIndex).ListIndex = -1;
}

void CalibTestControls::calibspin_DownClick() {
    grid(CalibSensorIndex).shown.setVisible(false);
    // Stops at the first member. The old grid is hidden before the index changes, since the index
    // is what finds it.
    CalibSensorIndex = std::max(1, CalibSensorIndex - 1);
    grid(CalibSensorIndex).shown.setVisible(true);
    lbtop.setCaption("Data - " + sensornamescalmulti.at(CalibSensorIndex - 1).display.trimmed());
}

void CalibTestControls::calibspin_UpClick() {
    grid(CalibSensorIndex).shown.setVisible(false);
    // Stops at the last member: with three sensors the index stays at 3.
    CalibSensorIndex = std::min<int>(calibState().CalibSensorCount, CalibSensorIndex + 1);
    ensureGrids(CalibSensorIndex);
    grid(CalibSensorIndex).shown.setVisible(true);
    DoEvents();
    lbtop.setCaption("Data - " + sensornamescalmulti.at(CalibSensorIndex - 1).display.trimmed());
}

void CalibTestControls::SetupMinMaxValues() {
    CalibState& state = calibState();
    std::vector<std::vector<ListRow>> rows;
    // One row list per grid goes to the fit, so there must be at least as many grids as sensors.
    ensureGrids(state.CalibSensorCount);
    for (const auto& g : caliblist) rows.push_back(g->rows.rows());
    const auto axes = setupMinMaxValues(state, rows, isGammaEntry(sensornamescal.Text()));
    // With no points in the first grid the boxes keep their texts and the graph is not redrawn.
    if (!axes) return;
    polymaxcount.setText(axes->polymaxcount);
    realmaxvalue.setText(axes->realmaxvalue);
    realminvalue.setText(axes->realminvalue);
    DoEvents();
    Wait(50);
    // The fit tab starts with the first sensor. The index must be back at 1 and the limit boxes
    // filled before drawGraph uses them.
    CalibSensorIndex = 1;
    minvalidcounts.setText(axes->minvalidcounts);
    maxvalidcounts.setText(axes->maxvalidcounts);
    drawGraph();
}

void CalibTestControls::comsavecalib_Click() {
    // The record keeps the valid count range the boxes hold.
    if (graphBoxRefused(2, "Calibration error")) return;
    CalibState& state = calibState();
    // Off and hidden before DoEvents, so a second click cannot start another save inside this one.
    comsavecalib.setEnabled(false);
    comsavecalib.setVisible(false);
    DoEvents();
    setHourglass(true);
    // Whatever stops the save, the button comes back for another try and the grids stay.
    auto refused = [&](const QString& message) {
        // An empty message puts the window back without a box, as when the write of the history
        // record returns false.
        if (!message.isEmpty()) MsgBox(message, vbOKOnly + vbExclamation, "Calibration error");
        comsavecalib.setVisible(true);
        comsavecalib.setEnabled(true);
        setHourglass(false);
    };

    // The names stand in sensor order from 0, so sensor s is names.value(s - 1) in the messages
    // below.
    QStringList names;
    if (!state.CalibMultiChannel) {
        names << sensornamescal.Text();
    } else {
        for (int i = 1; i <= state.CalibSensorCount; ++i)
            names << sensornamescalmulti.at(i - 1).display;
    }
    // Position 0 in the list is "Linear", which is order 1.
    const int order = polyorder.ListIndex() + 1;
    const int points = grid(1).rows.count();
    // Points taken before the group was chosen stay in the first grid only: the members would
    // be fitted with points they never had.
    for (int s = 2; s <= state.CalibSensorCount; ++s) {
        // A grid that has not been made counts as having no points.
        const int own = s <= int(caliblist.size()) ? grid(s).rows.count() : 0;
        if (own != points) {
            refused(names.value(s - 1).trimmed() + " has " + CStr(own) + " points and " +
                    names.value(0).trimmed() + " " + CStr(points) +
                    ": remove points until every sensor of the group has the same.\r\n"
                    "Nothing has been saved.");
            return;
        }
    }
    // The whole group is fitted before anything is written, so a failed member leaves no
    // half-saved group behind.
    const GroupFit fit = fitCalibrationGroup(state, order, points);
    if (fit.failedSensor > 0) {
        refused("The polynomial fit of " + names.value(fit.failedSensor - 1).trimmed() +
                " failed: " + fit.status.trimmed() + "\r\nNothing has been saved.");
        return;
    }
    // This call takes the list position, 0 for "Linear", where the fit above took the order, 1.
    CalibrationWorkbench bench = calibrationWorkbenchOf(
        state, points, polyorder.ListIndex(), minvalidcounts.Text(), maxvalidcounts.Text(),
        username.Text(), location.Text(), optfieldtype.Value());
    if (!savecalibrationhistorydata(names, lbunits.Caption().trimmed(), bench)) {
        refused(QString());
        return;
    }
    optfieldtype.setValue(true);
    // The new calibration is in force at once, and its tool in the history's list.
    loadhistusertoollist(usertools);
    loadcurrentttoolwinch();
    // Reached after a successful save. Grids beyond the entry's sensors keep their points.
    for (int s = 1; s <= std::min<int>(state.CalibSensorCount, int(caliblist.size())); ++s) {
        grid(s).rows.clear();
        grid(s).ListIndex = -1;
    }
    // Visible again but still disabled: TbCalib_Click turns it on once there are two points.
    comsavecalib.setVisible(true);
    frtypecalib.setVisible(false);
    frprintcalib.setVisible(true);
    offerPrintout();
    username.setEnabled(true);
    location.setEnabled(true);
    username.setText("");
    location.setText("");
    setHourglass(false);
}

// ---- the graph

CalibGraphInputs CalibTestControls::graphInputs() const {
    const CalibState& state = calibState();
    CalibGraphInputs in;
    in.points = caliblist.front()->rows.count();
    in.sensorName = state.CalibMultiChannel
                        ? sensornamescalmulti.at(CalibSensorIndex - 1).display.trimmed()
                        : sensornamescal.Text().trimmed();
    in.units = lbunits.Caption().trimmed();
    in.polymaxcount = polymaxcount.Text();
    // The limits come from the last usable texts and not from the boxes, so a half-typed number
    // does not disturb the graph.
    in.realminvalue = graphBoxes_[0].drawn;
    in.realmaxvalue = graphBoxes_[1].drawn;
    // The order list is empty when the fit tab first draws, and its index of -1 then counts as
    // "Linear".
    in.polyorderIndex = std::max(0, polyorder.ListIndex());
    in.minvalidcounts = graphBoxes_[2].drawn;
    in.maxvalidcounts = graphBoxes_[3].drawn;
    in.showFactory = chkfactory.Value() == 1;
    // Without a chosen history record (index -1) the field keeps its default.
    if (calibhistoryIndex >= 0) in.historyRecord = calibhistory.at(calibhistoryIndex).key;
    return in;
}

// Finds the entry that belongs to a box, with its number kind and its name for messages. A box
// outside the table raises a subscript fault.
CalibTestControls::GraphBox& CalibTestControls::graphBox(const platform::TextBox& box) {
    for (GraphBox& g : graphBoxes_)
        if (g.box == &box) return g;
    platform::raiseFault(platform::errSubscript);
}

// Checks the boxes from position `first` on and stops at the first one refused. The order is real
// minimum, real maximum, minimum counts, maximum counts, so 0 checks them all and 2 just the count
// limits.
bool CalibTestControls::graphBoxRefused(int first, const QString& title) {
    for (size_t i = size_t(first); i < graphBoxes_.size(); ++i) {
        const GraphBox& g = graphBoxes_[i];
        if (!boxNumber(g.kind, g.box->Text(), g.name, title)) return true;
    }
    return false;
}

void CalibTestControls::drawGraph() {
    // A text that is no usable number leaves the last good one in `drawn`, so the graph goes on
    // showing that.
    for (GraphBox& g : graphBoxes_)
        if (usableBoxNumber(g.kind, g.box->Text())) g.drawn = g.box->Text();
    drawcalibrationgraph(*picpoly, PicpolyWidth, PicpolyHeight, graphInputs(), CalibSensorIndex);
}

void CalibTestControls::picpoly_MouseMove(int Button, int X) {
    const platform::RoutineScope routineScope("picpoly_mousemove");
    CalibState& state = calibState();
    // While no drag is on, a move looks for a marker under the pointer and remembers it. The drag
    // starts with the next move that has a button down.
    const bool dragging = picpolySizing && Button > 0;
    if (!dragging) {
        state.CalGraphDragMarker = qint16(markerUnderPointer(X, state.CalGraphMarkerX));
        picpolySizing = state.CalGraphDragMarker != 0;
        return;
    }
    if (state.CalGraphDragMarker == 0) return;
    // Turns the pointer's pixel into a count, using the margins of the graph as last drawn and the
    // chosen counts scale.
    const qint16 c = dragCount(X, state.CalGraphLeftMargin, state.CalGraphRightMargin, PicpolyWidth,
                               Val(polymaxcount.Text()));
    platform::TextBox& box = state.CalGraphDragMarker == 1 ? minvalidcounts : maxvalidcounts;
    const std::optional<double> now = usableBoxNumber(BoxNumber::ValidCounts, box.Text());
    // Moves that give the same count need no redraw. A box that holds no usable number falls
    // through and gets the dragged count.
    if (now && *now == c) return;
    box.setText(CStr(int(c)));
    drawGraph();
}

void CalibTestControls::comredraw_Click() {
    if (graphBoxRefused(0, "Test or calibrate current tool")) return;
    drawGraph();
}

void CalibTestControls::stepValidCounts(platform::TextBox& box, bool up) {
    const GraphBox& g = graphBox(box);
    // The text must be a number before it can be stepped; a refused one stays in the box for
    // correction.
    if (!boxNumber(g.kind, box.Text(), g.name, "Test or calibrate current tool")) return;
    box.setText(spinnerStep(box.Text(), up));
    drawGraph();
}

void CalibTestControls::updownMIN_DownClick() {
    stepValidCounts(minvalidcounts, false);
}
void CalibTestControls::updownMIN_UpClick() {
    stepValidCounts(minvalidcounts, true);
}
void CalibTestControls::updownMAX_DownClick() {
    stepValidCounts(maxvalidcounts, false);
}
void CalibTestControls::updownMAX_UpClick() {
    stepValidCounts(maxvalidcounts, true);
}

void CalibTestControls::polyspin_DownClick() {
    // Shares CalibSensorIndex with the points page's spinner, but changes the caption and the
    // graph, not which grid is shown.
    CalibSensorIndex = std::max(1, CalibSensorIndex - 1);
    // A single sensor has no member list: its caption stays blank.
    lbpoly.setCaption(" " + sensornamescalmulti.at(CalibSensorIndex - 1).display.trimmed());
    drawGraph();
}

void CalibTestControls::polyspin_UpClick() {
    // The outer max matters when the sensor count is still 0: the min alone would give index 0,
    // which no sensor has.
    CalibSensorIndex =
        std::max(1, std::min<int>(calibState().CalibSensorCount, CalibSensorIndex + 1));
    lbpoly.setCaption(" " + sensornamescalmulti.at(CalibSensorIndex - 1).display.trimmed());
    drawGraph();
}

void CalibTestControls::compolyhistory_Click() {
    polyspin.setVisible(false);
    lbpoly.setVisible(false);
    picpolyoptions.setVisible(true);
    const EquipmentState& eq = equipmentState();
    // A group's history is looked up under the name of its first member.
    const QString sensor = calibState().CalibMultiChannel
                               ? sensornamescalmulti.at(0).display.trimmed()
                               : sensornamescal.Text().trimmed();
    QString version;
    loadcalibrationhistorydata(version, eq.CurrentToolRec.ToolID, eq.CurrentToolRec.SerialNumber,
                               sensor, calibhistory, platform::tickPicture(true));
    // No record is chosen yet, so graphInputs passes none on until one is picked.
    calibhistoryIndex = -1;
    lbhistory.setCaption("History for " + sensornamescal.Text().trimmed());
    lbcalibvers.setCaption(version);
    chkfactory.setValue(0);
    // Both point counts start again at 0, so points of an earlier history are not counted for this
    // one.
    equipmentState().PrevCalPoints = 0;
    equipmentState().FactoryCalPoints = 0;
    if (confinePointer) confinePointer(picpolyoptions);
}

void CalibTestControls::comclosepolyopt_Click() {
    picpolyoptions.setVisible(false);
    if (releasePointer) releasePointer();
    DoEvents();
    lbpoly.setVisible(true);
    polyspin.setVisible(true);
    Wait(50);
    // The redraw takes up the history record and the factory choice made in the panel, since
    // graphInputs reads both.
    drawGraph();
}
