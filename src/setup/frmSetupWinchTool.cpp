// The setup window's Winch-Tool pages: the winch and tool databases with the details frame, the
// tool parameters and the winch options. The rules live in ToolWinchEditor and ToolParameters;
// the handlers here read and set the window's controls.

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/BoxNumbers.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "platform/ControlBinding.h"
#include "platform/DetailsPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/MsgBox.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/WrappingOption.h"
#include "setup/ToolParameters.h"
#include "setup/ToolWinchEditor.h"
#include "setup/frmSetup.h"

namespace {
// Flags in the tool records hold -1 for true and 0 for false, so they are compared with this
// constant and not with the C++ true, which would compare as 1.
constexpr qint16 True = -1;

// The values are page positions in the Winch-Tool tab widget. buildWinchToolView fetches pages by
// them and WTTab_Click tests the current tab against them, so they must follow the order of the
// tabs.
enum WinchToolTab { wtCurrent = 0, wtWinches = 1, wtTools = 2, wtParameters = 3, wtOptions = 4 };
// Positions of the parameter pages. The order matters beyond lookup: the pages of the second mode
// are reached as ptThreshold1 + 1 and ptPower1 + 1, and paramtoollist_Click disables the run from
// ptThreshold1 to ptTemperature in one loop.
enum ParamTab {
    ptOffset = 0,
    ptThreshold1 = 1,
    ptThreshold2 = 2,
    ptPower1 = 3,
    ptPower2 = 4,
    ptCaliper = 5,
    ptTemperature = 6
};

// The box's text after a serial-number key; the key is always consumed, the caret goes to the
// end, and the ADD button follows the text.
void serialNumberKey(platform::TextBox& box, platform::CommandButton& add, int& KeyAscii) {
    // A copy is taken because the rule below needs the key's value, while KeyAscii itself is set
    // to zero before the new text goes in.
    const int key = KeyAscii;
    const QString after = box.textAfterKey(
        key, [key](const QString& text) { return serialNumberAfterKey(text, key); });
    // The text with the key already applied is set by hand on the next line, so the key must not
    // be passed on to be applied a second time.
    KeyAscii = 0;
    box.setText(after);
    box.setSelStart(int(after.size()));
    add.setEnabled(serialNumberComplete(after));
}

void showSerialMessage() {
    MsgBox("Serial number entered already in use.  Correct entry and try again.",
           vbOKOnly | vbCritical, "Error");
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Controls' events

void frmSetup::connectWinchToolHandlers() {
    // Handlers are attached here, separately from building the widgets. The handlers for controls
    // held in model_ are wrapped by onWindow, while those for the window's own controls capture
    // this directly.
    model_.WTTab.onClick = onWindow(&frmSetup::WTTab_Click);
    toollist.onClick = [this] { toollist_Click(); };
    winchlist.onClick = [this] { winchlist_Click(); };
    usertoollist.onClick = [this] { usertoollist_Click(); };
    userwinchlist.onClick = [this] { userwinchlist_Click(); };
    paramtoollist.onClick = [this] { paramtoollist_Click(); };
    sensorlist.onClick = [this] { sensorlist_Click(); };
    toolserialnumber.onKeyPress = [this](int& k) { toolserialnumber_KeyPress(k); };
    winchserialnumber.onKeyPress = [this](int& k) { winchserialnumber_KeyPress(k); };
    // The caption under the box is worked out afresh from the whole text at each change, so it
    // needs no state of its own. The winch box below does the same.
    toolserialnumber.onChange = [this] {
        lbtoolserial.setCaption(serialNumberShortText(toolserialnumber.Text()));
    };
    winchserialnumber.onChange = [this] {
        lbwinchserial.setCaption(serialNumberShortText(winchserialnumber.Text()));
    };
    comaddtool.onClick = [this] { comaddtool_Click(); };
    comaddwinch.onClick = [this] { comaddwinch_Click(); };
    comremovetool.onClick = [this] { comremovetool_Click(); };
    comremovewinch.onClick = [this] { comremovewinch_Click(); };
    comabouttool.onClick = [this] { comabouttool_Click(); };
    cmdclosetool.onClick = [this] { cmdclosetool_Click(); };
    model_.comupdatedepthscaling.onClick = onWindow(&frmSetup::comupdatedepthscaling_Click);
    model_.comupdatewinch.onClick = onWindow(&frmSetup::comupdatewinch_Click);
    comupdateoffset.onClick = [this] { comupdateoffset_Click(); };
    comupdatecaliper.onClick = [this] { comupdatecaliper_Click(); };
    comupdatetemperature.onClick = [this] { comupdatetemperature_Click(); };
    // The index i is the tool's mode less one: 0 serves mode 1 and 1 serves mode 2. The update
    // handlers add the one back when they change the record.
    for (int i = 0; i < 2; ++i) {
        // A starting number for the spin handlers, which step whatever this caption holds.
        // Choosing a usable tool in paramtoollist replaces it with the level from the tool's
        // record.
        lbvalthresh[size_t(i)].setCaption("10");
        comupdatethresh[size_t(i)].setCaption("Update");
        comupdatepower[size_t(i)].setCaption("Update");
        threshspin[size_t(i)].onUpClick = [this, i] { threshspin_UpClick(i); };
        threshspin[size_t(i)].onDownClick = [this, i] { threshspin_DownClick(i); };
        comupdatethresh[size_t(i)].onClick = [this, i] { comupdatethresh_Click(i); };
        comupdatepower[size_t(i)].onClick = [this, i] { comupdatepower_Click(i); };
    }
    // Four spins make two depth bands for each of two modes: 0 and 1 belong to mode 1, 2 and 3 to
    // mode 2.
    for (int i = 0; i < 4; ++i) {
        vek2_updown[size_t(i)].onUpClick = [this, i] { vek2_updown_UpClick(i); };
        vek2_updown[size_t(i)].onDownClick = [this, i] { vek2_updown_DownClick(i); };
    }
    // Eight spins make four depth bands for each of two modes: 0 to 3 belong to mode 1, 4 to 7 to
    // mode 2.
    for (int i = 0; i < 8; ++i) {
        vek4_updown[size_t(i)].onUpClick = [this, i] { vek4_updown_UpClick(i); };
        vek4_updown[size_t(i)].onDownClick = [this, i] { vek4_updown_DownClick(i); };
    }
    // As loaded: nothing to add, remove or update yet, and no details shown.
    for (platform::CommandButton* b : {&comaddtool, &comaddwinch, &comremovetool, &comremovewinch,
                                       &model_.comupdatedepthscaling, &model_.comupdatewinch})
        b->setEnabled(false);
    // Whether this frame is visible is also a state: toollist_Click reads it to decide if a click
    // shows details or starts a new serial number.
    frameabouttool.setVisible(false);
}

// Each showing: every power spin set so that each click raises an up or down event.
void frmSetup::activateToolParameterPage() {
    // The two arrays differ in length, so the loop runs over pointers to their first elements and
    // finds the length by comparing the pointer: 4 for vek2_updown, otherwise 8.
    for (auto* spins : {vek2_updown.data(), vek4_updown.data()}) {
        const int n = spins == vek2_updown.data() ? 4 : 8;
        for (int i = 0; i < n; ++i) {
            // 500 lies well inside the limit of 1000, which leaves room to step both ways. The
            // number itself carries no meaning: the click handlers work out the new power from the
            // text box and not from the spin's value.
            spins[i].setMax(1000);
            spins[i].setValue(500);
        }
    }
}

// Selects the tool and winch in force in the two model boxes, then loads them. It is called after
// the lists are refilled, since a refilled box has to be given its selection again.
void frmSetup::chooseCurrentEquipment() {
    const EquipmentState& eq = equipmentState();
    // The pairs hold copies of the two names, made before the loop starts, so a change to the
    // equipment state while a row is being selected does not alter the name being looked for.
    for (auto [box, current] :
         {std::pair{&model_.ToolID, eq.CurrentTool}, std::pair{&model_.WinchID, eq.CurrentWinch}}) {
        // A disabled or empty box is left as it is, while the other one is still handled.
        if (!box->Enabled() || box->ListCount() == 0) continue;
        // Names are compared without outer spaces. The loop does not stop at a match, so if two
        // rows carry the same name the last one ends up selected.
        for (int i = 0; i < box->ListCount(); ++i)
            if (box->List(i).trimmed() == current.trimmed()) box->setListIndex(i);
    }
    // Loading comes after the selection. The check for a refused tool comes last, because it takes
    // back the selection that the loop above may have made.
    loadcurrentttoolwinch();
    showNoRefusedTool();
}

void frmSetup::showNoRefusedTool() {
    // A tool refused as damaged is not in force: the box shows none, as OK then keeps.
    if (!equipmentState().ToolRefusal.isEmpty()) model_.ToolID.setListIndex(-1);
}

// ---------------------------------------------------------------------------------------------
// The databases

void frmSetup::WTTab_Click(int previousTab) {
    (void)previousTab;
    const platform::RoutineScope routineScope("WTTab click");
    platform::setStep(0);
    // The list is filled before the current equipment is chosen again, as loadusertoollist is also
    // given the ToolID box. The first row is then selected, so that the update buttons have a
    // position to work on; an empty list selects nothing.
    if (model_.WTTab.Tab() == wtParameters) {
        loadusertoollist(paramtoollist, model_.ToolID);
        chooseCurrentEquipment();
        model_.ToolParamTab.setTab(ptOffset);
        if (paramtoollist.ListCount() > 0) paramtoollist.setListIndex(0);
    } else if (model_.WTTab.Tab() == wtOptions) {
        showwinchoptions();
    }
}

// A click means one of two things. With the details frame open it shows the details of the clicked
// tool; with the frame closed it starts a new serial number with an empty box and the focus in it.
void frmSetup::toollist_Click() {
    const int p = toollist.ListIndex();
    if (p < 0) return;
    if (frameabouttool.Visible()) {
        // List rows count from 0 and the factory entries from 1, so row 0 asks for entry 1.
        showtooldetails(detailsPanel(), p + 1);
    } else {
        toolserialnumber.setText("");
        // The line edit is found by its object name, which must stay the same as the one given to
        // the box in buildWinchToolView.
        platform::namedChild<QLineEdit>(*this, "toolserialnumber")->setFocus();
    }
}

// Winches have no details frame, so a click here goes straight to entering a serial number.
void frmSetup::winchlist_Click() {
    winchserialnumber.setText("");
    platform::namedChild<QLineEdit>(*this, "winchserialnumber")->setFocus();
}

void frmSetup::toolserialnumber_KeyPress(int& KeyAscii) {
    serialNumberKey(toolserialnumber, comaddtool, KeyAscii);
}

void frmSetup::winchserialnumber_KeyPress(int& KeyAscii) {
    serialNumberKey(winchserialnumber, comaddwinch, KeyAscii);
}

namespace {
// The tool and winch halves of the database pages follow one rule, each with its own controls
// and database routines.
struct UserDatabaseSide {
    // The name given to the error trap's scope while adding. Removing does not use it.
    const char* addRoutine;
    platform::SBList& factory;
    platform::TextBox& serial;
    platform::CommandButton& add;
    platform::SBList& user;
    platform::CommandButton& remove;
    // The index counts from 1, so callers pass the list row plus one. Removal goes by serial
    // number and needs no index.
    void (*addUser)(int index, const QString& serial);
    void (*removeUser)(const QString& serial);
    // The user list and its box, the factory Selected flags, the factory list.
    std::function<void()> reloadLists;
};

// The values are matched to the fields of UserDatabaseSide by position, so a field moved or added
// there has to be moved or added here and in winchSide.
UserDatabaseSide toolSide(frmSetup& w) {
    return {"comaddtool click",
            w.toollist,
            w.toolserialnumber,
            w.comaddtool,
            w.usertoollist,
            w.comremovetool,
            addusertool,
            removeusertool,
            [&w] {
                // The order matters: the user list is read back first, then the factory flags are
                // brought up to date, and the factory list is loaded last so that it is drawn from
                // the new flags.
                loadusertoollist(w.usertoollist, setupModel().ToolID);
                updatecorvantoollist();
                // The call takes a heading argument, but nothing here uses what it holds
                // afterwards.
                QString heading;
                loadcorvantoollist(w.toollist, setupModel().ToolID, heading);
            }};
}

// The winch counterpart of toolSide. Its factory list loads without a heading, and the rest
// follows the same order.
UserDatabaseSide winchSide(frmSetup& w) {
    return {"comaddwinch click",
            w.winchlist,
            w.winchserialnumber,
            w.comaddwinch,
            w.userwinchlist,
            w.comremovewinch,
            adduserwinch,
            removeuserwinch,
            [&w] {
                loaduserwinchlist(w.userwinchlist, setupModel().WinchID);
                updatecorvanwinchlist();
                loadcorvanwinchlist(w.winchlist, setupModel().WinchID);
            }};
}

// ADD: the chosen factory entry under a serial number no user tool or winch has.
void addToUserDatabase(const UserDatabaseSide& side, const std::function<void()>& chooseAgain) {
    // Every way through this function but one ends with ADD disabled. The exception is a click
    // with no factory row chosen, which returns early and leaves both the serial text and the
    // button as they were.
    const platform::RoutineScope routineScope(side.addRoutine);
    platform::setStep(0);
    const int p = side.factory.ListIndex();
    if (p < 0) return;
    // checkserialnumber answers through its second argument, which starts as true here. A false
    // answer means the number is taken: the message is shown, the box is emptied, and the database
    // is not touched.
    bool unused = true;
    checkserialnumber(side.serial.Text(), unused);
    if (!unused) {
        showSerialMessage();
        side.serial.setText("");
    } else {
        // The serial number is read here before the box is emptied below. The lists are then
        // reloaded from the changed database, and the current equipment is chosen again last,
        // because reloading also refills the box that holds its selection.
        side.addUser(p + 1, side.serial.Text());
        side.reloadLists();
        side.serial.setText("");
        chooseAgain();
    }
    // The box is now empty, so there is no complete number to add. Typing one enables the button
    // again through serialNumberKey.
    side.add.setEnabled(false);
}

// REMOVE: the chosen user entry, by the serial number it carries.
void removeFromUserDatabase(const UserDatabaseSide& side,
                            const std::function<void()>& chooseAgain) {
    // The row is looked up at the time of the click, and a click with no row chosen just disables
    // the button.
    const int i = side.user.ListIndex();
    if (i >= 0) {
        // The serial number is taken from the row's second column before the lists are reloaded,
        // since reloading replaces the rows. Going by serial number means the row's position need
        // not match the database.
        side.removeUser(side.user.SecondValue(i));
        side.reloadLists();
        chooseAgain();
    }
    // REMOVE stays disabled until usertoollist_Click or userwinchlist_Click enables it for a newly
    // clicked row.
    side.remove.setEnabled(false);
}
}  // namespace

// The side is built for this one click and handed over with the step that chooses the current
// equipment again. The other three add and remove handlers work the same way.
void frmSetup::comaddtool_Click() {
    addToUserDatabase(toolSide(*this), [this] { chooseCurrentEquipment(); });
}

void frmSetup::comaddwinch_Click() {
    addToUserDatabase(winchSide(*this), [this] { chooseCurrentEquipment(); });
}

void frmSetup::usertoollist_Click() {
    comremovetool.setEnabled(true);
}

void frmSetup::userwinchlist_Click() {
    comremovewinch.setEnabled(true);
}

void frmSetup::comremovetool_Click() {
    removeFromUserDatabase(toolSide(*this), [this] { chooseCurrentEquipment(); });
}

void frmSetup::comremovewinch_Click() {
    removeFromUserDatabase(winchSide(*this), [this] { chooseCurrentEquipment(); });
}

// Opens the details for the chosen factory tool. Once the frame is open, further clicks in the
// list change the details through toollist_Click without this button.
void frmSetup::comabouttool_Click() {
    const int p = toollist.ListIndex();
    if (p < 0) return;
    // The frame is shown before picport's height is read, because FollowPlace gives the frame its
    // place and size as it is shown.
    frameabouttool.setVisible(true);
    // Brings the drawing surface back to the height of its viewport before the new details are
    // drawn, so the size left by a longer tool does not carry over.
    filedet->resize(filedet->width(), picport->height());
    showtooldetails(detailsPanel(), p + 1);
}

// Hiding the frame also returns clicks in the list to their other meaning, starting a serial
// number, so the focus goes to that box.
void frmSetup::cmdclosetool_Click() {
    frameabouttool.setVisible(false);
    platform::namedChild<QLineEdit>(*this, "toolserialnumber")->setFocus();
}

// filedet is a child of picport and is clipped by it, so scrolling means moving it upwards: a
// scroll value of 120 puts its top at -120 and brings the lines below into view.
void frmSetup::filedetscroll_Change() {
    filedet->move(filedet->x(), -filedetscroll->value());
    filedet->Refresh();
}

void frmSetup::comupdatedepthscaling_Click() {
    const platform::RoutineScope routineScope("comupdatedepthscaling");
    platform::setStep(0);
    // The text is passed on as typed. Nothing is checked in this handler, and comupdatewinch_Click
    // does the same with the cable length.
    updatewinchdepthfactor(model_.newscalefactor.Text());
}

void frmSetup::comupdatewinch_Click() {
    const platform::RoutineScope routineScope("comupdatewinch click");
    platform::setStep(0);
    updatewinchcablelength(model_.newcablelength.Text());
}

// ---------------------------------------------------------------------------------------------
// Tool parameters

void frmSetup::paramtoollist_Click() {
    const platform::RoutineScope routineScope("paramtoollist click");
    platform::setStep(0);
    const QString path = userDatabasePath();
    // An unusable database leaves the pages as they are, as does a position outside the tools just
    // read.
    if (!toolDatabaseUsable(path)) return;
    const int p = paramtoollist.ListIndex();
    const ToolDatabase db = readToolDatabase(path);
    if (p < 0 || p >= int(db.tools.size())) return;
    // The list row is used directly as an index into the tools read from the file, so
    // paramtoollist has to keep the order of the file.
    const ToolRecord& tool = db.tools[size_t(p)];
    const bool dual = tool.DualMode == True;

    // Cleared before the record is checked, so that a damaged tool leaves no sensors of the
    // previous tool in the list.
    sensorlist.Clear();
    if (!toolRecordUsable(path, tool)) {
        // Nothing of a damaged tool is shown, nor anything of the tool shown before it.
        lbsensoroffset.setCaption("");
        newvalue.setText("");
        // The offset page is not in this range and stays enabled, but with an empty sensor list
        // comupdateoffset_Click has nothing to change and returns.
        for (int tab = ptThreshold1; tab <= ptTemperature; ++tab)
            model_.ToolParamTab.setTabEnabled(tab, false);
        return;
    }
    // Each row carries three things: the name shown, the offset that sensorlist_Click reads back,
    // and the key by which comupdateoffset_Click finds the sensor in the record.
    for (const SensorItem& item : sensorItems(tool))
        sensorlist.AddItem(item.name, item.offsetText, item.key);

    // The level goes into two captions. The first reports what is stored; the second is the
    // working value that the spin steps and the Update button saves.
    const int level1 = thresholdLevel(tool.ThresholdCommand(1));
    lbthresh1.setCaption("Current threshhold level is " + CStr(level1));
    lbvalthresh[0].setCaption(CStr(level1));
    if (dual) {
        const int level2 = thresholdLevel(tool.ThresholdCommand(2));
        lbthresh2.setCaption("Current threshhold level is " + CStr(level2));
        lbvalthresh[1].setCaption(CStr(level2));
    }
    // The names for a tool with one mode are set first and replaced further down for a dual tool.
    // Without this a tool shown after a dual one would keep the "(1)" in its tab.
    model_.ToolParamTab.setTabCaption(ptThreshold1, "Threshhold");
    model_.ToolParamTab.setTabEnabled(ptThreshold1, true);
    if (tool.DualMode == 0) model_.ToolParamTab.setTabEnabled(ptThreshold2, false);
    // Each mode has two labels, one on its threshold page and one on its power page. They are
    // emptied first, so the sensors of a dual tool do not stay behind for a tool with one mode.
    for (auto* labels : {&lbmode1, &lbmode2})
        for (platform::Label& l : *labels) l.setCaption("");
    if (dual) {
        model_.ToolParamTab.setTabCaption(ptThreshold1, "Threshhold (1)");
        model_.ToolParamTab.setTabEnabled(ptThreshold2, true);
        model_.ToolParamTab.setTabCaption(ptThreshold2, "Threshhold (2)");
        for (platform::Label& l : lbmode1) l.setCaption("Sensors : " + modeSensorText(tool, 1));
        for (platform::Label& l : lbmode2) l.setCaption("Sensors : " + modeSensorText(tool, 2));
    }

    // With no note the label keeps its old caption, which does no harm because the next line hides
    // it.
    const auto bridle = bridleNote(tool);
    lbbridle.setCaption(bridle.value_or(lbbridle.Caption()));
    lbbridle.setVisible(bridle.has_value());

    if (sensorlist.ListCount() > 0) {
        sensorlist.setListIndex(0);
    } else {
        // No sensor to show: nothing is left from the tool shown before.
        lbsensoroffset.setCaption("");
        newvalue.setText("");
    }

    // choice.option is the position of the radio button to select. comupdatecaliper_Click sends
    // that same position back, so the order of the buttons must agree with both caliperChoice and
    // setCaliperUnits.
    if (tool.CaliperArm == True) {
        model_.ToolParamTab.setTabEnabled(ptCaliper, true);
        const UnitsChoice choice = caliperChoice(caliperUnits(tool));
        lbcaliper.setCaption(choice.caption);
        caliperunit[choice.option].setValue(true);
    } else {
        model_.ToolParamTab.setTabEnabled(ptCaliper, false);
    }

    model_.ToolParamTab.setTabCaption(ptPower1, "Power");
    model_.ToolParamTab.setTabEnabled(ptPower1, true);
    model_.ToolParamTab.setTabEnabled(ptPower2, dual);
    // For a tool with one mode the boxes of mode 2 are not filled. They may still hold an earlier
    // tool's commands, but their page was disabled just above.
    for (int m = 1; m <= (dual ? 2 : 1); ++m) {
        // Modes and bands count from 1 and the boxes from 0, with two boxes to a mode: mode 2,
        // band 1 goes to box 2 * 1 + 1 - 1 = 2.
        for (int band = 1; band <= 2; ++band)
            vek2_power[size_t(2 * (m - 1) + band - 1)].setText(
                tool.PowerCommandVek2(m, band).trimmed());
        // The same layout with four boxes to a mode: mode 2, band 3 goes to box 4 * 1 + 3 - 1 = 6.
        for (int band = 1; band <= 4; ++band)
            vek4_power[size_t(4 * (m - 1) + band - 1)].setText(
                tool.PowerCommandVek4(m, band).trimmed());
    }
    if (dual) {
        model_.ToolParamTab.setTabCaption(ptPower1, "Power (1)");
        model_.ToolParamTab.setTabCaption(ptPower2, "Power (2)");
    }

    // No value means there are no temperature units to convert for this tool, and the page is
    // disabled. Otherwise it is filled in the same way as the caliper page.
    if (const auto units = temperatureUnits(tool)) {
        model_.ToolParamTab.setTabEnabled(ptTemperature, true);
        const UnitsChoice choice = temperatureChoice(*units);
        lbtemperature.setCaption(choice.caption);
        temperatureunit[choice.option].setValue(true);
    } else {
        model_.ToolParamTab.setTabEnabled(ptTemperature, false);
    }
}

// Puts the stored offset both in the caption and in the edit box, so the operator starts from the
// present value.
void frmSetup::sensorlist_Click() {
    const int i = sensorlist.ListIndex();
    if (i < 0) return;
    const QString offset = sensorlist.SecondValue(i);
    lbsensoroffset.setCaption("Current sensor offset is " + offset + " cms");
    newvalue.setText(offset);
}

// The box's own text is the value being stepped, so a spin carries on from whatever the operator
// typed there. Nothing is stored until comupdatepower_Click.
void frmSetup::vek2_updown_UpClick(int Index) {
    vek2_power[size_t(Index)].setText(vek2Spin(vek2_power[size_t(Index)].Text(), true));
}

void frmSetup::vek2_updown_DownClick(int Index) {
    vek2_power[size_t(Index)].setText(vek2Spin(vek2_power[size_t(Index)].Text(), false));
}

void frmSetup::vek4_updown_UpClick(int Index) {
    vek4_power[size_t(Index)].setText(vek4Spin(vek4_power[size_t(Index)].Text(), true));
}

void frmSetup::vek4_updown_DownClick(int Index) {
    vek4_power[size_t(Index)].setText(vek4Spin(vek4_power[size_t(Index)].Text(), false));
}

// The caption serves as the value: its number is read, stepped and written back. The record
// changes only when comupdatethresh_Click runs.
void frmSetup::threshspin_UpClick(int Index) {
    lbvalthresh[size_t(Index)].setCaption(
        thresholdSpin(lbvalthresh[size_t(Index)].Caption(), true));
}

void frmSetup::threshspin_DownClick(int Index) {
    lbvalthresh[size_t(Index)].setCaption(
        thresholdSpin(lbvalthresh[size_t(Index)].Caption(), false));
}

// Shows the stored state after a successful change while keeping the operator's place. The tool is
// chosen before the sensor because paramtoollist_Click clears and refills the sensor list; a
// negative sensor leaves that list's own choice alone.
void frmSetup::reloadAfterToolUpdate(int position, int sensor) {
    loadusertoollist(paramtoollist, model_.ToolID);
    paramtoollist.setListIndex(position);
    if (sensor >= 0) sensorlist.setListIndex(sensor);
    chooseCurrentEquipment();
}

void frmSetup::comupdateoffset_Click() {
    const platform::RoutineScope routineScope("comupdateoffset click");
    platform::setStep(0);
    const int p = paramtoollist.ListIndex();
    const int s = sensorlist.ListIndex();
    if (s < 0) return;  // no sensor chosen: no offset to change
    // The key identifies the sensor in the record, while s is just its row in the list and is kept
    // for choosing the same row afterwards.
    const int key = sensorlist.ItemData(s);
    // Only an offset the run-file reader reads back: a run recorded with another draws no trace.
    const std::optional<double> offset = boxNumber(BoxNumber::SensorOffset, newvalue.Text(),
                                                   "the sensor offset", "Error", vbCritical);
    if (!offset) return;
    // The edit is passed as a function that changes the record it is given. If changeUserTool
    // reports failure, the handler stops without reloading, so the typed value stays in the box;
    // the other update handlers do the same.
    if (!changeUserTool(p, [&](ToolRecord& t) { setSensorOffset(t, key, float(*offset)); })) return;
    reloadAfterToolUpdate(p, s);
}

void frmSetup::comupdatethresh_Click(int Index) {
    const platform::RoutineScope routineScope("comupdatethresh click");
    platform::setStep(0);
    const int p = paramtoollist.ListIndex();
    // The level is read from the working caption, not from the record. Index 0 saves to mode 1 and
    // Index 1 to mode 2.
    const QString level = lbvalthresh[size_t(Index)].Caption().trimmed();
    if (!changeUserTool(p, [&](ToolRecord& t) { setThresholdLevel(t, Index + 1, level); })) return;
    reloadAfterToolUpdate(p);
}

void frmSetup::comupdatepower_Click(int Index) {
    const platform::RoutineScope routineScope("comupdatepower click");
    platform::setStep(0);
    const int p = paramtoollist.ListIndex();
    QStringList vek2, vek4;
    // Picks out the boxes of one mode by the same layout paramtoollist_Click fills. For Index 1
    // these are vek2 boxes 2 and 3 and vek4 boxes 4 to 7, and each list runs from the shallowest
    // band down.
    for (int k = 0; k < 2; ++k) vek2 << vek2_power[size_t(2 * Index + k)].Text();
    for (int k = 0; k < 4; ++k) vek4 << vek4_power[size_t(4 * Index + k)].Text();
    if (!changeUserTool(p, [&](ToolRecord& t) { setPowerCommands(t, Index + 1, vek2, vek4); }))
        return;
    reloadAfterToolUpdate(p);
}

void frmSetup::comupdatecaliper_Click() {
    const platform::RoutineScope routineScope("comupdatecaliper click");
    platform::setStep(0);
    const int p = paramtoollist.ListIndex();
    // The position of the selected button stands for the units wanted, in the order the buttons
    // have in the array.
    const int option = caliperunit.selectedIndex();
    if (!changeUserTool(p, [&](ToolRecord& t) { setCaliperUnits(t, option); })) return;
    reloadAfterToolUpdate(p);
}

void frmSetup::comupdatetemperature_Click() {
    const platform::RoutineScope routineScope("comupdatetemperature click");
    platform::setStep(0);
    const int p = paramtoollist.ListIndex();
    const int option = temperatureunit.selectedIndex();
    if (!changeUserTool(p, [&](ToolRecord& t) { setTemperatureUnits(t, option); })) return;
    reloadAfterToolUpdate(p);
}

// ---------------------------------------------------------------------------------------------
// The view of the Winch-Tool pages after "Current Setup"

namespace {
using platform::boundWidget;

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Keeps a panel over the place of the widget it watches.
class FollowPlace : public QObject {
  public:
    // The object is a child of the panel, so it is deleted along with it and its creator need not
    // keep the pointer.
    FollowPlace(QWidget* panel, QWidget* place) : QObject(panel), panel_(panel), place_(place) {
        place->installEventFilter(this);
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The panel follows even while hidden, so resizing the page with the details closed does
        // not leave it behind.
        if (watched == place_ && (type == QEvent::Resize || type == QEvent::Move))
            panel_->setGeometry(place_->geometry());
        // Showing sets the place once more and lifts the panel above its siblings; otherwise the
        // list might be drawn over it.
        if (watched == panel_ && type == QEvent::Show) {
            panel_->setGeometry(place_->geometry());
            panel_->raise();
        }
        // False lets the event go on to the widget, which still has to handle its own resizing and
        // showing.
        return false;
    }

  private:
    QWidget* panel_;
    QWidget* place_;
};

// A list under its two-line heading.
QVBoxLayout* headed(const char* first, const char* second, QWidget* list) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(first));
    column->addWidget(new QLabel(second));
    column->addWidget(list);
    return column;
}
}  // namespace

// Creates the widgets for the four pages and binds them to the controls. The object names given
// here are what the handlers search for, and picport, filedet and filedetscroll are set here for
// the details handlers to use.
void frmSetup::buildWinchToolView(QTabWidget* wt) {
    auto box = [](platform::TextBox& c, QWidget* parent, const char* name = nullptr) {
        return boundWidget<QLineEdit>(c, parent, name);
    };
    auto label = [](platform::Label& c, QWidget* parent) { return boundWidget<QLabel>(c, parent); };
    auto button = [](platform::CommandButton& c, QWidget* parent) {
        return boundWidget<QPushButton>(c, parent);
    };
    // A mode's sensors, all named: a tool of many takes lines, not the screen's width, each
    // name whole on its line.
    auto modeSensors = [](platform::Label& c, QWidget* parent) {
        return boundWidget<platform::NamesLabel>(c, parent);
    };
    // Two lines under the box, kept whether or not they say anything, so that the buttons below
    // stand still as the operator types.
    auto serialRule = [](platform::Label& c, QWidget* parent, const char* name) {
        auto* l = boundWidget<QLabel>(c, parent, name);
        l->setWordWrap(true);
        l->setMinimumHeight(2 * l->fontMetrics().lineSpacing());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };

    // ---- Winch database
    {
        QWidget* page = wt->widget(wtWinches);
        auto* row = new QHBoxLayout;
        // The two lists share the spare width equally with a stretch of 1 each, while the middle
        // column keeps its natural width.
        row->addLayout(headed("CORVAN", "winches", &winchlist), 1);
        auto* middle = new QVBoxLayout;
        middle->addWidget(new QLabel("Serial number", page));
        middle->addWidget(box(winchserialnumber, page, "winchserialnumber"));
        middle->addWidget(serialRule(lbwinchserial, page, "lbwinchserial"));
        middle->addWidget(button(comaddwinch, page));
        middle->addWidget(button(comremovewinch, page));
        middle->addStretch();
        row->addLayout(middle);
        row->addLayout(headed("USER", "winches", &userwinchlist), 1);
        platform::tabPage(wt, wtWinches)->addLayout(row);
    }

    // ---- Tool database
    {
        QWidget* page = wt->widget(wtTools);
        platform::tabPage(wt, wtTools)->addWidget(label(model_.databaseversion, page));
        auto* row = new QHBoxLayout;
        // The column is made here but joins the row further down, after the frame has been built
        // and the list's minimum width has been taken from it.
        auto* factory = headed("CORVAN", "tools", &toollist);
        // The details frame lies over the factory list, in its place while open: the buttons and
        // the user's list beside it keep theirs.
        auto* frame = boundWidget<QGroupBox>(frameabouttool, page);
        // The variable is not kept because the frame owns the object. It needs no layout entry for
        // the frame either: the frame is placed purely by following the list.
        new FollowPlace(frame, &toollist);
        auto* frameRow = new QHBoxLayout;
        // A child widget does not normally paint its own background, so without this the list
        // underneath would show through the frame.
        frame->setAutoFillBackground(true);
        picport = new platform::PictureBox(frame);
        picport->setObjectName("picport");
        picport->setMinimumSize(380, 200);
        // Being a child of picport makes filedet visible just within picport's area, which is what
        // lets filedetscroll_Change scroll by moving it. It has no layout, so its size and
        // position are set by hand.
        filedet = new platform::PictureBox(picport);
        filedet->setObjectName("filedet");
        // A fixed-width font keeps text that is lined up with spaces in straight columns.
        filedet->setFontName("Courier New");
        filedet->setGeometry(0, 0, 380, 300);
        filedetscroll = new QScrollBar(Qt::Vertical, frame);
        filedetscroll->setObjectName("filedetscroll");
        // No details are shown yet, so there is nothing to scroll.
        filedetscroll->setEnabled(false);
        platform::onEvent(filedetscroll, &QScrollBar::valueChanged, this,
                          [this] { filedetscroll_Change(); });
        frameRow->addWidget(picport, 1);
        frameRow->addWidget(filedetscroll);
        auto* frameColumn = new QVBoxLayout(frame);
        frameColumn->addLayout(frameRow);
        frameColumn->addWidget(button(cmdclosetool, frame));
        // The list is as wide as the details' lines.
        toollist.setMinimumWidth(frame->minimumSizeHint().width());
        row->addLayout(factory, 1);
        auto* middle = new QVBoxLayout;
        middle->addWidget(new QLabel("Serial number", page));
        middle->addWidget(box(toolserialnumber, page, "toolserialnumber"));
        middle->addWidget(serialRule(lbtoolserial, page, "lbtoolserial"));
        middle->addWidget(button(comaddtool, page));
        middle->addWidget(button(comremovetool, page));
        middle->addWidget(button(comabouttool, page));
        middle->addStretch();
        row->addLayout(middle);
        // Room for the longest description of the shipped tools with a serial number.
        {
            // Measured in bold because bold text is wider, so a row fits in either weight. The
            // frame on both sides and 4 more pixels are added to the width of the text.
            QFont bold = usertoollist.font();
            bold.setBold(true);
            usertoollist.setMinimumWidth(
                QFontMetrics(bold).horizontalAdvance(
                    "K000  Fluid conductivity - temperature - gamma  SN-0000-00") +
                2 * usertoollist.frameWidth() + 4);
        }
        row->addLayout(headed("USER", "tools", &usertoollist), 1);
        // This page was asked for its layout once already, for the version label, so the row goes
        // below that label.
        platform::tabPage(wt, wtTools)->addLayout(row);
    }

    // ---- Tool parameters
    {
        QWidget* page = wt->widget(wtParameters);
        QVBoxLayout* top = platform::tabPage(wt, wtParameters);
        top->addWidget(
            new QLabel("Select your tool below for which you wish to update parameters", page));
        top->addWidget(&paramtoollist);
        // Made from the model's tab control, so the captions and enabled states set in
        // paramtoollist_Click act on these pages.
        QTabWidget* params = platform::tabWidgetFor(model_.ToolParamTab, page);
        top->addWidget(params);

        {
            QWidget* p = params->widget(ptOffset);
            auto* row = new QHBoxLayout;
            auto* left = new QVBoxLayout;
            left->addWidget(new QLabel("Sensors", p));
            left->addWidget(&sensorlist);
            row->addLayout(left);
            auto* right = new QVBoxLayout;
            right->addWidget(label(lbsensoroffset, p));
            right->addWidget(label(lbbridle, p));
            auto* change = new QHBoxLayout;
            change->addWidget(new QLabel("Change offset to", p));
            change->addWidget(box(newvalue, p));
            change->addWidget(new QLabel("cms", p));
            right->addLayout(change);
            right->addWidget(button(comupdateoffset, p));
            right->addWidget(
                note("Changing sensor offset should ONLY be required if your tool "
                     "has some \"special\" adapter fitting or was manufactured to a "
                     "non-standard specification.",
                     p));
            right->addStretch();
            row->addLayout(right);
            platform::tabPage(params, ptOffset)->addLayout(row);
        }
        // One pass for each mode. The threshold pages take the first label of each mode's pair and
        // the power pages below take the second, since a widget can sit on one page at a time.
        for (int i = 0; i < 2; ++i) {
            const int tab = ptThreshold1 + i;
            QWidget* p = params->widget(tab);
            QVBoxLayout* col = platform::tabPage(params, tab);
            col->addWidget(modeSensors(i == 0 ? lbmode1[0] : lbmode2[0], p));
            col->addWidget(label(i == 0 ? lbthresh1 : lbthresh2, p));
            auto* level = new QHBoxLayout;
            level->addWidget(new QLabel("Required level", p));
            level->addWidget(label(lbvalthresh[size_t(i)], p));
            level->addWidget(platform::upDownWidget(threshspin[size_t(i)], p));
            level->addStretch();
            col->addLayout(level);
            col->addWidget(button(comupdatethresh[size_t(i)], p));
            col->addWidget(
                note("Changing tool threshhold values should only be required on some "
                     "PULSE type tools when used on long winch cables.",
                     p));
            col->addStretch();
        }
        for (int i = 0; i < 2; ++i) {
            const int tab = ptPower1 + i;
            QWidget* p = params->widget(tab);
            QVBoxLayout* col = platform::tabPage(params, tab);
            col->addWidget(modeSensors(i == 0 ? lbmode1[1] : lbmode2[1], p));
            auto* groups = new QHBoxLayout;
            // Lays out one depth band as a line of the grid: its name, the power box and the spin.
            // The box and spin must be passed with the same index, because the click handlers use
            // the spin's index to find the box.
            auto powerRow = [&](QGridLayout* grid, int row, const char* band,
                                platform::TextBox& text, platform::UpDown& spin, QWidget* parent) {
                grid->addWidget(new QLabel(band, parent), row, 0);
                grid->addWidget(box(text, parent), row, 1);
                grid->addWidget(platform::upDownWidget(spin, parent), row, 2);
            };
            auto* vek2 = new QGroupBox("Vek2+", p);
            auto* g2 = new QGridLayout(vek2);
            const char* vek2Bands[] = {" 0 - 500 m", " 500 - 2000 m"};
            // Box 2 * i + k matches the order used to fill and save them: on the second page, k =
            // 1 is box 3.
            for (int k = 0; k < 2; ++k)
                powerRow(g2, k, vek2Bands[k], vek2_power[size_t(2 * i + k)],
                         vek2_updown[size_t(2 * i + k)], vek2);
            auto* vek4 = new QGroupBox("Vek4", p);
            auto* g4 = new QGridLayout(vek4);
            const char* vek4Bands[] = {" 0 - 500 m", "500 - 1000 m", "1000 - 1500 m",
                                       "1500 - 2000 m"};
            // Box 4 * i + k in the same way: on the second page, k = 2 is box 6, the band from
            // 1000 to 1500 m.
            for (int k = 0; k < 4; ++k)
                powerRow(g4, k, vek4Bands[k], vek4_power[size_t(4 * i + k)],
                         vek4_updown[size_t(4 * i + k)], vek4);
            groups->addWidget(vek2);
            groups->addWidget(vek4);
            col->addLayout(groups);
            col->addWidget(button(comupdatepower[size_t(i)], p));
            col->addWidget(
                note("Changing power settings may seriously damage tools or cause them "
                     "to not operate at all.",
                     p));
            col->addStretch();
        }
        // The caliper and temperature pages differ only in the controls and note passed in, so
        // both are built by this one function.
        auto unitsTab = [&](int tab, platform::Label& caption, platform::OptionArray& options,
                            platform::CommandButton& update, const char* text) {
            QWidget* p = params->widget(tab);
            QVBoxLayout* col = platform::tabPage(params, tab);
            col->addWidget(label(caption, p));
            auto* frame = new QGroupBox(" Units required ", p);
            auto* options_ = new QVBoxLayout(frame);
            // The buttons are added in array order under one parent frame, which makes them
            // exclusive and lets selectedIndex stand for the choice.
            for (int k = 0; k < options.count(); ++k)
                options_->addWidget(boundWidget<QRadioButton>(options[k], frame));
            col->addWidget(frame);
            col->addWidget(button(update, p));
            col->addWidget(note(text, p));
            col->addStretch();
        };
        unitsTab(ptCaliper, lbcaliper, caliperunit, comupdatecaliper,
                 "You can convert the CALIPER sensor in this tool to use either Imperial or "
                 "Metric units.");
        unitsTab(ptTemperature, lbtemperature, temperatureunit, comupdatetemperature,
                 "You can convert the TEMPERATURE sensor in this tool to use either Imperial or "
                 "Metric units.");
    }

    // ---- Options
    {
        QWidget* options = wt->widget(wtOptions);
        auto* row = new QHBoxLayout;
        auto* winch = new QGroupBox(" Update winch parameters ", options);
        auto* grid = new QGridLayout(winch);
        // The last two numbers are spans: the winch name takes one row and all three columns, as
        // do the notes further down.
        grid->addWidget(label(model_.lbwinchname, winch), 0, 0, 1, 3);
        grid->addWidget(new QLabel("Revised depth scaling factor", winch), 1, 0);
        // The revised values show whole: a scaling factor such as 1.0025, a length such as 1000.
        QWidget* factor = box(model_.newscalefactor, winch, "newscalefactor");
        // Room for ten characters in the box's own font, with 12 pixels more for its edges.
        factor->setMinimumWidth(factor->fontMetrics().horizontalAdvance("00000.0000") + 12);
        grid->addWidget(factor, 1, 1);
        grid->addWidget(button(model_.comupdatedepthscaling, winch), 1, 2);
        grid->addWidget(new QLabel("Revised winch cable length (metres)", winch), 2, 0);
        QWidget* length = box(model_.newcablelength, winch, "newcablelength");
        // Takes the width worked out above, so that the two boxes line up.
        length->setMinimumWidth(factor->minimumWidth());
        grid->addWidget(length, 2, 1);
        grid->addWidget(button(model_.comupdatewinch, winch), 2, 2);
        grid->addWidget(note("The Depth Factor option allows for wear in the measuring wheel on an "
                             "Corvan winch or provides a scaling factor to make a third party "
                             "winch read correctly on a Vek system.",
                             winch),
                        3, 0, 1, 3);
        grid->addWidget(
            note("The cable length option is used when user has a different amount of cable on "
                 "the current winch than the original factory standard length.  This can occur "
                 "when some cable is lost down hole or some other form of accident.  It is "
                 "IMPORTANT that this length is correct as the Vek acquisition system changes "
                 "it's power output based on winch cable length.",
                 winch),
            4, 0, 1, 3);
        row->addWidget(winch, 1);
        auto* side = new QVBoxLayout;
        auto* marker = new QGroupBox("Magnetic Marker", options);
        (new QVBoxLayout(marker))
            ->addWidget(boundWidget<QCheckBox>(model_.ShowMagneticMarker, marker));
        auto* current = new QGroupBox(" Tool current ", options);
        (new QVBoxLayout(current))
            ->addWidget(boundWidget<QCheckBox>(model_.Checktoolcurrent, current));
        side->addWidget(marker);
        side->addWidget(current);
        side->addStretch();
        row->addLayout(side);
        platform::tabPage(wt, wtOptions)->addLayout(row);
        // The stretch goes into the same page layout after the row, and keeps the groups at the
        // top of the page.
        platform::tabPage(wt, wtOptions)->addStretch();
    }
}
